/*
 * Drives the synchronisation page through a shared fixture that holds the page, its navigation and
 * a scripted server, and checks the tiles, the dialog, the loading overlay, the requests received
 * and the rows stored. A test that needs particular answers sets them before it shows the page and
 * taps a tile, so that they are ready when the request arrives. What follows a tap may take time,
 * so results are awaited with the QTRY macros, while the absence of something is checked at once
 * or after a short wait. The fixture is opened and closed around each data row.
 */
#include "business/bllresim.h"
#include "basma.h"
#include "qevtestregistry.h"
#include "syncscreenfixture.h"
#include "ui/qwradioalert.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

using namespace senkEkrani;

namespace {
// Counts how often the picture cache was emptied.
struct SayanFabrika final : BllResim::ResimFabrikasi
{
    int bosaltma = 0;
    // Hands out no component, as the test looks at nothing but the counter.
    QObject *bilesen(std::optional<QString>, int) override { return nullptr; }
    void onbellegiBosalt() override { ++bosaltma; }
};

struct Kart
{
    // The tile's object name without its first five characters, which is the code the tests tap it
    // by.
    QString kod;
    QString ad;
    // Row and column in the grid, both counted from 0.
    int satir;
    int sutun;
};

// The tiles of one tab as they stand in its grid, in reading order.
std::vector<Kart> kartlar(QWidget *sekme)
{
    std::vector<Kart> k;
    // A tab that is not built as a scroll area around a grid gives an empty list, not a crash; the
    // caller's comparison of sizes then fails.
    auto *alan = qobject_cast<QScrollArea *>(sekme);
    if (!alan || !alan->widget())
        return k;
    auto *izgara = qobject_cast<QGridLayout *>(alan->widget()->layout());
    if (!izgara)
        return k;
    // Rows outside and columns inside: this nesting is what puts the list in reading order.
    for (int r = 0; r < izgara->rowCount(); ++r)
        for (int c = 0; c < izgara->columnCount(); ++c) {
            // An empty cell has no item and a spacer has no widget; both end as a null tile and
            // are skipped. A tile spanning two cells would be listed twice, since itemAtPosition()
            // answers for each cell it covers.
            QLayoutItem *it = izgara->itemAtPosition(r, c);
            auto *kart = it ? qobject_cast<QwSmallCard *>(it->widget()) : nullptr;
            if (kart)
                k.push_back({kart->objectName().mid(5), kart->titleLabel()->text(), r, c});
        }
    return k;
}
} // namespace

// The synchronisation screen as a person uses it: its tiles, the choice of the customer
// tile and what each tap sends and stores.
class SyncPageTest : public QObject
{
    Q_OBJECT
    Ortam o;

private Q_SLOTS:
    void init() { QVERIFY(o.ac()); }
    void cleanup()
    {
        // The factory is set on the class, not on the fixture, so it would stay in place for the
        // next test. Taking it away here also covers a test that stopped at a failed check.
        BllResim::setFabrika(nullptr);
        o.kapat();
    }

    void tilesStandInTheirOrder()
    {
        o.goster();
        SyncPage *p = o.sayfa;
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Senkronizasyon"));
        QTabWidget *t = p->sekmeler();
        QCOMPARE(t->count(), 2);
        QCOMPARE(t->tabText(0), QStringLiteral("Sabitler"));
        QCOMPARE(t->tabText(1), QString::fromUtf8("Değişkenler"));
        QVERIFY(!t->tabIcon(0).isNull());
        QVERIFY(!t->tabIcon(1).isNull());

        // Codes and titles are parallel lists: the same index means the same tile, and the order
        // is the order on the screen. Twelve tiles fill four rows here, and the six of the second
        // tab fill two.
        const QStringList sabitKodlar{"birim", "dovizCins", "banka", "firma", "depo", "personel",
                                      "yetki", "satisPersonel", "resim", "sabit", "bildirim", "cache_sil"};
        const QStringList sabitAdlar{"Birimler", QString::fromUtf8("Döviz cinsleri"), "Bankalar", "Firma",
                                     "Depolar", "Personeller", "Yetkiler", QString::fromUtf8("Satış personelleri"),
                                     "Resimler", "Sabitler", QString::fromUtf8("Bildirim şablonları"),
                                     QString::fromUtf8("Önbelleği temizle")};
        const QStringList degiskenKodlar{"cari", "malzeme", "tempUrun", "kategori", "dinamikSayfa", "sevkAdresleri"};
        const QStringList degiskenAdlar{"Cariler", "Malzemeler", QString::fromUtf8("Hızlı satış ürünleri"),
                                        "Kategoriler", "Dinamik sayfalar", "Sevk adresleri"};
        // Indexed by the tab number, codes first and titles second.
        const std::vector<std::pair<QStringList, QStringList>> beklenen{{sabitKodlar, sabitAdlar},
                                                                         {degiskenKodlar, degiskenAdlar}};
        for (int s = 0; s < 2; ++s) {
            // An empty answer is taken as success; any other text is printed by QCOMPARE.
            QCOMPARE(Basma::sekme(t, s), QString());
            const auto k = kartlar(t->widget(s));
            // Compared before the loop, which indexes the expected lists by the number of tiles
            // found and would run past their end if there were too many.
            QCOMPARE(int(k.size()), int(beklenen[s].first.size()));
            for (int i = 0; i < int(k.size()); ++i) {
                QCOMPARE(k[i].kod, beklenen[s].first[i]);
                QCOMPARE(k[i].ad, beklenen[s].second[i]);
                // Three columns, in reading order, each tile 100 high.
                QCOMPARE(k[i].satir, i / 3);
                // The tile with index 7, satisPersonel, belongs in row 7 / 3 = 2 and column 7 % 3
                // = 1, so third row, second place.
                QCOMPARE(k[i].sutun, i % 3);
                // The height is set by the layout, which may need a turn of the event loop after
                // the tab is shown, hence the retry.
                QTRY_COMPARE(p->kart(k[i].kod)->height(), 100);
            }
        }
        // Only the customer tile has a server module; the second tab is built afresh.
        const auto d1 = p->back().syncMenuDegisken();
        // Asked twice because a list that was added to on each call would come back longer the
        // second time.
        const auto d2 = p->back().syncMenuDegisken();
        QCOMPARE(d1.size(), d2.size());
        // A missing module reads as 0 here, so a tile passes with none or with 0, and the customer
        // tile needs 3, the number its reset request carries. The first tab is held to more: its
        // entries may have no value at all.
        for (const auto &m : d1)
            QCOMPARE(m.MODUL.value_or(0), m.ID == QLatin1String("cari") ? 3 : 0);
        for (const auto &m : p->back().syncMenuSabit())
            QVERIFY(!m.MODUL);

        // QEV_EKRAN_GORUNTULERI=<folder> keeps a picture of both tabs for a look.
        const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTULERI");
        // The folder has to exist already, since saving a picture does not create it and a failed
        // save fails the test. The pictures are numbered from 1, so tab 0 becomes SyncPage-1.png.
        if (!klasor.isEmpty())
            for (int s = 0; s < 2; ++s) {
                t->setCurrentIndex(s);
                QVERIFY(o.nav->grab().save(klasor + QStringLiteral("/SyncPage-%1.png").arg(s + 1)));
            }

        // The back button leaves the screen, which goes with its helpers.
        o.kapatSayfa();
        // The page underneath is the one that remains.
        QCOMPARE(o.nav->pageCount(), 1);
    }

    // The bar's buttons are icons only: the back arrow is drawn, and each says in a tooltip
    // what it does.
    void barButtonsShowTheirArrowAndName()
    {
        o.goster();
        SyncPage *p = o.sayfa;
        auto *geri = p->findChild<QToolButton *>(QStringLiteral("geriButonu"));
        QVERIFY(geri);
        // The icon is drawn and its pixels are counted, because an icon object can be there and
        // still paint nothing.
        const QImage ok = geri->icon().pixmap(24, 24).toImage();
        int cizili = 0;
        for (int y = 0; y < ok.height(); ++y)
            for (int x = 0; x < ok.width(); ++x)
                cizili += qAlpha(ok.pixel(x, y)) > 128;
        // Pixels more than half opaque count as drawn. A few stray ones are not an arrow, so over
        // 20 are asked for in an icon of 24 by 24.
        QVERIFY2(cizili > 20, qPrintable(QString::number(cizili)));
        QCOMPARE(geri->toolTip(), QStringLiteral("Geri"));
        // A button whose text is empty or a single character counts as icon only, and hidden ones
        // are left out. The message names the button that lacks its tooltip.
        for (QToolButton *b : p->findChildren<QToolButton *>())
            if (b->text().trimmed().size() <= 1 && b->isVisibleTo(p))
                QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
    }

    void customerTileOffersTheModuleReset_data()
    {
        QTest::addColumn<int>("secenek"); // 0: a click outside the dialog
        // Whether the module reset is expected to reach the server.
        QTest::addColumn<bool>("sifirlaGider");
        QTest::newRow("refresh the changed records") << 1 << false;
        QTest::newRow("synchronise everything") << 2 << true;
        QTest::newRow("dialog dismissed") << 0 << false;
    }
    void customerTileOffersTheModuleReset()
    {
        QFETCH(int, secenek);
        QFETCH(bool, sifirlaGider);
        // The module reset answers slowly: the loading overlay stands while it is awaited.
        o.sv->setDefault(QStringLiteral("/api/sistem/sifirla"), zarf(1).after(std::chrono::milliseconds(300)));
        o.cariCevabi();
        o.goster();
        QCOMPARE(Basma::sekme(o.sayfa->sekmeler(), 1), QString());
        o.kartaTikla(QStringLiteral("cari"));

        QwRadioAlert *r = nullptr;
        // The assignment stands inside the macro so that each retry looks for the dialog again; r
        // is set once it has opened.
        QTRY_VERIFY((r = o.acik<QwRadioAlert>()));
        QCOMPARE(r->titleLabel()->text(), QString::fromUtf8("İşlem"));
        QCOMPARE(r->lines().size(), 2);
        QCOMPARE(r->lines()[0]->text(), QString::fromUtf8("Güncellenenleri yenile"));
        QCOMPARE(r->lines()[1]->text(), QString::fromUtf8("Tümünü senk. et"));
        QVERIFY(r->lines()[0]->isChecked());
        // Opening the dialog must send nothing: the requests depend on the choice still to be
        // made.
        QCOMPARE(o.sv->requestCount(), 0);
        if (secenek == 0) {
            r->kapatDisari();
        } else {
            // The choice counts from 1 and the lines from 0, so choice 2 clicks lines()[1].
            QTest::mouseClick(r->lines()[secenek - 1], Qt::LeftButton);
            QTest::mouseClick(r->okButton(), Qt::LeftButton);
        }
        if (sifirlaGider) {
            // Looked for first, while the answer of the reset is held back for 300 ms; after that
            // the overlay could no longer be tied to the reset.
            QTRY_VERIFY(o.yuklemeAcik());
            QTRY_COMPARE(o.sv->requestsTo(QStringLiteral("/api/sistem/sifirla")).size(), 1);
            const RestRequest q = o.sv->requestsTo(QStringLiteral("/api/sistem/sifirla")).front();
            QCOMPARE(q.method, QByteArray("GET"));
            // The client id follows the module with "&" on a path that has a query.
            QCOMPARE(q.query, QByteArray("modul=3&client_id=5"));
        }
        // Whatever the choice, the customers come next, and only once the module reset
        // has been answered.
        QTRY_COMPARE(o.sv->requestsTo(QStringLiteral("/api/Musteri/Cariler")).size(), 1);
        QTRY_COMPARE(satirSayisi("M_CLCARD"), 1);
        // With the row stored and the overlay gone the download is over, so the list of requests
        // can be compared as a whole.
        QTRY_VERIFY(!o.yuklemeAcik());
        QStringList yollar;
        // Token requests are left out, as they belong to signing in and not to the tile.
        for (const RestRequest &q : o.sv->requests())
            if (q.pathText() != QLatin1String("/token"))
                yollar << q.pathText();
        QStringList beklenen{"/api/Musteri/Cariler", "/api/Musteri/CariJvrOperations"};
        if (sifirlaGider)
            beklenen.prepend(QStringLiteral("/api/sistem/sifirla"));
        // The exact list proves the order as well as the absence of other requests: choice 2 gives
        // sifirla, Cariler, CariJvrOperations, and the other two rows give the last two paths
        // alone.
        QCOMPARE(yollar, beklenen);
    }

    void moduleResetFailureStillDownloads()
    {
        // The answer of the module reset is not looked at.
        o.sv->setDefault(QStringLiteral("/api/sistem/sifirla"), zarf(99, Json(), "olmadi"));
        o.cariCevabi();
        o.goster();
        QCOMPARE(Basma::sekme(o.sayfa->sekmeler(), 1), QString());
        o.kartaTikla(QStringLiteral("cari"));
        QwRadioAlert *r = nullptr;
        QTRY_VERIFY((r = o.acik<QwRadioAlert>()));
        QTest::mouseClick(r->lines()[1], Qt::LeftButton);
        QTest::mouseClick(r->okButton(), Qt::LeftButton);
        QTRY_COMPARE(satirSayisi("M_CLCARD"), 1);
        // Shows that the reset really was sent and failed; without this the test would also pass
        // if the tile had skipped it. No retry is needed, because the reset comes before the
        // customers already stored.
        QCOMPARE(o.sv->requestsTo(QStringLiteral("/api/sistem/sifirla")).size(), 1);
        // The download ends with its acknowledgement; a test that stopped before it would
        // leave the request in flight into the next one.
        QTRY_COMPARE(o.sv->requestsTo(QStringLiteral("/api/Musteri/CariJvrOperations")).size(), 1);
        QTRY_VERIFY(!o.yuklemeAcik());
    }

    // Each tile starts its own download, with its indicator unless it has none.
    void tileStartsItsDownload_data()
    {
        // The index of the tab that holds the tile; it has to be opened before the tile can be
        // tapped.
        QTest::addColumn<int>("sekme");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QByteArray>("yontem");
        // Compared letter by letter, so the differing capitals in /api/Tanimlamalar and
        // /api/tanimlamalar are part of what is checked.
        QTest::addColumn<QString>("yol");
        QTest::addColumn<bool>("gosterge");
        // The customer tile, which asks first, and the cache tile, which downloads nothing, have
        // tests of their own.
        QTest::newRow("units") << 0 << "birim" << QByteArray("GET") << "/api/Tanimlamalar/MiktarBirimDetaylari" << true;
        QTest::newRow("currencies") << 0 << "dovizCins" << QByteArray("GET") << "/api/tanimlamalar/DovizCinsleri" << true;
        QTest::newRow("banks") << 0 << "banka" << QByteArray("GET") << "/api/Tanimlamalar/Bankalar" << true;
        QTest::newRow("firm") << 0 << "firma" << QByteArray("GET") << "/api/firma/FirmaBilgisi" << true;
        QTest::newRow("warehouses") << 0 << "depo" << QByteArray("GET") << "/api/tanimlamalar/depolar" << true;
        QTest::newRow("users") << 0 << "personel" << QByteArray("GET") << "/api/NoAuth/Personeller" << true;
        QTest::newRow("rights") << 0 << "yetki" << QByteArray("GET") << "/api/kullanici/Yetkiler" << true;
        QTest::newRow("salesmen") << 0 << "satisPersonel" << QByteArray("GET") << "/api/Kullanici/SatisPersonelleri" << true;
        QTest::newRow("images") << 0 << "resim" << QByteArray("POST") << "/api/DigerIslemler/ResimSync" << true;
        QTest::newRow("constants") << 0 << "sabit" << QByteArray("GET") << "/api/belge/sabitler" << true;
        QTest::newRow("templates") << 0 << "bildirim" << QByteArray("GET") << "/api/Bildirim/BildirimleriGetirKullaniciBazli" << true;
        QTest::newRow("items") << 1 << "malzeme" << QByteArray("GET") << "/api/malzeme/StokKartlari" << true;
        QTest::newRow("categories") << 1 << "kategori" << QByteArray("POST") << "/api/Malzeme/KategoriListesi" << true;
        QTest::newRow("dynamic pages") << 1 << "dinamikSayfa" << QByteArray("GET") << "/api/DinamikSayfa/DinamikSayfalar" << false;
        QTest::newRow("shipping addresses") << 1 << "sevkAdresleri" << QByteArray("GET") << "/api/DigerIslemler/SevkAdresleri" << true;
    }
    void tileStartsItsDownload()
    {
        // All rows share one fallback answer with code 99, since the test looks at the request and
        // the indicator and not at stored rows.
        QFETCH(int, sekme);
        QFETCH(QString, kod);
        QFETCH(QByteArray, yontem);
        QFETCH(QString, yol);
        QFETCH(bool, gosterge);
        // A slow answer, so that an indicator would be seen while it is awaited.
        o.sv->setFallback([](const RestRequest &) { return zarf(99).after(std::chrono::milliseconds(400)); });
        o.goster();
        QCOMPARE(Basma::sekme(o.sayfa->sekmeler(), sekme), QString());
        o.kartaTikla(kod);
        // It asks nothing first.
        QVERIFY(!o.acik<QwRadioAlert>());
        QTRY_COMPARE(o.sv->requestsTo(yol).size(), 1);
        const RestRequest q = o.sv->requestsTo(yol).front();
        QCOMPARE(q.method, yontem);
        QCOMPARE(q.query, QByteArray("client_id=5"));
        if (gosterge) {
            // The overlay has to appear within the 400 ms before the answer, and then has to go
            // away although the answer reports no success.
            QTRY_VERIFY(o.yuklemeAcik());
            QTRY_VERIFY(!o.yuklemeAcik());
        } else {
            // The request has arrived and its answer takes 400 ms, so 100 ms later the download is
            // still waiting: an indicator, if there were one, would be showing now.
            QTest::qWait(100);
            QVERIFY(!o.yuklemeAcik());
        }
        // Only its own download goes out (a connection the network layer opens again under
        // load may carry the same request twice).
        QStringList istekler;
        // Each path is noted once, so a repeated request does not count as a second download, but
        // a request to another path does.
        for (const RestRequest &r : o.sv->requests())
            if (r.pathText() != QLatin1String("/token") && !istekler.contains(r.pathText()))
                istekler << r.pathText();
        QVERIFY2(istekler == QStringList{yol}, qPrintable(istekler.join(QStringLiteral(", "))));
    }

    void downloadWithoutIndicatorOutlivesTheScreen()
    {
        o.sv->setDefault(QStringLiteral("/api/DinamikSayfa/DinamikSayfalar"),
                         zarf(1, Json::array({Json{{"ID", 4}, {"PARENT_ID", 0}, {"PAGE_NAME", "Satışlar"}}}))
                             .after(std::chrono::milliseconds(300)));
        o.goster();
        QCOMPARE(Basma::sekme(o.sayfa->sekmeler(), 1), QString());
        o.kartaTikla(QStringLiteral("dinamikSayfa"));
        // The request has to be at the server before the page is closed; otherwise the test would
        // show what happens to a download that never began.
        QTRY_COMPARE(o.sv->requestsTo(QStringLiteral("/api/DinamikSayfa/DinamikSayfalar")).size(), 1);
        // The user leaves before the answer; the download still ends and stores it.
        o.kapatSayfa();
        // The page is gone while the fixture still keeps the server running, so the row can come
        // only from a download that does not depend on the page.
        QTRY_COMPARE(satirSayisi("M_DYN_PAGE"), 1);
    }

    void clearCacheTouchesNoTable()
    {
        // The test keeps its own share of the factory to read the counter after the tap.
        auto fabrika = std::make_shared<SayanFabrika>();
        BllResim::setFabrika(fabrika);
        // One row in each of three tables, so that emptying one of them would show; clearing a
        // table that is already empty would go unnoticed.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", 10}, {"CODE", "C1"}, {"DEFINITION_", "Ayşe"}}));
        QVERIFY(satirEkle("M_IMAGE", Json{{"IS_SYNC", 0}}));
        QVERIFY(satirEkle("M_SETTINGS", Json{{"JSON_VALUE", "{}"}}));
        o.goster();
        // Taken after the page is shown, so that anything written while it opens is not blamed on
        // the tile.
        const Json once = butunTablolar();
        // Guards the comparison at the end, where two empty snapshots would be equal and prove
        // nothing.
        QVERIFY(once.size() > 10);

        o.kartaTikla(QStringLiteral("cache_sil"));
        // Compared without a retry: the cache must have been emptied, once, by the time the tap
        // returns.
        QCOMPARE(fabrika->bosaltma, 1);
        // No indicator, no request, and every table as it was.
        QTest::qWait(150);
        // The wait before this gives a late overlay or request time to appear, since absence right
        // after the tap would prove little.
        QVERIFY(!o.yuklemeAcik());
        QCOMPARE(o.sv->requestCount(), 0);
        QVERIFY(butunTablolar() == once);
    }

    void currencyTileDownloadsTheCurrencies()
    {
        // The 300 ms delay keeps the overlay up long enough to be seen, and the two records are
        // the two rows expected in the table.
        o.sv->setDefault(QStringLiteral("/api/tanimlamalar/DovizCinsleri"),
                         zarf(1, Json::array({Json{{"DovizTipi", 1}, {"DovizKodu", "USD"}, {"EfektifSatis", 32.5}},
                                              Json{{"DovizTipi", 20}, {"DovizKodu", "EUR"}, {"EfektifSatis", 35.1}}}))
                             .after(std::chrono::milliseconds(300)));
        o.goster();
        o.kartaTikla(QStringLiteral("dovizCins"));
        // It asks nothing: the download starts with its indicator.
        QVERIFY(!o.acik<QwRadioAlert>());
        QTRY_VERIFY(o.yuklemeAcik());
        QTRY_COMPARE(satirSayisi("M_CURRENCY_TYPE"), 2);
        QTRY_VERIFY(!o.yuklemeAcik());
        // The stored rows show that the request was made, so front() has an element to give.
        QCOMPARE(o.sv->requestsTo(QStringLiteral("/api/tanimlamalar/DovizCinsleri")).front().query,
                 QByteArray("client_id=5"));
    }
};

// The class is defined in a .cpp file, so its meta-object code comes from the .moc include below,
// which has to follow the class definition.
QEV_TEST_CLASS(SyncPageTest)
#include "syncpagetest.moc"
