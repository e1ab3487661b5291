// The document page: a stored invoice, a static dispatch note and a handed-in warehouse
// transfer filled into their designs and checked against golden pages; the design
// choice; designs that cannot be read; escaped and deciphered customer fields.
#include "classes/qevalansifreleyici.h"
#include "printingfixture.h"
#include "qevtestregistry.h"

using namespace baski;

namespace {

// One customer reference ties the test data together: cariKoy stores it as LOGICALREF, and the
// order headers and the lines from satir carry it as CLIENTREF. A row with another value would no
// longer belong to this customer.
constexpr qint64 kCari = 31;

// A design record.
Json tasarim(qint64 id, const QString &sablon, const Json &ek = Json::object())
{
    // Defaults of a readable design: an empty paper width passes, and the template needs three
    // parts divided by "*-*", namely page, line and attributes as a JSON object. okunamayanTasarim
    // spoils one of these at a time.
    Json t{{"ID", id}, {"NAME", "Tasarım " + std::to_string(id)}, {"SPEC_FIELD1", "FT"}, {"PAPER_WITH", ""},
           {"STATIC_CONTENT", false}, {"CONTENT_HEIGHT", 80}, {"CUSTOM_DESIGN", toStd(sablon)}};
    // The extra fields go in last, so a key in ek replaces the default of the same name, as the
    // static dispatch note does with STATIC_CONTENT, CONTENT_HEIGHT and PAPER_WITH.
    for (const auto &[k, v] : ek.items())
        t[k] = v;
    return t;
}

// The invoice's design: every kind of token once, a totals token and a header token in
// the line template, the attributes over several lines.
const char *kFaturaSablonu =
    "<html><header></header><body>#FirmaLogo#<h1>#FirmaBaslik#</h1><p>#FirmaAdres# #FirmaVd# #FirmaVn# #FirmaEposta#</p>\n"
    "<p>#BelgeTurAdi# #IadeBilgi# #BelgeTur# #FisNo# #BelgeNo# #Tarih# #Saat#</p>\n"
    "<p>#CariKodu# #CariBaslik# #Adres1# #Sehir# #Tel1#</p>\n"
    "<p>#GenelAciklama1# | #SevkAdresAdi# #SevkAdres1# | #OdemePlani#</p>\n"
    "<table>#kalemler#</table>\n"
    "<p>#Toplam# #ToplamKdvli# #AraToplam# #IskontoToplam# #KdvToplam# #GenelToplam#</p>\n"
    "<p>20: #KdvToplam20# / #KdvMatrah20# 10: #KdvToplam10# / #KdvMatrah10# 8: #KdvToplam8# 18: #KdvToplam18#</p>\n"
    "<p>#OncekiBakiye# #SonBakiye# #OncekiBakiyeDovizli# #SonBakiyeDovizli# #Kur# #Doviz# #GenelToplamDovizli#</p>\n"
    "<p>#KalemSayisi# #MiktarToplam# #Agirlik# #PersonelBilgisi# #PersonelTelefon#</p>\n"
    "<p>#GenelToplamYazi# #StokKodu#</p></body></html>"
    "*-*<tr><td>#StokKodu#</td><td>#StokBaslik# #StokBaslik2#</td><td>#Miktar# #Birim#</td><td>#BirimFiyat#</td>"
    "<td>#NetBirimFiyat#</td><td>#KdvDahilBirimFiyat#</td><td>#Iskonto1#</td><td>#KdvOrani#</td>"
    "<td>#SatirToplam#</td><td>#SatirGenelToplam#</td><td>#BirimCarpanBilgi#</td><td>#UrunResim#</td>"
    "<td>#GenelToplam# #FisNo#</td></tr>\n"
    "*-*{\r\n\"StokKodu\": {\"Etiket\": \"K:\"},\r\n\"FisNo\": {\"MaxUzunluk\": 10}\r\n}";

// Builds one order line, either for the database or to be handed in directly. ORDFICHEREF is fixed
// at 1, so stored lines belong to the header that faturaKoy inserts with PK_ID 1; a second stored
// document would need its own value here.
Json satir(qint64 stok, const char *kod, const char *ad, double miktar, double fiyat, double kdv, double isk = 0,
           qint64 birim = 1, const char *birimAdi = "ADET")
{
    return Json{{"ORDFICHEREF", 1},     {"CLIENTREF", kCari}, {"STOCKREF", stok},    {"STOCK_CODE", kod},
                {"STOCK_NAME", ad},     {"AMOUNT", miktar},   {"PRICE", fiyat},      {"VAT", kdv},
                {"VATINC", 0},          {"DISCOUNT1", isk},   {"UOMREF", birim},     {"UNITLINE_NAME", birimAdi},
                {"UINFO1", 1.0},        {"UINFO2", 1.0},      {"UINFO8", 0.5},       {"TRCURR", 0},
                {"TRRATE", 1.0},        {"LINETYPE", 0}};
}

} // namespace

// Each test stores rows and designs, picks a design through the PRINT_DESIGN_ settings and
// compares the text that belge returns. The bool helpers report failure by their return value,
// because QVERIFY leaves a function with a plain return and so fits only the void test slots.
class BelgeYazdirTest : public QObject
{
    Q_OBJECT

    Makine m;

    // The default name holds "&", "<" and ">" so that the golden pages show how customer text is
    // escaped. The encryption test passes ciphertext instead.
    static bool cariKoy(const std::string &ad = "Ayşe & Oğul <Gıda>")
    {
        // DEBIT less CREDIT is 600 here, while DOVIZLI_BAKIYE is a separate stored figure of 50
        // and does not follow from the other two.
        return satirEkle("M_CLCARD", Json{{"LOGICALREF", kCari},
                                          {"CODE", "M-31"},
                                          {"DEFINITION_", ad},
                                          {"ADDR1", "Kordon Boyu 5"},
                                          {"CITY", "İzmir"},
                                          {"TELNRS1", "0232 111"},
                                          {"DEBIT", 1000.0},
                                          {"CREDIT", 400.0},
                                          {"DOVIZLI_BAKIYE", 50.0}});
    }
    // The stored four-line invoice: three lines at 20 % (one item in pieces and boxes of
    // 12), one at 10 %.
    static bool faturaKoy()
    {
        if (!cariKoy())
            return false;
        // The header links to the other rows by value: CLIENTREF to the customer, SHIPINFOREF 5 to
        // the M_SHIPINFO row below, PK_ID 1 to the lines. M_TYPE 2 is also the module number
        // faturaGolden passes to belge, so the two change together.
        if (!satirEkle("M_ORDER_FICHE", Json{{"PK_ID", 1},
                                             {"M_TYPE", 2},
                                             {"TRCODE", 8},
                                             {"CLIENTREF", kCari},
                                             {"FICHENO", "F-2026-000001"},
                                             {"DOCODE", "D-1"},
                                             {"GENEXP1", "Kapıda <teslim>"},
                                             {"ACCEPTEINV", 1},
                                             {"SHIPINFOREF", 5}}))
            return false;
        if (!satirEkle("M_SHIPINFO", Json{{"LOGICALREF", 5}, {"NAME", "Depo Girişi"}, {"ADDR1", "Liman Yolu 2"}}))
            return false;
        // Only 101 and 102 get an item record from this helper; 103 and 104 exist just as order
        // lines with their own code and name. The 24 pieces of item 101 make exactly two boxes of
        // 12.
        if (!Makine::stokKoy(101, "SU-05", "Su 0,5 L", {{1, "ADET", 1, 1, "869001"}, {2, "KOLI", 1, 12, "869012"}})
            || !Makine::stokKoy(102, "CAY-1", "Çay 1 kg", {{1, "ADET", 1, 1, "869102"}}))
            return false;
        // Amount times price, before the discount on 102, gives 240, 100 and 100 for the 20 %
        // lines and 60 for the 10 % line, which helps when checking a changed golden page by hand.
        for (const Json &s : {satir(101, "SU-05", "Su 0,5 L", 24, 10, 20), satir(102, "CAY-1", "Çay 1 kg", 2, 50, 20, 10),
                              satir(103, "SEK-1", "Şeker", 1, 100, 20), satir(104, "UN-1", "Un", 3, 20, 10)})
            if (!satirEkle("M_ORDER_LINE", s))
                return false;
        return true;
    }
    // Fills one page and waits for the result. With fis and satirlar left out the document is
    // looked up by id; tests that hand them in pass -1 as id. A tasarimId of -1 leaves the choice
    // of design to the settings.
    QString belge(qint64 id, qint64 modul, std::optional<Json> fis = std::nullopt,
                  std::optional<std::vector<Json>> satirlar = std::nullopt, qint64 tasarimId = -1, bool *basarili = nullptr)
    {
        BtYazici y;
        const std::optional<QString> s =
            calistir(y.belge(id, modul, std::nullopt, std::move(fis), std::move(satirlar), tasarimId, std::nullopt));
        if (basarili)
            *basarili = s.has_value();
        // A failed page becomes the text "<yok>", which keeps it apart from a page that succeeded
        // but is empty; kayitsizBelge depends on that difference.
        return s.value_or(QStringLiteral("<yok>"));
    }

private slots:
    // Qt Test calls init and cleanup around every test function and also around every data row, so
    // each row gets its own opening and closing of the machine.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void faturaGolden()
    {
        QVERIFY(faturaKoy());
        // The wrong design is stored first on purpose: a printer that took the first record
        // instead of the one named by PRINT_DESIGN_FT would not produce the golden page.
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(3, "yanlış"), tasarim(7, QString::fromUtf8(kFaturaSablonu))})));
        Static::ayarlarJson()["PRINT_DESIGN_FT"] = 7;
        // The pictures are on the server, whose port changes from run to run.
        const QString sayfa = belge(1, 2).replace(m.o.sv->baseUrl(), QStringLiteral("http://sunucu"));
        QVERIFY(goldenIle(sayfa, QStringLiteral("fatura.html")));
    }

    void statikIrsaliyeGolden()
    {
        QVERIFY(faturaKoy());
        // The dispatch note reuses the invoice's data: two of the four lines go, and M_TYPE
        // becomes 3 to match the module number passed to belge below.
        QVERIFY(QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE STOCKREF IN (103, 104)").ok());
        QVERIFY(QevSqlite::exec("UPDATE M_ORDER_FICHE SET M_TYPE = 3, ACCEPTEINV = NULL").ok());
        // A plain-text layout, where spaces and line ends count. The attributes limit the name to
        // 12 and the amount to 6 characters, and the CRLF inside the line part is what separates
        // one item from the next.
        const QString sablon = QStringLiteral("<pre>#BelgeTurAdi# #BelgeTur# #FisNo#\r\n#kalemler#--\r\n#GenelToplam#</pre>"
                                              "*-*#StokBaslik##Miktar#\r\n*-*{\"StokBaslik\": {\"MaxUzunluk\": 12}, "
                                              "\"Miktar\": {\"Konum\": 2, \"MaxUzunluk\": 6}}");
        QVERIFY(Makine::tasarimlarKoy(
            Json::array({tasarim(9, sablon, {{"STATIC_CONTENT", true}, {"CONTENT_HEIGHT", 5}, {"PAPER_WITH", "40"}})})));
        Static::ayarlarJson()["PRINT_DESIGN_IT"] = 9;
        Static::ayarlarJson()["PRINTER_TYPE"] = 0;
        QVERIFY(goldenIle(belge(1, 3), QStringLiteral("irsaliye.html")));
    }

    // No design is stored, so the built-in transfer page is used. Header and lines are handed in
    // with id -1; the warehouse names are the only rows this test stores, found through
    // SOURCEINDEX and DESTINDEX, which must match the NR values.
    void yerlesikTransferGolden()
    {
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"NR", 1}, {"NAME", "Merkez"}}));
        QVERIFY(satirEkle("M_WAREHOUSE", Json{{"NR", 2}, {"NAME", "Şube & Depo"}}));
        const Json fis{{"FICHENO", "AT-7"}, {"DOCODE", ""}, {"TRCODE", 25}, {"SOURCEINDEX", 1}, {"DESTINDEX", 2}};
        std::vector<Json> satirlar = {satir(101, "SU-05", "Su 0,5 L", 48, 10, 20), satir(102, "CAY-1", "Çay", 5, 50, 20)};
        // Only the second line gets a lot number, so the golden page covers a line with one and a
        // line without.
        satirlar[1]["SERI_LOT_NO"] = "L-44";
        QVERIFY(goldenIle(belge(-1, 4, fis, satirlar), QStringLiteral("transfer.html")));
    }

    void tasarimSecimi_data()
    {
        // The number columns are qint64, and Qt Test demands the exact column type for each value,
        // hence the LL suffixes; a plain 2 would be an int and stop the run.
        QTest::addColumn<qint64>("modul");
        QTest::addColumn<qint64>("trCode");
        QTest::addColumn<qint64>("tasarimId");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("invoice: the FT setting") << 2LL << 8LL << -1LL << "A";
        QTest::newRow("a chosen design wins") << 2LL << 8LL << 9LL << "B";
        // An id that matches no design does not fall back to the setting, although PRINT_DESIGN_FT
        // names design 7 at that moment.
        QTest::newRow("a chosen id that matches nothing: built-in") << 2LL << 8LL << 55LL << "Fiş No:";
        // This row needs PRINT_DESIGN_IT to be unset when it runs. statikIrsaliyeGolden sets it to
        // 9, and a design 9 is stored here too.
        QTest::newRow("dispatch note without its setting: built-in") << 3LL << 8LL << -1LL << "Fiş No:";
        QTest::newRow("another module: the first stored design") << 99LL << 8LL << -1LL << "B";
        QTest::newRow("transfer without a DT design: built-in transfer") << 4LL << 25LL << -1LL << "Çıkış Ambarı";
        QTest::newRow("a quote: the TT setting") << 4LL << 1LL << -1LL << "A";
    }
    void tasarimSecimi()
    {
        QFETCH(qint64, modul);
        QFETCH(qint64, trCode);
        QFETCH(qint64, tasarimId);
        QFETCH(QString, beklenen);
        // Each design is one letter of page text, an empty line part and empty attributes, so the
        // letter tells which was chosen. Design 9 stands before 7, so "first stored" means array
        // order and not the lowest id.
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(9, "B*-**-*{}"), tasarim(7, "A*-**-*{}")})));
        Static::ayarlarJson()["PRINT_DESIGN_FT"] = 7;
        Static::ayarlarJson()["PRINT_DESIGN_TT"] = 7;
        const Json fis{{"FICHENO", "X"}, {"TRCODE", trCode}};
        const QString sayfa = belge(-1, modul, fis, std::vector<Json>{}, tasarimId);
        // Removed before the check, because a failing QVERIFY2 returns at once and would leave the
        // setting behind for later tests.
        Static::ayarlarJson().erase("PRINT_DESIGN_TT");
        QVERIFY2(sayfa.contains(beklenen), qPrintable(sayfa.left(200)));
    }

    void okunamayanTasarim_data()
    {
        QTest::addColumn<Json>("tasarim");
        // Every row breaks a single thing in an otherwise readable design, so a failure points at
        // one rule. "[1, 2]" is valid JSON of the wrong kind, while "{Konum" does not parse at
        // all.
        QTest::newRow("PAPER_WITH no whole number") << tasarim(7, "a*-*b*-*{}", {{"PAPER_WITH", "geniş"}});
        QTest::newRow("CONTENT_HEIGHT no number") << tasarim(7, "a*-*b*-*{}", {{"CONTENT_HEIGHT", "yüksek"}});
        QTest::newRow("attributes no object") << tasarim(7, "a*-*b*-*[1, 2]");
        QTest::newRow("attributes no JSON") << tasarim(7, "a*-*b*-*{Konum");
        QTest::newRow("two parts only") << tasarim(7, "a*-*{}");
    }
    void okunamayanTasarim()
    {
        // From here on the name tasarim means the fetched record and hides the helper function,
        // which cannot be called in this scope.
        QFETCH(Json, tasarim);
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim})));
        Static::ayarlarJson()["PRINT_DESIGN_FT"] = 7;
        // Starts as true so that the false checked below can only come from belge.
        bool basarili = true;
        belge(-1, 2, Json{{"FICHENO", "X"}}, std::vector<Json>{}, -1, &basarili);
        QVERIFY(!basarili);
        // And so the output step asks the server for nothing and shows nothing.
        m.yazdir(-1, 2, 1, BtYazici::FisArgs{Json{{"FICHENO", "X"}}, std::vector<Json>{}});
        QCOMPARE(m.o.sv->requestCount(), 0);
        QVERIFY(m.dialogs->cagrilar().empty());
    }

    void kayitsizBelge()
    {
        bool basarili = true;
        // Id 999 is stored nowhere, and that is a failure; the call with -1 and no header further
        // down succeeds with an empty text.
        belge(999, 2, std::nullopt, std::nullopt, -1, &basarili);
        QVERIFY(!basarili);
        // Neither a stored document nor a header handed in: the empty page.
        QCOMPARE(belge(-1, 2), QString());
    }

    void satirsizBelgeVeBakiyeler()
    {
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(7, "#OncekiBakiye#|#SonBakiye#|#Kur#|#KalemSayisi#|#GenelToplam#*-*x*-*{}")})));
        Static::ayarlarJson()["PRINT_DESIGN_FT"] = 7;
        QCOMPARE(belge(-1, 2, Json{{"FICHENO", "X"}}, std::vector<Json>{}), QStringLiteral("0,00|0,00|1,00|0|0,00"));
        // The balance is debit less credit: 500 - 120.5 = 379.5, printed as 379,50. Before and
        // after are equal because a document without lines adds 0,00. Without these two fields, as
        // in the call above, both balances print as 0,00.
        const Json fis{{"FICHENO", "X"}, {"CARI_DEBIT", 500.0}, {"CARI_CREDIT", 120.5}};
        QCOMPARE(belge(-1, 2, fis, std::vector<Json>{}), QStringLiteral("379,50|379,50|1,00|0|0,00"));
    }

    void sifreliCariAcikYazilir()
    {
        // Only the name is stored encrypted; the address in the same row stays plain and must come
        // out unchanged even with encryption switched on.
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        const QevAlanSifreleyici sifre = QevAlanSifreleyici::cihazSifreleyici();
        QVERIFY(cariKoy(toStd(sifre.sifrele(QString::fromUtf8("Gizli Ünvan <A&B>")))));
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"PK_ID", 1}, {"M_TYPE", 2}, {"TRCODE", 8}, {"CLIENTREF", kCari},
                                                {"FICHENO", "F-1"}}));
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(7, "[#CariBaslik#][#Adres1#]*-**-*{}")})));
        Static::ayarlarJson()["PRINT_DESIGN_FT"] = 7;
        // Shows the order of the steps: decipher first, then escape. The other way round, the "<"
        // and "&" inside the ciphertext would reach the page unescaped.
        QCOMPARE(belge(1, 2), QString::fromUtf8("[Gizli Ünvan &lt;A&amp;B&gt;][Kordon Boyu 5]"));
    }
};

QEV_TEST_CLASS(BelgeYazdirTest)
#include "belgeyazdirtest.moc"
