// The advanced table's exports: cell references, the exported texts, the spreadsheet read
// back from its file and the PDF page sent to the server, against aktarimGolden files.
#include "classes/qevlocalstorage.h"
#include "classes/qevsayibicimi.h"
#include "classes/static.h"
#include "kayitlipaylasim.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "ui/advancedtable/qwadvtableback.h"
#include "ui/advancedtable/qwcell.h"
#include "xlsxokuyucu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>


namespace {

// Reads an expected text from the Qt resources. A file that can't be opened gives an empty string,
// so the comparison fails rather than being skipped. Only this side is trimmed: a final newline in
// the golden file does no harm, but the exported text must not begin or end with blanks.
QString aktarimGolden(const QString &ad)
{
    QFile f(QStringLiteral(":/golden/") + ad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

QwCell sutun(const char *baslik, const char *alan, EnmCellType tur)
{
    QwCell c{QString::fromUtf8(baslik), QString::fromUtf8(alan)};
    c.cellType = tur;
    return c;
}

// The order fixes the sheet letters the tests use: ADI is A, TUTAR is B, TARIH is C and ADET is D.
// moneyPatternReachesTheSheet also reaches TUTAR as index 1.
std::vector<QwCell> sutunlar()
{
    return {sutun("Müşteri", "ADI", EnmCellType::string), sutun("Tutar", "TUTAR", EnmCellType::money),
            sutun("Tarih", "TARIH", EnmCellType::dateTime), sutun("Adet", "ADET", EnmCellType::numeric)};
}

// The second row leaves out TUTAR and TARIH to cover missing fields, and its name holds & and <,
// which both the sheet's XML and the PDF's HTML must escape.
std::vector<Json> satirlar()
{
    return {Json{{"ADI", "Müşteri Şube"}, {"TUTAR", 1234.567}, {"TARIH", "2024-03-05T14:30:00"}, {"ADET", 12.5}},
            Json{{"ADI", "A&B <5 kg"}, {"ADET", 7}}};
}

} // namespace

class GelismisAktarimTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // QTest runs this before each test function and each data row. The decimals go back to 2 every
    // time because sheetNumbersAreTheirTextsReadBack changes them.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    // Runs after a failed test as well, so nothing set up by one test reaches the next. Platform
    // is reset while the environment still exists.
    void cleanup()
    {
        Platform::reset();
        env.reset();
    }

    void cellReferences_data()
    {
        QTest::addColumn<int>("sutun");
        QTest::addColumn<int>("satir");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("first header") << 0 << 0 << "A2";
        QTest::newRow("27th column") << 26 << 0 << "AA2";
        QTest::newRow("53rd column") << 52 << 0 << "BA2";
        QTest::newRow("54th column") << 53 << 0 << "BB2";
        QTest::newRow("Z") << 25 << 1 << "Z3";
        QTest::newRow("AZ") << 51 << 1 << "AZ3";
        // Column letters have no zero digit: 26 columns take one letter and 26 * 26 = 676 take
        // two, so index 702 is the first with three.
        QTest::newRow("ZZ, AAA") << 702 << 5 << "AAA7";
        QTest::newRow("second row of C") << 2 << 2 << "C4";
    }
    void cellReferences()
    {
        QFETCH(int, sutun);
        QFETCH(int, satir);
        QFETCH(QString, beklenen);
        QCOMPARE(QwAdvTableBack::getKeyValue(sutun, satir), beklenen);
    }

    void exportedTexts_data()
    {
        QTest::addColumn<EnmCellType>("tur");
        QTest::addColumn<QString>("desen");
        QTest::addColumn<Json>("deger"); // discarded: missing
        QTest::addColumn<QString>("beklenen");
        // A discarded Json marks a field that is absent from the row. Null could not serve as the
        // mark, since it is a value a row can hold.
        const Json yok(Json::value_t::discarded);
        const auto m = EnmCellType::money, d = EnmCellType::dateTime;
        QTest::newRow("money default pattern") << m << "" << Json(1234.567) << "1.234,57";
        QTest::newRow("money ,##0.#") << m << ",##0.#" << Json(1234.56) << "1.234,6";
        QTest::newRow("money ,##0.###") << m << ",##0.###" << Json(1234.5) << "1.234,5";
        QTest::newRow("money missing") << m << "" << yok << "0";
        QTest::newRow("money text no number") << m << "" << Json("yok") << "0";
        QTest::newRow("date with time") << d << "dd/MM/yyyy HH:mm" << Json("2024-03-05T14:30:00")
                                        << "05/03/2024 14:30";
        QTest::newRow("date default") << d << "" << Json("2024-03-05T14:30:00") << "05/03/2024";
        // A missing date exports as the epoch day, while an empty text stays empty and an
        // unreadable one passes through unchanged, with its blanks. These cases must stay apart.
        QTest::newRow("date missing") << d << "" << yok << "01/01/1970";
        QTest::newRow("date unreadable") << d << "" << Json("31.02.2024") << "31.02.2024";
        QTest::newRow("date in blanks") << d << "" << Json(" 2024-03-05T14:30:00\t") << "05/03/2024";
        QTest::newRow("date unreadable in blanks") << d << "" << Json(" yok ") << " yok ";
        QTest::newRow("date empty") << d << "" << Json("") << "";
        // A number in a date column is written as its digits; it is not read as a year, month and
        // day.
        QTest::newRow("date as a number") << d << "" << Json(20240305) << "20240305";
        QTest::newRow("numeric") << EnmCellType::numeric << "" << Json(12.5) << "12.5";
        QTest::newRow("text missing") << EnmCellType::string << "" << yok << "";
    }
    void exportedTexts()
    {
        QFETCH(EnmCellType, tur);
        QFETCH(QString, desen);
        QFETCH(Json, deger);
        QFETCH(QString, beklenen);
        QwCell c = sutun("X", "ALAN", tur);
        // An empty pattern leaves the column's format as it was built, which is what the default
        // cases test.
        if (!desen.isEmpty())
            c.format = desen;
        Json row = Json::object();
        if (!deger.is_discarded())
            row["ALAN"] = deger;
        // The tested column goes second and the row is given twice, so the keys prove both
        // directions: e[0][1] is B3 and e[1][1] is B4. getERows returns data rows only, hence two
        // entries and not three.
        const QwCell diger = sutun("Y", "DIGER", EnmCellType::string);
        const auto e = QwAdvTableBack::getERows({row, row}, {diger, c});
        QCOMPARE(e.size(), size_t(2));
        QCOMPARE(e[1][1].wKey, QStringLiteral("B4"));
        QCOMPARE(e[0][1].wKey, QStringLiteral("B3"));
        QCOMPARE(e[0][1].wValue, beklenen);
        QCOMPARE(e[0][1].cellType, tur);
    }

    void spreadsheetReadBackMatchesGolden()
    {
        Paylasimlar p;
        // An earlier export stays as it was: each export is a file of its own.
        const QString eskiYol = env->applicationSupport() + QStringLiteral("/1111_excel-(z).xlsx");
        {
            // The inner scope closes the file, so its text is on disk before the export starts.
            QFile eski(eskiYol);
            QVERIFY(eski.open(QIODevice::WriteOnly));
            eski.write("önceki dışa aktarım");
        }
        QwAdvTableBack back;
        // setExcel is a coroutine; waitFor runs the event loop until it ends and gives back its
        // result, so the share is already recorded on the next line.
        QVERIFY(QCoro::waitFor(back.setExcel(satirlar(), sutunlar())));
        QCOMPARE(p.dosya->paylasilan.size(), 1);
        const auto &k = p.dosya->paylasilan[0];
        const QString yol = k.yol;
        // The blank after the bracket matters: the earlier file has ".xlsx" at that place, so the
        // new name can't be the same.
        QVERIFY(QFileInfo(yol).fileName().startsWith(QStringLiteral("1111_excel-(z) ")));
        QVERIFY(yol.endsWith(QStringLiteral(".xlsx")));
        QCOMPARE(QFileInfo(yol).absolutePath(), QDir(env->applicationSupport()).absolutePath());
        QCOMPARE(k.konu, QStringLiteral("Excel"));
        QCOMPARE(k.metin, QStringLiteral("Excel Paylaş"));

        XlsxOkuyucu x;
        QVERIFY(x.ac(yol));
        QCOMPARE(x.sayfaAdlari(), QStringList{"Sheet1"});
        QCOMPARE(x.etkinSayfa(), 0);
        QCOMPARE(x.hucreSatirlari().join(QLatin1Char('\n')), aktarimGolden(QStringLiteral("gelismis_excel.txt")));
        // Only the finished export is left beside the earlier one, which is untouched.
        QStringList dosyalar = QDir(env->applicationSupport()).entryList(QDir::Files);
        // Both lists are sorted the same way, because the order QDir gives need not match the one
        // written here.
        dosyalar.sort();
        QStringList beklenenDosyalar{"1111_excel-(z).xlsx", QFileInfo(yol).fileName()};
        beklenenDosyalar.sort();
        QCOMPARE(dosyalar, beklenenDosyalar);
        QFile eski(eskiYol);
        QVERIFY(eski.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(eski.readAll()), QString::fromUtf8("önceki dışa aktarım"));
        // A second export in the same second is a file of its own too.
        QVERIFY(QCoro::waitFor(back.setExcel(satirlar(), sutunlar())));
        QCOMPARE(p.dosya->paylasilan.size(), 2);
        QVERIFY(p.dosya->paylasilan[1].yol != yol);
        // The earlier file and the two exports; a third share that replaced the first export would
        // leave only two.
        QCOMPARE(QDir(env->applicationSupport()).entryList(QDir::Files).size(), 3);
    }

    // Money and numeric values the server sends as Turkish texts are numbers in the sheet
    // (not "50,4" as a text a spreadsheet reads as 504 or 50).
    void turkishNumberTextsAreNumbers()
    {
        Paylasimlar p;
        // The third row holds texts that are no numbers: "elli" is a word and "1,2,3" has two
        // commas. Both must become a numeric 0, not a text cell.
        const std::vector<Json> rows{Json{{"ADI", "Şubat"}, {"TUTAR", "50,4"}, {"TARIH", "2024-02-05"}, {"ADET", "1.234,5"}},
                                     Json{{"ADI", "Üyelik"}, {"TUTAR", "1.234,56"}, {"ADET", "50,4"}},
                                     Json{{"ADI", "yok"}, {"TUTAR", "elli"}, {"ADET", "1,2,3"}}};
        QwAdvTableBack back;
        QVERIFY(QCoro::waitFor(back.setExcel(rows, sutunlar())));
        XlsxOkuyucu x;
        QVERIFY(x.ac(p.dosya->paylasilan[0].yol));
        const QStringList h = x.hucreSatirlari();
        // Each line is the cell reference, its type (s for text, n for number) and its value,
        // parted by tabs. "1.234,5" loses its group dot and its comma becomes the decimal point,
        // giving 1234.5.
        for (const char *beklenen : {"A3\ts\tŞubat", "B3\tn\t50.4", "D3\tn\t1234.5", "A4\ts\tÜyelik", "B4\tn\t1234.56",
                                     "D4\tn\t50.4", "B5\tn\t0", "D5\tn\t0"})
            QVERIFY2(h.contains(QString::fromUtf8(beklenen)), beklenen);
        // The PDF shows them in the money form and sums them.
        const QString sayfa = QwAdvTableBack::pdfSayfasi(rows, sutunlar(), QString(), QString());
        QVERIFY(sayfa.contains(QStringLiteral("<td>Şubat</td><td>50,4</td>")));
        // 50.4 + 1234.56 = 1284.96; the unreadable amount adds 0, yet its row still counts among
        // the three records.
        QVERIFY(sayfa.contains(QStringLiteral("<tr class='toplam'><td><b>Toplam</b></td><td><b>1.284,96</b></td>")));
        QVERIFY(sayfa.contains(QString::fromUtf8("Toplam Kayıt : 3")));
    }

    // A text field reaches the sheet as its QString would: well-formed UTF-8 as it stands,
    // other bytes (broken, overlong, surrogates, past U+10FFFF, a byte order mark) as the
    // conversion makes them.
    void textBytesReachTheSheetAsTheirText()
    {
        Paylasimlar p;
        // Some literals are split because a hex escape takes in every hex digit that follows:
        // without the split, the B of "Baş" and the lone b would become part of the escape before
        // them.
        const std::vector<std::string> metinler = {"Güneş Gıda İ", "ab\xff\xfe", "\xef\xbb\xbf" "Baş", "a\xed\xa0\x80" "b",
                                                   "\xf4\x90\x80\x80x", "\xc0\xafy", "son\xc3", "\xf0\x9f\x98\x80 <&>"};
        std::vector<Json> rows;
        for (const std::string &m : metinler)
            rows.push_back(Json{{"AD", m}});
        QwCell c{QStringLiteral("Ad"), QStringLiteral("AD")};
        QwAdvTableBack back;
        QVERIFY(QCoro::waitFor(back.setExcel(rows, {c})));
        XlsxOkuyucu x;
        // value(0) gives an empty record when nothing was shared, so the test fails at opening
        // instead of reading past the list.
        QVERIFY(x.ac(p.dosya->paylasilan.value(0).yol));
        QStringList beklenen{QStringLiteral("A2\ts\tAd")};
        for (size_t k = 0; k < metinler.size(); ++k)
            beklenen << QStringLiteral("A%1\ts\t").arg(k + 3) + QString::fromStdString(metinler[k]);
        QCOMPARE(x.hucreSatirlari(), beklenen);
    }

    void moneyPatternReachesTheSheet()
    {
        Paylasimlar p;
        auto c = sutunlar();
        c[1].format = QStringLiteral(",##0.#");
        QwAdvTableBack back;
        QVERIFY(QCoro::waitFor(back.setExcel({Json{{"TUTAR", 1234.56}}}, c)));
        XlsxOkuyucu x;
        QVERIFY(x.ac(p.dosya->paylasilan.value(0).yol));
        // The sheet holds the amount as the pattern rounds it, 1234.6, and not the stored 1234.56.
        QVERIFY(x.hucreSatirlari().contains(QStringLiteral("B3\tn\t1234.6")));
    }

    // The number of a money or numeric cell is its text read back: the money text in the
    // column's pattern with its groups dropped, rounded to the input pattern's decimals. The
    // same doubles, bit for bit (the sign of a zero too), whatever way the export takes.
    void sheetNumbersAreTheirTextsReadBack_data()
    {
        QTest::addColumn<int>("basamak");
        QTest::addColumn<QString>("desen");
        QTest::addColumn<EnmCellType>("tur");
        // Four decimal settings by six patterns, so the pattern may keep more, fewer or as many
        // decimals as the setting.
        for (int b : {2, 3, 1, 0})
            for (const char *d : {",##0.##", ",##0.#", ",##0.###", "##0.00", "TL ,##0.00", ",##0."})
                QTest::addRow("%d decimals, money %s", b, d) << b << QString::fromLatin1(d) << EnmCellType::money;
        for (int b : {2, 0})
            QTest::addRow("%d decimals, numeric", b) << b << QString() << EnmCellType::numeric;
    }
    void sheetNumbersAreTheirTextsReadBack()
    {
        QFETCH(int, basamak);
        QFETCH(QString, desen);
        QFETCH(EnmCellType, tur);
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = basamak;
        QwCell c = sutun("Tutar", "V", tur);
        if (!desen.isEmpty())
            c.format = desen;
        // The input pattern for the setting: 2 decimals give "##0.00" and 0 give "##0.".
        const QevSayiBicimi giris = QevSayiBicimi::ingilizce(QStringLiteral("##0.") + QString(basamak, QLatin1Char('0')));
        // The reference result, worked out the long way through text. With pattern ",##0.#",
        // 1234.56 becomes "1.234,6", then "1234.6"; the input pattern keeps 1234.6 at two decimals
        // and rounds it to 1235 at none. Whatever can't be read, or isn't finite, counts as 0.
        const auto metinden = [&](const Json &row) {
            QString t = QwAdvTableBack::aktarimMetni(c, row);
            // The group dots must go before the comma turns into a dot; the other way round,
            // "1.234,6" would end as 12346. A numeric text keeps its dot, which is its decimal
            // point.
            if (tur == EnmCellType::money)
                t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double v = t.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v))
                return 0.0;
            const auto geri = giris.coz(giris.bicimle(v));
            return geri && std::isfinite(*geri) ? *geri : 0.0;
        };
        // Halves such as 1.005 have no exact double, so they show how rounding treats the nearest
        // one. The large values sit where doubles run out of fractions: 4503599627370495.5 is just
        // under 2^52, the last place where a half fits. Small negatives may round to a zero with a
        // sign.
        std::vector<Json> degerler = {0.0, -0.0, 0.005, 0.015, 1.005, 2.675, -0.001, -0.0049, -1234.567, 1234.5,
                                      0.95, 9.995, 99.9999, 1e15 + 0.5, 4503599627370495.5, 9007199254740993.0,
                                      1e300, -1e-300, 7, -12, 123456789012LL, "12.345", " 7,5 ", "abc", nullptr};
        // A fixed seed gives the same values on every run, so a failure can be repeated.
        QRandomGenerator r(20240305);
        for (int i = 0; i < 4000; ++i) {
            // The upper bound is exclusive, so the exponent runs from -3 to 13.
            const double buyukluk = std::pow(10.0, r.bounded(-3, 14));
            double v = (r.generateDouble() * 2 - 1) * buyukluk;
            // For example, 2.3456 rounds to 2.346 and then moves to 2.3465 for odd i or 2.3455 for
            // even i.
            if (i % 3 == 0) // on a half of the last places, and a hair off it
                v = std::round(v * 1000) / 1000 + 0.0005 * (i % 2 ? 1 : -1);
            degerler.push_back(v);
        }
        for (const Json &d : degerler) {
            // The null entry stands for a row without V.
            const Json row = d.is_null() ? Json::object() : Json{{"V", d}};
            const double beklenen = metinden(row), gelen = QwAdvTableBack::aktarimSayisi(c, row);
            // Compares bytes because == takes 0.0 and -0.0 as equal. The message prints 17 digits,
            // enough to tell any two doubles apart.
            QVERIFY2(std::memcmp(&beklenen, &gelen, sizeof(double)) == 0,
                     qPrintable(QStringLiteral("%1: %2 != %3")
                                    .arg(QString::fromStdString(d.dump()))
                                    .arg(beklenen, 0, 'g', 17)
                                    .arg(gelen, 0, 'g', 17)));
        }
    }

    void twoExportsAtOnceLeaveOneWholeFile()
    {
        Paylasimlar p;
        QwAdvTableBack back;
        std::vector<Json> cok;
        for (int i = 0; i < 2000; ++i)
            cok.push_back(Json{{"ADI", "satır " + std::to_string(i)}, {"TUTAR", i}});
        // Both exports are started before either is awaited, the long one first, so the short one
        // can begin while the long one is still under way.
        auto a = back.setExcel(cok, sutunlar());
        auto b = back.setExcel(satirlar(), sutunlar());
        QVERIFY(QCoro::waitFor(std::move(a)));
        QVERIFY(QCoro::waitFor(std::move(b)));
        QCOMPARE(p.dosya->paylasilan.size(), 2);
        // The shares are not matched to a or b, since either export may finish first.
        for (const auto &k : p.dosya->paylasilan) {
            XlsxOkuyucu x;
            QVERIFY(x.ac(k.yol)); // each file read back is whole
        }
        // Two exports at once are two files of their own.
        QVERIFY(p.dosya->paylasilan[0].yol != p.dosya->paylasilan[1].yol);
        QCOMPARE(QDir(env->applicationSupport()).entryList(QDir::Files).size(), 2);
    }

    void failedWriteSharesNothing()
    {
        Paylasimlar p;
        // Without its folder the file can't be written, so setExcel must return false and share
        // nothing.
        QVERIFY(QDir(env->applicationSupport()).removeRecursively());
        QwAdvTableBack back;
        QVERIFY(!QCoro::waitFor(back.setExcel(satirlar(), sutunlar())));
        QVERIFY(p.dosya->paylasilan.isEmpty());
    }

    void pdfPageGoesToTheServerAndIsShared()
    {
        Paylasimlar p;
        RestDouble sv;
        // Stores the test server's address as the storage service, so that the PDF request goes to
        // sv.
        QVERIFY(QCoro::waitFor(
            QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.baseUrl())}})));
        const QByteArray pdf = QByteArray("%PDF-1.4 rapor");
        // The PDF comes back as base64 text in SonucJSON; the shared bytes must equal the decoded
        // ones, so any content would do here.
        sv.setDefault(QStringLiteral("/api/Belge/PdfOlustur"),
                      RestReply::json(Json{{"Sonuc", 1}, {"SonucJSON", pdf.toBase64().toStdString()}}));
        QwAdvTableBack back;
        QVERIFY(QCoro::waitFor(back.setPDF(satirlar(), sutunlar(), QStringLiteral("<b>Son</b>"),
                                           QStringLiteral("<h3>Müşteri Özeti</h3>"))));
        QCOMPARE(sv.requestsTo(QStringLiteral("/api/Belge/PdfOlustur")).size(), 1);
        const RestRequest r = sv.lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.fieldNames(), QStringList{"html"});
        QCOMPARE(r.field(QStringLiteral("html")), aktarimGolden(QStringLiteral("gelismis_pdf.html")));
        QCOMPARE(p.pdf->paylasilan.size(), 1);
        QCOMPARE(p.pdf->paylasilan[0].first, pdf);
        QVERIFY(p.pdf->paylasilan[0].second.startsWith(QStringLiteral("document ")));
        QVERIFY(p.pdf->paylasilan[0].second.endsWith(QStringLiteral(".pdf")));
    }

    void pdfWithoutPdfTextSharesNothing_data()
    {
        QTest::addColumn<QByteArray>("yanit"); // empty: no server answers
        // The failure is in the body's Sonuc; the HTTP status is 200 in each answered case, so the
        // status alone can't decide the outcome.
        QTest::newRow("failure 99") << QByteArray("{\"Sonuc\":99,\"SonucMesaji\":\"hata\"}");
        QTest::newRow("not base64") << QByteArray("{\"Sonuc\":1,\"SonucJSON\":\"%%yok\"}");
        QTest::newRow("not a text") << QByteArray("{\"Sonuc\":1,\"SonucJSON\":{\"a\":1}}");
        QTest::newRow("no server") << QByteArray();
    }
    void pdfWithoutPdfTextSharesNothing()
    {
        QFETCH(QByteArray, yanit);
        Paylasimlar p;
        RestDouble sv;
        // In the empty case no server address is stored either, so setPDF has nowhere to send the
        // page.
        if (!yanit.isEmpty()) {
            QVERIFY(QCoro::waitFor(
                QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.baseUrl())}})));
            sv.setDefault(QStringLiteral("/api/Belge/PdfOlustur"), RestReply(200, yanit));
        }
        QwAdvTableBack back;
        // Each case must end in false and not only in an empty share list, so that the caller
        // learns of the failure.
        QVERIFY(!QCoro::waitFor(back.setPDF(satirlar(), sutunlar(), {}, {})));
        QVERIFY(p.pdf->paylasilan.isEmpty());
    }
};

QEV_TEST_CLASS(GelismisAktarimTest)
#include "gelismisaktarimtest.moc"
