#include "classes/qevlocalstorage.h"
#include "classes/qevwebsocket.h"
#include "classes/qevwskanal.h"
#include "classes/static.h"
#include "cihazkanallari.h"
#include "devicesfixture.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QDate>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <memory>

namespace {
using Kanal = QevWebSocket::Kanal;

QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

// The user value as the device service reads it, written out by hand.
QString kbOf(const QString &jsonText) { return QString::fromLatin1(jsonText.toUtf8().toBase64()); }

void storeUser(const Json &user)
{
    QVERIFY(runTask(QevLocalStorage().setLocalStorageString(QStringLiteral("personel"), toQString(user.dump()))));
}
} // namespace

// The channels to the device service, against device-service doubles on ports the system
// gives (the addresses' own ports are read from the address the channel would use).
class QevWebSocketTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        writeDeployment(testDeploymentValues());
    }
    void cleanup()
    {
        QevWebSocket::unut();
        cihazPortlariniBirak();
        env.reset();
    }

    void channelAddresses_data()
    {
        QTest::addColumn<Kanal>("kanal");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::newRow("customer display") << Kanal::MusteriEkrani << 3010 << "/ekran";
        QTest::newRow("scale") << Kanal::Terazi << 3010 << "/terazi";
        QTest::newRow("printer") << Kanal::Yazici << 3010 << "/yazici";
        QTest::newRow("cash register") << Kanal::Yazarkasa << 3001 << "/yazarkasa";
        QTest::newRow("cylinder label printer") << Kanal::TupBarkodu << 3420 << "/tupBarkod";
    }
    // Each device on its port and path, the signed-in user in `kb` as literal base64
    // (its plus, slash and equals signs are not percent-encoded).
    void channelAddresses()
    {
        QFETCH(Kanal, kanal);
        QFETCH(int, port);
        QFETCH(QString, path);
        storeUser(Json{{"ID", 7}, {"SLSMAN_USERNAME", "ayşe?"}, {"SLSMAN_PASSWORD", "?>?>~~"}, {"AUTH_ID", 3}});
        const QString json = QStringLiteral(R"({"ID":7,"KULLANICI_ADI":"ayşe?","SIFRE":"?>?>~~","UNIQ_ID":"ayşe?",)"
                                            R"("GIRIS_TARIHI":"%1"})").arg(today());
        const QString kb = kbOf(json);
        QVERIFY(kb.contains(QLatin1Char('/')) && kb.contains(QLatin1Char('+')) && kb.endsWith(QLatin1Char('=')));

        QevWebSocket ws;
        // The program's own address: its port and path, the user in the query.
        QCOMPARE(ws.adres(kanal)->toString(QUrl::FullyEncoded),
                 QStringLiteral("ws://127.0.0.1:%1%2?kb=%3").arg(port).arg(path, kb));
        // And that is what reaches the service (here a double on a free port).
        auto cift = cihazCiftesi({kanal});
        DeviceDouble &device = *cift;
        QVERIFY2(device.isListening(), qPrintable(device.errorString()));
        QCOMPARE(QevWebSocket::kanal(kanal), nullptr);
        if (kanal == Kanal::Terazi)
            QVERIFY(runTask(ws.wsConnectTerazi()));
        else
            QVERIFY(ws.wsConnect(kanal));
        QVERIFY(QevWebSocket::kanal(kanal));
        QVERIFY(device.waitForConnections(1));
        QCOMPARE(device.connection(1).path, path);
        QCOMPARE(device.connection(1).query, QStringLiteral("kb=") + kb);
    }

    void withoutAUserTheAddressStillCarriesOne()
    {
        const Json user = QevWebSocket().kullaniciBilgisiGetir();
        QCOMPARE(QString::fromStdString(user.dump()),
                 QStringLiteral(R"({"ID":-1,"KULLANICI_ADI":null,"SIFRE":null,"UNIQ_ID":null,"GIRIS_TARIHI":"%1"})")
                     .arg(today()));
    }

    void labelPrinterOnItsOwnHost()
    {
        Static::ayarlarJson()["NIVRO_BARKOD_YAZICI_ADRESI"] = "192.0.2.10";
        QevWebSocket ws;
        QCOMPARE(ws.adres(Kanal::TupBarkodu)->host(), QStringLiteral("192.0.2.10"));
        for (Kanal k : {Kanal::MusteriEkrani, Kanal::Terazi, Kanal::Yazici, Kanal::Yazarkasa})
            QCOMPARE(ws.adres(k)->host(), QStringLiteral("127.0.0.1"));
    }

    void hostSettingThatIsNoText()
    {
        Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = 3010;
        QevWebSocket::portDegistir(Kanal::TupBarkodu, 1); // nobody's port: the connect alone is checked
        QevWebSocket ws;
        QVERIFY(!ws.wsConnectYazici());
        QVERIFY(!runTask(ws.wsConnectTerazi()));
        QCOMPARE(QevWebSocket::kanal(Kanal::Yazici), nullptr);
        QVERIFY(ws.wsConnectTupBarkodu()); // its own setting is still a text
    }

    // Usable at once: frames sent before the handshake arrive in order, and the
    // service's answers come back on the stream.
    void framesBeforeTheHandshakeArrive()
    {
        auto cift = cihazCiftesi({Kanal::Yazici});
        DeviceDouble &device = *cift;
        device.setOnConnect(QStringLiteral("/yazici"), {QStringLiteral("{\"durum\":\"hazir\"}")});
        device.setDefaultAnswer(QStringLiteral("/yazici"), {QStringLiteral("{\"sonuc\":1}")});
        QevWebSocket ws;
        QVERIFY(ws.wsConnectYazici());
        QevWsKanal *kanal = QevWebSocket::kanal(Kanal::Yazici);
        QSignalSpy gelen(kanal, &QevWsKanal::mesajGeldi);
        QVERIFY(kanal->gonder(QStringLiteral("{\"ISLEM\":1}")));
        QVERIFY(kanal->gonder(QStringLiteral("{\"ISLEM\":2}")));
        QCOMPARE(kanal->bekleyenSayisi(), 2);
        QVERIFY(device.waitForFrames(2));
        QCOMPARE(device.texts(), (QStringList{"{\"ISLEM\":1}", "{\"ISLEM\":2}"}));
        QTRY_COMPARE(gelen.size(), 3);
        QCOMPARE(gelen[0][0].toString(), QStringLiteral("{\"durum\":\"hazir\"}"));
        QCOMPARE(gelen[2][0].toString(), QStringLiteral("{\"sonuc\":1}"));
        QVERIFY(kanal->gonder(QStringLiteral("{\"ISLEM\":3}")));
        QVERIFY(device.waitForFrames(3));
    }

    // One channel per path: connecting again while the channel is open or still opening
    // keeps it, so every caller sends on (and listens to) the one connection; an ended
    // connection, or one to another place, is replaced, and the replaced one is closed.
    void oneChannelPerPath()
    {
        auto cift = cihazCiftesi({Kanal::MusteriEkrani});
        DeviceDouble &device = *cift;
        QevWebSocket ws;
        QVERIFY(ws.wsConnectMusteriEkrani());
        QPointer<QevWsKanal> ilk = QevWebSocket::kanal(Kanal::MusteriEkrani);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(ws.wsConnectMusteriEkrani()); // still opening the first time
            QCOMPARE(QevWebSocket::kanal(Kanal::MusteriEkrani), ilk.data());
            QVERIFY(QevWebSocket::kanal(Kanal::MusteriEkrani)->gonder(QStringLiteral("satir %1").arg(i)));
        }
        QVERIFY(device.waitForFrames(3));
        QCOMPARE(device.texts(), (QStringList{"satir 1", "satir 2", "satir 3"}));
        QCOMPARE(device.connections().size(), 1);
        QVERIFY(ws.wsConnectMusteriEkrani()); // open now: still the same one
        QCOMPARE(QevWebSocket::kanal(Kanal::MusteriEkrani), ilk.data());

        // Another place (the service moved): a new connection, the old one closed.
        DeviceDouble other(0);
        QevWebSocket::portDegistir(Kanal::MusteriEkrani, other.port());
        QVERIFY(ws.wsConnectMusteriEkrani());
        QVERIFY(QevWebSocket::kanal(Kanal::MusteriEkrani) != ilk.data());
        QVERIFY(QevWebSocket::kanal(Kanal::MusteriEkrani)->gonder(QStringLiteral("yeni yer")));
        QVERIFY(other.waitForFrames(1));
        QTRY_VERIFY(!device.connection(1).open);
        QevWebSocket::portDegistir(Kanal::MusteriEkrani, device.port());

        // An emptied slot, or an ended connection, is connected anew.
        QevWebSocket::kanalBosalt(Kanal::MusteriEkrani);
        QVERIFY(ws.wsConnectMusteriEkrani());
        QTRY_VERIFY(QevWebSocket::kanal(Kanal::MusteriEkrani)->acik());
        device.closeAll();
        QTRY_VERIFY(QevWebSocket::kanal(Kanal::MusteriEkrani)->kapaniyor());
        QVERIFY(ws.wsConnectMusteriEkrani());
        QVERIFY(QevWebSocket::kanal(Kanal::MusteriEkrani)->gonder(QStringLiteral("sonra")));
        QVERIFY(device.waitForFrames(4));
        QCOMPARE(device.connections().size(), 3);
        QTRY_COMPARE(device.openConnectionCount(), 1);
    }

    void emptiedSlotClosesAfterItsFrames()
    {
        auto cift = cihazCiftesi({Kanal::Yazarkasa});
        DeviceDouble &device = *cift;
        QevWebSocket ws;
        QVERIFY(ws.wsConnectYazarkasa());
        QPointer<QevWsKanal> kanal = QevWebSocket::kanal(Kanal::Yazarkasa);
        QVERIFY(kanal->gonder(QStringLiteral("{\"ISLEM\":\"SATIS\"}")));
        QevWebSocket::kanalBosalt(Kanal::Yazarkasa);
        QCOMPARE(QevWebSocket::kanal(Kanal::Yazarkasa), nullptr);
        QVERIFY(!kanal->gonder(QStringLiteral("sonra"))); // closing: nothing more goes out
        QVERIFY(device.waitForFrames(1));
        QCOMPARE(device.texts(), QStringList{"{\"ISLEM\":\"SATIS\"}"});
        QTRY_VERIFY(!device.connection(1).open);
        QTRY_VERIFY(kanal.isNull()); // it deleted itself once ended
    }

    // No service listening: the connect operation still succeeds; the failure shows on
    // the connection's stream alone.
    void unreachableServiceShowsOnTheStream()
    {
        // A port nobody listens on, not the standard one another suite's double may hold.
        QevWebSocket::portDegistir(Kanal::Yazarkasa, 1);
        QevWebSocket ws;
        QVERIFY(ws.wsConnectYazarkasa());
        QevWsKanal *kanal = QevWebSocket::kanal(Kanal::Yazarkasa);
        QSignalSpy hata(kanal, &QevWsKanal::hataOldu);
        QSignalSpy kapandi(kanal, &QevWsKanal::kapandi);
        QVERIFY(kanal->gonder(QStringLiteral("kaybolur")));
        QVERIFY(kapandi.wait(5000) || kapandi.size() == 1);
        QCOMPARE(hata.size(), 1);
        QCOMPARE(hata[0][0].value<QAbstractSocket::SocketError>(), QAbstractSocket::ConnectionRefusedError);
        QCOMPARE(kanal->bekleyenSayisi(), 0);
        QVERIFY(!kanal->gonder(QStringLiteral("yine")));
        // A later connect gives a fresh connection.
        auto cift = cihazCiftesi({Kanal::Yazarkasa});
        DeviceDouble &device = *cift;
        QVERIFY(ws.wsConnectYazarkasa());
        QVERIFY(QevWebSocket::kanal(Kanal::Yazarkasa)->gonder(QStringLiteral("yeni")));
        QVERIFY(device.waitForFrames(1));
        QCOMPARE(device.texts(), QStringList{"yeni"});
    }
};

QEV_TEST_CLASS(QevWebSocketTest)
#include "qevwebsockettest.moc"
