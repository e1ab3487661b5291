#pragma once
// The customers' debit, credit and balance (0 debtors, 1 creditors, 2 both), from
// POST /Raporlar/CariBorcAlacakRaporlari: the search text (enter) and a salesman choice
// ask again; the rows with a balance of 0 are not listed, and the footer gives the total
// of every row's balance. In notice mode a tapped row goes to its customer as an SMS.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QevSatirDeposu;
class QevSatirGorunumu;
class QwAdvancedTable;
class QwSelectBox;

class CariBorcAlacakRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    // `satisElemani`: a user row (SLSMAN_REF, CLIENT_NAME, CYPHCODE) chosen at the start.
    CariBorcAlacakRaporlariPage(int tur, std::optional<Json> satisElemani = std::nullopt, bool bildirimModu = false,
                                Saat saat = {}, QWidget *parent = nullptr);
    ~CariBorcAlacakRaporlariPage() override;
    // From {"tur", "satisElemani" (a map or null), "bildirimModu"}.
    static CariBorcAlacakRaporlariPage *argumanlardan(const Json &argumanlar);

    static QString baslikMetni(int tur);
    // The users the salesman box offers: every local user for a manager (AUTH_ID 1), else
    // the user and those under him.
    static Json satisElemanlariGetir(const Json &kullanici, const Json &kullanicilar);
    static Json formu(const Json &filtre);

    QCoro::Task<void> getRaporlar();
    void satisElemaniSec(const Json &slsmanRef);
    QCoro::Task<void> satiraDokun(Json satir);

    Json &filtre() { return m_filtre; }
    const Json &satisElemanlari() const { return m_satisElemanlari; }
    // The rows shown: the reply's rows whose balance is not 0.
    std::shared_ptr<const QevSatirGorunumu> satirlar() const { return m_satirlar; }
    double toplam() const { return m_toplam; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwSelectBox *satisElemaniKutusu() const { return m_kutu; }
    QLabel *toplamEtiketi() const { return m_toplamEtiketi; }

private:
    void kutuyuKur();

    int m_tur;
    bool m_bildirimModu;
    Saat m_saat;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_filtre = Json::object();
    Json m_secili = Json::object();
    Json m_satisElemanlari = Json::array();
    std::shared_ptr<const QevSatirGorunumu> m_satirlar;
    double m_toplam = 0;
    QwAdvancedTable *m_tablo = nullptr;
    QwSelectBox *m_kutu = nullptr;
    QLabel *m_toplamEtiketi = nullptr;
};
