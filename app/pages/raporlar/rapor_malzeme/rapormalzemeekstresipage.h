#pragma once
// The statement of one item (POST /Raporlar/MalzemeEkstresi {itemCode}, its own client, no
// overlay): the ERP's stock transaction lines of the item picked in the filters, its name
// under the title. Opening asks once for itemCode "-1"; picking an item changes the title
// at once and asks nothing, the filters' check mark asks. Only a reply of result code 1
// replaces the rows.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <memory>

class QevHttp;
class QevSatirDeposu;
class QLabel;
class QwAdvancedTable;
class QwDokunmaAlani;

class RaporMalzemeEkstresiPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit RaporMalzemeEkstresiPage(QWidget *parent = nullptr);
    ~RaporMalzemeEkstresiPage() override;

    QCoro::Task<void> malzemeEkstreGetir();
    // The item list as a single picker; a closed picker keeps the item.
    QCoro::Task<void> urunSec();
    // The item as picked (start: LOGICALREF -1, NAME "Ürün Seçilmemiş", CODE "-1").
    void urunKoy(const Json &urun);

    const Json &urun() const { return m_urun; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwDokunmaAlani *urunSatiri() const { return m_urunSatiri; }
    QLabel *urunAdi() const { return m_urunAdi; }

private:
    std::shared_ptr<QevHttp> m_http;
    Json m_urun;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwDokunmaAlani *m_urunSatiri = nullptr;
    QLabel *m_urunAdi = nullptr;
};
