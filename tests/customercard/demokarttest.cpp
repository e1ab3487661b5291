// The demo server's customer card, group-company, shipping-address and taxpayer routes
// over real HTTP, as the card form and the address form call them.
#include "demosunucu.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {

// One HTTP reply cut down to its status code and parsed body. Status 0 means that no HTTP answer
// came, because the missing attribute converts to 0.
struct Yanit
{
    int durum = 0;
    Json govde;
    // Gives -1 when the body is not an object or has no result code, so an unparsable reply fails
    // the comparison in the test instead of throwing here.
    int sonuc() const { return govde.is_object() && govde.contains("Sonuc") ? govde["Sonuc"].get<int>() : -1; }
    // The lookup is a const one and needs the key to be present, so use it only on replies in the
    // /api envelope. The reference points into this object; taken from a temporary, as in
    // api(...).veri().size(), it lasts to the end of that expression.
    const Json &veri() const { return govde["SonucJSON"]; }
};

} // namespace

// Each test function gets its own server on a fresh database, which is why the tests can name the
// reference a new row will receive, such as 508 or 804.
class DemoKartTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Declared before the server, so that on destruction too the directory outlives the database
    // file opened in it.
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    QNetworkAccessManager nam;
    QString tok;

    // Turns the asynchronous reply into a blocking call by running a nested event loop until the
    // reply has finished. Refusals such as 401 finish as well, so their status can be compared. A
    // body that is not JSON becomes a discarded value, not an exception.
    Yanit bekle(QNetworkReply *r)
    {
        QEventLoop dongu;
        connect(r, &QNetworkReply::finished, &dongu, &QEventLoop::quit);
        dongu.exec();
        Yanit y;
        y.durum = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        y.govde = Json::parse(r->readAll().toStdString(), nullptr, false);
        r->deleteLater();
        return y;
    }
    // A given body is sent as it is and the field list is then ignored; the form encoding is built
    // only when the body is empty. An empty token sends no Authorization header, which the token
    // request itself relies on.
    Yanit post(const QString &yol, const QList<QPair<QString, QString>> &alanlar, const QString &token,
               QByteArray govde = {}, QByteArray tur = "application/x-www-form-urlencoded")
    {
        QNetworkRequest istek(QUrl(sunucu->adres() + yol));
        istek.setHeader(QNetworkRequest::ContentTypeHeader, tur);
        if (!token.isEmpty())
            istek.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        if (govde.isEmpty()) {
            QUrlQuery q;
            // The value is percent-encoded beforehand because QUrlQuery leaves a plus sign alone,
            // and a form decoder would read it as a space. A "+" travels as "%2B", and an "&"
            // inside the JSON does not split the field.
            for (const auto &[ad, deger] : alanlar)
                q.addQueryItem(ad, QString::fromUtf8(QUrl::toPercentEncoding(deger)));
            govde = q.toString(QUrl::FullyEncoded).toUtf8();
        }
        return bekle(nam.post(istek, govde));
    }
    // An empty string stands for a refused sign-in, so callers check for it before using the
    // token.
    QString token(const QString &ad, const QString &sifre)
    {
        const Yanit y = post(QStringLiteral("/token"),
                             {{"grant_type", "password"}, {"username", ad}, {"password", sifre}}, {});
        return y.govde.is_object() && y.govde.contains("access_token")
                   ? toQString(y.govde["access_token"].get<std::string>())
                   : QString();
    }
    Yanit api(const QString &yol, const QList<QPair<QString, QString>> &alanlar)
    {
        return post(QStringLiteral("/api") + yol, alanlar, tok);
    }

private Q_SLOTS:
    // The order matters: the environment comes first, the directory must exist before the server
    // opens its file there, and the token can be asked for only once the server is listening.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        tok = token(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QVERIFY(!tok.isEmpty());
    }
    // Runs backwards through init, so the server lets go of the database before the directory
    // holding it is removed.
    void cleanup()
    {
        sunucu.reset();
        dizin.reset();
        env.reset();
    }

    void groupCompaniesAndCodeProposal()
    {
        Yanit y = api(QStringLiteral("/Musteri/GrupSirketleri"), {{"aranan", "kaya"}});
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(y.veri().size(), size_t(1));
        QCOMPARE(y.veri()[0]["CODE"], Json("120.01.001"));
        // An empty search text does not mean "no match": it gives seven companies where "kaya"
        // gives one.
        QCOMPARE(api(QStringLiteral("/Musteri/GrupSirketleri"), {{"aranan", ""}}).veri().size(), size_t(7));

        // The answer is a list with one complete code, prefix included. For "120.01." it is
        // 120.01.004, which leaves 120.01.005 free for the save test.
        y = api(QStringLiteral("/Musteri/CariSonEklenenKodGetir"), {{"code", "120.01."}, {"cardType", "-1"}});
        QCOMPARE(y.veri(), Json::array({"120.01.004"}));
        y = api(QStringLiteral("/Musteri/CariSonEklenenKodGetir"), {{"code", "600."}, {"cardType", "3"}});
        QCOMPARE(y.veri(), Json::array({"600.000"}));
    }

    void cardSaveReachesTheDownload()
    {
        const Json yeni{{"PK_ID", nullptr}, {"LOGICALREF", -1}, {"CODE", "120.01.005"}, {"DEFINITION_", "Yeni Market"},
                        {"TAXNR", "1112223334"}, {"COUNTRY", "Türkiye"}};
        Yanit y = api(QStringLiteral("/Musteri/CariEkleGuncelle"), {{"cari_json", toQString(yeni.dump())}});
        QCOMPARE(y.sonuc(), 1);
        // 508 is the reference the server gives the first card added to the fresh database; the -1
        // that was sent is not stored as the key.
        const auto kayitli = sunucu->veritabani().kayit("cari", 508);
        QVERIFY(kayitli);
        QCOMPARE((*kayitli)["DEFINITION_"], Json("Yeni Market"));
        // A code of another card and an empty title are refused.
        Json ikinci = yeni;
        ikinci["DEFINITION_"] = "Başka";
        QCOMPARE(api(QStringLiteral("/Musteri/CariEkleGuncelle"), {{"cari_json", toQString(ikinci.dump())}}).sonuc(), 3);
        // The code is free again here, so the empty title is the only ground left for refusal, and
        // it has its own result, 2 instead of 3.
        ikinci["CODE"] = "120.01.006";
        ikinci["DEFINITION_"] = "";
        QCOMPARE(api(QStringLiteral("/Musteri/CariEkleGuncelle"), {{"cari_json", toQString(ikinci.dump())}}).sonuc(), 2);
        // An edit keeps what it does not send.
        const Json duzenle{{"LOGICALREF", 501}, {"CODE", "120.01.001"}, {"DEFINITION_", "Kaya Market A.Ş."}, {"TELNRS1", nullptr}};
        QCOMPARE(api(QStringLiteral("/Musteri/CariEkleGuncelle"), {{"cari_json", toQString(duzenle.dump())}}).sonuc(), 1);
        const auto kaya = sunucu->veritabani().kayit("cari", 501);
        QCOMPARE((*kaya)["DEFINITION_"], Json("Kaya Market A.Ş."));
        // The phone was sent as null, not left out, and still survives: a null counts as not sent.
        QCOMPARE((*kaya)["TELNRS1"], Json("0312 215 10 20"));
    }

    void addressSaveIsListedAgain()
    {
        Json adres{{"PK_ID", nullptr}, {"LOGICALREF", 0}, {"CLIENTREF", 502}, {"CODE", "D1"}, {"NAME", "Yıldız Depo"},
                   {"ACTIVE", nullptr}, {"DEFAULTFLG", nullptr}};
        QCOMPARE(api(QStringLiteral("/Musteri/SevkadresiEkleGuncelle"), {{"adresJson", toQString(adres.dump())}}).sonuc(), 1);
        const auto kayit = sunucu->veritabani().kayit("sevk_adresi", 804);
        QVERIFY(kayit);
        // ACTIVE went out as null and is stored as 0, the value the address list test uses for
        // addresses that are shown.
        QCOMPARE((*kayit)["ACTIVE"], Json(0));
        QCOMPARE((*kayit)["CLIENTREF"], Json(502));
        adres["CLIENTREF"] = 999;
        QCOMPARE(api(QStringLiteral("/Musteri/SevkadresiEkleGuncelle"), {{"adresJson", toQString(adres.dump())}}).sonuc(), 2);
        // The known customer is put back first, so that the empty code alone causes this second
        // refusal.
        adres["CLIENTREF"] = 502;
        adres["CODE"] = "";
        QCOMPARE(api(QStringLiteral("/Musteri/SevkadresiEkleGuncelle"), {{"adresJson", toQString(adres.dump())}}).sonuc(), 2);
    }

    // The e-invoice service: its own user gets a token; the sample customers that take
    // e-invoices are registered, others are not; a sign-in token of the ERP is refused.
    void taxpayerCheck()
    {
        const QString eTok = token(QStringLiteral("demo-eadisyon"), QStringLiteral("demo-eadisyon-sifre"));
        QVERIFY(!eTok.isEmpty());
        const QString yol = QStringLiteral("/eAdisyon/ValidateGibUser");
        const QByteArray govde = R"({"IdentifierList":["5230012345"]})";
        Yanit y = post(yol, {}, eTok, govde, "application/json");
        QCOMPARE(y.durum, 200);
        // This service answers with a bare array, one entry per identifier and without the result
        // envelope, so the body is read directly.
        QCOMPARE(y.govde[0]["Invoice"], Json(1));
        QCOMPARE(y.govde[0]["InvoiceGbList"][0]["Title"], Json("Kaya Market Ltd. Şti."));
        y = post(yol, {}, eTok, R"({"IdentifierList":["2140056789"]})", "application/json");
        QCOMPARE(y.govde[0]["Invoice"], Json(0));
        // Body and route equal the accepted request above; only the token differs, so the 401 can
        // come from nothing else.
        QCOMPARE(post(yol, {}, tok, govde, "application/json").durum, 401);
    }
};

QEV_TEST_CLASS(DemoKartTest)
#include "demokarttest.moc"
