#pragma once
// The open items of collections (sign 0) or payments (sign 1) per customer document, from
// POST /Raporlar/AyrintiliTahsilatRaporu: rows whose remaining amount is 0 are never
// listed. A manager chooses a salesman among those of the first reply ("Tümü" last); in
// notice mode a tapped row goes to its customer as an SMS about the open amount.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevSatirGorunumu;
class QevSatirDeposu;
class QwAdvancedTable;
class QwSelectBox;

class AyrintiliTahsilatPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    AyrintiliTahsilatPage(qint64 satisElemani = -1, int isaret = 0, bool bildirimModu = false, Saat saat = {},
                          QWidget *parent = nullptr);
    ~AyrintiliTahsilatPage() override;
    // From {"satisElemani", "isaret", "bildirimModu"}.
    static AyrintiliTahsilatPage *argumanlardan(const Json &argumanlar);

    QCoro::Task<void> ayrintiliTahsilatGetir();
    void satisElemaniSec(const Json &ref);
    QCoro::Task<void> satiraDokun(Json satir);

    // The rows shown: the reply's open items.
    std::shared_ptr<const QevSatirGorunumu> satirlar() const { return m_satirlar; }
    const Json &satisElemanlari() const { return m_satisElemanlari; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwSelectBox *satisElemaniKutusu() const { return m_kutu; }

private:
    void kutuyuKur();

    qint64 m_satisElemani;
    int m_isaret;
    bool m_bildirimModu;
    bool m_ilkYukleme = true;
    Saat m_saat;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_satisElemanlari = Json::array();
    std::shared_ptr<const QevSatirGorunumu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwSelectBox *m_kutu = nullptr;
};
