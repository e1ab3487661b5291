// The demo server's calls before sign-in and its sign-in, over real HTTP on loopback;
// the application's own REST client gets through the token exchange against it.
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "demoistemci.h"
#include "demokolonkontrol.h"
#include "demosunucu.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Qt Test runs init and cleanup around each test function and around each row of a data-driven
// one, so a request stored or a reset done in one run cannot reach the next. Before sign-in the
// client keeps kullaniciId at -1, and the /api addresses then end in client_id=-1.
class DemoIlkKurulumTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    // Holds the server's database file, so it has to outlive sunucu. The members are declared in
    // the order they are created, and their implicit destruction therefore runs in the same order
    // as cleanup.
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    std::unique_ptr<DemoIstemci> istemci;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        // A failed start leaves init here with the server's own reason, before a client is made
        // for an address nobody answers.
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        istemci = std::make_unique<DemoIstemci>(sunucu->adres());
    }
    void cleanup()
    {
        // Reverse order of creation: the client goes before the server it talks to, and the server
        // before the folder, because QTemporaryDir deletes its contents when destroyed.
        istemci.reset();
        sunucu.reset();
        dizin.reset();
        env.reset();
    }

    void demoTalebiKaydedilirVeDemoKullanicisiDoner()
    {
        // Sent without a token. The Turkish letters test the form encoding as well: "Işık" travels
        // as I%C5%9F%C4%B1k and has to come back whole in the stored request below.
        const DemoYanit y = istemci->apiPost("/NoAuth/DemoAyarla",
                                             {{"alici_eposta", "ayse@ornek.example"},
                                              {"iletisim_tel", "0555 000 00 00"},
                                              {"yetkili", "Ayşe Işık"},
                                              {"firma_unvan", "Güneş Şekerleme"}});
        QCOMPARE(y.durum, 200);
        QCOMPARE(y.sonuc(), 1);
        // A reference into y, or to a shared null value when the reply has no SonucJSON. The
        // object check has to come before the lookups by key, which a null value does not support.
        const Json &k = y.veri();
        QVERIFY(k.is_object());
        QCOMPARE(k["SLSMAN_USERNAME"], Json("demo"));
        QCOMPARE(k["SLSMAN_PASSWORD"], Json("demo"));
        QCOMPARE(k["ID"], Json(3));
        QVERIFY2(k["OZELLIK_JSON"].is_string(), "the properties travel as JSON text");
        // The checker takes a list of rows and reports an empty one as a misfit, so the single
        // user is wrapped in an array.
        const QString uyum = kolonlariDenetle(Json::array({k}), "M_USER");
        QVERIFY2(uyum.isEmpty(), qPrintable(uyum));

        // Read straight from the server's database and not through a route. Exactly one request is
        // expected because this run began with a new file.
        const Json talepler = sunucu->veritabani().demoTalepleri();
        QCOMPARE(talepler.size(), size_t(1));
        QCOMPARE(talepler[0]["yetkili"], Json("Ayşe Işık"));
        QCOMPARE(talepler[0]["firma_unvan"], Json("Güneş Şekerleme"));
        QCOMPARE(talepler[0]["iletisim_tel"], Json("0555 000 00 00"));
    }

    void servisAdresleriBuSunucuyuGosterir()
    {
        const DemoYanit y = istemci->apiGet("/NoAuth/ServisAdresleri");
        QCOMPARE(y.sonuc(), 1);
        // Guards the [0] lookups that follow; indexing past the end of a constant Json array is
        // undefined.
        QCOMPARE(y.veri().size(), size_t(1));
        QCOMPARE(y.veri()[0]["Adres"], Json(toStd(sunucu->adres())));
        QVERIFY(y.veri()[0]["ServisTanimi"].is_string());
        const QString uyum = kolonlariDenetle(y.veri(), "M_SERVICE_INFO");
        QVERIFY2(uyum.isEmpty(), qPrintable(uyum));
    }

    void personellerOturumsuzVeTabloyaUyar()
    {
        const DemoYanit y = istemci->apiGet("/NoAuth/Personeller");
        QCOMPARE(y.sonuc(), 1);
        QCOMPARE(y.veri().size(), size_t(3));
        QStringList adlar;
        for (const Json &k : y.veri())
            adlar << toQString(k["SLSMAN_USERNAME"].get<std::string>());
        // The comparison includes the order. The sign-in test at the end takes index 1 of this
        // list as "ahmet", so a reordered list would sign in somebody else.
        QCOMPARE(adlar, QStringList({"yonetici", "ahmet", "demo"}));
        const QString uyum = kolonlariDenetle(y.veri(), "M_USER");
        QVERIFY2(uyum.isEmpty(), qPrintable(uyum));
    }

    void token_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<int>("durum");
        QTest::newRow("doğru") << "password" << "ahmet" << "ahmet123" << 200;
        QTest::newRow("yanlış şifre") << "password" << "ahmet" << "yanlis" << 400;
        // The password is right and the name differs in one capital, so the refusal shows that
        // user names are matched case-sensitively.
        QTest::newRow("büyük harf farkı") << "password" << "Ahmet" << "ahmet123" << 400;
        QTest::newRow("bilinmeyen kullanıcı") << "password" << "mehmet" << "ahmet123" << 400;
        QTest::newRow("boş") << "password" << "" << "" << 400;
        // The credentials are valid here, which leaves the grant type as the sole ground for
        // refusal.
        QTest::newRow("başka yetki türü") << "client_credentials" << "ahmet" << "ahmet123" << 400;
    }
    void token()
    {
        QFETCH(QString, tur);
        QFETCH(QString, ad);
        QFETCH(QString, sifre);
        QFETCH(int, durum);
        // Goes through post and not apiPost, as /token lies outside /api and takes no client_id.
        const DemoYanit y = istemci->post("/token", {{"grant_type", tur}, {"username", ad}, {"password", sifre}});
        QCOMPARE(y.durum, durum);
        // One comparison covers both directions: a token has to be there on 200 and has to be
        // absent on 400. A body that is not JSON contains neither key and fails the error check.
        QCOMPARE(y.govde.contains("access_token"), durum == 200);
        if (durum != 200)
            QVERIFY(y.govde.contains("error"));
    }

    void oturumGerekenCagrilar_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<bool>("post");
        QTest::newRow("depolar") << "/tanimlamalar/depolar" << false;
        QTest::newRow("müşteriler") << "/Musteri/Cariler" << true;
        QTest::newRow("belge yükleme") << "/Belge/SiparisKaydet" << true;
        QTest::newRow("sıfırlama") << "/sistem/sifirla" << false;
    }
    void oturumGerekenCagrilar()
    {
        QFETCH(QString, yol);
        QFETCH(bool, post);
        // Both POST routes get the same form. Its order list is "[]", so the upload succeeds with
        // no order to add.
        auto cagir = [&](const QString &tok) {
            return post ? istemci->apiPost(yol, {{"eklenecek_siparisler", "[]"}, {"kontrol", "false"}, {"specode_2", ""}}, tok)
                        : istemci->apiGet(yol, tok);
        };
        // An empty token sends no Authorization header at all, while the made-up one below sends a
        // header with an unknown value. Both have to end in 401.
        QCOMPARE(cagir({}).durum, 401);
        QCOMPARE(cagir("uydurma").durum, 401);
        // Set before the signed-in call because the address is built from it at call time:
        // /tanimlamalar/depolar now ends in ?client_id=2. The token request does not use it.
        istemci->kullaniciId = 2;
        const DemoYanit y = cagir(istemci->token("ahmet", "ahmet123"));
        QCOMPARE(y.durum, 200);
        QCOMPARE(y.sonuc(), 1);
    }

    void yollarBuyukKucukHarfAyirmaz()
    {
        const QString tok = istemci->token("yonetici", "yonetici123");
        // Uses get with the full path written out, since apiGet would put its own lower-case /api
        // in front and the prefix would go untested.
        QCOMPARE(istemci->get("/API/TANIMLAMALAR/DEPOLAR?client_id=1", tok).sonuc(), 1);
        QCOMPARE(istemci->get("/api/Tanimlamalar/Depolar?client_id=1", tok).sonuc(), 1);
        QCOMPARE(istemci->get("/api/Tanimlamalar/Yok?client_id=1", tok).durum, 404);
        // The path exists but is served for GET, hence 405, whereas the unknown path above gives
        // 404.
        QCOMPARE(istemci->apiPost("/tanimlamalar/depolar", {}, tok).durum, 405);
    }

    // The application's client meets 401, fetches a token with the stored user's
    // credentials and repeats the call.
    void uygulamaIstemcisiTokenAlipDevamEder()
    {
        // The service address and the personnel record are stored before the client is made.
        // QevHttp is handed nothing but a path, so it has to find both in local storage.
        QVERIFY(QCoro::waitFor(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}, {"Varsayilan", 0}})));
        const DemoYanit personel = istemci->apiGet("/NoAuth/Personeller");
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", toQString(personel.veri()[1].dump()))));

        QevHttp http;
        // waitFor spins an event loop until the coroutine ends, which lets the server answer on
        // this same thread.
        const IslemSonucu s = QCoro::waitFor(http.httpGet("/tanimlamalar/depolar"));
        QCOMPARE(s.Sonuc, std::optional<qint64>(1));
        QCOMPARE(s.SonucJSON.size(), size_t(4));
        // One token request and two calls of the route: the first is refused with 401, the second
        // carries the token. A third call would mean that the client retried again.
        QCOMPARE(sunucu->http().requestsTo("/token").size(), 1);
        QCOMPARE(sunucu->http().requestsTo("/api/tanimlamalar/depolar").size(), 2);
    }
};

QEV_TEST_CLASS(DemoIlkKurulumTest)
#include "demoilkkurulumtest.moc"
