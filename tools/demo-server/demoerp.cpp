/*
 * Serves the demo server's ERP orders, invoices, dispatch notes and warehouse transfers, and
 * records what clients decide about them. The state is one JSON value holding the sample
 * documents, their lines, and the statuses, stages and approvals kept by document reference. Until
 * a first decision is saved, each read builds it afresh from the samples. Reads go through
 * erpBelgeleri, which merges uploaded documents with the samples and lays the recorded decisions
 * over both; the handlers then filter the result, search it by reference or add joined fields.
 * Decision handlers load the whole state, change an entry and write all of it back.
 */
#include "demoerp.h"
#include "demouretim.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using Demo::metin;
using Demo::sayi;
using Demo::tamsayi;
using Demo::zarf;

// The whole ERP state lives in one record of this kind, read back as number 1. erpBelgeleri, the
// handlers and the oku and yaz helpers must agree on this key, or decisions would be written where
// no list looks for them.
constexpr const char *kErpVarlik = "erp_belgeleri";
// The sample users' superior, to whom orders go for approval.
constexpr qint64 kYetkili = 1;

// Counts back from today, so 0 is today and 1 is yesterday. The time is appended as given. The
// date comes first in year-month-day form with a fixed width of ten characters, which lets the
// list filter cut it off and compare days as plain text.
std::string gunOnce(int gun, const char *saat)
{
    return toStd(QDate::currentDate().addDays(-gun).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                 QString::fromLatin1(saat));
}

// Rounds to two decimals, halves away from zero. Amounts are rounded where they are stored, so
// that the sums shown on a document agree with its printed lines.
double yuvarla(double v) { return std::round(v * 100.0) / 100.0; }

// One line of an ERP document: the item, the unit, the quantity, the unit price without
// VAT, the VAT rate and the cascading discount rates.
Json satir(qint64 stok, const char *kod, const char *ad, qint64 birim, qint64 birimSeti, const char *birimAdi,
           double miktar, double fiyat, double kdv, std::vector<double> indirimler, const char *grup,
           const char *ozel)
{
    // Each discount applies to what the previous one left, so the rates don't add up. Ten pieces
    // at 96.0 with rates 10 and 5 go from 960 to 864 and then to 820.80, a total discount of 14.5
    // percent and not 15.
    double net = miktar * fiyat;
    Json oranlar = Json::array();
    for (double d : indirimler) {
        net *= 1.0 - d / 100.0;
        oranlar.push_back(Json{{"INDIRIM_ORANI", d}});
    }
    // Rounding comes before the VAT is taken, so VATAMNT is computed from the same net that
    // LINENET shows: 820.80 at 20 percent gives 164.16.
    net = yuvarla(net);
    return Json{{"LINETYPE", 0},        {"IOCODE", 4},           {"STOCKREF", stok},        {"UOMREF", birim},
                {"USREF", birimSeti},   {"CODE", kod},           {"IS_DEFINITION", ad},     {"LINEEXP", ""},
                {"AMOUNT", miktar},     {"SHIPPEDAMOUNT", 0.0},  {"BIRIM_ADI", birimAdi}, {"UNIT_NAME", birimAdi},
                {"PRICE", fiyat},       {"VATINC", 0},           {"CURRENCY", 0},
                {"KDV_HARIC_PRICE", fiyat}, {"VAT", kdv},        {"VATAMNT", yuvarla(net * kdv / 100.0)},
                {"LINENET", net},       {"INDIRIM_SATIRLARI_JSON", oranlar.dump()},
                {"ITEM_GRPCODE", grup}, {"ITEM_SPECODE", ozel},  {"ITEM_SPECODE2", ""},     {"ITEM_SPECODE3", ""},
                {"ITEM_SPECODE4", ""},  {"ITEM_SPECODE5", ""}};
}

// The header of an ERP document over its lines, with the totals the ERP computes. The
// ERP adds a discount line (type 2) for every line with a discount.
Json belge(qint64 ref, int modul, qint64 trCode, qint64 cari, const char *unvan, int gun, const char *fisNo,
           int durum, qint64 satici, const char *saticiAdi, Json &satirlar)
{
    // The totals are summed from the lines as they stand now, so shipped quantities and line types
    // must be set before this call. For the towel order the gross is 960, the discount 139.20 and
    // the VAT 164.16, which makes NETTOTAL 820.80 + 164.16 = 984.96.
    double brut = 0, net = 0, kdv = 0, toplamMiktar = 0, sevkEdilen = 0;
    Json tum = Json::array();
    for (const Json &s : satirlar) {
        toplamMiktar += s["AMOUNT"].get<double>();
        sevkEdilen += s.value("SHIPPEDAMOUNT", 0.0);
        const double b = s["AMOUNT"].get<double>() * s["PRICE"].get<double>();
        brut += b;
        net += s["LINENET"].get<double>();
        kdv += s["VATAMNT"].get<double>();
        tum.push_back(s);
        // The gross is not rounded but the net is, so the two can differ by a tiny fraction
        // without any discount. Half of the smallest money unit is the threshold that keeps such
        // noise from producing a discount line.
        if (b - s["LINENET"].get<double>() > 0.005)
            tum.push_back(Json{{"LINETYPE", 2}, {"IOCODE", 4}, {"CODE", ""}, {"IS_DEFINITION", "İndirim"},
                               {"AMOUNT", 0.0}, {"PRICE", 0.0}, {"LINENET", yuvarla(b - s["LINENET"].get<double>())}});
    }
    // The caller's lines are replaced by the list with the discount lines in it. The caller must
    // therefore store its lines after this call, and must not pass them through it twice, or the
    // discount lines would be counted as items.
    satirlar = std::move(tum);
    return Json{{"LOGICALREF", ref},
                {"MODUL", modul},
                {"CLIENTREF", cari},
                {"CARIUNVAN", unvan},
                {"CLCARD_DEFINITION", unvan},
                {"DATE_", gunOnce(gun, "10:30:00.000")},
                {"DEMO_GUN", gun},
                {"FICHENO", fisNo},
                {"DOCODE", ""},
                {"GENEXP4", ""},
                {"TRCODE", trCode},
                {"STATUS", durum},
                {"BILLED", modul == 3 && gun > 3 ? 1 : 0},
                {"SALESMANREF", satici},
                {"SLSMAN_DEFINITION", saticiAdi},
                {"SOURCEINDEX", 0},
                {"DESTINDEX", 0},
                {"DESTSTATUS", 0},
                {"GROSSTOTAL", yuvarla(brut)},
                {"TOTALDISCOUNTS", yuvarla(brut - net)},
                {"TOTALVAT", yuvarla(kdv)},
                {"NETTOTAL", yuvarla(net + kdv)},
                {"TRCURR", 0},
                {"TRNET", yuvarla(net + kdv)},
                {"TOPLAM_MIKTAR", toplamMiktar},
                {"SEVKEDILEN_MIKTAR", sevkEdilen},
                {"CLOSED", 0}};
}

// The sample: orders in every status, two invoices and two dispatch notes of the sample
// customers, within the last week.
Json ornekErp()
{
    // Headers and lines are kept apart: the headers in an array, the lines in an object keyed by
    // the document's reference as text, since JSON object keys are strings. erpBelgeleri joins
    // them again through that key.
    Json belgeler = Json::array();
    Json satirlar = Json::object();
    // The reference is read from the header before the header is moved into the array; the other
    // order would read from an emptied value.
    auto ekle = [&](Json baslik, Json s) {
        satirlar[std::to_string(baslik["LOGICALREF"].get<qint64>())] = std::move(s);
        belgeler.push_back(std::move(baslik));
    };
    Json s1 = Json::array({satir(1001, "URN-001", "Rize Çayı 1000 gr", 1, 1, "Adet", 24, 185.0, 1, {5}, "ICECEK", "CAY"),
                           satir(1002, "URN-002", "Türk Kahvesi 100 gr", 1, 1, "Adet", 48, 42.5, 1, {}, "ICECEK", "KAHVE")});
    // Built in its own statement because belge also adds the discount line to s1, which is moved
    // away on the next line. Here the tea nets 4218 after 5 percent and the coffee 2040, so the
    // gross is 6480, the discount 222, the VAT 42.18 + 20.40 and NETTOTAL 6320.58.
    Json b1 = belge(80001, 1, 1, 501, "Kaya Market Ltd. Şti.", 0, "SIP-ERP-0001", 1, 702, "Ahmet Yılmaz", s1);
    ekle(std::move(b1), std::move(s1));
    // Approved orders (status 4) for the controlled dispatch: one shipped in part, one not
    // yet shipped with a promotion line, one closed before it was shipped in full.
    Json s2 = Json::array({satir(1005, "URN-005", "Kağıt Havlu 12'li", 1, 1, "Adet", 10, 96.0, 20, {10, 5}, "TEMIZLIK", "KAGIT")});
    // Set before belge runs, because the header's SEVKEDILEN_MIKTAR is summed from the lines. This
    // order then shows 4 of 10 shipped.
    s2[0]["SHIPPEDAMOUNT"] = 4.0;
    Json b2 = belge(80002, 1, 1, 502, "Yıldız Bakkaliye", 1, "SIP-ERP-0002", 4, 702, "Ahmet Yılmaz", s2);
    ekle(std::move(b2), std::move(s2));
    Json s3 = Json::array({satir(1003, "URN-003", "Sızma Zeytinyağı", 4, 3, "Litre", 5, 320.0, 1, {}, "GIDA", "YAG")});
    Json b3 = belge(80003, 1, 1, 503, "Ege Toptan Gıda A.Ş.", 2, "SIP-ERP-0003", 2, 703, "Demo Kullanıcı", s3);
    ekle(std::move(b3), std::move(s3));
    Json s13 = Json::array({satir(1001, "URN-001", "Rize Çayı 1000 gr", 1, 1, "Adet", 12, 185.0, 1, {5}, "ICECEK", "CAY"),
                            satir(1002, "URN-002", "Türk Kahvesi 100 gr", 1, 1, "Adet", 6, 42.5, 1, {}, "ICECEK", "KAHVE"),
                            satir(1002, "URN-002", "Türk Kahvesi 100 gr", 1, 1, "Adet", 1, 0.0, 1, {}, "ICECEK", "KAHVE")});
    s13[0]["LINEEXP"] = "Rize Çayı";
    s13[1]["LINEEXP"] = "Türk Kahvesi";
    s13[2]["LINEEXP"] = "Türk Kahvesi (promosyon)";
    // The free piece has type 1 and price 0. It still counts in the header's quantity, 12 + 6 + 1
    // = 19, but adds nothing to the money totals and gets no discount line. siparisSatirBilgileri
    // skips it, as it fills in only lines of type 0.
    s13[2]["LINETYPE"] = 1;
    Json b13 = belge(80004, 1, 1, 501, "Kaya Market Ltd. Şti.", 0, "SIP-ERP-0004", 4, 702, "Ahmet Yılmaz", s13);
    ekle(std::move(b13), std::move(s13));
    Json s14 = Json::array({satir(1003, "URN-003", "Sızma Zeytinyağı", 4, 3, "Litre", 8, 320.0, 1, {}, "GIDA", "YAG")});
    s14[0]["SHIPPEDAMOUNT"] = 3.0;
    s14[0]["LINEEXP"] = "Sızma Zeytinyağı";
    Json b14 = belge(80005, 1, 1, 503, "Ege Toptan Gıda A.Ş.", 1, "SIP-ERP-0005", 4, 703, "Demo Kullanıcı", s14);
    // belge writes 0 here for every document, so the closed mark has to be set afterwards. The
    // order stays at 3 of 8 shipped.
    b14["CLOSED"] = 1;
    ekle(std::move(b14), std::move(s14));
    Json s4 = Json::array({satir(1001, "URN-001", "Rize Çayı 1000 gr", 1, 1, "Adet", 12, 185.0, 1, {}, "ICECEK", "CAY"),
                           satir(1006, "URN-006", "Toz Deterjan 4 kg", 1, 1, "Adet", 6, 210.0, 20, {3}, "TEMIZLIK", "DETERJAN")});
    Json b4 = belge(81001, 2, 8, 501, "Kaya Market Ltd. Şti.", 1, "FAT-ERP-0001", 0, 702, "Ahmet Yılmaz", s4);
    ekle(std::move(b4), std::move(s4));
    Json s5 = Json::array({satir(1004, "URN-004", "Ezine Beyaz Peynir", 3, 2, "Kilogram", 8.5, 260.0, 1, {}, "GIDA", "PEYNIR")});
    Json b5 = belge(81002, 2, 8, 504, "Çınar Kafe", 4, "FAT-ERP-0002", 0, 703, "Demo Kullanıcı", s5);
    ekle(std::move(b5), std::move(s5));
    Json s6 = Json::array({satir(1002, "URN-002", "Türk Kahvesi 100 gr", 1, 1, "Adet", 30, 42.5, 1, {}, "ICECEK", "KAHVE")});
    Json b6 = belge(82001, 3, 8, 502, "Yıldız Bakkaliye", 0, "IRS-ERP-0001", 0, 702, "Ahmet Yılmaz", s6);
    ekle(std::move(b6), std::move(s6));
    Json s7 = Json::array({satir(1005, "URN-005", "Kağıt Havlu 12'li", 1, 1, "Adet", 20, 96.0, 20, {}, "TEMIZLIK", "KAGIT")});
    // Being five days old, this dispatch note is the one sample that belge marks as billed: it
    // does so for module 3 when the age is above three days.
    Json b7 = belge(82002, 3, 8, 503, "Ege Toptan Gıda A.Ş.", 5, "IRS-ERP-0002", 0, 703, "Demo Kullanıcı", s7);
    ekle(std::move(b7), std::move(s7));
    // Today's slips for the controlled dispatch, in every stage (SPECODE): not yet
    // prepared ("" or "WEB"), prepared ("HAZIR") and finished ("OK").
    Json s8 = Json::array({satir(1001, "URN-001", "Rize Çayı 1000 gr", 1, 1, "Adet", 6, 185.0, 1, {}, "ICECEK", "CAY"),
                           satir(1002, "URN-002", "Türk Kahvesi 100 gr", 1, 1, "Adet", 12, 42.5, 1, {}, "ICECEK", "KAHVE")});
    Json b8 = belge(82003, 3, 8, 501, "Kaya Market Ltd. Şti.", 0, "IRS-ERP-0003", 0, 702, "Ahmet Yılmaz", s8);
    ekle(std::move(b8), std::move(s8));
    Json s9 = Json::array({satir(1004, "URN-004", "Ezine Beyaz Peynir", 3, 2, "Kilogram", 2.5, 260.0, 1, {}, "GIDA", "PEYNIR")});
    Json b9 = belge(82004, 3, 8, 504, "Çınar Kafe", 0, "IRS-ERP-0004", 0, 703, "Demo Kullanıcı", s9);
    ekle(std::move(b9), std::move(s9));
    Json s10 = Json::array({satir(1003, "URN-003", "Sızma Zeytinyağı", 4, 3, "Litre", 4, 320.0, 1, {}, "GIDA", "YAG")});
    Json b10 = belge(82005, 3, 8, 503, "Ege Toptan Gıda A.Ş.", 0, "IRS-ERP-0005", 0, 703, "Demo Kullanıcı", s10);
    ekle(std::move(b10), std::move(s10));
    Json s11 = Json::array({satir(1005, "URN-005", "Kağıt Havlu 12'li", 1, 1, "Adet", 5, 96.0, 20, {10}, "TEMIZLIK", "KAGIT"),
                            satir(1006, "URN-006", "Toz Deterjan 4 kg", 1, 1, "Adet", 2, 210.0, 20, {}, "TEMIZLIK", "DETERJAN")});
    Json b11 = belge(81003, 2, 8, 502, "Yıldız Bakkaliye", 0, "FAT-ERP-0003", 0, 702, "Ahmet Yılmaz", s11);
    ekle(std::move(b11), std::move(s11));
    Json s12 = Json::array({satir(1002, "URN-002", "Türk Kahvesi 100 gr", 1, 1, "Adet", 10, 42.5, 1, {}, "ICECEK", "KAHVE")});
    // The one sample invoice with code 7; the others have 8. A list request that asks for code 8
    // alone leaves it out.
    Json b12 = belge(81004, 2, 7, 501, "Kaya Market Ltd. Şti.", 0, "FAT-ERP-0004", 0, 702, "Ahmet Yılmaz", s12);
    ekle(std::move(b12), std::move(s12));
    // The starting stage of the samples. References not named here get an empty SPECODE, orders
    // included, so the field is present on each sample header. Stages decided later are not
    // written here but to the state's own "asamalar" object, which wins when the lists are built.
    const std::map<qint64, const char *> asamalar{{82001, "OK"}, {82004, "WEB"}, {82005, "HAZIR"}, {81004, "HAZIR"}};
    for (Json &b : belgeler) {
        const auto a = asamalar.find(b["LOGICALREF"].get<qint64>());
        b["SPECODE"] = a != asamalar.end() ? a->second : "";
    }
    // The decision containers start empty but present, because erpBelgeleri reads "durumlar"
    // through a constant object, where a missing key may not be indexed. The "faturalanan" list is
    // not among them: it appears with the first conversion, and its reader supplies an empty
    // default.
    return Json{{"belgeler", belgeler}, {"satirlar", satirlar}, {"durumlar", Json::object()},
                {"asamalar", Json::object()}, {"onayaGonderilen", Json::array()}, {"onayliTransferler", Json::array()}};
}


// A document a client uploaded, as the ERP lists it, with its lines.
std::pair<Json, Json> yuklenenBelge(const Json &kayit, int modul, const DemoVeritabani &db)
{
    // An upload keeps its header and its lines side by side in one record. The result has the same
    // shape as a sample's header and lines, so the code after it need not tell the two apart. It
    // carries no DEMO_GUN, so an upload keeps the date it was sent with.
    const Json &b = kayit["ORDER_FICHE"];
    const qint64 cari = Demo::tamsayi(b, "CLIENTREF", 0);
    const std::optional<Json> kart = db.kayit("cari", cari);
    // The name is taken from the customer card and not from the upload. With no card for the
    // reference, as for a transfer with customer 0 when no such card exists, it stays empty.
    const std::string unvan = kart ? toStd(metin(*kart, "DEFINITION_")) : std::string();
    Json satirlar = Json::array();
    if (kayit["ORDER_DETAILS"].is_array())
        for (const Json &l : kayit["ORDER_DETAILS"]) {
            Json oranlar = Json::array();
            for (const char *d : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"})
                if (sayi(l, d) != 0)
                    oranlar.push_back(Json{{"INDIRIM_ORANI", sayi(l, d)}});
            // The client's own line total is preferred, as it can already contain the discounts.
            // Without that field the net is simply quantity times price, and the discount rates
            // are listed but not applied.
            const double net = l.contains("SATIR_ARA_TOPLAM") ? sayi(l, "SATIR_ARA_TOPLAM") : sayi(l, "AMOUNT") * sayi(l, "PRICE");
            satirlar.push_back(Json{{"LINETYPE", l.value("LINETYPE", Json(0))}, {"IOCODE", 4},
                                    {"STOCKREF", l.value("STOCKREF", Json())}, {"UOMREF", l.value("UOMREF", Json())},
                                    {"USREF", l.value("USREF", Json())}, {"CODE", l.value("STOCK_CODE", Json(""))},
                                    {"IS_DEFINITION", l.value("STOCK_NAME", Json(""))}, {"LINEEXP", l.value("LINEEXP", Json(""))},
                                    {"AMOUNT", sayi(l, "AMOUNT")}, {"BIRIM_ADI", l.value("UNITLINE_NAME", Json(""))},
                                    {"UNIT_NAME", l.value("UNITLINE_NAME", Json(""))}, {"PRICE", sayi(l, "PRICE")},
                                    {"VAT", sayi(l, "VAT")}, {"LINENET", yuvarla(net)},
                                    {"INDIRIM_SATIRLARI_JSON", oranlar.dump()}});
        }
    // The totals are taken as the client computed them and not summed again from the lines. An
    // uploaded order starts with status 1 and the other modules with 0; a decision stored for its
    // reference replaces that later.
    Json h{{"LOGICALREF", kayit["LOGICALREF"]},
           {"MODUL", modul},
           {"CLIENTREF", cari},
           {"CARIUNVAN", unvan},
           {"CLCARD_DEFINITION", unvan},
           {"DATE_", b.value("DATE_", Json(""))},
           {"FICHENO", b.value("FICHENO", Json(""))},
           {"DOCODE", b.value("DOCODE", Json(""))},
           {"TRCODE", b.value("TRCODE", Json())},
           {"STATUS", modul == 1 ? Json(1) : Json(0)},
           {"BILLED", 0},
           {"SALESMANREF", b.value("SALESMANREF", Json(-1))},
           {"SLSMAN_DEFINITION", ""},
           {"SOURCEINDEX", b.value("KAYNAK_DEPO", Json(0))},
           {"DESTINDEX", b.value("HEDEF_DEPO", Json(0))},
           {"DESTSTATUS", 0},
           {"GROSSTOTAL", sayi(b, "GROSSTOTAL")},
           {"TOTALDISCOUNTS", sayi(b, "TOTALDISCOUNTS")},
           {"TOTALVAT", sayi(b, "TOTALVAT")},
           {"NETTOTAL", sayi(b, "NETTOTAL")},
           {"TRCURR", b.value("TRCURR", Json(0))},
           {"TRNET", sayi(b, "TRNET")}};
    return {std::move(h), std::move(satirlar)};
}

// The references stored under a key of the ERP documents' state.
std::set<qint64> referanslar(const Json &durum, const char *anahtar)
{
    // Tolerates a state that was never saved: a null value, a missing key or something other than
    // an array gives an empty set. Entries that aren't integers are skipped, and a reference
    // stored twice counts once.
    std::set<qint64> r;
    if (durum.is_object() && durum.contains(anahtar) && durum[anahtar].is_array())
        for (const Json &v : durum[anahtar])
            if (v.is_number_integer())
                r.insert(v.get<qint64>());
    return r;
}

// What the ERP joins to an order header: the customer's town, the discounted total, the
// warehouse's name and the order's approval request.
void siparisBilgileri(Json &siparis, const DemoVeritabani &db, const std::map<qint64, QString> &depolar,
                      const std::set<qint64> &gonderilen, const std::string &yetkiliAdi)
{
    // Fields the order already has are kept, and the customer card only fills gaps for the payment
    // plan and the trading group. City and town are the exception and come from the card each
    // time. An order without a card keeps going without these fields.
    if (const std::optional<Json> cari = db.kayit("cari", tamsayi(siparis, "CLIENTREF", -1))) {
        siparis["CLCARD_CITY"] = toStd(metin(*cari, "CITY"));
        siparis["CLCARD_TOWN"] = toStd(metin(*cari, "TOWN"));
        if (!siparis.contains("PAYDEFREF") && cari->contains("PAYMENTREF"))
            siparis["PAYDEFREF"] = (*cari)["PAYMENTREF"];
        if (!siparis.contains("TRADINGGRP"))
            siparis["TRADINGGRP"] = toStd(metin(*cari, "TRADINGGRP"));
    }
    if (!siparis.contains("TOTALDISCOUNTED"))
        siparis["TOTALDISCOUNTED"] = yuvarla(sayi(siparis, "GROSSTOTAL") - sayi(siparis, "TOTALDISCOUNTS"));
    if (!siparis.contains("DEPO_ADI"))
        if (auto d = depolar.find(tamsayi(siparis, "SOURCEINDEX", -1)); d != depolar.end())
            siparis["DEPO_ADI"] = toStd(d->second);
    // The approver's name and the waiting text are set just for orders that were sent for
    // approval. The others get -2 as the approver's reference, so the field is present either way.
    if (gonderilen.count(tamsayi(siparis, "LOGICALREF", 0))) {
        siparis["JVR_CLIENT_ID_YETKILI"] = kYetkili;
        siparis["YETKILI_CLIENT_NAME"] = yetkiliAdi;
        siparis["DURUM"] = "Onay bekliyor";
    } else {
        siparis["JVR_CLIENT_ID_YETKILI"] = -2;
    }
}

// The item's cost at the last purchase price, as a share of the line's net: the coffee is
// sold at a loss, the rest with a margin.
double maliyetPayi(qint64 stok) { return stok == 1002 ? 1.08 : 0.78; }

// What the ERP joins to an order's item lines: the customer, the currency, the discount,
// the defined sales price, the cost at the last purchase price, the profit and the
// delivery day.
void siparisSatirBilgileri(Json &satirlar, qint64 cari)
{
    const std::string teslim =
        toStd(QDate::currentDate().addDays(3).toString(QStringLiteral("yyyy-MM-dd"))) + " 00:00:00.000";
    for (Json &satir : satirlar) {
        // Discount and promotion lines pass through unchanged. Their zero quantity or price has no
        // meaningful cost or profit.
        if (tamsayi(satir, "LINETYPE", 0) != 0)
            continue;
        const double brut = sayi(satir, "AMOUNT") * sayi(satir, "PRICE");
        const double net = sayi(satir, "LINENET");
        // This is the cost of the whole line, not of one unit. For 24 teas at 185 less 5 percent
        // the net is 4218, so the cost is 3290.04 and the profit 927.96.
        const double maliyet = yuvarla(net * maliyetPayi(tamsayi(satir, "STOCKREF", 0)));
        satir["CLIENTREF"] = cari;
        satir["DOVIZ"] = "TL";
        satir["DISTCOST"] = yuvarla(brut - net);
        // The test for a positive gross avoids dividing by zero on a free line; KAR_ORANI below
        // guards its cost the same way. The tea line gives 222 / 4440, which is 5 percent.
        satir["TOPLAM_INDIRIM_ORANI"] = brut > 0 ? yuvarla((brut - net) / brut * 100.0) : 0.0;
        // The tea is sold under its defined price.
        satir["TANIMLI_SATIS"] = tamsayi(satir, "STOCKREF", 0) == 1001 ? yuvarla(sayi(satir, "PRICE") * 1.1)
                                                                       : sayi(satir, "PRICE");
        satir["SON_ALIS"] = maliyet;
        satir["KAR_TUTARI"] = yuvarla(net - maliyet);
        satir["KAR_ORANI"] = maliyet > 0 ? yuvarla((net - maliyet) / maliyet * 100.0) : 0.0;
        satir["DUEDATE"] = teslim;
    }
}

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
        // The fixed GUID makes this repeatable: the transfer list calls the function on each
        // request, and a sample that is already stored is left alone. It keeps the date of the day
        // it was inserted.
        if (db.belgeVar(QString::fromLatin1(o.guid)))
            continue;
        const Json baslik{{"GUID", o.guid},      {"M_TYPE", 99},        {"TRCODE", 25},
                          {"FICHENO", o.fisNo},   {"DOCODE", ""},        {"DATE_", toStd(bugun) + " 09:00:00.000"},
                          {"KAYNAK_DEPO", o.kaynak}, {"HEDEF_DEPO", o.hedef}, {"CLIENTREF", 0},
                          {"GENEXP1", "Haftalık ikmal"}};
        const Json satirlar = Json::array({Json{{"STOCKREF", o.stok}, {"STOCK_NAME", o.ad}, {"AMOUNT", o.miktar},
                                                {"UNITLINE_NAME", "Adet"}, {"PRICE", o.fiyat}}});
        db.belgeEkle(2, baslik, satirlar);
    }
}


// The documents of one module: the samples, then what clients uploaded, each with the
// status decided for it here.
Json erpBelgeleri(DemoVeritabani &db, int modul)
{
    const std::optional<Json> kayitli = db.kayit(kErpVarlik, 1);
    // Nothing is saved here. Without a stored state the samples are built for this call only;
    // after the first decision they come from the store together with it.
    const Json d = kayitli && kayitli->is_object() ? *kayitli : ornekErp();
    Json l = Json::array();
    std::vector<std::pair<Json, Json>> hepsi;
    // Uploads are placed ahead of the samples. The order matters to the list filter, which stops
    // once it has the requested count, so a short list shows the uploads first.
    for (const Json &k : db.belgelerModul(modul))
        hepsi.push_back(yuklenenBelge(k, modul, db));
    for (const Json &b : d["belgeler"])
        if (Demo::tamsayi(b, "MODUL", 0) == modul)
            hepsi.emplace_back(b, d["satirlar"].value(std::to_string(Demo::tamsayi(b, "LOGICALREF", 0)), Json::array()));
    // Each decision is looked up by reference alone, without the module, so references have to
    // differ between modules. The samples keep to 80001 and up for orders, 81001 for invoices and
    // 82001 for dispatch notes.
    for (auto &[b, satirlar] : hepsi) {
        const std::string ref = std::to_string(Demo::tamsayi(b, "LOGICALREF", 0));
        if (d["durumlar"].contains(ref))
            b["STATUS"] = d["durumlar"][ref];
        // The stage a controlled check moved the slip to.
        if (d.contains("asamalar") && d["asamalar"].contains(ref))
            b["SPECODE"] = d["asamalar"][ref];
        for (const Json &f : d.value("faturalanan", Json::array()))
            if (f == b["LOGICALREF"])
                b["BILLED"] = 1;
        // A sample is dated from today, so the day's lists always find some.
        if (const auto gun = Demo::tamsayiAlan(b, "DEMO_GUN")) {
            // The stored DATE_ is the day on which the state was built and would grow old once
            // saved. Recomputing it from the age in days keeps a sample with age 0 on today's
            // list. The helper field is then removed so that clients don't see it.
            b["DATE_"] = gunOnce(int(*gun), "10:30:00.000");
            b.erase("DEMO_GUN");
        }
        b["SATIRLAR"] = satirlar;
        l.push_back(b);
    }
    return l;
}

} // namespace

// The orders with their decisions applied and the lines still attached under SATIRLAR, which the
// list endpoints strip off.
Json DemoErp::siparisler(DemoSunucu &s) { return erpBelgeleri(s.m_db, 1); }

// Builds the shared helpers first and then registers the endpoints. The handlers hold copies of
// the helpers, since these are locals of this function, but the helpers refer to the database
// inside s, so s must outlive its handlers.
void DemoErp::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    auto oku = [&db] {
        const std::optional<Json> d = db.kayit(kErpVarlik, 1);
        return d && d->is_object() ? *d : ornekErp();
    };
    // Takes the complete state. A caller has to start from what oku returned and change that,
    // because a partial object would drop the samples and the earlier decisions.
    auto yaz = [&db](const Json &d) { db.tekDegerYaz(kErpVarlik, d); };
    auto belgeler = [&db](int modul) { return erpBelgeleri(db, modul); };
    // The list filters every ERP list takes: the days, the text, the salesman, the count.
    auto suz = [](const DemoSunucu::Istek &i, const Json &liste, const std::vector<qint64> &kodlar,
                  std::optional<qint64> durum) -> std::optional<Json> {
        const QString t1 = i.alan(QStringLiteral("tarih1")).left(10), t2 = i.alan(QStringLiteral("tarih2")).left(10);
        const auto satici = tamsayi(i.alan(QStringLiteral("slsman_ref")));
        const auto adet = tamsayi(i.alan(QStringLiteral("take")));
        // Both dates must have ten characters, and the salesman and the count must be numbers.
        // Otherwise there is no result at all, which the callers turn into an error, unlike an
        // empty list, which is a valid answer.
        if (t1.size() != 10 || t2.size() != 10 || !satici || !adet)
            return std::nullopt;
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json sonuc = Json::array();
        // Works on a copy, because the lines are erased from the row before it is returned. Both
        // end days are included. A salesman or status of -1 means any, and so does an empty list
        // of codes.
        for (Json b : liste) {
            const QString gun = metin(b, "DATE_").left(10);
            if (gun < t1 || gun > t2)
                continue;
            if (*satici != -1 && Demo::tamsayi(b, "SALESMANREF", -1) != *satici)
                continue;
            if (!kodlar.empty() && std::find(kodlar.begin(), kodlar.end(), Demo::tamsayi(b, "TRCODE", 0)) == kodlar.end())
                continue;
            if (durum && *durum != -1 && Demo::tamsayi(b, "STATUS", 0) != *durum)
                continue;
            if (!aranan.isEmpty() && !metin(b, "CARIUNVAN").contains(aranan, Qt::CaseInsensitive) &&
                !metin(b, "FICHENO").contains(aranan, Qt::CaseInsensitive))
                continue;
            // Checked after the filters, so only matching documents count towards the limit. A
            // count of 0 gives an empty list.
            if (qint64(sonuc.size()) >= *adet)
                break;
            b.erase("SATIRLAR");
            b.erase("MODUL");
            sonuc.push_back(std::move(b));
        }
        return sonuc;
    };
    auto kodlarOku = [](const QString &alan) -> std::optional<std::vector<qint64>> {
        // Parsing without exceptions: malformed text gives a discarded value, which is not an
        // array and so ends as no result. An empty array is valid and gives an empty list, meaning
        // no filter on the code.
        const Json j = Json::parse(toStd(alan), nullptr, false);
        if (!j.is_array())
            return std::nullopt;
        std::vector<qint64> v;
        for (const Json &k : j)
            if (k.is_number_integer())
                v.push_back(k.get<qint64>());
        return v;
    };

    // The approval's list asks without transaction codes: orders of any code.
    s.ekle("/Belge/LogoSiparisListesi", "POST", true, [&db, belgeler, suz, kodlarOku](const DemoSunucu::Istek &i) {
        // A missing field and a bad one are told apart here. Missing gives a present but empty
        // list, so any code matches; a field that can't be parsed gives no list and leads to the
        // error below.
        const auto kodlar = i.alanVar(QStringLiteral("trCodeArray"))
                                ? kodlarOku(i.alan(QStringLiteral("trCodeArray")))
                                : std::optional<std::vector<qint64>>(std::in_place);
        const auto durum = tamsayi(i.alan(QStringLiteral("status")));
        std::optional<Json> l = kodlar && durum ? suz(i, belgeler(1), *kodlar, durum) : std::nullopt;
        if (!l)
            return Demo::hata(QStringLiteral("tarih1, tarih2, slsman_ref, take, status ve trCodeArray gerekli."));
        // The warehouse names, the references sent for approval and the approver's name are loaded
        // once per request and then shared by all rows of the list.
        std::map<qint64, QString> depolar;
        for (const Json &d : db.kayitlar("depo"))
            depolar[tamsayi(d, "NR", -1)] = metin(d, "NAME");
        const std::optional<Json> durumlar = db.kayit(kErpVarlik, 1);
        const std::set<qint64> gonderilen = referanslar(durumlar.value_or(Json()), "onayaGonderilen");
        const std::optional<Json> yetkili = db.kayit("kullanici", kYetkili);
        const std::string yetkiliAdi = yetkili ? toStd(metin(*yetkili, "CLIENT_NAME")) : std::string();
        for (Json &siparis : *l)
            siparisBilgileri(siparis, db, depolar, gonderilen, yetkiliAdi);
        return Demo::basarili(std::move(*l));
    });
    // Invoices (belge_turu 1) and dispatch notes; the warehouse transfers' list (code 25)
    // is the main server's, with two sample proposals and each transfer's destination
    // status (a proposal until it is approved).
    s.ekle("/Belge/LogoStokFisListesi", "POST", true, [&s, &db, belgeler, suz, kodlarOku](const DemoSunucu::Istek &i) {
        // Production costing asks for its production-entry slips.
        if (i.alan(QStringLiteral("maliyetlendirmeFisleri")) == QLatin1String("1"))
            return DemoUretim::maliyetlendirmeFisleri(s, i);
        const auto kodlar = kodlarOku(i.alan(QStringLiteral("trCodeArray")));
        // One code 25 among the codes is enough to send the whole request to the transfer list.
        // This comes before belge_turu is read, so a transfer request needn't send it. The sample
        // transfers must be inserted first, or the first such list would lack them.
        if (kodlar && std::find(kodlar->begin(), kodlar->end(), 25) != kodlar->end()) {
            ornekTransferler(db);
            const std::optional<Json> durumlar = db.kayit(kErpVarlik, 1);
            return s.stokFisListesi(i, referanslar(durumlar.value_or(Json()), "onayliTransferler"));
        }
        const auto tur = tamsayi(i.alan(QStringLiteral("belge_turu")));
        // Type 1 selects the invoices of module 2; any other number selects the dispatch notes of
        // module 3. The status is not filtered here.
        std::optional<Json> l = kodlar && tur ? suz(i, belgeler(*tur == 1 ? 2 : 3), *kodlar, std::nullopt) : std::nullopt;
        return l ? Demo::basarili(std::move(*l))
                 : Demo::hata(QStringLiteral("tarih1, tarih2, slsman_ref, take, belge_turu ve trCodeArray gerekli."));
    });

    // The lines of one document of the modules, found by its reference, and its customer
    // (-1 for a transfer).
    auto satirlari = [belgeler, &db](qint64 ref, std::initializer_list<int> moduller,
                                     qint64 *cari = nullptr) -> std::optional<Json> {
        // The given modules are searched first and the uploaded transfers last, whatever modules
        // were asked for. No result means no such document, while a document without lines gives
        // an empty array, which the handlers report as success.
        for (int m : moduller)
            for (const Json &b : belgeler(m))
                if (Demo::tamsayi(b, "LOGICALREF", 0) == ref) {
                    if (cari)
                        *cari = Demo::tamsayi(b, "CLIENTREF", -1);
                    return b["SATIRLAR"];
                }
        // A warehouse transfer a client sent: what leaves the source (3) and what enters
        // the destination (2).
        for (const Json &k : db.belgelerModul(99))
            if (Demo::tamsayi(k, "LOGICALREF", 0) == ref) {
                Json l = Json::array();
                // Each transfer line becomes two rows that differ only in IOCODE. A transfer of 24
                // teas gives 24 leaving with code 3, directly followed by 24 arriving with code 2.
                for (Json satir : yuklenenBelge(k, 99, db).second) {
                    satir["IOCODE"] = 3;
                    l.push_back(satir);
                    satir["IOCODE"] = 2;
                    l.push_back(std::move(satir));
                }
                return l;
            }
        return std::nullopt;
    };
    s.ekle("/Belge/LogoSiparisDetaylari", "POST", true, [satirlari](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("orfiche_ref")));
        qint64 cari = -1;
        std::optional<Json> l = ref ? satirlari(*ref, {1}, &cari) : std::nullopt;
        if (!l)
            return Demo::hata(QStringLiteral("Sipariş bulunamadı."));
        // Applied after the lookup, so the cost, profit and delivery day are computed at each
        // request and not stored with the order.
        siparisSatirBilgileri(*l, cari);
        return Demo::basarili(std::move(*l));
    });
    s.ekle("/Belge/LogoStokFisHareketleri", "POST", true, [satirlari](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("stok_fis_id")));
        const std::optional<Json> l = ref ? satirlari(*ref, {2, 3}) : std::nullopt;
        return l ? Demo::basarili(*l) : Demo::hata(QStringLiteral("Fiş bulunamadı."));
    });

    // One stock slip by its reference, as the lists give it (the delivery list's dispatch note).
    s.ekle("/Belge/LogoStokFisGetirID", "POST", true, [belgeler](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("stok_fis_id")));
        // Dispatch notes are searched before invoices. A reference that isn't a number matches
        // nothing and ends in the same error as an unknown one.
        for (int m : {3, 2})
            for (Json b : belgeler(m))
                if (ref && Demo::tamsayi(b, "LOGICALREF", 0) == *ref) {
                    b.erase("SATIRLAR");
                    b.erase("MODUL");
                    return Demo::basarili(std::move(b));
                }
        return Demo::hata(QStringLiteral("Fiş bulunamadı."));
    });

    // The end of a slip's controlled handling: the stage sent becomes the slip's code
    // (the conversion of a dispatch note into an invoice marks it billed too).
    auto asamaYaz = [belgeler, oku, yaz](const DemoSunucu::Istek &i, bool donustur) {
        const auto ref = tamsayi(i.alan(QStringLiteral("stok_fis_id")));
        const auto tur = tamsayi(i.alan(QStringLiteral("islemTuru")));
        // The slip's reference must arrive twice with identical text. The specode must be present
        // but may be empty, which puts the slip back to the stage of one not yet prepared.
        if (!ref || !tur || i.alan(QStringLiteral("logicalref")) != i.alan(QStringLiteral("stok_fis_id")) ||
            !i.alanVar(QStringLiteral("specode")))
            return Demo::hata(QStringLiteral("stok_fis_id, logicalref, islemTuru ve specode gerekli."));
        // Checked before anything is written, so no stage is stored for a reference that no
        // invoice or dispatch note has.
        bool var = false;
        for (int m : {2, 3})
            for (const Json &b : belgeler(m))
                var = var || Demo::tamsayi(b, "LOGICALREF", 0) == *ref;
        if (!var)
            return Demo::hata(QStringLiteral("Fiş bulunamadı."));
        Json d = oku();
        d["asamalar"][std::to_string(*ref)] = toStd(i.alan(QStringLiteral("specode")));
        // The first conversion creates this list, since appending to a null JSON value turns it
        // into an array. A slip converted again is listed twice, which only sets BILLED to 1 once
        // more.
        if (donustur)
            d["faturalanan"].push_back(*ref);
        yaz(d);
        return Demo::basarili(Json(*ref), donustur ? QStringLiteral("İrsaliye faturaya dönüştürüldü.")
                                                   : QStringLiteral("Fiş kontrolü kaydedildi."));
    };
    s.ekle("/Belge/StokFisKontrol", "POST", true, [asamaYaz](const DemoSunucu::Istek &i) { return asamaYaz(i, false); });
    s.ekle("/Belge/LogoIrsaliyedenFaturayaDonustur", "POST", true,
           [asamaYaz](const DemoSunucu::Istek &i) { return asamaYaz(i, true); });

    // The controlled check of an order: the order is marked checked ("ONAYLI").
    s.ekle("/Belge/SiparisKontrol", "POST", true, [belgeler, oku, yaz](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("logicalref")));
        bool var = false;
        // A match requires a readable reference, so once var is true it is certain that ref holds
        // a value and may be dereferenced below.
        for (const Json &b : belgeler(1))
            var = var || (ref && Demo::tamsayi(b, "LOGICALREF", 0) == *ref);
        if (!var)
            return Demo::hata(QStringLiteral("Sipariş bulunamadı."));
        Json d = oku();
        // Orders share the stage object with the slips, and erpBelgeleri returns the mark as the
        // order's SPECODE. The order's STATUS is not touched by the check.
        d["asamalar"][std::to_string(*ref)] = "ONAYLI";
        yaz(d);
        return Demo::basarili(Json(*ref), QStringLiteral("Sipariş kontrolü kaydedildi."));
    });
    // A customer card of the ERP by its reference.
    s.ekle("/Musteri/CariGetirID", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("cari_id")));
        const std::optional<Json> kart = ref ? db.kayit("cari", *ref) : std::nullopt;
        // The single card is wrapped in an array, so the client receives a list with one element.
        return kart ? Demo::basarili(Json::array({*kart})) : Demo::hata(QStringLiteral("Müşteri bulunamadı."));
    });

    s.ekle("/Belge/DepoTransferFisiOnayla", "POST", true, [&db, oku, yaz](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("stficheRef")));
        bool var = false;
        // Only uploaded transfers can be approved, and these include the two samples once the
        // transfer list has been requested. Approving one again adds its reference a second time,
        // which has no effect, as the list reads the references as a set.
        for (const Json &k : db.belgelerModul(99))
            var = var || (ref && Demo::tamsayi(k, "LOGICALREF", 0) == *ref);
        if (!var)
            return Demo::hata(QStringLiteral("Transfer fişi bulunamadı."));
        Json d = oku();
        d["onayliTransferler"].push_back(*ref);
        yaz(d);
        return Demo::basarili(Json(*ref), QStringLiteral("Transfer onaylandı."));
    });

    // The status decision: the whole order row with its new status (and the reason of a
    // rejection) for an order the ERP holds.
    s.ekle("/Belge/LogoSiparisEkleGuncelle", "POST", true, [belgeler, oku, yaz](const DemoSunucu::Istek &i) {
        const std::optional<Json> row = Demo::nesne(i.alan(QStringLiteral("logo_siparis_json")));
        if (!row || !i.alanVar(QStringLiteral("onay_ret_aciklama")))
            return Demo::hata(QStringLiteral("logo_siparis_json bir sipariş, onay_ret_aciklama bir metin olmalı."));
        // From the whole row only the reference and the status are taken. The status is stored
        // beside the documents and laid over the header at the next read, so samples and uploaded
        // orders are handled alike.
        const qint64 ref = Demo::tamsayi(*row, "LOGICALREF", 0);
        const auto durum = Demo::tamsayiAlan(*row, "STATUS");
        bool var = false;
        for (const Json &b : belgeler(1))
            var = var || Demo::tamsayi(b, "LOGICALREF", 0) == ref;
        if (!var || !durum)
            return Demo::hata(QStringLiteral("Sipariş bulunamadı."));
        Json d = oku();
        d["durumlar"][std::to_string(ref)] = *durum;
        yaz(d);
        return Demo::basarili(Json(ref), QStringLiteral("Sipariş güncellendi."));
    });
    // The send for approval: 1 the first time, 2 when the order was sent before.
    s.ekle("/Kullanici/YetkiliOnayaGonder", "POST", true, [oku, yaz](const DemoSunucu::Istek &i) {
        const auto yetkili = tamsayi(i.alan(QStringLiteral("yetkiliID")));
        const auto ref = tamsayi(i.alan(QStringLiteral("kaynakRef")));
        if (!yetkili || !ref || i.alan(QStringLiteral("islemTuru")).isEmpty())
            return Demo::hata(QStringLiteral("yetkiliID, kaynakRef ve islemTuru gerekli."));
        Json d = oku();
        // A repeated request returns 2 without writing, so each reference is held once. The first
        // request returns 1, and from then on the order list shows the order as waiting for
        // approval.
        for (const Json &g : d["onayaGonderilen"])
            if (g == Json(*ref))
                return Demo::basarili(Json(2), QStringLiteral("Daha önce onaya gönderilmiş."));
        d["onayaGonderilen"].push_back(*ref);
        yaz(d);
        return Demo::basarili(Json(1), QStringLiteral("Onaya gönderildi."));
    });
}
