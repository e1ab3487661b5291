// The e-receipt taxpayer check against the REST stand-in over real HTTP on loopback.
#include "classes/qevboolnotifier.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"

#include <QTcpServer>
#include <QTest>
#include <memory>

namespace {

const QString kontrolYolu = QStringLiteral("/eAdisyon/ValidateGibUser");
const QString tokenYolu = QStringLiteral("/token");

Json sor(QevHttp &http, const QString &soru, bool showLoading = false)
{
    return QCoro::waitFor(http.httpPostEAdisyon(soru, showLoading));
}

// A null and an empty QString compare equal, so a cleared token matches QString() in either form.
QString depodakiToken() { return QevLocalStorage().getLocalStorage(QStringLiteral("tokenEadisyon")); }

RestReply tokenCevabi(const char *token) { return RestReply::json(Json{{"access_token", token}}); }

const Json mukellefCevabi = Json::array({Json{{"identifier", "1234567890"}, {"isGibUser", true}}});

// A Qt message handler is a plain function pointer and cannot capture anything, so the caught
// lines live in a static list. It outlives each test and must be cleared before use.
QStringList &logSatirlari()
{
    static QStringList s;
    return s;
}
void logYakala(QtMsgType, const QMessageLogContext &, const QString &msg) { logSatirlari().append(msg); }

} // namespace

class EAdisyonTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;

    void tokenYaz(const QString &t)
    {
        QCoro::waitFor(QevLocalStorage().setLocalStorageString(QStringLiteral("tokenEadisyon"), t));
    }
    // Takes Json rather than text so that a test can store an address of the wrong type, as with
    // the number 5. The space and the & in the password would come out changed from a form body
    // that was not encoded.
    void servisAyarla(const Json &adres)
    {
        Json &sistem = Static::ayarlarJsonSistem();
        sistem["E_ADISYON_API_SERVIS_ADRESI"] = adres;
        sistem["E_ADISYON_API_KULLANICI_ADI"] = "eadisyon-kullanici";
        sistem["E_ADISYON_API_SIFRE"] = "Gizli Parola&1";
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        sv = std::make_unique<RestDouble>();
        QVERIFY(sv->isListening());
        servisAyarla(toStd(sv->baseUrl()));
    }
    void cleanup()
    {
        sv.reset();
        env.reset();
    }

    void checkPostsJsonWithItsOwnBearerToken()
    {
        tokenYaz(QStringLiteral("ead-tok-1"));
        // The maker's server token must not travel to the e-receipt service.
        QCoro::waitFor(QevLocalStorage().setLocalStorageString(QStringLiteral("token"), QStringLiteral("rest-tok")));
        sv->setDefault(kontrolYolu, RestReply::json(mukellefCevabi));
        // Starts as false so that the true at the end can only come from this call.
        Static::baglantiDurumuNotifier().setValue(false);

        QevHttp http;
        QCOMPARE(http.servisAdresGetirEAdisyon().value(), sv->baseUrl() + kontrolYolu);
        // The Turkish letters make characters and bytes differ, so comparing with toUtf8() shows
        // that the question goes out byte for byte, without being parsed and rewritten.
        const QString soru = QString::fromUtf8("[{\"identifier\":\"1234567890\",\"unvan\":\"Şişli\"}]");
        QCOMPARE(sor(http, soru), mukellefCevabi);

        QCOMPARE(sv->requestCount(), 1);
        const RestRequest r = sv->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.pathText(), kontrolYolu);
        QVERIFY(!r.hasQuery);
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer ead-tok-1"));
        QVERIFY(r.hasHeader("content-type"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.body, soru.toUtf8());
        QVERIFY(Static::baglantiDurumuNotifier().value());
        QCOMPARE(http.eAdisyonHataSayisi(), 0);
    }

    // Expected path: question without a token, its 200 discarded, token fetched, same question
    // again with the new token, whose answer is returned.
    void withoutTokenFetchesOneByPasswordGrantAndAsksAgain()
    {
        // Even a 200 to a question sent without a token counts as not authorised.
        sv->enqueue(kontrolYolu, RestReply::json(Json{{"ignored", true}}));
        sv->enqueue(kontrolYolu, RestReply::json(mukellefCevabi));
        sv->setDefault(tokenYolu, tokenCevabi("yeni-token"));

        QevHttp http;
        QCOMPARE(sor(http, QStringLiteral("[]")), mukellefCevabi);

        const QList<RestRequest> sorular = sv->requestsTo(kontrolYolu);
        QCOMPARE(sorular.size(), 2);
        // With nothing stored the header is still sent, holding only the word Bearer.
        QCOMPARE(sorular[0].header("Authorization"), QByteArray("Bearer"));
        QCOMPARE(sorular[1].header("Authorization"), QByteArray("Bearer yeni-token"));
        QCOMPARE(sorular[1].body, QByteArray("[]"));

        const QList<RestRequest> tokenlar = sv->requestsTo(tokenYolu);
        QCOMPARE(tokenlar.size(), 1);
        const RestRequest t = tokenlar.first();
        QCOMPARE(t.method, QByteArray("POST"));
        QVERIFY(!t.hasHeader("Authorization"));
        QVERIFY(t.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        QCOMPARE(t.fieldNames(), QStringList({"grant_type", "username", "password"}));
        QCOMPARE(t.field("grant_type"), QStringLiteral("password"));
        QCOMPARE(t.field("username"), QStringLiteral("eadisyon-kullanici"));
        QCOMPARE(t.field("password"), QStringLiteral("Gizli Parola&1"));
        QCOMPARE(depodakiToken(), QStringLiteral("yeni-token"));
        QCOMPARE(http.eAdisyonHataSayisi(), 0);
    }

    // Three refusals are the limit: question 1 fails, token, question 2 fails, token, question 3
    // fails, and the call gives up. That makes 3 questions and 2 token requests; the last refusal
    // fetches no token but clears the stored one and the counter.
    void thirdRefusalAnswersTheTokenMapAndStartsAgain()
    {
        tokenYaz(QStringLiteral("eski"));
        sv->setDefault(kontrolYolu, RestReply(401));
        sv->setDefault(tokenYolu, tokenCevabi("reddedilen"));

        QevHttp http;
        const Json beklenen = Json{{"code", "401"}, {"message", "token alınamadı"}};
        QCOMPARE(sor(http, QStringLiteral("{}")), beklenen);
        QCOMPARE(sv->requestsTo(kontrolYolu).size(), 3);
        QCOMPARE(sv->requestsTo(tokenYolu).size(), 2);
        QCOMPARE(http.eAdisyonHataSayisi(), 0);
        QCOMPARE(depodakiToken(), QString());

        // The next call on the same client has its full tries again.
        sv->clearRequests();
        // The stored token is now empty, so this run starts with an unauthorised question and
        // still ends at the same 3 and 2.
        QCOMPARE(sor(http, QStringLiteral("{}")), beklenen);
        QCOMPARE(sv->requestsTo(kontrolYolu).size(), 3);
        QCOMPARE(sv->requestsTo(tokenYolu).size(), 2);
    }

    // Each round is a 401, a token and a good answer. If a success did not put the counter back to
    // 0, the refusal in round 3 would count as the third and end that call with the 401 map.
    void successEndsTheRunOfRefusals()
    {
        // A long-lived client whose token expires now and then: every refresh works.
        tokenYaz(QStringLiteral("eski"));
        sv->setDefault(tokenYolu, tokenCevabi("taze"));
        QevHttp http;
        for (int i = 1; i <= 4; ++i) {
            sv->enqueue(kontrolYolu, RestReply(401));
            sv->enqueue(kontrolYolu, RestReply::json(Json{{"cagri", i}}));
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            QCOMPARE(sor(http, QStringLiteral("{}")), (Json{{"cagri", i}}));
            QCOMPARE(http.eAdisyonHataSayisi(), 0);
        }
        QCOMPARE(sv->requestsTo(tokenYolu).size(), 4);
        QCOMPARE(sv->requestsTo(kontrolYolu).size(), 8);
    }

    // Each row is a different failure with one expected outcome: code 850 as text, an emptied
    // token and the connection flag down.
    void errorsAnswer850AndClearTheToken_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::newRow("address not a text") << "adresSayi";
        QTest::newRow("address missing") << "adresYok";
        QTest::newRow("address empty") << "adresBos";
        QTest::newRow("nothing listening") << "kapaliPort";
        QTest::newRow("answer not JSON") << "jsonDegil";
        QTest::newRow("answer not UTF-8") << "utf8Degil";
        QTest::newRow("token reply not JSON") << "tokenJsonDegil";
        QTest::newRow("connection dropped") << "dusen";
    }
    void errorsAnswer850AndClearTheToken()
    {
        QFETCH(QString, durum);
        tokenYaz(QStringLiteral("saklanan"));
        if (durum == "adresSayi") {
            servisAyarla(5);
        } else if (durum == "adresYok") {
            Static::ayarlarJsonSistem().erase("E_ADISYON_API_SERVIS_ADRESI");
        } else if (durum == "adresBos") {
            servisAyarla("");
        } else if (durum == "kapaliPort") {
            // listen() without a port lets the system pick a free one; closing it again leaves a
            // port number with no listener, so the connection fails.
            QTcpServer gecici;
            QVERIFY(gecici.listen(QHostAddress::LocalHost));
            const quint16 port = gecici.serverPort();
            gecici.close();
            servisAyarla(toStd(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        } else if (durum == "jsonDegil") {
            sv->setDefault(kontrolYolu, RestReply::text(QStringLiteral("<html>Hata</html>")));
        } else if (durum == "utf8Degil") {
            // The bytes ff and fe occur in no valid UTF-8 text, so parsing fails although the
            // status is 200.
            sv->setDefault(kontrolYolu, RestReply(200, QByteArray("[\"\xff\xfe\"]")));
        } else if (durum == "tokenJsonDegil") {
            // The 401 is needed to make the client ask for a token, whose reply is then the one
            // that cannot be parsed.
            sv->setDefault(kontrolYolu, RestReply(401));
            sv->setDefault(tokenYolu, RestReply::text(QStringLiteral("bakımda")));
        } else if (durum == "dusen") {
            sv->setDefault(kontrolYolu, RestReply::dropped());
        }
        // Starts as true, the opposite of the success test, so the false below must be set by the
        // failing call.
        Static::baglantiDurumuNotifier().setValue(true);

        QevHttp http;
        QCOMPARE(sor(http, QStringLiteral("{}")), (Json{{"code", "850"}}));
        QCOMPARE(depodakiToken(), QString());
        QVERIFY(!Static::baglantiDurumuNotifier().value());
    }

    void overlayClosedOnceWhicheverWayTheCallEnds_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::newRow("answer") << "cevap";
        QTest::newRow("refused three times") << "ret";
        QTest::newRow("error") << "hata";
    }
    void overlayClosedOnceWhicheverWayTheCallEnds()
    {
        QFETCH(QString, durum);
        QevTestDialogService dialogs;
        tokenYaz(QStringLiteral("tok"));
        sv->setDefault(tokenYolu, tokenCevabi("tok"));
        if (durum == "cevap")
            sv->setDefault(kontrolYolu, RestReply::json(mukellefCevabi));
        else if (durum == "ret")
            sv->setDefault(kontrolYolu, RestReply(401));
        else
            sv->setDefault(kontrolYolu, RestReply::text(QStringLiteral("yok")));

        QevHttp http;
        sor(http, QStringLiteral("{}"), true);
        const auto acilan = dialogs.cagrilar(QStringLiteral("loading"));
        // One overlay even in the refused row, where three questions and two token requests run:
        // it belongs to the whole call, not to each try.
        QCOMPARE(int(acilan.size()), 1);
        QVERIFY(acilan.front().yukleniyor->kapandi());

        // Without showLoading nothing is asked for.
        dialogs.temizle();
        sor(http, QStringLiteral("{}"));
        QVERIFY(dialogs.cagrilar(QStringLiteral("loading")).empty());
    }

    void neitherPasswordNorTokensReachTheLog()
    {
        tokenYaz(QStringLiteral("saklanan-token-42"));
        // One refusal first makes all the secrets travel: the stored token, the password in the
        // grant and the new token with the second question. The default reply then fails to parse,
        // which takes the call through its error path.
        sv->enqueue(kontrolYolu, RestReply(401));
        sv->setDefault(tokenYolu, tokenCevabi("gelen-token-43"));
        sv->setDefault(kontrolYolu, RestReply::text(QStringLiteral("<html/>")));
        logSatirlari().clear();
        const QtMessageHandler onceki = qInstallMessageHandler(&logYakala);
        QevHttp http;
        const Json cevap = sor(http, QStringLiteral("{\"vkn\":\"11111111111\"}"));
        // The earlier handler is put back before the first check, because a failing QCOMPARE
        // returns from the function at once and would leave logYakala installed for later tests.
        qInstallMessageHandler(onceki);
        QCOMPARE(cevap, (Json{{"code", "850"}}));
        // With no captured lines the loop would pass without checking anything.
        QVERIFY(!logSatirlari().isEmpty());
        for (const QString &satir : logSatirlari()) {
            QVERIFY2(!satir.contains(QStringLiteral("Gizli Parola")), qPrintable(satir));
            // The part shared by both tokens, saklanan-token-42 and gelen-token-43.
            QVERIFY2(!satir.contains(QStringLiteral("token-4")), qPrintable(satir));
            QVERIFY2(!satir.contains(QStringLiteral("11111111111")), qPrintable(satir));
        }
    }
};

QEV_TEST_CLASS(EAdisyonTest)
#include "eadisyontest.moc"
