/*
 * Stores known currencies, converts amounts with them and replaces them from a served reply,
 * comparing the results with fixed values. Rows go through BllDovizCins into a database table, and
 * a fill step builds the list in Static from which the static conversion and text functions work.
 * A test therefore has to store, then fill, then convert; stored() does the first two steps, while
 * a successful syncDovizCinsi() renews table and list together. After a failed download both must
 * be as they were before.
 */
#include "business/blldovizcins.h"
#include "business/bllfirma.h"
#include "catalogfixture.h"
#include "classes/ortak.h"
#include "models/m_currency_type.h"
#include "qevtestregistry.h"

namespace {

// Only EfektifSatis takes the rate, and the conversions below work with it. The one kod serves as
// name, abbreviation and code, so an entry renamed by the list, such as "Yerel Para Birimi", can
// be told from one kept as stored.
Json doviz(int id, int tip, const char *kod, const char *simge, double kur)
{
    Json r{{"ID", id}, {"DovizAdi", kod}, {"DovizKisaltma", kod}, {"DovizKodu", kod}, {"DovizTipi", tip},
           {"EfektifSatis", kur}, {"Aktif", 1}, {"VarsayilanDovizTipi", 0}};
    // A null simge leaves the key out of the row; the EUR row uses this to reach the fallback from
    // symbol to code.
    if (simge)
        r["DovizSimge"] = simge;
    return r;
}

// Keeps the order of the list, so a comparison covers positions as well as content. Each entry
// must hold a DovizKodu, because operator[] on a const Json cannot add a missing key.
QStringList kodlar(const Json &liste)
{
    QStringList k;
    for (const Json &e : liste)
        k << text(e["DovizKodu"]);
    return k;
}

} // namespace

// The currency list, conversions and the currency download, on a real database and the
// REST double.
class DovizCinsTest : public QObject
{
    Q_OBJECT
    CatalogMachine m;

    // Declared outside the slots, since Qt Test would run a private slot as a test of its own. The
    // rates give round results: 65 / 32.5 = 2 and 70 / 35 = 2.
    void stored()
    {
        BllDovizCins repo;
        QVERIFY(repo.insertOrUpdate(doviz(11, 1, "USD", "$", 32.5)));
        QVERIFY(repo.insertOrUpdate(doviz(12, 20, "EUR", nullptr, 35.0)));
        QVERIFY(repo.insertOrUpdate(doviz(13, 160, "TRY", "TL", 1.0)));
        QVERIFY(repo.insertOrUpdate(doviz(14, 30, "XXX", "x", 0.0))); // a rate of 0 kept from before
        // Runs before the fill, which adds entries for the local and the reporting currency: with
        // these values the type 160 row is the lira and the type 1 row the source of RDP(USD).
        runTask(BllFirma().firmaBilgileriAyarla());                    // no firm row: 160 and 1
        QVERIFY(runTask(repo.dovizListesiDoldurStatic()));
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row too, so every row of a data-driven test
    // starts with a new database and must store its currencies again.
    void init() { QVERIFY(m.open()); }
    void cleanup() { m.close(); }

    // Four stored rows become six entries: the local currency of type 0 in front, the stored rows
    // 11 to 14, and the reporting currency of type -1 at the end. TRY therefore appears twice, at
    // index 0 and at index 3.
    void listOfAStoredSet()
    {
        stored();
        const Json &l = Static::dovizListesi();
        QCOMPARE(kodlar(l), (QStringList{"TRY", "USD", "EUR", "TRY", "XXX", "RDP(USD)"}));
        QCOMPARE(text(l[0]["DovizAdi"]), QStringLiteral("Yerel Para Birimi"));
        QCOMPARE(l[0]["DovizTipi"], Json(0));
        QCOMPARE(l[3]["Aktif"], Json(0)); // the lira row no longer counts as active
        // The row was stored with "TL", so the fill replaces the symbol in the list.
        QCOMPARE(text(l[3]["DovizSimge"]), QStringLiteral("₺"));
        QCOMPARE(text(l[5]["DovizAdi"]), QStringLiteral("Raporlama Dövizi"));
        QCOMPARE(l[5]["DovizTipi"], Json(-1));
        QCOMPARE(text(l[5]["DovizKisaltma"]), QStringLiteral("RDP(USD)"));
    }

    // Each row converts 65. With yon true the amount is divided by the rate, 65 / 32.5 = 2; with
    // false it is multiplied, 65 * 32.5 = 2112.5. kurTipi is 2 for a listed currency, 1 for the
    // reporting one, and 0 for the local one.
    void conversions_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("yon");
        QTest::addColumn<double>("kur"); // -1: none given
        QTest::addColumn<double>("tutar");
        QTest::addColumn<int>("kurTipi");
        QTest::addColumn<QString>("dovizKodu");
        QTest::newRow("into dollars") << 1 << true << -1.0 << 2.0 << 2 << "USD";
        QTest::newRow("from dollars") << 1 << false << -1.0 << 2112.5 << 2 << "USD";
        QTest::newRow("reporting currency") << -1 << true << -1.0 << 2.0 << 1 << "USD";
        QTest::newRow("reporting currency, from") << -1 << false << -1.0 << 2112.5 << 1 << "USD";
        QTest::newRow("rate given") << 1 << true << 13.0 << 5.0 << 2 << "USD";
        // A given 0 is treated like no rate at all, so 32.5 applies and there is no division by 0.
        QTest::newRow("rate 0 given: the list's") << 1 << true << 0.0 << 2.0 << 2 << "USD";
        QTest::newRow("local") << 0 << true << -1.0 << 65.0 << 0 << "TRY";
        // A rate has no effect on the local currency: even with 13 given, 65 stays 65.
        QTest::newRow("local, rate given") << 0 << false << 13.0 << 65.0 << 0 << "TRY";
        // An unknown type falls back to the local entry, hence TRY and kurTipi 0.
        QTest::newRow("not in the list") << 999 << true << -1.0 << 65.0 << 0 << "TRY";
        // Both directions give 65, since dividing and multiplying by 1 are the same. The kurTipi
        // of 2 shows that the entry was found, unlike type 999, which also ends at 65.
        QTest::newRow("stored rate 0 counts as 1") << 30 << true << -1.0 << 65.0 << 2 << "XXX";
        QTest::newRow("stored rate 0, from") << 30 << false << -1.0 << 65.0 << 2 << "XXX";
    }
    void conversions()
    {
        QFETCH(int, tip);
        QFETCH(bool, yon);
        QFETCH(double, kur);
        QFETCH(double, tutar);
        QFETCH(int, kurTipi);
        QFETCH(QString, dovizKodu);
        stored();
        // A copy, not a reference: the last check needs the list as it stood before the
        // conversion.
        const Json once = Static::dovizListesi();
        // The double column has no empty state, so a negative kur stands for an absent optional,
        // while 0 is passed on as a real argument.
        const DovizIslem r = BllDovizCins::dovizHesapla(tip, 65.0, yon, kur < 0 ? std::nullopt : std::optional<double>(kur));
        QCOMPARE(r.tutar, tutar);
        QCOMPARE(int(r.kurTipi), kurTipi);
        QCOMPARE(r.doviz.getQString("DovizKodu"), dovizKodu);
        if (dovizKodu == "TRY")
            QCOMPARE(r.doviz.getQString("DovizAdi"), QStringLiteral("Yerel Para Birimi"));
        QCOMPARE(Static::dovizListesi(), once); // a given rate changes nothing in the list
    }

    void lookupAndTotalTexts()
    {
        stored();
        QCOMPARE(BllDovizCins::dovizBilgiGetirDovizCins(1).getQString("DovizSimge"), QStringLiteral("$"));
        QCOMPARE(BllDovizCins::dovizBilgiGetirDovizCins(-1).getQString("DovizKodu"), QStringLiteral("RDP(USD)"));
        // An unknown type yields the local currency object, so the caller still gets a usable
        // currency.
        QCOMPARE(BllDovizCins::dovizBilgiGetirDovizCins(777).toJson(), Static::yerelParaBirimiDovizObje().toJson());

        const Json &l = Static::dovizListesi();
        // Checked against formatMoney first and against the literal text next, so a change of the
        // money format shows up even when both functions change together.
        QCOMPARE(BllDovizCins::dovizFiyatHesaplaStr(l[1], 65.0), QStringLiteral(" / $") + Ortak::formatMoney(2.0));
        QCOMPARE(BllDovizCins::dovizFiyatHesaplaStr(l[1], 65.0), QStringLiteral(" / $2,00"));
        QCOMPARE(BllDovizCins::dovizFiyatHesaplaStr(l[2], 70.0), QStringLiteral(" / EUR2,00")); // no symbol: the code
        // An object with nothing but DovizTipi is enough for the amount, because the rate is found
        // by type. The symbol is not looked up that way: it is absent here and becomes ₺, not $.
        QCOMPARE(BllDovizCins::dovizFiyatHesaplaStr(Json{{"DovizTipi", 1}}, 65.0), QStringLiteral(" / ₺2,00"));
        // Zero and negative totals give an empty text, without a leftover " / ".
        QCOMPARE(BllDovizCins::dovizFiyatHesaplaStr(l[1], 0.0), QString());
        QCOMPARE(BllDovizCins::dovizFiyatHesaplaStr(l[1], -65.0), QString());
    }

    void downloadNormalisesAndReplaces_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::newRow("success") << 1;
        QTest::newRow("warning") << 2; // every code but 99 stores
    }
    // A GBP row is in the table first, so three rows afterwards mean a replacement and not a
    // merge.
    void downloadNormalisesAndReplaces()
    {
        QFETCH(int, sonuc);
        BllDovizCins repo;
        QVERIFY(repo.insertOrUpdate(doviz(99, 40, "GBP", "£", 41.0)));
        // The entries cover missing, null, zero and negative values. The additional key
        // SunucununAlani must not stop the store.
        const Json liste = Json::array({
            Json{{"ID", 11}, {"DovizAdi", "ABD Doları"}, {"DovizKisaltma", "USD"}, {"DovizKodu", "USD"},
                 {"DovizSimge", "$"}, {"DovizTipi", 1}, {"EfektifSatis", 32.5}, {"DovizAlisForex", 32.1},
                 {"Aktif", true}, {"VarsayilanDovizTipi", false}, {"SunucununAlani", "yok"}},
            Json{{"ID", 12}, {"DovizKodu", "EUR"}, {"DovizTipi", 20}, {"Aktif", false}, {"EfektifSatis", 0},
                 {"DovizAlisForex", -3.5}, {"DovizSatisForex", nullptr}},
            Json{{"ID", 13}, {"DovizKodu", "TRY"}, {"DovizTipi", 160}, {"EfektifSatis", 1}},
        });
        m.sunucu->setDefault("/api/tanimlamalar/DovizCinsleri", zarf(sonuc, liste));

        QVERIFY(runTask(repo.syncDovizCinsi()));
        QCOMPARE(m.sunucu->requestCount(), 1);
        QCOMPARE(m.sunucu->lastRequest().method, QByteArray("GET"));
        QCOMPARE(m.sunucu->lastRequest().path, QByteArray("/api/tanimlamalar/DovizCinsleri"));

        RepositoryGetAllArgs hepsi;
        hepsi.takeDahil = false;
        const Rows rows = *repo.getAll(hepsi);
        QCOMPARE(int(rows.size()), 3);
        // Flags are stored as numbers: true becomes 1 and false 0.
        QCOMPARE(rows[0]["Aktif"], Json(1));
        QCOMPARE(rows[0]["VarsayilanDovizTipi"], Json(0));
        QCOMPARE(rows[0]["EfektifSatis"], Json(32.5));
        QCOMPARE(rows[0]["DovizAlisForex"], Json(32.1));
        QCOMPARE(rows[0]["DovizSatisForex"], Json(1.0)); // missing
        QCOMPARE(rows[1]["Aktif"], Json(0));
        // A missing flag becomes 1, not 0; rows[2] shows the same for Aktif.
        QCOMPARE(rows[1]["VarsayilanDovizTipi"], Json(1)); // missing
        QCOMPARE(rows[1]["EfektifSatis"], Json(1.0));      // 0: counts as missing
        QCOMPARE(rows[1]["DovizAlisForex"], Json(1.0));    // below 0 likewise
        QCOMPARE(rows[1]["DovizSatisForex"], Json(1.0));   // null
        QCOMPARE(rows[1]["EfektifAlis"], Json(1.0));
        QCOMPARE(rows[2]["Aktif"], Json(1));
        // The server sent the integer 1, yet the stored rate has to come back as a real.
        QVERIFY(rows[2]["EfektifSatis"].is_number_float());

        // No fill is called in this test, so the download itself must have rebuilt the list. EUR
        // stays in it although its Aktif is 0.
        QCOMPARE(kodlar(Static::dovizListesi()), (QStringList{"TRY", "USD", "EUR", "TRY", "RDP(USD)"}));
        // The EUR rate was sent as 0 and stored as 1, so the result is 65 / 1 = 65.
        QCOMPARE(BllDovizCins::dovizHesapla(20, 65.0, true).tutar, 65.0);
        QCOMPARE(BllDovizCins::dovizHesapla(1, 65.0, true).tutar, 2.0);
    }

    void failedDownloadKeepsTableAndList_data()
    {
        QTest::addColumn<RestReply>("yanit");
        // The reply carries a usable list, so only its result code 0 can keep the row out.
        QTest::newRow("refused") << zarf(0, Json::array({doviz(1, 1, "USD", "$", 30.0)}), "hata");
        QTest::newRow("server error") << RestReply(500, "oops");
        QTest::newRow("no list") << zarf(1, Json{{"DovizTipi", 1}});
        // A value of the wrong kind fails the whole download, unlike a missing or null one, which
        // is filled in. The text "32,5" in the next row is not parsed as a number either.
        QTest::newRow("flag of another kind") << zarf(1, Json::array({Json{{"DovizTipi", 1}, {"Aktif", "evet"}}}));
        QTest::newRow("rate as text") << zarf(1, Json::array({Json{{"DovizTipi", 1}, {"EfektifSatis", "32,5"}}}));
        QTest::newRow("entry not a map") << zarf(1, Json::array({5}));
        // The first entry is acceptable and the second hits the trigger, so the inserted USD row
        // and the emptying before it must both be undone.
        QTest::newRow("insert refused half way")
            << zarf(1, Json::array({Json{{"DovizKodu", "USD"}, {"DovizTipi", 1}}, Json{{"DovizKodu", "BOZUK"}, {"DovizTipi", 2}}}));
    }
    void failedDownloadKeepsTableAndList()
    {
        QFETCH(RestReply, yanit);
        BllDovizCins repo;
        QVERIFY(repo.insertOrUpdate(doviz(99, 40, "GBP", "£", 41.0)));
        // Filled before the snapshots below, so that the list holds the GBP entry whose survival
        // is checked.
        QVERIFY(runTask(repo.dovizListesiDoldurStatic()));
        // The database refuses one row, so the fill fails after the table was emptied.
        QVERIFY(QevSqlite::exec("CREATE TRIGGER bozuk BEFORE INSERT ON M_CURRENCY_TYPE WHEN NEW.DovizKodu = 'BOZUK' "
                                "BEGIN SELECT RAISE(ABORT, 'bozuk döviz'); END"));
        const Rows tablo = *repo.getAll();
        const Json liste = Static::dovizListesi();
        m.sunucu->setDefault("/api/tanimlamalar/DovizCinsleri", yanit);

        QVERIFY(!runTask(repo.syncDovizCinsi()));
        // One request even after the 500 reply or a refusal: a failed download is not repeated.
        QCOMPARE(m.sunucu->requestCount(), 1);
        QCOMPARE(*repo.getAll(), tablo);
        QCOMPARE(Static::dovizListesi(), liste);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
QEV_TEST_CLASS(DovizCinsTest)
#include "dovizcinstest.moc"
