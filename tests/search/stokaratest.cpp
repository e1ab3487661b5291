// The local item search over the item view on a real database: the search options, the
// Turkish folding, the stock restriction, the main-unit setting, the row limit and the
// caller's further condition with its bound values.
#include "classes/static.h"
#include "qevtestregistry.h"
#include "searchfixture.h"


namespace {
// Fixes the two remaining option keys at false, so the rows of a test differ only in which of the
// name, code and barcode columns are searched.
Json aramaSecenegi(bool adi, bool kodu, bool barkod)
{
    return Json{{"ADI", adi}, {"BARKOD", barkod}, {"KODU", kodu}, {"MIKTAR_KATSAYI", false}, {"SERI_VARYANT_ARAMA", false}};
}

// Stores the rights tree as JSON text under "yetki" and waits for the write, so the right is in
// place before the search that follows.
bool yetkiKendiStoklari(int deger)
{
    const Json agac = {{"YETKI_ROOT", {{"MALZEME_YETKI", {{"SADECE_KENDI_STOKLARINI_GOREBILSIN", deger}}}}}};
    return bekle(QevLocalStorage().setLocalStorageString(QStringLiteral("yetki"), toQString(agac.dump())));
}
} // namespace

class StokAraTest : public QObject
{
    Q_OBJECT
    AramaDb db;

    // A failed search is logged and comes back as no rows, the same as a search without a match.
    // The tests about errors therefore call stokAra on the repository themselves and look at its
    // result.
    Rows ara(const QString &metin, std::optional<Json> secenekler = std::nullopt, int tur = 0, bool iade = false,
             StokAraEkKosul ek = {})
    {
        BllViewStokKarti repo;
        auto r = repo.stokAra(metin, ek, tur, {.aramaParametreleri = secenekler, .iade = iade});
        if (!r)
            qWarning().noquote() << r.error();
        return r ? *r : Rows{};
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(db.ac());
        QVERIFY(AramaDb::birim(1, "ADET", 1));
        QVERIFY(AramaDb::birim(2, "KOLI", 0));
        // The only item with two units, hence two view rows: every search that hits it by name or
        // code lists IS-01 twice. Unit 2 was created with a main-unit flag of 0, which
        // anaBirimAyari relies on.
        QVERIFY(AramaDb::urun(1, {{"CODE", "IS-01"}, {"NAME", "IŞIK LAMBA"}},
                              {{1, "8690001"}, {2, "8690001K"}}));
        QVERIFY(AramaDb::urun(2, {{"CODE", "IS-02"}, {"NAME", "ışıklı ayna"}}, {{1, "8690002"}}));
        QVERIFY(AramaDb::urun(3, {{"CODE", "IN-01"}, {"NAME", "İNCİR REÇELİ"}, {"NAME2", "incir jam"}},
                              {{1, "8690003"}}));
        QVERIFY(AramaDb::urun(4, {{"CODE", "KI-01"}, {"NAME", "KIRMIZI KALEM"}}, {{1, "8690004"}}));
        // The code holds another item's barcode while its own barcode is different, so a search
        // for 8690001 shows whether the code column, the barcode column or both were looked at.
        QVERIFY(AramaDb::urun(5, {{"CODE", "B-8690001"}, {"NAME", "Şeker"}}, {{1, "7700005"}}));
        QVERIFY(AramaDb::urun(6, {{"CODE", "ÇA-01"}, {"NAME", "Çay"}, {"NAME2", "SİYAH ÇAY"}}, {{1, "7700006"}}));
        QVERIFY(AramaDb::urun(7, {{"CODE", "OB-01"}, {"NAME", "O'BRIEN KAHVE"}}, {{1, "7700007"}}));
    }
    void cleanup() { db.kapat(); }

    void secenekVeKatlama_data()
    {
        QTest::addColumn<Json>("secenekler"); // null: no options given
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("beklenen");

        const Json yok;
        // IŞIK LAMBA folds to "ışık lamba" and "ışıklı ayna" already holds ışık. The result is two
        // unit rows of IS-01 and one of IS-02.
        QTest::newRow("ı finds I") << yok << "ışık" << QStringList{"IS-01", "IS-01", "IS-02"};
        QTest::newRow("I typed folds to ı") << yok << "IŞIK" << QStringList{"IS-01", "IS-01", "IS-02"};
        QTest::newRow("i finds İ") << yok << "incir" << QStringList{"IN-01"};
        // KIRMIZI folds to "kırmızı" with dotless letters, so the dotted i of the typed text
        // matches nothing.
        QTest::newRow("i does not find I") << yok << "kirmizi" << QStringList{};
        QTest::newRow("I finds I and ı") << yok << "KIRMIZI" << QStringList{"KI-01"};
        QTest::newRow("second name without options") << yok << "siyah" << QStringList{"ÇA-01"};
        // Item 5 matches by its code. Item 1 matches by both barcodes, 8690001 and 8690001K,
        // because the text may stand anywhere in the column, and so gives two rows.
        QTest::newRow("barcode and code without options")
            << yok << "8690001" << QStringList{"B-8690001", "IS-01", "IS-01"};
        // Three flags at false do not mean "search nowhere": the search falls back to the same
        // columns as with no options, so the second name is found again.
        QTest::newRow("all three off: four columns") << aramaSecenegi(false, false, false) << "siyah" << QStringList{"ÇA-01"};
        QTest::newRow("all three off: barcode too")
            << aramaSecenegi(false, false, false) << "8690002" << QStringList{"IS-02"};
        QTest::newRow("name only skips second name") << aramaSecenegi(true, false, false) << "siyah" << QStringList{};
        QTest::newRow("name only skips code") << aramaSecenegi(true, false, false) << "IS-0" << QStringList{};
        QTest::newRow("code only, folded") << aramaSecenegi(false, true, false) << "IS-0" << QStringList{"IS-01", "IS-01", "IS-02"};
        QTest::newRow("code only, i is not I") << aramaSecenegi(false, true, false) << "is-0" << QStringList{};
        QTest::newRow("barcode only") << aramaSecenegi(false, false, true) << "8690001" << QStringList{"IS-01", "IS-01"};
        // Only the barcode of unit 2 ends in 0001K. The filter works on view rows and not on
        // items, so the other unit row of IS-01 stays out.
        QTest::newRow("barcode only, one unit") << aramaSecenegi(false, false, true) << "0001K" << QStringList{"IS-01"};
        QTest::newRow("barcode only skips names") << aramaSecenegi(false, false, true) << "ışık" << QStringList{};
        QTest::newRow("name and barcode") << aramaSecenegi(true, false, true) << "8690004" << QStringList{"KI-01"};
        QTest::newRow("quote typed is a value") << yok << "o'br" << QStringList{"OB-01"};
        QTest::newRow("injection typed is a value") << yok << "x' OR 1=1 --" << QStringList{};
    }
    void secenekVeKatlama()
    {
        QFETCH(Json, secenekler);
        QFETCH(QString, metin);
        QFETCH(QStringList, beklenen);
        const Rows rows = ara(metin, secenekler.is_null() ? std::nullopt : std::optional<Json>(secenekler));
        // The comparison is by position, so it checks the order by code and the repeated unit rows
        // as well as the set of codes.
        QCOMPARE(kodlar(rows), beklenen);
        for (const Json &r : rows)
            QVERIFY(r.contains("UNIT_BARCODE") && r.contains("MAINUNIT")); // whole view rows
    }

    void sorguBicimi()
    {
        // Only the barcode: one condition in parentheses, compared as typed; the limit of
        // the repository and the order by code close the statement.
        BllViewStokKarti repo;
        auto q = repo.stokAraSorgusu(QStringLiteral("İş"), {}, 0, {.aramaParametreleri = aramaSecenegi(false, false, true)});
        QVERIFY(q.ok());
        QCOMPARE(q->first, std::string("(UNIT_BARCODE LIKE ?) ORDER BY CODE LIMIT 100"));
        QCOMPARE(q->second, DbParams({"%İş%"}));
        // No options: name, second name and code folded, barcode raw; the typed text
        // appears only among the bound values.
        auto d = repo.stokAraSorgusu(QStringLiteral("İŞ"), {}, 0, {});
        QVERIFY(d.ok());
        QCOMPARE(d->second, DbParams({"%iş%", "%iş%", "%iş%", "%İŞ%"}));
        QVERIFY(d->first.find("İŞ") == std::string::npos);
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // starts-with test: the folding wraps the first column.
        QVERIFY(d->first.rfind("((REPLACE(", 0) == 0);
    }

    void bosMetinIlkSatirlarKodSirasiyla()
    {
        // The limit applies after the ordering, so 3 keeps the three lowest codes. Raised to 100
        // below, it no longer cuts the eight rows that seven items give with IS-01 counted twice.
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        QCOMPARE(kodlar(ara(QString())), QStringList({"B-8690001", "IN-01", "IS-01"}));
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        // Every unit row of every item comes, the code order putting Ç after the Latin letters.
        QCOMPARE(kodlar(ara(QString())),
                 QStringList({"B-8690001", "IN-01", "IS-01", "IS-01", "IS-02", "KI-01", "OB-01", "ÇA-01"}));
    }

    void anaBirimAyari()
    {
        // Drops the KOLI row of item 1, so IS-01 comes once here and not twice as in the folding
        // tests.
        Static::ayarlarJsonSistem()["SADECE_ANA_BIRIM_GELSIN"] = true;
        const Rows rows = ara(QStringLiteral("ışık"));
        QCOMPARE(kodlar(rows), QStringList({"IS-01", "IS-02"}));
        for (const Json &r : rows)
            QCOMPARE(r["MAINUNIT"], Json(1));
    }

    void stokKisiti_data()
    {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<int>("tur");
        QTest::addColumn<bool>("iade");
        QTest::addColumn<QStringList>("beklenen");
        const QStringList hepsi{"K20", "K21", "K22"};
        const QStringList stoklu{"K20", "K22"};
        QTest::newRow("screen -1") << 1 << -1 << false << hepsi;
        QTest::newRow("screen 0") << 1 << 0 << false << hepsi;
        QTest::newRow("purchase or order 1") << 1 << 1 << false << hepsi;
        QTest::newRow("sales invoice 2") << 1 << 2 << false << stoklu;
        QTest::newRow("dispatch note 3") << 1 << 3 << false << stoklu;
        QTest::newRow("quote 4") << 1 << 4 << false << stoklu;
        // The same type 2 as the sales invoice row, but the return flag lifts the restriction and
        // K21 comes back.
        QTest::newRow("sales return") << 1 << 2 << true << hepsi;
        QTest::newRow("right not given") << 0 << 3 << false << hepsi;
    }
    void stokKisiti()
    {
        QFETCH(int, yetki);
        QFETCH(int, tur);
        QFETCH(bool, iade);
        QFETCH(QStringList, beklenen);
        // Three ways to meet the restriction: 20 has stock, 21 has none, and 22 has none but is of
        // card type 3, which is expected to stay. Only K21 may disappear.
        QVERIFY(AramaDb::urun(20, {{"CIKIS", 5.0}}, {{1, "S20"}}));
        QVERIFY(AramaDb::urun(21, {{"CIKIS", 0.0}, {"CARDTYPE", 1}}, {{1, "S21"}}));
        QVERIFY(AramaDb::urun(22, {{"CIKIS", 0.0}, {"CARDTYPE", 3}}, {{1, "S22"}}));
        QVERIFY(yetkiKendiStoklari(yetki));
        // The further condition keeps out items 1 to 7 from init, so the expected lists name only
        // the three items made here.
        const Rows rows = ara(QString(), std::nullopt, tur, iade, {" AND LOGICALREF >= ?", {20}});
        QCOMPARE(kodlar(rows), beklenen);
    }

    void ekKosulBagliDegerlerle()
    {
        // The caller's condition comes after the field condition, its values after the
        // typed text's.
        QVERIFY(AramaDb::urun(30, {{"CODE", "IS-30"}, {"NAME", "Işıklı servis"}, {"CARDTYPE", 3}}, {{1, "S30"}}));
        // Without the condition the text would also match IS-01 and IS-02; the bound 3 leaves the
        // one item of that card type.
        QCOMPARE(kodlar(ara(QStringLiteral("ışık"), std::nullopt, 0, false, {" AND CARDTYPE = ?", {3}})),
                 QStringList({"IS-30"}));
        // A lower-case "and" is accepted too, and with no typed text the further condition is the
        // only filter.
        QCOMPARE(kodlar(ara(QString(), std::nullopt, 0, false, {" and CODE IN (?, ?)", {"KI-01", "OB-01"}})),
                 QStringList({"KI-01", "OB-01"}));
    }

    void ekKosulDegerSokulamaz_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("degerSayisi");
        // Each row breaks one rule and keeps the others where it can. Here marks and values agree
        // at zero, so the quoted literal itself has to be the reason for the refusal; likewise the
        // comment row has one mark for one value.
        QTest::newRow("literal in the text") << " AND CODE = 'KI-01'" << 0;
        QTest::newRow("more marks than values") << " AND CODE = ? AND NAME = ?" << 1;
        QTest::newRow("values without marks") << " AND CARDTYPE = 3" << 1;
        QTest::newRow("second statement") << " AND 1=1; DELETE FROM M_ITEMS" << 0;
        QTest::newRow("comment") << " AND CARDTYPE = ? --" << 1;
        QTest::newRow("no leading AND") << " OR 1=1" << 0;
    }
    void ekKosulDegerSokulamaz()
    {
        QFETCH(QString, metin);
        QFETCH(int, degerSayisi);
        // Makes degerSayisi copies of 3. What they hold does not matter, since the condition has
        // to be refused for its form.
        DbParams degerler(size_t(degerSayisi), Json(3));
        BllViewStokKarti repo;
        auto r = repo.stokAra(QString(), {toStd(metin), degerler}, 0);
        QVERIFY(!r.ok());
        QVERIFY(!r.error().isEmpty());
        // The seven items of init are still there, so the DELETE row was refused before any part
        // of it ran.
        QCOMPARE(int(AramaDb::sorgu("SELECT * FROM M_ITEMS").size()), 7);
    }

    void veritabaniHatasiCagiranaUlasir()
    {
        // Makes the statement itself fail in the database. The view's name in the error shows that
        // the database's own message reaches the caller and not a general text.
        QVERIFY(QevSqlite::exec("DROP VIEW VW_ITEMS"));
        BllViewStokKarti repo;
        auto r = repo.stokAra(QStringLiteral("a"), {}, 0);
        QVERIFY(!r.ok());
        QVERIFY(r.error().contains("VW_ITEMS"));
    }
};

// The class is declared in a source file, so its generated moc code has to be included after it;
// without that include its Q_OBJECT members would be undefined.
QEV_TEST_CLASS(StokAraTest)
#include "stokaratest.moc"
