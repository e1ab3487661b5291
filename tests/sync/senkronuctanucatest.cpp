// A newcomer's path against the demo server, start to send: a fresh machine starts on
// first set-up, a bound one on the login; a receive run fills the master tables; a stored
// document goes up on the next send, comes back sent, and runs started at once upload it
// only once.
#include "classes/baserepository.h"
#include "classes/baslangic.h"
#include "classes/qevdeployment.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/senkronkilidi.h"
#include "classes/sync.h"
#include "demosunucu.h"
#include "models/m_order_fiche.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

qint64 sayi(const std::string &tablo)
{
    auto r = QevSqlite::query("select count(*) AS N from " + tablo);
    return r && !r->empty() ? r->front().at("N").get<qint64>() : -1;
}

} // namespace

class SenkronUctanUcaTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

    void dagitimYaz()
    {
        QFile f(QevDeployment::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
    }

    // The machine bound to the demo server and signed in as its field salesman.
    void demoyaBagla()
    {
        const Json servis{{"ID", 1}, {"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}};
        QVERIFY(BaseRepository("M_SERVICE_INFO").insertOrUpdate(servis));
        QevLocalStorage store;
        QVERIFY(bekle(store.storageServisBilgisiEkle(servis)));
        QevHttp http;
        const IslemSonucu personeller = bekle(http.httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(personeller.SonucJSON.is_array() && personeller.SonucJSON.size() > 1);
        QVERIFY(bekle(store.storagePersonelEkle(personeller.SonucJSON[1])));
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        dagitimYaz();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
    }
    void cleanup()
    {
        sunucu.reset();
        dizin.reset();
        env.reset();
    }

    void ilkKurulumdanGonderime()
    {
        QevTestDialogService dialogs;
        // A fresh machine: nothing bound yet.
        Baslangic::Sonuc ilk = bekle(Baslangic::calistir(QStringLiteral("tr")));
        QVERIFY2(ilk.ilkEkran.has_value(), qPrintable(ilk.hata));
        QCOMPARE(*ilk.ilkEkran, Baslangic::IlkEkran::IlkKurulum);

        // Bound to the demo server and signed in as its field salesman.
        demoyaBagla();
        if (QTest::currentTestFailed())
            return;

        // The full receive fills the master tables.
        Sync sync;
        QVERIFY(bekle(sync.sunucudanGetir(false, false)));
        for (const char *tablo : {"M_USER", "M_PAGE", "M_FIRMA", "M_ITEMS", "M_ITEM_UNIT", "M_ITEM_PRICE_LIST",
                                  "M_CLCARD", "M_UNITSETL", "M_CURRENCY_TYPE", "M_WAREHOUSE", "M_BANK", "M_SLSMAN",
                                  "M_SETTINGS_SISTEM"})
            QVERIFY2(sayi(tablo) > 0, tablo);

        // A new process on this machine starts on the login.
        QevSqlite::closeDatabase();
        QevTestEnvironment::resetProcessState();
        dagitimYaz();
        Baslangic::Sonuc ikinci = bekle(Baslangic::calistir(QStringLiteral("tr")));
        QVERIFY2(ikinci.ilkEkran.has_value(), qPrintable(ikinci.hata));
        QCOMPARE(*ikinci.ilkEkran, Baslangic::IlkEkran::Giris);

        // A document made off line goes up once, however many runs start at once.
        Json cari = BaseRepository("M_CLCARD").getAll({.take = 1})->front();
        M_ORDER_FICHE fis;
        fis.set("M_TYPE", 1);
        fis.set("TRCODE", 1);
        fis.set("FICHENO", "SIP-UCTAN-1");
        fis.set("CLIENTREF", cari["LOGICALREF"]);
        auto pk = BaseRepository("M_ORDER_FICHE").insertOrUpdate(fis.toJson(), {.insert = true});
        QVERIFY(pk && pk->has_value());
        Json urun = BaseRepository("M_ITEMS").getAll({.take = 1})->front();
        QVERIFY(BaseRepository("M_ORDER_LINE").insertOrUpdate(Json{{"ORDFICHEREF", **pk},
                                                                   {"STOCKREF", urun["LOGICALREF"]},
                                                                   {"AMOUNT", 2.0},
                                                                   {"PRICE", 10.0}}));
        Sync zamanlayici, liste;
        auto arkaPlan = zamanlayici.gonderAl();
        auto dogrudan = liste.sunucuyaGonder();
        auto ikinciArkaPlan = Sync().gonderAl(); // a second tick while the first runs
        QVERIFY(!bekle(std::move(ikinciArkaPlan)));
        QVERIFY(bekle(std::move(arkaPlan)));
        QVERIFY(bekle(std::move(dogrudan)));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        auto durum = QevSqlite::query("select IS_SYNC from M_ORDER_FICHE where PK_ID = ?", {**pk});
        QVERIFY(durum && !durum->empty());
        QCOMPARE(durum->front().at("IS_SYNC").get<int>(), 1); // never "already present": sent once
        QVERIFY(!SenkronKilidi::calisiyor());
    }

    // The program stopped after the server stored an order but before its answer came:
    // the next send is answered "exists", and the document check decides. What the
    // server holds under the order's GUID is sent (once, and no longer blocks a reset);
    // only a GUID the server does not hold, or a check that fails, leaves it failed.
    void varOlanBelgeSunucudaysaGonderilmistir_data()
    {
        QTest::addColumn<int>("kontrol"); // 0 the demo's own answer, 1 an empty list, 2 a failed check
        QTest::addColumn<int>("beklenen");
        QTest::newRow("the server holds it") << 0 << 1;
        QTest::newRow("the server does not hold it") << 1 << 2;
        QTest::newRow("the check fails") << 2 << 2;
    }
    void varOlanBelgeSunucudaysaGonderilmistir()
    {
        QFETCH(int, kontrol);
        QFETCH(int, beklenen);
        QevTestDialogService dialogs;
        QVERIFY(QevSqlite::createAndOpenDatabase());
        demoyaBagla();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(bekle(Sync().sunucudanGetir(false, false)));

        Json cari = BaseRepository("M_CLCARD").getAll({.take = 1})->front();
        Json urun = BaseRepository("M_ITEMS").getAll({.take = 1})->front();
        M_ORDER_FICHE fis;
        fis.set("M_TYPE", 1);
        fis.set("TRCODE", 1);
        fis.set("FICHENO", "SIP-KAYIP-1");
        fis.set("GUID", "3f0c5a52-0000-4000-8000-0000000000b1");
        fis.set("CLIENTREF", cari["LOGICALREF"]);
        auto pk = BaseRepository("M_ORDER_FICHE").insertOrUpdate(fis.toJson(), {.insert = true});
        QVERIFY(pk && pk->has_value());
        QVERIFY(BaseRepository("M_ORDER_LINE").insertOrUpdate(
            Json{{"ORDFICHEREF", **pk}, {"STOCKREF", urun["LOGICALREF"]}, {"AMOUNT", 2.0}, {"PRICE", 10.0}}));
        QVERIFY(bekle(Sync().sunucuyaGonder()));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        // Its answer never arrived: the order is still waiting on this device.
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_FICHE SET IS_SYNC = 0 WHERE PK_ID = ?", {**pk}));

        // The next start's send step.
        if (kontrol == 1)
            sunucu->http().enqueue(QStringLiteral("/api/Belge/BelgeKontrol"),
                                   RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", Json::array()}}));
        else if (kontrol == 2)
            sunucu->http().enqueue(QStringLiteral("/api/Belge/BelgeKontrol"),
                                   RestReply::json(Json{{"Sonuc", 99}, {"SonucMesaji", "hata"}}));
        sunucu->http().clearRequests();
        QVERIFY(bekle(Sync().sunucuyaGonder()));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        const auto kontroller = sunucu->http().requestsTo(QStringLiteral("/api/Belge/BelgeKontrol"));
        QCOMPARE(kontroller.size(), 1);
        QCOMPARE(kontroller[0].field(QStringLiteral("type")), QStringLiteral("1"));
        QCOMPARE(kontroller[0].field(QStringLiteral("mType")), QStringLiteral("1"));
        QCOMPARE(Json::parse(kontroller[0].field(QStringLiteral("guidArray")).toStdString()),
                 Json::array({"3f0c5a52-0000-4000-8000-0000000000b1"}));
        auto durum = QevSqlite::query("select IS_SYNC from M_ORDER_FICHE where PK_ID = ?", {**pk});
        QVERIFY(durum && !durum->empty());
        QCOMPARE(durum->front().at("IS_SYNC").get<int>(), beklenen);
        // A sent order blocks no reset; a failed one still does.
        QCOMPARE(bekle(Sync().gitmeyenHataliVeriKontrol()), beklenen == 1 ? 0 : 1);
        // A later send neither uploads it again nor asks about it again.
        sunucu->http().clearRequests();
        QVERIFY(bekle(Sync().sunucuyaGonder()));
        QCOMPARE(sunucu->veritabani().belgeSayisi(), 1);
        QVERIFY(sunucu->http().requestsTo(QStringLiteral("/api/Belge/BelgeKontrol")).isEmpty());
    }
};

QEV_TEST_CLASS(SenkronUctanUcaTest)
#include "senkronuctanucatest.moc"
