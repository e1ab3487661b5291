// The web store's settings map: the defaults of the eight sections (a golden file), the
// server's map laid over them (missing keys, values of another kind, unknown keys, a
// partial topic), a load that fails or cannot be read, and the save of the whole map.
#include "classes/qevdeployment.h"
#include "demosunucu.h"
#include "pages/ayarlar/ayarvantelback.h"
#include "qevtestregistry.h"
#include "yonetimfixture.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

using namespace yonetimtest;

namespace {

// Reads the expected value from the Qt resources compiled into the test. A missing file gives a
// null Json, and malformed text gives a discarded value, since exceptions are switched off in the
// parse. Neither is an object, so the caller's is_object check catches both cases.
Json golden(const char *ad)
{
    QFile f(QStringLiteral(":/golden/") + QLatin1String(ad));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(f.readAll().toStdString(), nullptr, false);
}

} // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so a server
// answer set in one test does not reach the next. The tests read the map with ayarGetir, lay it
// over varsayilanAyarlar with birlestir, and send it back with ayarKaydet.
class AyarVantelTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        // The first address comes back in theServersMapIsLaidOverTheDefaults as
        // sanalPos.sipay.odemeUrl, because the server's map there leaves that key out. Change both
        // places together.
        QVERIFY(Ortam::dagitimaEkle(Json{{"SIPAY_ODEME_ADRESI", "https://odeme.example.test/ccpayment/api/paySmart3D"},
                                         {"AKBANK_3D_ADRESI", "https://banka.example.test/fim/est3Dgate"}}));
    }
    void cleanup() { t.kapat(); }

    void defaultsHoldEveryKeyInOrder()
    {
        Json beklenen = golden("vantel-varsayilan.json");
        QVERIFY(beklenen.is_object());
        const std::string konu = toStd(AyarVantelBack::anasayfaKonuMetni());
        // The golden file does not fix the topic text; it is filled in from the code under test.
        // Without this check an empty text would match itself and pass.
        QVERIFY(!konu.empty());
        // The loop variable hides the fixture member t inside the loop, so the fixture cannot be
        // reached there.
        for (const char *t : {"topic1", "topic2", "topic3", "topic4"}) {
            beklenen["anasayfa"][t]["content"] = konu;
            beklenen["anasayfa"][t]["webContent"] = konu;
        }
        const Json v = AyarVantelBack::varsayilanAyarlar();
        // Comparing the printed text is stricter than comparing values: 1 and 1.0 are equal as
        // Json but print differently.
        QCOMPARE(QString::fromStdString(v.dump(1)), QString::fromStdString(beklenen.dump(1)));
    }

    void theServersMapIsLaidOverTheDefaults()
    {
        const Json sunucu{{"malzeme", {{"stokGostermeLimit", "abc"}, {"urunGosterimSekli", 1}, {"BILINMEYEN", 5}}},
                          {"anasayfa", {{"topic2", {{"height", "300"}}}}},
                          {"genel", {{"firmaAdi", "Anadolu Gıda"}, {"gosterilecekBelgeAlanlari", Json::array({2})}}},
                          {"sanalPos", {{"sipay", {{"merchantKey", "k-1"}}}}},
                          {"fazla", {{"x", 1}}}};
        // AYAR_JSON carries the map as a text inside the answer's Json, hence the dump. The client
        // has to parse twice.
        t.o.sv->setDefault(yol("/VantelGenel/VantelAyarGetir"), zarf(1, Json{{"AYAR_JSON", sunucu.dump()}}));
        AyarVantelBack b;
        const std::optional<Json> y = calistir(b.ayarGetir());
        QVERIFY(y);
        Json a = AyarVantelBack::varsayilanAyarlar();
        AyarVantelBack::birlestir(a, *y);
        // The server sent the text "abc" for a numeric key, so the default 20 has to survive,
        // while urunGosterimSekli on the next line takes the server's number 1.
        QCOMPARE(a["malzeme"]["stokGostermeLimit"], Json(20));
        QCOMPARE(a["malzeme"]["urunGosterimSekli"], Json(1));
        QVERIFY(!a["malzeme"].contains("BILINMEYEN"));
        QVERIFY(!a.contains("fazla"));
        // The server's topic2 holds just a height. The width must still be the default 1500, which
        // shows that the merge goes down into nested objects and does not replace them whole.
        QCOMPARE(a["anasayfa"]["topic2"]["width"], Json("1500"));
        QCOMPARE(a["anasayfa"]["topic2"]["height"], Json("300"));
        QCOMPARE(a["genel"]["firmaAdi"], Json("Anadolu Gıda"));
        QCOMPARE(a["genel"]["gosterilecekBelgeAlanlari"], Json::array({2}));
        QCOMPARE(a["sanalPos"]["sipay"]["merchantKey"], Json("k-1"));
        QCOMPARE(a["sanalPos"]["sipay"]["odemeUrl"], Json("https://odeme.example.test/ccpayment/api/paySmart3D"));
        QCOMPARE(a["genel"]["listelemeAdedi"], Json(100));
    }

    void aFailedOrUnreadableLoadGivesNothing_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::addColumn<QString>("veri");
        // The inner map is readable here, so the result code 99 alone must make the load fail. The
        // next row has a good code but broken inner text, and the last has no data at all.
        QTest::newRow("99") << 99 << "{\"AYAR_JSON\":\"{}\"}";
        QTest::newRow("okunamaz") << 1 << "{\"AYAR_JSON\":\"{bozuk\"}";
        QTest::newRow("yok") << 1 << "null";
    }
    void aFailedOrUnreadableLoadGivesNothing()
    {
        QFETCH(int, sonuc);
        QFETCH(QString, veri);
        // This parse throws on bad input, so a row's outer text must be valid Json; the damage
        // belongs inside the AYAR_JSON string.
        t.o.sv->setDefault(yol("/VantelGenel/VantelAyarGetir"), zarf(sonuc, Json::parse(veri.toStdString())));
        AyarVantelBack b;
        QVERIFY(!calistir(b.ayarGetir()));
    }

    void theSaveSendsTheWholeMapInOrder()
    {
        t.o.sv->setDefault(yol("/VantelGenel/VantelAyarKaydet"), zarf(1));
        AyarVantelBack b;
        QVERIFY(calistir(b.ayarKaydet(AyarVantelBack::varsayilanAyarlar())));
        const Json g = gonderilen(*t.o.sv, "/VantelGenel/VantelAyarKaydet", "ayarJson");
        QCOMPARE(anahtarlar(g), QStringList({"anasayfa", "malzeme", "genel", "footer", "kullanici", "yazdirma", "sanalPos",
                                             "siparisIslemleri"}));
        t.o.sv->setDefault(yol("/VantelGenel/VantelAyarKaydet"), zarf(99));
        QVERIFY(!calistir(b.ayarKaydet(Json::object())));
    }

    // The demo server keeps one map (with an unknown key, a wrong-typed value and a partial
    // topic) and serves the page-list file outside "/api" without sign-in.
    void theDemoServerKeepsTheMapAndServesThePageList()
    {
        // Declared before the server so that it is destroyed after it: the directory with the
        // database file must outlive the server that uses it.
        QTemporaryDir dizin;
        DemoSunucu demo;
        QString hata;
        QVERIFY2(demo.baslat({dizin.filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(Json{{"Adres", toStd(demo.adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
        AyarVantelBack b;
        std::optional<Json> y = calistir(b.ayarGetir());
        QVERIFY(y);
        Json a = AyarVantelBack::varsayilanAyarlar();
        AyarVantelBack::birlestir(a, *y);
        QCOMPARE(a["malzeme"]["stokGostermeLimit"], Json(20));
        QVERIFY(!a["malzeme"].contains("eskiAnahtar"));
        QCOMPARE(a["anasayfa"]["topic2"]["width"], Json("1500"));
        QCOMPARE(a["genel"]["firmaAdi"], Json("Anadolu Gıda"));
        a["genel"]["listelemeAdedi"] = 50;
        QVERIFY(calistir(b.ayarKaydet(a)));
        y = calistir(b.ayarGetir());
        QVERIFY(y);
        // Read from the raw answer, not from a merged map. The default is 100, so 50 can only have
        // come from the saved map.
        QCOMPARE((*y)["genel"]["listelemeAdedi"], Json(50));

        QNetworkAccessManager nam;
        QNetworkReply *r = nam.get(QNetworkRequest(QUrl(demo.adres() + QStringLiteral("/assets/static/menu.listesi.json"))));
        QVERIFY(bekle([&] { return r->isFinished(); }));
        // With exceptions off, a reply that is not Json fails the is_array check below and does
        // not abort the test with an exception.
        const Json menu = Json::parse(r->readAll().toStdString(), nullptr, false);
        r->deleteLater();
        QVERIFY(menu.is_array());
        QCOMPARE(menu.size(), size_t(5));
        QCOMPARE(menu[0]["anasayfadaGoster"], Json(1));
    }
};

QEV_TEST_CLASS(AyarVantelTest)
#include "ayarvanteltest.moc"
