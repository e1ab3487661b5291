// The online item search against the REST stand-in over real HTTP, and the grouping of
// local and online rows under their items.
#include "classes/static.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "searchfixture.h"


namespace {
// Wraps a payload in the answer envelope the client unpacks: result code, empty message, payload
// under SonucJSON. The slots below send code 1 for success and 2 for a warning.
QByteArray zarf(int sonuc, const Json &veri)
{
    return QByteArray::fromStdString(Json{{"Sonuc", sonuc}, {"SonucMesaji", ""}, {"SonucJSON", veri}}.dump());
}

// One row as the server sends it, with the item card nested under STOK_KARTI and the prices beside
// it. For example (4, 2, 0, 120.0) gives item "K4" in unit 2 without a variant, priced 120 both in
// FIYAT_OBJ and in the one-entry price list.
Json onlineSatir(int ref, int unit, int varyant, double fiyat)
{
    return Json{{"STOK_KARTI", {{"LOGICALREF", ref}, {"NAME", "Ürün " + std::to_string(ref)},
                                {"CODE", "K" + std::to_string(ref)}, {"UNITLINEREF", unit}, {"VARIANTREF", varyant}}},
                {"FIYAT_OBJ", {{"PRICE", fiyat}}},
                {"STOK_FIYAT_JSON", Json::array({{{"PRICE", fiyat}, {"UOMREF", unit}}})}};
}
} // namespace

class OnlineStokAraTest : public QObject
{
    Q_OBJECT
    AramaDb db;
    std::unique_ptr<RestDouble> sv;

private Q_SLOTS:
    void init()
    {
        QVERIFY(db.ac());
        // The server must be up before its base URL can be written to the service record below.
        sv = std::make_unique<RestDouble>();
        QVERIFY(sv->isListening());
        QVERIFY(bekle(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}})));
        QVERIFY(bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("token"), QStringLiteral("t"))));
    }
    void cleanup()
    {
        sv.reset();
        db.kapat();
    }

    void formAlanlari_data()
    {
        QTest::addColumn<QString>("kategori");
        QTest::addColumn<int>("kategoriId");
        QTest::addColumn<bool>("plu");
        QTest::addColumn<int>("stokId");
        QTest::addColumn<bool>("anaBirim");
        QTest::addColumn<bool>("personelVar");
        QTest::addColumn<QStringList>("beklenen"); // the values in field order
        // The category name "Tümü" travels as an empty kategori field, while its id is still sent
        // as given, here -1. The PLU flag becomes the text "PLU" in tur, and the main-unit setting
        // becomes "1".
        QTest::newRow("all categories, PLU, one item, main units")
            << "Tümü" << -1 << true << 42 << true << true
            << QStringList{"2", "Çay bardağı", "0", "25", "", "", "YK-1", "7", "", "PLU", "42", "-1", "1"};
        // A named category is sent by name and by id. Without an item the stok_id field is not
        // left out but carries -1.
        QTest::newRow("a category, any item")
            << "İçecek" << 4 << false << -1 << false << true
            << QStringList{"2", "Çay bardağı", "0", "25", "", "", "YK-1", "7", "İçecek", "", "-1", "4", "0"};
        // Without a stored user the authorisation code is empty and the warehouse is "0"; both
        // fields are still present.
        QTest::newRow("no one signed in")
            << "Tümü" << 0 << false << -1 << false << false
            << QStringList{"2", "Çay bardağı", "0", "25", "", "", "", "0", "", "", "-1", "0", "0"};
    }
    void formAlanlari()
    {
        QFETCH(QString, kategori);
        QFETCH(int, kategoriId);
        QFETCH(bool, plu);
        QFETCH(int, stokId);
        QFETCH(bool, anaBirim);
        QFETCH(bool, personelVar);
        QFETCH(QStringList, beklenen);
        // This setting is the page size: it arrives as take, the "25" in each expected list.
        Static::ayarlarJson()["LIST_AMOUNT"] = 25;
        Static::ayarlarJsonSistem()["SADECE_ANA_BIRIM_GELSIN"] = anaBirim;
        // QtTest runs init before each data row, so a user stored for an earlier row is not left
        // over when personelVar is false.
        if (personelVar)
            QVERIFY(AramaDb::personel({{"ID", 3}, {"CYPHCODE", "YK-1"}, {"WAREHOUSE_REF", 7}}));
        const Json satirlar = Json::array({onlineSatir(1, 5, 0, 9.5)});
        sv->setDefault("/api/Malzeme/OnlineStokAra", RestReply(200, zarf(1, satirlar)));

        BllViewStokKarti repo;
        const Json sonuc = bekle(repo.onlineStokAra(QStringLiteral("Çay bardağı"), kategori, kategoriId,
                                                    {.plu = plu, .stokID = stokId}));
        // The caller gets the payload itself, without the envelope and otherwise unchanged.
        QCOMPARE(sonuc, satirlar);
        const auto istekler = sv->requestsTo("/api/Malzeme/OnlineStokAra");
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].method, QByteArray("POST"));
        // Names are compared in sending order, which lets the values below be matched to beklenen
        // by position alone.
        QCOMPARE(istekler[0].fieldNames(),
                 QStringList({"p_type", "aranan", "skip", "take", "cari_kod", "cari_grup_kod", "yetki_kodu", "depoNr",
                              "kategori", "tur", "stok_id", "kategoriID", "anaBirim"}));
        QStringList degerler;
        for (const auto &f : istekler[0].form)
            degerler << f.second;
        QCOMPARE(degerler, beklenen);
    }

    void basarisizAramaBosDoner()
    {
        // A failed call answers the failure envelope's payload, none; a warning code still
        // hands over its list.
        sv->setDefault("/api/Malzeme/OnlineStokAra", RestReply(500, "sunucu hatası"));
        BllViewStokKarti repo;
        QVERIFY(bekle(repo.onlineStokAra(QStringLiteral("x"), QStringLiteral("Tümü"), -1)).is_null());
        const Json satirlar = Json::array({onlineSatir(2, 5, 0, 1.0)});
        sv->setDefault("/api/Malzeme/OnlineStokAra", RestReply(200, zarf(2, satirlar)));
        QCOMPARE(bekle(repo.onlineStokAra(QStringLiteral("x"), QStringLiteral("Tümü"), -1)), satirlar);
    }
};

// Checks the two grouping functions on rows built in memory, so no database or server is set up.
// Both make one group per LOGICALREF in order of first appearance and put the unit rows under
// DETAYLAR; the online one must also unpack the nested item card and keep variant rows out of the
// details.
class StokGruplamaTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void yerelSatirlarIlkGorulmeSirasiyla()
    {
        // The unit is part of the name, so the test can tell which row gave the group its heading.
        auto satir = [](int ref, int unit) {
            return Json{{"LOGICALREF", ref}, {"CODE", "K" + std::to_string(ref)},
                        {"NAME", "Ürün " + std::to_string(ref) + "/" + std::to_string(unit)}, {"UNITLINEREF", unit}};
        };
        // The references come as 9, 3, 9, 9, 3: item 9 collects rows 0, 2 and 3, item 3 collects
        // rows 1 and 4. Sorting by reference would put 3 first and fail.
        const Rows rows = {satir(9, 1), satir(3, 1), satir(9, 2), satir(9, 3), satir(3, 2)};
        const Json g = BllViewStokKarti::groupItems(rows);
        QCOMPARE(int(g.size()), 2);
        // The group holds the reference as text although the rows hold a number; comparing it with
        // the number 9 would fail.
        QCOMPARE(g[0]["LOGICALREF"], Json("9"));
        QCOMPARE(g[0]["SECILI"], Json(false));
        QCOMPARE(g[0]["NAME"], Json("Ürün 9/1"));
        QCOMPARE(g[0]["CODE"], Json("K9"));
        QCOMPARE(g[0]["DETAYLAR"], Json::array({rows[0], rows[2], rows[3]}));
        QCOMPARE(g[1]["LOGICALREF"], Json("3"));
        QCOMPARE(g[1]["DETAYLAR"], Json::array({rows[1], rows[4]}));
        QCOMPARE(BllViewStokKarti::groupItems(Rows{}), Json::array());
    }

    void onlineSatirlarVaryantsizBirimlerle()
    {
        // Item 4: two units and a variant row; item 8 only a variant row (the group stays,
        // without details); a unit map sent twice is taken once.
        const Json rows = Json::array({onlineSatir(4, 1, 0, 10.0), onlineSatir(8, 1, 77, 3.0),
                                       onlineSatir(4, 2, 0, 120.0), onlineSatir(4, 1, 55, 11.0),
                                       onlineSatir(4, 1, 0, 10.5)});
        // Row 0 opens group 4 with unit 1, row 1 opens group 8 without a detail, and row 2 adds
        // unit 2. Row 3 is a variant and adds nothing. Row 4 repeats the item card of row 0 with
        // the price 10.5 and is dropped, so unit 1 keeps 10.0.
        const Json g = BllViewStokKarti::onlineGroupItems(rows);
        QCOMPARE(int(g.size()), 2);
        QCOMPARE(g[0]["LOGICALREF"], Json("4"));
        QCOMPARE(g[0]["NAME"], Json("Ürün 4"));
        QCOMPARE(g[0]["CODE"], Json("K4"));
        QCOMPARE(g[0]["FIYAT_OBJ"], rows[0]["FIYAT_OBJ"]);
        QCOMPARE(g[0]["STOK_FIYAT_JSON"], rows[0]["STOK_FIYAT_JSON"]);
        const Json &detay = g[0]["DETAYLAR"];
        QCOMPARE(int(detay.size()), 2);
        // A detail is flat: the card's fields stand at its top level, with the prices of its own
        // row added to them.
        QCOMPARE(detay[0]["UNITLINEREF"], Json(1));
        QCOMPARE(detay[0]["FIYAT_OBJ"], rows[0]["FIYAT_OBJ"]);
        QCOMPARE(detay[1]["UNITLINEREF"], Json(2));
        QCOMPARE(detay[1]["STOK_FIYAT_JSON"], rows[2]["STOK_FIYAT_JSON"]);
        QCOMPARE(detay[1]["VARIANTREF"], Json(0));
        QCOMPARE(g[1]["LOGICALREF"], Json("8"));
        QCOMPARE(g[1]["DETAYLAR"], Json::array());
        // The heading takes its price from the first row even when that row is a variant and gives
        // no detail.
        QCOMPARE(g[1]["FIYAT_OBJ"], rows[1]["FIYAT_OBJ"]);
        // A null payload, which is what a failed search returns, groups to an empty array.
        QCOMPARE(BllViewStokKarti::onlineGroupItems(Json()), Json::array());
    }

    void onlineVaryantiBelirsizSatirBirimDegil_data()
    {
        QTest::addColumn<Json>("varyant"); // the row's VARIANTREF; discarded: no key at all
        QTest::addColumn<int>("detay");
        QTest::newRow("0") << Json(0) << 1;
        QTest::newRow("0.0") << Json(0.0) << 1;
        QTest::newRow("null") << Json(nullptr) << 0;
        QTest::newRow("yok") << Json(Json::value_t::discarded) << 0;
        // The value must be numerically zero: 0 and 0.0 count as no variant, while the text "0"
        // does not.
        QTest::newRow("metin 0") << Json("0") << 0;
        QTest::newRow("12") << Json(12) << 0;
    }
    void onlineVaryantiBelirsizSatirBirimDegil()
    {
        QFETCH(Json, varyant);
        QFETCH(int, detay);
        // Unchanged, this row would give one detail, so a count of 0 can come from the VARIANTREF
        // value alone.
        Json row = onlineSatir(5, 1, 0, 1.0);
        if (varyant.is_discarded())
            row["STOK_KARTI"].erase("VARIANTREF");
        else
            row["STOK_KARTI"]["VARIANTREF"] = varyant;
        const Json g = BllViewStokKarti::onlineGroupItems(Json::array({row}));
        QCOMPARE(int(g.size()), 1); // the row still makes its group
        QCOMPARE(int(g[0]["DETAYLAR"].size()), detay);
    }
};

QEV_TEST_CLASS(OnlineStokAraTest)
QEV_TEST_CLASS(StokGruplamaTest)
#include "onlinestokaratest.moc"
