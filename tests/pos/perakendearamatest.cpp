// What a typed or scanned text stands for at the point of sale (the quantity prefix, a
// scale label) and which quick-sale rows the search gives for it: the columns the
// options switch on, the price authority code, the categories, the quick-sale marks,
// the payment-plan rows, the row limit and the server's search.
#include "posfixture.h"
#include "business/bllstokkartihs.h"
#include "classes/ortak.h"
#include "classes/trigramindeksi.h"
#include "pages/belge_islemleri/perakende/perakendeback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "qevtestregistry.h"

#include <QtTest>

using namespace postest;

namespace {

// The scale settings: how long a label is, and what its quantity digits are divided by for each
// two-digit prefix. In 2712345012507 the first seven digits are the code, 01250 is the quantity
// and the last digit is left out, so prefix 27 gives 1250 / 1000 = 1.25. Under prefix 29 the
// divisor is 1.
Json teraziAyari(int uzunluk = 13)
{
    return Json{{"BARKOD_UZUNLUK", uzunluk},
                {"BARKOD_ISLEMLERI",
                 Json::array({Json{{"DEGER", "27"}, {"BOLUM", 1000}}, Json{{"DEGER", "28"}, {"BOLUM", 1000}},
                              Json{{"DEGER", "29"}, {"BOLUM", 1}}})}};
}

// The codes in the order the search gave them, so the comparisons below check the order too,
// unless a test sorts the list first.
QStringList kodlar(const Json &gruplar)
{
    QStringList l;
    for (const Json &g : gruplar)
        l << QevAlan::duzMetin(g, "CODE");
    return l;
}

// The three flags choose the columns searched. The quantity prefix and the serial search stay off,
// so a text reaches the search as it was typed.
Json secenek(bool adi, bool barkod, bool kodu)
{
    return Json{{"ADI", adi}, {"BARKOD", barkod}, {"KODU", kodu}, {"MIKTAR_KATSAYI", false}, {"SERI_VARYANT_ARAMA", false}};
}

} // namespace

class PerakendeAramaTest : public QObject
{
    Q_OBJECT
    PosMakinesi m;

private Q_SLOTS:
    // Opened anew for each data row. The stock rows that the expected lists name, such as KHV.1
    // and SKR.1, are there once this has run; the tests insert just what they add to them.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void metinCozumu_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("miktarKatsayi");
        QTest::addColumn<int>("uzunluk");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<double>("miktar"); // -1: none
        QTest::addColumn<bool>("hatali");
        // Takes plain literals and turns them into QString as UTF-8, to keep the table below
        // readable.
        auto r = [](const char *ad, const char *metin, bool mk, int uz, const char *kod, double miktar, bool hatali) {
            QTest::newRow(ad) << QString::fromUtf8(metin) << mk << uz << QString::fromUtf8(kod) << miktar << hatali;
        };
        r("star prefix", "3*ABC", true, 13, "ABC", 3, false);
        r("plus prefix", "3+ABC", true, 13, "ABC", 3, false);
        // The star is looked for first, so the text splits into "2+1" and "ABC". "2+1" is no
        // number and gives 0, which is a quantity present with the value 0 and not a missing one.
        r("star before plus", "2+1*ABC", true, 13, "ABC", 0, false);
        // Splitting gives 2, A and B; the part after the second star is dropped.
        r("only the second part", "2*A*B", true, 13, "A", 2, false);
        r("decimal comma", "1,5*ABC", true, 13, "ABC", 1.5, false);
        // The code may be empty while the quantity is set.
        r("prefix alone", "5*", true, 13, "", 5, false);
        r("prefix off", "3*ABC", false, 13, "3*ABC", -1, false);
        r("scale label 27", "2712345012507", false, 13, "2712345", 1.25, false);
        r("scale label 29", "2912345000107", false, 13, "2912345", 10, false);
        // The quantity digits are 00000. Such a label is marked as faulty, keeps its whole text as
        // the code and gives no quantity.
        r("zero weight", "2712345000007", false, 13, "2712345000007", -1, true);
        // Has the length of a label, but 86 is not among the prefixes, so it stays an ordinary
        // barcode and is no error.
        r("no rule for the prefix", "8690000000017", false, 13, "8690000000017", -1, false);
        // The prefix is cut off first and the rest read as a label. The label's 1.25 then replaces
        // the 2; the two are not multiplied.
        r("prefix and label", "2*2712345012507", true, 13, "2712345", 1.25, false);
        // The settings ask for 11 digits here and the text has 11, yet the rule's shortest label
        // of 12 keeps it from being read as one.
        r("label shorter than 12 is no label", "27123450125", false, 11, "27123450125", -1, false);
    }
    void metinCozumu()
    {
        QFETCH(QString, metin);
        QFETCH(bool, miktarKatsayi);
        QFETCH(int, uzunluk);
        QFETCH(QString, kod);
        QFETCH(double, miktar);
        QFETCH(bool, hatali);
        // The point of sale's reading: "+" also parts quantity from code, and a label has at least
        // 12 digits. Both depend on these fields, as editorunOkumasiDegismez shows by leaving the
        // rule out.
        FaturaFisIslemleriPage::AramaCozumKurali kural;
        kural.artiIleMiktar = true;
        kural.enKisaTeraziBarkodu = 12;
        const auto c = FaturaFisIslemleriPage::aramaMetniCoz(metin, miktarKatsayi, teraziAyari(uzunluk), kural);
        QCOMPARE(c.kod, kod);
        QCOMPARE(c.hataliBarkod, hatali);
        if (miktar < 0)
            QVERIFY(!c.miktar);
        else
            QCOMPARE(c.miktar.value_or(-99), miktar);
    }

    // The document editor reads "+" and short labels as it did.
    void editorunOkumasiDegismez()
    {
        // Without a rule argument "+" is no separator, even with the quantity prefix switched on.
        const auto arti = FaturaFisIslemleriPage::aramaMetniCoz(QStringLiteral("3+ABC"), true, teraziAyari());
        QCOMPARE(arti.kod, QStringLiteral("3+ABC"));
        QVERIFY(!arti.miktar);
        // Ten digits pass as a label when the settings say ten and no shortest length is given:
        // 2712301 is the code.
        const auto kisa = FaturaFisIslemleriPage::aramaMetniCoz(QStringLiteral("2712301250"), false, teraziAyari(10));
        QCOMPARE(kisa.kod, QStringLiteral("2712301"));
    }

    void yerelArama_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("hizliSatis");
        QTest::addColumn<Json>("secenekler");
        QTest::addColumn<QStringList>("beklenen");
        auto r = [](const char *ad, const char *metin, bool hizli, Json sec, QStringList bek) {
            QTest::newRow(ad) << QString::fromUtf8(metin) << hizli << sec << bek;
        };
        const Json hepsi = secenek(true, true, true);
        // The text is typed in capitals with a Ç; it matches because the text and the stored name
        // are both folded before they are compared.
        r("name folded both sides", "ÇAY", false, hepsi, {"CAY.500"});
        r("Turkish capital", "ŞEKER", false, hepsi, {"SKR.1"});
        r("barcode part", "0000000031", false, hepsi, {"KHV.1"});
        r("code", "khv", false, hepsi, {"KHV.1"});
        // The same text as in "barcode part", which found KHV.1. With the barcode column off it
        // finds nothing.
        r("name only: no barcode match", "0000000031", false, secenek(true, false, false), {});
        r("code only: no name match", "Kahve", false, secenek(false, false, true), {});
        // The flag is off, yet an empty text narrows the list to the marked rows by itself.
        r("empty text: quick-sale marks", "", false, hepsi, {"CAY.500", "2712345"});
        // The same two rows as for the empty text, this time because the flag leaves out the
        // unmarked ones.
        r("quick-sale only", "a", true, hepsi, {"CAY.500", "2712345"});
        r("payment-plan price dropped", "PLN", false, hepsi, {});
        // With no column to look in, the text narrows nothing and the listed rows come back,
        // though "x" is in none of their codes.
        r("every option off is still a search", "x", false, secenek(false, false, false),
          {"CAY.500", "2712345", "KHV.1", "SKR.1", "YTK.1"});
        // Spliced into the SQL this text would match every row; the empty result shows that it is
        // compared as a value.
        r("quote in the text is only text", "' OR 1=1 --", false, hepsi, {});
    }
    void yerelArama()
    {
        QFETCH(QString, metin);
        QFETCH(bool, hizliSatis);
        QFETCH(Json, secenekler);
        QFETCH(QStringList, beklenen);
        PerakendeBack back;
        // ID -1 stands for no category filter. It is handed in for both the sub and the main
        // category.
        const Json hepsi{{"ID", -1}};
        const Json gruplar = calistir(back.stokAra(metin, hizliSatis, secenekler, hepsi, hepsi));
        QCOMPARE(kodlar(gruplar), beklenen);
    }

    // The quick-sale copy's index: a text with a run of three characters goes through it,
    // a shorter one reads the table; rows written since the last search are found; the
    // copy made anew on the worker's connection makes the index anew with it.
    void hizliSatisDizini()
    {
        const TrigramIndeksi::Tanim &t = TrigramIndeksi::hizliSatis();
        // The checks below need the index to be ready; without it the search would have to read
        // the table.
        QVERIFY(TrigramIndeksi::hazir(t));
        const Json hepsi{{"ID", -1}};
        const Json sec = secenek(true, true, true);
        // The last argument says whether the index may be used. Of the three calls, one has both a
        // long enough text and the permission, and its condition alone holds MATCH. The second has
        // two characters, the third no permission.
        QVERIFY(PerakendeBack::aramaKosulu(QStringLiteral("çay"), false, sec, hepsi, hepsi, {}, true).metin.find("MATCH")
                != std::string::npos);
        QVERIFY(PerakendeBack::aramaKosulu(QStringLiteral("ça"), false, sec, hepsi, hepsi, {}, true).metin.find("MATCH")
                == std::string::npos);
        QVERIFY(PerakendeBack::aramaKosulu(QStringLiteral("çay"), false, sec, hepsi, hepsi, {}, false).metin.find("MATCH")
                == std::string::npos);

        PerakendeBack back;
        // Shows that the name is not there yet, so that the finds after the insert come from the
        // new row.
        QCOMPARE(kodlar(calistir(back.stokAra(QStringLiteral("Türk Kahvesi"), false, sec, hepsi, hepsi))), QStringList{});
        QVERIFY(PosMakinesi::hs(hsSatiri(16, "TK.1", "TÜRK KAHVESİ", 5, "8690000000086", 45.0)));
        // Found at once and with the name folded, with no rebuild asked for between the insert and
        // the search.
        QCOMPARE(kodlar(calistir(back.stokAra(QStringLiteral("türk kahv"), false, sec, hepsi, hepsi))), QStringList{"TK.1"});
        QCOMPARE(kodlar(calistir(back.stokAra(QStringLiteral("0000000086"), false, sec, hepsi, hepsi))), QStringList{"TK.1"});
        // The same row under another name: found by its new name only.
        QVERIFY(QevSqlite::exec("UPDATE M_VW_ITEMS_HS_TEMP SET NAME = 'Dibek Kahvesi' WHERE CODE = 'TK.1'"));
        // The old name has to leave the index together with the update, or the row would still
        // turn up under it.
        QCOMPARE(kodlar(calistir(back.stokAra(QStringLiteral("türk kahv"), false, sec, hepsi, hepsi))), QStringList{});
        QCOMPARE(kodlar(calistir(back.stokAra(QStringLiteral("dibek"), false, sec, hepsi, hepsi))), QStringList{"TK.1"});

        // The cart's rebuild (on a connection of its own) leaves the index in step.
        QVERIFY(calistir(BllStokKartiHs().tempStokListesiOlustur(nullptr)));
        // The index must hold as many rows as the table it is made from. The two fallbacks differ
        // on purpose: were both -1, two failed counts would compare as equal.
        QCOMPARE(TrigramIndeksi::satirSayisi(std::string(t.ad) + "_content").valueOr(-1),
                 TrigramIndeksi::satirSayisi(t.kaynak).valueOr(-2));
        // No row is left waiting to be taken into the index.
        QCOMPARE(TrigramIndeksi::satirSayisi(std::string(t.ad) + "_BEKLEYEN").valueOr(-1), qint64(0));
        // TK.1 was written into the copy by this test, so it is gone once the copy is made anew;
        // the index must not go on naming it.
        QCOMPARE(kodlar(calistir(back.stokAra(QStringLiteral("dibek"), false, sec, hepsi, hepsi))), QStringList{});
    }

    // Through the index, asked by the text's rare pieces, a text finds the rows that the
    // plain search over every row finds (the name folded as the Turkish capitals are, the
    // barcode and the code as typed): forty barcodes share their first digits, a box
    // barcode holds a piece barcode, the names hold Turkish capitals and both i's. With a
    // limit of three rows a piece held by more is left out of the index's query, and what
    // the index names still holds every row the search must find.
    void dizinliAramaDuzAramaIleAyni_data()
    {
        QTest::addColumn<QString>("metin");
        // Pairs in capitals and small letters try the folding, with dotted and dotless i apart.
        // "_ker" and "%00" contain LIKE's own wildcards, which the plain query below leaves in
        // force, so the indexed search has to agree with that reading too.
        for (const char *m : {"KER", "ker", "ekirde", "EKİRDE", "ırmak", "IRMAK", "irmak", "İNCİR", "incir", "ılık",
                              "SÜT", "süt", "8690500", "869050000012", "0500000012", "0000001", "_ker", "%00", "TR.1",
                              "r.3", "çay"})
            QTest::newRow(m) << QString::fromUtf8(m);
    }
    void dizinliAramaDuzAramaIleAyni()
    {
        QFETCH(QString, metin);
        const char *adlar[] = {"KAHVE ÇEKİRDEĞİ", "IRMAK SUYU", "ışık", "İNCİR REÇELİ", "Ilık Süt", "ÖZEL ŞEKER", "irmik"};
        // Forty rows share seven names by turns, so row 7 has the name of row 0. The barcodes
        // differ in their last digits: row 12 gets 8690500 and 000012, that is 8690500000012.
        for (int i = 0; i < 40; ++i) {
            const QByteArray kod = QByteArray("TR.") + QByteArray::number(i);
            const QByteArray barkod = QByteArray("8690500") + QByteArray::number(i).rightJustified(6, '0');
            QVERIFY(PosMakinesi::hs(hsSatiri(100 + i, kod.constData(), adlar[i % 7], 5, barkod.constData(), 10.0)));
        }
        // A second unit of TR.0 whose barcode is a 1 followed by the piece barcode of TR.12. The
        // text 0500000012 therefore has to find both items, TR.12 by its own barcode and TR.0 by
        // the box.
        QVERIFY(PosMakinesi::hs(hsSatiri(100, "TR.0", adlar[0], 7, "18690500000012", 10.0, {{"MAINUNIT", 0}})));
        const QString katli = Ortak::trLowerCase(metin);
        // One condition serves both plain queries below, so they differ just in the payment-plan
        // filter. The name is folded in SQL and gets the folded text; the other two columns get
        // the text as typed.
        const std::string kosul = "(" + BllViewStokKarti::katla("NAME") + " LIKE ? OR UNIT_BARCODE LIKE ? OR CODE LIKE ?)";
        // In the order of the three question marks: name, barcode, code.
        const DbParams desenler{toStd(QStringLiteral("%") + katli + QStringLiteral("%")),
                                toStd(QStringLiteral("%") + metin + QStringLiteral("%")),
                                toStd(QStringLiteral("%") + metin + QStringLiteral("%"))};
        // DISTINCT because TR.0 has two rows but makes one group, and the PAYPLANREF condition
        // because the search drops payment-plan prices as well.
        const auto duz = QevSqlite::query("SELECT DISTINCT CODE FROM M_VW_ITEMS_HS_TEMP WHERE " + kosul +
                                              " AND IFNULL(PAYPLANREF, 0) < 1 ORDER BY CODE",
                                          desenler);
        QVERIFY(duz);
        QStringList beklenen;
        for (const Json &r : *duz)
            beklenen << QevAlan::duzMetin(r, "CODE");
        PerakendeBack back;
        const Json hepsi{{"ID", -1}};
        QStringList bulunan = kodlar(calistir(back.stokAra(metin, false, secenek(true, true, true), hepsi, hepsi)));
        // The search has an order of its own and SQLite sorts by bytes, so both lists are sorted
        // the same way before they are compared.
        bulunan.sort();
        beklenen.sort();
        QCOMPARE(bulunan, beklenen);

        const TrigramIndeksi::Tanim &t = TrigramIndeksi::hizliSatis();
        // The last argument is the limit: a three-character piece held by more than three rows is
        // left out of the query.
        const std::string sorgu = TrigramIndeksi::seyrekEslesmeIkili(t, katli, metin, 3);
        if (sorgu.empty())
            return; // no run of three characters: the index is not asked
        if (metin == QLatin1String("869050000012"))
            QVERIFY2(sorgu.find("\"869\"") == std::string::npos, sorgu.c_str());
        // The index's rowid is the table's PK_ID_TEMP, which lets the two results be compared by
        // key.
        const auto adaylar = QevSqlite::query(std::string("SELECT rowid AS K FROM ") + t.ad + " WHERE " + t.ad + " MATCH ?",
                                              {sorgu});
        // No payment-plan filter here: the index has to name such rows too, since they are dropped
        // later.
        const auto gerekli = QevSqlite::query("SELECT PK_ID_TEMP AS K FROM M_VW_ITEMS_HS_TEMP WHERE " + kosul, desenler);
        QVERIFY(adaylar && gerekli);
        QSet<qint64> aday;
        for (const Json &r : *adaylar)
            aday.insert(r.at("K").get<qint64>());
        // Checked in one direction. The index may name rows that do not match, as the condition
        // sorts them out afterwards, but a matching row it does not name would be lost to the
        // search.
        for (const Json &r : *gerekli)
            QVERIFY2(aday.contains(r.at("K").get<qint64>()), sorgu.c_str());
    }

    void gruplarBirimleriTasir()
    {
        PerakendeBack back;
        const Json hepsi{{"ID", -1}};
        const Json g = calistir(back.stokAra(QStringLiteral("Kahve"), false, secenek(true, true, true), hepsi, hepsi));
        QCOMPARE(g.size(), size_t(1));
        // The group carries the item's reference as text, not as a number.
        QCOMPARE(g[0]["LOGICALREF"], Json("12"));
        // Two table rows of the one item come back inside a single group and do not make two
        // groups.
        QCOMPARE(g[0]["DETAYLAR"].size(), size_t(2));
    }

    void yetkiKoduVeSinir()
    {
        const Json hepsi{{"ID", -1}};
        // The code in the login decides whether YTK.1 is seen: B1 shows it, A1 does not. The other
        // two rows appear for both.
        for (const char *kod : {"B1", "A1"}) {
            QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"CYPHCODE", kod}}));
            PerakendeBack back;
            const Json g = calistir(back.stokAra(QStringLiteral(".1"), false, secenek(false, false, true), hepsi, hepsi));
            QStringList bek{"KHV.1", "SKR.1"};
            if (QByteArray(kod) == "B1")
                bek << "YTK.1";
            QCOMPARE(kodlar(g), bek);
        }
        // The row limit counts before the payment-plan rows are dropped.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        PerakendeBack sinirli;
        const Json g = calistir(sinirli.stokAra(QString(), false, secenek(true, true, true), hepsi, hepsi));
        // An upper bound and no exact count: rows dropped after the limit is applied are not
        // replaced by others.
        QVERIFY(g.size() <= 2);
        // The settings are static and not part of this object, so the key is taken out again here.
        Static::ayarlarJson().erase("LIST_AMOUNT");
    }

    void kategoriler_data()
    {
        QTest::addColumn<Json>("ana");
        QTest::addColumn<Json>("alt");
        QTest::addColumn<QStringList>("beklenen");
        // The items are a JSON list written as text and hold item references; 12 is KHV.1 and 13
        // is SKR.1.
        QTest::newRow("main with its items") << Json{{"ID", 3}, {"URUNLER", "[12,13]"}} << Json() << QStringList{"KHV.1", "SKR.1"};
        // The items of both categories are joined: 10 from the sub category and 13 from the main
        // one.
        QTest::newRow("sub then main") << Json{{"ID", 3}, {"URUNLER", "[13]"}} << Json{{"ID", 4}, {"URUNLER", "[10]"}}
                                       << QStringList{"CAY.500", "SKR.1"};
        // Text that is no list gives an empty result, not an unfiltered one.
        QTest::newRow("no list is no item") << Json{{"ID", 3}, {"URUNLER", "bozuk"}} << Json() << QStringList{};
        // With ID -1 the category's own list is ignored; the [10] would otherwise leave CAY.500
        // alone.
        QTest::newRow("all") << Json{{"ID", -1}, {"URUNLER", "[10]"}} << Json() << QStringList{"CAY.500", "KHV.1", "SKR.1", "YTK.1"};
    }
    void kategoriler()
    {
        QFETCH(Json, ana);
        QFETCH(Json, alt);
        QFETCH(QStringList, beklenen);
        PerakendeBack back;
        // The point is in all the codes expected above, which leaves the category as the one
        // filter at work. The sub category goes in before the main one.
        const Json g = calistir(back.stokAra(QStringLiteral("."), false, secenek(false, false, true), alt, ana));
        QCOMPARE(kodlar(g), beklenen);
    }

    void sunucuAramasi()
    {
        Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = true;
        m.cevap("/Malzeme/OnlineStokAra", zarf(1, Json::array({hit(40, "ONL.1"), hit(41, "ONL.2")})));
        PerakendeBack back;
        const Json ana{{"ID", 7}, {"URUNLER", "[]"}};
        // The quick-sale flag is on and the category's list is empty, yet both of the server's
        // hits come through: neither narrows an answer from the server.
        const Json g = calistir(back.stokAra(QStringLiteral("onl"), true, secenek(true, true, true), Json(), ana));
        QCOMPARE(kodlar(g), (QStringList{"ONL.1", "ONL.2"}));
        const auto istek = m.istekler("/Malzeme/OnlineStokAra");
        QCOMPARE(istek.size(), 1);
        QCOMPARE(istek[0].field(QStringLiteral("aranan")), QStringLiteral("onl"));

        // An error status gives an empty list, and the hits of the search before it do not stay
        // behind.
        m.cevap("/Malzeme/OnlineStokAra", RestReply::json(Json("bozuk"), 500));
        QCOMPARE(calistir(back.stokAra(QStringLiteral("onl"), false, secenek(true, true, true), Json(), ana)),
                 Json::array());
    }
};

QEV_TEST_CLASS(PerakendeAramaTest)
#include "perakendearamatest.moc"
