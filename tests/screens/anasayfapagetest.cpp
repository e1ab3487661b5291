/*
 * Plays a user at the home screen inside a real root window, over the database and server of the
 * fixture. A case first prepares shared state, such as the page list, the settings, stored rows
 * and the table of page builders. It then opens the screen, because menus and tiles are made from
 * that state at opening; later changes show after a tick, a recount, a redraw or a newly opened
 * screen. Widgets are found by object name, so those names are part of what is tested. Builders
 * and static state are put back around each case.
 */
#include "business/blldinamiksayfa.h"
#include "classes/ortaknative.h"
#include "classes/qevboolnotifier.h"
#include "classes/yetki.h"
#include "main/lumar.h"
#include "models/m_firma.h"
#include "ui/qwsayfatablosu.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/kullanici_islemleri/girispage.h"
#include "pages/kullanici_islemleri/kullanicibilgipage.h"
#include "platform/locationservice.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screensfixture.h"
#include "ui/qwsmallcard.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QScrollArea>
#include <QToolButton>

using namespace ekran;

namespace {
// A row that passes all the filters for the home screen: Turkish culture, access given, marked as
// seen. A case spoils single fields afterwards. An icon that is not given is stored as JSON null,
// so the key is present all the same.
Json sayfa(int id, const char *component, const char *ion, const char *fa = nullptr)
{
    Json s{{"PAGE_ID", id},     {"PARENT_PAGE_ID", 0}, {"PAGE_NAME", component}, {"PAGE_COMPONENT", component},
           {"CULTURE", "tr-TR"}, {"C_ACCESS", true},   {"C_ADD", true},           {"C_UPDATE", true},
           {"C_DELETE", true},   {"IS_SEEN_MAIN_PAGE", true}};
    s["PAGE_ION_ICON"] = ion ? Json(ion) : Json();
    s["PAGE_FA_ICON"] = fa ? Json(fa) : Json();
    return s;
}

// The order of the menus is kept, so comparing the result also checks the order. An entry without
// a component gives an empty string instead of an exception.
QStringList bilesenler(const Json &menuler)
{
    QStringList l;
    for (const Json &m : menuler)
        l << QString::fromStdString(m.value("PAGE_COMPONENT", std::string()));
    return l;
}

// A page that stands for one that another part of the system builds.
struct DenemeSayfasi : QWidget
{
    // The object name is the only trace of which builder made the page; the checks on the top page
    // compare it.
    explicit DenemeSayfasi(const QString &ad) { setObjectName(ad); }
};

// Grants permission and answers at once with the same place, so the stored stamp can be compared
// with a known number.
struct SabitKonum final : LocationService
{
    bool serviceEnabled() override { return true; }
    QCoro::Task<Permission> checkPermission() override { co_return Permission::Always; }
    QCoro::Task<Permission> requestPermission() override { co_return Permission::Always; }
    QCoro::Task<std::optional<GeoPosition>> currentPosition() override
    {
        co_return GeoPosition{41.0082, 28.9784, 12.0};
    }
};
} // namespace

// The home screen on the real root component: its menus from the page list, the tiles
// of the pages that are there, the badges from the stored documents, the one timer of
// the process, the drawer and the bottom bar.
class AnasayfaPageTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<Lumar> kok;
    // The classes a case puts into the builder table; cleanup takes them out again. A case that
    // writes to the table directly adds its class here too.
    std::vector<QString> eklenenSayfalar;
    // A full copy of the builder table, taken before init removes entries, so real builders that a
    // case replaced come back as well.
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;

    // The root window is built on the first call and reused within the case. Each call puts a new
    // home screen in place of the whole stack, so a pointer from an earlier call should not be
    // used afterwards. Null means that the window did not appear in time; visibility checks and
    // clicks need it on the screen.
    AnasayfaPage *anasayfaAc()
    {
        if (!kok) {
            kok = std::make_unique<Lumar>();
            kok->resize(480, 800);
            kok->navigator()->setSayfaGecisi(false);
            kok->show();
            if (!QTest::qWaitForWindowExposed(kok.get()))
                return nullptr;
        }
        auto *a = new AnasayfaPage;
        kok->pushAndRemoveAll(a);
        return a;
    }
    // Pages of other parts, made available for the routes to them.
    void sayfaEkle(const QString &sinif)
    {
        // The name is captured by value because the builder stays in the table after this call. It
        // must be registered before the screen opens, since a page without a builder gets no tile.
        QwSayfaTablosu::kurucular()[sinif] = [sinif](const Json &) -> QWidget * { return new DenemeSayfasi(sinif); };
        eklenenSayfalar.push_back(sinif);
    }
    static QWidget *kart(AnasayfaPage *a, const QString &component)
    {
        return a->findChild<QwSmallCard *>(QStringLiteral("kart_") + component);
    }
    // The badge is a label beside the tile in a container named after it. A missing tile gives a
    // marker text, so it cannot be mistaken for a tile without a badge, which gives an empty
    // string.
    static QString rozet(AnasayfaPage *a, const QString &component)
    {
        QWidget *k = a->findChild<QWidget *>(QStringLiteral("kart_") + component + QStringLiteral("_kap"));
        if (!k)
            return QStringLiteral("<no tile>");
        auto *r = k->findChild<QLabel *>(QStringLiteral("rozet"));
        return r ? r->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QevTestEnvironment::addResetHook([] { AnasayfaPage::unut(); });
        // Clears what the class keeps between screens, the timer among it: tekZamanlayici relies
        // on finding none at its start.
        AnasayfaPage::unut();
        // The fixed entries' pages stand as not built here; the tests add what they need.
        oncekiSayfalar = QwSayfaTablosu::kurucular();
        for (const char *s : {"AjandaPage", "BildirimListesiPage", "KullaniciDuyurulariPage"})
            QwSayfaTablosu::kurucular().erase(QString::fromLatin1(s));
    }
    void cleanup()
    {
        // The root goes first, so its pages are destroyed while the builder table and the
        // fixture's services still exist. The static state is cleared last.
        kok.reset();
        for (const QString &s : eklenenSayfalar)
            QwSayfaTablosu::kurucular().erase(s);
        eklenenSayfalar.clear();
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
        o.kapat();
        AnasayfaPage::unut();
    }

    void menuler_data()
    {
        QTest::addColumn<QString>("sayfalar");
        QTest::addColumn<int>("logoModel");
        QTest::addColumn<QStringList>("beklenen");
        // These entries come without any page of the user and stand behind the user's pages, in
        // this order.
        const QStringList sabit{"bildirimPage", "girisPage", "BelgeNumaralandirmaPage", "BekleyenFislerPage",
                                "HataliFislerPage"};
        QTest::newRow("no page of the user") << "[]" << 1 << sabit;
        // The route page alone adds "AjandaPage", which is not in the list given; it is placed
        // after the user's pages and before the fixed entries.
        QTest::newRow("route page brings the agenda")
            << QString::fromStdString(Json::array({sayfa(1, "MusteriListePage", "contacts"), sayfa(2, "RotaPage", "rota")}).dump())
            << 1 << (QStringList{"MusteriListePage", "RotaPage", "AjandaPage"} + sabit);
        QTest::newRow("unknown icon kept, known fa icon kept")
            << QString::fromStdString(Json::array({sayfa(1, "Bilinmeyen", "yok-boyle"), sayfa(2, "MarketPage", nullptr, "fa fa-map")}).dump())
            << 1 << (QStringList{"Bilinmeyen", "MarketPage"} + sabit);
        QTest::newRow("log entry with LOGO_MODEL 2") << "[]" << 2 << (sabit + QStringList{"RestLogKayitlari"});
        // Each of the three rows breaks one condition only: culture, access or the home screen
        // mark. If a single filter stopped working, its page would appear in front of the fixed
        // entries.
        Json gizli = Json::array({sayfa(1, "AyarlarPage", "settings"), sayfa(2, "SyncPage", "sync"), sayfa(3, "StokListePage", "barcode")});
        gizli[0]["CULTURE"] = "en-US";
        gizli[1]["C_ACCESS"] = false;
        gizli[2]["IS_SEEN_MAIN_PAGE"] = false;
        QTest::newRow("other culture, no access, not on the home screen") << QString::fromStdString(gizli.dump()) << 1
                                                                          << sabit;
    }
    void menuler()
    {
        QFETCH(QString, sayfalar);
        QFETCH(int, logoModel);
        QFETCH(QStringList, beklenen);
        // Both settings have to be in place before the screen opens, as the menus are worked out
        // then.
        Yetki::sayfalar() = Json::parse(sayfalar.toStdString());
        Static::ayarlarJsonSistem()["LOGO_MODEL"] = logoModel;
        AnasayfaPage *a = anasayfaAc();
        QVERIFY(a);
        QCOMPARE(bilesenler(a->menuler()), beklenen);
        // Two tabs without dynamic pages, with the fixed items.
        QCOMPARE(a->sekmeler().size(), size_t(2));
        // The tabs list all items they may hold, whether or not the user has the page, so 29 and
        // 10 are the same in every row.
        QCOMPARE(a->sekmeler()[0]["ITEMS"].size(), size_t(29));
        QCOMPARE(a->sekmeler()[1]["ITEMS"].size(), size_t(10));
        QCOMPARE(a->findChild<QToolButton *>("sekme1")->text(), QStringLiteral("İşlemler"));
        QCOMPARE(a->findChild<QToolButton *>("sekme2")->text(), QStringLiteral("Fişler"));
        QVERIFY(!a->findChild<QToolButton *>("sekme3"));
    }

    void dinamikSayfalarSekmesi()
    {
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 41}, {"PARENT_ID", 0}, {"PAGE_NAME", "Günlük Satış"}}));
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 42}, {"PARENT_ID", 0}, {"PAGE_NAME", "Stok Durumu"}}));
        QString acilan;
        // The builder notes what it was called with: the page's name, a bar and the record
        // reference. A missing reference would give "?", so the expected text ending in the bar
        // shows that the reference was passed and empty.
        QwSayfaTablosu::kurucular()[AnasayfaPage::dinamikSayfaSinifi()] = [&acilan](const Json &a) -> QWidget * {
            acilan = QString::fromStdString(a["sayfa"].value("PAGE_NAME", std::string())) + QLatin1Char('|')
                     + QString::fromStdString(a.value("kayitRef", std::string("?")));
            return new DenemeSayfasi(QStringLiteral("DinamikSayfaPage"));
        };
        eklenenSayfalar.push_back(AnasayfaPage::dinamikSayfaSinifi());
        AnasayfaPage *a = anasayfaAc();
        QCOMPARE(a->sekmeler().size(), size_t(3));
        QCOMPARE(a->sekmeler()[2]["NAME"], Json("DYNAMIC_PAGE"));
        // The third tab holds the stored page ids as numbers, in contrast to the component names
        // used for other tiles.
        QCOMPARE(a->sekmeler()[2]["ITEMS"], Json::array({41, 42}));
        QVERIFY(a->findChild<QToolButton *>("sekme3"));
        QCOMPARE(a->findChild<QToolButton *>("sekme3")->text(), QStringLiteral("Dinamik sayfalar"));
        // Tiles under the third tab with the page's own name; never in the drawer.
        auto *k = a->findChild<QwSmallCard *>("kart_DYNAMIC_PAGE_41");
        QVERIFY(k);
        QCOMPARE(k->titleLabel()->text(), QStringLiteral("Günlük Satış"));
        QVERIFY(!a->findChild<QWidget *>("satir_DYNAMIC_PAGE"));
        QTest::mouseClick(k, Qt::LeftButton);
        QCOMPARE(acilan, QStringLiteral("Günlük Satış|"));
        QTRY_COMPARE(kok->navigator()->topPage()->objectName(), QStringLiteral("DinamikSayfaPage"));
    }

    // A page whose icon the table does not know has its tile with the generic icon; the
    // log tells it once however often the menus are drawn.
    void bilinmeyenSimgeGenelSimgeyle()
    {
        // Static, because a message handler is a plain function pointer and its lambda cannot
        // capture. A static list outlives the run, hence the clear.
        static QStringList uyarilar;
        uyarilar.clear();
        const QtMessageHandler onceki = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &, const QString &m) {
            if (t == QtWarningMsg && m.contains(QStringLiteral("bilinmez-simge-77")))
                uyarilar << m;
        });
        Yetki::sayfalar() = Json::array({sayfa(1, "MusteriListePage", "bilinmez-simge-77"), sayfa(2, "AjandaPage", "bilinmez-simge-77")});
        sayfaEkle(QStringLiteral("MusteriListePage"));
        AnasayfaPage *a = anasayfaAc();
        QVERIFY(a);
        // The second opening draws the menus again with the same unknown icon.
        a = anasayfaAc();
        // The former handler is put back before the checks below, since a failed check leaves the
        // function.
        qInstallMessageHandler(onceki);
        auto *k = a->findChild<QwSmallCard *>(QStringLiteral("kart_MusteriListePage"));
        QVERIFY(k);
        QVERIFY(a->findChild<QToolButton *>("satir_MusteriListePage"));
        // A page that is not built still has no tile.
        QVERIFY(!kart(a, "AjandaPage"));
        // Two pages carry the icon and the screen was opened twice, yet one warning is expected:
        // it is given once per icon, not per page or drawing.
        QCOMPARE(uyarilar.size(), 1);
    }

    void kartlarVeGecis()
    {
        Yetki::sayfalar() = Json::array({sayfa(1, "MusteriListePage", "contacts"), sayfa(2, "AjandaPage", "moon")});
        sayfaEkle(QStringLiteral("MusteriListePage"));
        AnasayfaPage *a = anasayfaAc();
        // Only pages that are there show: the customer list and the exit, not the agenda.
        QVERIFY(kart(a, "MusteriListePage"));
        // The user has this page in the list, but init took its builder out of the table, so it
        // must not become a tile.
        QVERIFY(!kart(a, "AjandaPage"));
        QVERIFY(!kart(a, "bildirimPage"));
        auto *cikis = a->findChild<QwSmallCard *>("kart_girisPage");
        QVERIFY(cikis);
        QCOMPARE(cikis->titleLabel()->text(), Static::getLangData("girisPage"));
        QVERIFY(a->findChild<QToolButton *>("satir_MusteriListePage"));
        QVERIFY(!a->findChild<QToolButton *>("satir_GunSonuPage"));
        // A tap pushes the route; going back returns to the home screen.
        QTest::mouseClick(kart(a, "MusteriListePage"), Qt::LeftButton);
        // A route opens asynchronously, so the top page is polled; the page count is read only
        // after it has changed.
        QTRY_COMPARE(kok->navigator()->topPage()->objectName(), QStringLiteral("MusteriListePage"));
        QCOMPARE(kok->navigator()->pageCount(), 2);
        kok->navigator()->pop();
        // Going back must show the very same screen object, not a new one built in its place.
        QTRY_COMPARE(kok->navigator()->topPage(), static_cast<QWidget *>(a));
        // The exit: the login alone.
        QTest::mouseClick(cikis, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<GirisPage *>(kok->navigator()->topPage()));
        // The exit clears the stack, so the user cannot go back to the home screen from the login.
        QCOMPARE(kok->navigator()->pageCount(), 1);
    }

    void aRefreshKeepsTheTilesWhereTheyWere()
    {
        // Enough tiles for the first tab to scroll.
        Json sayfalar = Json::array();
        int id = 0;
        for (const char *sinif : {"MusteriListePage", "StokListePage", "DepoStoklariPage", "SyncPage", "AyarlarPage", "RotaPage",
                                  "SayimIslemleriPage", "SiparisOnaylamaPage", "PerakendeIslemleriPage", "UretimAnaSayfaPage",
                                  "ZiyaretAnasayfaPage", "SevkIslemleriPage", "MarketPage", "AnaRaporlarPage", "GunSonuPage",
                                  "YonetimKisayollarPage", "TupGazIslemAnasayfaPage", "SevkVeDagitimPage", "SayimPage",
                                  "SayimListesiPage", "SayilmayanUrunlerPage", "FiyatKontrolPage"}) {
            sayfalar.push_back(sayfa(++id, sinif, "contacts"));
            sayfaEkle(QString::fromLatin1(sinif));
        }
        Yetki::sayfalar() = sayfalar;
        AnasayfaPage *a = anasayfaAc();
        // Looked up again at each use, so no pointer to a scroll area is kept across the refresh,
        // which may replace widgets.
        auto alan = [&] { return a->findChild<QScrollArea *>(QStringLiteral("sekmeSayfasi1")); };
        QVERIFY(alan());
        // A scroll bar clamps its value to its maximum. The layout must have given it more than
        // 300 first, or the value set next would be cut short.
        QTRY_VERIFY(alan()->verticalScrollBar()->maximum() > 300);
        alan()->verticalScrollBar()->setValue(300);
        // The tile under a point of the list's view.
        const auto kartNerede = [&](const QPoint &nokta) -> QwSmallCard * {
            for (QwSmallCard *k : alan()->widget()->findChildren<QwSmallCard *>())
                if (k->isVisible() && QRect(k->mapTo(alan()->viewport(), QPoint(0, 0)), k->size()).contains(nokta))
                    return k;
            return nullptr;
        };
        const QPoint nokta(alan()->viewport()->width() / 2, 200);
        QTRY_VERIFY(kartNerede(nokta));
        const QString hedef = kartNerede(nokta)->objectName().mid(QStringLiteral("kart_").size());
        // The first tile under the point would mean that the list had not moved, and the case
        // would prove nothing.
        QVERIFY(hedef != QStringLiteral("MusteriListePage"));
        // The background refresh redraws the tiles.
        calistir(AnasayfaPage::gonderAlCallBack());
        // The recount is also run directly, so the case does not depend on the tick having
        // finished its own.
        calistir(a->bekleyenGonderilmeyenFisler());
        QTRY_COMPARE(alan()->verticalScrollBar()->value(), 300);
        // A click where the tile was opens that tile.
        QwSmallCard *kartim = nullptr;
        QTRY_VERIFY((kartim = kartNerede(nokta)) != nullptr);
        // Compared by name, not by pointer, because the refresh may have made new tiles.
        QCOMPARE(kartim->objectName().mid(QStringLiteral("kart_").size()), hedef);
        QTest::mouseClick(kartim, Qt::LeftButton);
        QTRY_COMPARE(kok->navigator()->pageCount(), 2);
        QVERIFY(kok->navigator()->topPage() != a);
    }

    void rozetler()
    {
        // This setting is the row limit of the collection count: 150 stored rows give 100.
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        // The working lines refer to this unit row by UOMREF 1; a line pointing to a unit that is
        // not stored drops out of the count.
        QVERIFY(satirEkle("M_UNITSETL", Json{{"LOGICALREF", 1}, {"CODE", "ADET"}}));
        // Three working lines of two customers; a line of a stored document does not count.
        for (int musteri : {10, 10, 11})
            QVERIFY(satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", -1}, {"CLIENTREF", musteri}, {"UOMREF", 1},
                                                   {"STOCKREF", 5}, {"AMOUNT", 1.0}}));
        QVERIFY(satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", 3}, {"CLIENTREF", 12}, {"UOMREF", 1}, {"STOCKREF", 5}}));
        // A working line without a customer is a group of its own; one whose unit line is
        // not stored is no row of the view, and does not count.
        QVERIFY(satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", -1}, {"UOMREF", 1}, {"STOCKREF", 6}}));
        QVERIFY(satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", -1}, {"CLIENTREF", 13}, {"UOMREF", 9}, {"STOCKREF", 6}}));
        // 150 unsent collections counted up to the row limit.
        std::vector<Json> tahsilatlar;
        for (int i = 0; i < 150; ++i)
            tahsilatlar.push_back(Json{{"IS_SYNC", 0}, {"M_TYPE", 1}, {"AMOUNT", 10.0}});
        // One collection already sent, which must stay out of the count.
        tahsilatlar.push_back(Json{{"IS_SYNC", 1}, {"M_TYPE", 1}});
        QVERIFY(BaseRepository("M_COLLECTION_PAYMENT").bulkInsert(tahsilatlar));
        // Headers: two unsent orders, an invoice, a dispatch note and a quote; one sent,
        // one the ERP holds twice, one refused.
        struct B
        {
            int tur, durum;
        };
        // The pairs are document type and sending state. State 0 counts as unsent: types 1, 2 and
        // 3 give 2, 1 and 1. States 2 and 3 together give the 2 faulty ones; state 1 is counted
        // nowhere.
        for (B b : {B{1, 0}, B{1, 0}, B{2, 0}, B{3, 0}, B{4, 0}, B{1, 1}, B{2, 2}, B{3, 3}})
            QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"M_TYPE", b.tur}, {"IS_SYNC", b.durum}, {"TRCODE", 1}}));
        Yetki::sayfalar() = Json::array({sayfa(1, "SiparislerPage", "paper"), sayfa(2, "FaturalarPage", "card"),
                                         sayfa(3, "IrsaliyelerPage", "ios-paper-outline"),
                                         sayfa(4, "TahsilatlarPage", "cash"), sayfa(5, "TekliflerPage", "fa fa-teklif")});
        for (const char *s : {"BelgeListesiPage", "BelgeListesiTahsilatPage", "BekleyenFislerPage", "HataliFislerPage"})
            sayfaEkle(QString::fromLatin1(s));
        AnasayfaPage *a = anasayfaAc();
        calistir(a->bekleyenGonderilmeyenFisler());
        const auto &s = a->sayaclar();
        QCOMPARE(s.bekleyen, 3);
        QCOMPARE(s.tahsilat, 100);
        QCOMPARE(s.siparis, 2);
        QCOMPARE(s.fatura, 1);
        QCOMPARE(s.irsaliye, 1);
        QCOMPARE(s.hatali, 2);
        // The total adds 100 collections, 3 working groups and 5 unsent headers. The quote is
        // among the five although it has no counter of its own, and faulty documents are left out.
        QCOMPARE(s.toplam, 100 + 3 + 5);
        // Drawn on the tiles of the second tab and on its header.
        QCOMPARE(rozet(a, "SiparislerPage"), QStringLiteral("2"));
        QCOMPARE(rozet(a, "FaturalarPage"), QStringLiteral("1"));
        QCOMPARE(rozet(a, "IrsaliyelerPage"), QStringLiteral("1"));
        QCOMPARE(rozet(a, "TahsilatlarPage"), QStringLiteral("100"));
        QCOMPARE(rozet(a, "BekleyenFislerPage"), QStringLiteral("3"));
        QCOMPARE(rozet(a, "HataliFislerPage"), QStringLiteral("2"));
        // The quote board has a tile but no count.
        QCOMPARE(rozet(a, "TekliflerPage"), QString());
        auto *sekmeRozeti = a->findChild<QToolButton *>("sekme2")->findChild<QLabel *>("sekmeRozeti");
        QVERIFY(sekmeRozeti);
        QCOMPARE(sekmeRozeti->text(), QStringLiteral("108"));
    }

    void tekZamanlayici()
    {
        // The setting is in seconds and the timer in milliseconds: 45 becomes 45000.
        Static::ayarlarJson()["SYNC_TIMER"] = 45;
        QVERIFY(!AnasayfaPage::senkronZamanlayici());
        AnasayfaPage *ilk = anasayfaAc();
        QTimer *t = AnasayfaPage::senkronZamanlayici();
        QVERIFY(t);
        QVERIFY(t->isActive());
        QCOMPARE(t->interval(), 45000);
        QCOMPARE(AnasayfaPage::sonEkran(), ilk);
        // An exit and a second home screen in the same process make no second timer, and
        // the ticks recount the new screen.
        QTest::mouseClick(ilk->findChild<QwSmallCard *>("kart_girisPage"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<GirisPage *>(kok->navigator()->topPage()));
        // The changed setting must have no effect: the interval is fixed when the timer is made,
        // and the second screen reuses that timer, so it stays 45000.
        Static::ayarlarJson()["SYNC_TIMER"] = 5;
        AnasayfaPage *ikinci = anasayfaAc();
        QCOMPARE(AnasayfaPage::senkronZamanlayici(), t);
        QCOMPARE(t->interval(), 45000);
        QCOMPARE(AnasayfaPage::sonEkran(), ikinci);
        int n = 0;
        // Counts the timers by name among the application's children, so a second one made beside
        // the first would be noticed even if the accessor still gave the first.
        for (QTimer *z : QCoreApplication::instance()->findChildren<QTimer *>(QStringLiteral("senkronZamanlayici")))
            n += z ? 1 : 0;
        QCOMPARE(n, 1);
        // The timer outlives the screens.
        kok.reset();
        QVERIFY(AnasayfaPage::senkronZamanlayici() && AnasayfaPage::senkronZamanlayici()->isActive());
    }

    void tikKosullari_data()
    {
        QTest::addColumn<int>("kullaniciId"); // 0: nothing stored
        QTest::addColumn<bool>("adresVar");
        QTest::addColumn<QString>("otoSync"); // "true", "false", "1" or "missing"
        QTest::addColumn<bool>("senkron");
        QTest::newRow("all given") << 5 << true << "true" << true;
        QTest::newRow("nobody signed in") << 0 << true << "true" << false;
        QTest::newRow("user -1") << -1 << true << "true" << false;
        QTest::newRow("no service address") << 5 << false << "true" << false;
        QTest::newRow("automatic synchronisation off") << 5 << true << "false" << false;
        // The setting has to be a JSON true; the number 1 is not taken for it.
        QTest::newRow("1 is not true") << 5 << true << "1" << false;
        QTest::newRow("setting missing") << 5 << true << "missing" << false;
    }
    void tikKosullari()
    {
        QFETCH(int, kullaniciId);
        QFETCH(bool, adresVar);
        QFETCH(QString, otoSync);
        QFETCH(bool, senkron);
        // An id of 0 in the table leaves the store without a user, which differs from the row
        // where a user with id -1 is stored.
        if (kullaniciId != 0)
            QVERIFY(Ortam::kullaniciGir(Json{{"ID", kullaniciId}}));
        if (adresVar)
            QVERIFY(o.servisSec());
        else
            QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(Json{{"Adres", ""}})));
        if (otoSync == QLatin1String("missing"))
            Static::ayarlarJson().erase("OTO_SYNC");
        else if (otoSync == QLatin1String("1"))
            Static::ayarlarJson()["OTO_SYNC"] = 1;
        else
            Static::ayarlarJson()["OTO_SYNC"] = otoSync == QLatin1String("true");
        // The condition is checked on its own first, then through its effect: a whole tick is run
        // and the requests that reached the server are counted.
        QCOMPARE(AnasayfaPage::senkronYapilir(), senkron);
        // A tick reaches the server only then.
        calistir(AnasayfaPage::gonderAlCallBack());
        if (senkron)
            QTRY_VERIFY(o.sv->requestCount() > 0);
        else
            QCOMPARE(o.sv->requestCount(), 0);
    }

    void gonderButonu()
    {
        // The bar's send button uploads the waiting documents at once, with the loading
        // overlay, whatever the automatic synchronisation says.
        Static::ayarlarJson()["OTO_SYNC"] = false;
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}}));
        QVERIFY(o.servisSec());
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"M_TYPE", 1}, {"IS_SYNC", 0}, {"TRCODE", 1}, {"GUID", "g-1"}}));
        QevTestDialogService dlg;
        AnasayfaPage *a = anasayfaAc();
        QTest::mouseClick(a->findChild<QToolButton *>("gonderButonu"), Qt::LeftButton);
        // The click only starts the send, so the request is awaited. Automatic synchronisation is
        // off, so the button itself must have caused it.
        QTRY_VERIFY(!o.sv->requestsTo("/api/Belge/SiparisKaydet").isEmpty());
        QVERIFY(!dlg.cagrilar(QStringLiteral("loading")).empty());
    }

    void tikKonumVeSayim()
    {
        // Without a user a tick still stamps the position and recounts the badges.
        OrtakNative::konumIzni() = true;
        Platform::install<LocationService>(std::make_shared<SabitKonum>());
        AnasayfaPage *a = anasayfaAc();
        // Stored after the screen was drawn, so the counter still shows 0 until the tick recounts.
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"M_TYPE", 1}, {"IS_SYNC", 0}}));
        QCOMPARE(a->sayaclar().siparis, 0);
        calistir(AnasayfaPage::gonderAlCallBack());
        // The tick works with the last opened screen by itself; nothing calls the recount here.
        QTRY_COMPARE(a->sayaclar().siparis, 1);
        QTRY_COMPARE(satirSayisi("M_CLIENT_GEOPOS"), 1);
        auto r = QevSqlite::query("SELECT KONUM_TURU, IS_SYNC, ENLEM FROM M_CLIENT_GEOPOS");
        QVERIFY(r && r->size() == 1);
        // The stamp is stored as unsent, with IS_SYNC 0, and keeps the latitude exactly as the
        // location service gave it.
        QCOMPARE((*r)[0]["KONUM_TURU"], Json(1));
        QCOMPARE((*r)[0]["IS_SYNC"], Json(0));
        QCOMPARE((*r)[0]["ENLEM"].get<double>(), 41.0082);
        // Location not allowed: no stamp.
        OrtakNative::konumIzni() = false;
        calistir(AnasayfaPage::gonderAlCallBack());
        // Proving that nothing happens needs a short wait: a stamp written late would raise the
        // count above 1.
        QTest::qWait(50);
        QCOMPARE(satirSayisi("M_CLIENT_GEOPOS"), 1);
        // The fixed position is taken out again, so later cases do not get it.
        Platform::install<LocationService>(LocationService::desktopDefault());
    }

    void altCubuk_data()
    {
        QTest::addColumn<int>("saniye");
        QTest::addColumn<QString>("metin");
        QTest::newRow("0") << 0 << " 0Sn.  ";
        // Sixty is the last value told in seconds. Above it whole minutes are shown, with the rest
        // cut off: 61 gives 1, 150 gives 2. There is no step to hours, so 3600 gives 60 minutes.
        QTest::newRow("60") << 60 << " 60Sn.  ";
        QTest::newRow("61") << 61 << " 1Dk.  ";
        QTest::newRow("150") << 150 << " 2Dk.  ";
        QTest::newRow("an hour") << 3600 << " 60Dk.  ";
    }
    void altCubuk()
    {
        QFETCH(int, saniye);
        QFETCH(QString, metin);
        QCOMPARE(AnasayfaPage::senkronYasiMetni(saniye), metin);
    }

    void altCubukGorunumu()
    {
        Static::ayarlarJson()["OTO_SYNC"] = true;
        // The last synchronisation is set 600 seconds back. Since minutes are cut off, the text
        // stays at 10 for another 59 seconds, which covers the time taken to open the screen.
        calistir(QevLocalStorage().setLocalStorageString(
            "SonSenkronZamani", QevLocalStorage::tarihMetni(QDateTime::currentDateTime().addSecs(-600))));
        AnasayfaPage *a = anasayfaAc();
        auto *yas = a->findChild<QLabel *>("senkronYasi");
        QVERIFY(yas->isVisible());
        QCOMPARE(yas->text(), QStringLiteral(" 10Dk.  "));
        QCOMPARE(a->findChild<QLabel *>("ureticiAdi")->text(), AnasayfaPage::ureticiAdi());
        // The connection icon follows the connection state at once.
        auto *baglanti = a->findChild<QLabel *>("baglantiIkon");
        QCOMPARE(baglanti->property("bagli").toBool(), true);
        Static::baglantiDurumuNotifier().setValue(false);
        // Read without waiting: the icon must have changed by the time setValue returns.
        QCOMPARE(baglanti->property("bagli").toBool(), false);
        Static::baglantiDurumuNotifier().setValue(true);
        QCOMPARE(baglanti->property("bagli").toBool(), true);
        // Automatic synchronisation off: no age.
        Static::ayarlarJson()["OTO_SYNC"] = false;
        // A changed setting is not noticed by itself; this call draws the bar again.
        a->sayfalariAyarla();
        QVERIFY(!yas->isVisible());
        QVERIFY(!a->findChild<QLabel *>("senkronIkon")->isVisible());
    }

    // A send that cannot reach the server leaves the bar counting from the last send that
    // went through; one the server answers starts it again.
    void altCubukGonderimdenSonra()
    {
        Static::ayarlarJson()["OTO_SYNC"] = true;
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}}));
        QVERIFY(o.servisSec());
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"M_TYPE", 1}, {"IS_SYNC", 0}, {"TRCODE", 1}, {"GUID", "g-1"}}));
        calistir(QevLocalStorage().setLocalStorageString(
            "SonSenkronZamani", QevLocalStorage::tarihMetni(QDateTime::currentDateTime().addSecs(-600))));
        // The server drops the connection without an answer, so the request arrives but the send
        // does not succeed.
        o.sv->setDefault(QStringLiteral("/api/Belge/SiparisKaydet"), RestReply::dropped());
        QevTestDialogService dlg;
        AnasayfaPage *a = anasayfaAc();
        auto *yas = a->findChild<QLabel *>("senkronYasi");
        QCOMPARE(yas->text(), QStringLiteral(" 10Dk.  "));
        QTest::mouseClick(a->findChild<QToolButton *>("gonderButonu"), Qt::LeftButton);
        // The overlay closing marks the end of the send. The recorded calls must not be empty
        // first, because back() on an empty list is undefined.
        QTRY_VERIFY(!dlg.cagrilar(QStringLiteral("loading")).empty() &&
                    dlg.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        QVERIFY(!o.sv->requestsTo("/api/Belge/SiparisKaydet").isEmpty());
        // The bar is drawn again once the send has ended.
        QTest::qWait(300);
        QCOMPARE(yas->text(), QStringLiteral(" 10Dk.  "));

        // An answer that reports success with empty lists is enough for the bar to start counting
        // again.
        o.sv->setDefault(QStringLiteral("/api/Belge/SiparisKaydet"),
                         RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""},
                                              {"SonucJSON2", {{"EklenenKayitlar", Json::array()},
                                                              {"VarOlanKayıtlar", Json::array()},
                                                              {"EklenemeyenKayitlar", Json::array()}}}}));
        // Forgets the overlay of the first send, which is already closed and would satisfy the
        // next wait at once.
        dlg.temizle();
        QTest::mouseClick(a->findChild<QToolButton *>("gonderButonu"), Qt::LeftButton);
        QTRY_VERIFY(!dlg.cagrilar(QStringLiteral("loading")).empty() &&
                    dlg.cagrilar(QStringLiteral("loading")).back().yukleniyor->kapandi());
        // Only the ending is compared, since the number of seconds depends on the speed of the
        // run. An ending in seconds means an age of at most 60, no longer the ten minutes set
        // above.
        QTRY_VERIFY_WITH_TIMEOUT(yas->text().endsWith(QStringLiteral("Sn.  ")), 3000);
    }

    void cekmeceVeKullaniciBilgisi()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"DEFINITION_", "Ayşe Yılmaz"}, {"CLIENT_NAME", "Satış"},
                                          {"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "Gizli-1"},
                                          {"TELNUMBER", "0532"}}));
        // A default company record, so that the drawer has to show its text for missing company
        // data and zeros for the numbers.
        Static::firma() = M_FIRMA();
        AnasayfaPage *a = anasayfaAc();
        QTest::mouseClick(a->findChild<QToolButton *>("cekmeceButonu"), Qt::LeftButton);
        QTRY_VERIFY(a->findChild<QFrame *>("cekmece")->isVisible());
        QCOMPARE(a->findChild<QLabel *>("kullaniciAdi")->text(), QStringLiteral("Ayşe Yılmaz  |  Satış"));
        QCOMPARE(a->findChild<QLabel *>("firmaNo")->text(), QStringLiteral("Firma : 0  |  Dönem : 0.0"));
        QCOMPARE(a->findChild<QLabel *>("firmaAdi")->text(), QStringLiteral("Firma bilgilerine erişilemedi"));
        QVERIFY(a->findChild<QLabel *>("surum")->text().startsWith(QStringLiteral("Versiyon | ")));
        // Headings of the first two tabs only.
        QCOMPARE(a->findChild<QLabel *>("cekmeceBaslik1")->text(), QStringLiteral("İşlemler"));
        QCOMPARE(a->findChild<QLabel *>("cekmeceBaslik2")->text(), QStringLiteral("Fişler"));
        // The settings button shows the user information in a modal.
        QTest::mouseClick(a->findChild<QToolButton *>("kullaniciBilgiButonu"), Qt::LeftButton);
        // The modal belongs to the root window, not to the home screen, so the search starts at
        // kok.
        QTRY_VERIFY(kok->findChild<KullaniciBilgiPage *>());
        auto *bilgi = kok->findChild<KullaniciBilgiPage *>();
        QTRY_VERIFY(bilgi->isVisible());
        // The texts of all labels are joined and searched for part of the password, so it would be
        // found even inside a longer text. The user name must be there, which shows that the
        // labels were filled.
        QStringList metinler;
        for (auto *l : bilgi->findChildren<QLabel *>())
            metinler << l->text();
        QVERIFY(metinler.contains(QStringLiteral("ayse")));
        QVERIFY(!metinler.join('|').contains(QStringLiteral("Gizli")));
    }

    void duyuruButonu()
    {
        AnasayfaPage *a = anasayfaAc();
        QVERIFY(!a->findChild<QToolButton *>("duyuruButonu")->isVisibleTo(a));
        // The button is shown only if the page can be built, and this is decided when the screen
        // is made. The builder is therefore added first and a new screen opened.
        sayfaEkle(AnasayfaPage::duyuruSayfasiSinifi());
        a = anasayfaAc();
        auto *b = a->findChild<QToolButton *>("duyuruButonu");
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY(kok->findChild<QWidget *>(AnasayfaPage::duyuruSayfasiSinifi()));
        QTRY_VERIFY(kok->findChild<QWidget *>(AnasayfaPage::duyuruSayfasiSinifi())->isVisible());
        // In a modal: the home screen stays the top page.
        QCOMPARE(kok->navigator()->topPage(), static_cast<QWidget *>(a));
    }

    void geriDonusSorulur()
    {
        QevTestDialogService dlg;
        AnasayfaPage *a = anasayfaAc();
        QPointer<AnasayfaPage> p(a);
        // The answer is set before the call, because backControl waits for the dialog inside
        // calistir.
        dlg.cevapla(false);
        // A refusal returns false, and the window must still be visible afterwards; exactly one
        // question may have been asked.
        QVERIFY(!calistir(a->backControl()));
        const auto u = dlg.cagrilar(QStringLiteral("alert"));
        QCOMPARE(u.size(), size_t(1));
        QCOMPARE(u[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(u[0].metin, Static::getLangData("uygulama_kapanacaktir_onay"));
        QCOMPARE(u[0].butonlar, (QStringList{"evet", "hayir"}));
        QVERIFY(kok->isVisible());
        dlg.cevapla(true);
        // After consent the call returns true and the root window is closed by the time it ends,
        // so visibility is read without waiting.
        QVERIFY(calistir(a->backControl()));
        QVERIFY(!kok->isVisible());
    }
};
QEV_TEST_CLASS(AnasayfaPageTest)
#include "anasayfapagetest.moc"
