// Signing in as another user without a restart, under tr_TR.UTF-8 and with the background
// synchronisation ticking all the while: demo, then yonetici, ahmet and demo again, each
// through the login screen and the reset it runs against the demo server. Each switch
// ends on a fresh login with the new user stored, his data downloaded and every stored
// row readable, and the log holds no locked database nor a failed reload. A reset whose
// drop finds the database held by another writer past the busy wait leaves the first
// user signed in with his data whole, and says why.
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/senkronkilidi.h"
#include "classes/sync.h"
#include "demosunucu.h"
#include "gunlukyakalayici.h"
#include "main/lumar.h"
#include "ui/qwnavigator.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/kullanici_islemleri/girispage.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "satirokuma.h"
#include "sunucumakinesi.h"
#include "turkceyerel.h"

#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>
#include <sqlite3.h>

namespace {

qint64 tablodakiSatir(const char *tablo)
{
    auto r = QevSqlite::query(std::string("SELECT count(*) AS N FROM ") + tablo);
    return r && !r->empty() ? r->front().at("N").get<qint64>() : -1;
}

qint64 personelId()
{
    const std::optional<Json> p = QevLocalStorage().storagePersonelGetirMapped();
    return p && p->is_object() ? p->value("ID", qint64(-1)) : -1;
}

const std::map<QString, QString> kSifreler = {
    {"demo", "demo"}, {"yonetici", "yonetici123"}, {"ahmet", "ahmet123"}};

} // namespace

class KullaniciDegisimiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TurkceYerel> yerel;
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    std::unique_ptr<QevTestDialogService> dlg;
    std::unique_ptr<GunlukYakalayici> gunluk;
    std::map<QString, Json> personeller;

    // Signed in as `ad` with the demo's whole sample downloaded, as a first login leaves it.
    void ilkGiris(const QString &ad)
    {
        QVERIFY(bekle(QevLocalStorage().storagePersonelEkle(personeller.at(ad))));
        QVERIFY(bekle(Sync().sunucudanGetir(false, false)));
        QVERIFY(bekle(Sync().veritabaniHazirla(true)));
    }

    // Types the user's name and password on the login shown and presses the button.
    void girisYap(Lumar &kok, const QString &ad)
    {
        auto *sayfa = qobject_cast<GirisPage *>(kok.navigator()->topPage());
        QVERIFY2(sayfa, "the login is not shown");
        auto *a = sayfa->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"));
        auto *s = sayfa->findChild<QLineEdit *>(QStringLiteral("sifre"));
        QVERIFY(a && s);
        a->clear();
        s->clear();
        QTest::keyClicks(a, ad);
        QTest::keyClicks(s, kSifreler.at(ad));
        bool bitti = false;
        [](GirisPage *p, bool *b) -> QCoro::Task<void> {
            co_await p->girisIslemi();
            *b = true;
        }(sayfa, &bitti);
        QTRY_VERIFY_WITH_TIMEOUT(bitti, 60000);
    }

private Q_SLOTS:
    void init()
    {
        yerel = std::make_unique<TurkceYerel>();
        QVERIFY2(yerel->tuttu(), "tr_TR.UTF-8 is not installed (scripts/setup generates it)");
        env = std::make_unique<QevTestEnvironment>();
        QVERIFY(QevTestEnvironment::hazirVeritabani());
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        dlg = std::make_unique<QevTestDialogService>();
        const Json servis{{"ID", 1}, {"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}};
        QVERIFY(BaseRepository("M_SERVICE_INFO").insertOrUpdate(servis));
        QVERIFY(bekle(QevLocalStorage().storageServisBilgisiEkle(servis)));
        const IslemSonucu liste = bekle(QevHttp().httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(liste.SonucJSON.is_array());
        for (const Json &p : liste.SonucJSON)
            personeller[toQString(p.value("SLSMAN_USERNAME", std::string()))] = p;
        for (const auto &[ad, sifre] : kSifreler)
            QVERIFY2(personeller.count(ad), qPrintable(ad));
        gunluk = std::make_unique<GunlukYakalayici>();
    }
    void cleanup()
    {
        gunluk.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!SenkronKilidi::calisiyor(), 60000);
        AnasayfaPage::unut();
        dlg.reset();
        sunucu.reset();
        dizin.reset();
        env.reset();
        yerel.reset();
    }

    void demoYoneticiAhmetDemo()
    {
        ilkGiris(QStringLiteral("demo"));
        if (QTest::currentTestFailed())
            return;
        // The background synchronisation's tick, far more often than the program's.
        QTimer arkaPlan;
        arkaPlan.setInterval(25);
        QObject::connect(&arkaPlan, &QTimer::timeout, [] {
            []() -> QCoro::Task<void> {
                Sync sync;
                co_await sync.gonderAl();
            }();
        });
        arkaPlan.start();

        Lumar kok;
        kok.navigator()->setSayfaGecisi(false);
        kok.resize(1366, 768);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        for (const char *ad : {"yonetici", "ahmet", "demo"}) {
            const QString kullanici = QString::fromLatin1(ad);
            dlg->temizle();
            dlg->cevapla(true); // "another user ... Onaylıyor musunuz?"
            QPointer<QWidget> giris = kok.navigator()->topPage();
            girisYap(kok, kullanici);
            if (QTest::currentTestFailed())
                return;
            // The reset ends on a fresh login, the new user stored.
            QTRY_VERIFY_WITH_TIMEOUT(!giris && qobject_cast<GirisPage *>(kok.navigator()->topPage()), 60000);
            QCOMPARE(personelId(), personeller.at(kullanici).value("ID", qint64(-2)));
            for (const auto &u : dlg->cagrilar(QStringLiteral("alert")))
                QVERIFY2(!u.metin.contains(QStringLiteral("hata")), qPrintable(kullanici + ": " + u.metin));
            for (const char *tablo : {"M_USER", "M_FIRMA", "M_ITEMS", "M_CLCARD", "M_CURRENCY_TYPE", "M_PAGE"})
                QVERIFY2(tablodakiSatir(tablo) > 0, qPrintable(kullanici + ": " + tablo));
            QCOMPARE(tablodakiSatir("M_SETTINGS_SISTEM"), qint64(1));
            const SatirOkuma okuma = butunSatirlariOku();
            QVERIFY2(okuma.reddedilen.isEmpty(), qPrintable(okuma.reddedilen.join(QLatin1Char('\n'))));
        }
        // Signed in as the stored user: the home screen.
        dlg->temizle();
        girisYap(kok, QStringLiteral("demo"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AnasayfaPage *>(kok.navigator()->topPage()), 10000);
        arkaPlan.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!SenkronKilidi::calisiyor(), 60000);
        const QStringList kotu = GunlukYakalayici::satirlar().filter(QRegularExpression(
            QStringLiteral("locked|yeniden yüklenemedi|kaydedilemedi|silinemedi|oluşturulamadı|expected a")));
        QVERIFY2(kotu.isEmpty(), qPrintable(kotu.mid(0, 10).join(QLatin1Char('\n'))));
    }

    // Another connection holds the file's write lock while the switch resets: let go
    // within the busy wait, the switch goes through; held past it, the drop changes
    // nothing and the user is told why, the first user signed in with his data whole.
    // Taken as the settings come down (a worker's search index, say, between two steps
    // of the reload), it is waited for as well: the settings' write first reads the
    // table's facts, and a read turned into a write would not wait.
    void mesgulVeritabani_data()
    {
        QTest::addColumn<int>("birakmaMs"); // -1: held until the reset has given up
        QTest::addColumn<QString>("alinanIstek"); // taken as it comes; empty: before the sign-in
        QTest::newRow("let go within the wait") << QevSqlite::mesgulBeklemeMs / 5 << QString();
        QTest::newRow("held past the wait") << -1 << QString();
        QTest::newRow("taken as the settings come down") << QevSqlite::mesgulBeklemeMs / 5
                                                         << QStringLiteral("/sistem/sistemayargetir");
    }
    void mesgulVeritabani()
    {
        QFETCH(int, birakmaMs);
        QFETCH(QString, alinanIstek);
        ilkGiris(QStringLiteral("demo"));
        if (QTest::currentTestFailed())
            return;
        const qint64 demoId = personelId(), urunler = tablodakiSatir("M_ITEMS"), cariler = tablodakiSatir("M_CLCARD");
        Lumar kok;
        kok.navigator()->setSayfaGecisi(false);
        kok.resize(1366, 768);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        QPointer<QWidget> giris = kok.navigator()->topPage();

        sqlite3 *yazan = nullptr;
        QCOMPARE(sqlite3_open_v2(QevSqlite::databasePath().toUtf8().constData(), &yazan, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        auto kapat = qScopeGuard([yazan] {
            sqlite3_exec(yazan, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(yazan);
        });
        if (alinanIstek.isEmpty())
            QCOMPARE(sqlite3_exec(yazan, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Let go once the server has had the reset's request, just before the drop (or the
        // request it was taken at), from a thread of its own: the window's thread is inside
        // the busy wait then.
        RestDouble &http = sunucu->http();
        std::thread birakan;
        int alinmadi = SQLITE_OK;
        auto bekle = qScopeGuard([&birakan] {
            if (birakan.joinable())
                birakan.join();
        });
        const QString birakilanIstek = alinanIstek.isEmpty() ? QStringLiteral("/sistem/sifirla") : alinanIstek;
        if (birakmaMs >= 0)
            QObject::connect(&http, &RestDouble::requestReceived, &kok,
                             [&http, &birakan, &alinmadi, yazan, birakmaMs, alinanIstek, birakilanIstek](int i) {
                                 if (!QString::fromUtf8(http.requests().value(i).path).toLower().endsWith(birakilanIstek) || birakan.joinable())
                                     return;
                                 if (!alinanIstek.isEmpty())
                                     alinmadi = sqlite3_exec(yazan, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                                 birakan = std::thread([yazan, birakmaMs] {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(birakmaMs));
                                     sqlite3_exec(yazan, "COMMIT", nullptr, nullptr, nullptr);
                                 });
                             });
        dlg->cevapla(true);
        girisYap(kok, QStringLiteral("yonetici"));
        if (QTest::currentTestFailed())
            return;
        if (birakmaMs >= 0) {
            QTRY_VERIFY_WITH_TIMEOUT(!giris && qobject_cast<GirisPage *>(kok.navigator()->topPage()), 60000);
            QCOMPARE(alinmadi, SQLITE_OK);
            QVERIFY2(birakan.joinable(), "the lock was never taken");
            const QStringList kotu = GunlukYakalayici::satirlar().filter(
                QRegularExpression(QStringLiteral("locked|yeniden yüklenemedi|kaydedilemedi")));
            QVERIFY2(kotu.isEmpty(), qPrintable(kotu.join(QLatin1Char('\n'))));
            QCOMPARE(personelId(), personeller.at(QStringLiteral("yonetici")).value("ID", qint64(-2)));
            QVERIFY(tablodakiSatir("M_ITEMS") > 0);
            return;
        }
        const auto u = dlg->cagrilar(QStringLiteral("alert"));
        QVERIFY(!u.empty());
        QCOMPARE(u.back().baslik, QStringLiteral("Uyarı"));
        QVERIFY2(u.back().metin.contains(QStringLiteral("veritabanı başka bir işlem tarafından kullanılıyor"))
                     && u.back().metin.endsWith(QStringLiteral("Önceki kullanıcının oturumu açık kaldı.")),
                 qPrintable(u.back().metin));
        QCOMPARE(personelId(), demoId);
        QCOMPARE(kok.navigator()->topPage(), giris.data());
        kapat.dismiss();
        sqlite3_exec(yazan, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(yazan);
        QCOMPARE(tablodakiSatir("M_ITEMS"), urunler);
        QCOMPARE(tablodakiSatir("M_CLCARD"), cariler);
        const SatirOkuma okuma = butunSatirlariOku();
        QVERIFY2(okuma.reddedilen.isEmpty(), qPrintable(okuma.reddedilen.join(QLatin1Char('\n'))));
        // Signed in again as himself, he reaches his home screen.
        dlg->temizle();
        girisYap(kok, QStringLiteral("demo"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AnasayfaPage *>(kok.navigator()->topPage()), 10000);
    }
};

QEV_TEST_CLASS(KullaniciDegisimiTest)
#include "kullanicidegisimitest.moc"
