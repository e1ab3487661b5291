/*
 * Puts in-memory fakes into the Platform slots for location, audio and push, drives OrtakNative
 * through them, and checks what the fakes recorded. Each fake is shared with its slot, so a test
 * can still change its answers and read its log after installing it. Every test starts from a
 * fresh environment and deployment file, and cleanup puts the desktop defaults back. The formula
 * test instead registers the real evaluator plugin, and the sound asset test reads the built-in
 * resources.
 */
#include "classes/ortaknative.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "devicesfixture.h"
#include "html/qevjs.h"
#include "models/m_firma.h"
#include "platform/audioplayer.h"
#include "platform/jsevaluator.h"
#include "platform/locationservice.h"
#include "platform/platform.h"
#include "platform/pluginregistry.h"
#include "platform/pushservice.h"
#include "plugins/qtjsevaluatorplugin.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace {
using Permission = LocationService::Permission;

// A simulated position source: a permission that a request turns into an answer.
struct FakeLocation final : LocationService
{
    // What a check reports; a request overwrites it with `answer`, so a later check sees the
    // outcome.
    Permission current = Permission::Denied;
    Permission answer = Permission::Denied;
    std::optional<GeoPosition> position;
    int requests = 0;
    int enabledAsked = 0;

    // Counts the call and then yields false through the comma operator. Rows that end in a grant
    // still pass with this answer, so a disabled service must not stop the permission steps.
    bool serviceEnabled() override { return ++enabledAsked, false; }
    QCoro::Task<Permission> checkPermission() override { co_return current; }
    QCoro::Task<Permission> requestPermission() override
    {
        ++requests;
        current = answer;
        co_return answer;
    }
    QCoro::Task<std::optional<GeoPosition>> currentPosition() override { co_return position; }
};

struct FakeAudio final : AudioPlayer
{
    QStringList log; // "play <path>" / "stop"
    bool playing = false;
    // A failing play is still logged, but leaves `playing` false, so the next sound needs no stop
    // first.
    bool fails = false;
    bool play(const QString &path) override
    {
        log << QStringLiteral("play ") + path;
        playing = !fails;
        return !fails;
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        playing = false;
    }
    bool isPlaying() const override { return playing; }
};

struct FakePush final : PushService
{
    // Appended to, so a repeated registration would show, whereas setTags() replaces the earlier
    // tags.
    QStringList appIds;
    QStringList m_tags;
    // pushRegistrationRecordsTheTags() expects a registration despite this false, so
    // initOneSignal() must not make registering depend on it.
    bool available() const override { return false; }
    void registerDevice(const QString &appId) override { appIds << appId; }
    void setTags(const QStringList &t) override { m_tags = t; }
    QStringList tags() const override { return m_tags; }
};
} // namespace

// Location permission and position, the scan sounds and push registration, each through
// its platform facility.
class CihazServisleriTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        writeDeployment(testDeploymentValues());
    }
    // The slots are reached without an instance and would carry a fake into the next test. The
    // evaluator is reset too, because formulasEvaluateSealed() begins by expecting none.
    void cleanup()
    {
        env.reset();
        Platform::install<LocationService>(LocationService::desktopDefault());
        Platform::install<AudioPlayer>(AudioPlayer::desktopDefault());
        Platform::install<PushService>(PushService::desktopDefault());
        Platform::install<JsEvaluator>(JsEvaluator::desktopDefault());
    }

    // Where nobody may be asked, `answer` is the opposite of the expected result: a stray request
    // on the "already granted" row would turn Always into Denied and fail the `granted` check as
    // well as the count.
    void locationPermission_data()
    {
        QTest::addColumn<Permission>("current");
        QTest::addColumn<Permission>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("granted");
        QTest::newRow("denied, then granted") << Permission::Denied << Permission::WhileInUse << true << true;
        QTest::newRow("denied, then refused") << Permission::Denied << Permission::Denied << true << false;
        QTest::newRow("denied, then refused for ever") << Permission::Denied << Permission::DeniedForever << true << false;
        QTest::newRow("denied for ever: nobody is asked") << Permission::DeniedForever << Permission::Always << false << false;
        QTest::newRow("already granted") << Permission::Always << Permission::Denied << false << true;
    }
    void locationPermission()
    {
        QFETCH(Permission, current);
        QFETCH(Permission, answer);
        QFETCH(bool, asked);
        QFETCH(bool, granted);
        auto loc = std::make_shared<FakeLocation>();
        loc->current = current;
        loc->answer = answer;
        Platform::install<LocationService>(loc);
        // The flag is read without an instance, so this catches a grant left over from an earlier
        // row.
        QVERIFY(!OrtakNative::konumIzni());
        // Only a plain Denied leads to a request. In the first row `requests` goes from 0 to 1,
        // `current` becomes WhileInUse and the flag turns true.
        runTask(OrtakNative().initGeopos());
        QCOMPARE(loc->enabledAsked, 1);
        QCOMPARE(loc->requests, asked ? 1 : 0);
        QCOMPARE(OrtakNative::konumIzni(), granted);
    }

    void grantedPermissionStaysAndPositionComesFromThePlatform()
    {
        auto loc = std::make_shared<FakeLocation>();
        Platform::install<LocationService>(loc);
        // With no position to give, the result is an empty optional, not a pair of zeros.
        QCOMPARE(runTask(OrtakNative().onPlanKonumBilgisiGetir()).has_value(), false);

        loc->current = Permission::WhileInUse;
        runTask(OrtakNative().initGeopos());
        QVERIFY(OrtakNative::konumIzni());
        loc->current = Permission::DeniedForever; // revoked later: nothing sets the flag back
        runTask(OrtakNative().initGeopos());
        QVERIFY(OrtakNative::konumIzni());

        // The fake still reports DeniedForever here, so the position depends on the flag kept from
        // the earlier grant, not on a new check.
        loc->position = GeoPosition{41.0082, 28.9784, 12.5};
        const auto p = runTask(OrtakNative().onPlanKonumBilgisiGetir());
        QVERIFY(p);
        QCOMPARE(p->latitude, 41.0082);
        QCOMPARE(p->longitude, 28.9784);
    }

    // The sound plays later, from the shipped asset; one still playing is stopped first.
    void soundsPlayAfterTheDelay()
    {
        auto audio = std::make_shared<FakeAudio>();
        Platform::install<AudioPlayer>(audio);
        {
            OrtakNative native;
            native.sesCal(QStringLiteral("barkod-basarili.mp3"));
            QVERIFY(audio->log.isEmpty()); // deferred, the caller goes on
        } // the screen that asked may be gone by then
        // Nothing was playing, so the log holds the play alone, without a stop before it.
        QTRY_COMPARE(audio->log, QStringList{QStringLiteral("play assets/sounds/barkod-basarili.mp3")});
        // The fake never finishes a sound by itself, so `playing` is still true and this call adds
        // two entries, stop and then play: 1 + 2 = 3.
        OrtakNative().sesCal(QStringLiteral("barkod-hata.mp3"));
        QTRY_COMPARE(audio->log.size(), 3);
        QCOMPARE(audio->log.mid(1), (QStringList{QStringLiteral("stop"), QStringLiteral("play assets/sounds/barkod-hata.mp3")}));

        // Clearing `playing` keeps a stop out of the log, so the failed play adds exactly one
        // entry, 3 to 4.
        audio->fails = true;
        audio->playing = false;
        OrtakNative().sesCal(QStringLiteral("yok.mp3"));
        QTRY_COMPARE(audio->log.size(), 4);
        QCOMPARE(audio->log.last(), QStringLiteral("play assets/sounds/yok.mp3"));
    }

    void soundAssetsAreShipped_data()
    {
        QTest::addColumn<QString>("name");
        // The names end in .mp3, yet the test expects WAVE content behind them; a file replaced by
        // real MP3 data would fail.
        for (const char *n : {"barkod-basarili.mp3", "barkod-hata.mp3", "bos_giris.mp3", "bos_cikis.mp3",
                              "dolu_giris.mp3", "dolu_cikis.mp3", "farkli_depo_islemi.mp3", "tup_dolu.mp3",
                              "test_sonucu_negatif_tup.mp3", "test_tarihi_bitmis.mp3"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void soundAssetsAreShipped()
    {
        QFETCH(QString, name);
        // The player reads the asset path as a resource (":/" + path).
        QFile f(QStringLiteral(":/") + OrtakNative::sesYolu(name));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QByteArray data = f.readAll();
        // PCM WAVE data, which the desktop's short-sound player decodes.
        QCOMPARE(data.left(4), QByteArray("RIFF"));
        // A RIFF file starts with a 4-byte id and a 4-byte size, so the form type sits at offset
        // 8.
        QCOMPARE(data.mid(8, 4), QByteArray("WAVE"));
        QVERIFY(data.size() > 1000);
    }

    void pushRegistrationRecordsTheTags()
    {
        auto push = std::make_shared<FakePush>();
        Platform::install<PushService>(push);
        // Nobody signed in, no company id known.
        runTask(OrtakNative().initOneSignal());
        QCOMPARE(push->appIds, QStringList{QStringLiteral("00000000-0000-4000-8000-000000000000")});
        // Missing ids become -1, except yetki_id, which is empty like the missing texts. The list
        // comparison also fixes the order of the tags.
        QCOMPARE(push->tags(), (QStringList{"firma_id=-1", "firma_unvani=", "kullanici_id=-1", "yetki_id=",
                                            "kullanici_bilgisi="}));

        QVERIFY(Static::firma().set("QEVFIRMAID", 42));
        QVERIFY(Static::firma().set("NAME", "Deneme Gıda A.Ş."));
        const Json user{{"ID", 7}, {"AUTH_ID", 3}, {"DEFINITION_", "Ayşe Yılmaz"}, {"SLSMAN_USERNAME", "ayse"}};
        // pushEtiketleri() takes the signed-in user from this storage entry: AUTH_ID becomes
        // yetki_id and DEFINITION_ becomes kullanici_bilgisi.
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString(QStringLiteral("personel"), toQString(user.dump()))));
        const Json tags = OrtakNative().pushEtiketleri();
        QCOMPARE(tags, (Json{{"firma_id", 42}, {"firma_unvani", "Deneme Gıda A.Ş."}, {"kullanici_id", 7},
                             {"yetki_id", 3}, {"kullanici_bilgisi", "Ayşe Yılmaz"}}));
        // A second run must read company and user afresh, since the tags of the first run still
        // said -1.
        runTask(OrtakNative().initOneSignal());
        QCOMPARE(push->tags(), (QStringList{"firma_id=42", QStringLiteral("firma_unvani=Deneme Gıda A.Ş."),
                                            "kullanici_id=7", "yetki_id=3", QStringLiteral("kullanici_bilgisi=Ayşe Yılmaz")}));
    }

    // Without a company id the body filters on -2, while a device in the same state tags itself
    // -1, so the two do not match. The user filter is added for id 9, but not for 0 or -1.
    void pushBody_data()
    {
        QTest::addColumn<bool>("companyKnown");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("tags");
        const QString firma = QStringLiteral(R"({"field":"tag","key":"firma_id","relation":"=","value":%1})");
        const QString user = QStringLiteral(R"(,{"field":"tag","key":"kullanici_id","relation":"=","value":9})");
        QTest::newRow("no company id, every user") << false << qint64(0) << firma.arg(-2);
        QTest::newRow("company, one user") << true << qint64(9) << firma.arg(42) + user;
        QTest::newRow("company, user id below 0") << true << qint64(-1) << firma.arg(42);
        QTest::newRow("no company id, one user") << false << qint64(9) << firma.arg(-2) + user;
    }
    void pushBody()
    {
        QFETCH(bool, companyKnown);
        QFETCH(qint64, userId);
        QFETCH(QString, tags);
        if (companyKnown)
            QVERIFY(Static::firma().set("QEVFIRMAID", 42));
        const Json body = OrtakNative::bildirimGovdesi(QStringLiteral("Yeni sipariş"), QStringLiteral("Sipariş onaylandı"),
                                                       userId, 1);
        // Comparing the dumped text pins the key order as well as the values. The last argument,
        // 1, ends up as MODUL, and %1 takes the filters of the row.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"app_id":"00000000-0000-4000-8000-000000000000","isAppInFocus":false,"shown":true,)"
                                R"("data":{"MODUL":1},"buttons":[],"included_segments":["All"],"tags":[%1],)"
                                R"("headings":{"en":"Yeni sipariş"},"contents":{"en":"Sipariş onaylandı"}})")
                     .arg(tags));
    }

    void pushWithoutAnIdentifierRegistersNothing()
    {
        auto push = std::make_shared<FakePush>();
        Platform::install<PushService>(push);
        // Replaces the deployment that init() wrote with one lacking the identifier;
        // writeDeployment() also reloads it.
        Json d = testDeploymentValues();
        d.erase("PUSH_UYGULAMA_KIMLIGI");
        writeDeployment(d);
        runTask(OrtakNative().initOneSignal());
        QVERIFY(push->appIds.isEmpty());
    }

    void formulasEvaluateSealed()
    {
        QevJs js;
        bool number = true;
        js.evalJS(QStringLiteral("3+4")).toDouble(&number);
        QVERIFY(!number); // no evaluator installed: not a number, the caller falls back

        // `js` was created before this registration and must still find the evaluator, so it
        // cannot settle on one at construction.
        PluginRegistrar registrar(QStringLiteral("QtJsEvaluatorPlugin"));
        QtJsEvaluatorPlugin::registerWithRegistrar(&registrar);
        QCOMPARE(js.evalJS(QStringLiteral("3+4")), QStringLiteral("7"));
        QCOMPARE(js.evalJS(QStringLiteral("var t = 250; t * 0.18")), QStringLiteral("45"));
        // 1234.5678 * 100 is 123456.78, which rounds to 123457 and gives 1234.57 after the
        // division.
        QCOMPARE(js.evalJS(QStringLiteral("Math.round(1234.5678 * 100) / 100")), QStringLiteral("1234.57"));
        // "t * 2" fails only if the `t` of the earlier script is gone, so evaluations must not
        // share globals. The endless loop has to be broken off by the evaluator. The last script
        // would yield the number 1 if a `qt` object were visible to scripts.
        for (const char *bad : {"3+", "throw new Error('x')", "tanimsiz * 2", "t * 2", "while (true) {}",
                                "typeof qt === 'undefined' ? undefined_fn() : 1"}) {
            js.evalJS(QString::fromLatin1(bad)).toDouble(&number);
            QVERIFY2(!number, bad);
        }
    }
};

QEV_TEST_CLASS(CihazServisleriTest)
#include "cihazservisleritest.moc"
