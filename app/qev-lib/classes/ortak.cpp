/*
 * Holds helpers used across the application: merging stored settings into defaults, price
 * arithmetic, writing and reading amounts, dates and Turkish text, weekday masks, ids, Json rows
 * and a few screen actions. The groups stand mostly on their own, but the money functions form a
 * chain: ondalikHaneSayisi gives the number of places, formatMoney writes amounts with Turkish
 * patterns, and the functions that read typed amounts round to those same places. Input that can
 * not be used is answered with a zero, an empty value or nothing. createGuid keeps state between
 * calls, which its uniqueness rests on.
 */
#include "ortak.h"
#include "qevpdfacici.h"

#include "qevalan.h"

#include "platform/barcodescanner.h"
#include "platform/deviceinfo.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "qevaritmetik.h"
#include "qevdatetime.h"
#include "qevdialogservice.h"
#include "qevhttp.h"
#include "qevlocalstorage.h"
#include "qevnavigatorstate.h"
#include "qevsayibicimi.h"
#include "static.h"

#include <QDebug>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// The kinds merge compares before it takes a stored value. Integers and floats are one kind, so a
// stored 3.5 may replace a default of 2 unless the map takes integers only.
enum class Kind { Null, Boolean, Text, Number, List, Map, Other };

Kind kindOf(const Json &v)
{
    if (v.is_null())
        return Kind::Null;
    if (v.is_boolean())
        return Kind::Boolean;
    if (v.is_string())
        return Kind::Text;
    if (v.is_number())
        return Kind::Number;
    if (v.is_array())
        return Kind::List;
    if (v.is_object())
        return Kind::Map;
    return Kind::Other;
}

// Writes stored values over the defaults in place, and only where the default has a value of the
// same kind. With defaults {"A": 2}, a stored {"A": "3", "B": 1} changes nothing: A is a number
// and not text, and B is unknown. The defaults thus fix which keys exist and what kind each has.
void merge(Json &defaults, const Json &stored, bool integersOnly)
{
    if (!defaults.is_object() || !stored.is_object())
        return;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const Json &s = it.value();
        // A stored null does not erase a default.
        if (s.is_null())
            continue;
        auto d = defaults.find(it.key());
        // A null default has no kind to compare with, so it stays null whatever is stored.
        if (d == defaults.end() || d->is_null())
            continue;
        const Kind dk = kindOf(*d);
        const Kind sk = kindOf(s);
        if (dk != sk)
            continue;
        switch (dk) {
        case Kind::Number:
            // Judged by how the number is stored: 3.0 is a float and is refused although it is
            // whole.
            if (integersOnly && s.is_number_float())
                continue;
            *d = s;
            break;
        case Kind::Boolean:
        case Kind::Text:
        // A list is replaced as a whole; its entries are not merged one by one.
        case Kind::List:
            *d = s;
            break;
        case Kind::Map:
            // The rule for integers goes by the name of this map alone. It is not handed down, so
            // a map nested deeper is judged by its own name.
            merge(*d, s, Ortak::integerOnlyMap(it.key()));
            break;
        default:
            break;
        }
    }
}

} // namespace

bool Ortak::integerOnlyMap(const std::string &name)
{
    // Compared exactly, with upper and lower case told apart.
    static constexpr std::array<std::string_view, 4> names = {
        "NUMARA_SABLONU", "MALZEME_YETKI", "TAHSILAT_ODEME_GONDERIM_SEKLI", "URETIM_AYAR"};
    for (auto n : names)
        if (n == name)
            return true;
    return false;
}

Json &Ortak::propertyAta(Json &defaults, const Json &stored)
{
    // The top level takes floats too; merge decides anew for each map inside it. The reference
    // given back is the caller's own defaults object.
    merge(defaults, stored, false);
    return defaults;
}

// Works from the unit price to the totals, rounding nothing on the way. Example: price 118 with
// VAT included, amount 2, VAT 18, first discount 10. The unit price without VAT is 118 / 1.18 =
// 100, the gross 200, the discount 20, the net 180, the VAT 32.4 and the grand total 212.4.
Price Ortak::fiyatHesapla(double birimFiyat, double miktar, double kdvOrani,
                          double iskonto1, double iskonto2, double iskonto3,
                          double iskonto4, double iskonto5, double iskonto6,
                          int64_t kdvDahil, int64_t trCode,
                          std::optional<double> birimEkVergi,
                          std::optional<double> ekVergiOrani,
                          std::optional<double> ekVergiKdv)
{
    Price sonuc;

    const double kdvCarpani = 1 + (kdvOrani / 100);
    // A factor of zero or less (VAT -100 %, or below) or NaN leaves the price as it is:
    // no division by zero.
    const double birimKdvsiz = (kdvDahil == 1 && kdvCarpani > 0) ? birimFiyat / kdvCarpani : birimFiyat;

    const double brut = birimKdvsiz * miktar;

    // Each discount is taken from what the earlier ones left.
    const double oranlar[6] = {iskonto1, iskonto2, iskonto3, iskonto4, iskonto5, iskonto6};
    double kalan = brut;
    double iskonto = 0;
    // Two discounts of 10 on 100 take 10 and then 9, so 19 in all and not 20.
    for (double oran : oranlar) {
        const double x = kalan * (oran / 100);
        kalan = kalan - x;
        iskonto = iskonto + x;
    }

    const double net = brut - iskonto;

    // The factor applies to the net amount as it stands (0.1 adds a tenth), not as a percent.
    double ekVergi = 0;
    // An amount per unit, hence multiplied by the quantity; the rate below works on the net
    // instead. When both are given they add up.
    if (birimEkVergi)
        ekVergi = ekVergi + miktar * *birimEkVergi;
    if (ekVergiOrani)
        ekVergi = ekVergi + net * *ekVergiOrani;

    double kdv;
    // VAT is charged on the extra tax only when the flag is given and is 0. With net 180, extra
    // tax 18 and VAT 18 this gives 3.24 + 32.4 = 35.64; a missing flag or another value leaves
    // 32.4.
    if (ekVergiKdv && *ekVergiKdv == 0)
        kdv = (ekVergi * kdvOrani) / 100 + (net * kdvOrani) / 100;
    else
        kdv = (net * kdvOrani) / 100;

    sonuc.toplam = brut;
    sonuc.araToplam = net;
    sonuc.genelToplam = (net + kdv) + ekVergi;
    sonuc.toplamKdv = kdv;
    // For trCode 7 the discount is reported with VAT: 20 becomes 20 * 1.18 = 23.6. The net and the
    // grand total are not touched by this.
    sonuc.toplamIskonto = trCode == 7 ? iskonto * kdvCarpani : iskonto;
    sonuc.kdvOrani = kdvOrani;
    sonuc.toplamEkVergi = ekVergi;
    return sonuc;
}

// ---- Money and numbers -------------------------------------------------------------

int Ortak::ondalikHaneSayisi()
{
    // Only a whole number as it is stored (3.0 is no setting of places).
    const Json &hane = QevAlan::sistemAyari("ONDALIK_HANE_SAYISI");
    // The upper bound of 30 belongs together with the table in formatMoney, which has one pattern
    // for each count from 0 to 30 and is indexed with this result without a further check.
    return hane.is_number_integer() ? int(std::clamp<qint64>(QevAlan::tamSayi(hane).value_or(2), 0, 30)) : 2;
}

namespace {

QString sifirlar(int n) { return QString(std::max(n, 0), QLatin1Char('0')); }

// Rounds as a typed amount is rounded: written with the English pattern, read back.
double yuvarla(double v, const QString &desen)
{
    // NaN and the infinities have no decimal text to read back, so they count as zero.
    if (!std::isfinite(v))
        return 0;
    const QevSayiBicimi bicim = QevSayiBicimi::ingilizce(desen);
    const auto geri = bicim.coz(bicim.bicimle(v));
    return geri && std::isfinite(*geri) ? *geri : 0;
}

QString girisDeseni(std::optional<QString> format)
{
    // With two places set this gives "##0.00".
    return format ? *format : QStringLiteral("##0.") + sifirlar(Ortak::ondalikHaneSayisi());
}

} // namespace

QString Ortak::formatMoney(double value, ParaBicimi bicim)
{
    // NaN is shown as zero.
    if (std::isnan(value))
        value = 0;
    if (!bicim.format && !bicim.prmOndalik) {
        // The setting's places, the common case of long lists: the pattern of each count
        // of places is read once. No places: no trailing decimal separator ("1.234", not
        // "1.234,").
        static const std::vector<QevSayiBicimi> hazir = [] {
            // Built on the first call and only read afterwards. The index is the number of places,
            // so the loop has to begin at 0 and leave none out.
            std::vector<QevSayiBicimi> v;
            for (int n = 0; n <= 30; ++n)
                v.push_back(QevSayiBicimi::turkce(n > 0 ? QStringLiteral(",##0.") + sifirlar(n) : QStringLiteral(",##0")));
            return v;
        }();
        return hazir[size_t(ondalikHaneSayisi())].bicimle(value);
    }
    // One of the two is set here, as the branch above took the case with neither. A full format
    // wins; otherwise prmOndalik is the pattern's fraction part, so "000" gives ",##0.000".
    const QString desen = bicim.format ? *bicim.format : QStringLiteral(",##0.") + *bicim.prmOndalik;
    return QevSayiBicimi::turkce(desen).bicimle(value);
}

// Null is written as zero, while text that is no number, a boolean, a list or a map gives nothing,
// so the caller can tell the two apart. Text must use the dot as its decimal mark: "1234.5" is
// taken, "1234,5" is not.
std::optional<QString> Ortak::formatMoney(const Json &value, ParaBicimi bicim)
{
    if (value.is_null())
        return formatMoney(0.0, std::move(bicim));
    if (value.is_number())
        return formatMoney(value.get<double>(), std::move(bicim));
    if (value.is_string()) {
        bool ok = false;
        const double v = toQString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return formatMoney(v, std::move(bicim));
    }
    return std::nullopt;
}

namespace {

// Rounds to the places of the settings as their pattern reads back what it wrote (half
// away from zero), fit for a reply of thousands of amounts: an amount that lies clearly
// off a half is rounded by arithmetic, which gives the same value (the correctly rounded
// quotient of the whole count is the double nearest to the decimal, as reading the
// decimal text gives); only one at or near a half goes through the pattern.
// A pattern of the settings' form ("##0." and zeros, as a caller that read the places
// before hands them in) is rounded the same way, reading no setting.
double girisYuvarla(double v, const std::optional<QString> &format)
{
    if (!std::isfinite(v))
        return 0;
    int hane = 0;
    if (format) {
        static const QString bas = QStringLiteral("##0.");
        // What follows the "##0." prefix. The length is capped so that a format shorter than the
        // prefix gives an empty rest.
        const QStringView kesir = QStringView(*format).mid(std::min(bas.size(), format->size()));
        // Any other pattern, or one with more than 15 zeros, takes the slow way: the count of
        // zeros means the number of places only in this one form, and the table of powers ends at
        // 15.
        if (!format->startsWith(bas) || kesir.size() > 15 || kesir.count(QLatin1Char('0')) != kesir.size())
            return yuvarla(v, *format);
        hane = int(kesir.size());
    } else {
        hane = Ortak::ondalikHaneSayisi();
    }
    static constexpr double kuvvetler[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (hane <= 15) {
        const double carpan = kuvvetler[hane];
        // With two places 2.346 becomes 234.6, which is 0.1 away from a half and rounds to 235, so
        // 2.35. 2.345 lands at about 234.5, where the error of the multiplication could tip it
        // either way, so it goes through the pattern.
        const double t = v * carpan;
        const double kesir = std::abs(t - std::trunc(t));
        // The bound on the size keeps the spacing between neighbouring doubles far below the
        // margin of 1e-6, so the distance from the half can be relied on.
        if (std::abs(t) < 1e8 && std::abs(kesir - 0.5) > 1e-6)
            return std::round(t) / carpan + 0.0; // + 0.0: no negative zero
    }
    // Reached near a half, for large values and for settings of more than 15 places.
    return yuvarla(v, format ? *format : girisDeseni(std::nullopt));
}

} // namespace

double Ortak::inputFormatMoney(const QString &value, std::optional<QString> format)
{
    QString t = value;
    // A comma and a dot both count as the decimal mark, so "12,5" and "12.5" read alike. Grouping
    // is not understood here; girilenSayi reads it.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok)
        return 0;
    return girisYuvarla(v, format);
}

double Ortak::inputFormatMoney(const Json &value, std::optional<QString> format)
{
    // A number reads as its text would (the text of a double reads back as that double).
    if (value.is_number())
        return girisYuvarla(value.get<double>(), format);
    // A value that is neither number nor text is read through its Json text; "null" or "true" is
    // no number and so gives 0.
    const QString text = value.is_string() ? toQString(value.get<std::string>()) : toQString(value.dump());
    return inputFormatMoney(text, std::move(format));
}

// Reads an amount typed by a user and explains a refusal in hata instead of turning it into zero.
// The text is first split into a whole part and a fraction, then converted, then held against the
// limits of kural. "1.237,5" gives 1237.5, "1.234.567" gives 1234567 and "1,5" gives 1.5. deger is
// set only at the very end, so a result with hata carries no amount read from the text.
Ortak::GirilenSayi Ortak::girilenSayi(const QString &metin, const GirilenSayiKurali &kural)
{
    GirilenSayi sonuc;
    const QString ad = kural.alanAdi;
    QString t = metin.trimmed();
    if (t.isEmpty()) {
        sonuc.hata = QStringLiteral("%1 boş bırakılamaz.").arg(ad);
        return sonuc;
    }
    const auto gecersiz = [&] {
        sonuc.hata = QStringLiteral("%1 için geçerli bir sayı giriniz (örnek: 12,5 veya 1.237,5).").arg(ad);
        return sonuc;
    };
    bool eksi = false;
    // One sign is taken off; a second one stays in the text and is refused by the character check
    // below.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        eksi = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    for (const QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(','))
            return gecersiz();
    // Only ASCII digits: isDigit() also takes the digits of other scripts.
    for (const QChar c : t)
        if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return gecersiz();
    // One to three digits and then groups of exactly three: "12.345.678" matches, "1234.567" and
    // "1.23" do not.
    static const QRegularExpression gruplu(QStringLiteral("^\\d{1,3}(\\.\\d{3})+$"));
    QString tam, kesir;
    const qsizetype virgul = t.indexOf(QLatin1Char(','));
    if (virgul >= 0) {
        // A comma is the decimal mark, so there can be only one. Dots may stand before it as
        // grouping but not after it: "1,234.5" is refused.
        if (t.indexOf(QLatin1Char(','), virgul + 1) >= 0)
            return gecersiz();
        tam = t.left(virgul);
        kesir = t.mid(virgul + 1);
        if (kesir.contains(QLatin1Char('.')))
            return gecersiz();
        if (tam.contains(QLatin1Char('.'))) {
            if (!gruplu.match(tam).hasMatch())
                return gecersiz();
            tam.remove(QLatin1Char('.'));
        }
    } else if (t.count(QLatin1Char('.')) == 1) {
        // A single dot without a comma is the decimal mark, so "1.237" is a little over one; from
        // two dots on they are read as grouping.
        tam = t.section(QLatin1Char('.'), 0, 0);
        kesir = t.section(QLatin1Char('.'), 1);
    } else if (t.count(QLatin1Char('.')) > 1) {
        if (!gruplu.match(t).hasMatch())
            return gecersiz();
        tam = t;
        tam.remove(QLatin1Char('.'));
    } else {
        tam = t;
    }
    // Refuses a lone sign, comma or dot, which would otherwise be read as zero by the filling in
    // below.
    if (tam.isEmpty() && kesir.isEmpty())
        return gecersiz();
    bool ok = false;
    // An empty side is filled with a zero: ",5" is read as "0.5" and "5," as "5.0".
    double v = (QString(tam.isEmpty() ? QStringLiteral("0") : tam) + QLatin1Char('.')
                + (kesir.isEmpty() ? QStringLiteral("0") : kesir))
                   .toDouble(&ok);
    // A row of digits too long for a double ends here.
    if (!ok || !std::isfinite(v))
        return gecersiz();
    if (eksi)
        v = -v;
    // Compared by magnitude, so the limit holds for negative amounts too.
    if (std::abs(v) > kural.enFazla) {
        sonuc.hata = QStringLiteral("%1 en fazla %2 olabilir.").arg(ad, formatMoney(kural.enFazla));
        return sonuc;
    }
    if (v < 0 && !kural.negatifOlabilir) {
        sonuc.hata = QStringLiteral("%1 sıfırdan küçük olamaz.").arg(ad);
        return sonuc;
    }
    // "-0" comes here as well, since negative zero is not below zero but equals it.
    if (v == 0 && !kural.sifirOlabilir) {
        sonuc.hata = QStringLiteral("%1 sıfırdan büyük olmalıdır.").arg(ad);
        return sonuc;
    }
    sonuc.deger = girisYuvarla(v, std::nullopt);
    return sonuc;
}

double Ortak::calculateFormatMoney(const QString &expression)
{
    QString t = expression;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto v = QevAritmetik::hesapla(t.trimmed());
    // An expression that can not be worked out, or whose result is infinite or NaN, counts as
    // zero.
    if (!v || !std::isfinite(*v))
        return 0;
    return yuvarla(*v, girisDeseni(std::nullopt));
}

// Adds one to the number spread over the digits of a text, from the right and with carry: "A-0199"
// becomes "A-0200". Leading zeros and the length are kept, so "99" becomes "00". A text without
// digits comes back unchanged.
QString Ortak::setStringNumber(const QString &text)
{
    QString out = text;
    bool elde = true;
    for (qsizetype i = out.size() - 1; i >= 0 && elde; --i) {
        const QChar c = out[i];
        // Other characters are stepped over and the carry goes on past them: "1A9" becomes "2A0".
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('9')) {
            out[i] = QLatin1Char('0');
        } else {
            out[i] = QChar(c.unicode() + 1);
            elde = false;
        }
    }
    return out;
}

// ---- Dates and text ----------------------------------------------------------------

namespace {
// Keys into the language data, Monday first. The order must follow Qt's dayOfWeek, where Monday is
// 1, and the bits of the weekday mask, since both use the position less one as index.
constexpr std::array<const char *, 7> kGunAnahtarlari = {"pazartesi", "sali", "carsamba", "persembe",
                                                         "cuma",      "cumartesi", "pazar"};
}

QString Ortak::formatDatetime(std::optional<QDateTime> date, const QString &format)
{
    static const QLocale ingilizce(QLocale::English); // read-only: safe from any thread
    return ingilizce.toString(date ? *date : QDateTime::currentDateTime(), format);
}

std::optional<QDateTime> Ortak::shortDate(const QString &text)
{
    const auto t = QevDateTime::fromIso(text.trimmed().toStdString());
    if (!t)
        return std::nullopt;
    // The time of day is dropped: the result is midnight at the start of that date.
    return QDateTime(t->date(), QTime(0, 0));
}

qint64 Ortak::tarihFarkiHesapla(std::optional<QDateTime> date)
{
    if (!date || !date->isValid())
        return 0;
    // Counts full spans of 24 hours and not calendar days, cutting towards zero: 47 hours ago
    // gives 1, 36 hours ahead gives -1.
    return date->msecsTo(QDateTime::currentDateTime()) / (qint64(24) * 3600 * 1000);
}

QString Ortak::dayGetStringName(const QDateTime &date)
{
    const int gun = date.date().dayOfWeek();
    // An invalid date has day 0, which would index in front of the array.
    if (gun < 1 || gun > 7)
        return {};
    return Static::getLangData(kGunAnahtarlari[size_t(gun - 1)]);
}

QString Ortak::phoneFormat(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The length alone tells how much of the country code is missing: 10 characters lack all of
    // it, 11 are taken to begin with the 0 of "90", and 12 to begin with "90" itself. Any other
    // length gets no prefix and only loses its spaces, the no-break space included.
    switch (text.size()) {
    case 10: return QStringLiteral("+90") + text;
    case 11: return QStringLiteral("+9") + text;
    case 12: return QStringLiteral("+") + text;
    default: break;
    }
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    return t;
}

QString Ortak::trLowerCase(const QString &text)
{
    static const std::array<std::pair<QChar, QChar>, 7> harfler = {{
        {QChar(0x0130), QLatin1Char('i')}, // İ
        {QChar(0x00D6), QChar(0x00F6)},    // Ö ö
        {QChar(0x00C7), QChar(0x00E7)},    // Ç ç
        {QLatin1Char('I'), QChar(0x0131)}, // I ı
        {QChar(0x011E), QChar(0x011F)},    // Ğ ğ
        {QChar(0x00DC), QChar(0x00FC)},    // Ü ü
        {QChar(0x015E), QChar(0x015F)},    // Ş ş
    }};
    QString out = text;
    for (const auto &[buyuk, kucuk] : harfler)
        out.replace(buyuk, kucuk);
    return out;
}

QString Ortak::getTTECharacters(const QString &text)
{
    static const std::array<std::pair<QChar, QChar>, 12> harfler = {{
        {QChar(0x015F), QLatin1Char('s')}, // ş
        {QChar(0x0131), QLatin1Char('i')}, // ı
        {QChar(0x0130), QLatin1Char('I')}, // İ
        {QChar(0x00FC), QLatin1Char('u')}, // ü
        {QChar(0x00DC), QLatin1Char('U')}, // Ü
        {QChar(0x00F6), QLatin1Char('o')}, // ö
        {QChar(0x00D6), QLatin1Char('O')}, // Ö
        {QChar(0x00C7), QLatin1Char('C')}, // Ç
        {QChar(0x00E7), QLatin1Char('c')}, // ç
        {QChar(0x015E), QLatin1Char('S')}, // Ş
        {QChar(0x011E), QLatin1Char('G')}, // Ğ
        {QChar(0x011F), QLatin1Char('g')}, // ğ
    }};
    // Most texts of a long export are plain already: they are handed back as they are.
    qsizetype i = 0;
    // Finds the first character outside ASCII; the loop below starts there, as nothing before it
    // can need a change.
    while (i < text.size() && text[i].unicode() < 0x80)
        ++i;
    if (i == text.size())
        return text;
    QString out = text;
    for (; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.unicode() < 0x80)
            continue;
        // One character is replaced by one, so the length stays the same. A character outside
        // ASCII that is not in the table is kept.
        for (const auto &[tr, latin] : harfler)
            if (c == tr) {
                out[i] = latin;
                break;
            }
    }
    return out;
}

// ---- Weekday masks -----------------------------------------------------------------

Json Ortak::orderDays(std::optional<qint64> mask)
{
    // Seven days make seven bits, so 127 is every day. Nothing, zero or a value out of range gives
    // the full list with no day selected.
    const bool gecerli = mask && *mask > 0 && *mask <= 127;
    Json gunler = Json::array();
    for (int id = 1; id <= 7; ++id) {
        // Monday is 1, Tuesday 2, Wednesday 4 and so on up to Sunday with 64. A mask of 5
        // therefore selects Monday and Wednesday.
        const qint64 deger = qint64(1) << (id - 1);
        Json g = Json::object();
        g["ID"] = id;
        g["NAME"] = toStd(Static::getLangData(kGunAnahtarlari[size_t(id - 1)]));
        g["VALUE"] = deger;
        g["SELECTED"] = gecerli && (*mask & deger) != 0;
        gunler.push_back(std::move(g));
    }
    return gunler;
}

// Turns a list as orderDays makes it back into a mask by adding the VALUE of the selected days.
// One malformed entry gives nothing at all rather than a mask that lacks a day; an empty list
// gives 0. The sum is the right mask only while each day stands in the list once.
std::optional<qint64> Ortak::orderDaysOfNumber(const Json &entries)
{
    if (!entries.is_array())
        return std::nullopt;
    qint64 toplam = 0;
    for (const Json &e : entries) {
        if (!e.is_object())
            return std::nullopt;
        auto secili = e.find("SELECTED");
        if (secili == e.end() || !secili->is_boolean())
            return std::nullopt;
        if (!secili->get<bool>())
            continue;
        // Looked at only for selected days, so an unselected entry may lack it.
        auto deger = e.find("VALUE");
        if (deger == e.end() || !deger->is_number_integer())
            return std::nullopt;
        toplam += deger->get<qint64>();
    }
    return toplam;
}

// ---- Identifiers and device --------------------------------------------------------

QString Ortak::createGuid()
{
    // Ids of one millisecond can meet (two random draws, or the cut to 15 characters
    // dropping the user id), so the ids issued in the current millisecond are kept and
    // a repeat is drawn again; when a millisecond has none left the time moves on by
    // one. The time part never goes back, so no id comes twice.
    struct Durum
    {
        // The millisecond that verilenler belongs to. It can run ahead of the clock after many ids
        // in a short time.
        qint64 sonMs = 0;
        QSet<QString> verilenler;
    };
    static Durum durum;

    QString kullanici = QStringLiteral("-1");
    if (const std::optional<Json> &user = QevLocalStorage::personel(); user && user->is_object()) {
        auto it = user->find("ID");
        if (it != user->end() && it->is_number_integer())
            kullanici = QString::number(it->get<qint64>());
    }
    // Takes the later of the two, so a clock that was set back does not bring an earlier time part
    // again.
    qint64 ms = std::max(QDateTime::currentMSecsSinceEpoch(), durum.sonMs);
    if (ms != durum.sonMs) {
        durum.sonMs = ms;
        // Ids of earlier milliseconds can be forgotten, as the time part already sets the new ones
        // apart.
        durum.verilenler.clear();
    }
    for (;;) {
        // There are only 99 draws, 0 to 98, so after 400 misses this millisecond is most likely
        // used up and the time moves on below.
        for (int deneme = 0; deneme < 400; ++deneme) {
            const int rastgele = int(QRandomGenerator::global()->bounded(99));
            QString guid = QString::number(ms) + QString::number(rastgele) + kullanici;
            // The 13 digits of the time and a draw of two digits fill the 15 characters, leaving
            // no room for the user id. With a draw of one digit its first character stays: draw 7
            // with user 42 ends in "74", just as draw 74 does.
            if (guid.size() >= 16)
                guid.truncate(15);
            if (!durum.verilenler.contains(guid)) {
                durum.verilenler.insert(guid);
                return guid;
            }
        }
        ++ms;
        durum.sonMs = ms;
        durum.verilenler.clear();
    }
}

QCoro::Task<QString> Ortak::deviceIDGetir()
{
    co_return Platform::get<DeviceInfo>().computerName();
}

// ---- Rows and JSON -----------------------------------------------------------------

Json Ortak::qevJsonDecode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Parsing without exceptions marks bad text as discarded, and this becomes an empty list.
    // Valid text need not be a list: "5" gives the number 5.
    Json j = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    return j.is_discarded() ? Json::array() : j;
}

Json Ortak::qevJsonDecode(const Json &value)
{
    // Text is read as a Json document, so the string "[1]" becomes a list; any other value goes
    // through its own text and comes back equal.
    if (value.is_string())
        return qevJsonDecode(toQString(value.get<std::string>()));
    return qevJsonDecode(toQString(value.dump()));
}

// Gives the caller copies to change, leaving the given rows as they are. One row that is no object
// makes the whole answer nothing; no rows give an empty list.
std::optional<std::vector<Json>> Ortak::makeModifiableResults(const std::vector<Json> &rows)
{
    std::vector<Json> out;
    out.reserve(rows.size());
    for (const Json &r : rows) {
        if (!r.is_object())
            return std::nullopt;
        out.push_back(r);
    }
    return out;
}

Json Ortak::syncDurumGetir(const Json &state)
{
    // A state that is no integer stays 0 and so falls to the default below, as does an unknown
    // code.
    qint64 s = 0;
    if (state.is_number_integer())
        s = state.get<qint64>();
    Json j = Json::object();
    switch (s) {
    case 1:
        j["renk"] = quint32(0xFF388E3C);
        j["title"] = "Gönderildi";
        break;
    case 2:
        j["renk"] = quint32(0xFF7B1FA2);
        j["title"] = "Aynı numaralı fiş var";
        break;
    case 3:
        j["renk"] = quint32(0xFFD32F2F);
        j["title"] = "Erp sisteminizi kontrol ediniz.";
        break;
    default:
        j["renk"] = quint32(0xFF000000);
        j["title"] = "Beklemede";
        break;
    }
    return j;
}

// ---- Navigation and screen helpers -------------------------------------------------

QCoro::Task<Json> Ortak::navPush(QObject *context, QObject *page)
{
    // Without a navigator nobody would take the page over, so it is deleted here, later and from
    // the event loop, and the caller gets null.
    QevNavigatorState *state = QevNavigatorState::of(context);
    if (!state) {
        qWarning() << "navPush: sayfa bir gezginde değil";
        if (page)
            page->deleteLater();
        co_return Json();
    }
    co_return co_await state->push(page);
}

QCoro::Task<QString> Ortak::barcodeScanner()
{
    BarcodeScanner &tarayici = Platform::get<BarcodeScanner>();
    if (!tarayici.available()) {
        // The button does not do nothing in silence: the user learns how to enter the code.
        auto dialogs = QevDialogService::olustur();
        // The notice is not awaited; the caller gets its empty text without waiting for it.
        [[maybe_unused]] auto bildirim = dialogs->snackBar(Static::getLangData("uyari"),
                                   QString::fromUtf8("Bu bilgisayarda barkod okuyan bir kamera yok; barkodu arama "
                                                     "alanına yazın ya da barkod okuyucuyla okutun."),
                                   4000);
        co_return QString();
    }
    const std::optional<QString> kod = co_await tarayici.scan();
    // A scan that gives nothing and the text "-1" both mean that no code was read, so callers only
    // need to test for empty text.
    if (!kod || *kod == QLatin1String("-1"))
        co_return QString();
    co_return *kod;
}

// Gives back a function that makes the heading of one group: on the left the named field of the
// first row, on the right the sum of BAKIYE over all its rows. Balances of 100, null and 50.5 add
// up to 150.5.
Ortak::GrupOzetiKurucu Ortak::customGroupWidgetToplamBilgisi(const QString &field)
{
    // Captured by value, because the returned function may run long after the field passed in is
    // gone.
    const std::string alan = toStd(field);
    return [alan](const std::vector<Json> &rows) -> std::optional<GrupToplamBilgisi> {
        if (rows.empty() || !rows.front().is_object())
            return std::nullopt;
        auto ad = rows.front().find(alan);
        if (ad == rows.front().end() || !ad->is_string())
            return std::nullopt;
        double toplam = 0;
        for (const Json &r : rows) {
            if (!r.is_object())
                return std::nullopt;
            auto b = r.find("BAKIYE");
            // A row without a balance adds nothing, while a balance of another type than number
            // gives up the whole heading, so no partial sum is shown.
            if (b == r.end() || b->is_null())
                continue;
            if (!b->is_number())
                return std::nullopt;
            toplam += b->get<double>();
        }
        GrupToplamBilgisi g;
        g.sol = toQString(ad->get<std::string>());
        g.sag = formatMoney(toplam);
        return g;
    };
}

// ---- Position and PDF --------------------------------------------------------------

double Ortak::calculateDistance(double lat1, double lon1, double lat2, double lon2)
{
    // Pi / 180, from degrees to radians.
    const double p = 0.017453292519943295;
    // The haversine formula, with each squared sine written as (1 - cos) / 2.
    const double a = 0.5 - std::cos((lat2 - lat1) * p) / 2
                     + std::cos(lat1 * p) * std::cos(lat2 * p) * (1 - std::cos((lon2 - lon1) * p)) / 2;
    // 12742 is twice the Earth's mean radius in kilometres, so the result is in kilometres: one
    // degree of latitude gives about 111.2.
    return 12742 * std::asin(std::sqrt(a));
}

// Has the server turn the html into a PDF, which comes back as Base64 text, and opens it. The
// answer is false when no PDF came, else whatever the viewer reports.
QCoro::Task<bool> Ortak::pdfYazdir(QString html)
{
    QevHttp http;
    Json form = Json::object();
    form["html"] = toStd(html);
    const QString yol = QString::fromUtf8("/Belge/PdfOlustur");
    const IslemSonucu sonuc = co_await http.httpPost(yol, form);

    QByteArray pdf;
    if (sonuc.SonucJSON.is_string()) {
        const QByteArray metin = QByteArray::fromStdString(sonuc.SonucJSON.get<std::string>());
        // Stops at the first bad character, so a damaged reply gives no file instead of a broken
        // one.
        auto cozulen = QByteArray::fromBase64Encoding(metin, QByteArray::AbortOnBase64DecodingErrors);
        if (cozulen)
            pdf = std::move(cozulen.decoded);
    }
    // A failed call, a reply that is no text, bad Base64 and an empty file all end here, as each
    // leaves pdf empty.
    if (pdf.isEmpty()) {
        // The server's own message is shown only when the call itself failed. After a successful
        // call without a usable file the general text is shown.
        const QString mesaj = !sonuc.basarili() && sonuc.SonucMesaji && !sonuc.SonucMesaji->isEmpty()
                                  ? *sonuc.SonucMesaji
                                  : QString::fromUtf8("İşlem sırasında bir hata oluştu!");
        auto dialogs = QevDialogService::olustur();
        const QString baslik = QString::fromUtf8("Uyarı");
        co_await dialogs->showAlert(nullptr, baslik, mesaj, false);
        co_return false;
    }
    const QString dosyaAdi = QString::fromUtf8("document.pdf");
    co_return co_await QevPdfAcici::ac(pdf, dosyaAdi);
}
