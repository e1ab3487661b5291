// Renders the item list to PNG under the offscreen platform — the list with a unit row
// opened, the grid, the filter panel and the picker with picks — into
// QEV_EKRAN_GORUNTUSU_DIZINI when it is set (else a temporary folder); each must be a
// picture with content.
#include "itemlistfixture.h"
#include "qevtestregistry.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QToolButton>

using namespace stokliste;

// The environment member is opened before the slot and closed after it by init and cleanup. The
// helper is static, so it gets each widget and path as arguments.
class StokListeGoruntusuTest : public QObject
{
    Q_OBJECT
    StokOrtami a;

    // A failed check returns from this helper alone: the slot is marked failed but goes on to the
    // next picture.
    static void kaydet(QWidget *w, const QString &yol)
    {
        const QImage img = w->grab().toImage();
        QVERIFY(!img.isNull());
        QVERIFY2(img.save(yol, "PNG"), qPrintable(yol));
        // Samples every third pixel in both directions, so a 480 by 900 picture gives 160 x 300 =
        // 48,000 samples. More than four distinct colours must turn up, which a blank or flat
        // picture can't give.
        QSet<QRgb> renkler;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                renkler.insert(img.pixel(x, y));
        QVERIFY2(renkler.size() > 4, qPrintable(yol));
    }

private Q_SLOTS:
    void init() { QVERIFY(a.ac()); }
    void cleanup() { a.kapat(); }

    void ekranlar()
    {
        // Must live to the end of the slot, since its destructor removes the folder with the
        // pictures in it.
        QTemporaryDir gecici;
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        const QString dizin = d.isEmpty() ? gecici.path() : d;
        // Creates missing parents too, and succeeds when the folder already exists.
        QVERIFY(QDir().mkpath(dizin));
        QVERIFY(StokOrtami::birim(1, "ADET", 1) && StokOrtami::birim(2, "KOLI", 0) && StokOrtami::birim(3, "PALET", 0));
        QVERIFY(StokOrtami::urun(1, Json{{"NAME", "Rize Çayı 1000 gr"}, {"KALAN", 240.0}, {"CIKIS", 36.0}, {"NAME3", "185,00"}},
                                 {{1, "8690001"}, {2, "8690002"}, {3, "8690003"}}));
        QVERIFY(StokOrtami::urun(2, Json{{"NAME", "Ezine Beyaz Peynir"}, {"KALAN", 18.0}, {"CANCONFIGURE", 1}}, {{1, "8690010"}}));
        QVERIFY(StokOrtami::urun(3, Json{{"NAME", "Sızma Zeytinyağı"}, {"KALAN", 60.0}, {"TRACKTYPE", 1}}, {{1, "8690020"}}));
        QVERIFY(StokOrtami::urun(4, Json{{"NAME", "Kağıt Havlu 12'li"}, {"KALAN", 4.0}}, {{1, "8690030"}, {2, "8690031"}}));

        StokListePage *p = a.listeAc();
        QTRY_VERIFY(p->hazir());
        p->birimleriAc(0, true);
        // Runs the event loop for a moment so that the opened units are laid out before the grab.
        QTest::qWait(50);
        kaydet(a.o.nav.get(), dizin + QStringLiteral("/stok-liste.png"));
        p->filtrePaneliAc();
        QTest::qWait(50);
        kaydet(a.o.nav.get(), dizin + QStringLiteral("/stok-liste-filtre.png"));
        // Closed again so that the grid is grabbed without the panel.
        p->filtrePaneliKapat();
        QTest::mouseClick(p->gorunumButonu(), Qt::LeftButton);
        QTest::qWait(50);
        kaydet(a.o.nav.get(), dizin + QStringLiteral("/stok-liste-izgara.png"));

        StokListeArgumanlari s;
        s.sayfaModu = 1;
        s.belgeTuru = 1;
        // The click on the view button stored the grid as the view, so the list is put back here;
        // otherwise the picker would open as a grid.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("stok_liste_gorunum", QStringLiteral("1"))));
        StokListePage *q = a.listeAc(s);
        QTRY_VERIFY(q->hazir());
        // One pick with a quantity and one without, so that the picture shows a picker that holds
        // picks.
        calistir(q->secilenUrunEkle(q->sonuclar()[1]["DETAYLAR"][0], 3.0));
        calistir(q->secilenUrunEkle(q->sonuclar()[2]["DETAYLAR"][0]));
        QTest::qWait(50);
        kaydet(a.o.nav.get(), dizin + QStringLiteral("/stok-secici.png"));
    }
};

QEV_TEST_CLASS(StokListeGoruntusuTest)
#include "stoklistegoruntusutest.moc"
