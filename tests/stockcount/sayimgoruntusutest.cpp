/*
 * Drives two stock count screens with canned answers and saves a picture of each. The answers are
 * registered before a page is shown, the test then waits until the page holds its rows, and only
 * then is the picture taken; an earlier one could show an empty screen. Both screens use the same
 * fixture, one after the other.
 */
#include "pages/sayim/sayilmayanurunlerpage.h"
#include "pages/sayim/gecmissayimlistesiwidget.h"
#include "pages/sayim/sayimpage.h"
#include "qevtestregistry.h"
#include "stockcountfixture.h"
#include "ui/qwacilirsatir.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace sayimtest;

// Renders the counting screen with an item and the uncounted items with an entry open to
// PNG under the offscreen platform, into the folder of QEV_EKRAN_GORUNTUSU_DIZINI (else a
// temporary one); each picture must be a whole window with content.
class SayimGoruntusuTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;
    EkranGoruntusu g;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void screensToPng()
    {
        m.cevap("/Malzeme/OnlineStokAra", zarf(1, Json::array({hit(70, "URN-001")})));
        m.cevap("/Malzeme/SayimListesiUrunBazli",
                zarf(1, Json::array({Json{{"CODE", "URN-001"}, {"NAME", "Ürün URN-001"}, {"BIRIM", "Adet"}, {"AMOUNT", 12.0},
                                          {"DATE", "2025-06-02T09:40:00"}, {"IS_SYNC", true}}})));
        auto *sayim = m.goster(new SayimPage);
        calistir(sayim->stokAra(QStringLiteral("URN-001")));
        // The history is tested for null before its rows are read, since the wait may ask before
        // the widget exists.
        QVERIFY(m.bekle([&] { return sayim->gecmis() && !sayim->gecmis()->satirlar().empty(); }));
        g.kaydet(sayim, g.yol("sayim.png"));
        // The first window goes away before the second page is shown; sayim must not be used after
        // this.
        m.o.nav.reset();

        // Three rows make two entries, because the two rows of URN-001 differ only in warehouse
        // and stock. The wait below for two groups depends on this.
        m.cevap("/Raporlar/SayilmayanUrunlerListesi",
                zarf(1, Json::array({Json{{"CODE", "URN-001"}, {"NAME", "Rize Çayı"}, {"LOGICALREF", 1}, {"WAREHOUSE_NR", 0},
                                          {"WAREHOUSE_NAME", "Merkez"}, {"ONHAND", 180.0}, {"AMOUNT", 0.0}},
                                     Json{{"CODE", "URN-001"}, {"NAME", "Rize Çayı"}, {"LOGICALREF", 1}, {"WAREHOUSE_NR", 1},
                                          {"WAREHOUSE_NAME", "Araç"}, {"ONHAND", 24.0}, {"AMOUNT", 0.0}},
                                     Json{{"CODE", "URN-002"}, {"NAME", "Türk Kahvesi"}, {"LOGICALREF", 2}, {"WAREHOUSE_NR", 0},
                                          {"WAREHOUSE_NAME", "Merkez"}, {"ONHAND", 300.0}, {"AMOUNT", 2.0}}})));
        auto *liste = m.goster(new SayilmayanUrunlerPage);
        QVERIFY(m.bekle([&] { return liste->gruplar().size() == 2; }));
        // Entry 0 is URN-001, the first code seen. Opening it before the capture brings its two
        // warehouse lines into the picture.
        liste->girdi(0)->setAcik(true);
        g.kaydet(liste, g.yol("sayilmayan-urunler.png"));
    }
};

QEV_TEST_CLASS(SayimGoruntusuTest)
#include "sayimgoruntusutest.moc"
