// Pictures of the serial/lot picker, the variant hit list and the bulk add, for the eye
// (QEV_EKRAN_GORUNTUSU_DIZINI names the folder).
#include "seriallotfixture.h"
#include "ekrangoruntusu.h"
#include "pages/belge_islemleri/bulunan_seri_lot_varyant_listesi/bulunanserilotvaryantlistesipage.h"
#include "pages/belge_islemleri/seri_lot/serilotlistepage.h"
#include "pages/belge_islemleri/seri_lot/topluseriloteklepage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>

using namespace serilottest;

// One slot drives three pages in turn through the same navigator. Each picture is taken from
// m.nav, so it shows the page last passed to goster. The slot checks that the first load signals
// and that kaydet succeeds; how a picture looks is left to the eye.
class SeriLotGoruntusuTest : public QObject
{
    Q_OBJECT
    Makine m;
    // QTemporaryDir deletes its folder when the test object goes, so a picture stored in here does
    // not outlive the run.
    QTemporaryDir dizin;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void screensToPng()
    {
        Json girisler = Json::array();
        // i % 5 == 0 marks SN-1008-0005 and SN-1008-0010 as gone out (1 in, 1 out), so the list
        // shows used-up rows among free ones.
        for (int i = 1; i <= 12; ++i)
            girisler.push_back(giris(qPrintable(QStringLiteral("SN-1008-%1").arg(i, 4, 10, QLatin1Char('0'))), 2, 1,
                                     i % 5 == 0 ? 1 : 0, ""));
        girisler.push_back(giris("LOT-1009-2612A", 1, 60, 20, "2026-12-24"));
        m.sv->setDefault("/api/Malzeme/GirenSeriLotHareketleri", zarf(1, girisler));
        auto *secim = new SeriLotListePage(1, Json{{"LOGICALREF", 1008}, {"TRACKTYPE", 2}, {"NAME", "Elektrikli Su Isıtıcı 1,7 lt"}},
                                           Json::array(), Json::array());
        // The spy is connected before the event loop runs, so the load's signal cannot pass
        // unseen.
        QSignalSpy yuklendi(secim, &SeriLotListePage::yuklendi);
        m.goster(secim);
        QVERIFY(bekle(yuklendi));
        // Rows count from 0: these taps choose SN-1008-0002 and SN-1008-0004, and the quantity
        // field then opens on SN-1008-0003.
        secim->dokunuldu(1);
        secim->dokunuldu(3);
        QTest::qWait(100); // laid out, as before a person's tap
        secim->miktarDuzenle(2);
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "seri-lot-secimi.png")));

        const Json varyantlar = Json::array(
            {Json{{"NAME", "Ezine Peynir Taze 500 gr"}, {"MALZEME_ADI", "Ezine Beyaz Peynir"}, {"CODE", "URN-004-T5"},
                  {"GIRILEN_MIKTAR", 2.0},
                  {"VARYANT_MIKTAR_JSON", "[{\"WAREHOUSE_NAME\":\"Merkez Depo\",\"TOPLAM_MIKTAR\":\"12\"},{\"WAREHOUSE_NAME\":\"Araç Deposu\",\"TOPLAM_MIKTAR\":\"3,5\"}]"}},
             Json{{"NAME", "Ezine Peynir Eski 1 kg"}, {"MALZEME_ADI", "Ezine Beyaz Peynir"}, {"CODE", "URN-004-E1"},
                  {"GIRILEN_MIKTAR", 0.0}, {"VARYANT_MIKTAR_JSON", "[{\"WAREHOUSE_NAME\":\"Merkez Depo\",\"TOPLAM_MIKTAR\":\"4\"}]"}}});
        m.goster(new BulunanSeriLotVaryantListesiPage(varyantlar, 0));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "varyant-listesi.png")));

        // The double decides by the CODE inside the posted seriLotJson: SN-1008-0002 is refused
        // with a message and every other code is accepted, so one add yields both outcomes.
        m.sv->setHandler("/api/Malzeme/SeriLotEkleGuncelle", [](const RestRequest &r) {
            const Json k = Json::parse(r.field("seriLotJson").toStdString());
            return k["CODE"] == "SN-1008-0002" ? zarf(2, Json("SN-1008-0002 kodu bu ürün için zaten tanımlı.")) : zarf(1);
        });
        QevTestDialogService dialogs;
        dialogs.cevapla(true);
        auto *toplu = new TopluSeriLotEklePage(Json{{"LOGICALREF", 1008}, {"TRACKTYPE", 2}, {"NAME", "Elektrikli Su Isıtıcı"}});
        m.goster(toplu);
        toplu->girdi()->controller()->setText(QStringLiteral("SN-1008-0002\nSN-1008-0007"));
        // waitFor runs the event loop until the coroutine ends, so both codes are answered before
        // the text is replaced. The three codes set next are not sent; they only fill the input
        // for the picture.
        QCoro::waitFor(toplu->topluSeriLotEkle());
        toplu->girdi()->controller()->setText(QStringLiteral("SN-1008-0008\nSN-1008-0009\nSN-1008-0010"));
        QVERIFY(ekrangoruntusu::kaydet(m.nav.get(), ekrangoruntusu::yol(dizin.path(), "toplu-seri-lot.png")));
    }
};

QEV_TEST_CLASS(SeriLotGoruntusuTest)
#include "serilotgoruntusutest.moc"
