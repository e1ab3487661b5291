// The serial/lot count and the bulk price update of the demo server over real HTTP: a
// definition is looked up, counted, updated and removed; an unknown code is counted as a
// temporary record; the price check's rows come with the item search and their prices
// are changed at once, or not at all when one row is wrong.
#include "demooturumu.h"
#include "qevtestregistry.h"

#include <QTest>

class DemoSeriLotTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    static QString kayit(const Json &k) { return toQString(k.dump()); }
    Json sayilanlar(const char *kod = "")
    {
        return istemci
            ->apiPost("/Malzeme/SayilanSeriNumaralar", {{"aranan", kod}, {"depoId", "-1"}, {"slType", "-1"}}, tok)
            .veri();
    }
    static Json yeni(const char *kod, int ambar, int urun)
    {
        return Json{{"ID", "-1"},        {"SERI_LOT_CODE", kod}, {"TARIH", "2026-01-02 10:11:12.345"},
                    {"AMBAR_NO", ambar}, {"CLIENT_ID", 2},        {"MIKTAR", 1.0},
                    {"URUN_ID", urun},   {"VARYANT_ID", "0"}};
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void countFlowsThroughTheList()
    {
        const Json tanimlar =
            istemci->apiPost("/malzeme/SeriLotAraHamKayitlar", {{"aranan", "LOT-1002"}, {"urunID", "-1"}, {"slType", "-1"}}, tok)
                .veri();
        QCOMPARE(tanimlar.size(), size_t(2));
        QCOMPARE(tanimlar[0]["SLTYPE"], Json(1));
        QCOMPARE(tanimlar[0]["ITEMREF"], Json(1002));
        const Json seri =
            istemci->apiPost("/malzeme/SeriLotAraHamKayitlar", {{"aranan", "SN-1005-0001"}, {"urunID", "-1"}, {"slType", "-1"}}, tok)
                .veri();
        QCOMPARE(seri.size(), size_t(1));
        QCOMPARE(seri[0]["SLTYPE"], Json(2));

        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotSayimEkleGuncelle", {{"sayimJSON", kayit(yeni("LOT-1002-A", 1, 1002))}}, tok)
                     .sonuc(),
                 1);
        Json liste = sayilanlar();
        QCOMPARE(liste.size(), size_t(1));
        QCOMPARE(liste[0]["GERCEK"], Json(1));
        QCOMPARE(liste[0]["SLTYPE"], Json(1));
        QCOMPARE(liste[0]["DEPO_ADI"], Json("Araç Deposu 06 ABC 123"));
        QCOMPARE(liste[0]["URUN_ADI"], Json("Türk Kahvesi 100 gr"));

        // The record updated by its ID, with the quantity added to.
        Json guncel = yeni("LOT-1002-A", 1, 1002);
        guncel["ID"] = liste[0]["ID"];
        guncel["MIKTAR"] = 2.0;
        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotSayimEkleGuncelle", {{"sayimJSON", kayit(guncel)}}, tok).sonuc(), 1);
        liste = sayilanlar("LOT-1002-A");
        QCOMPARE(liste.size(), size_t(1));
        QCOMPARE(liste[0]["MIKTAR"], Json(2.0));

        // An undefined code with its type is a temporary record.
        Json sanal = yeni("BILINMEYEN-7", 0, 1003);
        sanal["SANAL_SERI_LOT_SLTYPE"] = 2;
        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotSayimEkleGuncelle", {{"sayimJSON", kayit(sanal)}}, tok).sonuc(), 1);
        liste = sayilanlar("BILINMEYEN-7");
        QCOMPARE(liste[0]["GERCEK"], Json(0));
        QCOMPARE(liste[0]["SLTYPE"], Json(2));

        // Refused: an unknown warehouse, an ID of no record, text that is no record.
        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotSayimEkleGuncelle", {{"sayimJSON", kayit(yeni("X", 99, 1003))}}, tok).sonuc(),
                 99);
        Json yok = yeni("X", 0, 1003);
        yok["ID"] = 999;
        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotSayimEkleGuncelle", {{"sayimJSON", kayit(yok)}}, tok).sonuc(), 99);
        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotSayimEkleGuncelle", {{"sayimJSON", "{"}}, tok).sonuc(), 99);

        const QString id = QString::number(liste[0]["ID"].get<qint64>());
        QCOMPARE(istemci->apiPost("/Malzeme/SeriNoSayimSil", {{"id", id}}, tok).sonuc(), 1);
        QVERIFY(sayilanlar("BILINMEYEN-7").empty());
        QCOMPARE(istemci->apiPost("/Malzeme/SeriNoSayimSil", {{"id", id}}, tok).sonuc(), 99);
        QCOMPARE(sayilanlar().size(), size_t(1));
    }

    void pickerEntriesAndBulkDefinitions()
    {
        auto girenler = [&](const char *depo, const char *varyantlar, const char *urun = "1008") {
            return istemci
                ->apiPost("/Malzeme/GirenSeriLotHareketleri",
                          {{"stok_id", urun}, {"sl_type", "2"}, {"depoNr", depo}, {"varyant_id_list", varyantlar}}, tok)
                .veri();
        };
        // The serial-tracked item: six serial numbers, four in the central warehouse, each
        // with what went out and the item's name.
        const Json hepsi = girenler("-1", "[]");
        QCOMPARE(hepsi.size(), size_t(6));
        QCOMPARE(girenler("0", "[]").size(), size_t(4));
        QCOMPARE(hepsi[0]["SLTYPE"], Json(2));
        QCOMPARE(hepsi[0]["CIKAN_MIKTAR"], Json(1.0));
        QCOMPARE(hepsi[0]["STOCK_NAME"], Json("Elektrikli Su Isıtıcı 1,7 lt"));
        QVERIFY(hepsi[0].contains("EXPDATE"));
        QCOMPARE(girenler("-1", "[401]", "1004").size(), size_t(1));
        QCOMPARE(girenler("-1", "[402]", "1004").size(), size_t(0));
        // The lot-tracked item's lot lies in two warehouses: the scanned code has two hits.
        const Json hitler =
            istemci->apiPost("/malzeme/SeriLotAra", {{"aranan", "LOT-1009-2612A"}, {"depoNr", "0"}}, tok).veri();
        QCOMPARE(hitler.size(), size_t(2));
        QCOMPARE(hitler[0]["STOCK_NAME"], Json("Günlük Süt 1 lt"));

        // A new code is defined once; again it answers a message.
        const QString kayit = toQString(Json{{"ITEMREF", 1008}, {"SLTYPE", 2}, {"CODE", "SN-1008-0100"}, {"NAME", "Isıtıcı"}}.dump());
        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotEkleGuncelle", {{"seriLotJson", kayit}}, tok).sonuc(), 1);
        const auto tekrar = istemci->apiPost("/Malzeme/SeriLotEkleGuncelle", {{"seriLotJson", kayit}}, tok);
        QCOMPARE(tekrar.veri(), Json("SN-1008-0100 kodu bu ürün için zaten tanımlı."));
        const Json tanimlar =
            istemci->apiPost("/malzeme/SeriLotAraHamKayitlar", {{"aranan", "SN-1008-0100"}, {"urunID", "1008"}, {"slType", "-1"}}, tok)
                .veri();
        QCOMPARE(tanimlar.size(), size_t(1));
        QCOMPARE(tanimlar[0]["SLTYPE"], Json(2));
        QCOMPARE(istemci->apiPost("/Malzeme/SeriLotEkleGuncelle", {{"seriLotJson", "{"}}, tok).sonuc(), 99);
    }

    void bulkPriceUpdate()
    {
        auto fiyatListesi = [&] {
            const Json hit = istemci
                                 ->apiPost("/Malzeme/OnlineStokAra",
                                           {{"aranan", ""}, {"kategori", ""}, {"take", "100"}, {"stok_id", "1001"}}, tok)
                                 .veri()[0];
            return Json::parse(hit["STOK_FIYAT_JSON"].get<std::string>())["FIYAT_LISTESI"];
        };
        Json liste = fiyatListesi();
        QVERIFY(liste.size() >= 2);
        bool alisVar = false;
        for (const Json &f : liste)
            alisVar = alisVar || f["PTYPE"] == Json(1);
        QVERIFY(alisVar);
        liste[0]["PRICE"] = 199.5;
        QCOMPARE(istemci->apiPost("/Malzeme/TopluFiyatGuncelle", {{"fiyatlar", toQString(liste.dump())}}, tok).sonuc(), 1);
        QCOMPARE(fiyatListesi()[0]["PRICE"], Json(199.5));

        // One wrong row: nothing changes.
        Json bozuk = fiyatListesi();
        bozuk[0]["PRICE"] = 1.0;
        bozuk[1]["LOGICALREF"] = 987654;
        QCOMPARE(istemci->apiPost("/Malzeme/TopluFiyatGuncelle", {{"fiyatlar", toQString(bozuk.dump())}}, tok).sonuc(), 99);
        QCOMPARE(fiyatListesi()[0]["PRICE"], Json(199.5));
        QCOMPARE(istemci->apiPost("/Malzeme/TopluFiyatGuncelle", {{"fiyatlar", "[]"}}, tok).sonuc(), 99);
    }
};

QEV_TEST_CLASS(DemoSeriLotTest)
#include "demoserilottest.moc"
