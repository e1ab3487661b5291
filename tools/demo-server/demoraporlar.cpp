/*
 * Answers the report routes of the demo server from small sample tables joined with the records of
 * the demo database. The samples store their age in days and are turned into dates at each
 * request, so they keep the same distance from today. A handler typically reads the filters, walks
 * a table, skips the rows that don't fit and returns the rest as a JSON array. Several reports
 * share the same sales lines, so changing one line moves the figures of all of them. The day-end
 * route wraps an earlier handler of the same path, which must be registered before kur runs.
 */
#include "demoraporlar.h"

#include "demoerp.h"
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace {

using Demo::basarili;
using Demo::hata;

// The argument counts forward, so past days are negative. On 15 March, -10 gives 5 March and 30
// gives 14 April, both at midnight.
std::string gunMetni(int gunSonra)
{
    return toStd(QDate::currentDate().addDays(gunSonra).toString(Qt::ISODate)) + "T00:00:00";
}

// Shared text filter of the reports. A blank search accepts the row; otherwise one of the given
// texts must contain the trimmed search, whatever its case. The caller decides which columns can
// be searched by what it passes in.
bool icinde(const QString &aranan, std::initializer_list<QString> metinler)
{
    if (aranan.trimmed().isEmpty())
        return true;
    for (const QString &m : metinler)
        if (m.contains(aranan.trimmed(), Qt::CaseInsensitive))
            return true;
    return false;
}

// One cheque or note of a sample customer.
struct Cek
{
    qint64 ref, cari;
    const char *musteri, *numara, *tur;
    int turId;
    const char *durum;
    int durumId;
    // Both are signed offsets from today, with past days negative, unlike the gunOnce fields of
    // the other tables, which count back as positive numbers.
    int islemGun, vadeGun;
    double tutar, odenen;
    int parcali;
};

// The rows are built once and hold offsets instead of dates, so a server that runs past midnight
// still gives current days. Note 9103 has to agree with the partial payment route, whose two
// payments of 1000 and 800 make up its 1800 paid.
const std::vector<Cek> &cekler()
{
    static const std::vector<Cek> l = {
        {9101, 501, "Kaya Market Ltd. Şti.", "CK-000145", "Müşteri Çeki", 1, "Portföyde", 1, -10, 30, 2500, 0, 0},
        {9102, 501, "Kaya Market Ltd. Şti.", "CK-000146", "Müşteri Çeki", 1, "Tahsile Verildi", 4, -20, 60, 1500, 0, 0},
        {9103, 502, "Yıldız Bakkaliye", "SN-000031", "Müşteri Senedi", 2, "Portföyde", 1, -15, 45, 3000, 1800, 1},
        {9104, 503, "Ege Toptan Gıda A.Ş.", "CK-000151", "Müşteri Çeki", 1, "Tahsil Edildi", 8, -25, -2, 4000, 4000, 0},
        {9105, 503, "Ege Toptan Gıda A.Ş.", "SN-000033", "Müşteri Senedi", 2, "Protesto Edildi", 7, -40, -5, 1200, 0, 0}};
    return l;
}

template <class Istek>
bool cekUyar(const Cek &c, const Istek &i)
{
    // The first ten characters are the day, so "2024-05-01 00:00:00" and "2024-05-01" are read
    // alike. An unreadable or absent date is invalid and leaves that side of the period open.
    const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
    const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
    // The period is tested against the transaction day, not the due day: 9101 is found by a period
    // that holds the day ten days ago, although it falls due in thirty.
    const QDate islem = QDate::currentDate().addDays(c.islemGun);
    // An absent or unreadable kind or status becomes -1, which stands for all.
    const qint64 tur = Demo::tamsayi(i.alan(QStringLiteral("tur_id"))).value_or(-1);
    const qint64 durum = Demo::tamsayi(i.alan(QStringLiteral("durum_id"))).value_or(-1);
    return (!bas.isValid() || islem >= bas) && (!bit.isValid() || islem <= bit) && (tur == -1 || tur == c.turId)
           && (durum == -1 || durum == c.durumId)
           && icinde(i.alan(QStringLiteral("aranan")), {QString::fromUtf8(c.musteri), QString::fromLatin1(c.numara)});
}

// A movement of a bank account.
struct BankaHareketi
{
    // Days back from today as a positive number; the handlers negate it.
    int gunOnce;
    const char *kod, *banka, *islemNo, *tur, *aciklama;
    qint64 bankaRef;
    // In the balance report the borc side adds to an account and the alacak side takes from it;
    // the USD columns are not part of that balance.
    double borcTl, alacakTl, borcUsd, alacakUsd;
};

// A movement finds its account through kod, which must equal the CODE of a bank account record to
// count in the balance report. The movement report filters by bankaRef instead, so a new row needs
// both.
const std::vector<BankaHareketi> &bankaHareketleri()
{
    static const std::vector<BankaHareketi> l = {
        {40, "ZB-TL-01", "Ziraat Vadesiz TL", "BNK-0001", "Gelen Havale", "Kaya Market ödemesi", 1, 12136, 0, 0, 0},
        {25, "ZB-POS-01", "Ziraat POS Hesabı", "BNK-0002", "POS Tahsilatı", "Gün sonu POS", 1, 3450.5, 0, 0, 0},
        {18, "IS-POS-01", "İş Bankası POS Hesabı", "BNK-0003", "POS Tahsilatı", "Gün sonu POS", 2, 1280, 0, 0, 0},
        {10, "ZB-TL-01", "Ziraat Vadesiz TL", "BNK-0004", "Gönderilen Havale", "Karadeniz Çay ödemesi", 1, 0, 20000, 0, 0},
        {2, "IS-POS-01", "İş Bankası POS Hesabı", "BNK-0005", "Döviz Alış", "USD alımı", 2, 0, 3400, 100, 0}};
    return l;
}

// A cash movement of today or earlier.
struct KasaHareketi
{
    int gunOnce;
    qint64 kasa;
    const char *kasaKodu, *kasaAdi, *musteri, *fisNo;
    double tutar;
    qint64 satisElemani;
    const char *satisElemaniAdi, *islem;
    int girisCikis; // 1 in, 0 out
};

// These rows feed the box totals and the movement list alike, so both show the same money. The box
// totals take every row, whatever its day.
const std::vector<KasaHareketi> &kasaHareketleri()
{
    static const std::vector<KasaHareketi> l = {
        {0, 1, "K01", "Merkez Kasa", "Kaya Market Ltd. Şti.", "KS-000201", 2500, 702, "Ahmet Yılmaz", "Nakit Tahsilat", 1},
        {0, 1, "K01", "Merkez Kasa", "Karadeniz Çay Üreticileri Koop.", "KS-000202", 1200, 701, "Elif Demir", "Nakit Ödeme", 0},
        {0, 2, "K02", "Araç Kasası", "Yıldız Bakkaliye", "KS-000203", 640, 702, "Ahmet Yılmaz", "Nakit Tahsilat", 1},
        {0, 2, "K02", "Araç Kasası", "Çınar Kafe", "KS-000204", 380, 703, "Demo Kullanıcı", "Nakit Tahsilat", 1},
        {3, 1, "K01", "Merkez Kasa", "Ege Toptan Gıda A.Ş.", "KS-000190", 5000, 701, "Elif Demir", "Nakit Tahsilat", 1}};
    return l;
}

// One sales line of the sample invoices.
struct SatisSatiri
{
    const char *fisNo;
    int gunOnce;
    qint64 cari, stok, satisElemani;
    // Price and cost are per unit, and kdv is a percentage, so 20 means 20 percent.
    double miktar, fiyat, maliyet, kdv;
};

// The common source of the profit, sales analysis, premium, time and target reports and of the
// sold quantities. Two reports build other numbers by skipping the first four characters of fisNo,
// so an invoice number needs a four character prefix such as "FAT-".
const std::vector<SatisSatiri> &satisSatirlari()
{
    static const std::vector<SatisSatiri> l = {
        {"FAT-000101", 20, 501, 1001, 702, 40, 185, 150, 1},  {"FAT-000101", 20, 501, 1003, 702, 12, 420, 360, 1},
        {"FAT-000140", 5, 501, 1002, 702, 60, 78, 61, 1},     {"FAT-000198", 3, 502, 1009, 702, 30, 21.5, 17, 1},
        {"FAT-000201", 12, 503, 1004, 701, 25, 244, 205, 1},  {"FAT-000201", 12, 503, 1005, 701, 80, 35, 28.75, 20},
        {"FAT-000215", 40, 503, 1006, 701, 10, 430, 390, 20}, {"FAT-000230", 70, 504, 1007, 703, 200, 6.5, 4.1, 1}};
    return l;
}

// A service line of the expense (TRCODE 4) and income (9) invoices, or an item line of the
// sales and purchase invoices, over the last year.
struct MalzemeSatiri
{
    // lineType 4 marks a service line and 0 an item line. The pair of trCode and lineType decides
    // which report request a row answers.
    int gunOnce, trCode, lineType;
    const char *kod, *tanim, *ozelKod;
    int depo;
    qint64 satisElemani; // 0: none
    qint64 cari;
    double tutar;
};

// Besides the invoice line report, the item statement takes its purchases from here, namely the
// rows with lineType 0 and trCode 1. Their kod must equal an item's CODE to be shown there.
const std::vector<MalzemeSatiri> &malzemeSatirlari()
{
    static const std::vector<MalzemeSatiri> l = {
        {300, 4, 4, "HZM-KIRA", "Depo Kirası", "KIRA", 0, 0, 505, 15000},
        {270, 4, 4, "HZM-KIRA", "Depo Kirası", "KIRA", 0, 0, 505, 15000},
        {240, 4, 4, "HZM-YAKIT", "Araç Yakıtı", "YAKIT", 1, 702, 505, 3250.5},
        {120, 4, 4, "HZM-YAKIT", "Araç Yakıtı", "YAKIT", 1, 701, 505, 2890},
        {60, 1, 4, "HZM-ELEK", "Elektrik", "FATURA", 2, 0, 505, 1840.75},
        {30, 4, 4, "HZM-YEMEK", "Personel Yemeği", "PERSONEL", 0, 703, 505, 4200},
        {200, 9, 4, "HZM-NAKLIYE", "Nakliye Geliri", "NAKLIYE", 0, 0, 501, 2500},
        {45, 9, 4, "HZM-NAKLIYE", "Nakliye Geliri", "NAKLIYE", 0, 0, 503, 1750},
        {20, 8, 0, "URN-001", "Rize Çayı 1000 gr", "CAY", 0, 702, 501, 7400},
        {5, 8, 0, "URN-002", "Türk Kahvesi 100 gr", "KAHVE", 0, 702, 501, 4680},
        {12, 8, 0, "URN-004", "Ezine Beyaz Peynir", "PEYNIR", 0, 701, 503, 6100},
        {100, 7, 0, "URN-009", "Günlük Süt 1 lt", "SUT", 1, 702, 502, 645},
        {9, 1, 0, "URN-001", "Rize Çayı 1000 gr", "CAY", 0, 701, 505, 42000},
        {150, 1, 0, "URN-003", "Sızma Zeytinyağı", "YAG", 0, 701, 505, 18600}};
    return l;
}

// The sold quantity of an item in the sales lines of a period.
double satilan(qint64 stok, const QDate &bas, const QDate &bit, double *tutar)
{
    // Both ends of the period count. The money is added to *tutar without clearing it first, so
    // the caller has to start it at 0; a null pointer asks for the quantity alone. Item 1001 over
    // the last thirty days gives 40 pieces and 40 × 185 = 7400.
    double miktar = 0;
    for (const SatisSatiri &l : satisSatirlari()) {
        const QDate g = QDate::currentDate().addDays(-l.gunOnce);
        if (l.stok != stok || g < bas || g > bit)
            continue;
        miktar += l.miktar;
        if (tutar)
            *tutar += l.miktar * l.fiyat;
    }
    return miktar;
}

// The average cost of a sample item, as the item status gives it.
double ortalamaMaliyet(qint64 ref) { return 10 + double(ref % 100) * 3.5; }

// The weight of one unit of a sample item (UINFO8), where the card has one.
std::optional<double> birimAgirligi(qint64 stok)
{
    // Items not listed here have no weight, and their order lines then go out without the UINFO8
    // key instead of with a zero.
    switch (stok) {
    case 1001: return 1.0;
    case 1003: return 0.92;
    case 1006: return 4.0;
    default: return std::nullopt;
    }
}

// Maps warehouse numbers to names. A record without a number lands under -1, and with duplicate
// numbers the last record wins.
std::map<qint64, QString> depoAdlari(DemoSunucu &s)
{
    std::map<qint64, QString> l;
    for (const Json &d : s.veritabani().kayitlar("depo"))
        l[Demo::tamsayi(d, "NR", -1)] = Demo::metin(d, "NAME");
    return l;
}

// The open lines of the ERP's orders (not closed, not shipped in full), each order's
// discount lines (LINETYPE 2) kept beside them, filtered by salesman (-1 all) and source
// warehouse (-1 all).
Json acikSiparisSatirlari(DemoSunucu &s, qint64 satici, qint64 depo, const QDate &bas, const QDate &bit)
{
    Json l = Json::array();
    for (const Json &b : DemoErp::siparisler(s)) {
        const QDate gun = QDate::fromString(Demo::metin(b, "DATE_").left(10), Qt::ISODate);
        // The header decides first. An order without SOURCEINDEX counts as warehouse 0, and an
        // invalid start or end date sets no limit on that side, which is how a caller asks for
        // every day.
        if (Demo::tamsayi(b, "CLOSED", 0) == 1 || (satici != -1 && Demo::tamsayi(b, "SALESMANREF", -1) != satici)
            || (depo != -1 && Demo::tamsayi(b, "SOURCEINDEX", 0) != depo) || (bas.isValid() && gun < bas)
            || (bit.isValid() && gun > bit))
            continue;
        // The order needs at least one line that is no discount and still has something to ship.
        // Without this pass a fully shipped order would leave its discount lines behind on their
        // own.
        bool acik = false;
        for (const Json &r : b.value("SATIRLAR", Json::array()))
            acik = acik || (Demo::tamsayi(r, "LINETYPE", 0) != 2 && Demo::sayi(r, "AMOUNT") > Demo::sayi(r, "SHIPPEDAMOUNT"));
        if (!acik)
            continue;
        for (const Json &r : b.value("SATIRLAR", Json::array())) {
            const qint64 tur = Demo::tamsayi(r, "LINETYPE", 0);
            // Ordered 10 and shipped 4 stays; ordered 10 and shipped 10 goes. Discount lines skip
            // the test, since they belong to the order as a whole.
            if (tur != 2 && Demo::sayi(r, "AMOUNT") <= Demo::sayi(r, "SHIPPEDAMOUNT"))
                continue;
            // The order's header fields are repeated on each of its lines, so the result is one
            // flat list. Keys missing from the order get the fallback given here.
            Json satir{{"STATUS", Demo::degerVeya(b, "STATUS", 1)},
                       {"TRCODE", Demo::degerVeya(b, "TRCODE", 1)},
                       {"SIPARIS_FIS_NO", Demo::degerVeya(b, "FICHENO", "")},
                       {"DATE_", Demo::degerVeya(b, "DATE_", "")},
                       {"SALESMANREF", Demo::degerVeya(b, "SALESMANREF", 0)},
                       {"SOURCEINDEX", Demo::degerVeya(b, "SOURCEINDEX", 0)},
                       {"IS_CODE", Demo::degerVeya(r, "CODE", "")},
                       {"IS_DEFINITION", Demo::degerVeya(r, "IS_DEFINITION", "")},
                       {"CARI_UNVAN", Demo::degerVeya(b, "CARIUNVAN", "")},
                       {"AMOUNT", Demo::degerVeya(r, "AMOUNT", 0.0)},
                       {"SHIPPEDAMOUNT", Demo::degerVeya(r, "SHIPPEDAMOUNT", 0.0)},
                       {"BIRIM_ADI", Demo::degerVeya(r, "BIRIM_ADI", "")},
                       {"PRICE", Demo::degerVeya(r, "PRICE", 0.0)},
                       {"VATINC", Demo::degerVeya(r, "VATINC", 0)},
                       {"INDIRIM_SATIRLARI_JSON", Demo::degerVeya(r, "INDIRIM_SATIRLARI_JSON", "[]")},
                       {"LINENET", Demo::degerVeya(r, "LINENET", 0.0)},
                       {"LINETYPE", tur}};
            // The weight is looked up by STOCKREF, and a line without one asks for item 0, which
            // has none.
            if (const auto a = birimAgirligi(Demo::tamsayi(r, "STOCKREF", 0)))
                satir["UINFO8"] = *a;
            l.push_back(std::move(satir));
        }
    }
    return l;
}

// A counted serial or lot number of the sample, beside those counted through the screens.
struct OrnekSayim
{
    const char *kod;
    qint64 urun, depo, kullanici;
    int gunOnce;
};
// The codes are compared with the ERP's serial and lot definitions by the two count reports: a
// code found there drops out of the "not in the ERP" list and is no longer missing from the count.
constexpr OrnekSayim kOrnekSayimlar[] = {
    {"SN-1005-0001", 1005, 0, 2, 1}, {"SN-1005-0007", 1005, 0, 2, 1}, {"LOT-2407-CAY", 1001, 1, 3, 2}};

// The salesmen of the sample with their names.
const std::vector<std::pair<qint64, const char *>> &ornekSaticilar()
{
    // These ids must cover the salesmen used in the sales lines, because the premium and time
    // reports take the names from here and would show an empty one otherwise.
    static const std::vector<std::pair<qint64, const char *>> l = {
        {701, "Elif Demir"}, {702, "Ahmet Yılmaz"}, {703, "Demo Kullanıcı"}};
    return l;
}

// The T stands in quotes inside the format so that it is written as a letter, giving for example
// 2024-05-01T09:17:00.
std::string anMetni(const QDateTime &t) { return toStd(t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))); }

} // namespace

// The database is read at each request through the captured server reference, so changes made by
// other routes show up at once. The server has to outlive the handlers.
void DemoRaporlar::kur(DemoSunucu &s)
{
    // The invoice lines of the last year by their transaction codes and line type.
    s.ekle("/Raporlar/MalzemeHareketRaporlari", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // The codes come as JSON text in a form field; text that can't be read and a value that is
        // no array get the same error.
        const auto kodlar = Demo::jsonAlan(i.alan(QStringLiteral("trCodeArray")));
        if (!kodlar || !kodlar->is_array())
            return hata(QStringLiteral("trCodeArray gerekli."));
        // Without a line type the value is -1, which no sample row has, so the report comes back
        // empty.
        const qint64 satirTuru = Demo::tamsayi(i.alan(QStringLiteral("lineType"))).value_or(-1);
        // Only a number above 0 narrows the rows; 0 and -1 leave all warehouses in.
        const qint64 depo = Demo::tamsayi(i.alan(QStringLiteral("depoNr"))).value_or(-1);
        const bool satisElemanli = i.alan(QStringLiteral("sadeceSatisElemanlilar")) == QStringLiteral("1");
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        Json rows = Json::array();
        for (const MalzemeSatiri &l : malzemeSatirlari()) {
            const QDate g = QDate::currentDate().addDays(-l.gunOnce);
            // The code is compared as a JSON number, so [4] finds the expense lines while ["4"]
            // finds nothing. The day limits apply only where the date could be read.
            if (std::find(kodlar->begin(), kodlar->end(), Json(l.trCode)) == kodlar->end() || l.lineType != satirTuru
                || (depo > 0 && l.depo != depo) || (satisElemanli && l.satisElemani == 0) || (bas.isValid() && g < bas)
                || (bit.isValid() && g > bit)
                || !icinde(i.alan(QStringLiteral("aranan")), {QString::fromLatin1(l.kod), QString::fromUtf8(l.tanim)}))
                continue;
            const auto cari = s.veritabani().kayit("cari", l.cari);
            // MONTH_ is the bare month number from 1 to 12 and carries no year.
            Json r{{"CODE", l.kod},       {"IS_DEFINITION", l.tanim}, {"ITEM_SPECODE", l.ozelKod},
                   {"SOURCEINDEX", l.depo}, {"MONTH_", g.month()},    {"LINENET", l.tutar}};
            // The key is left out for a line without a salesman, so the client sees an absent
            // value and not a salesman 0.
            if (l.satisElemani)
                r["SALESMANREF"] = l.satisElemani;
            if (cari)
                r["CLIENT_DEF"] = Demo::degerVeya(*cari, "DEFINITION_", "");
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    // The stock movements of the period: the point of sale's lines of today and the sample
    // invoices' lines, following the item and the search text.
    s.ekle("/Raporlar/DetayliStokHareketleri", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // The two fields have to be sent, but their content may be unreadable: such a date is
        // invalid and simply sets no limit below.
        if (!i.alanVar(QStringLiteral("tarih1")) || !i.alanVar(QStringLiteral("tarih2")))
            return hata(QStringLiteral("tarih1 ve tarih2 gerekli."));
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        const qint64 stokId = Demo::tamsayi(i.alan(QStringLiteral("stok_id"))).value_or(-1);
        // tutar and maliyet are totals of the line, not unit prices as in the sales table.
        struct Hareket
        {
            int gunOnce;
            const char *saat;
            qint64 stok;
            const char *birim;
            double miktar, tutar, maliyet;
            int trCode;
            const char *islem, *cari, *satisElemani;
        };
        // A separate table from the shared sales lines, because it also carries the retail sales
        // of today with their time of day. Rows meant to mirror an invoice have to be kept in step
        // with that table by hand.
        static const Hareket l[] = {
            {0, "09:12:00", 1001, "Adet", 3, 555.0, 450, 7, "Perakende Satış", "Perakende Müşterileri (Torba)", "Ahmet Yılmaz"},
            {0, "10:40:00", 1001, "Koli", 1, 2100.0, 1800, 7, "Perakende Satış", "Perakende Müşterileri (Torba)", "Ahmet Yılmaz"},
            {0, "11:05:00", 1007, "Adet", 12, 90.0, 49.2, 7, "Perakende Satış", "Peşin Satış Müşterisi", "Ahmet Yılmaz"},
            {0, "14:22:00", 1001, "Adet", 2, 370.0, 300, 7, "Perakende Satış", "Perakende Müşterileri (Torba)", "Ahmet Yılmaz"},
            {0, "16:48:00", 1005, "Adet", 1, 129.9, 95, 7, "Perakende Satış", "Çınar Kafe", "Demo Kullanıcı"},
            {5, "10:00:00", 1002, "Adet", 60, 4680, 3660, 8, "Toptan Satış", "Kaya Market Ltd. Şti.", "Ahmet Yılmaz"},
            {9, "15:30:00", 1001, "Adet", 200, 42000, 42000, 1, "Satınalma", "Karadeniz Çay Üreticileri Koop.", "Elif Demir"},
            {12, "11:15:00", 1004, "Adet", 25, 6100, 5125, 8, "Toptan Satış", "Ege Toptan Gıda A.Ş.", "Elif Demir"},
            {20, "09:45:00", 1001, "Adet", 40, 7400, 6000, 8, "Toptan Satış", "Kaya Market Ltd. Şti.", "Ahmet Yılmaz"}};
        Json sonuc = Json::array();
        for (const Hareket &h : l) {
            const QDate g = QDate::currentDate().addDays(-h.gunOnce);
            const auto m = s.veritabani().kayit("malzeme", h.stok);
            // A movement is shown only if its item exists in the database, since code, name and
            // group are taken from that record. An item id of 0 or less means every item.
            if (!m || (bas.isValid() && g < bas) || (bit.isValid() && g > bit) || (stokId > 0 && h.stok != stokId)
                || !icinde(i.alan(QStringLiteral("aranan")), {Demo::metin(*m, "CODE"), Demo::metin(*m, "NAME")}))
                continue;
            const double kar = h.tutar - h.maliyet;
            // The profit rate is a share of the sales amount with two decimals. The first row
            // sells for 555 at a cost of 450: the profit is 105, and 105 / 555 gives 18.92. An
            // amount of 0 gets a rate of 0, which avoids the division.
            sonuc.push_back(Json{{"ITEM_CODE", Demo::degerVeya(*m, "CODE", "")},
                                 {"ITEM_NAME", Demo::degerVeya(*m, "NAME", "")},
                                 {"BIRIM_ADI", h.birim},
                                 {"AMOUNT", h.miktar},
                                 {"LINENET", h.tutar},
                                 {"TRCODE", h.trCode},
                                 {"DATE_", toStd(g.toString(Qt::ISODate)) + "T" + h.saat},
                                 {"TR_NAME", h.islem},
                                 {"CLCARD_DEFINITION", h.cari},
                                 {"KAYNAK_DEPO", "Merkez Depo"},
                                 {"ITEM_GRPCODE", Demo::degerVeya(*m, "STGRPCODE", "")},
                                 {"SLSMAN_NAME", h.satisElemani},
                                 {"KAR_ORANI", h.tutar > 0 ? std::round(kar / h.tutar * 10000) / 100 : 0.0},
                                 {"KAR_TUTARI", kar}});
        }
        return basarili(sonuc);
    });
    // The items that did not sell in the period (tur 0) or those that sold, most first (1).
    s.ekle("/Raporlar/SatilmayanVeCokSatilanUrunler", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        // Both dates are required here because the sold quantity is counted between two real days.
        if (!bas.isValid() || !bit.isValid())
            return hata(QStringLiteral("tarih1 ve tarih2 gerekli."));
        // Just the text "1" asks for the sold items; another value, or none, gives the unsold
        // ones.
        const bool cokSatan = i.alan(QStringLiteral("tur")) == QStringLiteral("1");
        std::vector<std::pair<double, Json>> l;
        for (const Json &m : s.veritabani().kayitlar("malzeme")) {
            double tutar = 0;
            const double miktar = satilan(Demo::tamsayi(m, "LOGICALREF", 0), bas, bit, &tutar);
            // Keeps one half of the items: with cokSatan set those with a quantity above 0,
            // otherwise those without.
            if ((miktar > 0) != cokSatan)
                continue;
            l.emplace_back(tutar, Json{{"ITEM_CODE", Demo::degerVeya(m, "CODE", "")},
                                       {"IS_DEFINITION", Demo::degerVeya(m, "NAME", "")},
                                       {"ITEM_GRPCODE", Demo::degerVeya(m, "STGRPCODE", "")},
                                       {"ITEM_PRODUCERCODE", ""},
                                       {"ITEM_SPECODE", Demo::degerVeya(m, "SPECODE", "")},
                                       {"ITEM_CYPHCODE", ""},
                                       {"AMOUNT", miktar},
                                       {"TOTAL", tutar}});
        }
        // Sorted by sales amount, not by quantity. The unsold items all have 0, and the stable
        // sort keeps them in record order.
        std::stable_sort(l.begin(), l.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        Json rows = Json::array();
        for (auto &[t, r] : l)
            rows.push_back(std::move(r));
        return basarili(rows);
    });
    // Every sample item's status with its warehouse stock.
    s.ekle("/Raporlar/MalzemeDurumRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        Json rows = Json::array();
        // The sales figures cover the year up to today, whatever period the client sends along.
        const QDate once = QDate::currentDate().addYears(-1), bugun = QDate::currentDate();
        for (const Json &m : s.veritabani().kayitlar("malzeme")) {
            if (!icinde(i.alan(QStringLiteral("aranan")), {Demo::metin(m, "CODE"), Demo::metin(m, "NAME")}))
                continue;
            const qint64 ref = Demo::tamsayi(m, "LOGICALREF", 0);
            // The stock is the sum over the item's warehouses; an item without a stock record
            // stays in the report with 0.
            double stok = 0;
            if (const auto sd = s.veritabani().kayit("stok_depo", ref))
                for (const Json &d : Demo::degerVeya(*sd, "DEPOLAR", Json::array()))
                    stok += Demo::sayi(d, "AMOUNT");
            double satisTutari = 0;
            const double satis = satilan(ref, once, bugun, &satisTutari);
            // The same formula as ortalamaMaliyet: item 1001 costs 10 + 1 × 3.5 = 13.5 and item
            // 1005 costs 27.5. Change both together, or this report and the inventory report will
            // disagree.
            const double maliyet = 10 + double(ref % 100) * 3.5;
            // Purchases are derived so that the row balances: what was sold plus what is left.
            // With 60 in stock and 40 sold, item 1001 shows 100 bought for 100 × 13.5 = 1350.
            Json r{{"MALZEME_KODU", Demo::degerVeya(m, "CODE", "")},
                   {"MALZEME_ADI", Demo::degerVeya(m, "NAME", "")},
                   {"MALZEME_GRUP_KODU", Demo::degerVeya(m, "STGRPCODE", "")},
                   {"MALZEME_OZEL_KODU", Demo::degerVeya(m, "SPECODE", "")},
                   {"MALZEME_YETKI_KODU", ""},
                   {"MALZEME_MARKA_ADI", ""},
                   {"KALAN_STOK_MIKTARI", stok},
                   {"ORTALAMA_MALIYET", maliyet},
                   {"SATIS_REZERVE_MIKTARI", 0},
                   {"SATINALMA_SIPARIS_MIKTARI", 0},
                   {"URETIMDEN_GIRIS_FISI_MIKTARI", 0},
                   {"SATIS_SIPARIS_MIKTARI", 0},
                   {"SEVKEDILEN_SIPARIS_MIKTARI", 0},
                   {"SARF_FIRE_MIKTARI", 0},
                   {"SATIS_MIKTARI", satis},
                   {"SATIS_TUTARI", satisTutari},
                   {"SATINALMA_MIKTARI", stok + satis},
                   {"SATINALMA_TUTARI", (stok + satis) * maliyet}};
            // Left out when there is no stock, so the client gets an absent value instead of a
            // zero.
            if (stok > 0)
                r["ENVANTER_TUTARI"] = stok * maliyet;
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    // Each filter is optional here, and without any of them the five samples are returned.
    s.ekle("/Raporlar/CekSenetHareketleri", "POST", true, [](const DemoSunucu::Istek &i) {
        Json rows = Json::array();
        for (const Cek &c : cekler())
            if (cekUyar(c, i))
                rows.push_back(Json{{"TURU", c.tur},           {"OWING", c.musteri},          {"PORTFOYNO", c.numara},
                                    {"SETDATE", gunMetni(c.islemGun)}, {"DUEDATE", gunMetni(c.vadeGun)}, {"DURUM", c.durum},
                                    {"AMOUNT", c.tutar}});
        return basarili(rows);
    });
    s.ekle("/Raporlar/CekSenetHareketleriWithCsPay", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto cari = Demo::tamsayi(i.alan(QStringLiteral("cari_id")));
        // The customer field must hold a number, but 0 or a negative one asks for all customers.
        if (!cari)
            return hata(QStringLiteral("cari_id gerekli."));
        Json rows = Json::array();
        for (const Cek &c : cekler()) {
            if ((*cari > 0 && c.cari != *cari) || !cekUyar(c, i))
                continue;
            Json r{{"LOGICALREF", c.ref},          {"TUR_ADI", c.tur},           {"MUSTERI", c.musteri},
                   {"NUMARA", c.numara},           {"ISLEM_TARIHI", gunMetni(c.islemGun)}, {"VADE_TARIHI", gunMetni(c.vadeGun)},
                   {"SON_DURUMU", c.durum},        {"TUTAR", c.tutar},           {"PARTIAL_", c.parcali}};
            // Sent only where something was paid: 9103 carries 1800 and 9104 its full 4000, while
            // the other three have no such key.
            if (c.odenen > 0)
                r["TOPLAM_ODENEN"] = c.odenen;
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    // The partial payments of the note paid in parts: one into the box, one through a bank.
    s.ekle("/Raporlar/CeksenetParcaliOdemeHareketleri", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("csID")));
        if (!id)
            return hata(QStringLiteral("csID gerekli."));
        Json rows = Json::array();
        // 9103 is the one sample marked as paid in parts; other ids get an empty list and not an
        // error. The two amounts have to add up to its paid sum of 1800, and PAYTYPE goes with the
        // filled column: 1 with the box, 2 with the bank.
        if (*id == 9103) {
            rows.push_back(Json{{"DATE_", gunMetni(-8)}, {"PORTFOYNO", "SN-000031"}, {"ISLEM_TURU", "Kısmi Tahsilat"},
                                {"PAYTYPE", 1}, {"KASA", "Merkez Kasa"}, {"BANKA", ""}, {"AMOUNT", 1000}});
            rows.push_back(Json{{"DATE_", gunMetni(-2)}, {"PORTFOYNO", "SN-000031"}, {"ISLEM_TURU", "Kısmi Tahsilat"},
                                {"PAYTYPE", 2}, {"KASA", ""}, {"BANKA", "Ziraat Bankası"}, {"AMOUNT", 800}});
        }
        return basarili(rows);
    });
    // The balance of each bank account from its movements.
    s.ekle("/Raporlar/BankaDurumRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        Json rows = Json::array();
        // Read once before the loop, as the bank names are looked up again for each account.
        const Json bankalar = s.veritabani().kayitlar("banka");
        for (const Json &h : s.veritabani().kayitlar("banka_hesap")) {
            const qint64 bankaRef = Demo::tamsayi(h, "BANKREF", 0);
            QString bankaAdi;
            for (const Json &b : bankalar)
                if (Demo::tamsayi(b, "LOGICALREF", 0) == bankaRef)
                    bankaAdi = Demo::metin(b, "DEFINITION_");
            // All movements of the account count, with no period. For ZB-TL-01 that is 12136 -
            // 20000 = -7864, so a balance can be negative, and an account without movements shows
            // 0.
            double bakiye = 0;
            for (const BankaHareketi &m : bankaHareketleri())
                if (QString::fromUtf8(m.kod) == Demo::metin(h, "CODE"))
                    bakiye += m.borcTl - m.alacakTl;
            // The search looks at the bank's name as well as the account's, so one bank's name
            // brings all of its accounts.
            if (!icinde(i.alan(QStringLiteral("aranan")), {bankaAdi, Demo::metin(h, "DEFINITION_")}))
                continue;
            rows.push_back(Json{{"BANKA", toStd(bankaAdi)}, {"DEFINITION_", Demo::degerVeya(h, "DEFINITION_", "")},
                                {"CURCODE", "TL"}, {"BAKIYE", bakiye}});
        }
        return basarili(rows);
    });
    s.ekle("/Raporlar/BankaHareketRaporu", "POST", true, [](const DemoSunucu::Istek &i) {
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        // A missing id becomes -1, and only a number above 0 limits the list to one bank.
        const qint64 banka = Demo::tamsayi(i.alan(QStringLiteral("bankaID"))).value_or(-1);
        if (!bas.isValid() || !bit.isValid())
            return hata(QStringLiteral("tarih1 ve tarih2 gerekli."));
        Json rows = Json::array();
        for (const BankaHareketi &m : bankaHareketleri()) {
            const QDate g = QDate::currentDate().addDays(-m.gunOnce);
            // Both days are part of the period, so equal dates give that single day.
            if (g < bas || g > bit || (banka > 0 && m.bankaRef != banka)
                || !icinde(i.alan(QStringLiteral("aranan")), {QString::fromUtf8(m.banka), QString::fromUtf8(m.aciklama)}))
                continue;
            // The samples hold no euro movements, so both euro columns are sent as 0.
            rows.push_back(Json{{"DATE_", gunMetni(-m.gunOnce)}, {"CODE", m.kod},          {"DEFINITION_", m.banka},
                                {"TRANNO", m.islemNo},      {"ISLEM_TURU", m.tur},    {"LINEEXP", m.aciklama},
                                {"BORC_TL", m.borcTl},      {"ALACAK_TL", m.alacakTl}, {"BORC_USD", m.borcUsd},
                                {"ALACAK_USD", m.alacakUsd}, {"BORC_EUR", 0.0},       {"ALACAK_EUR", 0.0}});
        }
        return basarili(rows);
    });
    // The two cash boxes with what came in and went out.
    s.ekle("/Tanimlamalar/KasaListesi", "POST", true, [](const DemoSunucu::Istek &) {
        Json rows = Json::array();
        // The boxes are listed by hand, and their numbers must match kasa in the movements: a
        // movement of a third box would be in the movement list but in neither total here.
        const std::pair<qint64, const char *> kasalar[] = {{1, "Merkez Kasa"}, {2, "Araç Kasası"}};
        for (const auto &[ref, ad] : kasalar) {
            double giris = 0, cikis = 0;
            // The direction flag picks the total that the amount is added to. Box 1 ends with 2500
            // + 5000 = 7500 in and 1200 out, box 2 with 640 + 380 = 1020 in.
            for (const KasaHareketi &h : kasaHareketleri())
                if (h.kasa == ref)
                    (h.girisCikis ? giris : cikis) += h.tutar;
            Json r{{"LOGICALREF", ref}, {"NAME", ad}, {"GIRIS", giris}};
            // Box 2 had no payments, so its row goes without this key.
            if (cikis > 0)
                r["CIKIS"] = cikis;
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    s.ekle("/Raporlar/KasaHareketleri", "POST", true, [](const DemoSunucu::Istek &i) {
        // The whole text has to be the date here; unlike the other reports nothing is cut off, so
        // a value with a time behind it is refused.
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")), QStringLiteral("yyyy-MM-dd"));
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")), QStringLiteral("yyyy-MM-dd"));
        if (!bas.isValid() || !bit.isValid())
            return hata(QStringLiteral("tarih1 ve tarih2 yyyy-MM-dd olmalı."));
        const qint64 kasa = Demo::tamsayi(i.alan(QStringLiteral("kasa_id"))).value_or(-1);
        const qint64 satisElemani = Demo::tamsayi(i.alan(QStringLiteral("satis_personel_id"))).value_or(-1);
        Json rows = Json::array();
        for (const KasaHareketi &h : kasaHareketleri()) {
            const QDate g = QDate::currentDate().addDays(-h.gunOnce);
            if (g < bas || g > bit || (kasa > 0 && h.kasa != kasa) || (satisElemani > 0 && h.satisElemani != satisElemani)
                || !icinde(i.alan(QStringLiteral("aranan")), {QString::fromUtf8(h.musteri), QString::fromLatin1(h.fisNo)}))
                continue;
            rows.push_back(Json{{"KS_CODE", h.kasaKodu}, {"KS_NAME", h.kasaAdi},           {"CUSTTITLE", h.musteri},
                                {"DATE_", gunMetni(-h.gunOnce)}, {"FICHENO", h.fisNo},          {"AMOUNT", h.tutar},
                                {"SLSMAN_NAME", h.satisElemaniAdi}, {"ISLEM", h.islem}});
        }
        // This report wraps its rows in an object under RaporListe, where most of the others send
        // the bare array.
        return basarili(Json{{"RaporListe", rows}});
    });
    // Profit of each sales line by the month of its invoice (the month figures as the ERP
    // sends them: texts with a decimal comma).
    s.ekle("/Raporlar/KarlilikAnalizRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // The keys stand in calendar order because the month number minus one is used as the index
        // below.
        static const char *const aylar[] = {"A_Ocak",   "A_Subat",   "A_Mart",  "A_Nisan", "A_Mayis", "A_Haziran",
                                            "A_Temmuz", "A_Agustos", "A_Eylul", "A_Ekim",  "A_Kasim", "A_Aralik"};
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        Json rows = Json::array();
        for (const SatisSatiri &l : satisSatirlari()) {
            const QDate g = QDate::currentDate().addDays(-l.gunOnce);
            const auto cari = s.veritabani().kayit("cari", l.cari);
            const auto stok = s.veritabani().kayit("malzeme", l.stok);
            const auto se = s.veritabani().kayit("satis_eleman", l.satisElemani);
            // Customer and item have to exist, since the row is made of their fields. A missing
            // salesman only leaves his two columns empty.
            if ((bas.isValid() && g < bas) || (bit.isValid() && g > bit) || !cari || !stok)
                continue;
            if (!icinde(i.alan(QStringLiteral("aranan")), {Demo::metin(*stok, "NAME"), Demo::metin(*cari, "DEFINITION_")}))
                continue;
            Json r{{"ITMSC_CODE", Demo::degerVeya(*stok, "CODE", "")},
                   {"ITMSC_NAME", Demo::degerVeya(*stok, "NAME", "")},
                   {"CLNTC_CODE", Demo::degerVeya(*cari, "CODE", "")},
                   {"CLNTC_DEFINITION_", Demo::degerVeya(*cari, "DEFINITION_", "")},
                   {"CLNTC_SPECODE", Demo::degerVeya(*cari, "SPECODE", "")},
                   {"INVFC_FICHENO", l.fisNo},
                   {"SLSMC_CODE", se ? Demo::degerVeya(*se, "CODE", "") : Json("")},
                   {"SLSMC_DEFINITION_", se ? Demo::degerVeya(*se, "DEFINITION_", "") : Json("")}};
            // A row carries all twelve month keys, with the profit in the invoice's month and "0"
            // in the others. The first sample line gives (185 - 150) × 40 = 1400, sent as
            // "1400,00": two decimals, with the point turned into a comma.
            for (int a = 0; a < 12; ++a)
                r[aylar[a]] = a == g.month() - 1 ? toStd(QString::number((l.fiyat - l.maliyet) * l.miktar, 'f', 2).replace('.', ','))
                                                 : std::string("0");
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    // This year's sales and purchase totals per month, for one salesman or all.
    s.ekle("/Raporlar/AlimSatimRaporu", "POST", true, [](const DemoSunucu::Istek &i) {
        const qint64 se = Demo::tamsayi(i.alan(QStringLiteral("satisElemanID"))).value_or(-1);
        const int yil = QDate::currentDate().year();
        Json rows = Json::array();
        // Runs up to the current month, so in March there are three months and the coming ones are
        // absent.
        for (int ay = 1; ay <= QDate::currentDate().month(); ++ay) {
            // The totals come from a formula, not from the sales lines. January gives 19750 in
            // sales and 11900 in purchases; for a salesman they are scaled to 7900 and 3570, the
            // same for each id above 0.
            const double satis = (se > 0 ? 0.4 : 1.0) * (18000 + 1750 * ay), alis = (se > 0 ? 0.3 : 1.0) * (11000 + 900 * ay);
            auto satir = [&](int tur, double toplam) {
                // Discount is 3 percent of the total, and VAT is 10 percent of what remains, both
                // rounded to cents. For 19750 that is 592.5 and 1915.75, so the grand total is
                // 19750 - 592.5 + 1915.75 = 21073.25.
                const double indirim = std::round(toplam * 0.03 * 100) / 100, kdv = std::round((toplam - indirim) * 0.1 * 100) / 100;
                return Json{{"TUR_ID", tur},          {"AY", ay},           {"YIL", yil},
                            {"TOPLAM", toplam},       {"INDIRIM_TOPLAM", indirim}, {"KDV_TOPLAM", kdv},
                            {"GENEL_TOPLAM", toplam - indirim + kdv}, {"IADE_TOPLAM", ay % 3 == 0 ? 250.0 : 0.0}};
            };
            // Two rows go out per month, sales with TUR_ID 0 first and then purchases with 1.
            rows.push_back(satir(0, satis));
            rows.push_back(satir(1, alis));
        }
        return basarili(rows);
    });
    // Every line of the sample invoices with its VAT and profit.
    s.ekle("/Raporlar/SatisAnalizRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        Json rows = Json::array();
        for (const SatisSatiri &l : satisSatirlari()) {
            const auto cari = s.veritabani().kayit("cari", l.cari);
            const auto stok = s.veritabani().kayit("malzeme", l.stok);
            // No dates are read here; the search text over item name, item code and customer name
            // is the one filter.
            if (!cari || !stok
                || !icinde(i.alan(QStringLiteral("aranan")),
                           {Demo::metin(*stok, "NAME"), Demo::metin(*stok, "CODE"), Demo::metin(*cari, "DEFINITION_")}))
                continue;
            // Prices are without VAT. Rounding the amount times the percentage and then dividing
            // by 100 leaves cents: 80 × 35 = 2800 at 20 percent gives 560, so the net total is
            // 3360, and the profit is (35 - 28.75) × 80 = 500.
            const double toplam = l.miktar * l.fiyat, kdvTutar = std::round(toplam * l.kdv) / 100;
            rows.push_back(Json{{"MALZEME_KODU", Demo::degerVeya(*stok, "CODE", "")},
                                {"MALZEME_ADI", Demo::degerVeya(*stok, "NAME", "")},
                                {"MALZEME_GRUP_KODU", Demo::degerVeya(*stok, "SPECODE", "")},
                                {"MUSTERI_KODU", Demo::degerVeya(*cari, "CODE", "")},
                                {"MUSTERI", Demo::degerVeya(*cari, "DEFINITION_", "")},
                                {"HAREKET_TURU", "Toptan Satış"},
                                {"HAREKET_TARIHI", gunMetni(-l.gunOnce)},
                                {"MIKTAR", l.miktar},
                                {"FIYAT", l.fiyat},
                                {"TOPLAM", toplam},
                                {"KDV", l.kdv},
                                {"KDV_TUTAR", kdvTutar},
                                {"KDV_MATRAH", toplam},
                                {"NET_TOPLAM", toplam + kdvTutar},
                                {"KAR", (l.fiyat - l.maliyet) * l.miktar},
                                {"GIRIS_CIKIS", "Çıkış"},
                                {"FIS_NO", l.fisNo}});
        }
        return basarili(rows);
    });
    // One item's stock transactions (itemCode "-1": every item's): the sample's sales and
    // purchases.
    s.ekle("/Raporlar/MalzemeEkstresi", "POST", true, [&s](const DemoSunucu::Istek &i) {
        if (!i.alanVar(QStringLiteral("itemCode")))
            return hata(QStringLiteral("itemCode gerekli."));
        const QString kod = i.alan(QStringLiteral("itemCode")).trimmed();
        // Common shape for sales and purchases, which come from two tables. The sales table knows
        // the item by its id and the purchase table by its code, so the code is used for both.
        struct Hareket
        {
            QString kod;
            int trCode, gunOnce;
            qint64 cari;
            double miktar;
        };
        std::vector<Hareket> l;
        // A sale whose item is not in the database is dropped here, because there is no code to
        // show it under.
        for (const SatisSatiri &h : satisSatirlari())
            if (const auto m = s.veritabani().kayit("malzeme", h.stok))
                l.push_back({Demo::metin(*m, "CODE"), 8, h.gunOnce, h.cari, h.miktar});
        // The invoice line table has no quantity, so a purchase is stored with 0 as a mark, which
        // is replaced further down.
        for (const MalzemeSatiri &h : malzemeSatirlari())
            if (h.lineType == 0 && h.trCode == 1)
                l.push_back({QString::fromLatin1(h.kod), 1, h.gunOnce, h.cari, 0});
        // A larger gunOnce lies further back, so the statement runs from the oldest to the newest.
        // Lines of the same day keep their table order.
        std::stable_sort(l.begin(), l.end(), [](const Hareket &a, const Hareket &b) { return a.gunOnce > b.gunOnce; });
        Json rows = Json::array();
        for (const Hareket &h : l) {
            // An exact match apart from upper and lower case, not a search for a part of the code.
            if (kod != QLatin1String("-1") && h.kod.compare(kod, Qt::CaseInsensitive) != 0)
                continue;
            // The item is looked up by code because the purchase rows carry nothing else to find
            // it by; the last item with that code wins.
            std::optional<Json> m;
            for (const Json &k : s.veritabani().kayitlar("malzeme"))
                if (Demo::metin(k, "CODE") == h.kod)
                    m = k;
            const auto cari = s.veritabani().kayit("cari", h.cari);
            if (!m)
                continue;
            // The mark 0 of a purchase becomes a quantity of 100; sales keep their own.
            const double miktar = h.miktar > 0 ? h.miktar : 100;
            rows.push_back(Json{{"ITMSC_NAME", Demo::degerVeya(*m, "NAME", "")},
                                {"STRNS_LINETYPE", 0},
                                {"STRNS_TRCODE", h.trCode},
                                {"STRNS_DATE_", gunMetni(-h.gunOnce)},
                                {"STRNS_AMOUNT", miktar},
                                {"CLNTC_CODE", cari ? Demo::degerVeya(*cari, "CODE", "") : Json("")},
                                {"CLNTC_DEFINITION_", cari ? Demo::degerVeya(*cari, "DEFINITION_", "") : Json("")},
                                {"USLINE_NAME", "Adet"}});
        }
        return basarili(rows);
    });
    // The stock of every sample item per warehouse with its average and last purchase cost.
    s.ekle("/Raporlar/MalzemeEnvanterRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto depoNr = Demo::tamsayi(i.alan(QStringLiteral("depoNR")));
        // The warehouse has to be sent as a number, and -1 asks for all of them. Here 0 is a real
        // warehouse, not a word for all.
        if (!depoNr)
            return hata(QStringLiteral("depoNR gerekli."));
        const std::map<qint64, QString> adlar = depoAdlari(s);
        Json rows = Json::array();
        for (const Json &m : s.veritabani().kayitlar("malzeme")) {
            if (!icinde(i.alan(QStringLiteral("aranan")), {Demo::metin(m, "CODE"), Demo::metin(m, "NAME")}))
                continue;
            const qint64 ref = Demo::tamsayi(m, "LOGICALREF", 0);
            const auto sd = s.veritabani().kayit("stok_depo", ref);
            // Without a stock record there is no warehouse to list, so the item is left out,
            // whereas the status report shows it with 0.
            if (!sd)
                continue;
            // The last purchase price is 5 percent above the average, rounded to cents: for item
            // 1001, 13.5 × 105 = 1417.5, rounded to 1418, gives 14.18.
            const double maliyet = ortalamaMaliyet(ref), sonAlis = std::round(maliyet * 105) / 100;
            for (const Json &d : Demo::degerVeya(*sd, "DEPOLAR", Json::array())) {
                const qint64 nr = Demo::tamsayi(d, "WAREHOUSE_NUMBER", 0);
                if (*depoNr != -1 && nr != *depoNr)
                    continue;
                const double miktar = Demo::sayi(d, "AMOUNT");
                // One row per item and warehouse. A warehouse without a name record is shown by
                // its number.
                Json r{{"URUN_KODU", Demo::degerVeya(m, "CODE", "")},
                       {"URUN_ADI", Demo::degerVeya(m, "NAME", "")},
                       {"DEPO_ADI", toStd(adlar.count(nr) ? adlar.at(nr) : QString::number(nr))},
                       {"URUN_OZEL_KODU", Demo::degerVeya(m, "SPECODE", "")},
                       {"URUN_OZEL_KODU2", ""},
                       {"URUN_OZEL_KODU3", ""},
                       {"URUN_OZEL_KODU4", ""},
                       {"URUN_OZEL_KODU5", ""},
                       {"URUN_GRUP_KODU", Demo::degerVeya(m, "STGRPCODE", "")},
                       {"KALAN_STOK_MIKTARI", miktar},
                       {"ORTALAMA_MALIYET", maliyet},
                       {"ORTALAMA_TUTAR", miktar * maliyet},
                       {"SON_SATINALMA_FIYAT", sonAlis}};
                // A warehouse that never bought the item has no purchase value.
                if (nr == 0)
                    r["SATINALMA_TUTAR"] = miktar * sonAlis;
                rows.push_back(std::move(r));
            }
        }
        return basarili(rows);
    });
    // The ERP orders' open lines of one salesman (-1 all), with their pending quantities.
    s.ekle("/Raporlar/SiparisHareketRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto satici = Demo::tamsayi(i.alan(QStringLiteral("salesmanRef")));
        if (!satici)
            return hata(QStringLiteral("salesmanRef gerekli."));
        Json rows = Json::array();
        // The rows are taken as copies, because the bracket access below needs a row that can be
        // changed. Two invalid dates and the -1 ask the helper for every day and every warehouse.
        for (Json r : acikSiparisSatirlari(s, *satici, -1, QDate(), QDate())) {
            // Discount lines have no pending quantity, so the helper's extra rows are removed
            // again here.
            if (Demo::tamsayi(r, "LINETYPE", 0) == 2
                || !icinde(i.alan(QStringLiteral("aranan")), {Demo::metin(r, "IS_CODE"), Demo::metin(r, "IS_DEFINITION")}))
                continue;
            // Ordered 10 and shipped 4 gives 6 pending. The helper has already dropped the lines
            // shipped in full, so this value is above 0.
            rows.push_back(Json{{"IS_CODE", r["IS_CODE"]},
                                {"IS_DEFINITION", r["IS_DEFINITION"]},
                                {"BIRIM_ADI", r["BIRIM_ADI"]},
                                {"BEKLEYEN_MIKTAR", Demo::sayi(r, "AMOUNT") - Demo::sayi(r, "SHIPPEDAMOUNT")},
                                {"AMOUNT", r["AMOUNT"]},
                                {"SHIPPEDAMOUNT", r["SHIPPEDAMOUNT"]},
                                {"TRCODE", r["TRCODE"]},
                                {"SOURCEINDEX", r["SOURCEINDEX"]}});
        }
        return basarili(rows);
    });
    // The open order lines per salesman, warehouse and order days, discount lines included.
    s.ekle("/Belge/PlasiyerBazliBekleyenSiparisler", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto satici = Demo::tamsayi(i.alan(QStringLiteral("salesmanRef")));
        const auto depo = Demo::tamsayi(i.alan(QStringLiteral("depoNR")));
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        // The helper would take invalid dates as an open period, so this check is what makes the
        // order days required on this route.
        if (!satici || !depo || !bas.isValid() || !bit.isValid())
            return hata(QStringLiteral("salesmanRef, depoNR, tarih1 ve tarih2 gerekli."));
        // The helper's rows go out unchanged, discount lines included.
        return basarili(acikSiparisSatirlari(s, *satici, *depo, bas, bit));
    });
    // The serial/lot count against the ERP's definitions: what was counted (through the
    // count screens, and the sample's few) but the ERP lacks, and the reverse.
    auto sayilanlar = [&s] {
        // Built anew at each call, so a count sent a moment ago is already in. Stored counts and
        // samples are brought to the same five keys, and the two reports below needn't tell them
        // apart.
        Json l = Json::array();
        for (const Json &k : s.veritabani().kayitlar("seri_lot_sayim"))
            l.push_back(Json{{"KOD", k.value("SERI_LOT_CODE", Json(""))}, {"URUN", k.value("URUN_ID", Json(0))},
                             {"DEPO", k.value("AMBAR_NO", Json(0))}, {"TARIH", k.value("TARIH", Json(""))},
                             {"KULLANICI", k.value("CLIENT_ID", Json(0))}});
        // The first eleven characters of the day text end with the T, so cutting there swaps
        // midnight for 09:30.
        for (const OrnekSayim &o : kOrnekSayimlar)
            l.push_back(Json{{"KOD", o.kod}, {"URUN", o.urun}, {"DEPO", o.depo},
                             {"TARIH", gunMetni(-o.gunOnce).substr(0, 11) + "09:30:00"}, {"KULLANICI", o.kullanici}});
        return l;
    };
    // Gives both count reports the same columns. An item that isn't in the database leaves its
    // code and name empty, but the row is still sent.
    auto sayimSatiri = [&s](const char *durum, const Json &kod, qint64 urun, const QString &depo, const Json &tarih,
                            const Json &personel) {
        const auto m = s.veritabani().kayit("malzeme", urun);
        return Json{{"DURUM", durum},
                    {"URUN_KODU", m ? Demo::degerVeya(*m, "CODE", "") : Json("")},
                    {"URUN_ADI", m ? Demo::degerVeya(*m, "NAME", "") : Json("")},
                    {"DEPO_ADI", toStd(depo)},
                    {"SERI_LOT_NO", kod},
                    {"TARIH", tarih},
                    {"PERSONEL", personel}};
    };
    // The two helpers are captured by copy, as they are locals of kur and no longer exist when a
    // request arrives.
    s.ekle("/Raporlar/SeriLotSayimdaOlanUrunler", "POST", true, [&s, sayilanlar, sayimSatiri](const DemoSunucu::Istek &) {
        // The codes are kept in upper case, and the counted code is raised the same way before the
        // lookup, so a number typed in small letters still matches.
        std::set<QString> erp;
        for (const Json &t : s.seriLotTanimlari())
            erp.insert(Demo::metin(t, "CODE").toUpper());
        const std::map<qint64, QString> adlar = depoAdlari(s);
        Json rows = Json::array();
        for (const Json &k : sayilanlar()) {
            // A code the ERP knows is in order and is dropped. What remains isn't merged, so a
            // code counted twice appears twice.
            if (erp.count(Demo::metin(k, "KOD").toUpper()))
                continue;
            const auto u = s.veritabani().kayit("kullanici", Demo::tamsayi(k, "KULLANICI", 0));
            const qint64 depo = Demo::tamsayi(k, "DEPO", 0);
            // A warehouse without a name record and an unknown user both leave an empty column.
            rows.push_back(sayimSatiri("Logoda yok", k["KOD"], Demo::tamsayi(k, "URUN", 0),
                                       adlar.count(depo) ? adlar.at(depo) : QString(), k["TARIH"],
                                       u ? Demo::degerVeya(*u, "CLIENT_NAME", "") : Json("")));
        }
        return basarili(rows);
    });
    s.ekle("/Raporlar/SeriLotSayimdaAtlananUrunler", "POST", true, [&s, sayilanlar, sayimSatiri](const DemoSunucu::Istek &) {
        // The reverse direction: here the counted codes form the set and the ERP's definitions are
        // walked. Both sides are raised to upper case again.
        std::set<QString> sayilan;
        for (const Json &k : sayilanlar())
            sayilan.insert(Demo::metin(k, "KOD").toUpper());
        const std::map<qint64, QString> adlar = depoAdlari(s);
        Json rows = Json::array();
        for (const Json &t : s.seriLotTanimlari()) {
            if (sayilan.count(Demo::metin(t, "CODE").toUpper()))
                continue;
            // Nothing was counted, so the date is null and the person is empty. The warehouse
            // shown is the one numbered 0, if it has a name.
            rows.push_back(sayimSatiri("Sayılmadı", t["CODE"], Demo::tamsayi(t, "ITEMREF", 0),
                                       adlar.count(0) ? adlar.at(0) : QString(), Json(nullptr), Json("")));
        }
        return basarili(rows);
    });
    // ---- the salesmen's reports ---------------------------------------------------------
    // The premiums of the sample invoices' lines per year and month (-1: every salesman).
    s.ekle("/Raporlar/PlasiyerHakedisRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto satici = Demo::tamsayi(i.alan(QStringLiteral("satisElemaniId")));
        if (!satici)
            return hata(QStringLiteral("satisElemaniId gerekli."));
        Json rows = Json::array();
        for (const SatisSatiri &l : satisSatirlari()) {
            // -1 takes every salesman; an id without sales lines gives an empty list.
            if (*satici != -1 && l.satisElemani != *satici)
                continue;
            const QDate g = QDate::currentDate().addDays(-l.gunOnce);
            const auto cari = s.veritabani().kayit("cari", l.cari);
            const auto stok = s.veritabani().kayit("malzeme", l.stok);
            QString ad;
            for (const auto &[ref, isim] : ornekSaticilar())
                if (ref == l.satisElemani)
                    ad = QString::fromUtf8(isim);
            // The rate is a percentage, 2.5 for salesman 701 and 3 for the others. 25 × 244 = 6100
            // at 2.5 gives a premium of 152.5, and 40 × 185 = 7400 at 3 gives 222.
            const double tutar = l.miktar * l.fiyat, oran = l.satisElemani == 701 ? 2.5 : 3;
            // Year and month are sent as texts. The delivery note number skips the first four
            // characters of the invoice number, so FAT-000101 becomes IRS-000101.
            rows.push_back(Json{{"YIL", std::to_string(g.year())},
                                {"AY", std::to_string(g.month())},
                                {"SATICI", toStd(ad)},
                                {"DEFINITION_", cari ? Demo::degerVeya(*cari, "DEFINITION_", "") : Json("")},
                                {"STATUSU", "Faturalandı"},
                                {"IRSALIYE_NO", std::string("IRS-") + (l.fisNo + 4)},
                                {"FATURA_NO", l.fisNo},
                                {"MALZEME", stok ? Demo::degerVeya(*stok, "NAME", "") : Json("")},
                                {"MIKTAR", l.miktar},
                                {"FIYAT", l.fiyat},
                                {"BIRIM", "Adet"},
                                {"TUTAR", tutar},
                                {"ORAN", oran},
                                {"PRIM_TUTAR", std::round(tutar * oran) / 100}});
        }
        return basarili(rows);
    });
    // Each salesman's collections per month of this year (-1: every salesman).
    s.ekle("/Raporlar/AylikSatisElemaniBazliTahsilatListesi", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto satici = Demo::tamsayi(i.alan(QStringLiteral("slsmanRef")));
        if (!satici)
            return hata(QStringLiteral("slsmanRef gerekli."));
        Json rows = Json::array();
        for (const auto &[ref, ad] : ornekSaticilar()) {
            // The list holds the three sample salesmen, so an unknown id gives an empty reply.
            if (*satici != -1 && ref != *satici)
                continue;
            Json r{{"SLSMAN_REF", ref}, {"DEFINITION_", ad}};
            // The keys are the month numbers as texts, and the months still to come are absent.
            // Salesman 701 gets 1000 + 3 × 250 = 1750 for March, and 702 gets 2000 + 250 = 2250
            // for January.
            for (int a = 1; a <= QDate::currentDate().month(); ++a)
                r[std::to_string(a)] = double((ref % 10) * 1000 + a * 250);
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    // The salesmen's timed transactions of the period ("yyyy/MM/dd"): today's cash
    // movements and the sample invoices.
    s.ekle("/Raporlar/PlasiyerZamanRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // The slashes are part of the required format, so a date written with hyphens is refused
        // here although the other reports take it.
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")), QStringLiteral("yyyy/MM/dd"));
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")), QStringLiteral("yyyy/MM/dd"));
        const auto satici = Demo::tamsayi(i.alan(QStringLiteral("satisElemaniId")));
        if (!bas.isValid() || !bit.isValid() || !satici)
            return hata(QStringLiteral("tarih1, tarih2 (yyyy/MM/dd) ve satisElemaniId gerekli."));
        Json rows = Json::array();
        // Runs on over all rows of the reply and grows only for rows that pass the filter, so the
        // times depend on what was asked for.
        int dakika = 0;
        for (const SatisSatiri &l : satisSatirlari()) {
            const QDate g = QDate::currentDate().addDays(-l.gunOnce);
            if (g < bas || g > bit || (*satici != -1 && l.satisElemani != *satici))
                continue;
            const auto cari = s.veritabani().kayit("cari", l.cari);
            QString ad;
            for (const auto &[ref, isim] : ornekSaticilar())
                if (ref == l.satisElemani)
                    ad = QString::fromUtf8(isim);
            // The first row is at 09:17 and the second at 09:34, each on its own invoice day.
            // GECEN_DAKIKA carries the running sum 17, 34 and so on, not the gap to the row
            // before.
            dakika += 17;
            rows.push_back(Json{{"TARIHZ", anMetni(QDateTime(g, QTime(9, 0).addSecs(dakika * 60)))},
                                {"ISLEM", "Toptan Satış Faturası"},
                                {"SATICI_ADI", toStd(ad)},
                                {"FISNO", l.fisNo},
                                {"BELGENO", std::string("B-") + (l.fisNo + 4)},
                                {"MUSTERI", cari ? Demo::degerVeya(*cari, "DEFINITION_", "") : Json("")},
                                {"TUTAR", l.miktar * l.fiyat},
                                {"ACIKLAMA", ""},
                                {"GECEN_DAKIKA", std::to_string(dakika)}});
        }
        return basarili(rows);
    });

    // ---- the audit logs -----------------------------------------------------------------
    // The deleted lines of every user (personelID 0) with their item, unit, user and
    // customer, beside a few of the sample; another user's own rows as they were kept.
    s.ekle("/belge/LogKayitGetir", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // Only the request for all users and kind 0 is enriched here; another personelID or tur
        // goes on to the server's own log handler.
        if (i.alan(QStringLiteral("personelID")) != QLatin1String("0") || i.alan(QStringLiteral("tur")) != QLatin1String("0"))
            return s.logKayitGetir(i);
        const QString aranan = i.alan(QStringLiteral("aranan"));
        Json rows = Json::array();
        // The search text is held back and an empty one is passed, because the names to search in
        // are joined only inside this loop. The period is applied by the call itself.
        for (Json r : s.veritabani().loglar(0, 0, i.alan(QStringLiteral("tarih1")), i.alan(QStringLiteral("tarih2")), QString())) {
            const auto stok = s.veritabani().kayit("malzeme", Demo::tamsayi(r, "URUN_ID", 0));
            const auto cari = s.veritabani().kayit("cari", Demo::tamsayi(r, "CARI_ID", 0));
            const auto kisi = s.veritabani().kayit("kullanici", Demo::tamsayi(r, "KULLANICI_ID", 0));
            r["STOK_ADI"] = stok ? Demo::degerVeya(*stok, "NAME", "") : Json("");
            r["BIRIM_ADI"] = "Adet";
            r["PERSONEL"] = kisi ? Demo::degerVeya(*kisi, "CLIENT_NAME", "") : Json("");
            r["CARI_UNVAN"] = cari ? Demo::degerVeya(*cari, "DEFINITION_", "") : Json("");
            // Copied to the key under which the samples below carry their date, so the client
            // reads one column for both.
            r["TARIH"] = Demo::degerVeya(r, "ISLEM_TARIHI", "");
            rows.push_back(std::move(r));
        }
        struct Ornek
        {
            int gunOnce;
            const char *stok, *birim, *personel, *cari;
            double miktar, fiyat;
        };
        // The samples are dated from today and join the stored lines whatever period was asked
        // for; just the text filter below can remove them.
        for (const Ornek &o : {Ornek{1, "Rize Çayı 1000 gr", "Adet", "Ahmet Yılmaz", "Kaya Market Ltd. Şti.", 2, 185},
                               Ornek{3, "Kağıt Havlu 12'li", "Adet", "Ahmet Yılmaz", "Yıldız Bakkaliye", 5, 96},
                               Ornek{8, "Ezine Beyaz Peynir", "Kilogram", "Demo Kullanıcı", "Çınar Kafe", 1.5, 260}})
            rows.push_back(Json{{"STOK_ADI", o.stok}, {"MIKTAR", o.miktar}, {"BIRIM_ADI", o.birim}, {"FIYAT", o.fiyat},
                                {"PERSONEL", o.personel}, {"CARI_UNVAN", o.cari},
                                {"TARIH", anMetni(QDateTime(QDate::currentDate().addDays(-o.gunOnce), QTime(11, 20)))}});
        // Filters stored lines and samples together by item, user or customer name, now that both
        // have these columns.
        Json suzulen = Json::array();
        for (Json &r : rows)
            if (icinde(aranan, {Demo::metin(r, "STOK_ADI"), Demo::metin(r, "PERSONEL"), Demo::metin(r, "CARI_UNVAN")}))
                suzulen.push_back(std::move(r));
        return basarili(suzulen);
    });
    // The ERP's own log of the period and module (-1 all).
    s.ekle("/Raporlar/SistemLogRaporu", "POST", true, [](const DemoSunucu::Istek &i) {
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        const auto modul = Demo::tamsayi(i.alan(QStringLiteral("modul_id")));
        // The module has to be a number, with -1 for all. Both dates are needed, as the rows are
        // compared with them directly.
        if (!bas.isValid() || !bit.isValid() || !modul)
            return hata(QStringLiteral("tarih1, tarih2 ve modul_id gerekli."));
        struct Kayit
        {
            int gunOnce, modul;
            const char *zaman, *kullanici, *modulAdi, *belge, *islem, *yapilan, *aciklama;
        };
        // The day is relative to today while the time of day is a fixed text, so zaman goes out as
        // it is written here.
        static const Kayit l[] = {
            {0, 4, "09:14", "LOGO", "Fatura", "Toptan Satış Faturası", "Değiştirme", "Satır eklendi", "FAT-000215"},
            {1, 5, "16:02", "MUHASEBE", "Cari Hesap Fişleri", "Virman Fişi", "Ekleme", "Yeni fiş", "CH-000077"},
            {2, 10, "11:45", "KASA", "Kasa işlemleri", "Nakit Tahsilat", "Silme", "Fiş silindi", "KS-000188"},
            {6, 6, "10:30", "LOGO", "Çek ve senet işlemleri", "Çek Girişi", "Değiştirme", "Vade değişti", "CK-000146"}};
        Json rows = Json::array();
        for (const Kayit &k : l) {
            const QDate g = QDate::currentDate().addDays(-k.gunOnce);
            // The search covers the document kind and the explanation, and the explanation holds
            // the document number: "CK-000146" finds the cheque row.
            if (g < bas || g > bit || (*modul != -1 && *modul != k.modul)
                || !icinde(i.alan(QStringLiteral("aranan")), {QString::fromUtf8(k.belge), QString::fromUtf8(k.aciklama)}))
                continue;
            rows.push_back(Json{{"FIRMA", "001"},        {"ISYERI", "Merkez"},       {"BOLUM", "Satış"},
                                {"TERMINAL", "PC-01"},    {"KULLANICI", k.kullanici}, {"TARIH", toStd(g.toString("dd.MM.yyyy"))},
                                {"ZAMAN", k.zaman},       {"MODUL", k.modulAdi},      {"BELGE_TURU", k.belge},
                                {"ISLEM", k.islem},       {"YAPILAN_ISLEM", k.yapilan}, {"ACIKLAMA", k.aciklama}});
        }
        return basarili(rows);
    });
    // The documents changed after they were made, of the period and module (-1 all).
    s.ekle("/Raporlar/DegistirilenFislerRaporu", "POST", true, [](const DemoSunucu::Istek &i) {
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        const auto modul = Demo::tamsayi(i.alan(QStringLiteral("modul_id")));
        if (!bas.isValid() || !bit.isValid() || !modul || !i.alanVar(QStringLiteral("satis_elemani")))
            return hata(QStringLiteral("satis_elemani, modul_id, tarih1 ve tarih2 gerekli."));
        struct Kayit
        {
            int gunOnce, modul;
            const char *fis, *satici, *kod, *unvan, *islem, *yapilan;
            double tutar;
        };
        static const Kayit l[] = {
            {0, 4, "FAT-000215", "Elif Demir", "120.003", "Ege Toptan Gıda A.Ş.", "Fatura", "Tutar değişti", 4300},
            {2, 4, "FAT-000140", "Ahmet Yılmaz", "120.001", "Kaya Market Ltd. Şti.", "Fatura", "Satır silindi", 4680},
            {5, 10, "KS-000190", "Elif Demir", "120.003", "Ege Toptan Gıda A.Ş.", "Kasa", "Açıklama değişti", 5000}};
        Json rows = Json::array();
        for (const Kayit &k : l) {
            const QDate g = QDate::currentDate().addDays(-k.gunOnce);
            // Both end days belong to the period, and there is no text search in this report.
            if (g < bas || g > bit || (*modul != -1 && *modul != k.modul))
                continue;
            // The time is 15:10 for each row, and the salesman is also given as the one who
            // created the document.
            rows.push_back(Json{{"TARIH", anMetni(QDateTime(g, QTime(15, 10)))},
                                {"FIS_NO", k.fis},
                                {"SATIS_ELEMANI", k.satici},
                                {"MUSTERI_KODU", k.kod},
                                {"MUSTERI_UNVANI", k.unvan},
                                {"YETKI_KODU", ""},
                                {"OZEL_KODU", ""},
                                {"TUTAR", k.tutar},
                                {"OLUSTURAN", k.satici},
                                {"ISLEM", k.islem},
                                {"YAPILAN_ISLEM", k.yapilan},
                                {"ACIKLAMA", ""}});
        }
        return basarili(rows);
    });
    // ---- the location stamps ------------------------------------------------------------
    // The stamps the clients sent (/DigerIslemler/KonumKayit) and a few of the sample, of
    // the period, kinds, personnel (-1 all), customer (-1 all) and text.
    s.ekle("/DigerIslemler/KonumRaporlariGetir", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // A full date and time with a space between them is required; what follows the seconds is
        // cut off. A bare day can't be read and leads to the error below.
        const auto bas = QDateTime::fromString(i.alan(QStringLiteral("tarih1")).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const auto bit = QDateTime::fromString(i.alan(QStringLiteral("tarih2")).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const auto kisi = Demo::tamsayi(i.alan(QStringLiteral("clientID")));
        const auto cari = Demo::tamsayi(i.alan(QStringLiteral("cariID")));
        const auto turler = Demo::jsonAlan(i.alan(QStringLiteral("konumTurleri")));
        if (!bas.isValid() || !bit.isValid() || !kisi || !cari || !turler || !turler->is_array())
            return hata(QStringLiteral("tarih1, tarih2, clientID, cariID ve konumTurleri gerekli."));
        // The position in the table is the kind number, so 1 is the normal movement and 9 the last
        // one. Index 0 is a filler that keeps the numbers in step.
        static const char *const turAdlari[] = {"", "Normal Hareket", "Tahsilat", "Ödeme", "Satış Siparişi", "Satış Faturası",
                                                "Satış İrsaliyesi", "Satınalma Siparişi", "Satınalma Faturası",
                                                "Satınalma İrsaliyesi"};
        struct Damga
        {
            qint64 kullanici, cari;
            int tur, dakikaOnce;
            double enlem, boylam, mesafe;
            const char *belge;
        };
        // dakikaOnce counts back from now. A customer of 0 means a stamp made without a customer,
        // and a distance of 0 means that none was measured.
        std::vector<Damga> l = {{2, 501, 2, 40, 39.9255, 32.8662, 0.12, "TAH-000311"},
                                {2, 502, 4, 95, 39.9334, 32.8597, 0.64, "SIP-000207"},
                                {2, 0, 1, 130, 39.9208, 32.8541, 0, ""},
                                {3, 503, 5, 300, 38.4237, 27.1428, 0.5, "FAT-000230"},
                                {1, 504, 3, 600, 39.9180, 32.8620, 1.8, "OD-000014"}};
        Json rows = Json::array();
        // Samples and client stamps both pass through here, so the filters and the shape of a row
        // exist once. A stamp that fails a filter just returns and adds nothing.
        auto ekle = [&](qint64 kullanici, qint64 cariRef, int tur, const QDateTime &an, double enlem, double boylam,
                        std::optional<double> mesafe, const QString &belge) {
            // The kind must be in the sent list as a number, so an empty list gives an empty
            // report. For person and customer only -1 means all; a customer of 0 picks the stamps
            // made without one.
            if (an < bas || an > bit || (*kisi != -1 && kullanici != *kisi) || (*cari != -1 && cariRef != *cari)
                || std::find(turler->begin(), turler->end(), Json(tur)) == turler->end())
                return;
            // Customer 0 is not looked up. Such a stamp stays in the report, but its row has no
            // customer title.
            const auto c = cariRef > 0 ? s.veritabani().kayit("cari", cariRef) : std::nullopt;
            const auto u = s.veritabani().kayit("kullanici", kullanici);
            if (!icinde(i.alan(QStringLiteral("aranan")),
                        {belge, c ? Demo::metin(*c, "DEFINITION_") : QString(), u ? Demo::metin(*u, "CLIENT_NAME") : QString()}))
                return;
            // The kind may come from a client, so the range test keeps the index inside the table;
            // a kind outside 1 to 9 gets an empty name.
            Json r{{"ISLEM_TARIHI", anMetni(an)},
                   {"ISLEM_KONUM_TURU", tur >= 1 && tur <= 9 ? turAdlari[tur] : ""},
                   {"ISLEM_BELGE_NO", toStd(belge)},
                   {"CLIENT_NAME", u ? Demo::degerVeya(*u, "CLIENT_NAME", "") : Json("")},
                   {"ISLEM_ENLEM", enlem},
                   {"ISLEM_BOYLAM", boylam}};
            if (mesafe)
                r["MESAFE_KM"] = *mesafe;
            if (c)
                r["CARI_UNVAN"] = Demo::degerVeya(*c, "DEFINITION_", "");
            rows.push_back(std::move(r));
        };
        // Taken once, so the samples keep their exact distances from each other.
        const QDateTime simdi = QDateTime::currentDateTime();
        // A distance of 0 is turned into an empty optional, which makes the row go out without
        // MESAFE_KM.
        for (const Damga &d : l)
            ekle(d.kullanici, d.cari, d.tur, simdi.addSecs(-60 * d.dakikaOnce), d.enlem, d.boylam,
                 d.mesafe > 0 ? std::optional<double>(d.mesafe) : std::nullopt, QString::fromLatin1(d.belge));
        for (const Json &k : s.veritabani().konumlar()) {
            const Json &r = k["SATIR"];
            // The date may come with a T or a space between day and time; the T is replaced so
            // that one format reads both.
            const QDateTime an = QDateTime::fromString(Demo::metin(r, "ISLEM_TARIHI").left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // A stored stamp without a kind counts as 1, the normal movement, and without a
            // customer as 0. No distance is passed for these rows.
            ekle(Demo::tamsayi(k, "KULLANICI", 0), Demo::tamsayi(r, "CARI_ID", 0), int(Demo::tamsayi(r, "KONUM_TURU", 1)), an,
                 Demo::sayi(r, "ENLEM"), Demo::sayi(r, "BOYLAM"), std::nullopt, Demo::metin(r, "BELGE_NO"));
        }
        return basarili(rows);
    });
    // ---- the salesman targets -------------------------------------------------------------
    // One root target of this year with two quarter sub-targets; each with a module target
    // of the four modules and, for the sales invoices, two item targets.
    s.ekle("/PlasiyerHedef/PlasiyerHedef", "POST", true, [](const DemoSunucu::Istek &i) {
        if (!i.alanVar(QStringLiteral("plasiyerID")))
            return hata(QStringLiteral("plasiyerID gerekli."));
        const int yil = QDate::currentDate().year();
        auto gun = [](const QDate &g) { return toStd(g.toString(Qt::ISODate)) + "T00:00:00"; };
        // carpan is the share of the yearly amounts that a target carries, and ust becomes
        // PARENT_ID: null for the root and 1, the root's id, for the other two.
        struct Parca
        {
            qint64 id;
            Json ust;
            const char *ad;
            QDate bas, bit;
            double carpan;
        };
        const QDate bugun = QDate::currentDate();
        // The two sub-targets carry 0.5 each, so their amounts add up to the root's. One ends
        // yesterday and the other thirty days from now, which shows a finished target beside a
        // running one.
        const Parca parcalar[] = {{1, Json(), "Yıllık Hedef", QDate(yil, 1, 1), QDate(yil, 12, 31), 1.0},
                                  {2, 1, "İlk Yarı", QDate(yil, 1, 1), bugun.addDays(-1), 0.5},
                                  {3, 1, "Bu Ay", QDate(bugun.year(), bugun.month(), 1), bugun.addDays(30), 0.5}};
        const std::pair<int, const char *> moduller[] = {{1, "Sipariş"}, {2, "Çek Senet"}, {3, "Satış Faturası"}, {4, "Alış"}};
        Json l = Json::array();
        for (const Parca &p : parcalar) {
            Json detaylar = Json::array();
            for (const auto &[modul, ad] : moduller) {
                // The amount grows with the module number: module 3 of the root gives 20000 × 1 ×
                // 3 = 60000 and that of a sub-target 30000.
                Json d{{"HEDEF_ID", p.id},
                       {"MODUL", modul},
                       {"MODUL_ADI", ad},
                       {"ADI", std::string(p.ad) + " - " + ad},
                       {"HEDEFLENEN_TUTAR", 20000.0 * p.carpan * modul},
                       {"BASLANGIC_TARIHI", gun(p.bas)},
                       {"BITIS_TARIHI", gun(p.bit)}};
                // Only module 3 carries item targets: 100 and 40 pieces for the root, 50 and 20
                // for a sub-target. The codes must equal items' CODE values, since the sold
                // quantity is asked for by code.
                if (modul == 3)
                    d["MalzemeListesi"] = Json::array({Json{{"MALZEME_BILGISI", "URN-001"}, {"BIRIM_ID", 1}, {"ADI", "Rize Çayı 1000 gr"},
                                                            {"HEDEFLENEN_MIKTAR", 100.0 * p.carpan}},
                                                       Json{{"MALZEME_BILGISI", "URN-002"}, {"BIRIM_ID", 1}, {"ADI", "Türk Kahvesi 100 gr"},
                                                            {"HEDEFLENEN_MIKTAR", 40.0 * p.carpan}}});
                detaylar.push_back(std::move(d));
            }
            l.push_back(Json{{"Hedef", {{"HEDEF_ID", p.id}, {"PARENT_ID", p.ust}, {"ADI", p.ad},
                                        {"BASLANGIC_TARIHI", gun(p.bas)}, {"BITIS_TARIHI", gun(p.bit)}}},
                             {"Detaylar", std::move(detaylar)}});
        }
        return basarili(l);
    });
    // The quantity of an item sold in the period (the sample invoices' lines).
    s.ekle("/PlasiyerHedef/MalzemeBazliRapor", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        if (!bas.isValid() || !bit.isValid() || !i.alanVar(QStringLiteral("malzemeBilgisi")))
            return hata(QStringLiteral("malzemeBilgisi, tarih1 ve tarih2 gerekli."));
        // Stays 0 when no item has the code, so an unknown item looks like one that didn't sell.
        // The code has to match exactly, including upper and lower case.
        double miktar = 0;
        for (const Json &m : s.veritabani().kayitlar("malzeme"))
            if (Demo::metin(m, "CODE") == i.alan(QStringLiteral("malzemeBilgisi")))
                miktar = satilan(Demo::tamsayi(m, "LOGICALREF", 0), bas, bit, nullptr);
        return basarili(Json{{"ToplamMiktar", miktar}});
    });
    // The day's movements also answer the targets' form (no modules, no search text): the
    // ERP's orders, cheques, sales invoices and purchases of the period, by module number
    // and transaction code.
    {
        // Taken before the route is added again below, since afterwards the entry would hold the
        // new handler. The lookup key is in lower case, unlike the path given to ekle.
        DemoSunucu::Isleyici onceki = s.m_rotalar[QByteArray("/raporlar/gunsonu")].isle;
        s.ekle("/Raporlar/GunSonu", "POST", true, [onceki](const DemoSunucu::Istek &i) {
            // The form decides who answers: with a module list or a search text the earlier
            // handler does, otherwise the table below. If there was no earlier handler, such a
            // request gets an error reply.
            if (i.alanVar(QStringLiteral("moduleNrList")) || i.alanVar(QStringLiteral("aranan")))
                return onceki ? onceki(i) : hata(QStringLiteral("Gün sonu okunamadı."));
            // The first day's field is named tarih here, not tarih1 as in the other reports.
            const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih")).left(10), Qt::ISODate);
            const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
            if (!bas.isValid() || !bit.isValid())
                return hata(QStringLiteral("tarih ve tarih2 gerekli."));
            struct Hareket
            {
                int gunOnce, modulNr, trCode;
                double tutar;
            };
            // The ages reach from 1 to 120 days, so a longer period brings more rows. A thirty day
            // period up to today takes seven of the eleven.
            static const Hareket l[] = {{2, 1, -1, 12500}, {15, 1, -1, 8300},  {40, 1, -1, 9100},  {3, 4, 37, 6000},
                                        {70, 4, 38, 4000}, {1, 3, 8, 21000},   {20, 3, 7, 3450.5}, {90, 3, 8, 15800},
                                        {5, 4, 1, 18000},  {120, 4, 1, 22000}, {10, 5, 3, 999}};
            Json rows = Json::array();
            for (const Hareket &h : l) {
                const QDate g = QDate::currentDate().addDays(-h.gunOnce);
                if (g < bas || g > bit)
                    continue;
                // The amount is a text with two decimals and a comma, so 3450.5 goes out as
                // "3450,50". The time is the same ten o'clock for each row.
                rows.push_back(Json{{"MODULENR", h.modulNr}, {"TRCODE", h.trCode},
                                    {"AMOUNT", toStd(QString::number(h.tutar, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')))},
                                    {"DATE_", toStd(g.toString(Qt::ISODate)) + "T10:00:00"}});
            }
            return basarili(rows);
        });
    }
}
