/*
 * Checks the statement PDF from its smallest step to the whole export: choosing rows, computing
 * item lines, filling the HTML template, posting the page and sharing the decoded result. The row
 * and page tests call the static steps of MusteriExtrePdf in the order the export needs, first the
 * rows, then html over them, with girdi and detayliCevap as common input. The export tests run the
 * same path against a scripted server and a recording print service. Column and heading settings
 * are static, so init writes them again before each test.
 */
#include "pages/musteri/extre_pdf/musteriextrepdf.h"
#include "pages/musteri/musteri_raporlar/musteriextredetayback.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace ekran;


namespace {

// The template has a place for the current time, so pages can match stored files only with a fixed
// clock.
const QDateTime kSimdi(QDate(2025, 6, 15), QTime(9, 0));

// Records each shared document with its file name and reports success; an empty list therefore
// proves that nothing was handed over.
struct KayitliPdf final : PrintingService
{
    QList<QPair<QByteArray, QString>> paylasilan;
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString ad) override
    {
        paylasilan.append({pdf, ad});
        co_return true;
    }
};

// A template that cannot be opened gives an empty text, which theTemplateHoldsEveryPlaceholderOnce
// reports as a count of 0.
QString sablon()
{
    QFile f(MusteriExtrePdf::sablonYolu());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A golden file that cannot be opened gives a marker text instead of an empty one, so it cannot
// pass as equal to an empty page.
QString altin(const char *ad)
{
    QFile f(QStringLiteral(":/golden/") + QString::fromLatin1(ad));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<yok>");
}

// Compares with the golden file; QEV_ALTIN_YAZ=<folder> writes the page there instead.
void altinlaKarsilastir(const QString &sayfa, const char *ad)
{
    // While the variable is set nothing is compared, so a run in that mode says nothing about
    // whether the pages are right.
    const QByteArray klasor = qgetenv("QEV_ALTIN_YAZ");
    if (!klasor.isEmpty()) {
        QFile f(QString::fromLocal8Bit(klasor) + QLatin1Char('/') + QString::fromLatin1(ad));
        // A failed check returns from this helper only, not from the test that called it; the
        // tests therefore call it as their last step.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sayfa.toUtf8());
        return;
    }
    QCOMPARE(sayfa, altin(ad));
}

// The discounts are passed as JSON text because the item line carries them as a text within the
// row.
Json kalem(const char *kod, const char *ad, double miktar, double fiyat, double net, double kdv, const char *indirimler = "[]",
           const char *satirTuru = "0")
{
    return Json{{"ITEM_CODE", kod}, {"IS_DEFINITION", ad}, {"AMOUNT", miktar}, {"UNIT_NAME", "Adet"},
                {"PRICE", fiyat},   {"LINENET", net},      {"VAT", kdv},       {"VATINC", "0"},
                {"TRRATE", 1.0},    {"LINETYPE", satirTuru}, {"INDIRIM_SATIRLARI_JSON", indirimler}};
}

Json hareket(const char *tarih, int trcode, const char *no, const char *ad, double borc, double alacak, Json kalemler = Json::array(),
             const char *plan = "[]")
{
    // Currency amounts are the local ones divided by 40, so 1180 becomes 29.5. The item lines are
    // dumped to text, and a reader has to parse DETAYLAR_JSON again.
    return Json{{"DATE_", tarih},      {"TRANNO", no},         {"ISLEM_ADI", ad},     {"LINEEXP", ""},
                {"TRCODE", trcode},    {"TRCURR", 160},        {"DEBIT", borc},       {"CREDIT", alacak},
                {"DEBIT_CUR", borc / 40}, {"CREDIT_CUR", alacak / 40}, {"DOVIZ_SIMGE", "€"}, {"PAYTRANS_JSON", plan},
                {"DETAYLAR_JSON", kalemler.dump()}};
}

// The detailed statement of the fixture: an invoice with lines (one a discount line), an
// invoice of discount lines only, a collection, a row of TRCODE 0 and one before the start.
Json detayliCevap()
{
    // From 2022 on the rows add up to 1180 + 50 - 500 = 730; with F-0 of 2021 they come to 830.
    // The distance of 100 tells a balance begun at the start date from one over the whole
    // statement.
    return Json::array({
        hareket("2021-12-20T10:00:00", 38, "F-0", "Satış Faturası", 100, 0,
                Json::array({kalem("A", "Eski", 1, 100, 100, 18)})),
        hareket("2025-01-10T10:00:00", 38, "F-1", "Satış Faturası <Toptan>", 1180, 0,
                Json::array({kalem("URN-001", "Çay & Şeker", 10, 100, 900, 18, R"([{"INDIRIM_ORANI":10}])"),
                             kalem("URN-002", "Kahve", 2, 50, 85.5, 18, R"([{"INDIRIM_ORANI":10},{"INDIRIM_ORANI":5}])"),
                             Json{{"AMOUNT", 0}, {"PRICE", 0}, {"LINENET", -20}, {"VAT", 18}, {"LINETYPE", "2"}}}),
                R"([{"DATE_":"2025-02-10T00:00:00"}])"),
        hareket("2025-02-01T10:00:00", 38, "F-2", "Satış Faturası", 50, 0,
                Json::array({Json{{"AMOUNT", 0}, {"PRICE", 0}, {"LINENET", -5}, {"VAT", 18}, {"LINETYPE", "2"}}}),
                R"([{"DATE_":"2025-03-01T00:00:00"}])"),
        hareket("2025-02-05T10:00:00", 1, "T-1", "Nakit Tahsilat", 0, 500),
        hareket("2025-02-06T10:00:00", 0, "A-1", "Açılış", 0, 0),
    });
}

Json cari()
{
    return Json{{"LOGICALREF", 501}, {"CODE", "120.01"},      {"DEFINITION_", "Kaya <Market> & Oğulları"},
                {"TELNRS1", "0312 111 22 33"}, {"EMAILADDR", "kaya@ornek.com"}, {"TAXOFFICE", "Çankaya"},
                {"TAXNR", ""},         {"TCKNO", "11111111110"}};
}

Json toplamlar()
{
    // The local entry covers all five rows, F-0 included: 100 + 1180 + 50 = 1330 in debit, 500 in
    // credit, 830 left.
    return Json::array({Json{{"DovizKisaltma", "TL"}, {"Borc", 1330.0}, {"Alacak", 500.0}, {"ToplamBakiye", 830.0},
                             {"BorcAlacakBilgi", "(B)"}},
                        Json{{"DovizKisaltma", "EUR"}, {"Borc", 10.0}, {"Alacak", 0.0}, {"ToplamBakiye", 10.0},
                             {"BorcAlacakBilgi", "(B)"}}});
}

MusteriExtrePdfGirdisi girdi()
{
    MusteriExtrePdfGirdisi g;
    g.baslangic = QDate(2022, 1, 1);
    g.cari = cari();
    g.toplamlar = toplamlar();
    // The screen's source rows with its running balances.
    Json kaynak = detayliCevap();
    // Gives 100, 1280, 1330, 830 and 830. These run from the very first row, unlike the balances
    // detayliSatirlariSec computes for the detailed form.
    double b = 0;
    for (Json &s : kaynak) {
        b += s["DEBIT"].get<double>() - s["CREDIT"].get<double>();
        s["BAKIYE"] = b;
    }
    g.kaynakSatirlar = kaynak;
    return g;
}

} // namespace

// The statement PDF: the rows each form prints, the item lines' figures, the page against
// golden files, what goes to the server and what is handed over, and the failures.
class ExtrePdfTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    std::shared_ptr<KayitliPdf> pdf;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        // Tests below replace the column list and the heading text, and static settings would
        // carry those values into the next test.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        Static::ayarlarJsonSistem()["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::array({0, 1, 2, 3, 4, 5, 6});
        Static::ayarlarJsonSistem()["EXTRE_UST_BILGI"] = "";
        dialogs = std::make_unique<QevTestDialogService>();
        pdf = std::make_shared<KayitliPdf>();
        // The platform and the test share the recorder, so pdf->paylasilan shows what the export
        // handed over.
        Platform::install<PrintingService>(pdf);
    }
    void cleanup()
    {
        Platform::install<PrintingService>(PrintingService::desktopDefault());
        dialogs.reset();
        o.kapat();
    }

    void theTemplateHoldsEveryPlaceholderOnce()
    {
        const QString s = sablon();
        for (const char *p : {"#UST_BILGI#", "#SIMDIKI_TARIH#", "#CARI_KODU#", "#CARI_UNVAN#", "#CARI_TELEFON#",
                              "#CARI_MAIL#", "#CARI_VD#", "#CARI_VN#", "#KALEMLER#"})
            QCOMPARE(s.count(QString::fromLatin1(p)), 1);
        // The rows go into the body of a table of seven columns.
        const QRegularExpression tablo(QStringLiteral("<table[^>]*>\\s*<thead>\\s*<tr>((?:<th>[^<]*</th>){7})</tr>\\s*</thead>"
                                                      "\\s*<tbody>\\s*#KALEMLER#\\s*</tbody>"));
        // The heading row must have exactly seven cells and the body nothing but the placeholder,
        // since the generated rows are put in there as they are.
        QVERIFY(tablo.match(s).hasMatch());
    }

    void itemLineFigures_data()
    {
        QTest::addColumn<Json>("k");
        // Lists only the fields worth pinning down; itemLineFigures walks this map, so a field
        // left out here is not compared with a fixed value.
        QTest::addColumn<Json>("beklenen");
        // The price of 118 holds 18 percent VAT, so the gross is 118 / 1.18 = 100 and the discount
        // 100 - 90 = 10. With VAT put back the discounted price is 90 * 1.18 = 106.2, and at a
        // rate of 2 it is 53.1 in the currency.
        QTest::newRow("VAT included: gross 100, net 90")
            << Json{{"PRICE", 118.0}, {"AMOUNT", 1}, {"VAT", 18}, {"LINENET", 90.0}, {"VATINC", "1"}, {"TRRATE", 2.0}}
            << Json{{"INDIRIM", 10.0}, {"INDIRIMLI_FIYAT", 106.2}, {"DOVIZLI_FIYAT", 53.1}, {"KDV_DAHIL_TOPLAM", 106.2},
                    {"INDIRIM_ORANLARI", "0"}};
        // Gross is 50 * 2 = 100, and 100 * 0.90 * 0.95 = 85.5, so the discount is 14.5 and not 15.
        // Per piece that is 85.5 / 2 = 42.75, and with 10 percent VAT the total is 94.05. Without
        // a TRRATE the currency price equals the local one.
        QTest::newRow("two discounts")
            << Json{{"PRICE", 50.0}, {"AMOUNT", 2}, {"VAT", 10}, {"LINENET", 85.5},
                    {"INDIRIM_SATIRLARI_JSON", R"([{"INDIRIM_ORANI":10},{"INDIRIM_ORANI":5}])"}}
            << Json{{"INDIRIM", 14.5}, {"INDIRIMLI_FIYAT", 42.75}, {"DOVIZLI_FIYAT", 42.75}, {"KDV_DAHIL_TOPLAM", 94.05},
                    {"INDIRIM_ORANLARI", "%10 + %5"}};
        QTest::newRow("price 0") << Json{{"PRICE", 0}, {"AMOUNT", 3}, {"VAT", 18}, {"LINENET", 0}}
                                 << Json{{"INDIRIM", 0.0}, {"INDIRIMLI_FIYAT", 0.0}, {"DOVIZLI_FIYAT", 0.0},
                                         {"KDV_DAHIL_TOPLAM", 0.0}, {"INDIRIM_ORANLARI", "0"}};
        // The net cannot be shared out over 0 pieces, so the discounted price stays at the list
        // price of 10.
        QTest::newRow("quantity 0: no division by zero")
            << Json{{"PRICE", 10.0}, {"AMOUNT", 0}, {"VAT", 0}, {"LINENET", 0}}
            << Json{{"INDIRIM", 0.0}, {"INDIRIMLI_FIYAT", 10.0}, {"DOVIZLI_FIYAT", 10.0}, {"KDV_DAHIL_TOPLAM", 0.0},
                    {"INDIRIM_ORANLARI", "0"}};
        // Gross 20 * 5 = 100 less net 80 gives a discount of 20; 80 / 5 = 16 a piece, and 80 * 1.2
        // = 96 with VAT. A rate of 0 is not divided by either.
        QTest::newRow("rate 0: the price as it is")
            << Json{{"PRICE", 20.0}, {"AMOUNT", 5}, {"VAT", 20}, {"LINENET", 80.0}, {"TRRATE", 0}}
            << Json{{"INDIRIM", 20.0}, {"INDIRIMLI_FIYAT", 16.0}, {"DOVIZLI_FIYAT", 16.0}, {"KDV_DAHIL_TOPLAM", 96.0},
                    {"INDIRIM_ORANLARI", "0"}};
    }
    // The PDF's item lines and the statement's movement detail compute one line alike.
    void itemLineFigures()
    {
        QFETCH(Json, k);
        QFETCH(Json, beklenen);
        // Both computations write into the map they are given, so each needs its own copy of the
        // untouched line.
        Json detay = k;
        QVERIFY(MusteriExtreDetayBack::kalemHesapla(detay, true));
        MusteriExtrePdf::indirimSatirlariAyarla(k);
        for (const char *a : {"INDIRIM", "INDIRIMLI_FIYAT", "DOVIZLI_FIYAT", "KDV_DAHIL_TOPLAM", "IS_DEFINITION", "UNIT_NAME"})
            QCOMPARE(detay[a], k[a]);
        // Amounts come out of divisions such as 118 / 1.18 and are compared with a tolerance;
        // texts such as the joined discount rates must match exactly.
        for (const auto &[a, v] : beklenen.items()) {
            if (v.is_string())
                QCOMPARE(k[a], v);
            else
                QVERIFY2(std::abs(k[a].get<double>() - v.get<double>()) < 1e-9, a.c_str());
        }
        // None of the cases gives a name or a unit, so both fields have to be filled in with the
        // word for discount.
        QCOMPARE(k["IS_DEFINITION"], Json("İndirim"));
        QCOMPARE(k["UNIT_NAME"], Json("İndirim"));
    }

    // The detailed rows: from the start date, TRCODE above 0 unless all rows are asked,
    // every currency, with their running balance.
    void detailedRowsAndTheirBalances()
    {
        MusteriExtrePdfGirdisi g = girdi();
        // No row has currency 20, so a filter on the chosen currency would leave nothing; three
        // rows prove that the detailed form ignores the choice.
        g.secilenDoviz = 20;
        Json s = MusteriExtrePdf::detayliSatirlariSec(detayliCevap(), g);
        // F-0 falls out by its date and A-1 by its TRCODE of 0.
        QCOMPARE(s.size(), size_t(3));
        QCOMPARE(s[0]["TRANNO"], Json("F-1"));
        // 1180 + 50 - 500 = 730. The source row of the same slip says 830, so the balance is
        // computed anew over the chosen rows.
        QCOMPARE(s[2]["BAKIYE"], Json(730.0));
        QVERIFY(!s[0].contains("DOVIZLI_BAKIYE"));
        g.tumSatirlar = true;
        g.dovizSutunlari = true;
        s = MusteriExtrePdf::detayliSatirlariSec(detayliCevap(), g);
        // A-1 comes back with all rows on, while F-0 stays out because the start date still
        // applies.
        QCOMPARE(s.size(), size_t(4));
        QCOMPARE(s[3]["TRANNO"], Json("A-1"));
        // 1180 / 40 + 50 / 40 - 500 / 40 = 29.5 + 1.25 - 12.5 = 18.25.
        QCOMPARE(s[3]["DOVIZLI_BAKIYE"], Json(18.25));
        // With the currency columns on, a detailed row carries the currency balance in place of
        // the local one, not beside it.
        QVERIFY(!s[0].contains("BAKIYE"));
        // The plain form: the source rows, before the start date too.
        g.tumSatirlar = false;
        // F-0, F-1, F-2 and T-1: only A-1 is dropped, so the plain form obeys the TRCODE rule but
        // not the start date.
        QCOMPARE(MusteriExtrePdf::duzSatirlar(g).size(), size_t(4));
        QCOMPARE(MusteriExtrePdf::duzSatirlar(g)[0]["TRANNO"], Json("F-0"));
    }

    void detailedPageMatchesItsGoldenFile()
    {
        // The codes are out of order on purpose of the case, with 6 in front, so the golden page
        // also fixes how the setting's order affects the columns.
        Static::ayarlarJsonSistem()["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::array({6, 0, 1, 2, 3, 4, 5, 7, 8});
        // The heading text holds a placeholder of the template itself, so the result depends on
        // the order in which placeholders are filled.
        Static::ayarlarJsonSistem()["EXTRE_UST_BILGI"] = "<b>Anadolu Gıda</b> #CARI_UNVAN#";
        const MusteriExtrePdfGirdisi g = girdi();
        const Json satirlar = MusteriExtrePdf::detayliSatirlariSec(detayliCevap(), g);
        const std::optional<QString> sayfa = MusteriExtrePdf::html(sablon(), g, satirlar, true, kSimdi);
        QVERIFY(sayfa);
        altinlaKarsilastir(*sayfa, "detayli.html");
    }

    void plainPageInTheCurrencyMatchesItsGoldenFile()
    {
        Static::ayarlarJsonSistem()["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::array({1, 2, 7});
        MusteriExtrePdfGirdisi g = girdi();
        g.dovizSutunlari = true;
        g.tumSatirlar = true;
        // Only F-1 gets a currency balance, 1180 / 40 = 29.5; the other rows are printed without
        // one.
        g.kaynakSatirlar[1]["DOVIZLI_BAKIYE"] = 29.5;
        // A missing currency amount must still give a page, unlike a missing DEBIT, which
        // anAmountThatIsNoNumberStopsThePage expects to stop it.
        g.kaynakSatirlar[2].erase("DEBIT_CUR");
        const std::optional<QString> sayfa =
            MusteriExtrePdf::html(sablon(), g, MusteriExtrePdf::duzSatirlar(g), false, kSimdi);
        QVERIFY(sayfa);
        altinlaKarsilastir(*sayfa, "duz_doviz.html");
    }

    // Server values of every kind in the item lines, the plans and the amounts: numbers as
    // texts and texts as numbers, lists and maps, repeated keys, escapes, broken lists,
    // letters of every width, amounts that round up, negative, huge or tiny.
    void unusualValuesPageMatchesItsGoldenFile()
    {
        Static::ayarlarJsonSistem()["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::array({0, 1, 2, 3, 4, 5, 8, 6, 7});
        const MusteriExtrePdfGirdisi g = girdi();
        // The rows go to html directly, without detayliSatirlariSec, so no row is filtered out and
        // no balance is computed on the way.
        const Json satirlar = Json::parse(toStd(altin("olagandisi_hareketler.json")));
        const std::optional<QString> sayfa = MusteriExtrePdf::html(sablon(), g, satirlar, true, kSimdi);
        QVERIFY(sayfa);
        altinlaKarsilastir(*sayfa, "olagandisi.html");
    }

    void anAmountThatIsNoNumberStopsThePage_data()
    {
        QTest::addColumn<bool>("detayli");
        // Without "deger" the field is removed; with it the field is replaced. The number is the
        // index of the source row or of the item line.
        QTest::addColumn<Json>("degisim"); // {"satir", "alan", "deger"} or {"kalem", ...}
        QTest::newRow("missing debit") << false << Json{{"satir", 3}, {"alan", "DEBIT"}};
        QTest::newRow("credit no number") << false << Json{{"satir", 3}, {"alan", "CREDIT"}, {"deger", "yok"}};
        QTest::newRow("balance missing") << false << Json{{"satir", 3}, {"alan", "BAKIYE"}};
        QTest::newRow("item line without VAT") << true << Json{{"kalem", 0}, {"alan", "VAT"}};
        QTest::newRow("item price no number") << true << Json{{"kalem", 0}, {"alan", "PRICE"}, {"deger", "x"}};
    }
    void anAmountThatIsNoNumberStopsThePage()
    {
        QFETCH(bool, detayli);
        QFETCH(Json, degisim);
        MusteriExtrePdfGirdisi g = girdi();
        Json satirlar;
        const std::string alan = degisim["alan"].get<std::string>();
        if (detayli) {
            // The rows are chosen first, so index 0 is F-1, the invoice with item lines, and not
            // F-0.
            satirlar = MusteriExtrePdf::detayliSatirlariSec(detayliCevap(), g);
            Json kalemler = Json::parse(satirlar[0]["DETAYLAR_JSON"].get<std::string>());
            if (degisim.contains("deger"))
                kalemler[0][alan] = degisim["deger"];
            else
                kalemler[0].erase(alan);
            // The changed lines go back as text, the form in which html receives them from the
            // server's rows.
            satirlar[0]["DETAYLAR_JSON"] = kalemler.dump();
        } else {
            // Index 3 is the collection T-1, which duzSatirlar keeps; a change to a row it drops
            // would never reach the page.
            Json &s = g.kaynakSatirlar[degisim["satir"].get<size_t>()];
            if (degisim.contains("deger"))
                s[alan] = degisim["deger"];
            else
                s.erase(alan);
            // Taken after the change, because the plain rows come from the input's own source
            // rows.
            satirlar = MusteriExtrePdf::duzSatirlar(g);
        }
        // The result is empty as a whole: one unreadable amount means no page, not a page with a
        // gap.
        QVERIFY(!MusteriExtrePdf::html(sablon(), g, satirlar, detayli, kSimdi));
    }

    // Over the wire: the detailed request first, the page with its Turkish letters as
    // they are, and the decoded PDF handed over.
    void exportPostsThePageAndHandsOverThePdf()
    {
        o.sv->setDefault(QStringLiteral("/api/Musteri/CariExtreDetayli"), zarf(1, detayliCevap()));
        o.sv->setDefault(QStringLiteral("/api/Belge/PdfOlustur"), zarf(1, QByteArray("%PDF-1.4 x").toBase64().toStdString()));
        MusteriExtrePdf p;
        QVERIFY(calistir(p.pdfCikart(girdi(), true)));
        const auto istekler = o.sv->requests();
        // Exactly two requests, and the list is in the order sent: the page cannot be made before
        // the detailed rows have come.
        QCOMPARE(istekler.size(), qsizetype(2));
        QCOMPARE(istekler[0].pathText(), QStringLiteral("/api/Musteri/CariExtreDetayli"));
        QCOMPARE(istekler[0].fieldNames(), QStringList{"logo_cari_id"});
        QCOMPARE(istekler[0].field(QStringLiteral("logo_cari_id")), QStringLiteral("501"));
        QCOMPARE(istekler[1].pathText(), QStringLiteral("/api/Belge/PdfOlustur"));
        QCOMPARE(istekler[1].fieldNames(), QStringList{"html"});
        const QString html = istekler[1].field(QStringLiteral("html"));
        // The & of the item name arrives as an HTML entity, while the Turkish letters around it
        // are not turned into entities.
        QVERIFY(html.contains(QStringLiteral("Çay &amp; Şeker")));
        QVERIFY(html.contains(QStringLiteral("Fiş numarası")));
        // The export object keeps the rows it chose, three of the five the server sent.
        QCOMPARE(p.detayliSatirlar().size(), size_t(3));
        QCOMPARE(pdf->paylasilan.size(), qsizetype(1));
        // The service receives the decoded bytes, not the base64 text of the reply.
        QCOMPARE(pdf->paylasilan[0].first, QByteArray("%PDF-1.4 x"));
        QVERIFY(dialogs->cagrilar(QStringLiteral("alert")).empty());

        // The plain form loads the detailed statement too, and prints the source rows.
        QVERIFY(calistir(MusteriExtrePdf::disaAktar(girdi(), false)));
        // The count includes the request of the detailed export above, so 2 means one more for the
        // plain form.
        QCOMPARE(o.sv->requestsTo(QStringLiteral("/api/Musteri/CariExtreDetayli")).size(), qsizetype(2));
        const QString duz = o.sv->requestsTo(QStringLiteral("/api/Belge/PdfOlustur")).last().field(QStringLiteral("html"));
        QVERIFY(duz.contains(QStringLiteral("F-0")));
        // URN-001 is an item code of F-1, so its absence shows that the plain form prints no item
        // lines.
        QVERIFY(!duz.contains(QStringLiteral("URN-001")));
    }

    void failuresWarnAndWriteNoFile_data()
    {
        QTest::addColumn<RestReply>("detay");
        QTest::addColumn<RestReply>("pdfCevap");
        // The number of times the page is posted tells at which step the export stopped.
        QTest::addColumn<int>("pdfIstegi");
        // In this case and the next the PDF reply is usable, so the failure can only come from the
        // detailed request, and the page is never posted.
        QTest::newRow("detailed request fails") << RestReply(500) << zarf(1, "JVBERi0=") << 0;
        QTest::newRow("detailed reply no list") << zarf(1, Json::object()) << zarf(1, "JVBERi0=") << 0;
        // An empty list of movements is no failure by itself: the page is still posted, and it is
        // the PDF reply that ends the export.
        QTest::newRow("no base64") << zarf(1, Json::array()) << zarf(1, Json()) << 1;
        QTest::newRow("not base64") << zarf(1, Json::array()) << zarf(1, "%%%") << 1;
    }
    void failuresWarnAndWriteNoFile()
    {
        QFETCH(RestReply, detay);
        QFETCH(RestReply, pdfCevap);
        QFETCH(int, pdfIstegi);
        o.sv->setDefault(QStringLiteral("/api/Musteri/CariExtreDetayli"), detay);
        o.sv->setDefault(QStringLiteral("/api/Belge/PdfOlustur"), pdfCevap);
        MusteriExtrePdf p;
        QVERIFY(!calistir(p.pdfCikart(girdi(), true)));
        QCOMPARE(int(o.sv->requestsTo(QStringLiteral("/api/Belge/PdfOlustur")).size()), pdfIstegi);
        QVERIFY(pdf->paylasilan.isEmpty());
        const auto uyarilar = dialogs->cagrilar(QStringLiteral("alert"));
        // One alert for the whole export, whichever step failed, and the same text for each of the
        // four cases.
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
    }
};

// Stands before the moc include, which this .cpp file needs because it declares a class with
// Q_OBJECT.
QEV_TEST_CLASS(ExtrePdfTest)
#include "extrepdftest.moc"
