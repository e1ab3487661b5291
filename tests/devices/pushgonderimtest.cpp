/*
 * Points the push address in the deployment at a local HTTP double, sends a notification through
 * OrtakNative and compares the received request with the returned body. A refused or undeliverable
 * push must still return the full body, so callers cannot tell from it whether the push went out.
 */
#include "classes/ortaknative.h"
#include "classes/static.h"
#include "models/m_firma.h"
#include "devicesfixture.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"

#include <QTcpServer>
#include <QTest>
#include <memory>

// Sending a push notification over real HTTP to the push service's stand-in.
class PushGonderimTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

    // init() writes no deployment here, so each test calls this before sending. It writes the
    // complete set of values, because writeDeployment() overwrites the whole file.
    static void pointPushAt(const QString &address)
    {
        Json d = testDeploymentValues();
        d["PUSH_SERVIS_ADRESI"] = toStd(address);
        writeDeployment(d);
    }

private Q_SLOTS:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void sendsTheBodyWithTheCredential_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused: the caller never hears of it") << 500;
    }
    void sendsTheBodyWithTheCredential()
    {
        QFETCH(int, status);
        RestDouble push;
        push.setDefault(QStringLiteral("/api/v1/notifications"), RestReply::json(Json{{"id", "x"}}, status));
        pointPushAt(push.baseUrl());
        QVERIFY(Static::firma().set("QEVFIRMAID", 42));

        const Json body = runTask(OrtakNative().oneSignalBildirimGonder(QStringLiteral("Yeni sipariş"),
                                                                         QStringLiteral("Onay bekliyor"), 9, 1));
        QCOMPARE(body, OrtakNative::bildirimGovdesi(QStringLiteral("Yeni sipariş"), QStringLiteral("Onay bekliyor"), 9, 1));
        // Also holds for the 500 row: a refused push is not sent again.
        QCOMPARE(push.requestCount(), 1);
        const RestRequest r = push.lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/api/v1/notifications"));
        // The key from the deployment follows "Basic " as it stands, without base64 encoding.
        QCOMPARE(r.header("Authorization"), QByteArray("Basic test-push-rest-key"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.body, QByteArray::fromStdString(body.dump()));
        QVERIFY(r.body.startsWith(R"({"app_id":"00000000-0000-4000-8000-000000000000","isAppInFocus":false,)"));
    }

    void unreachableServiceStillAnswersTheBody()
    {
        // Listening briefly lets the system pick a free port; once closed, connecting to it is
        // refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close(); // nothing listens there now
        pointPushAt(QStringLiteral("http://127.0.0.1:%1").arg(port));
        const Json body = runTask(OrtakNative().oneSignalBildirimGonder(QStringLiteral("Başlık"), QStringLiteral("Metin"), 0, 3));
        QCOMPARE(body["data"], (Json{{"MODUL", 3}}));
        // User id 0 adds no user filter, so only the company filter remains.
        QCOMPARE(int(body["tags"].size()), 1);
    }
};

QEV_TEST_CLASS(PushGonderimTest)
#include "pushgonderimtest.moc"
