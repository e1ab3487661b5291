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
        const Json servis{{"ID", 1}, {"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}};
        QVERIFY(BaseRepository("M_SERVICE_INFO").insertOrUpdate(servis));
        QevLocalStorage store;
        QVERIFY(bekle(store.storageServisBilgisiEkle(servis)));
        QevHttp http;
        const IslemSonucu personeller = bekle(http.httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(personeller.SonucJSON.is_array() && personeller.SonucJSON.size() > 1);
        QVERIFY(bekle(store.storagePersonelEkle(personeller.SonucJSON[1])));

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
};

QEV_TEST_CLASS(SenkronUctanUcaTest)
#include "senkronuctanucatest.moc"
