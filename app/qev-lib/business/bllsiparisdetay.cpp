/*
 * Prices document lines, adds them up into totals and VAT groups, and stores new or changed lines
 * in `M_ORDER_LINE`. Readings price each line with `satiriFiyatla` and sum the amounts in a
 * `Toplam`; the incremental methods keep those amounts so that one new line need not reprice the
 * rest. Additions take turns through one shared lock: `satirGirdisi` works out what makes two
 * lines equal, an equal line is raised instead of a second one stored, and stock and discount
 * checks come before the write. `SayimSatirlari` does this for a run of count lines, holding the
 * lock throughout and matching in memory.
 */
#include "bllsiparisdetay.h"
#include "satiryerlestirme.h"

#include "classes/qevalan.h"
#include "classes/qevkayitokuyucu.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsayibicimi.h"
#include "classes/qevsirakilidi.h"
#include "classes/qevsqlite.h"
#include "classes/rowsource.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_firma.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sqlite3.h>
#include <unordered_map>
#include <utility>

BllSiparisDetay::BllSiparisDetay() : BaseRepository("M_ORDER_LINE") {}

namespace {

// The line fields the totals read and write, by their index in the line's schema: a
// document of hundreds of lines looks no name up.
struct ToplamAlanlari
{
    size_t price, amount, vat, iskonto[6], vatinc, addTaxConv, addTaxRate, effectKdv, lineType, siteId, kampanya,
        kampanyaSatiri;
    size_t satirToplam, satirAraToplam, satirKdvToplam, satirGenelToplam, satirIskontoToplam, genelToplam, araToplam,
        iskontoSatiri;
};

// The names are looked up once, on the first call, and the indexes are kept for the life of the
// program. This relies on the schema's field order staying the same.
const ToplamAlanlari &toplamAlanlari()
{
    static const ToplamAlanlari a = [] {
        const RecordSchema &s = M_ORDER_LINE::schema();
        const auto yer = [&s](const char *ad) {
            const int i = s.fieldIndex(ad);
            // Each name must exist in the schema: a debug build stops here with the missing one,
            // while a release build would go on with -1 turned into a huge index.
            Q_ASSERT_X(i >= 0, "toplamAlanlari", ad);
            return size_t(i);
        };
        ToplamAlanlari t{};
        t.price = yer("PRICE");
        t.amount = yer("AMOUNT");
        t.vat = yer("VAT");
        // `iskonto[0]` stands for DISCOUNT1 and `iskonto[5]` for DISCOUNT6.
        for (int k = 0; k < 6; ++k)
            t.iskonto[k] = yer(("DISCOUNT" + std::to_string(k + 1)).c_str());
        t.vatinc = yer("VATINC");
        t.addTaxConv = yer("ADDTAXCONVFACT");
        t.addTaxRate = yer("ADDTAXRATE");
        t.effectKdv = yer("EFFECTKDV");
        t.lineType = yer("LINETYPE");
        t.siteId = yer("SITEID");
        t.kampanya = yer("CAMPAIGNREFS1");
        t.kampanyaSatiri = yer("CMPGLINEREF");
        t.satirToplam = yer("SATIR_TOPLAM");
        t.satirAraToplam = yer("SATIR_ARA_TOPLAM");
        t.satirKdvToplam = yer("SATIR_KDV_TOPLAM");
        t.satirGenelToplam = yer("SATIR_GENELTOPLAM");
        t.satirIskontoToplam = yer("SATIR_ISKONTO_TOPLAM");
        t.genelToplam = yer("GENEL_TOPLAM");
        t.araToplam = yer("ARA_TOPLAM");
        t.iskontoSatiri = yer("ISKONTO_SATIRI");
        return t;
    }();
    return a;
}

// A number field as getReal reads it (0 when empty), an integer field as getInt does.
double sayi(const M_ORDER_LINE &satir, size_t alan)
{
    const Json &v = satir.at(alan);
    return v.is_number() ? v.get<double>() : 0.0;
}
qint64 tamSayi(const M_ORDER_LINE &satir, size_t alan)
{
    const Json &v = satir.at(alan);
    // A real such as 1.0 is no integer for this test and gives 0, so code and flag fields must be
    // stored as integers.
    return v.is_number_integer() ? v.get<qint64>() : 0;
}

} // namespace

// Adds the first three discount rates and takes off the one that came from a campaign; rates four
// to six do not count. With 10, 5 and 3 the sum is 18: a line with CAMPAIGNREFS1 set gives 8, one
// with only CMPGLINEREF set gives 13. The rates are added, not applied one after another.
double BllSiparisDetay::getKampanyaSatirToplamIskontoOrani(const M_ORDER_LINE &satir)
{
    const ToplamAlanlari &a = toplamAlanlari();
    double oran = sayi(satir, a.iskonto[0]) + sayi(satir, a.iskonto[1]) + sayi(satir, a.iskonto[2]);
    if (tamSayi(satir, a.kampanya) >= 1)
        oran -= sayi(satir, a.iskonto[0]);
    else if (tamSayi(satir, a.kampanyaSatiri) >= 1)
        oran -= sayi(satir, a.iskonto[1]);
    return oran;
}

// ---- line totals ----------------------------------------------------------------------

void BllSiparisDetay::Toplam::ekle(const SatirTutarlari &t, qint64 pk)
{
    toplam += t.toplam;
    if (t.araToplamda)
        araToplam += t.araToplam;
    genelToplam += t.genelToplam;
    toplamIskonto += t.toplamIskonto;
    toplamKdv += t.toplamKdv;
    ekVergi += t.ekVergi;
    // Rates are compared exactly: two lines share a group only when their rates are the same
    // double.
    const auto grup = std::find_if(kdvGruplari.begin(), kdvGruplari.end(), [&t](const auto &g) { return g.first == t.kdvOrani; });
    if (grup == kdvGruplari.end()) {
        kdvGruplari.emplace_back(t.kdvOrani, t.toplamKdv);
        grupSonPk.push_back(pk);
    } else {
        grup->second += t.toplamKdv;
        qint64 &son = grupSonPk[size_t(grup - kdvGruplari.begin())];
        // The highest PK_ID seen for the rate tells `yaz` which group has the newest line.
        son = std::max(son, pk);
    }
    if (!t.kampanyali)
        kampanyasizIskonto += t.kampanyasizIskonto;
}

void BllSiparisDetay::Toplam::yaz(LINE_DETAILS &d, bool yeniOnce) const
{
    std::vector<size_t> sira(kdvGruplari.size());
    for (size_t i = 0; i < sira.size(); ++i)
        sira[i] = i;
    // Only the indexes are sorted, so the sums themselves stay untouched and more lines can be
    // added afterwards.
    if (yeniOnce)
        std::stable_sort(sira.begin(), sira.end(), [this](size_t a, size_t b) { return grupSonPk[a] > grupSonPk[b]; });
    Json gruplar = Json::array();
    for (size_t i : sira) {
        const auto &[oran, kdv] = kdvGruplari[i];
        Json g = Json::object();
        g["KDV_ORANI"] = oran;
        g["TOPLAM_KDV"] = kdv;
        gruplar.push_back(std::move(g));
    }
    d.set("TOPLAM", toplam);
    d.set("ARA_TOPLAM", araToplam);
    d.set("GENEL_TOPLAM", genelToplam);
    d.set("TOPLAM_KDV", toplamKdv);
    d.set("TOPLAM_ISKONTO", toplamIskonto);
    d.set("KAMPANYASIZ_TOPLAM_ISKONTO", kampanyasizIskonto);
    d.set("TOPLAM_EK_VERGI", ekVergi);
    // The foreign-currency total takes the same amount as `GENEL_TOPLAM`; nothing is converted
    // here.
    d.set("DOVIZ_GENEL_TOPLAM", genelToplam);
    d.set("TOPLAM_KDV_GROUP", std::move(gruplar));
}

namespace {

// Prices one line, writes its own amounts into it and answers what the totals add up.
BllSiparisDetay::SatirTutarlari satiriFiyatla(M_ORDER_LINE &satir, qint64 trCode)
{
    const ToplamAlanlari &a = toplamAlanlari();
    const Price p = Ortak::fiyatHesapla(
        sayi(satir, a.price), sayi(satir, a.amount), sayi(satir, a.vat), sayi(satir, a.iskonto[0]),
        sayi(satir, a.iskonto[1]), sayi(satir, a.iskonto[2]), sayi(satir, a.iskonto[3]), sayi(satir, a.iskonto[4]),
        sayi(satir, a.iskonto[5]), tamSayi(satir, a.vatinc), trCode, sayi(satir, a.addTaxConv),
        sayi(satir, a.addTaxRate), sayi(satir, a.effectKdv));

    // The amounts are stored in the line itself as well as returned: the screens read them from
    // the line, the totals from the returned value.
    satir.setAt(a.satirToplam, p.toplam);
    satir.setAt(a.satirAraToplam, p.araToplam);
    satir.setAt(a.satirKdvToplam, p.toplamKdv);
    satir.setAt(a.satirGenelToplam, p.genelToplam);
    satir.setAt(a.satirIskontoToplam, p.toplamIskonto);
    satir.setAt(a.genelToplam, p.genelToplam);
    satir.setAt(a.araToplam, p.araToplam);
    satir.setAt(a.iskontoSatiri, p.toplamIskonto > 0 ? 1.0 : 0.0);

    BllSiparisDetay::SatirTutarlari t;
    t.toplam = p.toplam;
    t.araToplam = p.araToplam;
    // A line of type 5 is kept out of the subtotal, yet counts in the other sums.
    t.araToplamda = tamSayi(satir, a.lineType) != 5;
    t.genelToplam = p.genelToplam;
    t.toplamIskonto = p.toplamIskonto;
    t.toplamKdv = p.toplamKdv;
    t.ekVergi = p.toplamEkVergi;
    t.kdvOrani = p.kdvOrani;
    // Campaign lines are left out; the rate is taken of the total with VAT, as it is.
    t.kampanyali = tamSayi(satir, a.siteId) == 1;
    if (!t.kampanyali)
        t.kampanyasizIskonto = p.genelToplam * BllSiparisDetay::getKampanyaSatirToplamIskontoOrani(satir) / 100;
    return t;
}

// The totals of the lines' amounts, added up in the lines' order; the VAT groups in the
// order their rate first occurs.
LINE_DETAILS tutarlariTopla(std::vector<M_ORDER_LINE> satirlar, const std::vector<BllSiparisDetay::SatirTutarlari> &tutarlar)
{
    // The lines are not priced here: `tutarlar` must hold their amounts already, in the order the
    // sums are to be made.
    BllSiparisDetay::Toplam t;
    for (const BllSiparisDetay::SatirTutarlari &s : tutarlar)
        t.ekle(s);
    LINE_DETAILS d;
    d.DETAYLAR = std::move(satirlar);
    t.yaz(d);
    return d;
}

// One pass over the lines: each priced and given its own amounts, then the totals.
DbResult<LINE_DETAILS> satirlariToplamla(std::vector<M_ORDER_LINE> satirlar, qint64 trCode)
{
    std::vector<BllSiparisDetay::SatirTutarlari> tutarlar;
    tutarlar.reserve(satirlar.size());
    // By reference, because pricing writes the amounts into the line that is handed back.
    for (M_ORDER_LINE &satir : satirlar)
        tutarlar.push_back(satiriFiyatla(satir, trCode));
    return tutarlariTopla(std::move(satirlar), tutarlar);
}

DbResult<LINE_DETAILS> satirlariToplamla(const std::vector<Json> &haritalar, qint64 trCode)
{
    std::vector<M_ORDER_LINE> satirlar;
    satirlar.reserve(haritalar.size());
    for (const Json &map : haritalar) {
        // One map that cannot be read fails the whole call, since totals without that line would
        // be wrong.
        auto okunan = M_ORDER_LINE::fromJson(map);
        if (!okunan)
            return DbResult<LINE_DETAILS>::failure(okunan.error());
        satirlar.push_back(std::move(*okunan));
    }
    return satirlariToplamla(std::move(satirlar), trCode);
}

// The totals of one direction into the fields with `sonEk` (_ALIS, _SATIS).
void yonToplamlari(LINE_DETAILS &hedef, const LINE_DETAILS &yon, const std::string &sonEk)
{
    for (const char *alan : {"TOPLAM", "ARA_TOPLAM", "GENEL_TOPLAM", "TOPLAM_KDV", "TOPLAM_EK_VERGI",
                             "DOVIZ_GENEL_TOPLAM"})
        hedef.set(std::string(alan) + sonEk, yon.tutar(alan));
    // The discount total of a direction is written as 0.0 whatever its lines hold; the field
    // without a suffix gets the difference of both directions in `girisCikisYaz`.
    hedef.set("TOPLAM_ISKONTO" + sonEk, 0.0);
    hedef.set("TOPLAM_KDV_GROUP" + sonEk, yon.get("TOPLAM_KDV_GROUP"));
}

} // namespace

// Answers the lines with their totals, either from the maps given in `fisDetaylari`, without
// touching the database, or from the table. `whereText` becomes part of the statement as it is, so
// values belong in `args.params`, in the order of its question marks; an ordering can follow the
// condition.
QCoro::Task<DbResult<LINE_DETAILS>> BllSiparisDetay::detayListele(std::string whereText, qint64 trCode,
                                                                  ListeleArgs args)
{
    if (args.fisDetaylari)
        co_return satirlariToplamla(*args.fisDetaylari, trCode);
    // The lines go from the statement straight into their records: the room of a record
    // no longer needed, emptied, before a new one.
    std::vector<M_ORDER_LINE> bos = std::move(args.bosSatirlar);
    size_t kullanilan = 0;
    std::vector<M_ORDER_LINE> satirlar;
    satirlar.reserve(bos.size());
    const DbStatus okuma = QevKayitOkuyucu::oku(
        "select * from " + QevSqlite::quoteName(tableName()) + " where " + whereText, args.params,
        M_ORDER_LINE::schema(), [&satirlar, &bos, &kullanilan]() -> Record & {
            // Old records are used up in turn; once they run out, new ones are made.
            if (kullanilan < bos.size()) {
                M_ORDER_LINE &eski = bos[kullanilan++];
                // Every field empty, as in a record made for a read.
                for (size_t i = 0, n = eski.schema().fields().size(); i < n; ++i)
                    if (!eski.at(i).is_null())
                        eski.setAt(i, Json());
                satirlar.push_back(std::move(eski));
                return satirlar.back();
            }
            // Declared before the record is made, so that it is in force while the record is
            // constructed.
            Record::SkipDefaultsForRead okunacak;
            satirlar.emplace_back();
            // The reference holds until the next record is asked for, as a growing vector may move
            // its elements.
            return satirlar.back();
        });
    if (!okuma)
        co_return DbResult<LINE_DETAILS>::failure(okuma.error());
    co_return satirlariToplamla(std::move(satirlar), trCode);
}

LINE_DETAILS BllSiparisDetay::toplamla(std::vector<M_ORDER_LINE> satirlar, qint64 trCode)
{
    // Records that are already built cannot fail here: only the overload taking maps returns an
    // error, so the result is used without a test.
    return std::move(*satirlariToplamla(std::move(satirlar), trCode));
}

// Totals the list while pricing only the lines whose entry in `tutarlar` is empty. The entries
// belong to the lines by position, and a filled one means that the line already carries its own
// amounts. To have a changed line priced again, its entry must be emptied first.
LINE_DETAILS BllSiparisDetay::toplamla(std::vector<M_ORDER_LINE> satirlar, qint64 trCode,
                                       std::vector<std::optional<SatirTutarlari>> &tutarlar)
{
    // Entries that do not fit the list cannot be matched to its lines, so they are all dropped and
    // each line is priced anew.
    if (tutarlar.size() != satirlar.size())
        tutarlar.assign(satirlar.size(), std::nullopt);
    std::vector<SatirTutarlari> hepsi;
    hepsi.reserve(satirlar.size());
    for (size_t i = 0; i < satirlar.size(); ++i) {
        if (!tutarlar[i])
            tutarlar[i] = satiriFiyatla(satirlar[i], trCode);
        hepsi.push_back(*tutarlar[i]);
    }
    return tutarlariTopla(std::move(satirlar), hepsi);
}

// Brings a list up to date after one line was stored or deleted. `okunan` is the line as it is
// now, or nothing when it is gone, and `pkId` tells where it belongs. The list must be in
// ascending order of PK_ID, because the place is found by halving. `tutarlar` is kept in step by
// position, so the final totalling prices just the line that changed.
void satiriYerlestir(LINE_DETAILS &liste, std::vector<std::optional<BllSiparisDetay::SatirTutarlari>> &tutarlar,
                     qint64 pkId, std::optional<M_ORDER_LINE> okunan, qint64 trCode)
{
    static const size_t pkAlani = size_t(M_ORDER_LINE::schema().fieldIndex("PK_ID"));
    const auto pkSi = [](const M_ORDER_LINE &l) {
        const Json &v = l.at(pkAlani);
        // A line without a usable key sorts before the others.
        return v.is_number_integer() ? v.get<qint64>() : std::numeric_limits<qint64>::min();
    };
    std::vector<M_ORDER_LINE> &satirlar = liste.DETAYLAR;
    if (tutarlar.size() != satirlar.size())
        tutarlar.assign(satirlar.size(), std::nullopt);
    // With keys 3, 5 and 9: `pkId` 5 finds its own line at index 1, 7 gives index 2, just before
    // 9, and 12 gives the end.
    const auto yer = std::lower_bound(satirlar.begin(), satirlar.end(), pkId,
                                      [&pkSi](const M_ORDER_LINE &l, qint64 p) { return pkSi(l) < p; });
    const size_t sira = size_t(yer - satirlar.begin());
    const bool varmis = yer != satirlar.end() && pkSi(*yer) == pkId;

    // The short way needs totals to add to, so a list whose `TOPLAM` is still empty goes through
    // the full totalling below. It also needs the line to be the last, since the sums were made in
    // the list's order.
    if (okunan && !varmis && yer == satirlar.end() && liste.get("TOPLAM").is_number()) {
        // A new last line: its amounts are added to the totals as a whole reading adds
        // them, last.
        const BllSiparisDetay::SatirTutarlari t = satiriFiyatla(*okunan, trCode);
        liste.set("TOPLAM", liste.tutar("TOPLAM") + t.toplam);
        if (t.araToplamda)
            liste.set("ARA_TOPLAM", liste.tutar("ARA_TOPLAM") + t.araToplam);
        const double genelToplam = liste.tutar("GENEL_TOPLAM") + t.genelToplam;
        liste.set("GENEL_TOPLAM", genelToplam);
        // Both fields take the same value, as `Toplam::yaz` writes them.
        liste.set("DOVIZ_GENEL_TOPLAM", genelToplam);
        liste.set("TOPLAM_KDV", liste.tutar("TOPLAM_KDV") + t.toplamKdv);
        liste.set("TOPLAM_ISKONTO", liste.tutar("TOPLAM_ISKONTO") + t.toplamIskonto);
        liste.set("TOPLAM_EK_VERGI", liste.tutar("TOPLAM_EK_VERGI") + t.ekVergi);
        if (!t.kampanyali)
            liste.set("KAMPANYASIZ_TOPLAM_ISKONTO", liste.tutar("KAMPANYASIZ_TOPLAM_ISKONTO") + t.kampanyasizIskonto);
        Json gruplar = liste.get("TOPLAM_KDV_GROUP");
        if (!gruplar.is_array())
            gruplar = Json::array();
        const auto grup = std::find_if(gruplar.begin(), gruplar.end(), [&t](const Json &g) {
            return QevAlan::ondalik(g, "KDV_ORANI").value_or(0) == t.kdvOrani;
        });
        // A rate not met before opens a group at the end, which is where a full totalling would
        // place it too.
        if (grup == gruplar.end()) {
            Json g = Json::object();
            g["KDV_ORANI"] = t.kdvOrani;
            g["TOPLAM_KDV"] = t.toplamKdv;
            gruplar.push_back(std::move(g));
        } else {
            (*grup)["TOPLAM_KDV"] = QevAlan::ondalik(*grup, "TOPLAM_KDV").value_or(0) + t.toplamKdv;
        }
        liste.set("TOPLAM_KDV_GROUP", std::move(gruplar));
        // The line goes in after pricing, so it carries its amounts, and both vectors grow
        // together.
        satirlar.push_back(std::move(*okunan));
        tutarlar.push_back(t);
        return;
    }
    if (okunan && varmis) {
        *yer = std::move(*okunan);
        // The emptied entry makes `toplamla` price the replaced line again.
        tutarlar[sira] = std::nullopt;
    } else if (okunan) {
        // `sira` was taken before either vector changed; both get the new element at this same
        // position.
        tutarlar.insert(tutarlar.begin() + qsizetype(sira), std::nullopt);
        satirlar.insert(yer, std::move(*okunan));
    } else if (varmis) {
        tutarlar.erase(tutarlar.begin() + qsizetype(sira));
        satirlar.erase(yer);
    } else {
        // The line is neither in the list nor in the table, so the totals stand as they are.
        return;
    }
    // `satirlar` refers into `liste`, so the lines are moved out before the result replaces the
    // whole object. Anything else `liste` held beyond its lines and these totals is gone
    // afterwards.
    liste = BllSiparisDetay::toplamla(std::move(satirlar), trCode, tutarlar);
}

namespace {

// One line of a cylinder slip priced with the document's code (its own amounts written)
// and added to all lines' sums, and priced again under its direction's own code into that
// direction's sums.
void girisCikisSatiri(BllSiparisDetay::GirisCikisToplami &t, M_ORDER_LINE &satir, qint64 trCode)
{
    // A line without a key counts as the oldest.
    const qint64 pk = satir.getInt("PK_ID").value_or(std::numeric_limits<qint64>::min());
    t.hepsi.ekle(satiriFiyatla(satir, trCode), pk);
    const std::optional<qint64> kod = satir.getInt("TRCODE");
    if (kod == 1 || kod == 7 || kod == 8) {
        // Priced on a copy, because the direction's code may give other amounts and the line must
        // keep those of the document's code.
        M_ORDER_LINE yon = satir;
        (kod == 1 ? t.giren : t.cikan).ekle(satiriFiyatla(yon, kod == 1 ? 1 : 8), pk);
    }
    t.sonPk = std::max(t.sonPk, pk);
}

// The totals' fields of a cylinder slip from its sums.
void girisCikisYaz(LINE_DETAILS &r, const BllSiparisDetay::GirisCikisToplami &t)
{
    // The lists are read newest first: their VAT groups in that order.
    LINE_DETAILS g, c;
    t.giren.yaz(g, true);
    t.cikan.yaz(c, true);
    // The sums of all lines are written first and partly replaced below: what stays of them are
    // the VAT groups and `KAMPANYASIZ_TOPLAM_ISKONTO`.
    t.hepsi.yaz(r, true);
    yonToplamlari(r, g, "_ALIS");
    yonToplamlari(r, c, "_SATIS");
    // The plain fields end up as outgoing less incoming: 500 out and 200 in gives 300, and more
    // coming in than going out gives a negative total.
    for (const char *alan : {"TOPLAM", "ARA_TOPLAM", "GENEL_TOPLAM", "TOPLAM_KDV", "TOPLAM_ISKONTO",
                             "TOPLAM_EK_VERGI", "DOVIZ_GENEL_TOPLAM"})
        r.set(alan, c.tutar(alan) - g.tutar(alan));
}

// The lines of a reading split by their direction, each side totalled on its own, the
// amounts added up least PK_ID first.
LINE_DETAILS girisCikisToplamlari(std::vector<M_ORDER_LINE> satirlar, qint64 trCode,
                                  BllSiparisDetay::GirisCikisToplami *disari)
{
    // An order of indexes is sorted and the lines stay in the order they were read, because the
    // lists are shown that way while the sums need ascending keys.
    std::vector<size_t> sira(satirlar.size());
    for (size_t i = 0; i < sira.size(); ++i)
        sira[i] = i;
    std::vector<qint64> pk(satirlar.size());
    for (size_t i = 0; i < pk.size(); ++i)
        pk[i] = satirlar[i].getInt("PK_ID").value_or(std::numeric_limits<qint64>::min());
    std::stable_sort(sira.begin(), sira.end(), [&pk](size_t a, size_t b) { return pk[a] < pk[b]; });
    BllSiparisDetay::GirisCikisToplami t;
    for (size_t i : sira)
        girisCikisSatiri(t, satirlar[i], trCode);
    // Marks the sums as usable by `girisCikisaEkle`, which refuses any others.
    t.gecerli = true;

    LINE_DETAILS r;
    // Copied only now, after pricing, so that the lists of both directions hold lines with their
    // amounts.
    for (const M_ORDER_LINE &s : satirlar) {
        const std::optional<qint64> kod = s.getInt("TRCODE");
        if (kod == 1)
            r.GIREN_DETAYLAR.push_back(s);
        else if (kod == 7 || kod == 8)
            r.CIKAN_DETAYLAR.push_back(s);
    }
    r.DETAYLAR = std::move(satirlar);
    girisCikisYaz(r, t);
    if (disari)
        *disari = std::move(t);
    return r;
}

} // namespace

QCoro::Task<DbResult<LINE_DETAILS>> BllSiparisDetay::detayListeleGirisCikis(std::string whereText, qint64 trCode,
                                                                            DbParams params)
{
    ListeleArgs hepsiArgs;
    hepsiArgs.params = std::move(params);
    // The totals this reading makes are not used: just its lines are taken over and then summed by
    // direction.
    auto hepsiIstek = detayListele(std::move(whereText), trCode, std::move(hepsiArgs));
    DbResult<LINE_DETAILS> okunan = co_await std::move(hepsiIstek);
    if (!okunan)
        co_return okunan;
    co_return girisCikisToplamlari(std::move(okunan->DETAYLAR), trCode, nullptr);
}

DbResult<LINE_DETAILS> BllSiparisDetay::toplamlaGirisCikis(std::vector<M_ORDER_LINE> satirlar, qint64 trCode,
                                                           GirisCikisToplami *toplamlar)
{
    return girisCikisToplamlari(std::move(satirlar), trCode, toplamlar);
}

// Adds new lines to a cylinder slip already totalled, without pricing the old ones again.
// `yeniler` comes newest first, like the lists in `d`, and each line must be newer than those
// already summed. False means that nothing was changed and the caller has to total the slip in
// full.
bool BllSiparisDetay::girisCikisaEkle(LINE_DETAILS &d, GirisCikisToplami &toplamlar, std::vector<M_ORDER_LINE> yeniler,
                                      qint64 trCode)
{
    if (!toplamlar.gecerli)
        return false;
    qint64 onceki = toplamlar.sonPk;
    for (auto it = yeniler.rbegin(); it != yeniler.rend(); ++it) {
        const std::optional<qint64> pk = it->getInt("PK_ID");
        if (!pk || *pk <= onceki)
            return false;
        onceki = *pk;
    }
    // In ascending keys once more, so that the sums are added in the same order as by
    // `girisCikisToplamlari`.
    for (auto it = yeniler.rbegin(); it != yeniler.rend(); ++it)
        girisCikisSatiri(toplamlar, *it, trCode);
    std::vector<M_ORDER_LINE> giren, cikan;
    for (const M_ORDER_LINE &s : yeniler) {
        const std::optional<qint64> kod = s.getInt("TRCODE");
        if (kod == 1)
            giren.push_back(s);
        else if (kod == 7 || kod == 8)
            cikan.push_back(s);
    }
    // Put in front, as a block that is itself newest first, which keeps the order of the whole
    // list.
    d.GIREN_DETAYLAR.insert(d.GIREN_DETAYLAR.begin(), std::make_move_iterator(giren.begin()),
                            std::make_move_iterator(giren.end()));
    d.CIKAN_DETAYLAR.insert(d.CIKAN_DETAYLAR.begin(), std::make_move_iterator(cikan.begin()),
                            std::make_move_iterator(cikan.end()));
    d.DETAYLAR.insert(d.DETAYLAR.begin(), std::make_move_iterator(yeniler.begin()), std::make_move_iterator(yeniler.end()));
    girisCikisYaz(d, toplamlar);
    return true;
}

// ---- adding and changing lines --------------------------------------------------------

namespace {

// Additions of every object wait for each other, so two quick scans of one item find the
// line the first one stored.
QevSiraKilidi &eklemeSirasi()
{
    static QevSiraKilidi sira;
    return sira;
}

// Lines with one of these codes are stored with VAT 0, whatever rate the item has.
bool kdvsizHareket(qint64 trCode)
{
    return trCode == 11 || trCode == 12 || trCode == 13 || trCode == 25 || trCode == 50 || trCode == 51;
}

// 160 is assumed when the firm's record names no local currency.
qint64 yerelDovizKodu() { return Static::firma().getInt("LOCALCTYP").value_or(160); }

// The first entry of the currency list with that type.
const Json *dovizGirisi(qint64 tip)
{
    const Json &liste = Static::dovizListesi();
    if (!liste.is_array())
        return nullptr;
    for (const Json &g : liste)
        if (QevAlan::tamSayi(g, "DovizTipi") == tip)
            return &g;
    return nullptr;
}

// A price in the given currency turned into local money: times the selling rate of the
// currency's entry (1.0 when it has none), unless it is the local currency or has no
// entry.
double yerelParaya(double fiyat, qint64 doviz)
{
    // Example: 10 in a currency with a selling rate of 35 gives 350.
    if (const Json *giris = dovizGirisi(doviz))
        if (doviz != yerelDovizKodu())
            return fiyat * QevAlan::ondalik(*giris, "EfektifSatis").value_or(1.0);
    return fiyat;
}

bool listedeVar(const Json &liste, qint64 deger)
{
    if (!liste.is_array())
        return false;
    for (const Json &v : liste)
        if (v.is_number_integer() && v.get<qint64>() == deger)
            return true;
    return false;
}

Json kullanici()
{
    // A copy, so that a line being added keeps the same user data while it waits for dialogs or
    // the server. Nobody stored gives an empty object, whose fields then read as their defaults.
    const std::optional<Json> &p = QevLocalStorage::personel();
    return p ? *p : Json::object();
}

// Sets the fields of a line and keeps the first value that was refused.
struct SatirYazici
{
    M_ORDER_LINE &satir;
    QString hata;
    void operator()(const char *ad, const Json &v)
    {
        QString e;
        // The writing goes on after a refusal; the caller looks at `hata` at the end and stores
        // nothing when it is set.
        if (!satir.set(ad, v, &e) && hata.isEmpty())
            hata = e;
    }
};

// Code 0 with the reason, which is logged too. The other codes of an addition are 1 for done, 2
// for a cylinder already in the list or a stock check that failed, and 99 for a service on a
// dispatch note.
IslemSonucu hataSonucu(const QString &neden)
{
    qWarning().noquote() << "Satır eklenemedi:" << neden;
    IslemSonucu s;
    s.Sonuc = 0;
    s.SonucMesaji = neden;
    return s;
}

IslemSonucu kodSonucu(qint64 kod)
{
    IslemSonucu s;
    s.Sonuc = kod;
    return s;
}

// Takes its arguments by value, so that the service and the texts live in the coroutine while the
// notice is shown, after its caller has returned.
QCoro::Task<void> notGoster(std::shared_ptr<QevDialogService> dialogs, QString baslik, QString mesaj, int sure)
{
    co_await dialogs->snackBar(std::move(baslik), std::move(mesaj), sure);
}

} // namespace

namespace {

// The quantity times the item's GIRIS (a package of several), unless the line answers an
// order line or the special code says otherwise.
double girisliMiktar(const Json &stokSatiri, double miktar, const SiparisDetayEkleArgs &args)
{
    if (args.ordTransref <= 0 && args.specode5) {
        const std::optional<double> giris = QevAlan::ondalikMetinDahil(stokSatiri, "GIRIS");
        // Example: 3 scans of an item whose `GIRIS` is 12 make 36. A product that is not above
        // zero leaves the quantity as it was.
        if (giris && *giris > 0 && miktar * *giris > 0)
            miktar *= *giris;
    }
    return miktar;
}

// What a new line takes from the item row, its price and the arguments, before it is
// matched with the lines of its list.
struct SatirGirdisi
{
    qint64 stokRef = 0;
    double kdv = 0;
    qint64 vatInc = 1;
    std::string specode;
    std::string satirAciklama;
    double prPrice = 0;
    qint64 doviz = 0;
    double trRate = 1.0;
    double yerelFiyat = 0;
    Json seriLot = Json::object();
    // The -1 of this and the next field stands for "none". It is a real value and not a null, so
    // that two lines without a lot can still be found equal.
    Json seriLotId = -1;
    Json araSatis = -1;
    std::string seriNo;
    // The values that make two lines one, in the order of `esitlikSutunlari` (then PRICE
    // and LINEEXP when the settings name them).
    DbParams esitDegerler;
    bool fiyatEsit = false;
    bool aciklamaEsit = false;
};

// The columns of the line table that two equal lines share, named here: the statement
// text is one of a few, kept prepared, and only the values are bound.
constexpr const char *esitlikSutunlari[] = {"STOCKREF", "CLIENTREF",  "UOMREF",  "ORDFICHEREF", "SERI_LOT_ID",
                                            "ARA_SATIS_ID", "VARIANTREF", "SITEID", "SPECODE2",    "SPECODE"};

SatirGirdisi satirGirdisi(qint64 stokRef, const Json &stokSatiri, const M_CLCARD &cari, qint64 belgeNo,
                          const M_ITEM_PRICE_LIST &f, std::string satirAciklama, qint64 trCode, qint64 mtype,
                          std::optional<qint64> araSatisId, const Json &varyant, qint64 siteId,
                          const SiparisDetayEkleArgs &args, const Json &filtreler)
{
    SatirGirdisi g;
    g.stokRef = stokRef;
    // VAT and the unit price as the document kind wants it.
    g.kdv = kdvsizHareket(trCode) ? 0.0 : QevAlan::ondalik(stokSatiri, "VAT").value_or(20.0);
    double birimFiyat = f.getReal("PRICE").value_or(0);
    std::optional<qint64> fiyatKdvDahil = f.getInt("INCVAT");
    // For `mtype` 1, a price that is no stored price record is taken as including VAT.
    if (mtype == 1 && f.isNull("LOGICALREF"))
        fiyatKdvDahil = 1;
    g.vatInc = fiyatKdvDahil.value_or(1);
    // Above `mtype` 1 the price is brought to one form. With VAT 20, code 7 wants it included, so
    // 100 without VAT becomes 120; the other codes want it excluded, so 120 with VAT becomes 100.
    // A price that does not say whether VAT is in it keeps its amount. For `mtype` 1 and below the
    // price keeps its own form and `VATINC` tells which.
    if (mtype > 1) {
        if (trCode == 7) {
            g.vatInc = 1;
            if (fiyatKdvDahil == 0)
                birimFiyat *= 1 + g.kdv / 100;
        } else {
            g.vatInc = 0;
            if (fiyatKdvDahil == 1)
                birimFiyat /= 1 + g.kdv / 100;
        }
    }

    if (args.specode)
        g.specode = *args.specode;
    else
        g.specode = QevAlan::metin(stokSatiri, "SPECODE").value_or("");
    // For a cylinder, the line with code GAZ takes the cylinder's item name as its text, and the
    // line with code TUP carries no price.
    if (args.tkk) {
        if (g.specode == "GAZ")
            satirAciklama = args.tkk->getText("TUP_STOK_ADI").value_or("");
        else if (g.specode == "TUP")
            birimFiyat = 0;
    }
    g.satirAciklama = std::move(satirAciklama);
    // Kept in the price's own currency, before it is turned into local money.
    g.prPrice = birimFiyat;

    g.doviz = f.getInt("CURRENCY").value_or(0);
    g.yerelFiyat = birimFiyat;
    // The conversion follows `yerelParaya`, but the rate is needed as well for `TRRATE`. That rate
    // is taken from the entry of the local currency too, although no price is multiplied by it.
    if (const Json *giris = dovizGirisi(g.doviz)) {
        const double kur = QevAlan::ondalik(*giris, "EfektifSatis").value_or(1.0);
        g.trRate = kur;
        if (g.doviz != yerelDovizKodu())
            g.yerelFiyat = birimFiyat * kur;
    }

    if (args.seriLotBilgisi) {
        g.seriLot = *args.seriLotBilgisi;
        g.seriLotId = QevAlan::tamSayi(g.seriLot, "SLREF").value_or(-1);
    }
    if (araSatisId)
        g.araSatis = *araSatisId;
    if (args.tkk)
        g.seriNo = args.tkk->getText("SERI_NO").value_or("");
    // A null value matches no line.
    g.esitDegerler = DbParams{Json(stokRef),
                              cari.get("LOGICALREF"),
                              QevAlan::deger(stokSatiri, "UNITLINEREF"),
                              Json(belgeNo),
                              g.seriLotId,
                              g.araSatis,
                              QevAlan::deger(varyant, "LOGICALREF"),
                              Json(siteId),
                              Json(g.seriNo),
                              Json(g.specode)};
    // In the settings list, 0 asks for the price and 1 for the line text to be compared as well.
    // The price must be appended first, since callers replace it by its position right after the
    // fixed columns.
    g.fiyatEsit = listedeVar(filtreler, 0);
    if (g.fiyatEsit)
        g.esitDegerler.push_back(g.yerelFiyat);
    g.aciklamaEsit = listedeVar(filtreler, 1);
    if (g.aciklamaEsit)
        g.esitDegerler.push_back(g.satirAciklama);
    return g;
}

// The question marks come in the order in which `satirGirdisi` filled `esitDegerler`; the
// statement and its values are matched by that order alone.
std::string esitlikMetni(const SatirGirdisi &g)
{
    std::string esitlik;
    for (const char *sutun : esitlikSutunlari)
        esitlik += (esitlik.empty() ? "" : " and ") + std::string(sutun) + "=?";
    if (g.fiyatEsit)
        esitlik += " and PRICE=?";
    if (g.aciklamaEsit)
        esitlik += " and LINEEXP=?";
    return esitlik;
}

// The quantity of the line: a new line's, or the equal line's with this one's added (a
// serial or lot sets it instead).
void miktariYaz(M_ORDER_LINE &satir, bool yeni, double miktar, const SiparisDetayEkleArgs &args)
{
    // Example: 5 stored and 3 added make 8, but a line with a serial or lot given is set to 3.
    if (!yeni && !args.seriLotBilgisi)
        satir.set("AMOUNT", satir.getReal("AMOUNT").value_or(0) + miktar);
    else
        satir.set("AMOUNT", miktar);
}

// Every other field of the line. The prices and discounts of an equal line stay unless a
// price was given. Why a field was refused, or the empty text.
QString satirAlanlariniYaz(M_ORDER_LINE &satir, const SatirGirdisi &g, bool fiyatlariYaz, const Json &stokSatiri,
                           const M_CLCARD &cari, qint64 belgeNo, const M_ITEM_PRICE_LIST &f,
                           const std::array<double, 6> &iskontolar, qint64 status, qint64 trCode, qint64 lineType,
                           qint64 trackType, const Json &varyant, qint64 siteId, const SiparisDetayEkleArgs &args,
                           const Json &personel, const Json &depo, const QevDateTime &tarih, const QevDateTime &simdi)
{
    SatirYazici yaz{satir, {}};
    // A line that is merely raised keeps its prices and discounts, so one changed on the line
    // after its first scan is not overwritten by the next scan.
    if (fiyatlariYaz) {
        yaz("PRICE", g.yerelFiyat);
        yaz("TPRICE", g.yerelFiyat);
        yaz("PRCURR", g.doviz);
        yaz("PRPRICE", g.prPrice);
        yaz("TRCURR", g.doviz);
        yaz("TRRATE", g.trRate);
        yaz("VATINC", g.vatInc);
        yaz("DISCOUNT1", iskontolar[0]);
        yaz("DISCOUNT2", iskontolar[1]);
        yaz("DISCOUNT3", iskontolar[2]);
        yaz("DISCOUNT4", iskontolar[3]);
        yaz("DISCOUNT5", iskontolar[4]);
        yaz("DISCOUNT6", iskontolar[5]);
    }

    // Without a cylinder or a next stage these stay empty objects, and the fields read from them
    // below fall back to "" or -1.
    Json kart = Json::object();
    if (args.tkk)
        kart = args.tkk->toJson();
    Json asama = Json::object();
    if (args.tkkSonrakiAsamaJson)
        asama = *args.tkkSonrakiAsamaJson;
    const Json &seriLot = g.seriLot;
    yaz("LOGICALREF", args.logicalref);
    yaz("STOCKREF", g.stokRef);
    yaz("ORDFICHEREF", belgeNo);
    yaz("CLIENTREF", cari.get("LOGICALREF"));
    yaz("LINETYPE", lineType);
    yaz("LINENO_", 1);
    yaz("TRCODE", trCode);
    satir.setDateTime("DATE_", tarih);
    yaz("SPECODE", g.specode);
    yaz("SPECODE2", g.seriNo);
    yaz("VAT", g.kdv);
    yaz("LINEEXP", g.satirAciklama);
    yaz("UOMREF", QevAlan::deger(stokSatiri, "UNITLINEREF"));
    yaz("USREF", QevAlan::deger(stokSatiri, "UNITSETREF"));
    yaz("UINFO1", QevAlan::deger(stokSatiri, "ITEMUNIT_CONVFACT1"));
    yaz("UINFO2", QevAlan::deger(stokSatiri, "ITEMUNIT_CONVFACT2"));
    yaz("UINFO8", QevAlan::ondalik(stokSatiri, "WEIGHT").value_or(0.0));
    yaz("DORESERVE", 0);
    satir.setDateTime("DUEDATE", simdi);
    satir.setDateTime("ORGDUEDATE", simdi);
    satir.setDateTime("RESERVEDATE", simdi);
    yaz("PAYDEFREF", QevAlan::tamSayi(stokSatiri, "PAYMENTREF").value_or(0));
    yaz("SOURCEINDEX", depo);
    yaz("SOURCECOSTGRP", QevAlan::tamSayi(personel, "COSTGRP").value_or(0));
    yaz("BRANCH", QevAlan::tamSayi(personel, "BRANCH_ID").value_or(0));
    yaz("DEPARTMENT", QevAlan::tamSayi(personel, "DEPARTMENT_ID").value_or(0));
    yaz("STATUS", status);
    yaz("SITEID", siteId);
    yaz("DEMPEGGEDAMNT", args.dempeggetAmnt);
    yaz("DEMAND_LINE_REF", args.demandLineRef);
    yaz("VARIANTREF", QevAlan::deger(varyant, "LOGICALREF"));
    yaz("VARIANT_KODU", Json(QevAlan::metin(varyant, "CODE").value_or("")));
    yaz("VARIANT_ACIKLAMA", Json(QevAlan::metin(varyant, "NAME").value_or("")));
    // A new GUID is given on each pass, also when an existing line is raised.
    yaz("GUID", toStd(Ortak::createGuid()));
    yaz("ORDTRANSREF", args.ordTransref);
    yaz("TKK_ID", args.tkk ? QevAlan::tamSayi(kart, "ID").value_or(-1) : -1);
    yaz("TUP_BARKOD", g.seriNo);
    yaz("TUP_SAHIBI", Json(QevAlan::metin(kart, "TUP_SAHIBI").value_or("")));
    yaz("EK_BARKOD", Json(QevAlan::metin(kart, "EK_BARKOD").value_or("")));
    yaz("SON_DURUM_MUSTERI", Json(QevAlan::metin(kart, "SON_DURUM_MUSTERI").value_or("")));
    yaz("SERI_NO_URETICI", Json(QevAlan::metin(kart, "SERI_NO_URETICI").value_or("")));
    yaz("TUP_HAREKET_TUR_ID", args.tkk ? QevAlan::tamSayi(asama, "ID").value_or(-1) : -1);
    yaz("TH_KISA_KOD", Json(QevAlan::metin(asama, "KISA_KOD").value_or("")));
    yaz("TH_FA_ICON", Json(QevAlan::metin(asama, "FA_ICON").value_or("")));
    yaz("TH_CSS_CLASS", Json(QevAlan::metin(asama, "CSS_CLASS").value_or("")));
    yaz("STOCK_CODE", QevAlan::deger(stokSatiri, "CODE"));
    yaz("STOCK_NAME", QevAlan::deger(stokSatiri, "NAME"));
    yaz("SPEC_FIELD2", QevAlan::deger(stokSatiri, "NAME"));
    yaz("UNITLINE_NAME", QevAlan::deger(stokSatiri, "UNITLINE_NAME"));
    yaz("UNIT_BARCODE", Json(QevAlan::metin(stokSatiri, "UNIT_BARCODE").value_or("")));
    yaz("RESIM_URL", QevAlan::deger(stokSatiri, "RESIM"));
    yaz("STOCK_GROUP_CODE", QevAlan::deger(stokSatiri, "STGRPCODE"));
    yaz("STOCK_SPECODE", QevAlan::deger(stokSatiri, "SPECODE"));
    yaz("STOCK_SPECODE2", QevAlan::deger(stokSatiri, "SPECODE2"));
    yaz("STOCK_SPECODE3", QevAlan::deger(stokSatiri, "SPECODE3"));
    yaz("STOCK_SPECODE4", QevAlan::deger(stokSatiri, "SPECODE4"));
    yaz("STOCK_SPECODE5", QevAlan::deger(stokSatiri, "SPECODE5"));
    yaz("ARA_SATIS_ID", g.araSatis);
    yaz("SERI_LOT_ID", g.seriLotId);
    yaz("SERI_LOT_NO", Json(QevAlan::metin(seriLot, "SERI_LOT_CODE").value_or("")));
    yaz("SERILOT_GIREN_STLINE_ID", QevAlan::tamSayi(seriLot, "STTRANSREF").value_or(-1));
    yaz("SERILOT_GIREN_LINE_ID", QevAlan::tamSayi(seriLot, "LOGICALREF").value_or(-1));
    yaz("SERILOT_GIREN_MIKTAR", QevAlan::ondalik(seriLot, "AMOUNT").value_or(0.0));
    yaz("TRACK_TYPE", trackType);
    yaz("SPEC_FIELD1", args.kampanyaBilgisi ? Json(QevAlan::metin(*args.kampanyaBilgisi, "CONDITEMCODE").value_or("")) : Json(""));
    yaz("COSTVAL", f.getReal("PRICE_TRY").value_or(0.0));
    yaz("TUP_SAYIM_DURUM", args.tupSayimDurum);
    yaz("TUP_SAYIM_YAPILAN_ISLEM", args.tupSayimYapilanIslem);
    yaz("TUP_SAYIM_YENI_DEPO", args.tupSayimYeniDepo);
    yaz("TUP_SAYIM_YENI_CARI", args.tupSayimYeniCari);
    // Without a mark the field is not touched, so a raised line keeps the one it has.
    if (args.satirIsareti)
        yaz("SPEC_FIELD3", *args.satirIsareti);
    return yaz.hata;
}

// A campaign line stands just before its item's line of the same list, an item line just
// after its campaign line: `komsuTarihi` is that line's DATE_.
void komsuyaGoreTarih(M_ORDER_LINE &satir, const Json &komsuTarihi, const QevDateTime &tarih, qint64 siteId)
{
    // The base is the neighbour's time or, when that is missing or unreadable, the line's own.
    // With a campaign line at 10:00:00.500 the item line gets 10:00:00.520; a campaign line beside
    // an item line of that time gets 10:00:00.480. Ordered by `DATE_`, the two stand together.
    std::optional<QevDateTime> taban;
    if (komsuTarihi.is_string())
        taban = QevDateTime::fromIso(komsuTarihi.get<std::string>());
    if (!taban || !taban->isValid())
        taban = tarih;
    const QDateTime kaydirilan = taban->toQDateTime().addMSecs(siteId == 1 ? -20 : 20);
    // `QDateTime` carries milliseconds only, so the microseconds are handed over separately.
    QevDateTime yeniTarih = QevDateTime::fromQDateTime(kaydirilan, taban->microsecond());
    if (taban->isUtc())
        yeniTarih = yeniTarih.toUtc();
    satir.setDateTime("DATE_", yeniTarih);
}

// The neighbour lines of the item, each with its PK_ID: the first of them is the one that
// counts. Not ordered in the statement: ordered, the planner walks every line of the item
// in PK_ID order (a count holds thousands of one cylinder item) instead of the few campaign
// lines the line index finds.
std::string komsuSorgusu(qint64 siteId)
{
    // `IS NOT 1` also takes lines whose `SITEID` is null, which `<> 1` would leave out.
    return std::string("select PK_ID, DATE_ from M_ORDER_LINE where ORDFICHEREF = ? and CLIENTREF = ? "
                       "and STOCKREF = ? and ")
        + (siteId == 1 ? "SITEID IS NOT 1" : "SITEID = 1");
}

// The DATE_ of the neighbour line with the least PK_ID.
const Json *ilkKomsuTarihi(const Rows &komsular)
{
    // The smallest key is searched here, as the statement gives no order. The pointer returned
    // leads into `komsular`, so the rows must outlive its use.
    const Json *ilk = nullptr;
    qint64 enAz = 0;
    for (const Json &k : komsular) {
        const qint64 pk = QevAlan::tamSayi(k, "PK_ID").value_or(0);
        if (!ilk || pk < enAz) {
            ilk = &k;
            enAz = pk;
        }
    }
    return ilk ? &QevAlan::deger(*ilk, "DATE_") : nullptr;
}

} // namespace

// Adds an item to a list, or raises the equal line already there. The order matters: the lock
// first, then the quantity and price, the search for an equal line, the new quantity, the stock
// check on that quantity, the fields, the date beside the neighbour line, the discount check and
// at last the write. The result carries the line, or just its key, with code 1.
QCoro::Task<IslemSonucu> BllSiparisDetay::siparisDetayEkle(
    Json stokSatiri, M_CLCARD cari, qint64 belgeNo, double miktar, std::optional<M_ITEM_PRICE_LIST> fiyat,
    double iskonto1, double iskonto2, double iskonto3, std::string satirAciklama, qint64 status, qint64 trCode,
    qint64 lineType, std::optional<qint64> araSatisId, qint64 fiyatTipi, qint64 trackType, Json varyant,
    qint64 siteId, double iskonto4, double iskonto5, double iskonto6, EkleArgs args)
{
    auto siraIstegi = eklemeSirasi().sirayaGir();
    // The ticket is held until this coroutine ends, through price lookups and dialogs too, so that
    // the next addition searches after this line has been stored.
    QevSiraKilidi::Bilet bilet = co_await std::move(siraIstegi);

    if (!stokSatiri.is_object())
        co_return hataSonucu(QStringLiteral("ürün satırı bir harita değil"));
    const std::optional<qint64> stokRef = QevAlan::tamSayi(stokSatiri, "LOGICALREF");
    if (!stokRef)
        co_return hataSonucu(QStringLiteral("ürün satırında LOGICALREF yok"));
    const qint64 mtype = args.mtype;

    // A service has no place on a dispatch note.
    if (mtype == 3 && *stokRef < 0) {
        const QString baslik = QStringLiteral("Uyarı"), metin = QStringLiteral("Hizmet kalemi irsaliyeye eklenemez");
        auto uyari = m_dialogs->showAlert(nullptr, baslik, metin, false);
        co_await std::move(uyari);
        co_return kodSonucu(99);
    }

    // Multiplied before the price is chosen and the stock is checked, as both depend on the real
    // quantity.
    miktar = girisliMiktar(stokSatiri, miktar, args);

    const qint64 digerFiyat = QevAlan::sistemAyariTamSayi("DIGER_MALZEME_FISLERI_BIRIM_FIYAT", 0);
    // For slips the system setting overrules the price type the caller asked for, when it is 1 or
    // 2.
    if (mtype < 1 && (digerFiyat == 1 || digerFiyat == 2))
        fiyatTipi = digerFiyat;

    const bool fiyatVerildi = fiyat.has_value();
    if (!fiyatVerildi) {
        const qint64 odeme = cari.getInt("PAYMENTREF").value_or(0);
        // A payment reference below 1 means no plan and is passed on as nothing.
        const std::optional<qint64> plan = odeme >= 1 ? std::optional<qint64>(odeme) : std::nullopt;
        const std::optional<qint64> birim = QevAlan::tamSayi(stokSatiri, "UNITLINEREF");
        auto secim = m_stokFiyat.stokFiyatGetir(cari, *stokRef, fiyatTipi, birim.value_or(0), miktar, std::nullopt,
                                                plan);
        fiyat = co_await std::move(secim);
    }
    const M_ITEM_PRICE_LIST &f = *fiyat;

    const Json &filtreler = QevAlan::deger(Static::ayarlarJsonSistem(), "VARMI_FILTRELENECEK_SUTUNLAR");
    SatirGirdisi g = satirGirdisi(*stokRef, stokSatiri, cari, belgeNo, f, std::move(satirAciklama), trCode, mtype,
                                  araSatisId, varyant, siteId, args, filtreler);
    // Slips keep no price (DIGER_MALZEME_FISLERI_BIRIM_FIYAT 0): a price filter compares
    // with the price a line of theirs holds, so a second scan merges into its line.
    const bool fiyatsizFis = mtype < 1 && digerFiyat == 0;
    if (fiyatsizFis && g.fiyatEsit)
        g.esitDegerler[std::size(esitlikSutunlari)] = Json(0.0);
    // An item line merges only with a line of its own direction: one list may hold the
    // same item coming in and going out (a cylinder visit), and raising the other
    // direction's line would turn its quantity round. A cylinder enters a list once
    // whatever its direction.
    std::string esitlik = esitlikMetni(g);
    DbParams esitDegerler = g.esitDegerler;
    if (!args.tkk) {
        esitlik += " and TRCODE=?";
        esitDegerler.push_back(Json(trCode));
    }
    // The equal lines go from the statement straight into their records; the first is raised.
    std::vector<M_ORDER_LINE> esitler;
    std::string esitSql = specificQuerySql(esitlik, false);
    // A caller that names the line skips the comparison of values. The document number is still
    // required, so that a key from another list finds nothing and a new line is made.
    if (args.satirPkId) {
        esitSql = specificQuerySql("PK_ID=? and ORDFICHEREF=?", false);
        esitDegerler = DbParams{Json(*args.satirPkId), Json(belgeNo)};
    }
    const std::function<Record &()> esitKaydi = [&esitler]() -> Record & {
        Record::SkipDefaultsForRead okunacak;
        esitler.emplace_back();
        return esitler.back();
    };
    const DbStatus esitOkuma = QevKayitOkuyucu::oku(esitSql, esitDegerler, M_ORDER_LINE::schema(), esitKaydi);
    if (!esitOkuma)
        co_return hataSonucu(esitOkuma.error());

    M_ORDER_LINE satir;
    const bool yeni = esitler.empty();
    if (!yeni) {
        satir = std::move(esitler.front());
        // Returned before the quantity is touched, so a second scan of a cylinder leaves the
        // stored line as it is.
        if (args.tkk)
            co_return kodSonucu(2); // a cylinder enters a list only once
    }
    // Before the stock check, which must see the quantity the line will have: 5 stored and 3
    // scanned are checked as 8.
    miktariYaz(satir, yeni, miktar, args);

    const Json personel = kullanici();
    Json depo = QevAlan::deger(personel, "WAREHOUSE_REF");
    // A warehouse given by the caller goes before the user's own; it is both checked and stored in
    // the line.
    if (args.depoID)
        depo = *args.depoID;
    // Incoming goods, which the stock check does not limit: code 2 for `mtype` 1, and code 1 above
    // that.
    const bool alis = (mtype == 1 && trCode == 2) || (mtype > 1 && trCode == 1);
    {
        std::optional<qint64> depoNo;
        if (depo.is_number_integer())
            depoNo = depo.get<qint64>();
        // The check reads the line's quantity only, and these fields of the item.
        const Json miktarli{{"AMOUNT", satir.get("AMOUNT")}};
        Json urun = Json::object();
        for (const char *k : {"CIKIS", "CARDTYPE", "LOGICALREF", "NAME"})
            if (const Json &v = QevAlan::deger(stokSatiri, k); !v.is_null())
                urun[k] = v;
        auto kontrol = negatifSeviyeKontrol(std::move(urun), depoNo, trCode, mtype, miktarli, args.iade, alis);
        if (!co_await std::move(kontrol))
            co_return kodSonucu(2);
    }

    if (fiyatsizFis)
        g.yerelFiyat = 0;

    const QevDateTime simdi = QevDateTime::now();
    QevDateTime tarih = simdi;
    // A date that is not valid gives way to the present time.
    if (args.tarih && args.tarih->isValid())
        tarih = *args.tarih;
    const QString hata = satirAlanlariniYaz(satir, g, yeni || fiyatVerildi, stokSatiri, cari, belgeNo, f,
                                            {iskonto1, iskonto2, iskonto3, iskonto4, iskonto5, iskonto6}, status,
                                            trCode, lineType, trackType, varyant, siteId, args, personel, depo,
                                            tarih, simdi);
    if (!hata.isEmpty())
        co_return hataSonucu(hata);

    // The two kinds that can stand beside each other; lines with another `SITEID` keep their own
    // time.
    if (siteId == 0 || siteId == 1) {
        auto komsu = execRawQuerySelect(komsuSorgusu(siteId), DbParams{Json(belgeNo), cari.get("LOGICALREF"), Json(*stokRef)});
        if (!komsu)
            co_return hataSonucu(komsu.error());
        if (const Json *komsuTarihi = ilkKomsuTarihi(*komsu))
            komsuyaGoreTarih(satir, *komsuTarihi, tarih, siteId);
    }

    // Counts the scans, not the pieces: one call adds 1, whatever the quantity.
    satir.set("OKUTMA_MIKTARI", satir.getInt("OKUTMA_MIKTARI").value_or(0) + 1);

    IslemSonucu sonuc = kodSonucu(1);
    // A line over the discount limit, or one the caller only wants to see (`returnValue`), is not
    // stored; the result still has code 1 and the line as it was built. The discount check comes
    // first, so its notice appears in both cases.
    if (iskontoOranKontrol(satir, args.iade, mtype, siteId) && !args.returnValue) {
        UpsertArgs ekle;
        ekle.insert = true;
        auto id = insertOrUpdate(satir, ekle);
        if (!id)
            co_return hataSonucu(id.error());
        // The new id takes PK_ID's place in the line.
        if (yeni && id->has_value())
            satir.set("PK_ID", **id);
    }
    sonuc.SonucJSON = args.yalnizKimlik ? Json{{"PK_ID", satir.get("PK_ID")}} : satir.toJson();
    co_return sonuc;
}

// ---- a run of count lines -------------------------------------------------------------

namespace {

// The fields of one line record for a bulk write, in its map's order: those with a
// value, as the table repository stores a map (an empty field takes the column's default).
class KayitKaynagi final : public RowSource
{
public:
    // Only the address is kept, so the record must live until the write is over.
    explicit KayitKaynagi(const Record &kayit) : m_kayit(&kayit) {}
    bool next(RowSink &sink) override
    {
        if (!m_kayit)
            return false;
        const auto &alanlar = m_kayit->schema().fields();
        // Empty fields are not named at all; naming them with a null would keep the column's
        // default from being used.
        for (const int i : m_kayit->schema().writerOrder())
            if (const Json &v = m_kayit->at(size_t(i)); !v.is_null())
                sink.field(alanlar[size_t(i)]->name, DbValue::of(v));
        // The source gives one row: the cleared pointer makes the next call report the end.
        m_kayit = nullptr;
        return true;
    }

private:
    const Record *m_kayit;
};

// Whether a column of the line compares as a number (its values are numbers, and a
// text that reads as one is one) or as a text, as the database compares a bound value
// with a column of its type.
bool sayisalSutun(const char *ad)
{
    const RecordSchema &s = M_ORDER_LINE::schema();
    const int i = s.fieldIndex(ad);
    // A column the schema does not know is compared as a text.
    if (i < 0)
        return false;
    const FieldKind k = s.fields()[size_t(i)]->kind;
    return k == FieldKind::Integer || k == FieldKind::Real || k == FieldKind::Boolean;
}

// One value of an equality as the database would compare it; none for a null, which
// matches nothing.
std::optional<std::string> esitlikParcasi(const Json &v, bool sayisal)
{
    // The caller then builds no key, so a line with a null in its equality is never merged, just
    // as `=` in SQL finds none.
    if (v.is_null())
        return std::nullopt;
    // A whole number is written as one, so that two large references a double cannot tell
    // apart stay two (the database compares them exactly); 7 and 7.0 are one number.
    const auto tamSayi = [](qint64 n) { return "n" + std::to_string(n); };
    // Both 7 and 7.0 become "n7", and 7.5 becomes "n7.5". The bounds keep the cast to a 64-bit
    // integer defined; larger values, infinities and NaN are written as reals.
    const auto sayi = [&tamSayi](double d) {
        if (d == std::trunc(d) && d >= -0x1p63 && d < 0x1p63)
            return tamSayi(qint64(d));
        char buf[32];
        // Gives the shortest text that reads back as the same double, so different values cannot
        // fall together as they could with a fixed number of digits.
        const auto r = std::to_chars(buf, buf + sizeof buf, d);
        return "n" + std::string(buf, r.ptr);
    };
    if (v.is_boolean())
        return sayisal ? tamSayi(v.get<bool>() ? 1 : 0) : "t" + std::string(v.get<bool>() ? "1" : "0");
    // Unsigned values are left to the next test, since they may not fit a signed integer.
    if (v.is_number_integer() && !v.is_number_unsigned())
        return sayisal ? tamSayi(v.get<qint64>()) : "t" + v.dump();
    if (v.is_number_unsigned()) {
        // Beyond the largest integer it is stored as a real.
        const auto u = v.get<std::uint64_t>();
        if (!sayisal)
            return "t" + v.dump();
        return u <= std::uint64_t(INT64_MAX) ? tamSayi(qint64(u)) : sayi(double(u));
    }
    if (v.is_number_float())
        return sayisal ? sayi(v.get<double>()) : "j" + v.dump();
    // A text stays a text: a line whose number column is given a text is refused by the
    // record before it is stored, and the database gives stored numbers as numbers.
    if (v.is_string())
        return "t" + v.get_ref<const std::string &>();
    return "j" + v.dump();
}

} // namespace

// What a run of count lines keeps between calls: the settings as they were at its start, the open
// bulk writer and, in memory, which lines the list already has. The maps hold keys and dates only;
// a line to be raised is read again when it is needed.
struct SayimSatirlari::Durum
{
    // Not owned: the object that started the run must outlive it.
    const BllSiparisDetay *sahip = nullptr;
    // Held as long as the run lives, so other additions wait until the run is destroyed.
    QevSiraKilidi::Bilet bilet;
    qint64 belgeNo = 0;
    Json personel;
    Json depo;
    qint64 digerFiyat = 0;
    Json filtreler;
    double iskontoSiniri = 0;
    std::unique_ptr<BaseRepository::BulkSession> yazici;
    // Set when a read or write of the database fails during the run. From then on `ekle` refuses
    // each line, because the maps may no longer match the table.
    bool bozuk = false;
    std::vector<bool> sayisal; // per value of an equality
    // The first line of each equality, by PK_ID; a campaign line's DATE_ by client and item.
    std::unordered_map<std::string, qint64> esitler;
    std::unordered_map<std::string, Json> kampanyaTarihleri;

    // Joins the values of an equality into one key, or gives none when one of them is null. The
    // separator keeps neighbours apart: "a", "bc" and "ab", "c" would be the same text without it.
    std::optional<std::string> anahtar(const DbParams &degerler) const
    {
        std::string a;
        for (size_t i = 0; i < degerler.size(); ++i) {
            const std::optional<std::string> p = esitlikParcasi(degerler[i], i < sayisal.size() && sayisal[i]);
            if (!p)
                return std::nullopt;
            a += *p;
            a += '\x1f';
        }
        return a;
    }
};

SayimSatirlari::SayimSatirlari() : d(std::make_unique<Durum>()) {}
// The destructor stands here because `Durum` is complete only in this source.
SayimSatirlari::~SayimSatirlari() = default;
bool SayimSatirlari::yazabilir() const { return !d->bozuk; }

// Starts a run for one list: takes the lock, fixes user, warehouse and settings, opens the bulk
// writer and reads the list's stored lines into the maps. The lock comes first, so that no other
// addition can slip in between that reading and the run's own writes.
QCoro::Task<DbResult<std::unique_ptr<SayimSatirlari>>> BllSiparisDetay::sayimSatirlari(qint64 belgeNo)
{
    using R = DbResult<std::unique_ptr<SayimSatirlari>>;
    auto siraIstegi = eklemeSirasi().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(siraIstegi);

    std::unique_ptr<SayimSatirlari> run(new SayimSatirlari());
    SayimSatirlari::Durum &d = *run->d;
    d.sahip = this;
    // The ticket moves into the run and so is not given back when this coroutine ends. If a later
    // step fails, it goes with the unfinished run.
    d.bilet = std::move(bilet);
    d.belgeNo = belgeNo;
    d.personel = kullanici();
    d.depo = QevAlan::deger(d.personel, "WAREHOUSE_REF");
    d.digerFiyat = QevAlan::sistemAyariTamSayi("DIGER_MALZEME_FISLERI_BIRIM_FIYAT", 0);
    d.filtreler = QevAlan::deger(Static::ayarlarJsonSistem(), "VARMI_FILTRELENECEK_SUTUNLAR");
    // The same module number, -1, that `ekle` passes on to the discount check.
    d.iskontoSiniri = QevAlan::ondalik(Yetki::belgeYetkiAyarlari(-1), "MAX_ISKONTO_SATIR").value_or(0);
    auto oturum = bulkSession(1);
    if (!oturum)
        co_return R::failure(oturum.error());
    if (!*oturum)
        co_return R::failure(QStringLiteral("M_ORDER_LINE yok"));
    d.yazici = std::move(*oturum);

    // The stored lines of the list, read once: a line of the run equal to one of them is
    // merged into the first, as the line add finds it.
    std::string sutunlar = "PK_ID";
    for (const char *sutun : esitlikSutunlari) {
        sutunlar += std::string(",") + sutun;
        // The flags are collected in the order of the values, with price and text last, because
        // `anahtar` pairs them by position.
        d.sayisal.push_back(sayisalSutun(sutun));
    }
    const bool fiyatEsit = listedeVar(d.filtreler, 0), aciklamaEsit = listedeVar(d.filtreler, 1);
    if (fiyatEsit) {
        sutunlar += ",PRICE";
        d.sayisal.push_back(sayisalSutun("PRICE"));
    }
    if (aciklamaEsit) {
        sutunlar += ",LINEEXP";
        d.sayisal.push_back(sayisalSutun("LINEEXP"));
    }
    // The order matters: `emplace` keeps the first entry of a key, so the line with the lowest
    // PK_ID is the one that gets raised. The same goes for the campaign dates.
    auto kayitli = execRawQuerySelect("select " + sutunlar + ",DATE_ from M_ORDER_LINE where ORDFICHEREF = ? ORDER BY PK_ID",
                                      DbParams{Json(belgeNo)});
    if (!kayitli)
        co_return R::failure(kayitli.error());
    const bool cariSayisal = sayisalSutun("CLIENTREF"), stokSayisal = sayisalSutun("STOCKREF");
    for (const Json &r : *kayitli) {
        DbParams degerler;
        for (const char *sutun : esitlikSutunlari)
            degerler.push_back(QevAlan::deger(r, sutun));
        if (fiyatEsit)
            degerler.push_back(QevAlan::deger(r, "PRICE"));
        if (aciklamaEsit)
            degerler.push_back(QevAlan::deger(r, "LINEEXP"));
        if (const auto a = d.anahtar(degerler))
            d.esitler.emplace(*a, QevAlan::tamSayi(r, "PK_ID").value_or(0));
        // A count line is an item line: it follows its item's campaign line of the list.
        if (QevAlan::tamSayi(r, "SITEID") == 1) {
            const auto c = esitlikParcasi(QevAlan::deger(r, "CLIENTREF"), cariSayisal);
            const auto st = esitlikParcasi(QevAlan::deger(r, "STOCKREF"), stokSayisal);
            // Keyed by client and item alone, as `komsuSorgusu` searches within one list.
            if (c && st)
                d.kampanyaTarihleri.emplace(*c + '\x1f' + *st, QevAlan::deger(r, "DATE_"));
        }
    }
    co_return R(std::move(run));
}

// Adds one count line the way `siparisDetayEkle` would, with fixed arguments for a count, but
// looks for the equal line in the run's map and writes new lines through the bulk session. The
// maps must follow each insert, or a second scan of the same item would store a second line.
IslemSonucu SayimSatirlari::ekle(const Json &stokSatiri, double miktar, qint64 trCode)
{
    // The line add's arguments for a count line, as BllStokFis gives them.
    const M_CLCARD cari;
    const M_ITEM_PRICE_LIST f;
    const Json varyant{{"LOGICALREF", 0}, {"CODE", ""}, {"NAME", ""}};
    const qint64 status = 0, lineType = 4, trackType = 0, siteId = 0, mtype = -1;
    const std::optional<qint64> araSatisId = qint64(0);
    const SiparisDetayEkleArgs args;

    if (d->bozuk)
        return hataSonucu(QStringLiteral("sayım satırlarının yazımı bozuldu"));
    // Other codes are refused: a count skips the stock check, which just these two are exempt
    // from.
    if (trCode != 50 && trCode != 51)
        return hataSonucu(QStringLiteral("%1 bir sayım kodu değil").arg(trCode));
    if (!stokSatiri.is_object())
        return hataSonucu(QStringLiteral("ürün satırı bir harita değil"));
    const std::optional<qint64> stokRef = QevAlan::tamSayi(stokSatiri, "LOGICALREF");
    if (!stokRef)
        return hataSonucu(QStringLiteral("ürün satırında LOGICALREF yok"));
    miktar = girisliMiktar(stokSatiri, miktar, args);

    SatirGirdisi g = satirGirdisi(*stokRef, stokSatiri, cari, d->belgeNo, f, std::string(), trCode, mtype,
                                  araSatisId, varyant, siteId, args, d->filtreler);
    // As the line add: a slip's line holds no price, and is compared so.
    if (mtype < 1 && d->digerFiyat == 0 && g.fiyatEsit)
        g.esitDegerler[std::size(esitlikSutunlari)] = Json(0.0);
    const std::optional<std::string> anahtar = d->anahtar(g.esitDegerler);
    M_ORDER_LINE satir;
    bool yeni = true;
    if (anahtar) {
        if (const auto it = d->esitler.find(*anahtar); it != d->esitler.end()) {
            // Read afresh, since the map has just the key. When the line has been deleted
            // meanwhile, `yeni` stays true and a new one is stored.
            auto okunan = QevSqlite::query("select * from M_ORDER_LINE where PK_ID = ?", {Json(it->second)});
            if (!okunan) {
                // A failed read ends the whole run, while a record that merely cannot be built,
                // below, refuses this one line.
                d->bozuk = true;
                return hataSonucu(okunan.error());
            }
            if (!okunan->empty()) {
                auto kayit = M_ORDER_LINE::fromJson(okunan->front());
                if (!kayit)
                    return hataSonucu(kayit.error());
                satir = std::move(*kayit);
                yeni = false;
            }
        }
    }
    miktariYaz(satir, yeni, miktar, args);
    // The stock check never limits a count code.

    if (mtype < 1 && d->digerFiyat == 0)
        g.yerelFiyat = 0;
    const QevDateTime simdi = QevDateTime::now();
    const QevDateTime &tarih = simdi;
    // Prices are written on raised lines too, unlike in the single addition without a given price;
    // with `f` empty they are a count's empty prices.
    const QString hata = satirAlanlariniYaz(satir, g, true, stokSatiri, cari, d->belgeNo, f, {0, 0, 0, 0, 0, 0},
                                            status, trCode, lineType, trackType, varyant, siteId, args, d->personel,
                                            d->depo, tarih, simdi);
    if (!hata.isEmpty())
        return hataSonucu(hata);
    {
        // Index 1 is `CLIENTREF` and 0 is `STOCKREF`, after the order of `esitlikSutunlari`; the
        // parts must be formed as in `sayimSatirlari` to meet the stored keys.
        const auto c = esitlikParcasi(cari.get("LOGICALREF"), d->sayisal[1]);
        const auto st = esitlikParcasi(Json(*stokRef), d->sayisal[0]);
        if (c && st)
            if (const auto it = d->kampanyaTarihleri.find(*c + '\x1f' + *st); it != d->kampanyaTarihleri.end())
                komsuyaGoreTarih(satir, it->second, tarih, siteId);
    }
    satir.set("OKUTMA_MIKTARI", satir.getInt("OKUTMA_MIKTARI").value_or(0) + 1);

    // The limit is read once; over it the add's own check refuses the line with its notice.
    if (BllSiparisDetay::getKampanyaSatirToplamIskontoOrani(satir) > d->iskontoSiniri
        && !d->sahip->iskontoOranKontrol(satir, args.iade, mtype, siteId))
        return kodSonucu(1);
    if (yeni) {
        KayitKaynagi kaynak(satir);
        const DbResult<bool> yazildi = d->yazici->yaz(kaynak);
        if (!yazildi) {
            // After a failed write the session is not used again.
            d->bozuk = true;
            return hataSonucu(yazildi.error());
        }
        // The new line is the first of its equality now, also when the one named before is gone.
        if (anahtar)
            d->esitler.insert_or_assign(*anahtar, sqlite3_last_insert_rowid(QevSqlite::handle()));
    } else {
        BaseRepository::UpsertArgs ekle;
        ekle.insert = true;
        // A raised line goes through the repository's own update by its key and not through the
        // bulk writer, which here takes new lines.
        const auto id = d->sahip->insertOrUpdate(satir, ekle);
        if (!id) {
            d->bozuk = true;
            return hataSonucu(id.error());
        }
    }
    return kodSonucu(1);
}

// Compares the line's countable discounts with the user's limit. Returns and campaign lines pass
// untested; both callers here give the line's `SITEID` as `lineType`, where 1 is a campaign line.
// A limit that is not set counts as 0, so any positive rate is then refused.
bool BllSiparisDetay::iskontoOranKontrol(const M_ORDER_LINE &satir, bool iade, qint64 modulTipi, qint64 lineType) const
{
    const Json &haklar = Yetki::belgeYetkiAyarlariOnbellek(int(modulTipi));
    if (iade || lineType == 1)
        return true;
    const double sinir = QevAlan::ondalik(haklar, "MAX_ISKONTO_SATIR").value_or(0);
    if (getKampanyaSatirToplamIskontoOrani(satir) <= sinir)
        return true;
    const QString metin = satir.getQString("STOCK_NAME") + QStringLiteral(" ürününde;\r\n")
        + Static::getLangData("max_iskonto_oranini_gectiniz");
    // Shared with the coroutine below, since this method returns while the notice is still on the
    // screen.
    std::shared_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    QCoro::Task<void> not_ = notGoster(dialogs, Static::getLangData("uyari"), metin, 1200);
    Q_UNUSED(not_); // the notice goes on by itself
    return false;
}

// Nothing means that the stock could not be read, while 0.0 means that the list has no entry for
// this warehouse. The stock check treats them differently: it lets the line through in the first
// case and compares with 0 in the second.
QCoro::Task<std::optional<double>> BllSiparisDetay::stokMiktariGetir(qint64 stokRef, qint64 depoNo)
{
    auto istek = m_stokKarti.stokDepoDurumlariOku(stokRef);
    const std::optional<Json> liste = co_await std::move(istek);
    if (!liste)
        co_return std::nullopt;
    for (const Json &g : *liste)
        if (QevAlan::tamSayi(g, "WAREHOUSE_NUMBER") == depoNo)
            co_return QevAlan::ondalik(g, "AMOUNT").value_or(0.0);
    co_return 0.0;
}

// Tells whether the line's quantity may be stored against the stock. Stock is the item's `CIKIS`,
// or the server's figure for the warehouse with code 25. Orders follow their own right and are
// refused when short; other documents follow `SADECE_KENDI_STOKLARINI_GOREBILSIN`, where 1 refuses
// and 2 asks the user. Returns, incoming goods and the codes in `sinirsiz` are not limited.
QCoro::Task<bool> BllSiparisDetay::negatifSeviyeKontrol(Json stokSatiri, std::optional<qint64> depoNo, qint64 trCode,
                                                        qint64 modulTipi, Json satir, bool iade, bool alis)
{
    // A check that cannot be made lets the line through.
    if (!stokSatiri.is_object())
        co_return true;
    // A missing `CIKIS` counts as a stock of 0 but is remembered, because one rule below applies
    // only when the field was there. A value that is present but cannot be read lets the line
    // through.
    const bool cikisVar = !QevAlan::deger(stokSatiri, "CIKIS").is_null();
    const std::optional<double> cikis = cikisVar ? QevAlan::ondalikMetinDahil(stokSatiri, "CIKIS") : std::optional<double>(0.0);
    if (!cikis)
        co_return true;
    double mevcut = *cikis;
    // The item rights it compares with, read at once.
    const auto hak = [](const char *anahtar) { return Yetki::kayitliTamSayi("MALZEME_YETKI", anahtar); };
    const bool siparisteKontrol = hak("SIPARISTE_NEGATIF_SEVIYE_KONTROLU") == 1;
    const bool siparisteKendiAmbari = hak("SIPARISTE_NEGATIF_SEVIYE_KONTROLU_KENDI_AMBARI") == 1;
    const bool sinirsiz = trCode == 11 || trCode == 12 || trCode == 13 || trCode == 50 || trCode == 51 || trCode == -1;
    const qint64 kendi = hak("SADECE_KENDI_STOKLARINI_GOREBILSIN").value_or(0);
    const bool hizmet = QevAlan::tamSayi(stokSatiri, "CARDTYPE") == 3;
    if (trCode == 25) {
        // The warehouse's stock is asked of the server only when a rule below compares
        // with it: whatever it answers, every other way ends in "may be stored".
        const bool siparis = modulTipi == 1 && siparisteKontrol && !alis;
        // Repeats the conditions of the rules below, so a change to one of them has to be made
        // here too; otherwise the server's figure would be skipped where it is needed.
        const bool sinirli = !(iade || sinirsiz || alis || modulTipi == 1)
                             && ((kendi == 1 && cikisVar && !hizmet) || (kendi == 2 && !hizmet));
        if (!siparis && !sinirli)
            co_return true;
        const std::optional<qint64> ref = QevAlan::tamSayi(stokSatiri, "LOGICALREF");
        if (!ref)
            co_return true;
        // Without a warehouse number the entry of warehouse 0 is looked for.
        auto istek = stokMiktariGetir(*ref, depoNo.value_or(0));
        const std::optional<double> depoda = co_await std::move(istek);
        if (!depoda)
            co_return true;
        // From here on the server's amount takes the place of `CIKIS`.
        mevcut = *depoda;
    }

    const double miktar = QevAlan::ondalik(satir, "AMOUNT").value_or(0.0);
    QString ad;
    ad = toQString(QevAlan::metin(stokSatiri, "NAME").value_or(""));
    const QString baslik = QStringLiteral("Uyarı");
    const auto enFazla = [&ad](double m) {
        return ad + QStringLiteral(" ürünüden Max. (") + QevSayiBicimi::ondalik(m)
            + QStringLiteral(") kadar ekleme işlemi yapabilirsiniz.");
    };

    if (modulTipi == 1 && siparisteKontrol && !alis) {
        // With this right an order is measured against the item row's own figure again, even when
        // the server was asked.
        if (siparisteKendiAmbari)
            mevcut = *cikis;
        // With 5 in stock a quantity of 8 is refused and the message names 5; exactly 5 passes.
        if (mevcut < miktar) {
            const QString metin = enFazla(mevcut);
            auto uyari = m_dialogs->showAlert(nullptr, baslik, metin, false);
            co_await std::move(uyari);
            co_return false;
        }
        co_return true;
    }

    // Orders end here too: without the order right they are not limited at all.
    if (iade || sinirsiz || alis || modulTipi == 1)
        co_return true;
    // Setting 1 is a firm limit, but an item row without `CIKIS` and a service are let through.
    if (kendi == 1) {
        if (cikisVar && miktar > mevcut && !hizmet) {
            const QString metin = enFazla(mevcut);
            auto uyari = m_dialogs->showAlert(nullptr, baslik, metin, false);
            co_await std::move(uyari);
            co_return false;
        }
        co_return true;
    }
    if (kendi == 2 && miktar > mevcut && !hizmet) {
        const QString soru = ad + QStringLiteral(" Ürünü stokta bulunmamaktadır. Eklemek istediğinize emin misiniz?");
        auto cevap = m_dialogs->showAlert(nullptr, baslik, soru, true);
        // The user's answer decides: a yes stores the line in spite of the missing stock.
        co_return co_await std::move(cevap);
    }
    co_return true;
}

// Writes a changed line back, after pricing it anew when asked and checking the stock again. False
// means that nothing was stored, be it through the stock check, the user's answer or a failed
// write. The changes are made on this method's own copy of `satir`, so the caller does not see the
// new prices in its map.
QCoro::Task<bool> BllSiparisDetay::siparisDetayGuncelle(Json satir, qint64 modulTipi, bool iade, qint64 trCode,
                                                        GuncelleArgs args)
{
    if (!satir.is_object()) {
        qWarning() << "Satır güncellenemedi: satır bir harita değil";
        co_return false;
    }
    const Json personel = kullanici();
    std::optional<qint64> depo = QevAlan::tamSayi(personel, "WAREHOUSE_REF");
    if (args.depoID)
        depo = args.depoID;

    const std::optional<qint64> stokRef = QevAlan::tamSayi(satir, "STOCKREF");
    if (args.fiyatGuncelle && stokRef) {
        M_CLCARD cari;
        if (args.cari)
            cari = *args.cari;
        // Price type 2 is used, whatever type the line was first priced with.
        auto secim = m_stokFiyat.stokFiyatGetir(cari, *stokRef, 2, QevAlan::tamSayi(satir, "UOMREF").value_or(0));
        const M_ITEM_PRICE_LIST f = co_await std::move(secim);
        double birimFiyat = f.getReal("PRICE").value_or(0);
        const qint64 doviz = f.getInt("CURRENCY").value_or(160);
        std::optional<double> kur = 1.0;
        if (const Json *giris = dovizGirisi(doviz)) {
            // An entry without a rate empties `kur`, and the old prices are then kept whole; a
            // currency without any entry keeps the rate 1.0 and is taken as local money.
            kur = QevAlan::ondalik(*giris, "EfektifSatis");
            if (kur && doviz != yerelDovizKodu())
                birimFiyat *= *kur;
        }
        if (kur) {
            satir["TPRICE"] = birimFiyat;
            satir["PRICE"] = birimFiyat;
            satir["PRPRICE"] = birimFiyat;
            satir["VATINC"] = f.getInt("INCVAT").value_or(1);
            satir["PRCURR"] = doviz;
            satir["TRCURR"] = doviz;
            satir["TRRATE"] = *kur;
        } else {
            qWarning() << "Satır yeniden fiyatlanamadı: kur yok" << doviz;
        }
    }

    // The last case is for slips: there the direction stands in the line's own code, since one
    // slip may hold lines of both directions.
    const bool alis = (modulTipi == 1 && trCode == 2) || (modulTipi >= 2 && trCode == 1)
        || (modulTipi < 0 && QevAlan::tamSayi(satir, "TRCODE") == 1);

    // The item is looked up by item, unit and unit set together. When nothing is found the value
    // stays null, and the stock check lets a line without an item row through.
    Json stokSatiri;
    {
        Json esit = Json::object();
        esit["LOGICALREF"] = QevAlan::deger(satir, "STOCKREF");
        esit["UNITLINEREF"] = QevAlan::deger(satir, "UOMREF");
        esit["UNITSETREF"] = QevAlan::deger(satir, "USREF");
        GetAllArgs aranan;
        aranan.entity = esit;
        aranan.take = 1;
        auto satirlar = m_viewStokKarti.getAll(aranan);
        if (satirlar && !satirlar->empty())
            stokSatiri = satirlar->front();
    }

    auto kontrol = negatifSeviyeKontrol(stokSatiri, depo, trCode, modulTipi, satir, iade, alis);
    if (!co_await std::move(kontrol))
        co_return false;

    // A line that answers a demand covers it with its whole quantity, so this amount has to follow
    // each change.
    if (QevAlan::tamSayi(satir, "DEMAND_LINE_REF").value_or(0) > 0)
        satir["DEMPEGGEDAMNT"] = QevAlan::deger(satir, "AMOUNT");

    auto yazilan = insertOrUpdate(satir);
    if (!yazilan) {
        qWarning().noquote() << "Satır güncellenemedi:" << yazilan.error();
        co_return false;
    }
    co_return true;
}

// Sets a group's prices, a VAT rate or both on many lines with one bulk update, and answers how
// many lines were passed to it. The group's prices are read in one query for the distinct items
// and kept by item and unit. Only `PRICE` and `VAT` are changed; stock and discount are not
// checked here.
DbResult<qint64> BllSiparisDetay::topluKalemGuncelle(const std::vector<M_ORDER_LINE> &satirlar,
                                                     const std::string &grupKodu, std::optional<double> kdv)
{
    const bool grup = !grupKodu.empty();
    if (!grup && !kdv)
        return qint64(0);

    // (item, unit) -> the local-money price of the group's first row for it.
    std::map<std::pair<qint64, qint64>, double> grupFiyatlari;
    if (grup) {
        std::vector<qint64> stokRefler;
        std::set<qint64> gorulen;
        // `insert` reports whether the item is new, so each is asked for once, in the order of the
        // lines.
        for (const M_ORDER_LINE &satir : satirlar)
            if (const auto ref = satir.getInt("STOCKREF"); ref && gorulen.insert(*ref).second)
                stokRefler.push_back(*ref);
        const DbResult<Rows> satirlarGrup = m_stokFiyat.grupFiyatlariGetir(grupKodu, stokRefler);
        if (!satirlarGrup)
            return DbResult<qint64>::failure(satirlarGrup.error());
        for (const Json &f : *satirlarGrup) {
            const auto stok = QevAlan::tamSayi(f, "CARDREF");
            const auto birim = QevAlan::tamSayi(f, "UOMREF");
            if (!stok || !birim)
                continue;
            const double fiyat = QevAlan::ondalik(f, "PRICE").value_or(0.0);
            // `try_emplace` leaves an existing entry alone, so the first row for an item and unit
            // wins over later ones.
            grupFiyatlari.try_emplace({*stok, *birim}, yerelParaya(fiyat, QevAlan::tamSayi(f, "CURRENCY").value_or(0)));
        }
    }

    std::vector<Json> degisiklikler;
    degisiklikler.reserve(satirlar.size());
    for (const M_ORDER_LINE &satir : satirlar) {
        // Without a key the update could not find the row, so such a line is passed over and not
        // counted.
        const auto pk = satir.getInt("PK_ID");
        if (!pk)
            continue;
        Json d = Json::object();
        d["PK_ID"] = *pk;
        if (kdv)
            d["VAT"] = *kdv;
        if (grup) {
            // Stays 0.0 when the group has no price for the line's item and unit: the old price is
            // replaced, not kept.
            double fiyat = 0.0;
            const auto stok = satir.getInt("STOCKREF");
            const auto birim = satir.getInt("UOMREF");
            if (stok && birim)
                if (auto it = grupFiyatlari.find({*stok, *birim}); it != grupFiyatlari.end())
                    fiyat = it->second;
            d["PRICE"] = fiyat;
        }
        degisiklikler.push_back(std::move(d));
    }
    // Reached when none of the lines had a key; the database is then not asked at all.
    if (degisiklikler.empty())
        return qint64(0);
    if (const DbStatus yazilan = bulkUpdate(degisiklikler, "PK_ID"); !yazilan)
        return DbResult<qint64>::failure(yazilan.error());
    return qint64(degisiklikler.size());
}
