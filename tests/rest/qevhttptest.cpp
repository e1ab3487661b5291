// The REST client against the REST stand-in over real HTTP on loopback.
#include "classes/qevboolnotifier.h"
#include "classes/qevdeployment.h"
#include "classes/qevhttp.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"

#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {

// Takes the task by value and moves it into waitFor, which runs an event loop until the call ends,
// so sockets and timers of this thread go on working while the test waits.
IslemSonucu cagir(QCoro::Task<IslemSonucu> t) { return QCoro::waitFor(std::move(t)); }

// Builds the smallest reply envelope: zarf(1, "ok") gives {"Sonuc":1,"SonucMesaji":"ok"}. The text
// must be valid UTF-8; rows that need malformed bytes spell their body out by hand instead.
QByteArray zarf(int sonuc, const char *mesaj = "")
{
    return QByteArray::fromStdString(Json{{"Sonuc", sonuc}, {"SonucMesaji", mesaj}}.dump());
}

// Everything written to the log while it lives.
class LogYakalayici
{
public:
    // Installing a handler returns the one before it, which the destructor puts back. Two
    // instances must therefore end in the reverse order of their creation.
    LogYakalayici() { m_onceki = qInstallMessageHandler(&LogYakalayici::yakala); }
    ~LogYakalayici() { qInstallMessageHandler(m_onceki); }
    // Static because a Qt message handler is a plain function with no object to write to. The
    // lines outlive the instance, so a test clears the list before catching and can read it
    // afterwards.
    static QStringList &satirlar()
    {
        static QStringList s;
        return s;
    }

private:
    // The previous handler is not called, so caught messages do not show up in the normal test
    // output.
    static void yakala(QtMsgType, const QMessageLogContext &, const QString &msg) { satirlar().append(msg); }
    QtMessageHandler m_onceki = nullptr;
};

} // namespace

// QTest runs the private slots one by one, and those with a _data partner once per row. init() and
// cleanup() surround each run, so neither the stored user, token and address nor the scripted
// replies are carried over by env and sv. The connection notifier and the transfer time-out are
// static, so tests that depend on them set them first.
class QevHttpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    // One test resets this halfway through to get an address where nobody answers, so code that
    // runs after a test may find it null.
    std::unique_ptr<RestDouble> sv;

    // Stores the service address that the client looks up for its calls. It can be changed in
    // mid-test: waitsEndAtTheTransferTimeOut() calls it a second time and expects the same QevHttp
    // to use the new address. A failed QVERIFY in this helper or the next one returns from the
    // helper, not from the test that called it.
    void sunucuSec(const QString &adres)
    {
        QVERIFY(QCoro::waitFor(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(adres)}})));
    }
    // The signed-in user as the store keeps it.
    void kullaniciGir(const Json &user)
    {
        // The record is kept as JSON text under "personel". Its ID comes back as client_id in
        // addresses, and its SLSMAN_USERNAME and SLSMAN_PASSWORD as the form fields username and
        // password of a token request.
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", toQString(user.dump()))));
    }
    // A null QString stands for "no token": the header then carries the word Bearer with nothing
    // after it.
    void tokenYaz(const QString &t) { QCoro::waitFor(QevLocalStorage().setLocalStorageString("token", t)); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        sv = std::make_unique<RestDouble>();
        // When this check fails in init(), QTest does not run the test body, so tests need not
        // check the server again.
        QVERIFY(sv->isListening());
    }
    void cleanup()
    {
        // The server goes before the environment it was created in. Resetting a pointer that is
        // already null does nothing, which matters for the test that drops sv itself.
        sv.reset();
        env.reset();
    }

    void addressCarriesPathAsSpelledAndClientId_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("userId");      // 0: nobody signed in
        QTest::addColumn<QString>("wirePath");
        QTest::addColumn<QString>("wireQuery");
        // With nobody signed in, the client sends client_id=-1 rather than leaving the parameter
        // out.
        QTest::newRow("lower case, no user") << "/sistem/sifirla" << 0 << "/api/sistem/sifirla" << "client_id=-1";
        // The capitals must reach the wire unchanged; the client adds /api in front and does not
        // fold the case.
        QTest::newRow("mixed case, user") << "/Belge/PdfOlustur" << 42 << "/api/Belge/PdfOlustur" << "client_id=42";
        // The path brings its own query, so client_id is joined with & instead of a second
        // question mark: tur=2 becomes tur=2&client_id=7.
        QTest::newRow("path with a query") << "/Raporlar/Liste?tur=2" << 7 << "/api/Raporlar/Liste"
                                           << "tur=2&client_id=7";
    }
    void addressCarriesPathAsSpelledAndClientId()
    {
        QFETCH(QString, path);
        QFETCH(int, userId);
        QFETCH(QString, wirePath);
        QFETCH(QString, wireQuery);
        sunucuSec(sv->baseUrl());
        if (userId)
            kullaniciGir(Json{{"ID", userId}, {"SLSMAN_USERNAME", "ali"}});
        // The fallback answers whatever path arrives, so a wrongly built path shows up in the
        // comparison of paths below and not as a missing reply.
        sv->setFallback([](const RestRequest &) { return RestReply(200, zarf(1)); });
        QevHttp http;
        // section() cuts the path at its question mark, since wireQuery already holds the whole
        // query. For the third row the expected address is the base, then /api/Raporlar/Liste,
        // then ?tur=2&client_id=7.
        QCOMPARE(http.servisAdresGetir(path).value(), sv->baseUrl() + "/api" + path.section('?', 0, 0) + "?"
                                                          + wireQuery);
        QCOMPARE(cagir(http.httpGet(path)).Sonuc, 1);
        // The address is checked again as the server received it, because turning the text into a
        // request could still change its spelling or encoding.
        QCOMPARE(sv->lastRequest().pathText(), wirePath);
        QCOMPARE(QString::fromUtf8(sv->lastRequest().query), wireQuery);
    }

    void postSendsUtf8FormWithBearerGetSendsNoBody()
    {
        sunucuSec(sv->baseUrl());
        tokenYaz("tok-123");
        sv->setDefault("/api/Musteri/Kaydet", RestReply(200, zarf(1)));
        sv->setDefault("/api/Musteri/Liste", RestReply(200, zarf(1)));
        QevHttp http;
        Json form = Json::object();
        // In a form body a bare & would end the field, + would be read as a blank and = could be
        // taken for a separator. The value comes back whole only if the client percent-encodes all
        // of them, along with the UTF-8 letters.
        form["cari_kodu"] = "ŞÇ-1 & 2+3=5";
        // A value that is an object travels as its JSON text in a single field, and a number as
        // its digits; the three field checks below pin down both.
        form["cari_json"] = Json{{"LOGICALREF", 5}, {"NAME", "Işık"}};
        form["adet"] = 3;
        QCOMPARE(cagir(http.httpPost("/Musteri/Kaydet", form)).Sonuc, 1);
        RestRequest post = sv->lastRequest();
        QCOMPARE(post.method, QByteArray("POST"));
        QVERIFY(post.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        QVERIFY(post.header("Content-Type").toLower().contains("charset=utf-8"));
        QCOMPARE(post.header("Authorization"), QByteArray("Bearer tok-123"));
        // The fields arrive in the order in which they were put into the form, not sorted by name.
        QCOMPARE(post.fieldNames(), QStringList({"cari_kodu", "cari_json", "adet"}));
        QCOMPARE(post.field("cari_kodu"), QString::fromUtf8("ŞÇ-1 & 2+3=5"));
        QCOMPARE(post.field("cari_json"), QString::fromUtf8("{\"LOGICALREF\":5,\"NAME\":\"Işık\"}"));
        QCOMPARE(post.field("adet"), QStringLiteral("3"));

        // The same client object is used again: the token is looked up for the call and not kept
        // from the earlier one, so the GET goes out with an empty bearer.
        tokenYaz(QString());
        QCOMPARE(cagir(http.httpGet("/Musteri/Liste")).Sonuc, 1);
        RestRequest get = sv->lastRequest();
        QCOMPARE(get.method, QByteArray("GET"));
        QVERIFY(get.body.isEmpty());
        // "Bearer " went out; the blank at the end of a header value is not kept by HTTP.
        QCOMPARE(get.header("Authorization"), QByteArray("Bearer"));
    }

    // An address of another service gets no Authorization header, and its 401 renews no token.
    void ozelUrlIsUsedAsGivenWithoutTheCompanyToken()
    {
        sunucuSec(sv->baseUrl());
        tokenYaz("sirket-tokeni");
        kullaniciGir(Json{{"ID", 3}, {"SLSMAN_USERNAME", "ali"}, {"SLSMAN_PASSWORD", "gizli"}});
        // Queued replies are handed out in order: the first call gets 200, the second 401.
        sv->enqueue("/disari/Islem", RestReply(200, zarf(1)));
        sv->enqueue("/disari/Islem", RestReply(401));
        // A working token reply is on offer, so an attempt to renew the token would succeed and be
        // counted. The zero count for /token below therefore shows that none was made.
        sv->setDefault("/token", RestReply::json(Json{{"access_token", "yeni"}}));
        QevHttp http;
        // The address has a query of its own, and the server must see exactly x=1: no client_id is
        // added and no /api put in front.
        const QString ozel = sv->baseUrl() + "/disari/Islem?x=1";
        // The path /yok is ignored once ozelUrl is given; the request arrives at /disari/Islem.
        QCOMPARE(cagir(http.httpPost("/yok", {{"a", "b"}}, {.ozelUrl = ozel})).Sonuc, 1);
        QVERIFY(Static::baglantiDurumuNotifier().value());
        QCOMPARE(cagir(http.httpPost("/yok", {{"a", "b"}}, {.ozelUrl = ozel})).Sonuc, 99);
        QVERIFY(!Static::baglantiDurumuNotifier().value()); // a refused call is a failed one
        const auto istekler = sv->requestsTo("/disari/Islem");
        // Two calls made two requests, so the 401 was not followed by a repeat.
        QCOMPARE(istekler.size(), 2);
        for (const RestRequest &r : istekler) {
            QCOMPARE(QString::fromUtf8(r.query), QStringLiteral("x=1"));
            QCOMPARE(r.field("a"), QStringLiteral("b"));
            QVERIFY(!r.hasHeader("Authorization")); // not even an empty bearer
        }
        QCOMPARE(sv->requestsTo("/token").size(), 0);
        QCOMPARE(QevLocalStorage().getLocalStorage("token"), QStringLiteral("sirket-tokeni"));
    }

    // Follows a renewal from end to end: the call goes out with the old token, gets 401, the
    // stored user's name and password are posted to /token, the new token is stored, and the same
    // form is sent again with it. The caller sees just the final result.
    void one401FetchesTokenAndRepeats()
    {
        sunucuSec(sv->baseUrl());
        tokenYaz("eski");
        kullaniciGir(Json{{"ID", 9}, {"SLSMAN_USERNAME", "ayşe"}, {"SLSMAN_PASSWORD", "p&ss w"}});
        // The 401 is queued ahead of the good reply, so the order of these two enqueue calls
        // decides which attempt is refused.
        sv->enqueue("/api/Belge/Gonder", RestReply(401));
        // The array mixes an integer, a real and a text to show that the payload keeps its types
        // on the way to SonucJSON.
        Json cevap = Json{{"Sonuc", 1}, {"SonucMesaji", "tamam"}, {"SonucJSON", Json::array({1, 2.5, "x"})}};
        sv->enqueue("/api/Belge/Gonder", RestReply::json(cevap));
        sv->setDefault("/token", RestReply::json(Json{{"access_token", "taze"}, {"token_type", "bearer"}}));
        QevHttp http;
        const IslemSonucu r = cagir(http.httpPost("/Belge/Gonder", {{"belge", "1"}}));
        QCOMPARE(r.Sonuc, 1);
        QCOMPARE(r.SonucMesaji, QStringLiteral("tamam"));
        QCOMPARE(r.SonucJSON, Json::array({1, 2.5, "x"}));
        // Json compares numbers by value, so 1 equals 1.0 and the comparison above would miss a
        // changed type. That is why the types are asked for separately.
        QVERIFY(r.SonucJSON[0].is_number_integer() && r.SonucJSON[1].is_number_float());

        const auto token = sv->requestsTo("/token");
        QCOMPARE(token.size(), 1);
        QCOMPARE(token[0].method, QByteArray("POST"));
        // The token request is a form as well. The name and password chosen above hold a non-ASCII
        // letter, an ampersand and a blank, so it needs the same encoding as any other form.
        QCOMPARE(token[0].fieldNames(), QStringList({"grant_type", "username", "password"}));
        QCOMPARE(token[0].field("grant_type"), QStringLiteral("password"));
        QCOMPARE(token[0].field("username"), QString::fromUtf8("ayşe"));
        QCOMPARE(token[0].field("password"), QStringLiteral("p&ss w"));
        QVERIFY(!token[0].hasHeader("Authorization"));
        const auto belge = sv->requestsTo("/api/Belge/Gonder");
        QCOMPARE(belge.size(), 2);
        QCOMPARE(belge[0].header("Authorization"), QByteArray("Bearer eski"));
        QCOMPARE(belge[1].header("Authorization"), QByteArray("Bearer taze"));
        // The form must survive the first attempt, since the repeat sends it a second time.
        QCOMPARE(belge[1].field("belge"), QStringLiteral("1"));
        QCOMPARE(QevLocalStorage().getLocalStorage("token"), QStringLiteral("taze"));
    }

    // The sequence is call, 401, token, call, 401, token, call, 401, and then the client gives up.
    // That makes three requests to the address and two to /token, and it keeps a server that
    // refuses everything from causing an endless loop.
    void third401InARowEndsWith99()
    {
        sunucuSec(sv->baseUrl());
        kullaniciGir(Json{{"ID", 9}});
        // The body claims success with Sonuc 1, but the status 401 decides and the body is not
        // used as a result.
        sv->setDefault("/api/Belge/Gonder", RestReply(401, "{\"Sonuc\":1}"));
        // A token reply without a token leaves none stored.
        tokenYaz("eski");
        sv->setDefault("/token", RestReply::json(Json{{"error", "invalid_grant"}}, 400));
        // The flag starts at the opposite of what is expected, so finding it false below proves
        // that this call changed it.
        Static::baglantiDurumuNotifier().setValue(true);
        QevHttp http;
        const IslemSonucu r = cagir(http.httpPost("/Belge/Gonder", {}));
        QCOMPARE(r.Sonuc, 99);
        QVERIFY(!Static::baglantiDurumuNotifier().value());
        QCOMPARE(r.SonucMesaji, QString());
        QVERIFY(r.SonucJSON.is_null());
        QCOMPARE(sv->requestsTo("/api/Belge/Gonder").size(), 3);
        QCOMPARE(sv->requestsTo("/token").size(), 2);
        // The user had no name or password: both went as empty texts.
        QCOMPARE(sv->requestsTo("/token")[0].field("username"), QString());
        // The missing password is still sent as an empty field, so the form keeps its three names.
        QVERIFY(sv->requestsTo("/token")[0].hasField("password"));
        // The old token was refused and no new one came, so the store ends up empty and does not
        // go on offering the refused one.
        QCOMPARE(QevLocalStorage().getLocalStorage("token"), QString());
    }

    // A reply that is no JSON at all ends the call after one attempt, unlike a JSON reply without
    // a token, which is followed by further tries. The "hata" entry names the stage that failed,
    // here "token", while the message stays empty.
    void tokenReplyThatIsNotJsonFailsTheCall()
    {
        sunucuSec(sv->baseUrl());
        sv->setDefault("/api/x", RestReply(401));
        sv->setDefault("/token", RestReply(200, "<html>hata</html>"));
        Static::baglantiDurumuNotifier().setValue(true);
        QevHttp http;
        const IslemSonucu r = cagir(http.httpGet("/x"));
        QCOMPARE(r.Sonuc, 99);
        QCOMPARE(r.SonucMesaji, QString());
        QCOMPARE(r.SonucJSON.value("hata", ""), std::string("token"));
        QCOMPARE(sv->requestsTo("/api/x").size(), 1);
        QVERIFY(!Static::baglantiDurumuNotifier().value());
    }

    void clientDroppedWhileItsCallIsInFlight()
    {
        sunucuSec(sv->baseUrl());
        // The delay of 200 ms makes sure that the reply is still outstanding when the client is
        // destroyed below.
        sv->setDefault("/api/Islem", RestReply(200, zarf(1, "geç")).after(std::chrono::milliseconds(200)));
        auto http = std::make_unique<QevHttp>();
        // The task has to finish without the QevHttp object that started it, so code running
        // inside a call must not reach back into that object after a wait.
        auto cagri = http->httpGet("/Islem");
        http.reset(); // the screen that made it is gone
        const IslemSonucu r = QCoro::waitFor(std::move(cagri));
        QCOMPARE(r.Sonuc, 1);
        QCOMPARE(r.SonucMesaji, QString::fromUtf8("geç"));
    }

    // Each row pairs a status and a body with the expected outcome. Readable envelopes keep their
    // message even when the code is turned into 99; unreadable ones give 99, an empty message and
    // an error description.
    void resultCodesAndBodies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("mesaj");    // "<null>" for a null message
        QTest::addColumn<bool>("cozulemez");   // the client could not read the body
        QTest::newRow("1") << 200 << zarf(1, "ok") << 1 << "ok" << false;
        QTest::newRow("2 warning") << 200 << zarf(2, "uyarı") << 2 << "uyarı" << false;
        // 90 and 91 mark the edge: 90 passes through as it is, while 91 is reported as 99.
        QTest::newRow("90 kept") << 200 << zarf(90, "m") << 90 << "m" << false;
        QTest::newRow("91 becomes 99") << 200 << zarf(91, "sunucu") << 99 << "sunucu" << false;
        QTest::newRow("0 becomes 99") << 200 << zarf(0, "sıfır") << 99 << "sıfır" << false;
        QTest::newRow("negative becomes 99") << 200 << zarf(-4, "eksi") << 99 << "eksi" << false;
        // A missing Sonuc counts as a failure, but the body is still a valid envelope, so its
        // message is kept and the connection is taken as good.
        QTest::newRow("no Sonuc") << 200 << QByteArray("{\"SonucMesaji\":\"yok\"}") << 99 << "yok" << false;
        QTest::newRow("null message") << 200 << QByteArray("{\"Sonuc\":1}") << 1 << "<null>" << false;
        // Here the envelope decides and not the HTTP status, in contrast to 401, which the client
        // handles before looking at the body.
        QTest::newRow("500 with envelope") << 500 << zarf(3, "kısmi") << 3 << "kısmi" << false;
        QTest::newRow("html page") << 500 << QByteArray("<html><body>Hata</body></html>") << 99 << "" << true;
        // The bytes FF and FE never occur in UTF-8, so the whole body is refused although its
        // Sonuc is readable.
        QTest::newRow("invalid utf-8") << 200 << QByteArray("{\"Sonuc\":1,\"SonucMesaji\":\"\xff\xfe\"}") << 99 << ""
                                       << true;
        QTest::newRow("json list") << 200 << QByteArray("[1,2]") << 99 << "" << true;
        QTest::newRow("json text") << 200 << QByteArray("\"Sonuc\"") << 99 << "" << true;
        QTest::newRow("empty body") << 200 << QByteArray() << 99 << "" << true;
        // Sonuc must be a JSON integer: neither the text "1" nor the real 1.0 in the next row is
        // converted.
        QTest::newRow("Sonuc as text") << 200 << QByteArray("{\"Sonuc\":\"1\"}") << 99 << "" << true;
        QTest::newRow("Sonuc as real") << 200 << QByteArray("{\"Sonuc\":1.0}") << 99 << "" << true;
        // The JSON text has to end with the object. A reader that stopped at the closing brace
        // would accept this body.
        QTest::newRow("trailing bytes") << 200 << QByteArray("{\"Sonuc\":1} x") << 99 << "" << true;
        // JSON has no escape \q. The error sits inside the payload, which streaming mode hands on
        // as bytes, so that mode must check the payload too before it reports success.
        QTest::newRow("bad escape in payload") << 200 << QByteArray("{\"Sonuc\":1,\"SonucJSON\":[\"\\q\"]}") << 99 << ""
                                               << true;
        // The C++ compiler turns \t into a real tab byte, and JSON does not allow raw control
        // bytes inside a text.
        QTest::newRow("control byte in text") << 200 << QByteArray("{\"Sonuc\":1,\"X\":\"a\tb\"}") << 99 << ""
                                              << true;
        QTest::newRow("lone surrogate") << 200 << QByteArray("{\"Sonuc\":1,\"SonucJSON\":\"\\ud800\"}") << 99 << ""
                                        << true;
        // A JSON number may not start with a zero followed by a digit. The fault is in a field the
        // test does not ask for, which shows that the body is checked as a whole.
        QTest::newRow("broken number elsewhere") << 200 << QByteArray("{\"Sonuc\":1,\"Diger\":[01]}") << 99 << ""
                                                 << true;
    }
    void resultCodesAndBodies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, sonuc);
        QFETCH(QString, mesaj);
        QFETCH(bool, cozulemez);
        sunucuSec(sv->baseUrl());
        sv->setDefault("/api/Islem", RestReply(status, body));
        // Starts the flag at the opposite of the expected value: a row with an unreadable body
        // begins with true and must end with false.
        Static::baglantiDurumuNotifier().setValue(cozulemez);
        // Both ways of reading a reply, into a tree and as a stream, must give the same code,
        // message and error for each body.
        for (bool akis : {false, true}) {
            QevHttp http;
            const IslemSonucu r = cagir(http.httpGet("/Islem", {.akis = akis}));
            QCOMPARE(r.Sonuc, sonuc);
            // The marker tells a message that is absent from one that is present but empty; a
            // plain comparison with an empty text could not.
            if (mesaj == "<null>")
                QVERIFY(!r.SonucMesaji);
            else
                QCOMPARE(r.SonucMesaji, mesaj);
            // The flag follows whether the reply could be read, not its code: the row "91 becomes
            // 99" ends with Sonuc 99 and the flag still true.
            QCOMPARE(Static::baglantiDurumuNotifier().value(), !cozulemez);
            if (cozulemez) {
                QCOMPARE(r.SonucJSON.value("hata", ""), std::string("cozumleme"));
                // The description is Turkish text read as UTF-8, never as Latin-1 bytes.
                const QString aciklama = toQString(r.SonucJSON.value("aciklama", ""));
                QVERIFY(!aciklama.isEmpty());
                // In UTF-8 the letters ç, ğ and ş begin with the bytes C3, C4 and C5. Read as
                // Latin-1 those bytes become the characters tested here, which Turkish does not
                // use, so finding one means that the text was decoded wrongly.
                QVERIFY2(!aciklama.contains(QChar(0xC3)) && !aciklama.contains(QChar(0xC4))
                             && !aciklama.contains(QChar(0xC5)),
                         qPrintable(aciklama));
                if (body.startsWith("<html>"))
                    QVERIFY2(aciklama.startsWith(QString::fromUtf8("yanıt JSON değil")), qPrintable(aciklama));
                QVERIFY(!r.yuk);
            } else {
                // The payload object is present for a readable reply in both modes, and absent for
                // an unreadable one.
                QVERIFY(r.yuk);
            }
        }
    }

    void failuresBeforeOrWithoutAReply_data()
    {
        QTest::addColumn<QString>("servis"); // "": none stored; "kapali": a port nobody listens on
        QTest::newRow("no server stored") << "";
        QTest::newRow("address that does not parse") << "ht!tp://";
        QTest::newRow("connection refused") << "kapali";
        QTest::newRow("connection dropped") << "dusen";
    }
    // All four cases must look alike to the caller: 99, an empty message, an object with a "hata"
    // entry and the connection flag turned off.
    void failuresBeforeOrWithoutAReply()
    {
        QFETCH(QString, servis);
        if (servis == "kapali") {
            // Listening lets the system pick a free port, and closing the server leaves a port
            // number at which a connection is refused.
            QTcpServer gecici;
            QVERIFY(gecici.listen(QHostAddress::LocalHost));
            const quint16 port = gecici.serverPort();
            gecici.close();
            sunucuSec(QStringLiteral("http://127.0.0.1:%1").arg(port));
        } else if (servis == "dusen") {
            sunucuSec(sv->baseUrl());
            sv->setDefault("/api/Islem", RestReply::dropped());
        } else if (!servis.isEmpty()) {
            sunucuSec(servis);
        }
        Static::baglantiDurumuNotifier().setValue(true);
        QevHttp http;
        const IslemSonucu r = cagir(http.httpPost("/Islem", {{"a", "1"}}));
        QCOMPARE(r.Sonuc, 99);
        QCOMPARE(r.SonucMesaji, QString());
        QVERIFY(r.SonucJSON.is_object() && r.SonucJSON.contains("hata"));
        QVERIFY(!Static::baglantiDurumuNotifier().value());
        // Without a usable address the call must end before anything is sent. In the other two
        // cases an attempt to connect is made, so they are left out here.
        if (servis.isEmpty() || servis.startsWith("ht!"))
            QCOMPARE(sv->requestCount(), 0);
    }

    // A server that takes the request and never answers: the call ends at the transfer
    // time-out as a failure and its overlay closes. A reply that keeps coming, slowly,
    // for longer than the time-out is not cut.
    void waitsEndAtTheTransferTimeOut()
    {
        // Checks the default before it is changed, so the short value used below cannot hide a
        // wrong one.
        QCOMPARE(QevHttp::aktarimZamanAsimi(), int(QNetworkRequest::DefaultTransferTimeoutConstant));
        const int onceki = QevHttp::aktarimZamanAsimi();
        QevHttp::setAktarimZamanAsimi(300);
        // The time-out is static and applies to every QevHttp. The guard restores it even when a
        // failed check returns early; otherwise later tests would run with 300 ms.
        auto geriAl = qScopeGuard([onceki] { QevHttp::setAktarimZamanAsimi(onceki); });
        sunucuSec(sv->baseUrl());
        // The reply is due after 60 seconds, far beyond the limit of 10 seconds checked below, so
        // the call can pass that check just by being cut off.
        sv->setDefault("/api/Bekle", RestReply(200, zarf(1)).after(60s));
        QevTestDialogService dialogs;
        Static::baglantiDurumuNotifier().setValue(true);
        QElapsedTimer sure;
        sure.start();
        QevHttp http;
        const IslemSonucu r = cagir(http.httpGet("/Bekle", {.showLoading = true}));
        QCOMPARE(r.Sonuc, 99);
        QCOMPARE(r.SonucJSON.value("hata", ""), std::string("baglanti"));
        QVERIFY(sure.elapsed() < 10000);
        QVERIFY(!Static::baglantiDurumuNotifier().value());
        const auto yukleme = dialogs.cagrilar(QStringLiteral("loading"));
        // One overlay was opened, and it must be closed although the call failed; otherwise the
        // screen would stay covered.
        QCOMPARE(yukleme.size(), size_t(1));
        QVERIFY(yukleme[0].yukleniyor && yukleme[0].yukleniyor->kapandi());

        // A body that arrives a few bytes every 100 ms for about a second.
        QTcpServer damla;
        QVERIFY(damla.listen(QHostAddress::LocalHost));
        // The ten blanks are legal before JSON and lengthen the body to 44 bytes. Cut into pieces
        // of 44 / 10 = 4 bytes, it takes 11 writes, or about 1.1 seconds at 100 ms each.
        const QByteArray govde = QByteArray(10, ' ') + zarf(1, "yavaş");
        QObject::connect(&damla, &QTcpServer::newConnection, &damla, [&damla, govde] {
            QTcpSocket *soket = damla.nextPendingConnection();
            // Owned by the socket, so the timer ends with the connection and cannot fire for a
            // socket that is gone.
            auto *zaman = new QTimer(soket);
            // -1 means that the header has not been sent; from 0 on it counts the body bytes
            // written. It is shared because both handlers below read and change it.
            auto gonderilen = std::make_shared<qsizetype>(-1);
            QObject::connect(soket, &QTcpSocket::readyRead, soket, [soket, zaman, gonderilen, govde] {
                soket->readAll();
                // A request may arrive in several parts and raise readyRead more than once. The
                // header must go out a single time, and the timer must not be started again.
                if (*gonderilen >= 0)
                    return;
                *gonderilen = 0;
                soket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                             + QByteArray::number(govde.size()) + "\r\n\r\n");
                // The pauses of 100 ms stay below the time-out of 300 ms while the whole reply
                // takes longer than it. This separates a limit on silence from a limit on total
                // time.
                zaman->start(100);
            });
            QObject::connect(zaman, &QTimer::timeout, soket, [soket, zaman, gonderilen, govde] {
                // At least one byte is sent per tick, so even a very short body would make
                // progress. mid() shortens the last piece by itself.
                const qsizetype parca = std::max<qsizetype>(1, govde.size() / 10);
                soket->write(govde.mid(*gonderilen, parca));
                *gonderilen += parca;
                if (*gonderilen >= govde.size())
                    zaman->stop();
            });
        });
        sunucuSec(QStringLiteral("http://127.0.0.1:%1").arg(damla.serverPort()));
        sure.restart();
        const IslemSonucu yavas = cagir(http.httpGet("/Yavas"));
        QCOMPARE(yavas.Sonuc, 1);
        QCOMPARE(yavas.SonucMesaji, QString::fromUtf8("yavaş"));
        QVERIFY(sure.elapsed() > 600); // longer than the time-out, and still whole
    }

    void bulkReplyKeepsPayloadAsBytesAndStreamsRows()
    {
        sunucuSec(sv->baseUrl());
        // The rows hold what a streaming reader can get wrong: escaped letters and quotes, a
        // surrogate pair, 18.0 beside 8, true, false, null, nested values and an escaped
        // backslash.
        const QByteArray govde = QByteArray("{\"Sonuc\":1,\"SonucMesaji\":\"\",\"SonucJSON\":{\"SP_LIST\":["
                                            "{\"LOGICALREF\":1,\"NAME\":\"\\u00c7ay \\\"siyah\\\"\",\"VAT\":18.0,\"ON\":true,"
                                            "\"NOTE\":null,\"X\":{\"a\":[1]}},"
                                            "{\"LOGICALREF\":2,\"NAME\":\"Ke\\u015fk\\u00fcl \\ud83d\\ude00\",\"VAT\":8,"
                                            "\"ON\":false,\"NOTE\":\"d\\\\e\",\"X\":[]}],\"ADET\":2},\"SonucJSON2\":[5]}");
        sv->setDefault("/api/malzeme/StokKartlari", RestReply(200, govde));
        QevHttp http;
        const IslemSonucu sirali = cagir(http.httpGet("/malzeme/StokKartlari"));
        const IslemSonucu akan = cagir(http.httpGet("/malzeme/StokKartlari", {.akis = true}));
        QCOMPARE(sirali.Sonuc, 1);
        QCOMPARE(akan.Sonuc, 1);
        // In streaming mode the Json fields stay null and the payload is reached through yuk,
        // which spares building the tree for a large reply.
        QVERIFY(akan.SonucJSON.is_null() && akan.SonucJSON2.is_null());
        QVERIFY(akan.yuk);
        const Json beklenen = Json::parse(govde.constData());
        QCOMPARE(sirali.SonucJSON, beklenen["SonucJSON"]);

        const QevHttpYuku &yuk = *akan.yuk;
        using Alan = QevHttpYuku::Alan;
        using Tur = QevHttpYuku::Deger::Tur;
        QVERIFY(yuk.var(Alan::SonucJSON) && yuk.var(Alan::SonucJSON2) && !yuk.var(Alan::SonucEx));
        QCOMPARE(yuk.json(Alan::SonucJSON).value(), beklenen["SonucJSON"]);
        QCOMPARE(yuk.json(Alan::SonucJSON2).value(), Json::array({5}));
        // Asking for a field the reply did not have is no error: json() still returns a value, and
        // that value is JSON null.
        QCOMPARE(yuk.json(Alan::SonucEx).value(), Json());
        QCOMPARE(yuk.json(Alan::SonucJSON, "/ADET").value(), Json(2));
        QCOMPARE(yuk.tur(Alan::SonucJSON, "/SP_LIST"), std::optional<Tur>(Tur::Liste));
        // The kind follows the spelling in the reply: 18.0 is a real and 8 an integer, even for
        // the same field in two rows.
        QCOMPARE(yuk.tur(Alan::SonucJSON, "/SP_LIST/0/VAT"), std::optional<Tur>(Tur::Gercek));
        QCOMPARE(yuk.tur(Alan::SonucJSON, "/SP_LIST/1/VAT"), std::optional<Tur>(Tur::Tamsayi));
        // A path that leads nowhere gives an empty optional, so a caller can tell "not there" from
        // a null value.
        QVERIFY(!yuk.tur(Alan::SonucJSON, "/YOK"));

        // Field by field, each value as it would be bound; rebuilt, they equal the Json form.
        Json satirlar = Json::array();
        // akit() calls the function once per row and returns an error text that is empty on
        // success. alanlar() does the same for the fields of one row; its error is turned into
        // false here, which stops the rows.
        QString hata = yuk.akit(Alan::SonucJSON, "/SP_LIST", [&](QevHttpYuku::Satir &s) {
            Json row = Json::object();
            const QString h = s.alanlar([&](std::string_view ad, const QevHttpYuku::Deger &d) {
                row[std::string(ad)] = d.json();
                return true;
            });
            satirlar.push_back(row);
            return h.isEmpty();
        });
        QCOMPARE(hata, QString());
        QCOMPARE(satirlar, beklenen["SonucJSON"]["SP_LIST"]);
        QVERIFY(satirlar[0]["VAT"].is_number_float() && satirlar[1]["VAT"].is_number_integer());

        // Whole rows, and a stop after the first.
        int n = 0;
        // The final "&& false" stops the walk whatever the row holds. n is raised once, for
        // LOGICALREF 1, and stays 1 although there are two rows; a stop asked for by the caller is
        // not reported as an error.
        hata = yuk.akit(Alan::SonucJSON, "/SP_LIST", [&](QevHttpYuku::Satir &s) {
            auto j = s.json();
            return j && (*j)["LOGICALREF"] == ++n && false;
        });
        QCOMPARE(hata, QString());
        QCOMPARE(n, 1);
        // A list of numbers.
        qint64 toplam = 0;
        // An empty path means the field itself, here the list [5]. Its rows are bare numbers, so
        // they are read with deger() and not field by field.
        QCOMPARE(yuk.akit(Alan::SonucJSON2, "", [&](QevHttpYuku::Satir &s) {
            toplam += s.deger()->tamsayi;
            return true;
        }),
                 QString());
        QCOMPARE(toplam, 5);
        // What a bulk caller must see before touching a table.
        QVERIFY(!yuk.akit(Alan::SonucJSON, "/YOK", [](QevHttpYuku::Satir &) { return true; }).isEmpty());
        // A path that is missing, a value that is no list and a field that is absent each give an
        // error text. A caller that took them for an empty list could clear a table and fill it
        // with nothing.
        QVERIFY(!yuk.akit(Alan::SonucJSON, "/ADET", [](QevHttpYuku::Satir &) { return true; }).isEmpty());
        QVERIFY(!yuk.akit(Alan::SonucEx, "", [](QevHttpYuku::Satir &) { return true; }).isEmpty());
    }

    void largeReplyIsStreamedWithinThreeTimesItsSizeWhileTheLoopTurns()
    {
        // About 250 MB of item rows, served to a program of its own that measures itself.
        QByteArray govde;
        // Reserves more than the loop will need, so a buffer of this size is not copied to a
        // larger one while it grows.
        govde.reserve(262'000'000);
        govde += "{\"Sonuc\":1,\"SonucMesaji\":\"\",\"SonucJSON\":{\"SP_ITEMS_LIST_UPDATED\":[";
        qint64 n = 0, toplam = 0;
        while (govde.size() < 250'000'000) {
            if (n)
                govde += ',';
            ++n;
            // The sum of 1 to n is compared with what the other program adds up. Together with the
            // row count it reveals rows that were lost, repeated or misread.
            toplam += n;
            const QByteArray no = QByteArray::number(n);
            govde += "{\"LOGICALREF\":" + no + ",\"CODE\":\"M-" + no + "\",\"NAME\":\"\\u00dcr\\u00fcn \\\"" + no
                     + "\\\"\",\"VAT\":18.0,\"ACTIVE\":0,\"SPECODE\":null}";
        }
        govde += "],\"SP_ITEMS_LIST_NON_INTEGRATION\":[]}}";
        sunucuSec(sv->baseUrl());
        sv->setDefault("/api/malzeme/StokKartlari", RestReply(200, govde));

        QProcess p;
        // A separate process keeps the server's own copy of the reply out of the measurement. It
        // is given this environment's root.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/" REST_PROBE_NAME), {"buyuk", env->root()});
        QVERIFY(p.waitForStarted());
        // The macro keeps this process's event loop turning while it waits. Blocking on the child
        // would stop a server that depends on that loop, and both sides would wait for each other.
        QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 240000);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(p.exitCode() == 0, qPrintable(out + QString::fromLocal8Bit(p.readAllStandardError())));
        QMap<QString, QString> olcum;
        // The output is a line of name=value pairs parted by blanks: satir=12 is stored as "12"
        // under "satir". Pieces without an equals sign, or with nothing before it, are skipped.
        for (const QString &parca : out.trimmed().split(' ')) {
            const int esit = int(parca.indexOf('='));
            if (esit > 0)
                olcum[parca.left(esit)] = parca.mid(esit + 1);
        }
        QVERIFY2(olcum.value("hata") == "yok", qPrintable(out));
        QCOMPARE(olcum.value("sonuc"), QStringLiteral("1"));
        QCOMPARE(olcum.value("jsonbos"), QStringLiteral("1")); // no tree of maps was built
        QCOMPARE(olcum.value("satir").toLongLong(), n);
        QCOMPARE(olcum.value("toplam").toLongLong(), toplam);
        // A row has two text values, CODE and NAME, while SPECODE is null, hence 2 * n.
        QCOMPARE(olcum.value("metin").toLongLong(), 2 * n);
        // The event loop turned while a worker decoded the reply.
        QVERIFY2(olcum.value("tik").toInt() > 0, qPrintable(out));
        // Converts KB to bytes and leaves out what the program used before the reply. With a peak
        // of 700000 and a base of 100000 the result is 614,400,000 bytes, within the limit of
        // about 750 million for this body.
        const qint64 ekBellek = (olcum.value("tepe").toLongLong() - olcum.value("taban").toLongLong()) * 1024;
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's own bookkeeping makes the figure meaningless
        QVERIFY2(ekBellek <= 3 * govde.size(),
                 qPrintable(QStringLiteral("%1 MB for a %2 MB reply").arg(ekBellek >> 20).arg(govde.size() >> 20)));
#endif
        qInfo("bulk reply: %lld MB at peak for a %lld MB reply", ekBellek >> 20, qint64(govde.size()) >> 20);
    }

    void reset99999DropsResettableTablesAndEndsTheProgram()
    {
        sunucuSec(sv->baseUrl());
        QVERIFY(QevSqlite::createAndOpenDatabase());
        QVERIFY(QevSqlite::exec("INSERT INTO M_USER (ID, SLSMAN_USERNAME) VALUES (?, ?)", {5, "ali"}));
        QVERIFY(QevSqlite::exec("INSERT INTO M_SETTINGS (JSON_VALUE) VALUES (?)", {"{\"A\":1}"}));
        // Closed before the other program starts, so this connection does not hold the database
        // while tables are dropped from it.
        QevSqlite::closeDatabase();
        sv->setDefault("/api/sistem/sifirla", RestReply(200, zarf(99999, "sıfırla")));

        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The program ends itself here with the call still under way: under the sanitizers
        // what that call held is no leak to report.
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        // Appended to options already set in the environment, which stay in force; leak detection
        // alone is switched off.
        ortam.insert(QStringLiteral("ASAN_OPTIONS"), ortam.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        p.setProcessEnvironment(ortam);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/" REST_PROBE_NAME), {"sifirla", env->root()});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 60000);
        const QString out = QString::fromLocal8Bit(p.readAll());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(out));
        QVERIFY2(!out.contains("DONDU"), qPrintable(out)); // the caller never got a result
        QCOMPARE(sv->requestsTo("/api/sistem/sifirla").size(), 1);

        // Opening through QevSqlite would create the dropped tables again: read the file.
        sqlite3 *db = nullptr;
        // Opened read-only, so a missing file is reported as an error and not replaced by a new,
        // empty database.
        QCOMPARE(sqlite3_open_v2(QevSqlite::databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        // Returns the first column of the first row, or -1 if there is none. With a missing table
        // the statement cannot be prepared and the step on a null statement fails too, so "no
        // table" gives -1 and stays distinct from a count of 0.
        auto sayi = [db](const char *sql) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return n;
        };
        QCOMPARE(sayi("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='M_USER'"), 0);
        QCOMPARE(sayi("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='M_ORDER_FICHE'"), 0);
        // The reset is selective: the service address and the settings survive, the latter with
        // the row inserted above, while users and orders are gone.
        QCOMPARE(sayi("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='M_SERVICE_INFO'"), 1);
        QCOMPARE(sayi("SELECT COUNT(*) FROM M_SETTINGS"), 1);
        sqlite3_close(db);
    }

    void rawRequestsGoToDeploymentAddressesAndSwallowErrors()
    {
        // One address ends with a slash and the other does not. Both must be joined to the rest of
        // the path with a single slash, giving /sms/direct and /api/v1/notifications.
        Json dagitim = {{"SMS_GECIDI_ADRESI", toStd(sv->baseUrl() + "/sms/")},
                        {"PUSH_SERVIS_ADRESI", toStd(sv->baseUrl())},
                        {"PUSH_REST_ANAHTARI", "push-anahtar"}};
        QFile f(QevDeployment::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(dagitim.dump()));
        // Closing writes the buffered text to disk, which has to happen before the file is loaded
        // below.
        f.close();
        QVERIFY(QevDeployment::yukle());
        // The gateway answers with an error on purpose: the call returns nothing to its caller, so
        // the test merely expects it to end normally.
        sv->setDefault("/sms/direct", RestReply(500, "bozuk"));
        sv->setDefault("/api/v1/notifications", RestReply(200, "{}"));

        QevHttp http;
        QCoro::waitFor(http.rawHttpGet(Json{{"to", "+905551112233"}, {"msg", "Sayın müşteri & 100+"}},
                                       "Basic c21zOnNpZnJl"));
        RestRequest sms = sv->lastRequest();
        QCOMPARE(sms.method, QByteArray("GET"));
        QCOMPARE(sms.pathText(), QStringLiteral("/sms/direct"));
        const RestFields q = sms.queryFields();
        QCOMPARE(q.size(), 2);
        // The plus sign must arrive as a plus; left unencoded in a query it could be read as a
        // blank.
        QCOMPARE(q[0], qMakePair(QStringLiteral("to"), QStringLiteral("+905551112233")));
        QCOMPARE(q[1], qMakePair(QStringLiteral("msg"), QString::fromUtf8("Sayın müşteri & 100+")));
        QCOMPARE(sms.header("Authorization"), QByteArray("Basic c21zOnNpZnJl"));
        QCOMPARE(sms.header("Content-Type"), QByteArray("application/json"));

        const QString bildirim = QString::fromUtf8("{\"app_id\":\"x\",\"contents\":{\"tr\":\"Merhaba\"}}");
        QCoro::waitFor(http.rawHttpPost(bildirim));
        RestRequest push = sv->lastRequest();
        QCOMPARE(push.method, QByteArray("POST"));
        QCOMPARE(push.pathText(), QStringLiteral("/api/v1/notifications"));
        // The client puts "Basic " before the key from the deployment file, whereas rawHttpGet
        // sends the header value exactly as its caller passed it.
        QCOMPARE(push.header("Authorization"), QByteArray("Basic push-anahtar"));
        QCOMPARE(push.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(QString::fromUtf8(push.body), bildirim);

        // Nobody listening, or no address configured: the calls end quietly.
        sv.reset();
        QCoro::waitFor(http.rawHttpPost(bildirim));
        QCoro::waitFor(http.rawHttpGet(Json{{"to", "1"}}, "x"));
        QFile::remove(QevDeployment::dosyaYolu());
        QevDeployment::yukle();
        QCoro::waitFor(http.rawHttpGet(Json::object(), "x"));
        QCoro::waitFor(http.rawHttpPost(bildirim));
    }

    // Every secret carries the same marker: the token, the password, the form value and the body
    // of the token reply. One search per line then finds a leak of any of them.
    void secretsAndFormBodiesNeverReachTheLog()
    {
        sunucuSec(sv->baseUrl());
        tokenYaz("GIZLI-TOKEN-1");
        kullaniciGir(Json{{"ID", 4}, {"SLSMAN_USERNAME", "ali"}, {"SLSMAN_PASSWORD", "GIZLI-PAROLA"}});
        // The first call is refused, posts the password to /token and fails on a reply that is no
        // JSON. The second fails while its own reply is decoded. So both places that log an error
        // are reached with secrets at hand.
        sv->setDefault("/api/Belge/Gonder", RestReply(401));
        sv->setDefault("/token", RestReply(200, "<html>GIZLI-YANIT</html>"));
        sv->setDefault("/api/Belge/Diger", RestReply(200, "<html>bozuk</html>"));
        // The list is static and may still hold lines caught earlier, so it is emptied first.
        LogYakalayici::satirlar().clear();
        {
            // Catching ends with this block, before the lines are examined, so the list cannot
            // grow while the loop below walks through it.
            LogYakalayici yakala;
            QevHttp http;
            QCOMPARE(cagir(http.httpPost("/Belge/Gonder", {{"kart", "GIZLI-KART"}})).Sonuc, 99);
            QCOMPARE(cagir(http.httpPost("/Belge/Diger", {{"kart", "GIZLI-KART"}})).Sonuc, 99);
        }
        QVERIFY(!LogYakalayici::satirlar().isEmpty()); // the failures were logged ...
        for (const QString &satir : LogYakalayici::satirlar())
            QVERIFY2(!satir.contains("GIZLI"), qPrintable(satir)); // ... without a secret
    }
};

QEV_TEST_CLASS(QevHttpTest)
#include "qevhttptest.moc"
