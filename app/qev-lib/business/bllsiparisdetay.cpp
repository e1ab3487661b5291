#include "bllsiparisdetay.h"

#include <utility>

BllSiparisDetay::BllSiparisDetay() : BaseRepository("M_ORDER_LINE") {}

// ---- line totals ----------------------------------------------------------------------

namespace {

double sayi(const M_ORDER_LINE &satir, const char *alan) { return satir.getReal(alan).value_or(0); }
qint64 tamSayi(const M_ORDER_LINE &satir, const char *alan) { return satir.getInt(alan).value_or(0); }

// The discount the user gave on a line, in percent: the first three rates less the one a
// campaign set.
double kendiIskontoOrani(const M_ORDER_LINE &satir)
{
    double oran = sayi(satir, "DISCOUNT1") + sayi(satir, "DISCOUNT2") + sayi(satir, "DISCOUNT3");
    if (tamSayi(satir, "CAMPAIGNREFS1") >= 1)
        oran -= sayi(satir, "DISCOUNT1");
    else if (tamSayi(satir, "CMPGLINEREF") > 0)
        oran -= sayi(satir, "DISCOUNT2");
    return oran;
}

void kdvGrubunaEkle(Json &gruplar, double oran, double kdv)
{
    for (Json &g : gruplar.get_ref<Json::array_t &>()) {
        if (g.at("KDV_ORANI").get<double>() == oran) {
            g["TOPLAM_KDV"] = g.at("TOPLAM_KDV").get<double>() + kdv;
            return;
        }
    }
    Json g = Json::object();
    g["KDV_ORANI"] = oran;
    g["TOPLAM_KDV"] = kdv;
    gruplar.push_back(std::move(g));
}

// One pass over the lines: each priced, given its own amounts and added to the totals.
DbResult<LINE_DETAILS> satirlariToplamla(const std::vector<Json> &satirlar, qint64 trCode)
{
    LINE_DETAILS d;
    d.DETAYLAR.reserve(satirlar.size());
    double toplam = 0, araToplam = 0, genelToplam = 0, toplamKdv = 0, toplamIskonto = 0, ekVergi = 0,
           kampanyasizIskonto = 0;
    Json gruplar = Json::array();

    for (const Json &map : satirlar) {
        auto okunan = M_ORDER_LINE::fromJson(map);
        if (!okunan)
            return DbResult<LINE_DETAILS>::failure(okunan.error());
        M_ORDER_LINE satir = std::move(*okunan);

        const Price p = Ortak::fiyatHesapla(
            sayi(satir, "PRICE"), sayi(satir, "AMOUNT"), sayi(satir, "VAT"), sayi(satir, "DISCOUNT1"),
            sayi(satir, "DISCOUNT2"), sayi(satir, "DISCOUNT3"), sayi(satir, "DISCOUNT4"), sayi(satir, "DISCOUNT5"),
            sayi(satir, "DISCOUNT6"), tamSayi(satir, "VATINC"), trCode, sayi(satir, "ADDTAXCONVFACT"),
            sayi(satir, "ADDTAXRATE"), sayi(satir, "EFFECTKDV"));

        toplam += p.toplam;
        if (tamSayi(satir, "LINETYPE") != 5)
            araToplam += p.araToplam;
        genelToplam += p.genelToplam;
        toplamIskonto += p.toplamIskonto;
        toplamKdv += p.toplamKdv;
        ekVergi += p.toplamEkVergi;

        satir.set("SATIR_TOPLAM", p.toplam);
        satir.set("SATIR_ARA_TOPLAM", p.araToplam);
        satir.set("SATIR_KDV_TOPLAM", p.toplamKdv);
        satir.set("SATIR_GENELTOPLAM", p.genelToplam);
        satir.set("SATIR_ISKONTO_TOPLAM", p.toplamIskonto);
        satir.set("GENEL_TOPLAM", p.genelToplam);
        satir.set("ARA_TOPLAM", p.araToplam);
        satir.set("ISKONTO_SATIRI", p.toplamIskonto > 0 ? 1.0 : 0.0);

        kdvGrubunaEkle(gruplar, p.kdvOrani, p.toplamKdv);

        // Campaign lines are left out; the rate is taken of the total with VAT, as it is.
        if (satir.getInt("SITEID") != std::optional<qint64>(1))
            kampanyasizIskonto += p.genelToplam * kendiIskontoOrani(satir) / 100;

        d.DETAYLAR.push_back(std::move(satir));
    }

    d.set("TOPLAM", toplam);
    d.set("ARA_TOPLAM", araToplam);
    d.set("GENEL_TOPLAM", genelToplam);
    d.set("TOPLAM_KDV", toplamKdv);
    d.set("TOPLAM_ISKONTO", toplamIskonto);
    d.set("KAMPANYASIZ_TOPLAM_ISKONTO", kampanyasizIskonto);
    d.set("TOPLAM_EK_VERGI", ekVergi);
    d.set("DOVIZ_GENEL_TOPLAM", genelToplam);
    d.set("TOPLAM_KDV_GROUP", gruplar);
    return d;
}

std::vector<Json> satirMaplari(const std::vector<M_ORDER_LINE> &satirlar)
{
    std::vector<Json> out;
    out.reserve(satirlar.size());
    for (const M_ORDER_LINE &s : satirlar)
        out.push_back(s.toJson());
    return out;
}

// The totals of one direction into the fields with `sonEk` (_ALIS, _SATIS).
void yonToplamlari(LINE_DETAILS &hedef, const LINE_DETAILS &yon, const std::string &sonEk)
{
    for (const char *alan : {"TOPLAM", "ARA_TOPLAM", "GENEL_TOPLAM", "TOPLAM_KDV", "TOPLAM_EK_VERGI",
                             "DOVIZ_GENEL_TOPLAM"})
        hedef.set(std::string(alan) + sonEk, yon.tutar(alan));
    hedef.set("TOPLAM_ISKONTO" + sonEk, 0.0);
    hedef.set("TOPLAM_KDV_GROUP" + sonEk, yon.get("TOPLAM_KDV_GROUP"));
}

} // namespace

QCoro::Task<DbResult<LINE_DETAILS>> BllSiparisDetay::detayListele(std::string whereText, qint64 trCode,
                                                                  ListeleArgs args)
{
    if (args.fisDetaylari)
        co_return satirlariToplamla(*args.fisDetaylari, trCode);
    auto rows = getAllWithSpecificQuery(whereText, args.params, false);
    if (!rows)
        co_return DbResult<LINE_DETAILS>::failure(rows.error());
    co_return satirlariToplamla(*rows, trCode);
}

QCoro::Task<DbResult<LINE_DETAILS>> BllSiparisDetay::detayListeleGirisCikis(std::string whereText, qint64 trCode,
                                                                            DbParams params)
{
    ListeleArgs hepsiArgs;
    hepsiArgs.params = std::move(params);
    auto hepsiIstek = detayListele(std::move(whereText), trCode, std::move(hepsiArgs));
    DbResult<LINE_DETAILS> okunan = co_await std::move(hepsiIstek);
    if (!okunan)
        co_return okunan;
    LINE_DETAILS r = std::move(*okunan);

    std::vector<M_ORDER_LINE> giren, cikan;
    for (const M_ORDER_LINE &s : r.DETAYLAR) {
        const std::optional<qint64> kod = s.getInt("TRCODE");
        if (kod == 1)
            giren.push_back(s);
        else if (kod == 7 || kod == 8)
            cikan.push_back(s);
    }

    ListeleArgs girenArgs;
    girenArgs.fisDetaylari = satirMaplari(giren);
    auto girenIstek = detayListele(std::string(), 1, std::move(girenArgs));
    DbResult<LINE_DETAILS> g = co_await std::move(girenIstek);
    if (!g)
        co_return g;

    ListeleArgs cikanArgs;
    cikanArgs.fisDetaylari = satirMaplari(cikan);
    auto cikanIstek = detayListele(std::string(), 8, std::move(cikanArgs));
    DbResult<LINE_DETAILS> c = co_await std::move(cikanIstek);
    if (!c)
        co_return c;

    r.GIREN_DETAYLAR = std::move(giren);
    r.CIKAN_DETAYLAR = std::move(cikan);
    yonToplamlari(r, *g, "_ALIS");
    yonToplamlari(r, *c, "_SATIS");
    for (const char *alan : {"TOPLAM", "ARA_TOPLAM", "GENEL_TOPLAM", "TOPLAM_KDV", "TOPLAM_ISKONTO",
                             "TOPLAM_EK_VERGI", "DOVIZ_GENEL_TOPLAM"})
        r.set(alan, c->tutar(alan) - g->tutar(alan));
    co_return r;
}
