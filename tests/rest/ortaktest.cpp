// The common functions: money, numbers, dates, phones, letters, weekday masks, ids,
// rows, send-state labels, distance, the scanner and the server-rendered PDF.
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsayibicimi.h"
#include "classes/static.h"
#include "platform/barcodescanner.h"
#include "platform/deviceinfo.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "classes/qevnavigatorkey.h"
#include "ui/qwalertdialog.h"
#include "ui/qwnavigator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <cmath>
#include <memory>


namespace {

// Checks the helper functions of Ortak and the number formatter QevSayiBicimi, mostly with data
// tables that feed in one value and compare one result. The amount tests first write the decimal
// places into the system settings, which the helpers consult, so a new environment is built for
// each row. Scanner, device and printing services are replaced through Platform by small doubles.
// Asynchronous helpers are run to their end with QCoro::waitFor. The PDF test also needs a visible
// window, because its alert has to be clicked before the call can finish.
struct KayitYazici final : PrintingService
{
    // The PDF bytes and file name of each share, in order of the calls; it stays empty when the
    // helper gives up earlier.
    QList<QPair<QByteArray, QString>> paylasilan;
    // Reports failure, so a helper that went to printing instead of sharing would not pass as a
    // success.
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString ad) override
    {
        paylasilan.append({pdf, ad});
        co_return true;
    }
};

// Availability and the code are set separately, so a test can give an unavailable scanner a code
// that must not come through.
struct SahteTarayici final : BarcodeScanner
{
    bool var = true;
    // An empty optional means that nothing was read. The helper also takes the text -1 as a
    // cancelled read.
    std::optional<QString> kod;
    bool available() const override { return var; }
    QCoro::Task<std::optional<QString>> scan() override { co_return kod; }
};

// A fixed name keeps the expected device id independent of the computer the tests run on.
struct SahteCihaz final : DeviceInfo
{
    QString computerName() const override { return QStringLiteral("MASA-01"); }
};

// Writes the decimal places into the live system settings with the JSON type it is given, because
// the helpers treat 3, 3.0 and the text "3" differently. It has to run before the helper under
// test.
void ondalikAyarla(const Json &deger)
{
    Json &ayarlar = Static::ayarlarJsonSistem();
    // Discarded means that the key is missing altogether, which is not the same as a key holding
    // null.
    if (deger.is_discarded())
        ayarlar.erase("ONDALIK_HANE_SAYISI");
    else
        ayarlar["ONDALIK_HANE_SAYISI"] = deger;
}

Json yok() { return Json(Json::value_t::discarded); }

} // namespace

class OrtakTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        // The new environment is built before the assignment would drop an old one, so cleanup
        // must already have removed the previous one.
        env = std::make_unique<QevTestEnvironment>();
        // Expected labels such as Beklemede are Turkish, so the language is fixed here.
        Static::dilDosyasiYukle(QStringLiteral("tr"));
    }
    void cleanup()
    {
        // Drops the doubles a test installed, so the next row does not find them.
        Platform::reset();
        env.reset();
    }

    void formatMoney_data()
    {
        QTest::addColumn<Json>("deger");
        QTest::addColumn<Json>("ondalik"); // the setting; discarded: as the defaults have it
        QTest::addColumn<std::optional<QString>>("format");
        QTest::addColumn<std::optional<QString>>("prmOndalik");
        // An empty optional means that the helper returns no text at all, as it does for input
        // that is no number.
        QTest::addColumn<std::optional<QString>>("beklenen");
        const std::optional<QString> yokMetin;
        QTest::newRow("default places") << Json(1234.5) << yok() << yokMetin << yokMetin
                                        << std::optional<QString>("1.234,50");
        QTest::newRow("setting 3") << Json(1234.5) << Json(3) << yokMetin << yokMetin
                                   << std::optional<QString>("1.234,500");
        // Stored as a floating point value, 3.0 is ignored and the default of two places applies.
        QTest::newRow("setting 3.0 is no integer") << Json(1234.5) << Json(3.0) << yokMetin << yokMetin
                                                   << std::optional<QString>("1.234,50");
        QTest::newRow("setting as text") << Json(1234.5) << Json("3") << yokMetin << yokMetin
                                         << std::optional<QString>("1.234,50");
        // 1234.56 is rounded to 1235 and the decimal comma is left out; the point in the result
        // groups thousands.
        QTest::newRow("setting 0: no separator") << Json(1234.56) << Json(0) << yokMetin << yokMetin
                                                 << std::optional<QString>("1.235");
        QTest::newRow("null is zero") << Json() << yok() << yokMetin << yokMetin << std::optional<QString>("0,00");
        QTest::newRow("text of a number") << Json("1234.5") << yok() << yokMetin << yokMetin
                                          << std::optional<QString>("1.234,50");
        QTest::newRow("negative millions") << Json(-1234567.891) << yok() << yokMetin << yokMetin
                                           << std::optional<QString>("-1.234.567,89");
        // 0.125 is exact in binary and therefore a true half; rounding half to even would give
        // 0,12.
        QTest::newRow("half away from zero") << Json(0.125) << yok() << yokMetin << yokMetin
                                             << std::optional<QString>("0,13");
        // Rounding adds a whole digit, so the thousands have to be grouped after it.
        QTest::newRow("carry into integer") << Json(999.999) << yok() << yokMetin << yokMetin
                                            << std::optional<QString>("1.000,00");
        QTest::newRow("NaN is zero") << Json(std::nan("")) << yok() << yokMetin << yokMetin
                                     << std::optional<QString>("0,00");
        // The pattern asks for at least one decimal and allows two, so 2 gets one zero and 1.256
        // in the next row becomes 1,26.
        QTest::newRow("pattern 0.0# short") << Json(2) << yok() << std::optional<QString>(",##0.0#") << yokMetin
                                            << std::optional<QString>("2,0");
        QTest::newRow("pattern 0.0# long") << Json(1.256) << yok() << std::optional<QString>(",##0.0#") << yokMetin
                                           << std::optional<QString>("1,26");
        QTest::newRow("pattern 0.#") << Json(3) << yok() << std::optional<QString>(",##0.#") << yokMetin
                                     << std::optional<QString>("3");
        // The eight zeros are the decimal part of the pattern and take the place of the setting.
        QTest::newRow("eight places") << Json(1.5) << yok() << yokMetin << std::optional<QString>("00000000")
                                      << std::optional<QString>("1,50000000");
        const auto desenli = [&](const char *ad, double deger, const char *desen, const char *beklenen) {
            QTest::newRow(ad) << Json(deger) << yok() << std::optional<QString>(QString::fromUtf8(desen)) << yokMetin
                              << std::optional<QString>(QString::fromUtf8(beklenen));
        };
        // With # before the point no whole digit is required, so the leading zero is dropped.
        desenli("no whole digit", 0.5, "#.##", ",5");
        // Six zeros pad 12 to 000012, which is then grouped; the optional decimals vanish together
        // with their comma.
        desenli("whole digits padded and grouped", 12, "000,000.##", "000.012");
        // The minus sign goes in front of the leading text, not next to the digits.
        desenli("text around, negative", -1234.5, "TL ,##0.00 ₺", "-TL 1.234,50 ₺");
        // Doubles of this size are 0.125 apart, so the nearest one ends in .875 and is written as
        // ,88.
        desenli("largest whole part of the short way", 999999999999999.9, ",##0.00", "999.999.999.999.999,88");
        desenli("beyond it", 1e15, ",##0.00", "1.000.000.000.000.000,00");
        // A pattern ending in the point keeps the comma although no decimals follow.
        desenli("separator always shown", 0.4, "#,##0.", "0,");
        QTest::newRow("text that is no number") << Json("abc") << yok() << yokMetin << yokMetin << yokMetin;
        QTest::newRow("a map") << Json{{"a", 1}} << yok() << yokMetin << yokMetin << yokMetin;
    }
    void formatMoney()
    {
        QFETCH(Json, deger);
        QFETCH(Json, ondalik);
        QFETCH(std::optional<QString>, format);
        QFETCH(std::optional<QString>, prmOndalik);
        QFETCH(std::optional<QString>, beklenen);
        ondalikAyarla(ondalik);
        QCOMPARE(Ortak::formatMoney(deger, {.format = format, .prmOndalik = prmOndalik}), beklenen);
    }

    // Quantities and rates as the lists and the printed documents write them.
    void quantitiesAsTheListsWriteThem_data()
    {
        QTest::addColumn<double>("deger");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("fraction") << 2.5 << "2,5";
        QTest::newRow("no thousands point") << 1234.75 << "1234,75";
        // The sum is stored as slightly more than 0.3, and the extra digits must not show up in a
        // quantity.
        QTest::newRow("sum noise of a binary fraction") << (0.1 + 0.2) << "0,3";
        QTest::newRow("negative") << -3.25 << "-3,25";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("not a number") << std::nan("") << "0";
    }
    void quantitiesAsTheListsWriteThem()
    {
        QFETCH(double, deger);
        QFETCH(QString, beklenen);
        QCOMPARE(QevSayiBicimi::miktar(deger), beklenen);
    }

    // Covers two readers that answer 0 for text they cannot use: one for a typed amount, one for
    // an arithmetic expression. Both round to the decimal places of the settings.
    void inputAndCalculatedAmounts_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("ifade"); // calculateFormatMoney rather than inputFormatMoney
        QTest::addColumn<int>("ondalik");
        QTest::addColumn<double>("beklenen");
        QTest::newRow("typed, comma") << "12,3456" << false << 2 << 12.35;
        QTest::newRow("typed, negative") << "-1,256" << false << 2 << -1.26;
        QTest::newRow("typed, three places") << "1,23456" << false << 3 << 1.235;
        // Accepted by this reader, whereas girilenSayi refuses an exponent.
        QTest::newRow("typed, exponent") << "1e3" << false << 2 << 1000.0;
        QTest::newRow("typed, not a number") << "abc" << false << 2 << 0.0;
        QTest::newRow("typed, empty") << "" << false << 2 << 0.0;
        QTest::newRow("product with comma") << "2*3,5" << true << 2 << 7.0;
        QTest::newRow("quotient") << "10/4" << true << 2 << 2.5;
        QTest::newRow("rounded") << "10/3" << true << 2 << 3.33;
        // An infinite result is turned into 0, and so is the undefined one in the next row.
        QTest::newRow("division by zero") << "1/0" << true << 2 << 0.0;
        QTest::newRow("zero by zero") << "0/0" << true << 2 << 0.0;
        QTest::newRow("unbalanced") << "2*(3" << true << 2 << 0.0;
        // -(5) * 2 is -10, plus 4 / 2 gives -8.
        QTest::newRow("precedence and signs") << " -(2+3)*2 + 4/2 " << true << 2 << -8.0;
        // 3^2 is taken first, so this is 2^9 = 512; from left to right it would be 64.
        QTest::newRow("power, right to left") << "2^3^2" << true << 2 << 512.0;
        // The sign applies to the finished power: -(2^2) = -4.
        QTest::newRow("unary before power") << "-2^2" << true << 2 << -4.0;
        QTest::newRow("a name is no arithmetic") << "Math.PI*2" << true << 2 << 0.0;
        QTest::newRow("no script") << "2*3;alert(1)" << true << 2 << 0.0;
        QTest::newRow("empty expression") << "" << true << 2 << 0.0;
        // The brackets balance and the value would be 1, but nesting this deep is refused with 0.
        QTest::newRow("deep nesting") << QString(5000, '(') + "1" + QString(5000, ')') << true << 2 << 0.0;
    }
    void inputAndCalculatedAmounts()
    {
        QFETCH(QString, metin);
        QFETCH(bool, ifade);
        QFETCH(int, ondalik);
        QFETCH(double, beklenen);
        ondalikAyarla(ondalik);
        const double sonuc = ifade ? Ortak::calculateFormatMoney(metin) : Ortak::inputFormatMoney(metin);
        QCOMPARE(sonuc, beklenen);
        if (!ifade) // a row value reads the same as its text
            QCOMPARE(Ortak::inputFormatMoney(Json(toStd(metin))), beklenen);
    }

    // A number typed by hand is a number or a reason, never a silent 0.
    void typedNumbersAreChecked_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("sifirOlabilir");
        QTest::addColumn<double>("beklenen"); // NaN: refused
        QTest::addColumn<QString>("hata");    // the start of the reason
        // No row expects NaN as a value, so it can mark refusal. It is tested with isnan because
        // NaN does not equal itself.
        const double red = std::nan("");
        QTest::newRow("letters") << "abc" << true << red << "Miktar için geçerli bir sayı giriniz";
        QTest::newRow("empty") << "" << true << red << "Miktar boş bırakılamaz.";
        QTest::newRow("blanks") << "  " << true << red << "Miktar boş bırakılamaz.";
        QTest::newRow("exponent") << "1e20" << true << red << "Miktar için geçerli bir sayı giriniz";
        // Well-formed digits beyond the limit get a reason of their own, unlike the exponent in
        // the row above.
        QTest::newRow("too large") << "100000000000000000000" << true << red << "Miktar en fazla";
        QTest::newRow("negative") << "-5" << true << red << "Miktar sıfırdan küçük olamaz.";
        QTest::newRow("decimal comma") << "12,5" << true << 12.5 << "";
        QTest::newRow("grouped thousands") << "1.237,5" << true << 1237.5 << "";
        // Two points cannot both be decimal points, so they are read as grouping. The single point
        // of 12.5 in the next row is a decimal one.
        QTest::newRow("grouped, no fraction") << "1.237.500" << true << 1237500.0 << "";
        QTest::newRow("decimal point") << "12.5" << true << 12.5 << "";
        QTest::newRow("rounded as amounts are") << "2,345" << true << 2.35 << "";
        // The group before the comma has two digits instead of three, so the text is refused
        // rather than read as 1237,5.
        QTest::newRow("bad grouping") << "12.37,5" << true << red << "Miktar için geçerli bir sayı giriniz";
        QTest::newRow("two commas") << "1,2,3" << true << red << "Miktar için geçerli bir sayı giriniz";
        QTest::newRow("digits and letters") << "12a" << true << red << "Miktar için geçerli bir sayı giriniz";
        // These are digits in Unicode, but they are not accepted here.
        QTest::newRow("other script digits") << "١٢" << true << red << "Miktar için geçerli bir sayı giriniz";
        QTest::newRow("zero allowed") << "0" << true << 0.0 << "";
        QTest::newRow("zero refused") << "0,00" << false << red << "Miktar sıfırdan büyük olmalıdır.";
        QTest::newRow("sign and blanks") << " +7 " << true << 7.0 << "";
    }
    void typedNumbersAreChecked()
    {
        QFETCH(QString, metin);
        QFETCH(bool, sifirOlabilir);
        QFETCH(double, beklenen);
        QFETCH(QString, hata);
        // Fixes two places, on which the row 2,345 giving 2.35 depends.
        ondalikAyarla(2);
        Ortak::GirilenSayiKurali kural;
        kural.alanAdi = QStringLiteral("Miktar");
        kural.sifirOlabilir = sifirOlabilir;
        const Ortak::GirilenSayi s = Ortak::girilenSayi(metin, kural);
        if (std::isnan(beklenen)) {
            QVERIFY(!s.deger);
            QVERIFY2(s.hata.startsWith(hata), qPrintable(s.hata));
        } else {
            QVERIFY2(s.deger, qPrintable(s.hata));
            QCOMPARE(*s.deger, beklenen);
            QVERIFY(s.hata.isEmpty());
        }
    }

    // An amount of a row is rounded exactly as the settings' pattern writes and reads it
    // back, whatever way it takes there (amounts at a half, large ones, negative zero).
    void amountsRoundAsTheirPatternDoes_data()
    {
        // Held as JSON text, so that numbers, quoted texts, null and true can share one column.
        QTest::addColumn<QString>("deger");
        QTest::addColumn<int>("hane");
        // 18 values at 4 settings make 72 rows; the setting of 16 places goes far beyond what
        // amounts normally use.
        for (const char *d : {"1.005", "2.675", "-0.125", "0.5", "-2.5", "1234567.895", "1e9", "100000000.005", "1e20",
                              "-0.001", "0.045", "\"12,345\"", "\" 7,5 \"", "\"abc\"", "\"\"", "null", "true", "600"})
            for (int hane : {2, 0, 3, 16})
                QTest::addRow("%s, %d places", d, hane) << QString::fromLatin1(d) << hane;
    }
    void amountsRoundAsTheirPatternDoes()
    {
        QFETCH(QString, deger);
        QFETCH(int, hane);
        ondalikAyarla(hane);
        const Json v = Json::parse(toStd(deger));
        // The expected value is worked out separately from the helper: the comma becomes a point,
        // the text is parsed, then written with the pattern and read back. Words such as null and
        // true fail to parse and leave 0.
        QString t = v.is_string() ? toQString(v.get<std::string>()) : toQString(v.dump());
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double x = t.trimmed().toDouble(&ok);
        double beklenen = 0;
        if (ok && std::isfinite(x)) {
            // Two places give the pattern ##0.00, and zero places give ##0. with nothing after the
            // point.
            const QevSayiBicimi bicim = QevSayiBicimi::ingilizce(QStringLiteral("##0.") + QString(hane, QLatin1Char('0')));
            beklenen = bicim.coz(bicim.bicimle(x)).value_or(0) + 0.0; // a zero without its sign
        }
        const double okunan = Ortak::inputFormatMoney(v);
        // Compared as text with 17 significant digits, which tells any two different doubles
        // apart; QCOMPARE on doubles would let tiny differences pass.
        QCOMPARE(QString::number(okunan, 'g', 17), QString::number(beklenen, 'g', 17));
        // -0.001 at two places rounds to zero and must come back without its sign.
        QVERIFY(!std::signbit(okunan) || okunan != 0);
    }

    void textsOfTheCommonFunctions_data()
    {
        QTest::addColumn<QString>("islev");
        QTest::addColumn<QString>("girdi");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("number A0009") << "setStringNumber" << "A0009" << "A0010";
        QTest::newRow("number IRS-19") << "setStringNumber" << "IRS-19" << "IRS-20";
        // The width is kept and the carry out of the first digit is lost, so 999 starts again at
        // 000.
        QTest::newRow("number 999") << "setStringNumber" << "999" << "000";
        QTest::newRow("number ABC") << "setStringNumber" << "ABC" << "ABC";
        // The carry passes over the hyphen to the digit before it.
        QTest::newRow("number 1-9") << "setStringNumber" << "1-9" << "2-0";
        // Letters do not stop the carry either: both nines turn to 0 and the last carry is
        // dropped.
        QTest::newRow("number A9B9") << "setStringNumber" << "A9B9" << "A0B0";
        QTest::newRow("number empty") << "setStringNumber" << "" << "";
        QTest::newRow("phone empty") << "phoneFormat" << "" << "";
        // The length decides what is put in front: ten characters get +90, eleven get +9 and
        // twelve get a plus sign.
        QTest::newRow("phone 10") << "phoneFormat" << "5551234567" << "+905551234567";
        QTest::newRow("phone 11") << "phoneFormat" << "05551234567" << "+905551234567";
        QTest::newRow("phone 12") << "phoneFormat" << "905551234567" << "+905551234567";
        // With its blanks this text has 14 characters, which fits none of the three lengths, so
        // just the blanks are removed.
        QTest::newRow("phone grouped") << "phoneFormat" << "0555 123 45 67" << "05551234567";
        QTest::newRow("phone no-break spaces") << "phoneFormat" << QString::fromUtf8(" 555\u00a0123 ") << "555123";
        // The blanks count towards the length: this text has exactly ten characters, so it gets
        // +90 and stays as typed.
        QTest::newRow("phone 10 with blanks kept") << "phoneFormat" << "555 123 45" << "+90555 123 45";
        // Lowers the seven special Turkish letters and nothing else, so the K stays a capital.
        QTest::newRow("lower ŞIK") << "trLowerCase" << "ŞIK" << "şıK";
        QTest::newRow("lower KAYA") << "trLowerCase" << "KAYA" << "KAYA";
        QTest::newRow("lower all seven") << "trLowerCase" << "İÖÇIĞÜŞ" << "iöçığüş";
        QTest::newRow("latin letters") << "getTTECharacters" << "şıİüÜöÖÇçŞĞğ" << "siIuUoOCcSGg";
    }
    void textsOfTheCommonFunctions()
    {
        QFETCH(QString, islev);
        QFETCH(QString, girdi);
        QFETCH(QString, beklenen);
        QString sonuc;
        if (islev == "setStringNumber")
            sonuc = Ortak::setStringNumber(girdi);
        else if (islev == "phoneFormat")
            sonuc = Ortak::phoneFormat(girdi);
        else if (islev == "trLowerCase")
            sonuc = Ortak::trLowerCase(girdi);
        else
            sonuc = Ortak::getTTECharacters(girdi);
        QCOMPARE(sonuc, beklenen);
    }

    void weekdayMasks()
    {
        // 5 = 1 + 4, which selects Monday and Wednesday.
        const Json gunler = Ortak::orderDays(5);
        QCOMPARE(gunler.size(), size_t(7));
        QCOMPARE(gunler[0], (Json{{"ID", 1}, {"NAME", "Pazartesi"}, {"VALUE", 1}, {"SELECTED", true}}));
        QCOMPARE(gunler[6], (Json{{"ID", 7}, {"NAME", "Pazar"}, {"VALUE", 64}, {"SELECTED", false}}));
        QVERIFY(gunler[2]["SELECTED"].get<bool>() && !gunler[1]["SELECTED"].get<bool>());
        // Goes through every combination of the seven days, and each mask must survive the way to
        // the list and back.
        for (qint64 m = 1; m <= 127; ++m)
            QCOMPARE(Ortak::orderDaysOfNumber(Ortak::orderDays(m)), std::optional<qint64>(m));
        // Zero, a negative number, a value above 127 and no value at all leave all days
        // unselected.
        for (std::optional<qint64> bos : {std::optional<qint64>(0), std::optional<qint64>(-3),
                                          std::optional<qint64>(128), std::optional<qint64>()})
            QCOMPARE(Ortak::orderDaysOfNumber(Ortak::orderDays(bos)), std::optional<qint64>(0));
        // Fresh entries each call: a selection made on one list does not carry over.
        Json liste = Ortak::orderDays(127);
        // Taking Monday, worth 1, out of 127 leaves 126.
        liste[0]["SELECTED"] = false;
        QCOMPARE(Ortak::orderDaysOfNumber(liste), std::optional<qint64>(126));
        QCOMPARE(Ortak::orderDaysOfNumber(Ortak::orderDays(127)), std::optional<qint64>(127));
        // One entry without its selection makes the whole result empty instead of skipping that
        // day, whereas an empty list is a valid 0.
        liste[3].erase("SELECTED");
        QVERIFY(!Ortak::orderDaysOfNumber(liste));
        QCOMPARE(Ortak::orderDaysOfNumber(Json::array()), std::optional<qint64>(0));
    }

    void sendStateLabels_data()
    {
        QTest::addColumn<Json>("durum");
        QTest::addColumn<QString>("baslik");
        // Unsigned, because these values start with FF and exceed the range of a signed 32-bit
        // number.
        QTest::addColumn<quint32>("renk");
        QTest::newRow("1") << Json(1) << "Gönderildi" << quint32(0xFF388E3C);
        QTest::newRow("2") << Json(2) << "Aynı numaralı fiş var" << quint32(0xFF7B1FA2);
        QTest::newRow("3") << Json(3) << "Erp sisteminizi kontrol ediniz." << quint32(0xFFD32F2F);
        // 0, null and an unknown 7 share the waiting label, so a new state would show as waiting
        // until it gets its own.
        QTest::newRow("0") << Json(0) << "Beklemede" << quint32(0xFF000000);
        QTest::newRow("null") << Json() << "Beklemede" << quint32(0xFF000000);
        QTest::newRow("7") << Json(7) << "Beklemede" << quint32(0xFF000000);
    }
    void sendStateLabels()
    {
        QFETCH(Json, durum);
        QFETCH(QString, baslik);
        QFETCH(quint32, renk);
        const Json etiket = Ortak::syncDurumGetir(durum);
        QCOMPARE(toQString(etiket["title"].get<std::string>()), baslik);
        QCOMPARE(etiket["renk"].get<quint32>(), renk);
    }

    void datesDistanceAndRows()
    {
        const QDateTime simdi = QDateTime::currentDateTime();
        // A day and a half counts as one day on either side of now and half a day as none, so the
        // difference is cut towards zero. The few milliseconds until the call do not change these
        // results.
        QCOMPARE(Ortak::tarihFarkiHesapla(simdi.addSecs(-36 * 3600)), qint64(1));
        QCOMPARE(Ortak::tarihFarkiHesapla(simdi.addSecs(12 * 3600)), qint64(0));
        QCOMPARE(Ortak::tarihFarkiHesapla(simdi.addSecs(36 * 3600)), qint64(-1));
        QCOMPARE(Ortak::tarihFarkiHesapla(std::nullopt), qint64(0));
        const QDateTime gun(QDate(2024, 3, 5), QTime(0, 0));
        // The time of day is cut off, so both spellings give midnight of that day.
        QCOMPARE(Ortak::shortDate("2024-03-05T14:07:09.120"), std::optional<QDateTime>(gun));
        QCOMPARE(Ortak::shortDate("2024-03-05"), std::optional<QDateTime>(gun));
        QVERIFY(!Ortak::shortDate("05.03.2024"));
        const QDateTime an(QDate(2024, 3, 4), QTime(14, 7));
        QCOMPARE(Ortak::formatDatetime(an), QStringLiteral("04.03.2024"));
        // The month name is English although the Turkish texts are loaded.
        QCOMPARE(Ortak::formatDatetime(an, "dd MMMM yyyy HH:mm"), QStringLiteral("04 March 2024 14:07"));
        QCOMPARE(Ortak::dayGetStringName(an), QStringLiteral("Pazartesi"));
        // Six days after that Monday is the Sunday, the other end of the week.
        QCOMPARE(Ortak::dayGetStringName(an.addDays(6)), QStringLiteral("Pazar"));

        QCOMPARE(Ortak::calculateDistance(41.0, 29.0, 41.0, 29.0), 0.0);
        // One degree along the equator on a sphere of radius 6371 km is 6371 * pi / 180, about
        // 111.19 km.
        QVERIFY(std::abs(Ortak::calculateDistance(0, 0, 0, 1) - 111.19) < 0.01);

        QCOMPARE(Ortak::qevJsonDecode(QStringLiteral("[1,2]")), Json::array({1, 2}));
        // Text that cannot be parsed becomes an empty array, while null and numbers below are
        // handed back unchanged.
        QCOMPARE(Ortak::qevJsonDecode(QStringLiteral("bozuk")), Json::array());
        QCOMPARE(Ortak::qevJsonDecode(Json("{\"a\":1.5}")), (Json{{"a", 1.5}}));
        QCOMPARE(Ortak::qevJsonDecode(Json()), Json());
        QCOMPARE(Ortak::qevJsonDecode(Json(5)), Json(5));

        std::vector<Json> satirlar = {Json{{"A", 1}}, Json{{"B", "x"}}};
        auto kopya = Ortak::makeModifiableResults(satirlar);
        QVERIFY(kopya);
        (*kopya)[0]["A"] = 2;
        // The rows are deep copies: writing to the copy leaves the source at 1.
        QCOMPARE(satirlar[0]["A"], Json(1));
        // A single row that is not an object makes the whole call return nothing.
        satirlar.push_back(Json::array());
        QVERIFY(!Ortak::makeModifiableResults(satirlar));
    }

    void groupSummaryOfTheReportTable()
    {
        auto ozet = Ortak::customGroupWidgetToplamBilgisi("DEFINITION_");
        // The label comes from the first row. A null or missing amount counts as zero: 10.5 + 0 +
        // 0 + 1000 = 1010.5.
        const auto g = ozet({Json{{"DEFINITION_", "Ali Veli"}, {"BAKIYE", 10.5}}, Json{{"BAKIYE", nullptr}},
                             Json{{"DEFINITION_", "x"}}, Json{{"BAKIYE", 1000}}});
        QVERIFY(g);
        QCOMPARE(g->sol, QStringLiteral("Ali Veli"));
        QCOMPARE(g->sag, QStringLiteral("1.010,50"));
        QCOMPARE(g->sagKalinlik, 600);
        // A label that is a number, or in the next line an amount that is a text, gives no summary
        // instead of a converted one.
        QVERIFY(!ozet({Json{{"DEFINITION_", 5}, {"BAKIYE", 1}}}));
        QVERIFY(!ozet({Json{{"DEFINITION_", "a"}, {"BAKIYE", "12"}}}));
    }

    void guidsAreShortTimeFirstAndNeverRepeat()
    {
        // The id ends with the user's id from this stored record, so it must be written before the
        // first id is made.
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", "{\"ID\":7}")));
        // Taken before the loop, so it is a lower bound for the time part of each id.
        const qint64 bas = QDateTime::currentMSecsSinceEpoch();
        QSet<QString> goruldu;
        QString onceki;
        // Many of these calls fall into the same millisecond, so the time part alone could not
        // keep the ids apart.
        for (int i = 0; i < 20000; ++i) {
            const QString g = Ortak::createGuid();
            QVERIFY2(g.size() <= 15, qPrintable(g));
            QVERIFY2(!goruldu.contains(g), qPrintable(g));
            goruldu.insert(g);
            QVERIFY(g.left(13).toLongLong() >= bas);
            QVERIFY(g.left(13) >= onceki.left(13)); // the time part never goes back
            // At the limit of 15 characters the end may have been cut off, so the user id is
            // checked on shorter ids.
            if (g.size() < 15)
                QVERIFY2(g.endsWith("7"), qPrintable(g)); // whole: time, random, user id
            onceki = g;
        }
    }

    void deviceAndScanner_data()
    {
        QTest::addColumn<bool>("var");
        QTest::addColumn<std::optional<QString>>("kod");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("read") << true << std::optional<QString>("8690000000011") << "8690000000011";
        QTest::newRow("cancel") << true << std::optional<QString>("-1") << "";
        QTest::newRow("nothing") << true << std::optional<QString>() << "";
        // The double does hold a code here; it must not come through when no scanner is available.
        QTest::newRow("no scanner") << false << std::optional<QString>("123") << "";
    }
    void deviceAndScanner()
    {
        QFETCH(bool, var);
        QFETCH(std::optional<QString>, kod);
        QFETCH(QString, beklenen);
        auto tarayici = std::make_shared<SahteTarayici>();
        tarayici->var = var;
        tarayici->kod = kod;
        Platform::install<BarcodeScanner>(tarayici);
        Platform::install<DeviceInfo>(std::make_shared<SahteCihaz>());
        QCOMPARE(QCoro::waitFor(Ortak::barcodeScanner()), beklenen);
        QCOMPARE(QCoro::waitFor(Ortak::deviceIDGetir()), QStringLiteral("MASA-01"));
    }

    void pdfRenderedByTheServerIsShared_data()
    {
        QTest::addColumn<QByteArray>("yanit"); // empty: no server chosen
        QTest::addColumn<QString>("mesaj");    // empty: the PDF is shared
        const QByteArray pdf = QByteArray("%PDF-1.4 deneme").toBase64();
        QTest::newRow("shared") << QByteArray("{\"Sonuc\":1,\"SonucJSON\":\"" + pdf + "\"}") << "";
        QTest::newRow("server refused") << QByteArray("{\"Sonuc\":2,\"SonucMesaji\":\"Tasarım bulunamadı\"}")
                                        << "Tasarım bulunamadı";
        QTest::newRow("failure without message") << QByteArray("{\"Sonuc\":0,\"SonucMesaji\":\"\"}")
                                                 << "İşlem sırasında bir hata oluştu!";
        // The server reports success with the message tamam, but the content cannot be decoded, so
        // the general failure text is shown and not the server's.
        QTest::newRow("not base64") << QByteArray("{\"Sonuc\":1,\"SonucMesaji\":\"tamam\",\"SonucJSON\":\"%%yok\"}")
                                    << "İşlem sırasında bir hata oluştu!";
        QTest::newRow("not a text") << QByteArray("{\"Sonuc\":1,\"SonucJSON\":[1]}")
                                    << "İşlem sırasında bir hata oluştu!";
        QTest::newRow("no server") << QByteArray() << "İşlem sırasında bir hata oluştu!";
    }
    void pdfRenderedByTheServerIsShared()
    {
        QFETCH(QByteArray, yanit);
        QFETCH(QString, mesaj);
        RestDouble sv;
        // Without this address the helper has no server to ask, and that is the case the row with
        // an empty reply tests.
        if (!yanit.isEmpty()) {
            QVERIFY(QCoro::waitFor(
                QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.baseUrl())}})));
            sv.setDefault("/api/Belge/PdfOlustur", RestReply(200, yanit));
        }
        auto yazici = std::make_shared<KayitYazici>();
        Platform::install<PrintingService>(yazici);
        const QString html = QStringLiteral("<html><body>Sipariş № 1</body></html>");

        // The alert opens on the root navigator's window.
        QWidget pencere;
        auto *nav = new QwNavigator(&pencere);
        nav->setRootPage(new QLabel(QStringLiteral("ana")));
        nav->resize(640, 480);
        navigatorKey().attach(nav);
        pencere.resize(640, 480);
        pencere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pencere));

        // Started but not waited for: on failure it stays suspended until the alert is closed, so
        // waiting here would block before the click below.
        auto is = Ortak::pdfYazdir(html);
        if (!mesaj.isEmpty()) {
            QwAlertDialog *uyari = nullptr;
            // The retry loop processes events, which lets the request finish and the alert appear.
            QTRY_VERIFY((uyari = pencere.findChild<QwAlertDialog *>()));
            QCOMPARE(uyari->titleLabel()->text(), QStringLiteral("Uyarı"));
            QCOMPARE(uyari->messageLabel()->text(), mesaj);
            QTest::mouseClick(uyari->button("tamam"), Qt::LeftButton);
        }
        // The result is true exactly when no message is expected, so an alert goes together with
        // false.
        QCOMPARE(QCoro::waitFor(std::move(is)), mesaj.isEmpty());
        if (mesaj.isEmpty()) {
            QCOMPARE(yazici->paylasilan.size(), 1);
            QCOMPARE(yazici->paylasilan[0].first, QByteArray("%PDF-1.4 deneme"));
            QCOMPARE(yazici->paylasilan[0].second, QStringLiteral("document.pdf"));
        } else {
            QVERIFY(yazici->paylasilan.isEmpty());
        }
        if (!yanit.isEmpty()) {
            QCOMPARE(sv.lastRequest().method, QByteArray("POST"));
            // The text contains a character outside ASCII, which has to reach the server
            // unchanged.
            QCOMPARE(sv.lastRequest().field("html"), html);
        }
    }
};

QEV_TEST_CLASS(OrtakTest)
#include "ortaktest.moc"
