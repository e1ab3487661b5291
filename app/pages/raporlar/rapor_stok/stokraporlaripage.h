#pragma once
// The detailed stock movements (POST /Raporlar/DetayliStokHareketleri): every movement
// line of the period with its customer, warehouse, item, quantity, amount, salesman and,
// outside the salesman's view, its profit. Opened from the menu (today), from the item list
// or the item status report with an item (from 1 January 2023), or from the end-of-day
// screen with a period and a salesman: that salesman's view has no filters and no profit
// columns. The search bar and the filter's check mark run the report, and so does the
// item picker; the other filters only change what the next run sends.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

class QevSatirDeposu;
class QwAdvancedTable;
class QwInputField;
class QwListTileSecim;
class QwSelectBox;

struct StokRaporuArgumanlari
{
    QString aranan;
    std::optional<QDateTime> tarih1, tarih2;
    std::optional<qint64> satisElemani;
    std::optional<qint64> stokId;
    // From {aranan, tarih1, tarih2 (date texts), satisElemani (absent or null: none),
    // stokID}.
    static StokRaporuArgumanlari argumanlardan(const Json &a);
};

class StokRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit StokRaporlariPage(StokRaporuArgumanlari argumanlar = {}, Saat saat = {}, QWidget *parent = nullptr);
    ~StokRaporlariPage() override;

    static Json formu(const Json &filtre);
    QCoro::Task<void> raporGetir();
    void personelleriGetir();
    // The item picker; closed without an item it clears the item and the search text.
    QCoro::Task<void> stokKartiSec();
    // The special-code picker for SPECODE1.
    QCoro::Task<void> ozelKodSec();

    bool satisElemaniGorunumu() const { return m_satisElemaniGorunumu; }
    const Json &filtre() const { return m_filtre; }
    const Json &personeller() const { return m_personeller; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwListTileSecim *malzemeSatiri() const { return m_malzeme; }
    QwSelectBox *personelKutusu() const { return m_personel; }
    QwInputField *ozelKodAlani() const { return m_ozelKod; }

private:
    void filtreyiKur();

    bool m_satisElemaniGorunumu;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_filtre;
    Json m_personeller = Json::array();
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwListTileSecim *m_malzeme = nullptr;
    QwSelectBox *m_personel = nullptr;
    QwInputField *m_ozelKod = nullptr;
};
