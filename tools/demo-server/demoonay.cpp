/*
 * Enriches the replies of three document routes registered elsewhere with what the approval
 * screens need. Each new handler calls the earlier one, then listeyiDegistir edits the rows of its
 * SonucJSON. The order list also notes each order's customer in a map shared with the order lines'
 * handler, so the lines carry a customer only after their order has been listed. Which orders and
 * transfers were sent or approved is only read here. kur must run after the wrapped routes exist,
 * since a missing one is passed over silently.
 */
#include "demoonay.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

using Demo::tamsayi;

// The ERP documents' stored state: the decisions, the orders sent for approval and the
// approved transfers.
constexpr const char *kErp = "erp_belgeleri";
// The sample users' superior, to whom orders go for approval.
constexpr qint64 kYetkili = 1;

// Rounds to two decimals with halves away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
double yuvarla(double v) { return std::round(v * 100.0) / 100.0; }

// Missing keys, nulls and numbers sent as text all count as 0, so the sums below never throw on a
// row's type.
double sayi(const Json &satir, const char *ad)
{
    auto it = satir.find(ad);
    return it != satir.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The references stored under a key of the ERP documents' state.
std::set<qint64> referanslar(const DemoVeritabani &db, const char *anahtar)
{
    // A missing record, a missing key or a value that is not a list gives an empty set, so nothing
    // counts as sent or approved. Entries that are not whole numbers are skipped.
    std::set<qint64> r;
    const std::optional<Json> d = db.kayit(kErp, 1);
    if (d && d->is_object() && d->contains(anahtar) && (*d)[anahtar].is_array())
        for (const Json &v : (*d)[anahtar])
            if (v.is_number_integer())
                r.insert(v.get<qint64>());
    return r;
}

// A reply's envelope with its list changed; other replies as they came.
template <class F>
RestReply listeyiDegistir(const RestReply &cevap, F &&degistir)
{
    // An unreadable body, or an envelope without a list, such as an error, goes back as it came.
    Json zarf = Json::parse(cevap.body.toStdString(), nullptr, false);
    if (!zarf.is_object() || !zarf.contains("SonucJSON") || !zarf["SonucJSON"].is_array())
        return cevap;
    // The rows are changed in place through the reference, so `degistir` returns nothing.
    for (Json &s : zarf["SonucJSON"])
        degistir(s);
    return RestReply::json(zarf, cevap.status);
}

// The item's cost at the last purchase price, as a share of the line's net: the coffee is
// sold at a loss, the rest with a margin.
double maliyetPayi(qint64 stok) { return stok == 1002 ? 1.08 : 0.78; }

// Two transfers the sample salesman proposed, as a client uploads them.
void ornekTransferler(DemoVeritabani &db)
{
    const QString bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    struct Ornek
    {
        const char *guid, *fisNo;
        int kaynak, hedef;
        qint64 stok;
        const char *ad;
        double miktar, fiyat;
    };
    for (const Ornek &o : {Ornek{"demo-transfer-0001", "TRF-0001", 0, 1, 1001, "Rize Çayı 1000 gr", 24, 185.0},
                           Ornek{"demo-transfer-0002", "TRF-0002", 0, 2, 1005, "Kağıt Havlu 12'li", 40, 96.0}}) {
        // This runs on every transfer listing; the fixed GUID keeps a sample from being added
        // twice.
        if (db.belgeVar(QString::fromLatin1(o.guid)))
            continue;
        // TRCODE 25 is the code the slip list's handler looks for before it calls this function.
        const Json baslik{{"GUID", o.guid},      {"M_TYPE", 99},        {"TRCODE", 25},
                          {"FICHENO", o.fisNo},   {"DOCODE", ""},        {"DATE_", toStd(bugun) + " 09:00:00.000"},
                          {"KAYNAK_DEPO", o.kaynak}, {"HEDEF_DEPO", o.hedef}, {"CLIENTREF", 0},
                          {"GENEXP1", "Haftalık ikmal"}};
        const Json satirlar = Json::array({Json{{"STOCKREF", o.stok}, {"STOCK_NAME", o.ad}, {"AMOUNT", o.miktar},
                                                {"UNITLINE_NAME", "Adet"}, {"PRICE", o.fiyat}}});
        db.belgeEkle(2, baslik, satirlar);
    }
}

} // namespace

void DemoOnay::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    // Lays `yeni` over the route registered before, which it may call.
    auto sar = [&s](const char *yol, std::function<RestReply(const DemoSunucu::Istek &, const DemoSunucu::Isleyici &)> yeni) {
        // The routes are keyed by path in lower case, so the readable spelling has to be converted
        // before the search.
        auto it = s.m_rotalar.find(QByteArray(yol).toLower());
        if (it == s.m_rotalar.end())
            return;
        // Copied out before the entry is overwritten and captured by value, so the chain holds
        // after kur returns and the new handler doesn't call itself.
        DemoSunucu::Isleyici onceki = it->second.isle;
        it->second.isle = [onceki, yeni](const DemoSunucu::Istek &i) { return yeni(i, onceki); };
    };
    // The customer of each order listed, for its lines.
    auto cariler = std::make_shared<std::map<qint64, qint64>>();

    sar("/Belge/LogoSiparisListesi", [&db, cariler](const DemoSunucu::Istek &i, const DemoSunucu::Isleyici &onceki) {
        RestReply cevap;
        // A request that names its codes is passed on unchanged.
        if (i.alanVar(QStringLiteral("trCodeArray"))) {
            cevap = onceki(i);
        } else {
            // The approval's list asks for orders of any transaction code.
            RestRequest r = i.http;
            // The field is added to a copy of the request, with an empty list standing for any
            // code.
            r.form.append({QStringLiteral("trCodeArray"), QStringLiteral("[]")});
            cevap = onceki(DemoSunucu::Istek{r, i.kullanici});
        }
        // The warehouses, the sent orders and the superior's name are read once per request, not
        // once per order.
        std::map<qint64, QString> depolar;
        for (const Json &d : db.kayitlar("depo"))
            depolar[tamsayi(d, "NR", -1)] = Demo::metin(d, "NAME");
        const std::set<qint64> gonderilen = referanslar(db, "onayaGonderilen");
        std::optional<Json> yetkili = db.kayit("kullanici", kYetkili);
        const std::string yetkiliAdi = yetkili ? toStd(Demo::metin(*yetkili, "CLIENT_NAME")) : std::string();
        return listeyiDegistir(cevap, [&](Json &siparis) {
            const qint64 ref = tamsayi(siparis, "LOGICALREF", 0);
            (*cariler)[ref] = tamsayi(siparis, "CLIENTREF", -1);
            // What the ERP joins to an order header: the customer's town, the discounted total.
            if (const std::optional<Json> cari = db.kayit("cari", tamsayi(siparis, "CLIENTREF", -1))) {
                // An order whose customer isn't found keeps its row, without these fields.
                siparis["CLCARD_CITY"] = toStd(Demo::metin(*cari, "CITY"));
                siparis["CLCARD_TOWN"] = toStd(Demo::metin(*cari, "TOWN"));
                // This and the similar tests below only fill gaps; a value the earlier handler
                // gave is kept.
                if (!siparis.contains("PAYDEFREF") && cari->contains("PAYMENTREF"))
                    siparis["PAYDEFREF"] = (*cari)["PAYMENTREF"];
                if (!siparis.contains("TRADINGGRP"))
                    siparis["TRADINGGRP"] = toStd(Demo::metin(*cari, "TRADINGGRP"));
            }
            // A gross total of 1000 with discounts of 50.5 gives 949.5.
            if (!siparis.contains("TOTALDISCOUNTED"))
                siparis["TOTALDISCOUNTED"] = yuvarla(sayi(siparis, "GROSSTOTAL") - sayi(siparis, "TOTALDISCOUNTS"));
            if (!siparis.contains("DEPO_ADI"))
                if (auto d = depolar.find(tamsayi(siparis, "SOURCEINDEX", -1)); d != depolar.end())
                    siparis["DEPO_ADI"] = toStd(d->second);
            // Only orders noted as sent get a superior's name and a status; the rest get just the
            // marker -2.
            if (gonderilen.count(ref)) {
                siparis["JVR_CLIENT_ID_YETKILI"] = kYetkili;
                siparis["YETKILI_CLIENT_NAME"] = yetkiliAdi;
                siparis["DURUM"] = "Onay bekliyor";
            } else {
                siparis["JVR_CLIENT_ID_YETKILI"] = -2;
            }
        });
    });

    sar("/Belge/LogoSiparisDetaylari", [cariler](const DemoSunucu::Istek &i, const DemoSunucu::Isleyici &onceki) {
        const qint64 ref = tamsayi(i.alan(QStringLiteral("orfiche_ref"))).value_or(0);
        // An order that hasn't been listed since the server's start is not in the map, and its
        // lines get CLIENTREF -1.
        const auto cari = cariler->find(ref);
        const std::string teslim = toStd(QDate::currentDate().addDays(3).toString(QStringLiteral("yyyy-MM-dd")))
                                   + " 00:00:00.000";
        return listeyiDegistir(onceki(i), [&](Json &satir) {
            // Lines of other types stay as they are; a line without LINETYPE counts as type 0.
            if (tamsayi(satir, "LINETYPE", 0) != 0)
                return;
            // Traced for item 1001, 10 pieces at 185 with a LINENET of 1665: the gross is 1850,
            // the discount 185 or 10 percent, the cost 1665 * 0.78 = 1298.70, the profit 366.30
            // and its rate 28.21 percent.
            const double brut = sayi(satir, "AMOUNT") * sayi(satir, "PRICE");
            const double net = sayi(satir, "LINENET");
            const double maliyet = yuvarla(net * maliyetPayi(tamsayi(satir, "STOCKREF", 0)));
            satir["CLIENTREF"] = cari != cariler->end() ? cari->second : -1;
            satir["DOVIZ"] = "TL";
            satir["DISTCOST"] = yuvarla(brut - net);
            // The discount rate is a share of the gross, while the profit rate below is a share of
            // the cost. Both guard against dividing by zero.
            satir["TOPLAM_INDIRIM_ORANI"] = brut > 0 ? yuvarla((brut - net) / brut * 100.0) : 0.0;
            // The tea is sold under its defined price.
            satir["TANIMLI_SATIS"] = tamsayi(satir, "STOCKREF", 0) == 1001 ? yuvarla(sayi(satir, "PRICE") * 1.1)
                                                                           : sayi(satir, "PRICE");
            satir["SON_ALIS"] = maliyet;
            // Negative for item 1002: a net of 100 costs 108, a loss of 8 or -7.41 percent.
            satir["KAR_TUTARI"] = yuvarla(net - maliyet);
            satir["KAR_ORANI"] = maliyet > 0 ? yuvarla((net - maliyet) / maliyet * 100.0) : 0.0;
            satir["DUEDATE"] = teslim;
        });
    });

    sar("/Belge/LogoStokFisListesi", [&db](const DemoSunucu::Istek &i, const DemoSunucu::Isleyici &onceki) {
        const Json kodlar = Json::parse(toStd(i.alan(QStringLiteral("trCodeArray"))), nullptr, false);
        // Compares JSON values, so the number 25 matches but the text "25" does not. Unreadable
        // codes count as no transfer.
        const bool transfer = kodlar.is_array() && std::find(kodlar.begin(), kodlar.end(), Json(25)) != kodlar.end();
        if (!transfer)
            return onceki(i);
        // Has to come before the earlier handler runs, or the first listing would lack the
        // samples.
        ornekTransferler(db);
        const std::set<qint64> onayli = referanslar(db, "onayliTransferler");
        return listeyiDegistir(onceki(i), [&](Json &fis) {
            // 0 marks an approved slip and 1 any other in the reply.
            fis["DESTSTATUS"] = onayli.count(tamsayi(fis, "LOGICALREF", 0)) ? 0 : 1;
        });
    });
}
