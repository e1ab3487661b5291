// The demo server's distribution routes on the wire: the sample vehicles, routes and
// neighbourhoods, a vehicle added and deleted, a route stored with a new neighbourhood,
// the driver constants and the menu in the page list.
#include "../demo/demooturumu.h"
#include "qevtestregistry.h"

#include <QtTest>

// Each test opens the demo anew in init and closes it in cleanup. The expected counts and new ids,
// such as 4 for the first vehicle added to three samples, hold only if nothing is left over from
// another test.
class DagitimDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT

    DemoYanit post(const char *yol, const DemoIstemci::Alanlar &alanlar)
    {
        // The token of the open session goes with each request, so the tests name just the route
        // and its form fields.
        return istemci->apiPost(QString::fromLatin1(yol), alanlar, tok);
    }
    // Gives one column of a list as texts, so that a single comparison covers the values, their
    // number and their order. A value that is not a string appears as its JSON text, so 3401
    // becomes "3401".
    QStringList alanlar(const Json &l, const char *ad)
    {
        QStringList s;
        for (const Json &r : l)
            s << QString::fromStdString(r.value(ad, Json("")).is_string() ? r[ad].get<std::string>() : r.value(ad, Json()).dump());
        return s;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void vehiclesAreAddedFoundAndDeleted()
    {
        QCOMPARE(alanlar(post("/Tanimlamalar/AracListesi", {{"aranan", ""}}).veri(), "CODE"),
                 (QStringList{"ARC-01", "ARC-02", "ARC-03"}));
        // The lower case "doblo" matches whatever the case of the stored text, as "06 x" does
        // further down for the plate "06 X 1".
        QCOMPARE(alanlar(post("/Tanimlamalar/AracListesi", {{"aranan", "doblo"}}).veri(), "CODE"), QStringList{"ARC-02"});
        // A reference of 0 asks for a new record. The quotes inside the description check that it
        // survives the way into the store and back.
        const DemoYanit eklenen =
            post("/Tanimlamalar/AracEkleGuncelle",
                 {{"aracJSON", "{\"LOGICALREF\":0,\"CODE\":\"ARC-09\",\"DEFINITION\":\"Yeni \\\"araç\\\"\",\"PLAQUE\":\"06 X 1\"}"}});
        QCOMPARE(eklenen.sonuc(), 1);
        const qint64 ref = eklenen.veri()["LOGICALREF"].get<qint64>();
        QCOMPARE(ref, qint64(4));
        QCOMPARE(post("/Tanimlamalar/AracGetirID", {{"id", "4"}}).veri()["DEFINITION"], Json("Yeni \"araç\""));
        QCOMPARE(alanlar(post("/Tanimlamalar/AracListesi", {{"aranan", "06 x"}}).veri(), "CODE"), QStringList{"ARC-09"});
        QCOMPARE(post("/Tanimlamalar/AracSil", {{"id", "4"}}).sonuc(), 1);
        QCOMPARE(post("/Tanimlamalar/AracListesi", {{"aranan", ""}}).veri().size(), size_t(3));
        // The second delete of the same vehicle finds nothing any more and gets 99, so a client
        // can tell it from the first.
        QCOMPARE(post("/Tanimlamalar/AracSil", {{"id", "4"}}).sonuc(), 99);
        // -1 is what the editor sends for a card without a reference; it must be refused and must
        // not match some record.
        QCOMPARE(post("/Tanimlamalar/AracGetirID", {{"id", "-1"}}).sonuc(), 99);
        // Text that is no JSON is answered with the error code like any other bad input.
        QCOMPARE(post("/Tanimlamalar/AracEkleGuncelle", {{"aracJSON", "bozuk"}}).sonuc(), 99);
    }

    void routesKeepTheirNeighbourhoods()
    {
        QCOMPARE(alanlar(post("/Tanimlamalar/RotaListesi", {{"aranan", ""}}).veri(), "KODU"),
                 (QStringList{"R-KONAK", "R-KARSIYAKA", "R-BORNOVA"}));
        QCOMPARE(post("/Tanimlamalar/RotaGetirID", {{"id", "1"}}).veri()["ARAC_ID"], Json(1));
        // The new route is tied to sample vehicle 3, and its id is taken from the reply because
        // the requests that follow build on it.
        const DemoYanit rota = post("/Tanimlamalar/RotaEkleGuncelle",
                                    {{"rotaJSON", "{\"ID\":0,\"KODU\":\"R-YENI\",\"ACIKLAMA\":\"Yeni hat\",\"ARAC_ID\":3}"}});
        QCOMPARE(rota.sonuc(), 1);
        const std::string id = std::to_string(rota.veri()["ID"].get<qint64>());
        // A new route starts without neighbourhoods, so the single one counted below is the one
        // added here.
        QVERIFY(post("/Tanimlamalar/RotaDetayListesi", {{"aranan", ""}, {"rotaID", id.c_str()}}).veri().empty());
        // ROTA_ID and DAGITIM_KODU are sent as strings on purpose: the server has to take them and
        // give the code back as the number 3401.
        QCOMPARE(post("/Tanimlamalar/RotaDetayEkleGuncelle",
                      {{"rotaDetayJSON", QString::fromStdString("{\"ID\":0,\"ROTA_ID\":\"" + id + "\",\"DAGITIM_KODU\":\"3401\"}")}})
                     .sonuc(),
                 1);
        const Json detaylar = post("/Tanimlamalar/RotaDetayListesi", {{"aranan", ""}, {"rotaID", id.c_str()}}).veri();
        QCOMPARE(detaylar.size(), size_t(1));
        QCOMPARE(detaylar[0]["DAGITIM_KODU"], Json(3401));
        QCOMPARE(alanlar(post("/Tanimlamalar/AdresListesi", {{"aranan", ""}, {"mahalleIdleri", "[3401]"}}).veri(),
                         "MAHALLE_ADI"),
                 QStringList{"Moda"});
        // An empty id list means no restriction, not an empty result: all eight sample
        // neighbourhoods come back.
        QCOMPARE(post("/Tanimlamalar/AdresListesi", {{"aranan", ""}, {"mahalleIdleri", "[]"}}).veri().size(), size_t(8));
        // Neither name found contains the search text, so the search looks at more of the address
        // than the neighbourhood's name.
        QCOMPARE(alanlar(post("/Tanimlamalar/AdresListesi", {{"aranan", "bornova"}, {"mahalleIdleri", "[]"}}).veri(),
                         "MAHALLE_ADI"),
                 (QStringList{"Kazımdirik", "Erzene"}));
        // An unknown neighbourhood is refused; a deleted route is gone with its details.
        QCOMPARE(post("/Tanimlamalar/RotaDetayEkleGuncelle",
                      {{"rotaDetayJSON", QString::fromStdString("{\"ID\":0,\"ROTA_ID\":\"" + id + "\",\"DAGITIM_KODU\":\"1\"}")}})
                     .sonuc(),
                 99);
        QCOMPARE(post("/Tanimlamalar/RotaSil", {{"id", id.c_str()}}).sonuc(), 1);
        QCOMPARE(post("/Tanimlamalar/RotaListesi", {{"aranan", ""}}).veri().size(), size_t(3));
        // Asking for the details by the deleted route's id shows that they went with it and were
        // not left behind without a parent.
        QVERIFY(post("/Tanimlamalar/RotaDetayListesi", {{"aranan", ""}, {"rotaID", id.c_str()}}).veri().empty());
    }

    void ordersCarryTheirDispatchNotes()
    {
        QCOMPARE(alanlar(post("/Belge/DagitimEmriListesi", {{"aranan", ""}}).veri(), "FIS_NO"),
                 (QStringList{"DE-0001", "DE-0002", "DE-0003"}));
        const Json detaylar =
            post("/Belge/DagitimEmriDetayListesi", {{"aranan", ""}, {"dagitimEmriID", "1"}, {"durum", "-1"}}).veri();
        // The notes do not come in the order of their numbers: 0003 stands before 0001, and the
        // checks on entry 0 rely on that.
        QCOMPARE(alanlar(detaylar, "IRSALIYE_NO"), (QStringList{"IRS-ERP-0003", "IRS-ERP-0001"}));
        QCOMPARE(detaylar[0]["CARI_ADI"], Json("Kaya Market Ltd. Şti."));
        QCOMPARE(detaylar[0]["CARI_ID"], Json(501));
        // What the delivery list groups by, and the dispatch note a delivery opens.
        QCOMPARE(detaylar[0]["BASLIK_ACIKLAMA"], Json("Sabah dağıtımı"));
        QCOMPARE(detaylar[0]["BASLIK_FIS_NO"], Json("DE-0001"));
        QVERIFY(detaylar[0]["BASLIK_TARIH"].is_string());
        QVERIFY(detaylar[0]["CARI_TELEFON"].is_string() && detaylar[0]["DEPO_ADI"].is_string());
        const std::string irsaliye = std::to_string(detaylar[0]["IRSALIYE_ID"].get<qint64>());
        // The id carried by the detail must open the matching slip, whose LOGICALREF is that same
        // number.
        QCOMPARE(post("/Belge/LogoStokFisGetirID", {{"stok_fis_id", irsaliye.c_str()}}).veri()["LOGICALREF"],
                 detaylar[0]["IRSALIYE_ID"]);
        const DemoYanit emir = post("/Belge/DagitimEmriEkleGuncelle",
                                    {{"dataJSON", "{\"ID\":0,\"FIS_NO\":\"DE-9\",\"TARIH\":\"2026-12-17 00:00:00.000\","
                                                  "\"ARAC_ID\":1,\"ROTA_ID\":1,\"AMBAR\":0,\"SATICI_ID\":-1,\"DURUM\":1}"}});
        QCOMPARE(emir.sonuc(), 1);
        const std::string id = std::to_string(emir.veri()["ID"].get<qint64>());
        // BASLIK_ID ties the dispatch note to the order just created, so the id from the reply has
        // to be put in before sending.
        const std::string detay = "{\"ID\":0,\"BASLIK_ID\":" + id + ",\"IRSALIYE_ID\":82004,\"DURUM\":1}";
        QCOMPARE(post("/Belge/DagitimEmriDetayEkleGuncelle", {{"dataJSON", QString::fromStdString(detay)}}).sonuc(), 1);
        // The waiting ones of every order (the delivery list) and one by its id.
        const Json bekleyen =
            post("/Belge/DagitimEmriDetayListesi", {{"aranan", ""}, {"dagitimEmriID", "-1"}, {"durum", "1"}}).veri();
        // Three waiting notes come from the samples and the fourth is the one just added, which
        // stands last and is therefore read at position 3.
        QCOMPARE(bekleyen.size(), size_t(4));
        const Json son = bekleyen[3];
        QCOMPARE(son["IRSALIYE_NO"], Json("IRS-ERP-0004"));
        const std::string detayId = std::to_string(son["ID"].get<qint64>());
        QCOMPARE(post("/Belge/DagitimEmriDetayGetirID", {{"id", detayId.c_str()}}).veri()["IRSALIYE_ID"], Json(82004));
        // The note is deleted first and its order after it; the count of three orders then shows
        // that the samples are as before.
        QCOMPARE(post("/Belge/DagitimEmriDetaySil", {{"id", detayId.c_str()}}).sonuc(), 1);
        QCOMPARE(post("/Belge/DagitimEmriSil", {{"id", id.c_str()}}).sonuc(), 1);
        QCOMPARE(post("/Belge/DagitimEmriListesi", {{"aranan", ""}}).veri().size(), size_t(3));
        // An order id that is not a number is refused and is not read as "every order".
        QCOMPARE(post("/Belge/DagitimEmriDetayListesi", {{"aranan", ""}, {"dagitimEmriID", "x"}, {"durum", "1"}}).sonuc(), 99);
    }

    void theDistributionLinesOfAnOrder()
    {
        const Json l = post("/Belge/MusteriDagilimiListesi", {{"aranan", ""}, {"dagitimEmriID", "1"}}).veri();
        QCOMPARE(l.size(), size_t(4)); // two dispatch notes of two lines
        QCOMPARE(l[0]["IRSALIYE_NO"], Json("IRS-ERP-0003"));
        QCOMPARE(l[0]["BASLIK_ACIKLAMA"], Json("Sabah dağıtımı"));
        QVERIFY(l[0]["URUN_MIKTAR"].is_number_float());
        // With -1 the lines of every order are listed, eight in all, of which order 1 has four.
        QCOMPARE(post("/Belge/MusteriDagilimiListesi", {{"aranan", ""}, {"dagitimEmriID", "-1"}}).veri().size(), size_t(8));
    }

    void theDriversAndTheMenuComeWithTheSampleCompany()
    {
        const Json sabitler = istemci->apiGet("/belge/sabitler", tok).veri();
        Json soforler;
        // The constants come as a list of typed entries; the one with TYPE 2 holds the drivers. If
        // there were none, soforler would stay null and the size check below would fail.
        for (const Json &s : sabitler)
            if (s.value("TYPE", Json()) == Json(2))
                soforler = s["JSON_OBJECT"];
        // The entry may carry its list as JSON or as a text that holds JSON; the second form is
        // parsed so that the checks below work on either.
        if (soforler.is_string())
            soforler = Json::parse(soforler.get<std::string>());
        // This also guards the access to soforler[2] that follows.
        QVERIFY(soforler.size() >= 3);
        for (const char *k : {"CODE", "TITLE", "DEFINITION_", "NAME", "SURNAME", "ADDR1", "COUNTRY", "CITY", "TOWN", "TCNO", "TAXNR"})
            QVERIFY2(soforler[2].contains(k), k);
        // The user id is set before the page list is asked for, and the request carries a newly
        // fetched token instead of the session's own.
        istemci->kullaniciId = 3;
        const Json sayfalar = istemci->apiGet("/kullanici/Yetkiler", istemci->token("demo", "demo")).veri()["YetkiliSayfalar"];
        // The flag gathers over the whole list, so the page may stand anywhere in it.
        bool var = false;
        for (const Json &s : sayfalar)
            var = var || s.value("PAGE_COMPONENT", Json()) == Json("SevkVeDagitimPage");
        QVERIFY(var);
    }
};

QEV_TEST_CLASS(DagitimDemoTest)
#include "dagitimdemotest.moc"
