// The goods-delivery slip: built from cylinder, gas and other lines, filled into its
// design and paged (golden pages beside the test), printed through the dispatcher from
// its design or sent to the device service.
#include "printdispatchfixture.h"
#include "printing/btyazicitup.h"
#include "qevtestregistry.h"

using namespace dagitim;

// Lets a vector of lines be a data column of tupSatirlari. The macro has to stand outside any
// namespace and before the column is used.
Q_DECLARE_METATYPE(std::vector<M_ORDER_LINE>)

namespace {

// The customer that init stores and satir writes into each line. ekBilgi sets no cariRef, so in
// most tests the lines are what leads the slip to its card.
constexpr qint64 kTeslimCarisi = 44;

// Puts the given fields over the defaults, so a caller's value wins: gaz replaces the unit ADET
// with m³. Fields that cannot be read give an empty line instead of stopping, and the mistake then
// shows in the comparison of the slip.
M_ORDER_LINE satir(const Json &alanlar)
{
    Json j{{"CLIENTREF", kTeslimCarisi}, {"UNITLINE_NAME", "ADET"}};
    for (const auto &[k, v] : alanlar.items())
        j[k] = v;
    auto s = M_ORDER_LINE::fromJson(j);
    return s ? *s : M_ORDER_LINE();
}

// One line is one cylinder, hence the amount of 1. trCode 8 delivers and 1 takes back; hareket
// decides whether the cylinder counts as full, empty or not at all. bag ties it to the gas line
// with the same SPECODE2. A null ad or barkod leaves its key out, which is how the rows get lines
// that lack them.
M_ORDER_LINE tup(qint64 stok, qint64 lineNo, qint64 trCode, qint64 hareket, const char *barkod, const char *bag,
                 const char *ad = "Tüp 10L")
{
    Json j{{"SPECODE", "TUP"}, {"STOCKREF", stok}, {"STOCK_CODE", "T-" + std::to_string(stok)}, {"LINENO_", lineNo},
           {"TRCODE", trCode}, {"TUP_HAREKET_TUR_ID", hareket}, {"SPECODE2", bag}, {"AMOUNT", 1.0}};
    if (ad)
        j["STOCK_NAME"] = ad;
    if (barkod)
        j["TUP_BARKOD"] = barkod;
    return satir(j);
}

// A gas line is matched to its cylinder by bag, not by item: the item is 900 throughout. When the
// match succeeds, the gas quantity and name go to the cylinder's slip line.
M_ORDER_LINE gaz(qint64 trCode, const char *bag, double miktar, const char *ad = "Oksijen")
{
    Json j{{"SPECODE", "GAZ"}, {"STOCKREF", 900}, {"UNITLINE_NAME", "m³"}, {"TRCODE", trCode}, {"SPECODE2", bag},
           {"AMOUNT", miktar}};
    if (ad)
        j["STOCK_NAME"] = ad;
    return satir(j);
}

// With an empty specode the line comes out as PERAKENDE; with LTUP it is a cylinder item counted
// by its amount instead of one line per cylinder.
M_ORDER_LINE diger(qint64 stok, const char *ad, qint64 trCode, double miktar, const char *specode = "")
{
    return satir(Json{{"SPECODE", specode}, {"STOCKREF", stok}, {"STOCK_CODE", "P-" + std::to_string(stok)},
                      {"STOCK_NAME", ad}, {"TRCODE", trCode}, {"AMOUNT", miktar}, {"UNITLINE_NAME", "KOLİ"}});
}

// Two full and one empty cylinder delivered, gas in the full ones, two empties taken back,
// and a retail item.
std::vector<M_ORDER_LINE> teslimat()
{
    // Kinds 7 and 9 count as full deliveries, 6 as an empty one, 4 and 10 as empties taken back.
    // The first six cylinder and gas lines and A2 share item 10 and LINENO_ 1, so they end up in a
    // single slip line.
    return {tup(10, 1, 8, 7, "B1", "L1"), tup(10, 1, 8, 9, "B2", "L2"), tup(10, 1, 8, 6, "B3", "L3"),
            gaz(8, "L1", 12.5),           gaz(8, "L2", 10),             tup(10, 1, 1, 4, "A1", "L4"),
            tup(10, 1, 1, 10, "A2", "L5"), diger(20, "Ayran", 8, 1234.5)};
}

// The line block stands between pre tags because satirSayisi in sayfalama cuts it out by them; the
// line breaks outside the tags must not be counted as rows.
const char *kSayfa = "<html><header></header><body><h1>#CariBaslik# #CariKodu#</h1>"
                     "<p>#FisNo# #Tarih# #Saat# #PersonelBilgisi# #CikisAmbari#&gt;#GirisAmbari# #Sehir#</p>\r\n"
                     "<pre>#kalemler#</pre>\r\n"
                     "<p>Verilen: #CikanSeriNolar# (#CikanSeriNoAdet#) Alinan: #GirenSeriNolar# (#GirenSeriNoAdet#)</p>"
                     "</body></html>";

// The layout part of a design: the template of one row, and the content height that sets the rows
// of a page when the content is static.
Json duzen(const char *satirSablonu, int yukseklik)
{
    return Json{{"TUM_TASARIM", {{"TASARIM", satirSablonu}, {"CONTENT_YUKSEKLIK", yukseklik}}}};
}

// CUSTOM_DESIGN holds three parts parted by *-*: the page, the layout as JSON and the labels as
// JSON. CONTENT_HEIGHT is no number here, so the ten rows a page in sayfalama can only come from
// CONTENT_YUKSEKLIK in the layout.
Json tasarim(qint64 id, const Json &duzeni, bool sabit, const char *en = "40")
{
    const std::string sablon = std::string(kSayfa) + "*-*" + duzeni.dump() + "*-*{\r\n\"FisNo\": {\"Etiket\": \"No:\"}\r\n}";
    return Json{{"ID", id}, {"NAME", "Teslim"}, {"SPEC_FIELD1", "-1"}, {"PAPER_WITH", en}, {"STATIC_CONTENT", sabit},
                {"CONTENT_HEIGHT", "x"}, {"CUSTOM_DESIGN", sablon}};
}

// The closing line break belongs to the row, so a block of n lines ends with one empty row more.
// sayfalama counts on this with its own templates.
const char *kSatirSablonu = "#StokKodu# #StokBaslik# #Miktar# #StokBirimAdi# #TEDTupMiktar#+#TEBTupMiktar#=#TeAdet# "
                            "#TADTupMiktar#+#TABTupMiktar#=#TaAdet# #GazMiktarCikan# #TAGazMiktar# #GazBirim# "
                            "#TEGazBirimAdi#\r\n";

// One slip line in short: kind, name, quantity, TE and TA counts, gas, serial numbers.
QString ozet(const Json &d)
{
    // Reads a field as plain text whatever its JSON type, so numbers and names fit the same
    // summary.
    const auto s = [&d](const char *k) { return QevAlan::duzMetin(d, k); };
    QStringList te, ta;
    for (const Json &v : d["TESeriNoArray"])
        te << QevAlan::duzMetin(v);
    for (const Json &v : d["TASeriNoArray"])
        ta << QevAlan::duzMetin(v);
    // TE is delivered and TA taken back; each pair reads full/empty. The first call fills %1 to %9
    // and the second %10 and %11, so the order of the arguments must follow the numbers.
    return QStringLiteral("%1 %2 %3 TE%4/%5 TA%6/%7 gaz%8/%9 [%10|%11]")
        .arg(s("Cins"), s("TupStokAdi"), s("Miktar"), s("TEDTupMiktar"), s("TEBTupMiktar"), s("TADTupMiktar"),
             s("TABTupMiktar"), s("TEGazMiktar"), s("TAGazMiktar"))
        .arg(te.join(","), ta.join(","));
}

} // namespace

// Tests the slip in stages. kur only builds it from lines, sayfalar fills the stored design and
// pages it, and the mtmYazdir calls go the whole way, through BtYaziciTup or through the
// dispatcher BllYazici. Each stage relies on the customer and the design setting that init puts in
// place.
class TeslimFisiTest : public QObject
{
    Q_OBJECT

    Cihazlar c;

    // Leaves belgeKodu and cariRef unset. Without a document code the slip is built from the lines
    // given and not from stored documents; cihazaGider sets cariRef itself.
    static MalTeslimFisiEkBilgiler ekBilgi()
    {
        MalTeslimFisiEkBilgiler e;
        e.fisNo = QStringLiteral("MT-5");
        e.cikisAmbari = QStringLiteral("Merkez Depo");
        e.girisAmbari = QStringLiteral("Araç 2");
        return e;
    }
    static MalTeslimFisi kur(const std::vector<M_ORDER_LINE> &satirlar, MalTeslimFisiEkBilgiler e = ekBilgi())
    {
        BtYaziciTup t;
        return calistir(t.malTeslimFisiOlustur(e, satirlar));
    }
    // Needs a design stored under the id in PRINT_DESIGN_MTM beforehand; a test that builds pages
    // calls tasarimlarKoy first.
    static std::vector<QString> sayfalar(const MalTeslimFisi &fis)
    {
        BtYaziciTup t;
        return calistir(t.malTeslimFisiTasarimi(fis));
    }

private slots:
    void init()
    {
        QVERIFY(c.ac());
        // The balance is 1000 - 400 = 600, expected as BAKIYE in cihazaGider. DEFINITION2 is empty
        // and the telephone is left out so that the same test can tell how each of them is sent.
        QVERIFY(satirEkle("M_CLCARD", Json{{"LOGICALREF", kTeslimCarisi}, {"CODE", "C-44"}, {"DEFINITION_", "Işık Kaynak"},
                                           {"DEFINITION2", ""}, {"CITY", "Manisa"}, {"ADDR1", "Sanayi 3"},
                                           {"DEBIT", 1000.0}, {"CREDIT", 400.0}}));
        // The id that the tests give their design. Cihazlar::kapat erases the setting again, so
        // one test's choice does not reach the next.
        Static::ayarlarJson()["PRINT_DESIGN_MTM"] = 12;
    }
    void cleanup() { c.kapat(); }

    // The delivery of the example: one cylinder line with its counts, gas and serial
    // numbers, and the retail line; the page against its golden file, "3" delivered and
    // "2" taken back on it.
    void teslimat()
    {
        // The leading :: is needed: inside the class the plain name means this test slot, not the
        // function that gives the lines.
        const MalTeslimFisi fis = kur(::teslimat());
        const Json &d = fis.get("Detaylar");
        QCOMPARE(d.size(), size_t(2));
        // Miktar 5 is the 3 delivered and 2 taken back; the gas out is 12.5 + 10 = 22.5. The line
        // bears the name of the gas, not of the cylinder.
        QCOMPARE(ozet(d[0]), QStringLiteral("TUP Oksijen 5 TE2/1 TA0/2 gaz22.5/0 [B1,B2,B3|A1,A2]"));
        QCOMPARE(d[0]["TETupMiktar"], Json(3.0));
        QCOMPARE(d[0]["TATupMiktar"], Json(2.0));
        QCOMPARE(d[0]["BirimAdi"], Json("Adet"));
        QCOMPARE(d[0]["TEGazBirimAdi"], Json("m³"));
        // For a retail item Miktar counts lines, here 1, and the amount 1234.5 is carried in the
        // gas field.
        QCOMPARE(ozet(d[1]), QStringLiteral("PERAKENDE Ayran 1 TE0/0 TA0/0 gaz1234.5/0 [|]"));
        // The slip's own totals equal those of the cylinder line, since the retail line adds no
        // cylinders.
        QCOMPARE(fis.get("TETupMiktar"), Json(3.0));
        QCOMPARE(fis.get("TATupMiktar"), Json(2.0));
        // The serial numbers take in the empty cylinder B3 as well, in the order of the lines.
        QCOMPARE(fis.get("TESeriNoArray"), (Json{"B1", "B2", "B3"}));
        QCOMPARE(fis.get("CariKart")["DEFINITION_"], Json("Işık Kaynak"));
        QCOMPARE(fis.get("FisNo"), Json("MT-5"));

        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(12, duzen(kSatirSablonu, 10), false)})));
        const std::vector<QString> p = sayfalar(fis);
        QCOMPARE(p.size(), size_t(1));
        QVERIFY(goldenIle(p[0], QStringLiteral("teslim-fisi.html")));
    }

    // Grouping and naming of the cylinder lines.
    void tupSatirlari_data()
    {
        QTest::addColumn<std::vector<M_ORDER_LINE>>("satirlar");
        QTest::addColumn<bool>("tupAdi");
        QTest::addColumn<QStringList>("ozetler");
        // Both cylinders are item 10 with movement 7 and differ in LINENO_: 3 is the sale, 1 the
        // plain delivery. That keeps them on separate slip lines, and the sale shows the
        // cylinder's name before the gas.
        const std::vector<M_ORDER_LINE> satisVeDuz = {tup(10, 3, 8, 7, "S1", "L1"), tup(10, 1, 8, 7, "D1", "L2"),
                                                      gaz(8, "L1", 5), gaz(8, "L2", 6)};
        QTest::newRow("a sale and a plain delivery of one item")
            << satisVeDuz << false
            << QStringList{"TUP Tüp 10L - Oksijen 1 TE1/0 TA0/0 gaz5/0 [S1|]", "TUP Oksijen 1 TE1/0 TA0/0 gaz6/0 [D1|]"};
        // The setting changes the name alone: both lines now read Tüp 10L but are still not
        // merged.
        QTest::newRow("named after the cylinder") << satisVeDuz << true
                                                  << QStringList{"TUP Tüp 10L 1 TE1/0 TA0/0 gaz5/0 [S1|]",
                                                                 "TUP Tüp 10L 1 TE1/0 TA0/0 gaz6/0 [D1|]"};
        // Written one after the other, 12 and 3 give the same 123 as 1 and 23. The row fails if
        // the grouping key is ever joined without a separator.
        QTest::newRow("item 12 kind 3 and item 1 kind 23 stay apart")
            << std::vector<M_ORDER_LINE>{tup(12, 3, 8, 7, "X", "a", "On iki"), tup(1, 23, 8, 7, "Y", "b", "Bir")}
            << false << QStringList{"TUP On iki 1 TE1/0 TA0/0 gaz0/0 [X|]", "TUP Bir 1 TE1/0 TA0/0 gaz0/0 [Y|]"};
        // The cylinder without a barcode is listed as NaN. Kind 12 raises no count, so Miktar is
        // 1, yet its serial number K12 is still listed. The gas tied to "yok" finds no cylinder,
        // so it adds no quantity and the cylinder's name stays.
        QTest::newRow("no barcode, an unlinked gas, an uncounted kind")
            << std::vector<M_ORDER_LINE>{tup(10, 1, 8, 7, nullptr, "L1"), tup(10, 1, 1, 12, "K12", "L2"),
                                         gaz(8, "yok", 9)}
            << false << QStringList{"TUP Tüp 10L 1 TE1/0 TA0/0 gaz0/0 [NaN|K12]"};
        // E1 is delivered empty, so its 4 of gas is not counted; F1, kind 5, comes back full and
        // gives 7 on the taken side.
        QTest::newRow("gas only for full cylinders")
            << std::vector<M_ORDER_LINE>{tup(10, 1, 8, 6, "E1", "L1"), gaz(8, "L1", 4), tup(10, 1, 1, 5, "F1", "L2"),
                                         gaz(1, "L2", 7)}
            << false << QStringList{"TUP Oksijen 2 TE0/1 TA1/0 gaz0/7 [E1|F1]"};
        // Belirsiz stands in for the cylinder's name and the gas's name separately, hence twice in
        // this sale.
        QTest::newRow("names the lines lack")
            << std::vector<M_ORDER_LINE>{tup(10, 3, 8, 7, "S1", "L1", nullptr), gaz(8, "L1", 5, nullptr)} << false
            << QStringList{"TUP Belirsiz - Belirsiz 1 TE1/0 TA0/0 gaz5/0 [S1|]"};
        // The amounts 3 and 2 become the delivered and returned counts and appear in the gas
        // fields too, while Miktar 2 is the number of lines merged. The line comes second although
        // its records were given first.
        QTest::newRow("cylinders counted by quantity, after the cylinder lines")
            << std::vector<M_ORDER_LINE>{diger(21, "Tüp (adet)", 8, 3, "LTUP"), diger(21, "Tüp (adet)", 1, 2, "LTUP"),
                                         tup(10, 1, 8, 6, "E1", "L1")}
            << false << QStringList{"TUP Tüp 10L 1 TE0/1 TA0/0 gaz0/0 [E1|]", "LTUP Tüp (adet) 2 TE3/0 TA2/0 gaz3/2 [|]"};
    }
    void tupSatirlari()
    {
        QFETCH(std::vector<M_ORDER_LINE>, satirlar);
        QFETCH(bool, tupAdi);
        QFETCH(QStringList, ozetler);
        // Has to be set before kur, which names the lines while building. Cihazlar::kapat erases
        // it.
        Static::ayarlarJsonSistem()["NIVRO_AYARLARI"] = Json{{"MTM_TUP_ADI_GELSIN", tupAdi}};
        const Json d = kur(satirlar).get("Detaylar");
        QStringList v;
        for (const Json &s : d)
            v << ozet(s);
        QCOMPARE(v, ozetler);
    }

    // The stored documents of the slip are used only when the document code and the slip
    // number both match; otherwise the lines given.
    void kayitliBelgeler_data()
    {
        QTest::addColumn<QString>("belgeKodu");
        QTest::addColumn<QString>("fisNo");
        QTest::addColumn<QString>("ad");
        QTest::newRow("both match") << "DC-1" << "MT-5" << "Kayıtlı";
        // The code alone leads to the stored header 20, whose number is MT-5, so its line must not
        // be used.
        QTest::newRow("another slip number") << "DC-1" << "MT-6" << "Verilen";
        QTest::newRow("no document code") << QString() << "MT-5" << "Verilen";
        // Header 21 matches in both fields but has no lines, and an empty slip would be the result
        // without the way back to the given lines.
        QTest::newRow("a header without lines") << "DC-2" << "MT-7" << "Verilen";
    }
    void kayitliBelgeler()
    {
        QFETCH(QString, belgeKodu);
        QFETCH(QString, fisNo);
        QFETCH(QString, ad);
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"PK_ID", 20}, {"DOCODE", "DC-1"}, {"FICHENO", "MT-5"}}));
        QVERIFY(satirEkle("M_ORDER_FICHE", Json{{"PK_ID", 21}, {"DOCODE", "DC-2"}, {"FICHENO", "MT-7"}}));
        // Named differently from the line passed in, so the name on the slip tells which source
        // was used.
        QVERIFY(satirEkle("M_ORDER_LINE", Json{{"ORDFICHEREF", 20}, {"CLIENTREF", kTeslimCarisi}, {"SPECODE", ""},
                                               {"STOCKREF", 5}, {"STOCK_NAME", "Kayıtlı"}, {"TRCODE", 8},
                                               {"AMOUNT", 1.0}}));
        // Starts empty instead of from ekBilgi, so the code and number come from the data row
        // alone.
        MalTeslimFisiEkBilgiler e;
        e.belgeKodu = belgeKodu;
        e.fisNo = fisNo;
        BtYaziciTup t;
        const MalTeslimFisi fis = calistir(t.mtmYazdir(e, std::vector<M_ORDER_LINE>{diger(6, "Verilen", 8, 1)}, true));
        QCOMPARE(fis.get("Detaylar").size(), size_t(1));
        QCOMPARE(fis.get("Detaylar")[0]["TupStokAdi"], Json(toStd(ad)));
        // Holds for both sources, since the stored line and the given one carry the same customer.
        QCOMPARE(fis.get("CariKart")["LOGICALREF"], Json(kTeslimCarisi));
    }

    // 24 lines and the empty row after the last break: 25 rows, ten to a page, printed
    // from the end; only the page printed last has the serial numbers.
    void sayfalama()
    {
        std::vector<M_ORDER_LINE> satirlar;
        // Each line gets its own item number, 101 to 124, so that none are merged. The text of
        // qPrintable lasts until the end of the statement, by when diger has copied it.
        for (int i = 1; i <= 24; ++i)
            satirlar.push_back(diger(100 + i, qPrintable(QStringLiteral("Ürün %1").arg(i)), 8, i));
        // Static content is what turns on the paging. The 25 rows need three pages at ten rows
        // each: two full ones and one with five rows.
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(12, duzen("#StokBaslik# #Miktar# #TeAdet#\r\n", 10), true)})));
        const std::vector<QString> p = sayfalar(kur(satirlar));
        QCOMPARE(p.size(), size_t(3));
        QVERIFY(goldenIle(p[0] + "\n=====\n" + p[1] + "\n=====\n" + p[2], QStringLiteral("teslim-sayfalari.html")));

        // Short blocks are filled up to the page's rows with static content only.
        const std::vector<M_ORDER_LINE> uc(satirlar.begin(), satirlar.begin() + 3);
        // Counts the breaks inside the pre block and adds one, so the empty row after a last break
        // counts too.
        const auto satirSayisi = [](const QString &s) {
            const qsizetype bas = s.indexOf("<pre>"), son = s.indexOf("</pre>");
            return int(s.mid(bas, son - bas).count(QStringLiteral("\r\n"))) + 1;
        };
        // Three lines and the row after the last break make four, filled up to ten.
        QCOMPARE(satirSayisi(sayfalar(kur(uc))[0]), 10);
        // The next design uses the id 12 again, so the static one has to go first.
        QVERIFY(BaseRepository("M_PRINT_DESIGN").deleteAll());
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarim(12, duzen("#StokBaslik#\r\n", 10), false)})));
        // Without static content nothing is filled up: three lines and the empty row.
        QCOMPARE(satirSayisi(sayfalar(kur(uc))[0]), 4);
        const std::vector<QString> tek = sayfalar(kur(satirlar));
        QCOMPARE(tek.size(), size_t(1));
        // The height of 10 in the layout does not split the block either; all 25 rows stay on one
        // page.
        QCOMPARE(satirSayisi(tek[0]), 25);
    }

    // Only the design of PRINT_DESIGN_MTM prints, and only one that reads.
    void tasarimSecimi_data()
    {
        QTest::addColumn<int>("ayar");
        QTest::addColumn<Json>("tasarimi");
        QTest::addColumn<int>("sayfa");
        const Json iyi = tasarim(12, duzen(kSatirSablonu, 0), false);
        Json tumYok = iyi;
        // The layout is valid JSON with a row template, but at the top level instead of under
        // TUM_TASARIM.
        tumYok["CUSTOM_DESIGN"] = std::string(kSayfa) + "*-*{\"TASARIM\":\"x\"}*-*{}";
        Json enYok = iyi;
        enYok["PAPER_WITH"] = "";
        QTest::newRow("the design of the setting") << 12 << iyi << 1;
        QTest::newRow("the setting at its default") << -1 << iyi << 0;
        QTest::newRow("no design of that id") << 13 << iyi << 0;
        QTest::newRow("no TUM_TASARIM") << 12 << tumYok << 0;
        QTest::newRow("no whole paper width") << 12 << enYok << 0;
    }
    void tasarimSecimi()
    {
        QFETCH(int, ayar);
        QFETCH(Json, tasarimi);
        QFETCH(int, sayfa);
        // Replaces the 12 from init. Only the first row has a setting that equals the design's id
        // and a design that reads.
        Static::ayarlarJson()["PRINT_DESIGN_MTM"] = ayar;
        QVERIFY(Makine::tasarimlarKoy(Json::array({tasarimi})));
        // Printing turns the page into a PDF through this service, so the double answers with a
        // small Base64 body. Without a usable design the service is not even asked.
        c.m.o.sv->setDefault("/api/Belge/PdfOlustur", zarf(1, Json(QByteArray("%PDF").toBase64().toStdString())));
        BllYazici y;
        // The result is false in the first row too, although that one prints: true is returned for
        // a slip sent to the device, as cihazaGider expects.
        QVERIFY(!calistir(y.mtmYazdir(ekBilgi(), MtmYazdirArgs{::teslimat(), std::nullopt, 102})));
        QCOMPARE(int(c.m.o.sv->requestsTo("/api/Belge/PdfOlustur").size()), sayfa);
        QCOMPARE(int(c.m.yazici->ciktilar.size()), sayfa);
        // The slip is built whatever the design.
        BtYaziciTup t;
        // Two lines as in teslimat, the cylinders and the retail item, even in the rows that
        // printed nothing.
        QCOMPARE(calistir(t.mtmYazdir(ekBilgi(), ::teslimat(), true)).get("Detaylar").size(), size_t(2));
    }

    // With PRINTER_TYPE 2 the slip goes to the device service.
    void cihazaGider_data()
    {
        QTest::addColumn<bool>("kayitlar");
        QTest::addColumn<Json>("dinamik");
        QTest::addColumn<int>("islem");
        QTest::addColumn<bool>("gider");
        QTest::newRow("lines as records only: DETAYLAR null") << true << Json() << 102 << true;
        QTest::newRow("loose lines, the other print action") << false << Json::array({Json{{"BARKOD", "B1"}}}) << 103
                                                             << true;
        QTest::newRow("no lines: nothing sent") << false << Json() << 102 << false;
    }
    // detaylar holds the lines as records and detaylarDynamic as loose JSON. Either is enough for
    // sending, but only the loose ones are passed on as DETAYLAR, so records alone give null
    // there.
    void cihazaGider()
    {
        QFETCH(bool, kayitlar);
        QFETCH(Json, dinamik);
        QFETCH(int, islem);
        QFETCH(bool, gider);
        Static::ayarlarJson()["PRINTER_TYPE"] = 2;
        MtmYazdirArgs a;
        if (kayitlar)
            a.detaylar = ::teslimat();
        if (!dinamik.is_null())
            a.detaylarDynamic = dinamik;
        a.islem = islem;
        MalTeslimFisiEkBilgiler e = ekBilgi();
        // The loose lines hold just a barcode and name no customer, so the heading needs the
        // customer given here.
        e.cariRef = kTeslimCarisi;
        BllYazici y;
        QCOMPARE(calistir(y.mtmYazdir(e, a)), gider);
        if (!gider) {
            // That nothing is sent can only be seen after a pause, which gives an unwanted
            // connection time to appear.
            QTest::qWait(100);
            QVERIFY(c.yazici->connections().isEmpty());
            return;
        }
        QVERIFY(c.yazici->waitForFrames(1));
        const Json m = Cihazlar::mesajlar(*c.yazici)[0];
        QCOMPARE(m["ISLEM"], Json(islem));
        // Compares lists, so the order of the keys matters as well as their names; this holds for
        // the heading below too.
        QCOMPARE(anahtarlar(m["DATA"]), (QStringList{"DETAYLAR", "BASLIK"}));
        QCOMPARE(m["DATA"]["DETAYLAR"], dinamik);
        const Json &b = m["DATA"]["BASLIK"];
        QCOMPARE(anahtarlar(b), (QStringList{"FICHENO", "CLCARD_DEFINITION", "CLCARD_DEFINITION2", "CARI_KODU",
                                             "ADDR1", "ADDR2", "TELNRS1", "TELNRS2", "FAXNR", "TAXOFFICE", "TAXNR",
                                             "TCKNO", "EMAILADDR", "CITY", "TOWN", "DATE_", "BAKIYE",
                                             "GENEL_ACIKLAMA", "GENEL_ACIKLAMA2", "GENEL_ACIKLAMA3",
                                             "GENEL_ACIKLAMA4", "GENEL_ACIKLAMA5", "GENEL_ACIKLAMA6"}));
        QCOMPARE(b["FICHENO"], Json("MT-5"));
        QCOMPARE(b["CLCARD_DEFINITION"], Json("Işık Kaynak"));
        // The empty second name of the card is sent as null, whereas the telephone missing from
        // the card is sent as an empty text.
        QVERIFY(b["CLCARD_DEFINITION2"].is_null());
        QCOMPARE(b["CARI_KODU"], Json("C-44"));
        QCOMPARE(b["TELNRS1"], Json(""));
        // Comes from the fixture's fixed clock, not from the time of the run.
        QCOMPARE(b["DATE_"], Json("2026-03-05 14:07:00.000"));
        QCOMPARE(b["BAKIYE"], Json(600.0));
        QCOMPARE(b["GENEL_ACIKLAMA6"], Json(""));
    }

    // The filling slip has no lines to build: its data goes to the device unchanged under action
    // 104. The path is checked because the customer display and the scale share this double with
    // the printer.
    void dolumFisi()
    {
        BllYazici y;
        const Json veri{{"DOLUM_ID", 8}, {"TUPLER", Json::array({"B1"})}};
        QVERIFY(y.dolumYazdir(veri));
        QVERIFY(c.yazici->waitForFrames(1));
        QCOMPARE(Cihazlar::mesajlar(*c.yazici)[0], (Json{{"ISLEM", 104}, {"DATA", veri}}));
        QCOMPARE(c.yazici->frames()[0].path, QStringLiteral("/yazici"));
    }

    // alanDoldur with names alone empties those fields in each text. It works in place and returns
    // the same vector, which the comparison of addresses checks. Repeated fields all go, and the
    // spaces around them stay: "a #X# b #Y#" becomes "a  b ".
    void alanlariSiler()
    {
        std::vector<QString> s{QStringLiteral("a #X# b #Y#"), QStringLiteral("#X##X#")};
        QCOMPARE(&BtYaziciTup::alanDoldur(s, {"#X#", "#Y#"}), &s);
        QCOMPARE(s, (std::vector<QString>{"a  b ", ""}));
    }
};

QEV_TEST_CLASS(TeslimFisiTest)
#include "teslimfisitest.moc"
