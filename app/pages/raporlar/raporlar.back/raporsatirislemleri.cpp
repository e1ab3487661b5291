/*
 * Works out the rows a report shows from the row store its reply was read into: it leaves rows
 * out, adds computed fields, sums groups and spreads amounts over months. Columns are looked up by
 * name, a negative number meaning the reply lacks the field, and cells are then read by row and
 * column number. A result is a new store, closed with `sikistir` once its last row is written, or
 * the reply's store with columns added beside the places of the rows to show, or those places
 * alone. Where `sayiVarsa` or `sayiHucresi` reads a cell, a number held in a text counts like any
 * other.
 */
#include "raporsatirislemleri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevascii.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwcell.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

// A number written in a text, as the field readers read it. Kept out of the function
// below, which then stays small enough to be part of the loops over every row.
[[gnu::noinline]] std::optional<double> metindekiSayi(std::string_view metin)
{
    return QevAlan::ondalikMetinDahil(Json(std::string(metin)));
}

// A cell's number when it is one (an integer, a real, or a number in a text).
inline std::optional<double> sayiVarsa(const QevSatirDeposu &d, size_t satir, int sutun)
{
    // A column the reply lacks has a negative number; it is stopped here so that callers can pass
    // the result of `sutun` on unchecked.
    if (sutun < 0)
        return std::nullopt;
    const QevSatirDeposu::Hucre h = d.hucre(satir, sutun);
    switch (h.tur) {
    // A double holds whole numbers exactly only up to 2^53; `siparisHareketleri` keeps its integer
    // sums apart for that reason.
    case QevSatirDeposu::Tur::Tamsayi: return double(h.tamsayi);
    case QevSatirDeposu::Tur::Gercek: return h.gercek;
    case QevSatirDeposu::Tur::Metin: return metindekiSayi(h.metin);
    default: return std::nullopt;
    }
}

// The same, 0 when the cell holds no number.
inline double sayiHucresi(const QevSatirDeposu &d, size_t satir, int sutun) { return sayiVarsa(d, satir, sutun).value_or(0); }

} // namespace

namespace RaporSatirIslemleri {

// Keeps the places of the rows whose KALAN is not 0 and gathers the salesmen met on those rows
// only, so a salesman with nothing open does not appear among the choices. A reply without KALAN
// reads as 0 throughout and keeps no row.
AcikKalemler acikKalemler(const QevSatirDeposu &d)
{
    AcikKalemler a;
    const int kalan = d.sutun("KALAN"), ref = d.sutun("SALESMANREF"), ad = d.sutun("SALESMAN_NAME");
    std::unordered_map<std::string, bool> gorulen;
    a.yerler.reserve(d.satirSayisi());
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        if (sayiHucresi(d, i, kalan) == 0)
            continue;
        a.yerler.push_back(int(i));
        const Json r = ref >= 0 ? d.deger(i, ref) : Json();
        // The key is the reference's JSON text, so the number 5 and the text "5" are two salesmen.
        // The name comes from the first kept row of each reference; later spellings are ignored.
        if (gorulen.emplace(r.dump(), true).second)
            a.satisElemanlari.push_back(Json{{"SLSMAN_REF", r}, {"CLIENT_NAME", ad >= 0 ? d.deger(i, ad) : Json("")}});
    }
    // The choice for all salesmen carries -1 and comes last, after those found in the rows; it is
    // present even when no row was kept.
    a.satisElemanlari.push_back(Json{{"SLSMAN_REF", -1}, {"CLIENT_NAME", "Tümü"}});
    return a;
}

// Turns "05.03.2024" round into "2024-03-05" and counts whole days from `simdi` to that day's
// midnight: negative for a past day, positive for a coming one. At noon on 10 March 2024 that day
// is 5.5 days back and gives -5, while "12.03.2024" is 1.5 days ahead and gives 1.
qint64 gecenGun(const QString &ortalamaVade, const QDateTime &simdi)
{
    QStringList parcalar = ortalamaVade.split(QLatin1Char('.'));
    std::reverse(parcalar.begin(), parcalar.end());
    const QDate gun = QDate::fromString(parcalar.join(QLatin1Char('-')), QStringLiteral("yyyy-MM-dd"));
    // An empty or unreadable date gives 0, which is also what the present day gives; callers
    // cannot tell the two apart.
    if (!gun.isValid())
        return 0;
    const qint64 ms = simdi.msecsTo(QDateTime(gun, QTime(0, 0)));
    // Integer division cuts towards zero, so anything less than a full day on either side counts
    // as 0.
    return ms / (24LL * 3600 * 1000);
}

// Copies the customers' rows with GECEN_GUN worked out for each and closes the list with a
// "Toplamlar" row holding the six sums. The day counts are collected first and written after the
// copy, because the source store is read-only here.
std::shared_ptr<const QevSatirDeposu> vadeSatirlari(const QevSatirDeposu &d, const QDateTime &simdi)
{
    static const char *const tutarlar[] = {"Borc_Bakiyesi",   "Borc_Gunu_Gecen",   "Borc_Gunu_Gelmeyen",
                                           "Alacak_Bakiyesi", "Alacak_Gunu_Gecen", "Alacak_Gunu_gelmeyen"};
    double toplamlar[6] = {0, 0, 0, 0, 0, 0};
    int sutunlar[6];
    for (int t = 0; t < 6; ++t)
        sutunlar[t] = d.sutun(tutarlar[t]);
    const int ref = d.sutun("CARDREF"), vade = d.sutun("ORTALAMA_VADETARIHI");
    std::vector<uint32_t> yerler;
    std::vector<qint64> gunler;
    yerler.reserve(d.satirSayisi());
    gunler.reserve(d.satirSayisi());
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        for (int t = 0; t < 6; ++t)
            toplamlar[t] += sayiHucresi(d, i, sutunlar[t]);
        // -1 is the reference given to the totals row written below; leaving out the reply's rows
        // with it keeps that reference to one row of the result.
        if (ref >= 0 && QevAlan::tamSayiMetinDahil(d.deger(i, ref)) == -1)
            continue;
        yerler.push_back(uint32_t(i));
        const QString metin = vade >= 0 ? QevAlan::duzMetin(d.deger(i, vade)) : QString();
        // Pushed together with `yerler`, so entry k of both lists belongs to row k of the copied
        // store.
        gunler.push_back(gecenGun(metin, simdi));
    }
    // A GECEN_GUN of the reply is left out of the copy, so the column added next stands after the
    // other fields and holds only the values worked out here.
    auto yeni = QevSatirDeposu::secilenSatirlar(d, yerler, {"GECEN_GUN"});
    const int gecen = yeni->sutunEkle("GECEN_GUN");
    for (size_t k = 0; k < gunler.size(); ++k)
        yeni->hucreYaz(k, gecen, Json(gunler[k]));
    yeni->satirBasla();
    yeni->alanKoy("CARDREF", Json(-1));
    yeni->alanKoy("NAME", Json("Toplamlar"));
    for (int t = 0; t < 6; ++t)
        yeni->alanKoy(tutarlar[t], Json(toplamlar[t]));
    yeni->alanKoy("GECEN_GUN", Json(0));
    yeni->sikistir();
    return yeni;
}

// Works out BAKIYE as DEBIT minus CREDIT for each row, sums it, and lists the rows where it is not
// 0. Depending on where the reply has its own BAKIYE, the result is a copy with the zero rows gone
// or the full set of rows with the zero ones merely not listed; either way `yerler` counts within
// `satirlar`, so the two must be used together.
Bakiyeler bakiyeler(std::shared_ptr<const QevSatirDeposu> depo)
{
    Bakiyeler b;
    // No store is treated as an empty one, so the caller still gets a store that is not null, no
    // places and a sum of 0.
    if (!depo)
        depo = std::make_shared<QevSatirDeposu>();
    const int onceki = depo->sutun("BAKIYE");
    // True when BAKIYE exists but is not the last field. With five fields and BAKIYE at 2, 3
    // differs from 5 and the rows are copied; at 4, 5 equals 5 and the values can be written over
    // in place.
    if (onceki >= 0 && size_t(onceki) + 1 != depo->anahtarlar().size()) {
        // The reply's own BAKIYE gives way to the one worked out, after the row's other
        // fields: the kept rows are copied without it.
        const QevSatirDeposu &d = *depo;
        const int borc = d.sutun("DEBIT"), alacak = d.sutun("CREDIT");
        std::vector<uint32_t> yerler;
        std::vector<double> bakiyeler;
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            const double bakiye = sayiHucresi(d, i, borc) - sayiHucresi(d, i, alacak);
            b.toplam += bakiye;
            if (bakiye == 0)
                continue;
            yerler.push_back(uint32_t(i));
            bakiyeler.push_back(bakiye);
        }
        auto yeni = QevSatirDeposu::secilenSatirlar(d, yerler, {"BAKIYE"});
        const int s = yeni->sutunEkle("BAKIYE");
        for (size_t k = 0; k < bakiyeler.size(); ++k)
            yeni->gercekYaz(k, s, bakiyeler[k]);
        // The copy holds the non-zero rows alone, so the places are simply 0, 1, 2 and so on, not
        // the places in the reply.
        b.yerler.resize(bakiyeler.size());
        std::iota(b.yerler.begin(), b.yerler.end(), 0);
        b.satirlar = std::move(yeni);
        return b;
    }
    // BAKIYE last (new, or the reply's own in its place): written into the reply's rows.
    const std::shared_ptr<QevSatirDeposu> d = QevSatirGorunumu::genisletilebilir(std::move(depo));
    // The new column goes last, so the numbers of DEBIT and CREDIT stay right after it is added.
    const int borc = d->sutun("DEBIT"), alacak = d->sutun("CREDIT"), s = d->sutunEkle("BAKIYE");
    b.yerler.reserve(d->satirSayisi());
    for (size_t i = 0; i < d->satirSayisi(); ++i) {
        const double bakiye = sayiHucresi(*d, i, borc) - sayiHucresi(*d, i, alacak);
        d->gercekYaz(i, s, bakiye);
        b.toplam += bakiye;
        // The balance comes from one subtraction of two doubles, which is 0 exactly when both are
        // equal, so no tolerance is needed.
        if (bakiye != 0)
            b.yerler.push_back(int(i));
    }
    b.satirlar = d;
    return b;
}

// One pass assigns each row to a group and adds up `toplamAlani`; a second writes one row per
// group, in the order the groups were first met. The fields in `ilkAlanlar` are taken from the
// group's first row, so they are only meaningful when they are the same through the group.
std::shared_ptr<const QevSatirDeposu> grupla(const QevSatirDeposu &d, const std::string &grupAlani,
                                             const std::vector<std::string> &ilkAlanlar, const std::string &toplamAlani)
{
    struct Grup
    {
        size_t ilk;
        double toplam;
    };
    std::vector<Grup> gruplar;
    // A text key is a view into the store's own text; any other value's key is its JSON
    // text, kept here while the views into it are used.
    std::unordered_map<std::string_view, size_t> yerler;
    // A deque does not move its elements when it grows at the end. In a vector, short strings
    // would move with their characters and leave the map's views pointing at freed memory.
    std::deque<std::string> digerAnahtarlar;
    const int g = d.sutun(grupAlani), t = d.sutun(toplamAlani);
    Json deger;
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        // Stays empty when the reply lacks the group field, which puts all rows into a single
        // group.
        std::string_view anahtar;
        if (g >= 0) {
            const QevSatirDeposu::Hucre h = d.hucre(i, g);
            if (h.tur == QevSatirDeposu::Tur::Metin) {
                anahtar = h.metin;
            } else {
                d.degerYaz(i, g, deger);
                digerAnahtarlar.push_back(deger.dump());
                // A text is keyed without quotes and a number by its digits, so the text "5" and
                // the number 5 fall into the same group here.
                anahtar = digerAnahtarlar.back();
            }
        }
        // The size before the push is the place the new group will take; for a key already known
        // the map keeps the earlier place and the value passed is ignored.
        auto [it, yeni] = yerler.try_emplace(anahtar, gruplar.size());
        if (yeni)
            gruplar.push_back({i, 0});
        gruplar[it->second].toplam += sayiHucresi(d, i, t);
    }
    auto cikan = std::make_shared<QevSatirDeposu>();
    std::vector<int> ilkSutunlar;
    for (const std::string &a : ilkAlanlar)
        ilkSutunlar.push_back(d.sutun(a));
    for (const Grup &gr : gruplar) {
        cikan->satirBasla();
        for (size_t k = 0; k < ilkAlanlar.size(); ++k) {
            // A text or a number goes over as it is; another value through its JSON.
            const QevSatirDeposu::Hucre h = d.hucre(gr.ilk, ilkSutunlar[k]);
            switch (h.tur) {
            // A field the first row does not have is left out of the group's row as well, not
            // written as null.
            case QevSatirDeposu::Tur::Yok: break;
            case QevSatirDeposu::Tur::Metin: cikan->metinAlaniKoy(ilkAlanlar[k], h.metin); break;
            case QevSatirDeposu::Tur::Tamsayi: cikan->tamsayiAlaniKoy(ilkAlanlar[k], h.tamsayi); break;
            case QevSatirDeposu::Tur::Gercek: cikan->gercekAlaniKoy(ilkAlanlar[k], h.gercek); break;
            default:
                d.degerYaz(gr.ilk, ilkSutunlar[k], deger);
                cikan->alanKoy(ilkAlanlar[k], deger);
            }
        }
        cikan->gercekAlaniKoy(toplamAlani, gr.toplam);
    }
    cikan->sikistir();
    return cikan;
}

// The balance sum of a group read from the store's cells, as the shared summary reads it
// from the rows: none when a BAKIYE is neither a number nor missing/null.
static std::optional<double> depodanBakiyeToplami(const QevSatirDeposu &d, const std::vector<int> &yerler)
{
    const int b = d.sutun("BAKIYE");
    double toplam = 0;
    // Without a BAKIYE column each row counts as missing it, so the sum is 0 and not "none".
    if (b < 0)
        return toplam;
    for (int i : yerler) {
        const QevSatirDeposu::Hucre h = d.hucre(size_t(i), b);
        if (h.tur == QevSatirDeposu::Tur::Yok || h.tur == QevSatirDeposu::Tur::Null)
            continue;
        if (h.tur == QevSatirDeposu::Tur::Tamsayi)
            toplam += double(h.tamsayi);
        else if (h.tur == QevSatirDeposu::Tur::Gercek)
            toplam += h.gercek;
        else
            return std::nullopt;
    }
    return toplam;
}

// Returns the function that makes a group's heading. It holds its own copy of `ozet`, so it can
// outlive this call. A group backed by a store takes its texts from the first row and its sum from
// the cells; a group of maps is summed by `ozet` itself.
std::function<QwGrupBasligi(const GroupItemModel &)> bakiyeGrupOzeti(const QString &alan)
{
    const Ortak::GrupOzetiKurucu ozet = Ortak::customGroupWidgetToplamBilgisi(alan);
    // The line is drawn by the table: the value in the plain weight at the start, the sum
    // at the end. Over the report's row store the first row is enough as a map (the table
    // gives the first row alone): the sum reads the group's cells in the store.
    return [ozet](const GroupItemModel &grup) -> QwGrupBasligi {
        std::optional<Ortak::GrupToplamBilgisi> o;
        if (grup.depo) {
            o = ozet(grup.rows);
            const std::optional<double> toplam = depodanBakiyeToplami(*grup.depo, grup.yerler);
            // `ozet` has seen the first row alone, so the amount in its `sag` is replaced by the
            // sum over the whole group. If either part is missing the summary is dropped, so that
            // one row's amount is not shown as the group's.
            if (o && toplam)
                o->sag = Ortak::formatMoney(*toplam);
            else
                o.reset();
        } else if (grup.rows.size() >= size_t(grup.count)) {
            o = ozet(grup.rows);
        }
        QwGrupBasligi b;
        // The plain heading is the column's title and the group's key, as in "Title : key"; the
        // title is empty when the group has no column.
        if (!o) {
            b.metin = (grup.column ? grup.column->header : QString()) + QStringLiteral(" : ") + grup.key;
            return b;
        }
        b.metin = o->sol;
        b.ozet = o->sag;
        b.ozetKalinligi = o->sagKalinlik;
        b.metinKalin = false;
        return b;
    };
}

} // namespace RaporSatirIslemleri

namespace RaporSatirIslemleri {

double sayi(const QevSatirDeposu &d, size_t satir, int sutun) { return sayiHucresi(d, satir, sutun); }

// Copies the rows field by field and calls `ekle` at the end of each one, while that row of the
// new store is still open. `ekle` gets the source store and the source row to read from, and
// should only put fields on the open row.
std::shared_ptr<const QevSatirDeposu> alanlarEkle(const QevSatirDeposu &d, const std::vector<std::string> &eklenenler,
                                                  const SatirEki &ekle)
{
    auto yeni = std::make_shared<QevSatirDeposu>();
    const auto &anahtarlar = d.anahtarlar();
    std::vector<bool> atla(anahtarlar.size(), false);
    // Fields about to be added are not copied, so a reply's own field of the same name gives way
    // and the added ones come after the rest.
    for (size_t k = 0; k < anahtarlar.size(); ++k)
        atla[k] = std::find(eklenenler.begin(), eklenenler.end(), anahtarlar[k]) != eklenenler.end();
    Json deger;
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        yeni->satirBasla();
        for (size_t k = 0; k < anahtarlar.size(); ++k) {
            // An absent cell is passed over so that it stays absent in the copy and does not turn
            // into a null.
            if (atla[k] || !d.hucre(i, int(k)).var())
                continue;
            d.degerYaz(i, int(k), deger);
            yeni->alanKoy(anahtarlar[k], deger);
        }
        ekle(d, i, *yeni);
    }
    yeni->sikistir();
    return yeni;
}

// Adds the unpaid rest and the way of payment: TUTAR 1000 with TOPLAM_ODENEN 250 gives KALAN 750,
// and PARTIAL_ equal to 1 gives "Parçalı". The column numbers caught by the lambda are those of
// `depo`, which `alanlarEkle` hands back as `d`; they do not hold for the store being written.
std::shared_ptr<const QevSatirDeposu> parcaliCekSenet(const QevSatirDeposu &depo)
{
    const int tutar = depo.sutun("TUTAR"), odenen = depo.sutun("TOPLAM_ODENEN"), parcali = depo.sutun("PARTIAL_");
    const Json parcaliMetni = QString::fromUtf8("Parçalı").toStdString(), normal = "Normal";
    return alanlarEkle(depo, {"KALAN", "ODEME_SEKLI"}, [=](const QevSatirDeposu &d, size_t i, QevSatirDeposu &h) {
        h.alanKoy("KALAN", Json(sayiHucresi(d, i, tutar) - sayiHucresi(d, i, odenen)));
        h.alanKoy("ODEME_SEKLI", sayiHucresi(d, i, parcali) == 1 ? parcaliMetni : normal);
    });
}

std::shared_ptr<const QevSatirDeposu> parcaliOdemeler(const QevSatirDeposu &depo)
{
    const int tur = depo.sutun("PAYTYPE"), kasa = depo.sutun("KASA"), banka = depo.sutun("BANKA");
    return alanlarEkle(depo, {"KASA_BANKA"}, [=](const QevSatirDeposu &d, size_t i, QevSatirDeposu &h) {
        // PAYTYPE above 1 takes the bank's name; 0, 1 and a missing or unreadable PAYTYPE take the
        // cash box's.
        const int s = sayiHucresi(d, i, tur) > 1 ? banka : kasa;
        h.alanKoy("KASA_BANKA", s >= 0 && d.hucre(i, s).var() ? d.deger(i, s) : Json(""));
    });
}

// The order is January to December and carries meaning: `karlilikGrupla` uses the place in this
// list as the index into its twelve sums, and cuts the first two characters to get the column
// title, "A_Ocak" becoming "Ocak".
const std::vector<std::string> &ayAnahtarlari()
{
    static const std::vector<std::string> l = {"A_Ocak",   "A_Subat",   "A_Mart",  "A_Nisan", "A_Mayis", "A_Haziran",
                                               "A_Temmuz", "A_Agustos", "A_Eylul", "A_Ekim",  "A_Kasim", "A_Aralik"};
    return l;
}

// Each definition pairs a reply field with the column title shown for it: first the field grouped
// by, then those carried along from the group's first row. The last flag leaves the month columns
// out. The list is static, so the reference returned stays valid.
const KarlilikTanimi &karlilikTanimi(int id)
{
    static const std::vector<KarlilikTanimi> l = {
        {1, {"ITMSC_CODE", "Malzeme Kodu"}, {{"ITMSC_NAME", "Malzeme Açıklama"}}, false},
        {2, {"CLNTC_CODE", "Cari Kodu"}, {{"CLNTC_DEFINITION_", "Cari Ünvan"}, {"CLNTC_SPECODE", "Özel Kod"}}, false},
        {3,
         {"INVFC_FICHENO", "Fatura Numarası"},
         {{"CLNTC_CODE", "Cari Kodu"}, {"CLNTC_DEFINITION_", "Cari Ünvan"}, {"CLNTC_SPECODE", "Özel Kod"}, {"SLSMC_DEFINITION_", "Plasiyer"}},
         true},
        {4, {"SLSMC_CODE", "Plasiyer Kodu"}, {{"SLSMC_DEFINITION_", "Plasiyer"}}, false}};
    for (const KarlilikTanimi &t : l)
        if (t.id == id)
            return t;
    // An unknown id gets the first definition, so callers need no check for a missing one.
    return l.front();
}

namespace {

// A month value as money input: a number rounded to the setting's decimals, a text with a
// comma or a point read the same way, anything else 0.
double ayDegeri(const QevSatirDeposu &d, size_t i, int s, double carpan)
{
    if (s < 0)
        return 0;
    const QevSatirDeposu::Hucre h = d.hucre(i, s);
    double v = 0;
    switch (h.tur) {
    // A whole number has no decimals to round and is returned at once.
    case QevSatirDeposu::Tur::Tamsayi: return double(h.tamsayi);
    case QevSatirDeposu::Tur::Gercek: v = h.gercek; break;
    case QevSatirDeposu::Tur::Metin: {
        std::string_view m = h.metin;
        while (!m.empty() && Ascii::isSpace(m.front()))
            m.remove_prefix(1);
        while (!m.empty() && Ascii::isSpace(m.back()))
            m.remove_suffix(1);
        char tampon[64];
        // Texts of 64 characters or more do not fit the buffer and count as 0, as does a blank
        // one.
        if (m.empty() || m.size() >= sizeof tampon)
            return 0;
        size_t n = 0;
        for (char c : m)
            tampon[n++] = c == ',' ? '.' : c;
        // `std::from_chars` does not accept a leading plus sign, so it is stepped over.
        const char *bas = tampon[0] == '+' ? tampon + 1 : tampon;
        const auto [son, hata] = std::from_chars(bas, tampon + n, v);
        // The whole text must be read. "12,5" becomes "12.5" and passes; "1.234,50" becomes
        // "1.234.50", reading stops at the second point and the value counts as 0.
        if (hata != std::errc() || son != tampon + n)
            return 0;
        break;
    }
    default: return 0;
    }
    // With two decimals `carpan` is 100, so 12.346 becomes 1234.6, is rounded to 1235 and returns
    // as 12.35.
    return std::round(v * carpan) / carpan;
}

} // namespace

// Groups the rows by the definition's first field and adds up the twelve months for each group.
// The result's field names are the column titles themselves, not the reply's names.
std::shared_ptr<const QevSatirDeposu> karlilikGrupla(const QevSatirDeposu &d, const KarlilikTanimi &t)
{
    const int grup = d.sutun(t.grup.first);
    std::vector<int> anahtar;
    for (const auto &a : t.anahtarlar)
        anahtar.push_back(d.sutun(a.first));
    std::vector<int> aylar;
    for (const std::string &a : ayAnahtarlari())
        aylar.push_back(d.sutun(a));
    const double carpan = std::pow(10.0, Ortak::ondalikHaneSayisi());
    struct Grup
    {
        size_t ilk;
        std::array<double, 12> ay{};
    };
    std::vector<Grup> gruplar;
    std::unordered_map<std::string, size_t> yerler;
    std::string anahtarMetni;
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        const QevSatirDeposu::Hucre h = grup >= 0 ? d.hucre(i, grup) : QevSatirDeposu::Hucre{};
        // The key begins with a digit for the cell's kind, which keeps the text "5" apart from the
        // number 5, and a missing cell apart from a null one.
        anahtarMetni.assign(1, char('0' + int(h.tur)));
        if (h.tur == QevSatirDeposu::Tur::Metin)
            anahtarMetni.append(h.metin);
        else if (h.tur == QevSatirDeposu::Tur::Tamsayi)
            anahtarMetni.append(std::to_string(h.tamsayi));
        else if (h.tur != QevSatirDeposu::Tur::Yok && h.tur != QevSatirDeposu::Tur::Null)
            anahtarMetni.append(d.deger(i, grup).dump());
        auto [it, yeni] = yerler.try_emplace(anahtarMetni, gruplar.size());
        if (yeni)
            gruplar.push_back(Grup{i, {}});
        // Taken only after the push above, because growing the vector may move the groups and
        // would leave an earlier reference dangling.
        Grup &g = gruplar[it->second];
        for (size_t a = 0; a < 12; ++a)
            g.ay[a] += ayDegeri(d, i, aylar[a], carpan);
    }
    auto sonuc = std::make_shared<QevSatirDeposu>();
    for (const Grup &g : gruplar) {
        sonuc->satirBasla();
        sonuc->alanKoy(t.grup.second, grup >= 0 ? d.deger(g.ilk, grup) : Json());
        for (size_t k = 0; k < anahtar.size(); ++k)
            sonuc->alanKoy(t.anahtarlar[k].second, anahtar[k] >= 0 ? d.deger(g.ilk, anahtar[k]) : Json());
        double toplam = 0;
        for (size_t a = 0; a < 12; ++a) {
            // The total is built from the months even when their columns are left out, so a
            // definition without months still gets its Toplam.
            toplam += g.ay[a];
            if (!t.aylarYok)
                sonuc->alanKoy(ayAnahtarlari()[a].substr(2), Json(g.ay[a]));
        }
        sonuc->alanKoy("Toplam", Json(toplam));
    }
    sonuc->sikistir();
    return sonuc;
}

} // namespace RaporSatirIslemleri

namespace RaporSatirIslemleri {

// Pairs the field name of a month with its title. `aylikPivot` writes its twelve sums by place in
// this list, so the order must stay January to December.
const std::vector<std::pair<std::string, QString>> &aylar()
{
    static const std::vector<std::pair<std::string, QString>> l = {
        {"OCAK", QStringLiteral("Ocak")},       {"SUBAT", QStringLiteral("Şubat")},  {"MART", QStringLiteral("Mart")},
        {"NISAN", QStringLiteral("Nisan")},     {"MAYIS", QStringLiteral("Mayıs")},  {"HAZIRAN", QStringLiteral("Haziran")},
        {"TEMMUZ", QStringLiteral("Temmuz")},   {"AGUSTOS", QStringLiteral("Ağustos")}, {"EYLUL", QStringLiteral("Eylül")},
        {"EKIM", QStringLiteral("Ekim")},       {"KASIM", QStringLiteral("Kasım")},  {"ARALIK", QStringLiteral("Aralık")}};
    return l;
}

// Turns rows holding one month's amount each into one row per group with twelve month fields and a
// total. `mod` decides both the field grouped by and the fields that describe the group; the two
// choices must be kept in step.
std::shared_ptr<const QevSatirDeposu> aylikPivot(const QevSatirDeposu &d, int mod,
                                                 const std::unordered_map<qint64, QString> &satisElemanlari)
{
    // Mode 3 groups by salesman, 4 and 5 by customer, any other by item code.
    const char *anahtar = mod == 3 ? "SALESMANREF" : (mod == 4 || mod == 5) ? "CLIENT_DEF" : "CODE";
    const int grup = d.sutun(anahtar), tutar = d.sutun("LINENET"), ay = d.sutun("MONTH_");
    struct Grup
    {
        size_t ilk;
        double toplam = 0;
        std::array<double, 12> ay{};
    };
    std::vector<Grup> gruplar;
    std::unordered_map<std::string, size_t> yerler;
    std::string k;
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        const QevSatirDeposu::Hucre h = grup >= 0 ? d.hucre(i, grup) : QevSatirDeposu::Hucre{};
        // The kind's digit comes first, as in `karlilikGrupla`. Cells that are not a text, an
        // integer or a real add nothing to it, so all cells of one such kind share a group.
        k.assign(1, char('0' + int(h.tur)));
        if (h.tur == QevSatirDeposu::Tur::Metin)
            k.append(h.metin);
        else if (h.tur == QevSatirDeposu::Tur::Tamsayi)
            k.append(std::to_string(h.tamsayi));
        else if (h.tur == QevSatirDeposu::Tur::Gercek)
            k.append(std::to_string(h.gercek));
        auto [it, yeni] = yerler.try_emplace(k, gruplar.size());
        if (yeni)
            gruplar.push_back(Grup{i});
        Grup &g = gruplar[it->second];
        const double v = sayiHucresi(d, i, tutar);
        g.toplam += v;
        const qint64 a = ay >= 0 ? qint64(sayiHucresi(d, i, ay)) : 0;
        // Month 3 goes to index 2. An amount whose month is missing or outside 1 to 12 is in the
        // total alone, so LINENET can differ from the sum of the months.
        if (a >= 1 && a <= 12)
            g.ay[size_t(a - 1)] += v;
    }
    auto metin = [&d](size_t i, const char *alan) {
        const int s = d.sutun(alan);
        return s >= 0 && d.hucre(i, s).var() && d.hucre(i, s).tur != QevSatirDeposu::Tur::Null ? d.deger(i, s) : Json("");
    };
    auto sonuc = std::make_shared<QevSatirDeposu>();
    for (const Grup &g : gruplar) {
        sonuc->satirBasla();
        if (mod == 3) {
            const int s = d.sutun("SALESMANREF");
            // A row without the reference looks up -1. When the map has no such salesman the name
            // is written as an empty text.
            const qint64 ref = s >= 0 && d.hucre(g.ilk, s).var() ? qint64(sayiHucresi(d, g.ilk, s)) : -1;
            const auto it = satisElemanlari.find(ref);
            sonuc->alanKoy("SATIS_ELEMANI", Json(toStd(it == satisElemanlari.end() ? QString() : it->second)));
        } else if (mod == 4 || mod == 5) {
            sonuc->alanKoy("CARI", metin(g.ilk, "CLIENT_DEF"));
        } else {
            sonuc->alanKoy("IS_DEFINITION", metin(g.ilk, "IS_DEFINITION"));
            sonuc->alanKoy("SPECODE", metin(g.ilk, "ITEM_SPECODE"));
            const int s = d.sutun("SOURCEINDEX");
            sonuc->alanKoy("SOURCEINDEX", s >= 0 && d.hucre(g.ilk, s).var() ? d.deger(g.ilk, s) : Json());
            sonuc->alanKoy("AMBAR", Json(""));
        }
        sonuc->alanKoy("LINENET", Json(g.toplam));
        for (size_t a = 0; a < 12; ++a)
            sonuc->alanKoy(aylar()[a].first, Json(g.ay[a]));
    }
    sonuc->sikistir();
    return sonuc;
}

} // namespace RaporSatirIslemleri

#include <simdjson.h>

namespace {

// The text of a rate as it reads: 10 for 10 and 10.0, 12.5 for 12.5.
void oranYaz(double v, std::string &hedef)
{
    // The shortest text that reads back as the same double takes at most 24 characters, so the
    // buffer is large enough.
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    hedef.append(b, r.ptr);
}

// Parser and buffer are members so that one object can serve many rows without allocating anew
// each time. Each call overwrites both, so an object must not be used by two threads at once; the
// text returned is a string of its own and stays valid.
struct Indirimler
{
    simdjson::ondemand::parser parser;
    std::string tampon;

    // "%10 + %5" for the list's INDIRIM_ORANI; empty for an empty or unreadable list.
    std::string metin(std::string_view json)
    {
        std::string sonuc;
        if (json.empty())
            return sonuc;
        tampon.assign(json);
        // simdjson may read some bytes past the end of the text, so the buffer must have that much
        // room behind it; the capacity passed below tells the parser that it does.
        tampon.reserve(json.size() + simdjson::SIMDJSON_PADDING);
        simdjson::ondemand::document doc;
        if (parser.iterate(simdjson::padded_string_view(tampon.data(), json.size(), tampon.capacity())).get(doc))
            return sonuc;
        simdjson::ondemand::array liste;
        if (doc.get_array().get(liste))
            return sonuc;
        for (auto oge : liste) {
            simdjson::ondemand::object o;
            // An element that is not an object empties the whole result, so a list is not shown
            // with some of its discounts silently missing.
            if (oge.get_object().get(o))
                return {};
            simdjson::ondemand::value oran;
            // An element without the field is only passed over: rates 10 and 5 with such an
            // element between them still give "%10 + %5".
            if (o.find_field_unordered("INDIRIM_ORANI").get(oran))
                continue;
            std::string parca = "%";
            simdjson::ondemand::number_type tur;
            if (oran.get_number_type().get(tur) == simdjson::SUCCESS) {
                if (tur == simdjson::ondemand::number_type::floating_point_number) {
                    double d = 0;
                    if (oran.get_double().get(d))
                        return {};
                    oranYaz(d, parca);
                } else {
                    int64_t n = 0;
                    // A whole number outside the signed 64-bit range fails here and is read as a
                    // real instead.
                    if (oran.get_int64().get(n)) {
                        double d = 0;
                        if (oran.get_double().get(d))
                            return {};
                        oranYaz(d, parca);
                    } else {
                        parca += std::to_string(n);
                    }
                }
            } else {
                std::string_view t;
                // A rate written as a text is taken over as it stands; one that is neither number
                // nor text, such as null, empties the result.
                if (oran.get_string().get(t))
                    return {};
                parca.append(t);
            }
            if (!sonuc.empty())
                sonuc += " + ";
            sonuc += parca;
        }
        return sonuc;
    }
};


} // namespace

namespace RaporSatirIslemleri {

// Gathers order lines into one row per IS_CODE, in the order the codes first appear, with three
// quantities added up. Descriptive fields come from the first line of each code. The text keys are
// views into `d`, which is not changed while they are in use.
std::shared_ptr<const QevSatirDeposu> siparisHareketleri(const QevSatirDeposu &d)
{
    static const char *const ilkler[] = {"IS_CODE", "IS_DEFINITION", "BIRIM_ADI", "TRCODE", "SOURCEINDEX"};
    static const char *const toplamlar[] = {"BEKLEYEN_MIKTAR", "AMOUNT", "SHIPPEDAMOUNT"};
    struct Grup
    {
        // Integers are summed apart from other numbers, so a quantity that came only as integers
        // goes out as an integer. The values 2 and 3 give the integer 5; with "1.5" among them the
        // result is the real 6.5.
        size_t ilk;
        double toplam[3] = {0, 0, 0};
        qint64 tam[3] = {0, 0, 0};
        bool kesirli[3] = {false, false, false};
    };
    std::vector<Grup> gruplar;
    // Codes as texts and codes of other kinds (a number is not the text of its digits).
    std::unordered_map<std::string_view, size_t> metinler;
    std::unordered_map<std::string, size_t> digerleri;
    const int kod = d.sutun("IS_CODE");
    int t[3];
    for (int k = 0; k < 3; ++k)
        t[k] = d.sutun(toplamlar[k]);
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        const QevSatirDeposu::Hucre h = kod >= 0 ? d.hucre(i, kod) : QevSatirDeposu::Hucre();
        size_t yer = gruplar.size();
        bool yeni = false;
        if (h.tur == QevSatirDeposu::Tur::Metin) {
            auto [it, y] = metinler.try_emplace(h.metin, gruplar.size());
            yer = it->second;
            yeni = y;
        } else {
            // A missing code has the empty string as its key, which no JSON text can equal, so
            // such lines form a group of their own.
            auto [it, y] = digerleri.try_emplace(h.var() ? d.deger(i, kod).dump() : std::string(), gruplar.size());
            yer = it->second;
            yeni = y;
        }
        if (yeni)
            gruplar.push_back(Grup{i});
        Grup &g = gruplar[yer];
        for (int k = 0; k < 3; ++k) {
            if (t[k] < 0)
                continue;
            const QevSatirDeposu::Hucre c = d.hucre(i, t[k]);
            if (c.tur == QevSatirDeposu::Tur::Tamsayi) {
                g.tam[k] += c.tamsayi;
            } else if (const auto v = sayiVarsa(d, i, t[k])) {
                g.toplam[k] += *v;
                g.kesirli[k] = true;
            }
        }
    }
    auto cikan = std::make_shared<QevSatirDeposu>();
    Json deger;
    for (const Grup &g : gruplar) {
        cikan->satirBasla();
        for (const char *a : ilkler) {
            const int s = d.sutun(a);
            if (s < 0 || !d.hucre(g.ilk, s).var())
                continue;
            d.degerYaz(g.ilk, s, deger);
            cikan->alanKoy(a, deger);
        }
        for (int k = 0; k < 3; ++k) {
            // A quantity the reply lacks ends here too and is written as the integer 0.
            if (g.kesirli[k])
                cikan->gercekAlaniKoy(toplamlar[k], g.toplam[k] + double(g.tam[k]));
            else
                cikan->tamsayiAlaniKoy(toplamlar[k], g.tam[k]);
        }
    }
    cikan->sikistir();
    return cikan;
}

// A text comes as it is, a missing or null cell as an empty string, and any other value as its
// JSON text, so the number 12 reads "12".
QString metin(const QevSatirDeposu &d, size_t i, int s)
{
    if (s < 0)
        return {};
    const QevSatirDeposu::Hucre h = d.hucre(i, s);
    if (h.tur == QevSatirDeposu::Tur::Metin)
        return QString::fromUtf8(h.metin.data(), qsizetype(h.metin.size()));
    if (!h.var() || h.tur == QevSatirDeposu::Tur::Null)
        return {};
    return QString::fromStdString(d.deger(i, s).dump());
}

QString indirimMetni(std::string_view indirimler)
{
    // Sets up a parser for a single text; `bekleyenSiparisler` keeps one `Indirimler` for all its
    // rows instead.
    Indirimler i;
    return QString::fromStdString(i.metin(indirimler));
}

// Adds eight ready-made display texts to the reply's store and returns a view of the lines to
// show. Lines with LINETYPE 2 remain in the store, without these texts, and are only left out of
// the view; a line without a LINETYPE is shown.
QevSatirGorunumu bekleyenSiparisler(std::shared_ptr<const QevSatirDeposu> depo)
{
    static const std::vector<std::string> eklenenler = {"SEVKEDILEBILIRLIK", "FIS_TURU", "MIKTAR_BILGI", "BEK_MIKTAR",
                                                        "BIRIM_FIYAT_BILGI", "INDIRIM_BILGI", "NET_FIYAT_BILGI",
                                                        "TOPLAM_AGIRLIK"};
    const std::shared_ptr<QevSatirDeposu> yeni = QevSatirGorunumu::genisletilebilir(std::move(depo));
    QevSatirDeposu &d = *yeni;
    const int tur = d.sutun("LINETYPE");
    std::vector<int> yerler;
    yerler.reserve(d.satirSayisi());
    for (size_t i = 0; i < d.satirSayisi(); ++i)
        if (sayiVarsa(d, i, tur).value_or(0) != 2)
            yerler.push_back(int(i));
    // A reply's own field under one of these names is written over, for the rows shown.
    int hedef[8];
    // `hedef[k]` is the column of `eklenenler[k]`, and the loop below writes by these fixed
    // indices; a change in the order of the names must be carried over there.
    for (int k = 0; k < 8; ++k)
        hedef[k] = d.sutunEkle(eklenenler[size_t(k)]);
    const int durum = d.sutun("STATUS"), trCode = d.sutun("TRCODE"), miktar = d.sutun("AMOUNT"),
              sevk = d.sutun("SHIPPEDAMOUNT"), birim = d.sutun("BIRIM_ADI"), fiyat = d.sutun("PRICE"),
              kdv = d.sutun("VATINC"), indirim = d.sutun("INDIRIM_SATIRLARI_JSON"), net = d.sutun("LINENET"),
              agirlik = d.sutun("UINFO8");
    const std::string_view oneri = "Öneri", sevkedilebilir = "Sevkedilebilir", sevkedilemez = "Sevkedilemez",
                           satinalma = "Satınalma", satis = "Satış", dahil = " (kdv dahil) ", haric = " (kdv hariç) ";
    Indirimler indirimler;
    std::string metin, birimAdi;
    // The money text of a number, straight into `metin` (no text of the program's own made).
    const auto para = [&metin](double v) {
        const QString q = Ortak::formatMoney(v);
        metin.clear();
        for (const QChar c : q) {
            // ASCII characters are copied one by one; at the first other character, such as a
            // currency sign, the text is started over through the UTF-8 conversion.
            if (c.unicode() >= 0x80) {
                metin = q.toStdString();
                return;
            }
            metin += char(c.unicode());
        }
    };
    for (const int y : yerler) {
        const size_t i = size_t(y);
        const double st = sayiVarsa(d, i, durum).value_or(0);
        // STATUS 1 is a proposal and 4 can be shipped; any other value, and a missing one, reads
        // as not shippable.
        d.metinYaz(i, hedef[0], st == 1 ? oneri : st == 4 ? sevkedilebilir : sevkedilemez);
        d.metinYaz(i, hedef[1], sayiVarsa(d, i, trCode).value_or(0) == 2 ? satinalma : satis);
        // The unit's name is copied out of the store because it is used after a text has been
        // written, when a view into the pool may no longer hold.
        birimAdi.clear();
        if (birim >= 0) {
            const QevSatirDeposu::Hucre b = d.hucre(i, birim);
            if (b.tur == QevSatirDeposu::Tur::Metin)
                birimAdi.assign(b.metin);
            else if (b.var() && b.tur != QevSatirDeposu::Tur::Null)
                birimAdi = d.deger(i, birim).dump();
        }
        const double m = sayiVarsa(d, i, miktar).value_or(0);
        para(m);
        metin += ' ';
        metin += birimAdi;
        d.metinYaz(i, hedef[2], metin);
        // The quantity still open is AMOUNT less SHIPPEDAMOUNT: 10 ordered and 4 shipped leave 6.
        para(m - sayiVarsa(d, i, sevk).value_or(0));
        metin += ' ';
        metin += birimAdi;
        d.metinYaz(i, hedef[3], metin);
        para(sayiVarsa(d, i, fiyat).value_or(0));
        metin += sayiVarsa(d, i, kdv).value_or(0) == 1 ? dahil : haric;
        d.metinYaz(i, hedef[4], metin);
        // A view into the pool, read whole before the next text moves the pool.
        std::string_view liste;
        if (indirim >= 0) {
            const QevSatirDeposu::Hucre h = d.hucre(i, indirim);
            if (h.tur == QevSatirDeposu::Tur::Metin || h.tur == QevSatirDeposu::Tur::Liste)
                liste = h.metin;
        }
        d.metinYaz(i, hedef[5], indirimler.metin(liste));
        const double n = sayiVarsa(d, i, net).value_or(0);
        // The net price of one unit is LINENET over AMOUNT, 250 for 10 giving 25; a quantity of 0
        // gives 0 and avoids the division.
        para(m != 0 ? n / m : 0.0);
        d.metinYaz(i, hedef[6], metin);
        // A missing AMOUNT counts as 1 here, not 0 as above, so the line then shows the weight of
        // one unit: UINFO8 of 2.5 gives 10 for an AMOUNT of 4 and 2.5 without one.
        para(sayiVarsa(d, i, agirlik).value_or(0) * sayiVarsa(d, i, miktar).value_or(1));
        d.metinYaz(i, hedef[7], metin);
    }
    return QevSatirGorunumu(yeni, std::move(yerler));
}

} // namespace RaporSatirIslemleri
