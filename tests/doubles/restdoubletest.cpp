/*
 * Tests a scripted HTTP server in two ways: through QNetworkAccessManager, as an application would
 * call it, and through a plain TCP client for requests the network stack does not produce. A test
 * scripts replies per path, sends requests and compares both the answer and the request the server
 * recorded. Queued replies come first, then the path's handler or default, then the fallback, and
 * 404 if nothing fits. Server and manager are rebuilt for each test function, so request and
 * connection counts start at zero.
 */
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <memory>
#include <qcoronetworkreply.h>

using namespace std::chrono_literals;

// Both types are used as columns of test data, which QTest::addColumn and QFETCH pass through the
// meta-type system.
Q_DECLARE_METATYPE(QList<RestReply>)
Q_DECLARE_METATYPE(RestFields)

namespace {

// Copy of what a reply held, still usable after the QNetworkReply has been deleted.
struct Answer
{
    // Stays 0 when no status line was received, as after a timeout or a dropped connection.
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QList<QNetworkReply::RawHeaderPair> headers;

    // Ignores case and returns the first match. A missing header and an empty one both give an
    // empty value.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
};

// Takes ownership of the reply and deletes it when the coroutine ends. The wait stops after 10 s,
// and the fields are then filled from whatever has arrived, so a test has to check status or error
// and not just the body.
QCoro::Task<Answer> finish(QNetworkReply *reply)
{
    std::unique_ptr<QNetworkReply> owned(reply);
    co_await qCoro(reply).waitForFinished(10s);
    Answer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.error = reply->error();
    a.headers = reply->rawHeaderPairs();
    co_return a;
}

// Blocks the caller but keeps the event loop running until the reply is done, so successive calls
// go out strictly one after the other.
Answer get(QNetworkAccessManager &nam, const QUrl &url) { return QCoro::waitFor(finish(nam.get(QNetworkRequest(url)))); }

// Escapes the UTF-8 bytes of everything but unreserved characters: "a+b&c=d %" becomes
// "a%2Bb%26c%3Dd%20%25", so the value cannot be mistaken for form separators.
QByteArray pct(const QString &text) { return QUrl::toPercentEncoding(text); }

// A sequential upload of unknown length: the client has to send it chunked.
class Trickle : public QIODevice
{
public:
    explicit Trickle(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Adds what QIODevice has already buffered, since those bytes have passed m_pos but have not
    // been read by the caller yet. atEnd() has to count them for the same reason.
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_pos >= m_data.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        // At most 4096 bytes per call, however much is asked for, so a large upload is read in
        // many steps.
        const qint64 n = qMin<qint64>(max, qMin<qint64>(m_data.size() - m_pos, 4096));
        // For a sequential device -1 means the end of the data, while 0 would only mean that
        // nothing is there at the moment.
        if (n <= 0)
            return -1;
        memcpy(out, m_data.constData() + m_pos, n);
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    // Next byte to hand out; runs from 0 to the size of m_data.
    qint64 m_pos = 0;
};

// Raw bytes for the parser cases that the network stack never sends.
struct RawResponse
{
    int status = 0;
    // Status line and headers, without the blank line that ends them.
    QByteArray head;
    QByteArray body;
};

// Collects received bytes in `buffer` and never removes them itself. Reading responses leaves the
// buffer alone, so a test that wants to look at a later reply on its own clears it first. The
// readyRead lambda holds `this`, so the object must not move.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { buffer += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool connected() { return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000); }
    void send(const QByteArray &bytes) { socket.write(bytes); }

    // Waits for `count` whole responses (framed by Content-Length).
    QList<RawResponse> responses(int count)
    {
        // After the 5 s limit this returns the whole responses received so far, possibly none.
        // Callers therefore check the size or use value(0).
        QList<RawResponse> got;
        (void)QTest::qWaitFor([&] {
            // Parses the buffer from its start on each try, so a response that was cut off last
            // time is picked up once its rest is there.
            got = parse();
            return got.size() >= count;
        }, 5000);
        return got;
    }
    // A socket that never connected is in the same state, so the result only means something after
    // connected() has returned true.
    bool closedByServer()
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }

    QTcpSocket socket;
    QByteArray buffer;

private:
    QList<RawResponse> parse() const
    {
        QList<RawResponse> list;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n", pos);
            if (end < 0)
                return list;
            RawResponse r;
            r.head = buffer.mid(pos, end - pos);
            // "HTTP/1.1 " takes nine characters, so the three digits of the status start at index
            // 9.
            r.status = r.head.mid(9, 3).toInt();
            // A response without Content-Length counts as having no body.
            qsizetype length = 0;
            // Splitting at '\n' leaves a '\r' at the end of the value, which trimmed() removes;
            // the name with its colon is 15 characters long.
            for (const QByteArray &line : r.head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            // The body is not complete yet, so only the responses before it are returned.
            if (buffer.size() < end + 4 + length)
                return list;
            r.body = buffer.mid(end + 4, length);
            // The 4 is the blank-line mark "\r\n\r\n". With end at 60 and a length of 2, the body
            // is bytes 64 and 65 and the next response starts at 66.
            pos = end + 4 + length;
            list << r;
        }
    }
};

} // namespace

class RestDoubleTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> rest;
    // Keeps idle connections to the server open between requests, which the connection counts
    // below rely on. cleanup() destroys it before the server.
    std::unique_ptr<QNetworkAccessManager> nam;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        rest = std::make_unique<RestDouble>();
        nam = std::make_unique<QNetworkAccessManager>();
        QVERIFY(rest->isListening());
        QCOMPARE(rest->baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(rest->port()));
    }
    void cleanup()
    {
        nam.reset();
        rest.reset();
        env.reset();
    }

    void formPostRecordedAsSent()
    {
        const QString turkish = QStringLiteral("ığüşöç İĞÜŞÖÇ");
        const QString tricky = QStringLiteral("a+b&c=d %");
        const QString json = QStringLiteral(R"({"CARI":"Öz","TUTAR":1.5})");
        // Mixes the ways a form value can be written: percent escapes, '+' for a space, an empty
        // value, and a name without '='. The names are not in alphabetical order, so sorting by
        // the server would show.
        const QByteArray body = "zeta=" + pct(turkish) + "&alpha=" + pct(tricky) + "&note=one+two&json=" + pct(json)
                                + "&empty=&bare";
        rest->setDefault("/api/Belge/BelgeKaydet", RestReply::json(Json{{"Sonuc", 1}}));

        QNetworkRequest request(rest->url("/api/Belge/BelgeKaydet?client_id=42&not=a%20b+c"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=UTF-8");
        request.setRawHeader("Authorization", "Bearer tkn");
        request.setRawHeader("X-Mixed-Case", "  padded value  ");
        const Answer a = QCoro::waitFor(finish(nam->post(request, body)));

        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, QByteArray(R"({"Sonuc":1})"));
        QCOMPARE(a.header("content-type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(rest->requestCount(), 1);
        const RestRequest r = rest->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/api/Belge/BelgeKaydet"));
        QCOMPARE(r.query, QByteArray("client_id=42&not=a%20b+c"));
        QCOMPARE(r.version, QByteArray("HTTP/1.1"));
        // The body is kept byte for byte as sent; decoding happens only in `form`.
        QCOMPARE(r.body, body);
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tkn"));
        QCOMPARE(r.header("AUTHORIZATION"), QByteArray("Bearer tkn"));
        // Spaces around a header value are removed, while those inside it stay.
        QCOMPARE(r.header("x-mixed-case"), QByteArray("padded value"));
        QCOMPARE(r.header("X-Missing"), QByteArray());
        QVERIFY(!r.hasHeader("X-Missing"));
        // header() ignores case and could not tell whether the spelling was kept, so the raw list
        // is searched.
        bool nameAsSent = false;
        for (const auto &h : r.headers)
            nameAsSent = nameAsSent || h.first == "X-Mixed-Case";
        QVERIFY(nameAsSent);

        // "empty=" and "bare" both decode to an empty string, and the list keeps the order of the
        // body.
        const RestFields expected = {{"zeta", turkish}, {"alpha", tricky}, {"note", "one two"},
                                     {"json", json},    {"empty", ""},     {"bare", ""}};
        QCOMPARE(r.form, expected);
        QCOMPARE(r.fieldNames(), QStringList({"zeta", "alpha", "note", "json", "empty", "bare"}));
        QCOMPARE(r.field("json"), json);
        QVERIFY(r.hasField("empty"));
        QVERIFY(!r.hasField("ZETA"));
        // In the query, too, both %20 and '+' decode to a space: "a%20b+c" gives "a b c", while
        // r.query above still has the raw text.
        const RestFields query = {{"client_id", "42"}, {"not", "a b c"}};
        QCOMPARE(r.queryFields(), query);
    }

    void formOnlyForUrlEncodedBodies()
    {
        rest->setDefault("/rest/push", RestReply(201));
        QNetworkRequest request(rest->url("/rest/push"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Contains '=' and '&', so it would yield fields if the server parsed bodies without
        // looking at the content type.
        const QByteArray json = R"({"a":"b=c&d"})";
        QCOMPARE(QCoro::waitFor(finish(nam->post(request, json))).status, 201);
        QCOMPARE(rest->lastRequest().body, json);
        QVERIFY(rest->lastRequest().form.isEmpty());

        QCOMPARE(get(*nam, rest->url("/rest/push")).status, 201);
        const RestRequest r = rest->lastRequest();
        QCOMPARE(r.method, QByteArray("GET"));
        QVERIFY(r.body.isEmpty());
        // The address has no '?', which hasQuery tells apart from a '?' with nothing behind it.
        QVERIFY(!r.hasQuery);
    }

    void pathsMatchExactly_data()
    {
        QTest::addColumn<QString>("scripted");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("recordedPath");
        QTest::addColumn<QByteArray>("recordedQuery");
        QTest::newRow("same spelling") << "/sistem/sifirla" << "/sistem/sifirla" << 200 << QByteArray("/sistem/sifirla") << QByteArray();
        QTest::newRow("other case is another path")
            << "/sistem/sifirla" << "/Sistem/Sifirla" << 404 << QByteArray("/Sistem/Sifirla") << QByteArray();
        QTest::newRow("token") << "/token" << "/token" << 200 << QByteArray("/token") << QByteArray();
        // The query is cut off before the lookup, so the script for the bare path answers. It is
        // recorded separately with its escapes intact.
        QTest::newRow("query does not take part")
            << "/sms/gonder" << "/sms/gonder?tel=90555&msg=Merhaba%20d%C3%BCnya" << 200 << QByteArray("/sms/gonder")
            << QByteArray("tel=90555&msg=Merhaba%20d%C3%BCnya");
        QTest::newRow("trailing slash is another path") << "/api/Belge" << "/api/Belge/" << 404 << QByteArray("/api/Belge/") << QByteArray();
        // Script and request are compared in their escaped form, and the record keeps that form.
        QTest::newRow("escaped path") << "/api/M%C3%BCsteri" << "/api/M%C3%BCsteri" << 200 << QByteArray("/api/M%C3%BCsteri") << QByteArray();
    }
    void pathsMatchExactly()
    {
        QFETCH(QString, scripted);
        QFETCH(QString, requested);
        QFETCH(int, status);
        QFETCH(QByteArray, recordedPath);
        QFETCH(QByteArray, recordedQuery);
        rest->setDefault(scripted, RestReply(200, "ok"));
        QCOMPARE(get(*nam, rest->url(requested)).status, status);
        QCOMPARE(rest->lastRequest().path, recordedPath);
        QCOMPARE(rest->lastRequest().query, recordedQuery);
        // Holds for the 404 rows as well: a request is recorded even if nothing was scripted for
        // it.
        QCOMPARE(rest->requestsTo(QString::fromUtf8(recordedPath)).size(), 1);
    }

    void repliesAsScripted_data()
    {
        QTest::addColumn<QList<RestReply>>("queued");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QList<QByteArray>>("bodies");
        // The third request finds an empty queue and no default, which gives 404 with an empty
        // body.
        QTest::newRow("401 then 200, then nothing left")
            << QList<RestReply>{RestReply(401, "{}"), RestReply(200, "tamam")} << false << QList<int>{401, 200, 404}
            << QList<QByteArray>{"{}", "tamam", ""};
        // The single queued reply is used once, after which the default answers as often as it is
        // asked.
        QTest::newRow("queue before default, default stays")
            << QList<RestReply>{RestReply(500, "hata")} << true << QList<int>{500, 299, 299}
            << QList<QByteArray>{"hata", "varsayilan", "varsayilan"};
        QTest::newRow("unknown path") << QList<RestReply>{} << false << QList<int>{404, 404} << QList<QByteArray>{"", ""};
        // The length is given explicitly because the data starts with a zero byte, where a plain C
        // string would end: three raw bytes plus four characters make 7.
        QTest::newRow("raw bytes") << QList<RestReply>{RestReply(200, QByteArray("\x00\xff\xfe{\"a\"", 7))} << false
                                   << QList<int>{200} << QList<QByteArray>{QByteArray("\x00\xff\xfe{\"a\"", 7)};
    }
    void repliesAsScripted()
    {
        QFETCH(QList<RestReply>, queued);
        QFETCH(bool, withDefault);
        QFETCH(QList<int>, statuses);
        QFETCH(QList<QByteArray>, bodies);
        for (const RestReply &r : queued)
            rest->enqueue("/api/Musteri/Liste", r);
        if (withDefault)
            rest->setDefault("/api/Musteri/Liste", RestReply(299, "varsayilan"));
        // Only the queue is counted; a default does not add to it.
        QCOMPARE(rest->queuedReplies("/api/Musteri/Liste"), queued.size());
        // get() returns only after its reply, so the replies are taken from the queue in the order
        // of this loop.
        for (int i = 0; i < statuses.size(); ++i) {
            const Answer a = get(*nam, rest->url("/api/Musteri/Liste"));
            QCOMPARE(a.status, statuses[i]);
            QCOMPARE(a.body, bodies[i]);
        }
        QCOMPARE(rest->requestCount(), statuses.size());
        QCOMPARE(rest->queuedReplies("/api/Musteri/Liste"), 0);
    }

    void replyHeadersAndReason()
    {
        rest->setDefault("/dosya", RestReply(200, "PDF").withHeader("Content-Type", "application/pdf").withHeader("X-Belge-No", "A-7"));
        rest->setDefault("/bos", RestReply(204));
        const Answer a = get(*nam, rest->url("/dosya"));
        QCOMPARE(a.header("Content-Type"), QByteArray("application/pdf"));
        QCOMPARE(a.header("x-belge-no"), QByteArray("A-7"));
        QCOMPARE(a.body, QByteArray("PDF"));
        const Answer empty = get(*nam, rest->url("/bos"));
        QCOMPARE(empty.status, 204);
        QCOMPARE(empty.error, QNetworkReply::NoError);
        // The connection is still good after a reply without body.
        QCOMPARE(get(*nam, rest->url("/dosya")).body, QByteArray("PDF"));
        // Three requests over one connection show that the 204 was framed properly. A client still
        // waiting for a body could not have reused it.
        QCOMPARE(rest->connectionCount(), 1);
    }

    void handlersAndFallback()
    {
        rest->setHandler("/token", [](const RestRequest &r) {
            // Works on decoded values: the name is sent as "ay%C5%9Fe" and compared here as
            // "ayşe".
            if (r.field("grant_type") == "password" && r.field("username") == QStringLiteral("ayşe"))
                return RestReply::json(Json{{"access_token", "yeni"}});
            return RestReply(400, "{\"error\":\"invalid_grant\"}");
        });
        // Takes requests whose path has no script of its own; /token keeps going to its handler.
        rest->setFallback([](const RestRequest &r) { return RestReply(200, "fallback " + r.path); });
        auto token = [&](const QString &user) {
            QNetworkRequest request(rest->url("/token"));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            return QCoro::waitFor(finish(nam->post(request, "grant_type=password&username=" + pct(user) + "&password=x")));
        };
        QCOMPARE(token(QStringLiteral("ayşe")).body, QByteArray(R"({"access_token":"yeni"})"));
        QCOMPARE(token(QStringLiteral("ali")).status, 400);
        QCOMPARE(get(*nam, rest->url("/herhangi/bir/yer")).body, QByteArray("fallback /herhangi/bir/yer"));
        // A queued reply still goes first.
        rest->enqueue("/token", RestReply(503));
        QCOMPARE(token(QStringLiteral("ayşe")).status, 503);
    }

    void delayedReplyLetsOthersPass()
    {
        rest->setDefault("/yavas", RestReply(200, "yavas").after(400ms));
        rest->setDefault("/hizli", RestReply(200, "hizli"));
        QStringList finished;
        QNetworkReply *slow = nam->get(QNetworkRequest(rest->url("/yavas")));
        connect(slow, &QNetworkReply::finished, this, [&] { finished << "yavas"; });
        // Makes sure the slow request is at the server before the fast one starts. It also shows
        // that a request is recorded on arrival and not when its reply goes out.
        QVERIFY(rest->waitForRequests(1));
        QVERIFY(!slow->isFinished());
        // The first connection is busy waiting for its reply, so the manager opens another one for
        // this request.
        QNetworkReply *fast = nam->get(QNetworkRequest(rest->url("/hizli")));
        connect(fast, &QNetworkReply::finished, this, [&] { finished << "hizli"; });
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 5000);
        QCOMPARE(finished, QStringList({"hizli", "yavas"}));
        QCOMPARE(slow->readAll(), QByteArray("yavas"));
        // These replies did not go through finish(), so nothing else deletes them before the
        // manager goes.
        delete slow;
        delete fast;
    }

    void delayedReplyMeetsClientTimeout()
    {
        // The delay is far longer than the client's 100 ms, so the client gives up first. The test
        // ends with this reply still outstanding, and the server is destroyed in that state.
        rest->setDefault("/bekle", RestReply(200, "geç").after(3000ms));
        QNetworkRequest request(rest->url("/bekle"));
        request.setTransferTimeout(100);
        const Answer a = QCoro::waitFor(finish(nam->get(request)));
        QCOMPARE(a.error, QNetworkReply::OperationCanceledError);
        // The request counts although its answer never reached the client.
        QCOMPARE(rest->requestCount(), 1);
    }

    void droppedConnection()
    {
        // One drop, then an answer: the drop is used up by the first request.
        rest->enqueue("/bir-kez", RestReply::dropped(50ms));
        // Answers the second request, once the queued drop has been used.
        rest->setDefault("/bir-kez", RestReply(200, "sonra"));
        {
            // The plain socket sends exactly one request per connection, so the count of two below
            // is exact.
            RawClient client(rest->port());
            QVERIFY(client.connected());
            client.send("GET /bir-kez HTTP/1.1\r\nHost: x\r\n\r\n");
            QVERIFY(client.closedByServer());
            QVERIFY(client.buffer.isEmpty()); // not a single byte of reply
        }
        {
            RawClient client(rest->port());
            QVERIFY(client.connected());
            client.send("GET /bir-kez HTTP/1.1\r\nHost: x\r\n\r\n");
            QCOMPARE(client.responses(1).value(0).body, QByteArray("sonra"));
        }
        QCOMPARE(rest->requestsTo("/bir-kez").size(), 2);

        // The network stack sees the drop as the server closing on it (it may first send
        // the request once more on its own, which is dropped as well).
        rest->setDefault("/kopuk", RestReply::dropped());
        const Answer a = get(*nam, rest->url("/kopuk"));
        // The drop is scripted as the default here, so a request that the manager repeats meets it
        // again and the error comes out the same.
        QCOMPARE(a.error, QNetworkReply::RemoteHostClosedError);
        QVERIFY(!rest->requestsTo("/kopuk").isEmpty());
        // The server learns of a closed socket only through the event loop, so the count is polled
        // until it reaches zero.
        QTRY_COMPARE_WITH_TIMEOUT(rest->openConnectionCount(), 0, 5000);
    }

    void keepAliveAndStreamedBodies()
    {
        rest->setDefault("/api/Belge/Gonder", RestReply(200, "alindi"));
        QCOMPARE(get(*nam, rest->url("/api/Belge/Gonder")).body, QByteArray("alindi"));
        QCOMPARE(get(*nam, rest->url("/api/Belge/Gonder")).body, QByteArray("alindi"));
        // Equal ids show that the second request reused the connection of the first.
        QCOMPARE(rest->requests()[0].connection, rest->requests()[1].connection);
        QCOMPARE(rest->connectionCount(), 1);

        // The escaped text is 37 characters long, so the body has 6 + 37 × 20000 + 6 = 740012
        // bytes. Trickle needs at least 181 reads to deliver it.
        QByteArray data = "satir=" + pct(QStringLiteral("çok uzun bir satır ")).repeated(20000) + "&son=1";
        QNetworkRequest request(rest->url("/api/Belge/Gonder"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // Streamed from a sequential device in small reads, arriving in many pieces.
        request.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
        // Keeps the manager from collecting the whole upload in memory first; the length set above
        // then tells it how much the device will deliver.
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        // Lives on the stack, which works because waitFor() returns only after the reply has
        // finished reading from it.
        Trickle device(data);
        QCOMPARE(QCoro::waitFor(finish(nam->post(request, &device))).body, QByteArray("alindi"));
        const RestRequest r = rest->lastRequest();
        QCOMPARE(r.header("Content-Length").toLongLong(), data.size());
        QCOMPARE(r.body, data);
        QCOMPARE(r.fieldNames(), QStringList({"satir", "son"}));
        // Had the server read too few or too many bytes of the body, the connection could not have
        // stayed in step.
        QCOMPARE(r.connection, rest->requests()[0].connection);
    }

    void rawRequestsParsed_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("hasQuery");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<RestFields>("form");
        // Chunk sizes are hexadecimal: 5 covers "ad=1&" and B, which is 11, covers "b=%C4%B1x&c".
        // The extension after ';' and the trailer after the last chunk must not end up in the
        // body.
        QTest::newRow("chunked with extension and trailer")
            << QByteArray("POST /api/Cari HTTP/1.1\r\nHost: x\r\ntransfer-encoding: chunked\r\n"
                          "content-type: application/x-www-form-urlencoded\r\n\r\n"
                          "5;isim=deger\r\nad=1&\r\nB\r\nb=%C4%B1x&c\r\n0\r\nX-Son: 1\r\n\r\n")
            << QByteArray("POST") << QByteArray("/api/Cari") << QByteArray() << false << QByteArray("ad=1&b=%C4%B1x&c")
            << RestFields{{"ad", "1"}, {"b", QStringLiteral("ıx")}, {"c", ""}};
        // Scheme, host and port are cut off the target, and path and query are recorded as if they
        // had been sent alone.
        QTest::newRow("absolute target")
            << QByteArray("GET http://sms.example.invalid:8080/api/send?to=90%2B555 HTTP/1.1\r\nHost: x\r\n\r\n")
            << QByteArray("GET") << QByteArray("/api/send") << QByteArray("to=90%2B555") << true << QByteArray()
            << RestFields{};
        // A blank line before the request line is skipped. "/kayit?" has an empty query, and
        // hasQuery is the only sign of the '?'.
        QTest::newRow("empty query, blank line before")
            << QByteArray("\r\nDELETE /kayit? HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n") << QByteArray("DELETE")
            << QByteArray("/kayit") << QByteArray() << true << QByteArray() << RestFields{};
        // The content type is matched without regard to case. '+' has to become a space before the
        // escapes are decoded: "%2B+y" gives "+ y", while the other way round the escaped plus
        // would be lost.
        QTest::newRow("form with content length")
            << QByteArray("PUT /a HTTP/1.1\r\nContent-Type: Application/X-WWW-Form-Urlencoded\r\nContent-Length: 7\r\n\r\nx=%2B+y")
            << QByteArray("PUT") << QByteArray("/a") << QByteArray() << false << QByteArray("x=%2B+y")
            << RestFields{{"x", "+ y"}};
    }
    void rawRequestsParsed()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, query);
        QFETCH(bool, hasQuery);
        QFETCH(QByteArray, body);
        QFETCH(RestFields, form);
        rest->setFallback([](const RestRequest &) { return RestReply(200, "ok"); });
        RawClient client(rest->port());
        QVERIFY(client.connected());
        // In two pieces so the head and the body arrive apart.
        const qsizetype half = raw.size() / 2;
        client.send(raw.left(half));
        // Runs the event loop so the first piece really leaves; without it both writes could go
        // out as one block.
        QTest::qWait(20);
        client.send(raw.mid(half));
        const auto answers = client.responses(1);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers[0].status, 200);
        const RestRequest r = rest->lastRequest();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        QCOMPARE(r.query, query);
        QCOMPARE(r.hasQuery, hasQuery);
        QCOMPARE(r.body, body);
        QCOMPARE(r.form, form);
    }

    void pipelinedRepliesKeepTheirOrder()
    {
        rest->setDefault("/once", RestReply(200, "birinci").after(200ms));
        rest->setDefault("/sonra", RestReply(201, "ikinci"));
        RawClient client(rest->port());
        QVERIFY(client.connected());
        client.send("GET /once HTTP/1.1\r\nHost: x\r\n\r\nGET /sonra HTTP/1.1\r\nHost: x\r\n\r\n");
        // Both requests are read while the first reply is still held back for its 200 ms.
        QVERIFY(rest->waitForRequests(2));
        // The second reply has no delay of its own, yet it has to wait: on one connection the
        // client matches replies to requests only by their order.
        QVERIFY(client.buffer.isEmpty());
        const auto answers = client.responses(2);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0].body, QByteArray("birinci"));
        QCOMPARE(answers[1].status, 201);
        QCOMPARE(answers[1].body, QByteArray("ikinci"));
    }

    void connectionRules()
    {
        rest->setFallback([](const RestRequest &) { return RestReply(200, "ok"); });
        {   // HTTP/1.0 without keep-alive: closed after the reply
            RawClient client(rest->port());
            QVERIFY(client.connected());
            client.send("GET /eski HTTP/1.0\r\n\r\n");
            QVERIFY(client.closedByServer());
            // The status line says HTTP/1.1 even though the request was 1.0; closing afterwards is
            // what follows the older version.
            QVERIFY(client.buffer.startsWith("HTTP/1.1 200 OK\r\n"));
            QVERIFY(client.buffer.contains("Connection: close\r\n"));
            QVERIFY(client.buffer.endsWith("\r\n\r\nok"));
        }
        {   // Expect: 100-continue gets its interim answer before the body is sent
            RawClient client(rest->port());
            QVERIFY(client.connected());
            client.send("POST /buyuk HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nExpect: 100-continue\r\n\r\n");
            // Compares the whole buffer, so a final reply sent before the body had arrived would
            // fail here.
            QVERIFY(QTest::qWaitFor([&] { return client.buffer == "HTTP/1.1 100 Continue\r\n\r\n"; }, 5000));
            // The parser would take the interim answer for a whole response with an empty body,
            // and responses(1) would return that one.
            client.buffer.clear();
            client.send("abc");
            QCOMPARE(client.responses(1).value(0).body, QByteArray("ok"));
            QCOMPARE(rest->lastRequest().body, QByteArray("abc"));
        }
        {   // HEAD: the length of the body is announced, no body bytes follow
            RawClient client(rest->port());
            QVERIFY(client.connected());
            client.send("HEAD /bas HTTP/1.1\r\nHost: x\r\n\r\n");
            QVERIFY(QTest::qWaitFor([&] { return client.buffer.endsWith("\r\n\r\n"); }, 5000));
            QVERIFY(client.buffer.contains("Content-Length: 2\r\n"));
            // A HEAD reply announces 2 bytes that never come. Left in the buffer, it would make
            // the parser take the first two bytes of the next response as its body.
            client.buffer.clear();
            client.send("GET /bas HTTP/1.1\r\nHost: x\r\n\r\n");
            const auto answers = client.responses(1);
            QCOMPARE(answers.value(0).body, QByteArray("ok"));
            // Body bytes sent late for the HEAD request would stand before this status line.
            QVERIFY(client.buffer.startsWith("HTTP/1.1 200 OK\r\n"));
        }
        // Taken before the malformed requests, so the comparison at the end covers both of them.
        const int recorded = rest->requestCount();
        {   // A request line that is not HTTP: 400 and closed, nothing recorded
            RawClient client(rest->port());
            QVERIFY(client.connected());
            client.send("BOZUK\r\n\r\n");
            QVERIFY(client.closedByServer());
            QVERIFY(client.buffer.startsWith("HTTP/1.1 400 Bad Request\r\n"));
        }
        {   // A length that is not a number
            RawClient client(rest->port());
            QVERIFY(client.connected());
            // The length cannot be read as a number, so the end of the body is unknown; the server
            // answers 400 and closes instead of guessing.
            client.send("POST /a HTTP/1.1\r\nContent-Length: on\r\n\r\n");
            QVERIFY(client.closedByServer());
            QVERIFY(client.buffer.startsWith("HTTP/1.1 400 "));
        }
        QCOMPARE(rest->requestCount(), recorded);
    }

    void severalConnectionsAtOnce()
    {
        rest->setHandler("/api/Malzeme", [](const RestRequest &r) { return RestReply(200, r.query); });
        // Held by pointer because a RawClient cannot be moved when the vector grows.
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < 3; ++i) {
            clients.push_back(std::make_unique<RawClient>(rest->port()));
            QVERIFY(clients.back()->connected());
            // Stops in the middle of the header name "Host"; the later "st: x" completes it. The
            // server has to keep an unfinished request per connection.
            clients.back()->send("GET /api/Malzeme?no=" + QByteArray::number(i) + " HTTP/1.1\r\nHo");
        }
        // Connections count as open as soon as they are accepted, before any request is complete.
        QTRY_COMPARE_WITH_TIMEOUT(rest->openConnectionCount(), 3, 5000);
        // The later two finish and are answered while the first is still half sent.
        for (int i = 2; i >= 1; --i)
            clients[i]->send("st: x\r\n\r\n");
        for (int i = 2; i >= 1; --i)
            QCOMPARE(clients[i]->responses(1).value(0).body, "no=" + QByteArray::number(i));
        QCOMPARE(rest->requestCount(), 2);
        QVERIFY(clients[0]->buffer.isEmpty());
        clients[0]->send("st: x\r\n\r\n");
        QCOMPARE(clients[0]->responses(1).value(0).body, QByteArray("no=0"));
        QSet<int> ids;
        for (const auto &r : rest->requests())
            ids << r.connection;
        // A set drops equal ids, so three entries mean that the three requests came over three
        // different connections.
        QCOMPARE(ids.size(), 3);
    }

    void largeReplyArrivesWhole()
    {
        QByteArray big(48 * 1024 * 1024, Qt::Uninitialized);
        // The letters repeat every 26 bytes, and i / 4093 shifts that pattern by one letter per
        // block. Index 4093 gives 'a' where the plain pattern would give 'z', so a lost or doubled
        // block is noticed even if the size is right.
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = char('a' + (i * 7 + i / 4093) % 26);
        rest->setDefault("/api/Malzeme/Hepsi", RestReply(200, big));
        const Answer a = get(*nam, rest->url("/api/Malzeme/Hepsi"));
        QCOMPARE(a.error, QNetworkReply::NoError);
        // Compared before the content, so a cut-off reply is reported with its two sizes.
        QCOMPARE(a.body.size(), big.size());
        QVERIFY(a.body == big);
        // The connection serves the next request after the big one.
        QCOMPARE(get(*nam, rest->url("/yok")).status, 404);
        QCOMPARE(rest->connectionCount(), 1);
    }

    void waitingAndClearing()
    {
        rest->setDefault("/a", RestReply(200));
        QVERIFY(!rest->waitForRequests(1, 30));
        // Created before the first request, since a spy sees only what is emitted after it.
        QSignalSpy received(rest.get(), &RestDouble::requestReceived);
        std::unique_ptr<QNetworkReply> first(nam->get(QNetworkRequest(rest->url("/a"))));
        std::unique_ptr<QNetworkReply> second(nam->get(QNetworkRequest(rest->url("/b"))));
        QVERIFY(QCoro::waitFor(rest->requestsArrived(2)));
        QCOMPARE(received.size(), 2);
        // The signal carries the index of the request in the record, counted from 0.
        QCOMPARE(received[0][0].toInt(), 0);
        QCOMPARE(received[1][0].toInt(), 1);
        // Two requests are there and a third never comes, so the wait ends with false after 30 ms.
        QVERIFY(!QCoro::waitFor(rest->requestsArrived(3, 30ms)));

        rest->clearRequests();
        QCOMPARE(rest->requestCount(), 0);
        // clearRequests() empties only the record; the script for /a still answers.
        QCOMPARE(get(*nam, rest->url("/a")).status, 200);
        rest->enqueue("/a", RestReply(500));
        // Drops the record, the queued 500 and the default together, which is why /a then gives
        // 404.
        rest->clear();
        QCOMPARE(rest->requestCount(), 0);
        QCOMPARE(rest->queuedReplies("/a"), 0);
        QCOMPARE(get(*nam, rest->url("/a")).status, 404);
        // Recording goes on after clear(), and the unanswered request is the newest entry.
        QCOMPARE(rest->lastRequest().path, QByteArray("/a"));
    }
};

QEV_TEST_CLASS(RestDoubleTest)
#include "restdoubletest.moc"
