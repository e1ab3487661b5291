/*
 * Opens each page in the shared screen machine, grabs the navigator's window and writes the
 * picture to disk. The card and the addresses are built from JSON, so no customer download is
 * needed. A picture is checked only for having enough different colours and for being saved; its
 * layout is left to the eye.
 */
#include "customercardfixture.h"
#include "basma.h"
#include "pages/musteri/cari_kart/musterisevkadresiekleguncellepage.h"
#include "pages/musteri/cari_kart/musterisevkadresleripage.h"
#include "pages/musteri/cari_kart/musteriyonetimpage.h"

#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace kartTesti;

// Renders the customer card form (both tabs), the address list and the address form to
// PNG under the offscreen platform, into the folder of QEV_EKRAN_GORUNTUSU_DIZINI or a
// temporary one; each picture must be a whole window with content.
class KartGoruntusuTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Removed together with the test object, so pictures remain afterwards only when the
    // environment variable names a folder.
    QTemporaryDir gecici;

    QString yol(const char *ad) const
    {
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        return (d.isEmpty() ? gecici.path() : d) + QLatin1Char('/') + QLatin1String(ad);
    }
    void kaydet(QWidget *w, const char *ad)
    {
        // Gives the page time to settle before the grab; otherwise a half-drawn state could be
        // saved.
        QTest::qWait(700);
        const QImage img = w->grab().toImage();
        QSet<QRgb> renkler;
        // Sampling every seventh pixel both ways is enough to tell a drawn page from a blank one,
        // which would give a single colour.
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                renkler.insert(img.pixel(x, y));
        QVERIFY(renkler.size() > 8);
        QVERIFY(img.save(yol(ad), "PNG"));
    }

private Q_SLOTS:
    void init() { QVERIFY(hazirla(o) && kayitSecenegi(1)); }
    void cleanup() { o.kapat(); }

    void screensToPng()
    {
        auto k = M_CLCARD::fromJson(Json{{"LOGICALREF", 501}, {"CODE", "120.01.001"}, {"DEFINITION_", "Kaya Market Ltd. Şti."},
                                         {"CARDTYPE", 3}, {"TAXNR", "5230012345"}, {"ORDDAY", 17}, {"CLORDFREQ", 7},
                                         {"ADDR1", "7. Cadde No: 14"}, {"CITY", "Ankara"}, {"ACCEPTEINV", 1}});
        QVERIFY(k);
        auto *p = new MusteriYonetimPage(std::make_shared<M_CLCARD>(*k));
        o.goster(p);
        kaydet(o.nav.get(), "musteri-karti-genel.png");
        QCOMPARE(Basma::sekme(p->sekmeler(), 1), QString());
        kaydet(o.nav.get(), "musteri-karti-diger.png");

        // The row must be stored before the list page opens, since that page reads its addresses
        // from the table.
        QVERIFY(satirEkle("M_SHIPINFO", Json{{"LOGICALREF", 801}, {"CLIENTREF", 501}, {"CODE", "MERKEZ"},
                                             {"NAME", "Kaya Market Merkez"}, {"ADDR1", "7. Cadde No: 14"}, {"ACTIVE", 0}}));
        o.goster(MusteriSevkAdresleriPage::argumanlardan(Json{{"cari", k->toJson()}, {"mod", 1}}));
        kaydet(o.nav.get(), "sevk-adresleri.png");
        o.goster(new MusteriSevkAdresiEkleGuncellePage(nullptr, *k));
        kaydet(o.nav.get(), "sevk-adresi.png");
    }
};

QEV_TEST_CLASS(KartGoruntusuTest)
#include "kartgoruntusutest.moc"
