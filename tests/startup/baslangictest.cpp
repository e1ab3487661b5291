// The start-up chain on a fresh machine: culture and translations, the database with its
// views, the first screen, and the push and location calls that only the login starts.
#include "classes/baserepository.h"
#include "classes/baslangic.h"
#include "classes/ortaknative.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "main/appentry.h"
#include "main/lumar.h"
#include "ui/qwsayfatablosu.h"
#include "main/qevengineview.h"
#include "platform/locationservice.h"
#include "platform/platform.h"
#include "platform/pushservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <qcorosignal.h>

namespace {

struct KayitPush final : PushService
{
    // Appended to, so a second registration would show as a second entry and fail the exact list
    // comparison; the tags below are replaced by each call instead.
    QStringList kayitlar;
    QStringList etiketler;
    bool available() const override { return false; }
    void registerDevice(const QString &appId) override { kayitlar << appId; }
    void setTags(const QStringList &tags) override { etiketler = tags; }
    QStringList tags() const override { return etiketler; }
};

// A location service whose permission answer waits until the test gives it.
class BekleyenKonum final : public QObject, public LocationService
{
    Q_OBJECT
public:
    // Raised before checkPermission suspends, so a test can see that the question was asked while
    // the answer is still open.
    int sorulan = 0;
    bool serviceEnabled() override { return true; }
    QCoro::Task<Permission> checkPermission() override
    {
        ++sorulan;
        // The coroutine sleeps here until the test emits cevaplandi(). The object has to outlive
        // that wait, which is why cleanup() emits the signal as well.
        co_await qCoro(this, &BekleyenKonum::cevaplandi);
        co_return Permission::WhileInUse;
    }
    QCoro::Task<Permission> requestPermission() override { co_return Permission::WhileInUse; }
    QCoro::Task<std::optional<GeoPosition>> currentPosition() override { co_return std::nullopt; }
Q_SIGNALS:
    void cevaplandi();
};

// Written to M_PAGE as text through dump() and compared as parsed JSON with what Yetki::sayfalar()
// returns, so both directions of the conversion are covered.
const Json sayfaListesi = Json::array({Json{{"PAGE_ID", 1}, {"PAGE_COMPONENT", "SiparislerPage"}, {"C_ACCESS", 1}},
                                       Json{{"PAGE_ID", 2}, {"PAGE_COMPONENT", "SyncPage"}, {"C_ACCESS", 1}}});

} // namespace

// Most cases follow one pattern: lay down what an earlier run left, drop the in-memory state with
// yeniSurec(), run the start with baslat() and compare the result with the files and the recorded
// calls.
class BaslangicSirasiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    std::shared_ptr<KayitPush> push;
    std::shared_ptr<BekleyenKonum> konum;
    // The table of page makers is shared by the whole process. This copy lets cleanup() undo what
    // a test put in, such as a maker that refers to a local variable of its test.
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;

    void dagitimYaz()
    {
        QFile f(QevDeployment::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same identifier is expected in push->kayitlar when the login is the first screen.
        f.write(R"({"PUSH_UYGULAMA_KIMLIGI":"test-push-app"})");
    }
    // A database left by an earlier run of the program, with the chosen tables filled.
    void oncekiCalisma(bool servis, bool kullanici, bool sayfa)
    {
        // The rows go in through the normal database layer and yeniSurec() comes last, so the
        // start under test has to find them in the file and not in memory. With all three flags
        // false only an empty database is left.
        QVERIFY(QevSqlite::createAndOpenDatabase());
        if (servis)
            QVERIFY(BaseRepository("M_SERVICE_INFO").insertOrUpdate({{"Adres", "http://127.0.0.1:1"}}));
        if (kullanici)
            QVERIFY(BaseRepository("M_USER").insertOrUpdate({{"ID", 7}, {"NAME", "ali"}}));
        if (sayfa)
            QVERIFY(BaseRepository("M_PAGE").insertOrUpdate({{"PAGES_JSON", sayfaListesi.dump()}}));
        yeniSurec();
    }
    // What a new process starts with: the files stay, the memory is fresh.
    void yeniSurec()
    {
        // The reset comes first and the deployment file is written after it, so the next start
        // finds the file in place.
        QevTestEnvironment::resetProcessState();
        dagitimYaz();
    }
    Baslangic::Sonuc baslat(const QString &dil) { return QCoro::waitFor(Baslangic::calistir(dil)); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        dagitimYaz();
        push = std::make_shared<KayitPush>();
        konum = std::make_shared<BekleyenKonum>();
        Platform::install<PushService>(push);
        Platform::install<LocationService>(konum);
        oncekiSayfalar = QwSayfaTablosu::kurucular();
    }
    void cleanup()
    {
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
        Q_EMIT konum->cevaplandi(); // lets a waiting permission request end
        // The awaiter hears the signal on the next turn of the event loop: here, before the
        // stand-in goes, so the waiting start-up step ends too.
        QCoreApplication::sendPostedEvents();
        // The desktop defaults go back in so that later test classes do not reach these recorders.
        Platform::install<PushService>(PushService::desktopDefault());
        Platform::install<LocationService>(LocationService::desktopDefault());
        env.reset();
    }

    void cultureAndItsTranslations_data()
    {
        QTest::addColumn<QString>("cihazDili");
        QTest::addColumn<QVariant>("saklanan"); // null: never stored
        QTest::addColumn<QString>("kultur");
        QTest::addColumn<QString>("depoda");
        QTest::addColumn<QString>("tamam"); // the translation of "tamam" that is loaded
        // German and English both give "OK", so the translation alone cannot tell them apart; the
        // kultur column does. The Japanese row shows a language without its own culture falling to
        // "en".
        QTest::newRow("first start, German device") << "de" << QVariant() << "de" << "de" << "OK";
        QTest::newRow("first start, Japanese device") << "ja" << QVariant() << "en" << "en" << "OK";
        QTest::newRow("first start, Turkish device") << "tr" << QVariant() << "tr" << "tr" << "Tamam";
        QTest::newRow("stored culture kept after a language change")
            << "en" << QVariant(QStringLiteral("tr")) << "tr" << "tr" << "Tamam";
        // QVariant(QString()) is valid although its text is empty, so this row does store
        // something. The start then runs in "tr" but leaves the stored text empty, unlike a first
        // start, which writes its choice.
        QTest::newRow("stored empty text is Turkish") << "de" << QVariant(QString()) << "tr" << "" << "Tamam";
    }
    void cultureAndItsTranslations()
    {
        QFETCH(QString, cihazDili);
        QFETCH(QVariant, saklanan);
        QFETCH(QString, kultur);
        QFETCH(QString, depoda);
        QFETCH(QString, tamam);
        // Validity, not emptiness, separates "never stored" from "stored as empty text".
        if (saklanan.isValid()) {
            QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString("culture", saklanan.toString())));
            yeniSurec();
        }
        const Baslangic::Sonuc s = baslat(cihazDili);
        QVERIFY(s.ilkEkran.has_value());
        QCOMPARE(s.kultur, kultur);
        QCOMPARE(Static::getLangData("tamam"), tamam);
        // What a later start reads, from the store's file.
        yeniSurec();
        // Read after another reset, so the value must have reached the file during start-up.
        QCOMPARE(QevLocalStorage().getLocalStorage("culture"), depoda);
    }

    void deviceLanguageOfTheSystemLocale_data()
    {
        QTest::addColumn<QLocale>("sistem");
        QTest::addColumn<QString>("dil");
        // A bare machine names no language: the program starts in its own, Turkish.
        QTest::newRow("C locale") << QLocale::c() << "tr";
        QTest::newRow("POSIX locale") << QLocale(QStringLiteral("POSIX")) << "tr";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "en";
        // The region is dropped: de_AT gives plain "de", the form that calistir() receives.
        QTest::newRow("Austrian German") << QLocale(QLocale::German, QLocale::Austria) << "de";
        QTest::newRow("Turkish") << QLocale(QLocale::Turkish, QLocale::Turkey) << "tr";
    }
    void deviceLanguageOfTheSystemLocale()
    {
        QFETCH(QLocale, sistem);
        QFETCH(QString, dil);
        QCOMPARE(Baslangic::cihazDili(sistem), dil);
    }

    // The middle rows each leave out exactly one table, so any single gap is shown to be enough
    // for the first set-up.
    void firstScreenIsTheLoginOnlyWithServiceUserAndPages_data()
    {
        QTest::addColumn<bool>("servis");
        QTest::addColumn<bool>("kullanici");
        QTest::addColumn<bool>("sayfa");
        QTest::newRow("fresh machine") << false << false << false;
        QTest::newRow("service and users, no page list") << true << true << false;
        QTest::newRow("users and pages, no service") << false << true << true;
        QTest::newRow("service and pages, no user") << true << false << true;
        QTest::newRow("all three") << true << true << true;
    }
    void firstScreenIsTheLoginOnlyWithServiceUserAndPages()
    {
        QFETCH(bool, servis);
        QFETCH(bool, kullanici);
        QFETCH(bool, sayfa);
        oncekiCalisma(servis, kullanici, sayfa);
        const bool giris = servis && kullanici && sayfa;

        const Baslangic::Sonuc s = baslat("tr");
        QVERIFY(s.ilkEkran.has_value());
        QCOMPARE(*s.ilkEkran, giris ? Baslangic::IlkEkran::Giris : Baslangic::IlkEkran::IlkKurulum);
        // Lumar chooses its home page from this flag, so it must agree with the returned first
        // screen.
        QCOMPARE(Baslangic::ilkKurulum(), !giris);
        // The page list is read whatever the screen.
        QCOMPARE(Yetki::sayfalar(), sayfa ? sayfaListesi : Json::array());
        if (giris) {
            // Started, not waited for: start-up ended while the permission was unanswered.
            QCOMPARE(push->kayitlar, QStringList{"test-push-app"});
            // The user in the table has ID 7, yet the tag says -1: a stored user does not count as
            // the current one at this point.
            QVERIFY(push->etiketler.contains("kullanici_id=-1"));
            QCOMPARE(konum->sorulan, 1);
            QVERIFY(!OrtakNative::konumIzni());
            Q_EMIT konum->cevaplandi();
            // The waiting coroutine resumes on a later turn of the event loop, so the permission
            // is polled and not read straight after the signal.
            QTRY_VERIFY(OrtakNative::konumIzni());
        } else {
            QVERIFY(push->kayitlar.isEmpty());
            QVERIFY(push->etiketler.isEmpty());
            // With the first set-up on screen the location question is not even asked, so nobody
            // is prompted before the login.
            QCOMPARE(konum->sorulan, 0);
        }
    }

    void loginFindsThePageListAlreadyFilled()
    {
        oncekiCalisma(true, true, true);
        Json gorulen;
        // The maker runs while App::init builds the root and takes the page list at that moment.
        // If the list were filled only after the login page was made, gorulen would differ from
        // sayfaListesi.
        QwSayfaTablosu::kurucular()[QStringLiteral("GirisPage")] = [&gorulen](const Json &) -> QWidget * {
            gorulen = Yetki::sayfalar();
            return new QLabel(QStringLiteral("giriş"));
        };
        std::unique_ptr<Lumar> kok = QCoro::waitFor(App::init(QStringLiteral("tr"), nullptr));
        QVERIFY(kok);
        QCOMPARE(Lumar::anaSayfaSinifi(), QStringLiteral("GirisPage"));
        QCOMPARE(gorulen, sayfaListesi);
        QCOMPARE(qobject_cast<QLabel *>(kok->anaSayfa())->text(), QStringLiteral("giriş"));
    }

    void laterStartRebuildsTheLineViewAndKeepsTheOthers()
    {
        oncekiCalisma(false, false, false);
        // This first start creates the real views. The script below drops them without IF EXISTS,
        // so it would fail if one were absent.
        QVERIFY(baslat("tr").ilkEkran);
        // Stand-ins for what an older version of the program left.
        QVERIFY(QevSqlite::execScript("DROP VIEW VW_ORDER_FICHE; CREATE VIEW VW_ORDER_FICHE AS SELECT 1 AS ESKI;"
                                      "DROP VIEW VW_COLLECTION; CREATE VIEW VW_COLLECTION AS SELECT 1 AS ESKI;"
                                      "DROP VIEW VW_ORDER_LINE; CREATE VIEW VW_ORDER_LINE AS SELECT 1 AS ESKI;"));
        // Returns the stored SQL text of a view, or an empty string when there is no such view.
        auto tanim = [](const char *view) {
            auto rows = QevSqlite::query("select sql from sqlite_master where type = 'view' and name = ?",
                                         {std::string(view)});
            return rows && !rows->empty() ? toQString(rows->front()["sql"].get<std::string>()) : QString();
        };
        const QString itemsOnce = tanim("VW_ITEMS");
        yeniSurec();
        QVERIFY(baslat("tr").ilkEkran);
        QVERIFY(tanim("VW_ORDER_FICHE").contains("ESKI"));
        QVERIFY(tanim("VW_COLLECTION").contains("ESKI"));
        QCOMPARE(tanim("VW_ITEMS"), itemsOnce);
        QVERIFY(!tanim("VW_ORDER_LINE").contains("ESKI"));
        // An absent view would also lack "ESKI", so the check above is not enough alone; a real
        // column name proves that the view was built again.
        QVERIFY(tanim("VW_ORDER_LINE").contains("STOCK_NAME"));
    }

    void unopenableDatabaseStopsBeforeAnyScreen()
    {
        // A folder where the database file should be.
        QVERIFY(QDir().mkpath(env->applicationSupport() + "/db/Lumar_V5.db/x"));
        QString hata;
        // SQLite cannot open a folder as a database, so init answers with a null root and fills
        // hata. The checks below confirm that neither push nor location was touched on this path.
        std::unique_ptr<Lumar> kok = QCoro::waitFor(App::init(QStringLiteral("tr"), &hata));
        QVERIFY(!kok);
        QVERIFY(!hata.isEmpty());
        QVERIFY(push->kayitlar.isEmpty());
        QCOMPARE(konum->sorulan, 0);
    }

    void engineViewMountsTheRootOnceStartUpHasChosen()
    {
        QevEngineView view;
        // Attached before show(), so the signal cannot slip by. root() is read only after it has
        // arrived.
        QSignalSpy basladi(&view, &QevEngineView::appStarted);
        view.show();
        QVERIFY(basladi.wait(10000));
        auto *kok = qobject_cast<Lumar *>(view.root());
        QVERIFY(kok);
        QVERIFY(kok->isVisible());
        // The environment is fresh and holds no service, user or page list, which leads to the
        // first set-up.
        QCOMPARE(kok->anaSayfa()->objectName(), QStringLiteral("IlkKurlumPage"));
        QCOMPARE(view.window()->windowTitle(), QStringLiteral("Lumar"));
    }
};

QEV_TEST_CLASS(BaslangicSirasiTest)
#include "baslangictest.moc"
