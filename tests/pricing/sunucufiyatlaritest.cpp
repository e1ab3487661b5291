/*
 * Tests BllStokFiyat against a real database and a scripted server, both built anew for each test
 * and data row. A price request first tries the customer's last sale on the server, if the setting
 * SON_SATIS_FIYATI_GETIR is on, and otherwise or on failure uses the stored price rows. The
 * machine starts with that setting off, so a test that wants the server has to turn it on after
 * init(). The conversion tests need the unit lines and the item stored before they ask for a
 * price.
 */
#include "business/bllstokfiyat.h"
#include "models/m_clcard.h"
#include "pricingfixture.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"


namespace {

// The code is Json so that a test can pass null for a customer without one. The SPECODE is fixed,
// while the price rows here leave CLSPECODE empty.
M_CLCARD musteri(const Json &kod)
{
    M_CLCARD c;
    c.set("LOGICALREF", 5);
    c.set("CODE", kod);
    c.set("SPECODE", "BAYI");
    return c;
}

// The same constant scripts the reply and looks up the request, so a call to another path shows up
// as a missing request.
const char *kSonSatis = "/api/Malzeme/UrunFiyatGetirSonSatis";
const char *kSonAlisSatis = "/api/Malzeme/StokSonAlisSatisFiyatGetir";

} // namespace

// What comes from the server: the customer's last sale price and the price history; and
// the conversion of a price into another unit of the item through the item view.
class SunucuFiyatlariTest : public QObject
{
    Q_OBJECT
    PricingMachine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void lastSalePrice_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<Json>("kod");       // the customer's CODE
        QTest::addColumn<double>("beklenen"); // the price chosen
        QTest::addColumn<int>("logicalref");  // of the record returned
        // The reference tells the sources apart: 77 with 12.5 comes from the server, 1 with 4.0
        // from the stored price row.
        const Json son{{"LOGICALREF", 77}, {"PRICE", 12.5}, {"CURRENCY", 1}, {"INCVAT", 1}, {"UOMREF", 1}};
        QTest::newRow("last price wins") << zarf(1, son) << Json("120.01") << 12.5 << 77;
        QTest::newRow("customer without code") << zarf(1, son) << Json() << 12.5 << 77;
        Json sifir = son;
        sifir["PRICE"] = 0;
        QTest::newRow("last price 0: the price list") << zarf(1, sifir) << Json("120.01") << 4.0 << 1;
        Json yok = son;
        yok.erase("PRICE");
        QTest::newRow("no price: the price list") << zarf(1, yok) << Json("120.01") << 4.0 << 1;
        // The refused reply still carries a complete record, so only the result code can cause the
        // fallback.
        QTest::newRow("refused") << zarf(99, son, "hata") << Json("120.01") << 4.0 << 1;
        QTest::newRow("no data") << zarf(1) << Json("120.01") << 4.0 << 1;
        // A valid record wrapped in a list is not unpacked; it counts as no answer.
        QTest::newRow("a list") << zarf(1, Json::array({son})) << Json("120.01") << 4.0 << 1;
        // A price sent as text is not converted to a number; the whole reply is dropped for the
        // price list.
        QTest::newRow("a field of the wrong kind") << zarf(1, Json{{"PRICE", "12,5"}}) << Json("120.01") << 4.0 << 1;
        QTest::newRow("server error") << RestReply(500, "x") << Json("120.01") << 4.0 << 1;
    }
    void lastSalePrice()
    {
        QFETCH(RestReply, yanit);
        QFETCH(Json, kod);
        QFETCH(double, beklenen);
        QFETCH(int, logicalref);
        QevTestDialogService dialoglar;
        Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = true;
        // The stored row is there in every case, so a server price has to win over an existing
        // alternative.
        QVERIFY(PricingMachine::koy("M_ITEM_PRICE_LIST", PricingMachine::fiyatSatiri(1, 4.0)));
        m.sunucu->setDefault(kSonSatis, yanit);

        BllStokFiyat bll;
        const M_ITEM_PRICE_LIST r = runTask(bll.stokFiyatGetir(musteri(kod), 10, 2, 1));
        QCOMPARE(r.get("PRICE"), Json(beklenen));
        QCOMPARE(r.get("LOGICALREF"), Json(logicalref));

        const auto istekler = m.sunucu->requestsTo(kSonSatis);
        QVERIFY(!istekler.isEmpty());
        const RestRequest &istek = istekler.last();
        QCOMPARE(istek.method, QByteArray("POST"));
        // The comparison covers the order of the fields and would also notice an additional one.
        QCOMPARE(istek.fieldNames(), (QStringList{"urunID", "uomref", "cariKodu"}));
        QCOMPARE(istek.field("urunID"), QStringLiteral("10"));
        QCOMPARE(istek.field("uomref"), QStringLiteral("1"));
        // A customer without a code is still looked up on the server, with an empty cariKodu.
        QCOMPARE(istek.field("cariKodu"), kod.is_string() ? QStringLiteral("120.01") : QString());
        QVERIFY(dialoglar.cagrilar("alert").empty()); // a failure falls back silently
    }

    void lastSaleFailureGivesAnEmptyRecord()
    {
        // Calls the server step directly, without the price list behind it, so the failure shows
        // as a record with null fields.
        m.sunucu->setDefault(kSonSatis, zarf(99));
        BllStokFiyat bll;
        const M_ITEM_PRICE_LIST r = runTask(bll.stokSonSatisFiyatiGetir(10, 2, QStringLiteral("120.01")));
        QVERIFY(r.isNull("PRICE"));
        QVERIFY(r.isNull("LOGICALREF"));
    }

    void lastSaleOffAsksNoServer()
    {
        QVERIFY(PricingMachine::koy("M_ITEM_PRICE_LIST", PricingMachine::fiyatSatiri(1, 4.0)));
        BllStokFiyat bll;
        const M_ITEM_PRICE_LIST r = runTask(bll.stokFiyatGetir(musteri("120.01"), 10, 2, 1));
        QCOMPARE(r.get("PRICE"), Json(4.0));
        // Counts the requests to any path, not just to the last-sale address.
        QCOMPARE(m.sunucu->requestCount(), 0);
    }

    void priceHistory()
    {
        // The empty purchase list has to come back as it is; the data is handed on unchanged.
        const Json veri{{"StokSonSatisFiyatlari", Json::array({Json{{"PRICE", 3.5}, {"AMOUNT", 2}}})},
                        {"StokSonAlisFiyatlari", Json::array()}};
        m.sunucu->setDefault(kSonAlisSatis, zarf(1, veri));
        BllStokFiyat bll;
        // The arguments are customer, item, salesman, but the request names the item first: 10
        // goes to stok_id and 5 to cari_id. The -1 is sent as given.
        QCOMPARE(runTask(bll.onlineSatisAlisFiyatlariGetir(5, 10, -1)), veri);
        const RestRequest istek = m.sunucu->lastRequest();
        QCOMPARE(istek.pathText(), QString::fromLatin1(kSonAlisSatis));
        QCOMPARE(istek.fieldNames(), (QStringList{"stok_id", "cari_id", "satici_id"}));
        QCOMPARE(istek.field("stok_id"), QStringLiteral("10"));
        QCOMPARE(istek.field("cari_id"), QStringLiteral("5"));
        QCOMPARE(istek.field("satici_id"), QStringLiteral("-1"));

        // The reply holds the same data as before, so the null result is due to the code 99.
        m.sunucu->setDefault(kSonAlisSatis, zarf(99, veri));
        QVERIFY(runTask(bll.onlineSatisAlisFiyatlariGetir(5, 10, 3)).is_null());
    }

    // ---- unit conversion ------------------------------------------------------------

    void boxFromAPiecePrice()
    {
        // Item 10: the piece (unit line 1, main) and the box of 12 (unit line 2).
        QVERIFY(PricingMachine::birimSatiri(1, 1));
        QVERIFY(PricingMachine::birimSatiri(2, 0));
        // The triples are unit line, CONVFACT1, CONVFACT2: one box (1) equals 12 pieces.
        QVERIFY(PricingMachine::urun(10, {{1, 1, 1}, {2, 1, 12}}));
        // No row is priced for unit 2, so the price has to be derived from this piece row, which
        // UNITCONVERT 1 opens to conversion.
        QVERIFY(PricingMachine::koy("M_ITEM_PRICE_LIST", PricingMachine::fiyatSatiri(1, 2.0, {{"UNITCONVERT", 1},
                                                                                             {"CURRENCY", 20},
                                                                                             {"INCVAT", 1}})));
        // Belongs to customer 130. If it were used for 120.01, the box would cost 9.0*12 = 108.
        QVERIFY(PricingMachine::koy("M_ITEM_PRICE_LIST", PricingMachine::fiyatSatiri(2, 9.0, {{"UNITCONVERT", 1},
                                                                                             {"CLIENTCODE", "130"}})));
        BllStokFiyat bll;
        const M_ITEM_PRICE_LIST r = runTask(bll.stokFiyatGetir(musteri("120.01"), 10, 2, 2));
        // 2.0 a piece times 12/1 gives 24.0; currency and VAT flag are carried over from the piece
        // row.
        QCOMPARE(r.get("PRICE"), Json(24.0));
        QCOMPARE(r.get("CURRENCY"), Json(20));
        QCOMPARE(r.get("INCVAT"), Json(1));
        // A calculated price is no stored row, so it must not carry the reference or the unit of
        // the row it came from.
        QVERIFY(r.isNull("LOGICALREF"));
        QVERIFY(r.isNull("UOMREF"));

        // And back: a box price of 24.0 is 2.0 a piece.
        const Json kutu = PricingMachine::fiyatSatiri(3, 24.0, {{"UOMREF", 2}});
        // 24.0 divided by 12/1 is 2.0. The row is handed over without being stored and has
        // UNITCONVERT 0, so this method does not depend on that flag.
        QCOMPARE(runTask(bll.stokFiyatGetirDonusumAktifHesaplanan(10, 1, kutu)).get("PRICE"), Json(2.0));
    }

    void conversion_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<int>("birim");
        QTest::addColumn<double>("fiyat"); // 0: the empty price
        // Item 10: unit 1 piece (main), 2 box of 12, 3 pack of 6 counted as 2 per 12
        // (CONVFACT1 2, CONVFACT2 12), 4 with a factor of 0.
        QTest::newRow("piece to pack") << Json{{"PRICE", 2.0}, {"UOMREF", 1}} << 3 << 12.0;
        // Goes through the main unit: 24.0/12 is 2.0 a piece, and a pack holds 12/2 = 6 pieces,
        // which makes 12.0.
        QTest::newRow("box to pack") << Json{{"PRICE", 24.0}, {"UOMREF", 2}} << 3 << 12.0;
        // Unit 9 is unknown to the item, so 2.0 is taken as the price of a piece and the box costs
        // 2.0*12.
        QTest::newRow("unit not of the item: the main unit") << Json{{"PRICE", 2.0}, {"UOMREF", 9}} << 2 << 24.0;
        QTest::newRow("no unit: the main unit") << Json{{"PRICE", 2.0}} << 2 << 24.0;
        QTest::newRow("price 0") << Json{{"PRICE", 0.0}, {"UOMREF", 1}} << 2 << 0.0;
        QTest::newRow("no price") << Json{{"UOMREF", 1}} << 2 << 0.0;
        // Only the source unit has a fallback; an unknown target unit gives the empty price.
        QTest::newRow("requested unit not of the item") << Json{{"PRICE", 2.0}, {"UOMREF", 1}} << 8 << 0.0;
        // CONVFACT1 is the divisor in CONVFACT2/CONVFACT1, so 0 cannot give a price.
        QTest::newRow("factor 0") << Json{{"PRICE", 2.0}, {"UOMREF", 1}} << 4 << 0.0;
    }
    void conversion()
    {
        QFETCH(Json, satir);
        QFETCH(int, birim);
        QFETCH(double, fiyat);
        for (int b : {1, 2, 3, 4})
            QVERIFY(PricingMachine::birimSatiri(b, b == 1 ? 1 : 0));
        QVERIFY(PricingMachine::urun(10, {{1, 1, 1}, {2, 1, 12}, {3, 2, 12}, {4, 0, 12}}));
        // Every row gets the same currency and VAT flag, so the result shows whether they were
        // carried over or replaced.
        satir["CURRENCY"] = 20;
        satir["INCVAT"] = 1;
        BllStokFiyat bll;
        const M_ITEM_PRICE_LIST r = runTask(bll.stokFiyatGetirDonusumAktifHesaplanan(10, birim, satir));
        QCOMPARE(r.get("PRICE"), Json(fiyat));
        // The empty price is not blank: it has CURRENCY 160 and INCVAT 0, whatever the source row
        // held.
        QCOMPARE(r.get("CURRENCY"), Json(fiyat > 0 ? 20 : 160));
        QCOMPARE(r.get("INCVAT"), Json(fiyat > 0 ? 1 : 0));
        QVERIFY(r.isNull("LOGICALREF"));
    }

    void noMainUnitNoConversion()
    {
        // Neither unit line is marked as main, so the fallback for the unknown unit 9 has nothing
        // to turn to, although the target unit 2 is valid.
        QVERIFY(PricingMachine::birimSatiri(1, 0));
        QVERIFY(PricingMachine::birimSatiri(2, 0));
        QVERIFY(PricingMachine::urun(10, {{1, 1, 1}, {2, 1, 12}}));
        BllStokFiyat bll;
        const Json satir{{"PRICE", 2.0}, {"UOMREF", 9}, {"CURRENCY", 20}};
        const M_ITEM_PRICE_LIST r = runTask(bll.stokFiyatGetirDonusumAktifHesaplanan(10, 2, satir));
        QCOMPARE(r.get("PRICE"), Json(0.0));
        QCOMPARE(r.get("CURRENCY"), Json(160));
    }
};

QEV_TEST_CLASS(SunucuFiyatlariTest)
#include "sunucufiyatlaritest.moc"
