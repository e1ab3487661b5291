#pragma once
// The monthly income and expense pivots (POST /Raporlar/MalzemeHareketRaporlari): the
// ERP's invoice lines of a mode (0 expenses, 1 income, 3 employee expenses, 4 monthly
// sales, 5 monthly purchases) grouped per service, salesman or customer, with the period's
// total and twelve month columns; the footer holds the total of every row. The search text
// serves one run; the search bar and the drawer's "Ara" run the report, the other drawer
// fields only change what the next run sends. The pivot is made on a worker.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <unordered_map>

class QevSatirDeposu;
class QLabel;
class QPushButton;
class QwAdvancedTable;
class QwDropdownButtonFormField;

class RaporHizmetGelirGiderV2Page : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit RaporHizmetGelirGiderV2Page(int mod = 0, Saat saat = {}, QWidget *parent = nullptr);
    ~RaporHizmetGelirGiderV2Page() override;
    // From {"mod"}.
    static RaporHizmetGelirGiderV2Page *argumanlardan(const Json &argumanlar);

    static QString getTitle(int mod);
    // The ten fields of the request, in order.
    static Json formu(const Json &filtre);
    QCoro::Task<void> init();
    // The warehouse names of the rows and the total, from a fresh read of the warehouses.
    void ambarBilgisiGetir();
    QString satisElemaniGetir(qint64 ref) const;
    void depoSec(qint64 nr);

    int mod() const { return m_mod; }
    const Json &filtre() const { return m_filtre; }
    const Json &depolar() const { return m_depolar; }
    double toplam() const { return m_toplam; }
    QLabel *toplamEtiketi() const { return m_toplamEtiketi; }
    QPushButton *araButonu() const { return m_ara; }
    QwDropdownButtonFormField *depoAlani() const { return m_depo; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    int m_mod;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_filtre;
    Json m_depolar = Json::array();
    std::unordered_map<qint64, QString> m_satisElemanlari;
    qint64 m_depoNr = -1;
    double m_toplam = 0;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QLabel *m_toplamEtiketi = nullptr;
    QPushButton *m_ara = nullptr;
    QwDropdownButtonFormField *m_depo = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
};
