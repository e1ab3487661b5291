/*
 * Drives a scripted WebSocket server through real client sockets on the loopback address and
 * checks what it records and what it sends. A test scripts greetings and answers per path, opens
 * clients, sends text, and then reads the server's list of connections and frames. Both ends work
 * asynchronously, so a check follows a wait that runs the event loop until the expected count is
 * reached. Counts and queues live in the server object, which is rebuilt for each test function.
 */
#include "devicedouble.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A client of the device service as the application opens one.
struct Client
{
    QWebSocket socket;
    // Text messages in order of arrival; binary messages are not collected.
    QStringList received;

    explicit Client(const QUrl &url)
    {
        // Connected before open(), so a greeting sent right after the handshake is kept too. The
        // lambda holds `this`, so a Client has to stay where it was built.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &t) { received << t; });
        socket.open(url);
    }
    bool connected()
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    bool receivedCount(int n)
    {
        // Returns as soon as n messages are there and does not notice later ones, so callers
        // compare the whole list afterwards.
        return QTest::qWaitFor([&] { return received.size() >= n; }, 5000);
    }
};

// The user value of the address: base64 with its '+', '/' and '=' left as they are.
QString userValue()
{
    // The JSON takes 45 bytes in UTF-8 (ş needs two), a multiple of three, so the bytes fb ff
    // start a new base64 group and become "+/8=". Another JSON length would shift them and could
    // lose the '+' or '/'.
    const QByteArray json = QStringLiteral(R"({"ID":7,"KULLANICI_ADI":"ayşe","SIFRE":null})").toUtf8() + "\xfb\xff";
    return QString::fromLatin1(json.toBase64());
}

} // namespace

class DeviceDoubleTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Declared after env, so it is also destroyed before it if cleanup() does not run.
    std::unique_ptr<DeviceDouble> device;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        device = std::make_unique<DeviceDouble>();
        // A failed bind shows up here with its reason instead of as a timeout in the first client.
        QVERIFY2(device->isListening(), qPrintable(device->errorString()));
        QCOMPARE(device->baseUrl(), QStringLiteral("ws://127.0.0.1:%1").arg(device->port()));
    }
    void cleanup()
    {
        device.reset();
        env.reset();
    }

    void handshakeFramesAndScriptedAnswers()
    {
        const QString kb = userValue();
        QVERIFY(kb.contains('+') && kb.contains('/') && kb.endsWith('='));
        device->setOnConnect("/ekran", {R"({"durum":"hazir"})"});
        device->enqueueAnswer("/ekran", {"cevap-1"});
        device->enqueueAnswer("/ekran", {"cevap-2a", "cevap-2b"});
        // An empty answer uses up one frame and sends nothing, so the third frame stays silent
        // instead of falling through to the default.
        device->enqueueAnswer("/ekran", {});
        device->setDefaultAnswer("/ekran", {"varsayilan"});

        Client client(device->url("/ekran?kb=" + kb));
        QVERIFY(client.connected());
        QVERIFY(device->waitForConnections(1));
        const DeviceConnection c = device->connections().value(0);
        QCOMPARE(c.path, QStringLiteral("/ekran"));
        QCOMPARE(c.query, "kb=" + kb);
        QVERIFY(c.open);
        QVERIFY(client.receivedCount(1));

        const QStringList sent = {R"({"ISLEM":1,"SATIR":"Çay 2 x 5,00"})", "iki", "üç", "dört"};
        for (const QString &text : sent)
            client.socket.sendTextMessage(text);
        QVERIFY(device->waitForFrames(4));
        // One greeting, then 1 + 2 + 0 messages from the queue and 1 default for the fourth frame:
        // five in total.
        QVERIFY(client.receivedCount(5));
        QCOMPARE(client.received,
                 QStringList({R"({"durum":"hazir"})", "cevap-1", "cevap-2a", "cevap-2b", "varsayilan"}));
        QCOMPARE(device->texts(), sent);
        for (const DeviceFrame &f : device->frames()) {
            QCOMPARE(f.connection, c.id);
            QCOMPARE(f.path, QStringLiteral("/ekran"));
            QCOMPARE(f.query, "kb=" + kb);
        }
        QCOMPARE(device->queuedAnswers("/ekran"), 0);
    }

    void framesKeepTheirConnectionsPath()
    {
        device->setDefaultAnswer("/terazi", {R"({"KG":1.25})"});
        Client scale(device->url("/terazi?kb=YQ=="));
        Client printer(device->url("/yazici?kb=Yg=="));
        QVERIFY(scale.connected());
        QVERIFY(printer.connected());
        QVERIFY(device->waitForConnections(2));

        scale.socket.sendTextMessage("tart-1");
        // Two sockets have no order between them. Waiting for each frame before the next send is
        // what makes the recorded order predictable.
        QVERIFY(device->waitForFrames(1));
        printer.socket.sendTextMessage("yaz-1");
        QVERIFY(device->waitForFrames(2));
        scale.socket.sendTextMessage("tart-2");
        QVERIFY(device->waitForFrames(3));

        QCOMPARE(device->texts(), QStringList({"tart-1", "yaz-1", "tart-2"}));
        QCOMPARE(device->frames()[1].path, QStringLiteral("/yazici"));
        QCOMPARE(device->frames()[1].query, QStringLiteral("kb=Yg=="));
        QCOMPARE(device->framesOn("/terazi").size(), 2);
        QCOMPARE(device->connectionsTo("/yazici").size(), 1);
        QVERIFY(scale.receivedCount(2));
        QCOMPARE(scale.received, QStringList({R"({"KG":1.25})", R"({"KG":1.25})"}));
        // No answer is scripted for /yazici, so its frame is recorded without a reply.
        QCOMPARE(printer.received, QStringList());
    }

    void sendAndCloseOnDemand()
    {
        Client first(device->url("/yazarkasa"));
        Client second(device->url("/yazarkasa"));
        Client other(device->url("/tupBarkod"));
        QVERIFY(first.connected() && second.connected() && other.connected());
        QVERIFY(device->waitForConnections(3));
        // Relies on the server listing `first` ahead of `second`; the checks on the single send
        // and the close below depend on this id being the one of `first`.
        const int firstId = device->connectionsTo("/yazarkasa").value(0).id;

        QVERIFY(device->send(firstId, "yalniz-sana"));
        QVERIFY(first.receivedCount(1));
        // The return value is the number of clients reached: both on /yazarkasa, but not the one
        // on /tupBarkod.
        QCOMPARE(device->sendToPath("/yazarkasa", "hepinize"), 2);
        QVERIFY(first.receivedCount(2));
        QVERIFY(second.receivedCount(1));
        QCOMPARE(first.received, QStringList({"yalniz-sana", "hepinize"}));
        QCOMPARE(second.received, QStringList({"hepinize"}));
        QVERIFY(other.received.isEmpty());

        // The spy has to exist before the close, or the signal could be missed.
        QSignalSpy gone(device.get(), &DeviceDouble::clientDisconnected);
        device->closeConnection(firstId, QWebSocketProtocol::CloseCodeGoingAway, "kapaniyor");
        QTRY_COMPARE_WITH_TIMEOUT(first.socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QCOMPARE(first.socket.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
        QCOMPARE(first.socket.closeReason(), QStringLiteral("kapaniyor"));
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 5000);
        QCOMPARE(gone[0][0].toInt(), firstId);
        // The record of a closed connection stays and can be looked up by id; only its open flag
        // changes, and sending to it returns false.
        QVERIFY(!device->connection(firstId).open);
        QVERIFY(!device->send(firstId, "kimse yok"));
        QCOMPARE(device->openConnectionCount(), 2);

        // A client that leaves is seen as well.
        other.socket.close();
        QTRY_COMPARE_WITH_TIMEOUT(device->openConnectionCount(), 1, 5000);
        device->closeAll();
        QTRY_COMPARE_WITH_TIMEOUT(second.socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(device->openConnectionCount(), 0, 5000);
    }

    void givenPortIsUsed()
    {
        quint16 free = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            // Port 0 lets the system pick a free port. The probe goes out of scope right after,
            // which releases the port for the server below.
            free = probe.serverPort();
        }
        DeviceDouble fixed(free);
        QVERIFY2(fixed.isListening(), qPrintable(fixed.errorString()));
        QCOMPARE(fixed.port(), free);
        Client client(QUrl(QStringLiteral("ws://127.0.0.1:%1/yazarkasa?kb=eA==").arg(free)));
        QVERIFY(client.connected());
        QVERIFY(fixed.waitForConnections(1));
        QCOMPARE(fixed.connections()[0].path, QStringLiteral("/yazarkasa"));

        // `fixed` still holds the port, so this bind fails. The constructor reports that through
        // isListening() and errorString().
        DeviceDouble taken(free);
        QVERIFY(!taken.isListening());
        QVERIFY(!taken.errorString().isEmpty());
    }

    void waitingAndClearing()
    {
        device->setDefaultAnswer("/yazici", {"tamam"});
        Client client(device->url("/yazici?kb=eA=="));
        QVERIFY(QCoro::waitFor(device->connectionsArrived(1)));
        QVERIFY(client.connected());
        client.socket.sendTextMessage("bir");
        QVERIFY(QCoro::waitFor(device->framesArrived(1)));
        // Only one frame was sent, so waiting for a second has to run into its 30 ms limit and
        // give false.
        QVERIFY(!QCoro::waitFor(device->framesArrived(2, 30ms)));
        QVERIFY(client.receivedCount(1));

        device->clear();
        QVERIFY(device->connections().isEmpty());
        QVERIFY(device->frames().isEmpty());
        // The open connection still counts, keeps its path and no longer gets answers.
        QCOMPARE(device->openConnectionCount(), 1);
        client.socket.sendTextMessage("iki");
        // The count starts again after clear(), so "iki" is frame 1 here and not frame 2.
        QVERIFY(device->waitForFrames(1));
        QCOMPARE(device->frames()[0].path, QStringLiteral("/yazici"));
        QCOMPARE(device->sendToPath("/yazici", "son"), 1);
        QVERIFY(client.receivedCount(2));
        // An answer to "iki" would stand between these two entries, so the exact list also proves
        // that the default answer is gone.
        QCOMPARE(client.received, QStringList({"tamam", "son"}));
    }
};

QEV_TEST_CLASS(DeviceDoubleTest)
#include "devicedoubletest.moc"
