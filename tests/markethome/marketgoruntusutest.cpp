/*
 * Takes three market screens through the same steps: script the answers, show the screen in the
 * fixture's navigator, wait until its data is in, and save the picture. The navigator is dropped
 * after each of the first two, so the next screen starts without the last one under it. The price
 * check also needs a permission in a shared table, which cleanup() takes out even when a check
 * fails halfway.
 */
#include "../stockcount/stockcountfixture.h"
#include "classes/yetki.h"
#include "pages/sayim/market/marketanasayfapage.h"
#include "pages/sayim/seri_lot/serilotsayimpage.h"
#include "pages/stok/fiyat_kontrol/fiyatkontrolpage.h"
#include "qevtestregistry.h"

#include <QSignalSpy>

using namespace sayimtest;

// Renders the market home, the serial/lot count with real and temporary records and the
// price check with an item to PNG under the offscreen platform, into the folder of
// QEV_EKRAN_GORUNTUSU_DIZINI (else a temporary one); each must be a window with content.
class MarketGoruntusuTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;
    EkranGoruntusu g;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup()
    {
        Yetki::ekleGuncelleYetkiAyarlari().erase("MalzemeGuncelle");
        m.kapat();
    }

    void screensToPng()
    {
        g.kaydet(m.goster(new MarketAnasayfaPage), g.yol("market.png"));
        m.o.nav.reset();

        m.cevap("/Malzeme/SayilanSeriNumaralar",
                zarf(1, Json::array({Json{{"ID", 1}, {"SERI_LOT_CODE", "LOT-1002-A"}, {"URUN_ADI", "Türk Kahvesi 100 gr"},
                                          {"DEPO_ADI", "Araç"}, {"AMBAR_NO", 1}, {"MIKTAR", 3.0}, {"SLTYPE", 1}, {"GERCEK", 1}},
                                     Json{{"ID", 2}, {"SERI_LOT_CODE", "SN-X-77"}, {"URUN_ADI", "Kağıt Havlu 12'li"},
                                          {"DEPO_ADI", "Araç"}, {"AMBAR_NO", 1}, {"MIKTAR", 1.0}, {"SLTYPE", 2}, {"GERCEK", 0}}})));
        auto *seri = new SeriLotSayimPage;
        // The spy is attached before the screen is shown, so a load that ends early is still
        // counted.
        QSignalSpy yuklendi(seri, &SeriLotSayimPage::yuklendi);
        m.goster(seri);
        QVERIFY(m.bekle([&] { return yuklendi.count() > 0; }));
        g.kaydet(seri, g.yol("serilotsayim.png"));
        m.o.nav.reset();

        Yetki::ekleGuncelleYetkiAyarlari()["MalzemeGuncelle"] = 1;
        const Json liste = Json::array(
            {Json{{"LOGICALREF", 3001}, {"PRICE", 185.0}, {"PTYPE", 2}, {"ACTIVE", 0}, {"CYPHCODE", "Y1"},
                  {"BEGDATE", "2025-01-01T00:00:00.000"}, {"ENDDATE", "2099-12-31T00:00:00.000"}},
             Json{{"LOGICALREF", 3010}, {"PRICE", 140.0}, {"PTYPE", 1}, {"ACTIVE", 1}, {"CYPHCODE", ""},
                  {"BEGDATE", "2025-03-05T00:00:00.000"}, {"ENDDATE", "2026-03-05T00:00:00.000"}}});
        Json h = hit(1001, "URN-001", Json{{"UNITLINE_NAME", "Adet"}, {"VAT", 18}, {"UNIT_BARCODE", "8690001000011"}});
        // The price list travels as JSON text inside the item's JSON, hence the dump() into a
        // string field.
        h["STOK_FIYAT_JSON"] = Json{{"FIYAT_LISTESI", liste}}.dump();
        m.cevap("/Malzeme/OnlineStokAra", zarf(1, Json::array({h})));
        auto *fiyat = m.goster(new FiyatKontrolPage);
        // The search is run to its end and the found item checked, so the picture cannot be one of
        // an empty screen.
        calistir(fiyat->stokAra(QStringLiteral("URN-001")));
        QVERIFY(fiyat->urun());
        g.kaydet(fiyat, g.yol("fiyatkontrol.png"));
    }
};

// Registers the class with the test runner.
QEV_TEST_CLASS(MarketGoruntusuTest)
#include "marketgoruntusutest.moc"
