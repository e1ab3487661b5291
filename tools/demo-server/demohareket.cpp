/*
 * Answers two customer calls with made-up movements worked out from the sample items, and writes
 * nothing to the database. The figures come from tohum, which mixes the customer's number, the
 * item's number and a step, so the same customer sees the same amounts on each call. The first
 * route walks the items, joins each to its unit and price, and adds either month totals or past
 * lines. The second builds invoices and cash receipts counted back from today. Both handlers hold
 * a reference to the server and read its tables anew on each request.
 */
#include "demohareket.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Demo::hata;
using Demo::metin;
using Demo::sayi;
using Demo::tamsayi;
using Demo::tamsayiAlan;


std::string an(const QDateTime &t) { return toStd(t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))); }

// A moment sent as "yyyy-MM-dd HH:mm:ss.zzz" (or a date alone).
QDateTime okunan(const QString &metin)
{
    // The cut at 23 characters is the exact length of the pattern, so further fraction digits
    // don't make the parse fail.
    QDateTime t = QDateTime::fromString(metin.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Text without milliseconds lands here too: "2026-03-05 14:30:00" becomes midnight of that
    // day. If the date can't be read either, the result is invalid, which the caller has to test.
    if (!t.isValid())
        t = QDateTime(QDate::fromString(metin.left(10), Qt::ISODate), QTime(0, 0));
    return t;
}

// The sample item's main unit row, as the item view holds it.
Json urunSatiri(const Json &m, const Json &birimler, const Json &malzemeBirimleri)
{
    // Joins three tables: the item to its unit links by ITEMREF, then each link to its unit row by
    // UNITLINEREF. The first link whose unit row exists decides the result.
    const qint64 ref = tamsayiAlan(m, "LOGICALREF").value_or(-1);
    Json kart = m;
    for (const Json &u : malzemeBirimleri) {
        if (tamsayiAlan(u, "ITEMREF") != ref)
            continue;
        const qint64 satirRef = tamsayiAlan(u, "UNITLINEREF").value_or(-1);
        for (const Json &b : birimler)
            if (tamsayiAlan(b, "LOGICALREF") == satirRef) {
                // Written into a copy of the item, so the reply keeps the item's own fields beside
                // the unit's.
                kart["UNITLINEREF"] = satirRef;
                kart["UNIT_BARCODE"] = toStd(metin(u, "UNIT_BARCODE"));
                kart["ITEMUNIT_CONVFACT1"] = sayi(u, "CONVFACT1", 1.0);
                kart["ITEMUNIT_CONVFACT2"] = sayi(u, "CONVFACT2", 1.0);
                kart["UNITLINE_CODE"] = toStd(metin(b, "CODE"));
                kart["UNITLINE_NAME"] = toStd(metin(b, "NAME"));
                kart["MAINUNIT"] = tamsayiAlan(b, "MAINUNIT").value_or(0);
                kart["VARIANTREF"] = 0;
                return kart;
            }
    }
    // A null value means no unit was found; the caller tests is_object() and leaves the item out.
    return Json();
}

// The item's general sales price.
double fiyati(const Json &fiyatlar, qint64 ref)
{
    // The first row that matches wins, so the table's order matters if an item has several such
    // prices.
    for (const Json &f : fiyatlar)
        if (tamsayiAlan(f, "CARDREF") == ref && tamsayiAlan(f, "PTYPE") == 2)
            return sayi(f, "PRICE");
    // An item without a price still gets a figure, so its amounts don't come out as zero.
    return 10.0;
}

// A small fixed sequence from two numbers, for figures that look lived in.
int tohum(qint64 a, qint64 b, int n) { return int(((a * 31 + b * 17 + n * 7) % 97 + 97) % 97); }

} // namespace

void DemoHareket::kur(DemoSunucu &s)
{
    s.ekle("/Musteri/MusteriBazliSonIslemler", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto cari = tamsayi(i.alan(QStringLiteral("cari_id")));
        const auto tur = tamsayi(i.alan(QStringLiteral("islem_turu")));
        // A missing or unreadable limit becomes 100. Zero or less gives an empty list, because the
        // size test in the loop then stops at the first item.
        const qint64 sinir = tamsayi(i.alan(QStringLiteral("satir_sayisi"))).value_or(100);
        const QDateTime t1 = okunan(i.alan(QStringLiteral("tarih1"))), t2 = okunan(i.alan(QStringLiteral("tarih2")));
        // cari and tur are dereferenced and the dates subtracted below, so all four must be
        // present before going on.
        if (!cari || !tur || !t1.isValid() || !t2.isValid())
            return hata(QStringLiteral("cari_id, islem_turu, tarih1 ve tarih2 gerekli."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed().toLower();
        const Json birimler = s.m_db.kayitlar("birim"), malzemeBirimleri = s.m_db.kayitlar("malzeme_birim"),
                   fiyatlar = s.m_db.kayitlar("fiyat");
        // This is the divisor of the day offsets below, so it is kept at 1 or more. A range within
        // one day, or a reversed one, puts all lines on tarih2.
        const qint64 gunler = std::max<qint64>(1, t1.daysTo(t2));
        Json liste = Json::array();
        for (const Json &m : s.m_db.kayitlar("malzeme")) {
            // Counts the items already accepted, not those looked at, so skipped items don't use
            // up the limit.
            if (qint64(liste.size()) >= sinir)
                break;
            const qint64 ref = tamsayiAlan(m, "LOGICALREF").value_or(-1);
            if (!aranan.isEmpty() && !metin(m, "NAME").toLower().contains(aranan)
                && !metin(m, "CODE").toLower().contains(aranan))
                continue;
            // Not every customer bought every item.
            if (tohum(*cari, ref, 0) % 3 == 0)
                continue;
            Json satir = urunSatiri(m, birimler, malzemeBirimleri);
            if (!satir.is_object())
                continue;
            const double fiyat = fiyati(fiyatlar, ref);
            // Kind 6 gets one column per month and their sum; any other kind falls through to the
            // DETAILS lines.
            if (*tur == 6) {
                // The names are the reply's column keys and the index is the month, so the order
                // must stay January to December.
                static constexpr std::array<const char *, 12> aylar{"OCAK",   "SUBAT",   "MART",  "NISAN",
                                                                    "MAYIS",  "HAZIRAN", "TEMMUZ", "AGUSTOS",
                                                                    "EYLUL",  "EKIM",    "KASIM", "ARALIK"};
                double toplam = 0;
                for (int ay = 0; ay < 12; ++ay) {
                    // Gives 0 to 24. For customer 1 and item 1001 tohum starts at 73 and grows by
                    // 7 modulo 97, so the first months are 73 % 25 = 23, 80 % 25 = 5 and 87 % 25 =
                    // 12.
                    const double v = double(tohum(*cari, ref, ay) % 25);
                    satir[aylar[size_t(ay)]] = v;
                    toplam += v;
                }
                satir["AY_TOPLAMLARI"] = toplam;
                liste.push_back(std::move(satir));
                continue;
            }
            Json detaylar = Json::array();
            // Between 2 and 6 lines: customer 1 and item 1001 give 80 % 5 = 0, so 2.
            const int adet = 2 + tohum(*cari, ref, 1) % 5;
            for (int n = 0; n < adet; ++n) {
                // The remainder keeps the offset between 0 and gunler - 1, so no line falls
                // outside a range given in order. For customer 1, item 1001 and 30 days, the first
                // line has 87 * 7 = 609, and 609 % 30 puts it 9 days before tarih2. The lines are
                // not sorted by date.
                const QDateTime tarih = t2.addDays(-((tohum(*cari, ref, n + 2) * 7 + n * 11) % gunler));
                // One of 0, 5, 10 or 15 percent.
                const double iskonto = (tohum(*cari, ref, n + 3) % 4) * 5.0;
                detaylar.push_back(Json{{"AMOUNT", double(1 + tohum(*cari, ref, n + 4) % 12)},
                                        {"PRICE", fiyat * (1.0 - 0.02 * (n % 3))},
                                        {"DOVIZ", "TL"},
                                        {"DISCOUNT", iskonto},
                                        {"DATE_", an(tarih)},
                                        {"SELECTED", false},
                                        {"CURRENCY", 160},
                                        {"INCVAT", 0}});
            }
            satir["DETAILS"] = std::move(detaylar);
            liste.push_back(std::move(satir));
        }
        return Demo::basarili(std::move(liste));
    });

    s.ekle("/Musteri/CariExtreDetayli", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto cari = tamsayi(i.alan(QStringLiteral("logo_cari_id")));
        if (!cari)
            return hata(QStringLiteral("logo_cari_id bir tamsayı olmalı."));
        const Json malzemeler = s.m_db.kayitlar("malzeme"), fiyatlar = s.m_db.kayitlar("fiyat");
        Json satirlar = Json::array();
        // A fixed hour keeps the statement's times the same throughout the day.
        const QDateTime bugun(QDate::currentDate(), QTime(10, 0));
        int no = 1;
        // Appends one movement. An empty kalemler marks it as having no item lines, which also
        // chooses its LINEEXP text.
        auto hareket = [&](int gunOnce, int trcode, const char *ad, double borc, double alacak, Json kalemler,
                           Json plan) {
            satirlar.push_back(Json{{"DATE_", an(bugun.addDays(-gunOnce))},
                                    {"TRANNO", "DM" + std::to_string(100000 + *cari * 10 + no++)},
                                    {"ISLEM_ADI", ad},
                                    {"LINEEXP", kalemler.empty() ? "Saha tahsilatı" : ""},
                                    {"TRCODE", trcode},
                                    {"TRCURR", 160},
                                    {"DEBIT", borc},
                                    {"CREDIT", alacak},
                                    {"DEBIT_CUR", borc},
                                    {"CREDIT_CUR", alacak},
                                    {"DOVIZ_SIMGE", "₺"},
                                    {"PAYTRANS_JSON", plan.dump()},
                                    {"DETAYLAR_JSON", kalemler.dump()}});
        };
        for (int f = 0; f < 4; ++f) {
            Json kalemler = Json::array();
            double toplam = 0;
            // The bound by the table's size keeps an item from appearing twice in one invoice, and
            // keeps the remainder below from dividing by zero when there are no items.
            for (size_t k = 0; k < malzemeler.size() && k < 3; ++k) {
                // Each invoice starts one item later and wraps round: with five items, the fourth
                // invoice takes indexes 3, 4 and 0.
                const Json &m = malzemeler[(size_t(f) + k) % malzemeler.size()];
                const qint64 ref = tamsayiAlan(m, "LOGICALREF").value_or(-1);
                const double miktar = double(1 + tohum(*cari, ref, f) % 10);
                const double fiyat = fiyati(fiyatlar, ref);
                const double kdv = sayi(m, "VAT", 10.0);
                const double oran = (tohum(*cari, ref, f + 1) % 3) * 5.0;
                // The net excludes VAT, while the invoice total includes it: 2 pieces at 100 with
                // 5 percent off and 10 percent VAT give a net of 190 and add 209.
                const double net = fiyat * miktar * (1 - oran / 100);
                toplam += net * (1 + kdv / 100);
                Json indirimler = Json::array();
                if (oran > 0)
                    indirimler.push_back(Json{{"INDIRIM_ORANI", oran}});
                kalemler.push_back(Json{{"ITEM_CODE", metin(m, "CODE").toStdString()},
                                        {"IS_DEFINITION", metin(m, "NAME").toStdString()},
                                        {"AMOUNT", miktar},
                                        {"UNIT_NAME", "Adet"},
                                        {"PRICE", fiyat},
                                        {"LINENET", net},
                                        {"VAT", kdv},
                                        {"VATINC", "0"},
                                        {"TRRATE", 1.0},
                                        {"LINETYPE", "0"},
                                        {"INDIRIM_SATIRLARI_JSON", indirimler.dump()}});
            }
            const Json plan = Json::array({Json{{"DATE_", an(bugun.addDays(30 - 20 * f))}}});
            // The total is rounded to two decimals once, after summing, so the lines' rounding
            // errors don't add up.
            hareket(70 - 20 * f, 38, "Toptan Satış Faturası", std::round(toplam * 100) / 100, 0.0, std::move(kalemler),
                    plan);
            hareket(60 - 20 * f, 1, "Nakit Tahsilat", 0.0, 500.0 + 100 * f, Json::array(), Json::array());
        }
        hareket(5, 0, "Açılış Fişi", 0.0, 0.0, Json::array(), Json::array());
        return Demo::basarili(std::move(satirlar));
    });
}
