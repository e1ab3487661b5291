// The filling against the demo server's sample company over real HTTP: the sample ramp
// with its depot's name, a batch posted from the working list (its cylinder turns full
// for the next card download, the gas goes from the sample tank to the ramp's depot), the
// tank list, and the ramp and tank saves.
#include "../cylinders/tupfixture.h"
#include "business/blldepo.h"
#include "business/blltupkimlikkarti.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "demosunucu.h"
#include "classes/qevsatirdeposu.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"
#include "qevtestregistry.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Runs the filling client code and raw requests against a demo server started afresh for each
// test, on its own database in a temporary directory. The batch to post is laid into the local
// order line table; what the server made of it is then read back through a card download, the
// batch reports and the lab rows. The steps of the batch test build on each other: the posted
// batch supplies the id its analysis is saved under, and that analysis is what the later report
// checks count. The tank and ramp test needs nothing from it.
class DolumDemoTest : public QObject
{
    Q_OBJECT

    TupOrtami o;
    // Holds the server's database file, so it has to outlive the server. Being declared first, it
    // is also destroyed last if the members go without cleanup.
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

    // Sends straight to a path, past DolumBack, so the reply is checked as the server gave it. The
    // wait runs an event loop until the reply is there, which lets the tests read as plain
    // sequential code.
    static IslemSonucu post(const char *yol, Json alanlar)
    {
        QevHttp http;
        return QCoro::waitFor(http.httpPost(QString::fromLatin1(yol), std::move(alanlar)));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QevLocalStorage store;
        // The request paths carry no host and the server's address is handed over only here, so
        // this must come before the first request.
        QVERIFY(QCoro::waitFor(store.storageServisBilgisiEkle(Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}})));
        QevHttp http;
        const IslemSonucu personeller = QCoro::waitFor(http.httpGet(QStringLiteral("/NoAuth/Personeller")));
        // More than two entries are required because the third one is stored below as the
        // "personel" record.
        QVERIFY(personeller.SonucJSON.is_array() && personeller.SonucJSON.size() > 2);
        QVERIFY(QCoro::waitFor(store.setLocalStorageString("personel", toQString(personeller.SonucJSON[2].dump()))));
    }
    void cleanup()
    {
        // Reverse order of init: the server goes before the directory that holds its database, and
        // the local machine closes last.
        sunucu.reset();
        dizin.reset();
        o.close();
    }

    void dolum()
    {
        DolumBack b;
        const auto rampalar = QCoro::waitFor(b.getDolumRampalari());
        QVERIFY(rampalar && rampalar->size() == 1);
        const Json rampa = rampalar->front();
        QCOMPARE(rampa["SERI_NO"], Json("R-01"));
        QCOMPARE(rampa["DEPO_ADI"], Json("Merkez Depo"));
        QVERIFY(QCoro::waitFor(BllDepo().syncDepolar()).ok());
        QCOMPARE(b.tankDepoNrAyarla(0), qint64(-1)); // no gas line yet

        // The batch: the sample's empty oxygen cylinder 31 and its gas, under -98.
        QVERIFY(o.put("M_ORDER_LINE", Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"TRCODE", 25}, {"SPECODE", "TUP"},
                                           {"SPECODE2", "OX-0031"}, {"TKK_ID", 31}, {"STOCKREF", 1901}, {"AMOUNT", 1.0}})
                > 0);
        QVERIFY(o.put("M_ORDER_LINE", Json{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"TRCODE", 25}, {"SPECODE", "GAZ"},
                                           {"SPECODE2", "OX-0031"}, {"TKK_ID", 31}, {"STOCKREF", 1911}, {"AMOUNT", 6.5},
                                           {"UOMREF", 1}, {"UINFO1", 1.0}, {"UINFO2", 1.0}})
                > 0);
        // The same object and argument gave -1 before the gas line was written, so the answer
        // follows the current lines. 90 is the NR the tank list shows for gas 1911, the STOCKREF
        // of that line.
        QCOMPARE(b.tankDepoNrAyarla(0), qint64(90));
        // Only the ramp and two times are passed; the cylinder and gas come from the lines stored
        // under -98.
        const IslemSonucu s = QCoro::waitFor(b.dolumIslemi(rampa, QevDateTime::now(), QevDateTime::now()));
        QCOMPARE(s.Sonuc, std::optional<qint64>(1));
        // A successful post clears the local batch, so the same lines cannot be posted twice.
        QVERIFY(QevSqlite::query("SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -98")->empty());
        // The state below is read from the local table, so the cards are downloaded first;
        // otherwise it would not show what the server recorded.
        QVERIFY(QCoro::waitFor(BllTupKimlikKarti().syncTupKimlikKarti()).ok());
        const auto kart = QevSqlite::query("SELECT HAREKET_DURUM_ID FROM M_TUP_KIMLIK_KARTI WHERE ID = 31");
        QVERIFY(kart && kart->size() == 1);
        QCOMPARE(kart->front()["HAREKET_DURUM_ID"], Json(12));
        // The filling traced by its id, analysed once, then traced with its analysis.
        const QDateTime bugun = QDateTime::currentDateTime();
        // The range starts a day early and takes in both batches. The checks rely on their order:
        // the sample first, the batch just posted last.
        auto dolumlar = QCoro::waitFor(b.getDolumRaporlari(QString(), bugun.addDays(-1), bugun, QString()));
        QVERIFY(dolumlar && dolumlar->size() == 2);
        // The sample batch of the day the demo started: two oxygen cylinders, the first analysed.
        const Json ornek = dolumlar->front();
        QCOMPARE(ornek["DOLUM_ISLEM"]["PARTI_NO"], Json("DLM-0001"));
        QCOMPARE(ornek["DOLUM_HAREKETLERI"].size(), size_t(2));
        QCOMPARE(ornek["DOLUM_HAREKETLERI"][0]["DOLUM_PARTI_NO"], Json("DLM-0001"));
        QCOMPARE(ornek["DOLUM_HAREKETLERI"][0]["TUP_SAHIBI_UNVAN"], Json("Kaya Market Ltd. Şti."));
        QCOMPARE(ornek["DOLUM_ANALIZ_DEGERLERI"].size(), size_t(1));
        const Json d = dolumlar->back();
        QCOMPARE(d["DOLUM_HAREKETLERI"].size(), size_t(1));
        QCOMPARE(d["DOLUM_HAREKETLERI"][0]["TUP_SERI_NO_URETICI"], Json("MK-77031"));
        QVERIFY(d["DOLUM_ANALIZ_DEGERLERI"].empty());
        // The batch id is taken from the report and ties the analysis, the narrowed report and the
        // lab row to this batch.
        const qint64 id = d["DOLUM_ISLEM"]["ID"].get<qint64>();
        // ID -1 stands for a new record. The test values are themselves JSON text inside a string
        // field, with decimal commas kept as typed.
        const Json analiz{{"ID", -1}, {"GAZ_STOK_ID", -1},
                          {"TEST_SONUC_JSON", R"({"guid":"g","saflik":"99,5","dolumBasinci":"150","sicaklik":"21"})"},
                          {"DOLUM_ISLEM_ID", id}, {"TUP_KIMLIK_KART_ID", 31}, {"ISLEM_SONUCU", 1}};
        QCOMPARE(QCoro::waitFor(b.dolumAnalizDegeriEkleGuncelle(analiz)), qint64(1));
        // With the id given, the same report returns one batch instead of two.
        dolumlar = QCoro::waitFor(b.getDolumRaporlari(QString(), bugun, bugun, QString(), {id}));
        QVERIFY(dolumlar && dolumlar->size() == 1);
        QCOMPARE(dolumlar->front()["DOLUM_ANALIZ_DEGERLERI"].size(), size_t(1));
        QCOMPARE(dolumlar->front()["DOLUM_ANALIZ_DEGERLERI"][0]["TUP_KIMLIK_KART_ID"], Json(31));
        // The lab rows of the day: the sample's analysis and the one just saved, with their
        // cylinders; another ramp has none; the traceability report's rows from the same reply.
        const auto lab = [&](const char *rampa) {
            const std::string gun = QevDateTime::fromQDateTime(bugun).toSqlText();
            // Both ends carry the same moment, yet rows from earlier in the day are expected, so
            // the range works by whole days. Ramp "-1" leaves the ramp unfiltered, while "2"
            // matches nothing.
            return post("/Gaz/GazLabAnalizRaporlari", Json{{"aranan", ""}, {"tarih1", gun}, {"tarih2", gun}, {"rampaID", rampa}});
        };
        const IslemSonucu satirlar = lab("-1");
        QVERIFY(satirlar.SonucJSON.is_array() && satirlar.SonucJSON.size() == 2);
        QCOMPARE(satirlar.SonucJSON[0]["TUP_BARKOD"], Json("OX-0020"));
        QCOMPARE(satirlar.SonucJSON[0]["DOLUM_PARTI_NO"], Json("DLM-0001"));
        QCOMPARE(satirlar.SonucJSON[1]["TUP_CINSI"], Json("Oksijen Tüpü 40 L"));
        QCOMPARE(satirlar.SonucJSON[1]["DOLUM_ISLEM_ID"], Json(id));
        QVERIFY(lab("2").SonucJSON.empty());
        const std::string gun = QevDateTime::fromQDateTime(bugun).toSqlText();
        const RaporCevabi c = QCoro::waitFor(b.dolumRaporlariDeposu(QString(), gun, gun, QString()));
        QVERIFY(c.tamam);
        const DolumRaporu r = DolumBack::dolumRaporu(c.satirlar);
        // Counts batches, not cylinders: the two batches hold 2 + 1 = 3 cylinders. Both flags are
        // 1 because the second batch got its analysis above.
        QCOMPARE(r.sayi(), size_t(2));
        QCOMPARE(r.analizli, (std::vector<uint8_t>{1, 1}));
        QCOMPARE(r.satirlar->satir(0)["TUP_SERI_NO_URETICI"], Json("MK-77020"));
        // A batch of an unknown cylinder is refused.
        const IslemSonucu bos = post("/NivroDolum/DolumOperasyonu", Json{{"rampa_id", "1"}, {"tkk_list", "999"},
                                                                         {"uretilecek_gazlar", "[]"}});
        // A refusal is still an ordinary reply, told apart by result 99 where success gives 1.
        QCOMPARE(bos.Sonuc, std::optional<qint64>(99));
    }

    void tanklarVeRampalar()
    {
        const IslemSonucu tanklar = post("/NivroDolum/GazTankListesi", Json{{"aranan", ""}});
        QVERIFY(tanklar.SonucJSON.is_array() && tanklar.SonucJSON.size() == 1);
        const Json t = tanklar.SonucJSON[0];
        QCOMPARE(t["NR"], Json(90));
        QCOMPARE(t["BAGLI_DEPO_ADI"], Json("Merkez Depo"));
        QCOMPARE(t["GAZ_CINSI"], Json("Oksijen Gazı"));
        QCOMPARE(t["GAZ_STOK_LOGICALREF"], Json(1911));
        const IslemSonucu kayit = post("/Tanimlamalar/DepoGetirID", Json{{"id", "4"}});
        QCOMPARE(kayit.SonucJSON["NAME"], Json("Oksijen Tankı"));
        // A new tank: a new warehouse that the list shows.
        const Json yeni{{"LOGICALREF", -1}, {"NAME", "CO2 Tankı"}, {"LONGITUDE", "1"}, {"LATITUTE", "1912"}};
        // The warehouse row travels as JSON text in one form field; the unparsable text sent
        // further down is answered with 99.
        const IslemSonucu kaydet = post("/Tanimlamalar/DepoEkleGuncelle", Json{{"depoJson", yeni.dump()}});
        QCOMPARE(kaydet.Sonuc, std::optional<qint64>(1));
        QCOMPARE(post("/NivroDolum/GazTankListesi", Json{{"aranan", "CO2"}}).SonucJSON.size(), size_t(1));
        QCOMPARE(post("/Tanimlamalar/DepoEkleGuncelle", Json{{"depoJson", "{bozuk"}}).Sonuc, std::optional<qint64>(99));

        // A ramp saved under its edited name, then deleted.
        DolumBack b;
        Json r = DolumBack::yeniRampa();
        r["ADI"] = "CO2 Rampası";
        r["DEPO_NR"] = 1;
        r["DOLDURULAN_GAZ_ID_ARRAY"] = "1912";
        QCOMPARE(QCoro::waitFor(b.rampaEkleGuncelle(r)), qint64(1));
        auto liste = QCoro::waitFor(b.getDolumRampalari(QStringLiteral("CO2")));
        QVERIFY(liste && liste->size() == 1);
        // The name is saved as ADI but listed as RAMPA_ADI, and the depot's name is looked up from
        // DEPO_NR 1.
        QCOMPARE(liste->front()["RAMPA_ADI"], Json("CO2 Rampası"));
        QCOMPARE(liste->front()["DEPO_ADI"], Json("Araç Deposu 06 ABC 123"));
        // Saving answers only 1, so the new ramp's id has to come from the list.
        QVERIFY(QCoro::waitFor(b.rampaSil(liste->front()["ID"].get<qint64>())));
        QVERIFY(QCoro::waitFor(b.getDolumRampalari(QStringLiteral("CO2")))->empty());
        r["ADI"] = "";
        // Only the name differs from the row that saved with 1, so the empty name alone causes the
        // 99.
        QCOMPARE(QCoro::waitFor(b.rampaEkleGuncelle(r)), qint64(99));
    }
};

QEV_TEST_CLASS(DolumDemoTest)
#include "dolumdemotest.moc"
