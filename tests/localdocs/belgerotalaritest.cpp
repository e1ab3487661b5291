/*
 * Checks routes and the detail screen on a LocalDocsMachine that each run opens with ac() and
 * cleanup() closes again, also between the rows of the route table. Rows are stored once ac() has
 * succeeded and before the page is made, so the page finds them in the database. The page is then
 * pushed on the machine's navigator, given 300 ms of event loop and grabbed through its top-level
 * window. The route check compares class name, module and tab; the detail check waits for the
 * stored line to arrive.
 */
#include "localdocsfixture.h"

#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/bekleyen_fisler/bekleyenfislerpage.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesipage.h"
#include "pages/belge_islemleri/hatali_fisler/hatalifislerpage.h"
#include "qevtestregistry.h"
#include "ui/qevtabbar.h"
#include "ui/qwtable.h"

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QTemporaryDir>

// The menu's routes open the document screens as the home screen names them; the screens
// can be written to PNG (into QEV_EKRAN_GORUNTUSU_DIZINI when set).
class BelgeRotalariTest : public QObject
{
    Q_OBJECT
    LocalDocsMachine m;

private Q_SLOTS:
    void cleanup() { m.kapat(); }

    // Module and tab are compared just for rows whose page is a BelgeListesiPage, so the zeros of
    // the last two rows are fillers. "/NivroSiparisler" and "/SiparislerPage" share module 1 and
    // differ in the tab, 1 against 0.
    void routesOpenTheScreens_data()
    {
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("sinif");
        QTest::addColumn<int>("modul");
        QTest::addColumn<int>("sekme");
        QTest::newRow("orders") << "/SiparislerPage" << "BelgeListesiPage" << 1 << 0;
        QTest::newRow("invoices") << "/FaturalarPage" << "BelgeListesiPage" << 2 << 0;
        QTest::newRow("dispatch notes") << "/IrsaliyelerPage" << "BelgeListesiPage" << 3 << 0;
        QTest::newRow("ERP orders") << "/NivroSiparisler" << "BelgeListesiPage" << 1 << 1;
        QTest::newRow("pending") << "/BekleyenFislerPage" << "BekleyenFislerPage" << 0 << 0;
        QTest::newRow("failed") << "/HataliFislerPage" << "HataliFislerPage" << 0 << 0;
    }
    void routesOpenTheScreens()
    {
        QFETCH(QString, rota);
        QFETCH(QString, sinif);
        QFETCH(int, modul);
        QFETCH(int, sekme);
        QVERIFY(m.ac());
        LocalDocsMachine::baslikKoy(1, 3, "S001");
        QWidget *w = QwSayfaTablosu::rotaSayfasi(rota);
        QVERIFY(w);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), sinif);
        if (auto *liste = qobject_cast<BelgeListesiPage *>(w)) {
            QCOMPARE(liste->modul(), modul);
            QCOMPARE(liste->sekmeler()->currentIndex(), sekme);
        }
        m.nav->push(w);
        QTest::qWait(300);
        // Removed with its contents when the function ends, so a picture outlasts the run only if
        // the environment variable names a directory.
        QTemporaryDir gecici;
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        // mid(1) drops the leading slash, "/SiparislerPage" giving "SiparislerPage.png"; with the
        // slash, filePath() would take the name as an absolute path and ignore the directory.
        const QString dosya = QDir(d.isEmpty() ? gecici.path() : d).filePath(rota.mid(1) + QStringLiteral(".png"));
        const QImage img = w->window()->grab().toImage();
        QVERIFY(img.save(dosya, "PNG"));
        QVERIFY(QwSayfaTablosu::rotaTablosu().end() !=
                std::find(QwSayfaTablosu::rotaTablosu().begin(), QwSayfaTablosu::rotaTablosu().end(), rota));
    }

    // The detail of a document with its lines and totals, to PNG.
    void detailToPng()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 5.0));
        // The returned key ties the line below to its header through ORDFICHEREF and then fetches
        // the header's view row for the page.
        const qint64 pk = LocalDocsMachine::baslikKoy(2, 3, "F001");
        LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", pk}, {"AMOUNT", 2.0}, {"PRICE", 50.0}, {"STOCK_CODE", "K10"},
                                        {"STOCK_NAME", "Ürün K10"}, {"UNITLINE_NAME", "ADET"},
                                        {"UNIT_BARCODE", "0086900000012"}});
        auto *p = new BelgeDetayPage(0, LocalDocsMachine::gorunum(pk));
        m.nav->push(p);
        QVERIFY(LocalDocsMachine::bekle([&] { return p->detaylar().DETAYLAR.size() == 1; }));
        // The barcode is shown as it stands, not as a number.
        QCOMPARE(QwTable::typeFC(Json("0086900000012"), QwTable::hamSutun(QStringLiteral("!UNIT_BARCODE!"))),
                 QStringLiteral("0086900000012"));
        QTest::qWait(300);
        QTemporaryDir gecici;
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        QVERIFY(p->window()->grab().toImage().save(QDir(d.isEmpty() ? gecici.path() : d).filePath("BelgeDetayPage.png"), "PNG"));
    }
};
QEV_TEST_CLASS(BelgeRotalariTest)

#include "belgerotalaritest.moc"
