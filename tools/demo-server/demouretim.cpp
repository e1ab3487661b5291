/*
 * Answers the recipe, costing and production calls of the demo server out of the shared store
 * s.m_db. Recipes are "recete" records with a header (BOMASTER) and LINES, where LINETYPE 4 is the
 * main product and 0 an input. Making a slip multiplies the recipe's lines into a document of
 * TRCODE 13. The costing call then stores the slip's total in a record of its own under the slip's
 * reference, and maliyetlendirmeFisleri puts that total in place of the header's amount. The
 * reports read the same documents back by day.
 */
#include "demouretim.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QUuid>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Demo::metin;
using Demo::tamsayiAlan;
using Demo::zarf;

// A stored recipe row ({LOGICALREF, BOMASTER, LINES, costs}) as the server answers it.
Json kayittanRecete(const Json &kayit)
{
    // Only these four keys are copied. A missing one goes out as null, so the client finds the
    // same keys in each recipe, and the const record is never indexed by a key it lacks.
    Json r = Json::object();
    for (const char *k : {"BOMASTER", "LINES", "TOPLAM_MAALIYET", "BIRIM_MAALIYET"})
        r[k] = kayit.contains(k) ? kayit[k] : Json();
    return r;
}

// The recipe's costs from its input lines' average costs, scrap included.
void maliyetHesapla(Json &kayit)
{
    // Example: an input of AMOUNT 2, average cost 10 and SCRAPFACT 5 adds 2 * 10 * 105 / 100 = 21.
    // With a main line of AMOUNT 4 the total is 21 and the unit cost 5.25.
    double toplam = 0;
    double anaMiktar = 0;
    for (const Json &l : kayit["LINES"]) {
        const double miktar = Demo::sayi(l, "AMOUNT");
        // Main lines add to the quantity made and not to the cost. A line of a type other than 0
        // and 4 adds to neither.
        if (tamsayiAlan(l, "LINETYPE").value_or(0) == 4) {
            anaMiktar += miktar;
            continue;
        }
        if (tamsayiAlan(l, "LINETYPE").value_or(0) == 0)
            toplam += miktar * Demo::sayi(l, "ORTALAMA_MALIYET") * (Demo::sayi(l, "SCRAPFACT") + 100.0) / 100.0;
    }
    kayit["TOPLAM_MAALIYET"] = toplam;
    // Without a positive main quantity there is nothing to divide by, so the unit cost is the
    // total itself.
    kayit["BIRIM_MAALIYET"] = anaMiktar > 0 ? toplam / anaMiktar : toplam;
}

// The costed amounts of the production-entry slips, by their ERP reference.
const char *const kMaliyet = "uretim_maliyeti";
// The items' cost types, by their ID.
const char *const kMaliyetTuru = "maliyet_turu";

// An input line's cost in a slip: its quantity by its average cost.
double slipMaliyeti(const Json &satirlar)
{
    // Sums the input lines; the amounts in a slip are already multiplied by the quantity produced.
    // A line without a positive average cost is taken at its PRICE: AMOUNT 6, average 0 and PRICE
    // 2.5 give 15. Scrap is not added here, unlike in maliyetHesapla.
    double toplam = 0;
    for (const Json &l : satirlar)
        if (tamsayiAlan(l, "LINETYPE").value_or(0) == 0)
            toplam += Demo::sayi(l, "AMOUNT") * (Demo::sayi(l, "ORTALAMA_MALIYET") > 0 ? Demo::sayi(l, "ORTALAMA_MALIYET")
                                                                                      : Demo::sayi(l, "PRICE"));
    return toplam;
}

} // namespace

RestReply DemoUretim::maliyetlendirmeFisleri(DemoSunucu &s, const DemoSunucu::Istek &i)
{
    // Only the first ten characters count, so a time after the day does not disturb the comparison
    // below.
    const QString t1 = i.alan(QStringLiteral("tarih1")).left(10), t2 = i.alan(QStringLiteral("tarih2")).left(10);
    const qint64 take = Demo::tamsayi(i.alan(QStringLiteral("take"))).value_or(1000);
    if (t1.size() != 10 || t2.size() != 10)
        return Demo::hata(QStringLiteral("tarih1 ve tarih2 gerekli."));
    // The headers come newest first, so a small take keeps the slips received last.
    Json liste = Json::array();
    for (const Json &b : s.m_db.belgeBasliklari(13)) {
        const QString gun = metin(b, "DATE_").left(10);
        // Both end days are included. The days are compared as text, which follows the calendar
        // because the year stands first, then month and day.
        if (gun < t1 || gun > t2)
            continue;
        // Tested after the day filter, so only slips of the asked days use up the limit; a take of
        // 0 gives an empty list.
        if (qint64(liste.size()) >= take)
            break;
        // This is the document's erp_ref, which belgeBasliklari puts in the header. The costing
        // call stores its totals under the same number.
        const qint64 ref = tamsayiAlan(b, "LOGICALREF").value_or(0);
        const auto costed = s.m_db.kayit(kMaliyet, ref);
        // A slip that has been costed shows the stored total, one that has not shows the amount of
        // its own header.
        const double tutar = costed ? Demo::sayi(*costed, "NETTOTAL") : Demo::sayi(b, "NETTOTAL");
        liste.push_back(Json{{"LOGICALREF", std::to_string(ref)}, {"FICHENO", b.value("FICHENO", Json(""))},
                             {"DATE_", b.value("DATE_", Json(""))}, {"TRCODE", 13}, {"NETTOTAL", tutar}});
    }
    return zarf(1, QString(), std::move(liste));
}

// The handlers hold the server by reference and run later, so it must outlive its routes. In the
// envelopes 1 carries a result, 2 says that a record was not found or a value was refused, and 99
// that the recipe's JSON could not be used.
void DemoUretim::kur(DemoSunucu &s)
{
    // The recipes of the given main products: one row per recipe, by its main line's unit
    // and variant.
    s.ekle("/Malzeme/ReceteDetayGetirAnaUrunIDList", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // Parsing runs with exceptions off: unreadable text gives a discarded value, which is not
        // an array and so ends in the error below. The other JSON parameters here are read the
        // same way.
        const Json idler = Json::parse(toStd(i.alan(QStringLiteral("anaUrunIDList"))), nullptr, false);
        if (!idler.is_array())
            return Demo::hata(QStringLiteral("anaUrunIDList bir sayı listesi olmalı."));
        Json liste = Json::array();
        for (const Json &k : s.m_db.kayitlar("recete")) {
            const qint64 urun = tamsayiAlan(k["BOMASTER"], "ITEMREF").value_or(-1);
            // The product is compared as a JSON number, so an entry sent as text, such as "1001",
            // matches nothing.
            if (std::find(idler.begin(), idler.end(), Json(urun)) == idler.end())
                continue;
            for (const Json &l : k["LINES"])
                if (tamsayiAlan(l, "LINETYPE").value_or(0) == 4) {
                    liste.push_back(Json{{"ITEMREF", urun}, {"UOMREF", l.value("UOMREF", Json(0))},
                                         {"VARIANTREF", l.value("VARIANTREF", Json(0))},
                                         {"BOMMASTERREF", k.value("LOGICALREF", Json())}});
                    // The first main line decides the unit and variant, and a recipe gives one row
                    // even with several main lines. A recipe without a main line gives none.
                    break;
                }
        }
        return zarf(1, QString(), std::move(liste));
    });

    // The cost of an item unit: the last purchase price of the unit (else 70 per cent of
    // its sales price), the average cost a little below it, and the item's stored cost type
    // (3 when none is stored).
    s.ekle("/Malzeme/GetStokMaliyet", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto birim = Demo::tamsayi(i.alan(QStringLiteral("urunBirimId")));
        const auto satir = birim ? s.m_db.kayit("malzeme_birim", *birim) : std::nullopt;
        if (!satir)
            return zarf(2, QString::fromUtf8("Ürün birimi bulunamadı."));
        const qint64 urun = tamsayiAlan(*satir, "ITEMREF").value_or(-1);
        const qint64 uom = tamsayiAlan(*satir, "UNITLINEREF").value_or(-1);
        double alis = 0, satis = 0;
        for (const Json &f : s.m_db.kayitlar("fiyat")) {
            // A price must fit both the item and the unit. A row that lacks one of the fields
            // compares as different and is skipped.
            if (tamsayiAlan(f, "CARDREF") != urun || tamsayiAlan(f, "UOMREF") != uom)
                continue;
            // The rows come in key order, so the last purchase price overwrites the earlier ones,
            // while the first sales price that is not zero is kept. Each PTYPE other than 1 counts
            // as a sales price.
            if (tamsayiAlan(f, "PTYPE") == 1)
                alis = Demo::sayi(f, "PRICE");
            else if (satis == 0)
                satis = Demo::sayi(f, "PRICE");
        }
        // Multiplying by 70 and dividing by 100 after rounding keeps two decimals: a sales price
        // of 12.50 gives 875, so 8.75. The average cost below is made in the same way: 8.75 * 92 =
        // 805, so 8.05.
        if (alis == 0)
            alis = std::round(satis * 70.0) / 100.0;
        qint64 tur = 3;
        for (const Json &m : s.m_db.kayitlar(kMaliyetTuru))
            if (tamsayiAlan(m, "ITEMREF") == urun)
                tur = tamsayiAlan(m, "COSTTYPE").value_or(3);
        return zarf(1, QString(), Json{{"COST_TYPE", tur}, {"SON_SATIN_ALMA_FIYAT", alis},
                                       {"ORTALAMA_MALIYET", std::round(alis * 92.0) / 100.0}});
    });

    // The items' stored cost types (two samples the first time), and a type set for an item:
    // its row replaced by ID, a new row (ID 0) for an item that has none.
    s.ekle("/Malzeme/MaliyetTurleriniGetir", "POST", true, [&s](const DemoSunucu::Istek &) {
        // The samples are written only while nothing is stored, so a type set earlier through
        // MalzemeMaliyetTuruBelirle keeps them out.
        if (s.m_db.kayitlar(kMaliyetTuru).empty()) {
            // Written with degerYaz because this entity has no key column in the store's list, and
            // kayitYaz would refuse it.
            s.m_db.degerYaz(kMaliyetTuru, 1, Json{{"ID", 1}, {"ITEMREF", 1004}, {"COSTTYPE", 3}});
            s.m_db.degerYaz(kMaliyetTuru, 2, Json{{"ID", 2}, {"ITEMREF", 1001}, {"COSTTYPE", 2}});
        }
        return zarf(1, QString(), s.m_db.kayitlar(kMaliyetTuru));
    });
    s.ekle("/Malzeme/MalzemeMaliyetTuruBelirle", "POST", true, [&s](const DemoSunucu::Istek &i) {
        Json satir = Json::parse(toStd(i.alan(QStringLiteral("dataJSON"))), nullptr, false);
        // Anything but an object gets type 0, which the range test below refuses too. Its fields
        // are read only once it is known to be an object.
        const qint64 tur = satir.is_object() ? tamsayiAlan(satir, "COSTTYPE").value_or(0) : 0;
        if (!satir.is_object() || !tamsayiAlan(satir, "ITEMREF") || tur < 1 || tur > 4)
            return Demo::hata(QStringLiteral("dataJSON bir ITEMREF ve 1-4 arası bir COSTTYPE taşımalı."));
        qint64 id = tamsayiAlan(satir, "ID").value_or(0);
        if (id <= 0) {
            // The next free ID is one above the highest stored: with 1 and 2 stored the new row
            // gets 3, in an empty store 1.
            id = 1;
            for (const Json &k : s.m_db.kayitlar(kMaliyetTuru))
                id = std::max(id, tamsayiAlan(k, "ID").value_or(0) + 1);
        }
        // The row is built anew from three fields, so others the client sent are not stored, and
        // its ID is the same number as its key.
        Json kayit{{"ID", id}, {"ITEMREF", satir["ITEMREF"]}, {"COSTTYPE", tur}};
        s.m_db.degerYaz(kMaliyetTuru, id, kayit);
        return zarf(1, QString(), std::move(kayit));
    });

    // Costs the listed production-entry slips that exist: one entry per costed slip.
    s.ekle("/Belge/FisBazliUretimMaliyetlendirme", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const Json idler = Json::parse(toStd(i.alan(QStringLiteral("stokFisIdList"))), nullptr, false);
        if (!idler.is_array())
            return Demo::hata(QStringLiteral("stokFisIdList bir sayı listesi olmalı."));
        Json sonuc = Json::array();
        // Read once before the loops, since one set of headers serves each of the given
        // references.
        const Json basliklar = s.m_db.belgeBasliklari(13);
        for (const Json &id : idler) {
            // Entries that are not whole numbers are passed over, and a reference that no slip has
            // leaves no entry in the answer.
            if (!id.is_number_integer())
                continue;
            for (const Json &b : basliklar) {
                if (tamsayiAlan(b, "LOGICALREF") != id.get<qint64>())
                    continue;
                // The headers hold no lines, so the whole document is fetched by its GUID before
                // it can be costed.
                const auto belge = s.m_db.belge(metin(b, "GUID"));
                const double tutar = belge ? slipMaliyeti((*belge)["ORDER_DETAILS"]) : 0.0;
                // The total goes into its own record and the document stays as it was received.
                // Costing a slip again overwrites the earlier total.
                s.m_db.degerYaz(kMaliyet, id.get<qint64>(), Json{{"NETTOTAL", tutar}});
                sonuc.push_back(Json{{"LOGICALREF", id}, {"NETTOTAL", tutar}});
                break;
            }
        }
        return zarf(1, QString(), std::move(sonuc));
    });

    s.ekle("/Malzeme/ReceteListesiUrunBazli", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const qint64 urun = Demo::tamsayi(i.alan(QStringLiteral("urun_id"))).value_or(-1);
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed().toLower();
        const qint64 take = Demo::tamsayi(i.alan(QStringLiteral("take"))).value_or(100);
        Json liste = Json::array();
        for (const Json &k : s.m_db.kayitlar("recete")) {
            const Json &b = k["BOMASTER"];
            // A missing, zero or negative product means the recipes of all products.
            if (urun > 0 && tamsayiAlan(b, "ITEMREF") != urun)
                continue;
            // The text may stand in the recipe's name, its code or the item's code. Both sides are
            // lowered first, so case does not matter.
            if (!aranan.isEmpty() && !metin(b, "NAME").toLower().contains(aranan) && !metin(b, "CODE").toLower().contains(aranan)
                && !metin(b, "ITEM_CODE").toLower().contains(aranan))
                continue;
            if (qint64(liste.size()) >= take)
                break;
            liste.push_back(kayittanRecete(k));
        }
        return zarf(1, QString(), std::move(liste));
    });

    s.ekle("/Malzeme/ReceteEkleGuncelle", "POST", true, [&s](const DemoSunucu::Istek &i) {
        Json baslik = Json::parse(toStd(i.alan(QStringLiteral("master_json"))), nullptr, false);
        Json satirlar = Json::parse(toStd(i.alan(QStringLiteral("detaylar_json"))), nullptr, false);
        if (!baslik.is_object() || !satirlar.is_array())
            return zarf(99, QStringLiteral("master_json bir nesne, detaylar_json bir liste olmalı."));
        if (metin(baslik, "CODE").isEmpty())
            return zarf(2, QString::fromUtf8("Reçete kodu boş olamaz."));
        qint64 ref = tamsayiAlan(baslik, "LOGICALREF").value_or(-1);
        // Without a positive reference the recipe is new and numbered from 5000 up: with 5000 and
        // 5003 stored it gets 5004. A positive one replaces the recipe stored under it, or creates
        // it there.
        if (ref <= 0) {
            ref = 5000;
            for (const Json &k : s.m_db.kayitlar("recete"))
                ref = std::max(ref, tamsayiAlan(k, "LOGICALREF").value_or(0) + 1);
        }
        baslik["LOGICALREF"] = ref;
        // The main product is taken from MAINPRODREF, else from ITEMREF, and written back to
        // ITEMREF, the field by which the other calls match a recipe to its product.
        const qint64 urun = tamsayiAlan(baslik, "MAINPRODREF").value_or(tamsayiAlan(baslik, "ITEMREF").value_or(-1));
        baslik["ITEMREF"] = urun;
        // The code is copied from the item's card so that the recipe list can search it. For an
        // unknown item the header keeps what the client sent.
        if (auto m = s.m_db.kayit("malzeme", urun))
            baslik["ITEM_CODE"] = (*m).value("CODE", Json(""));
        // The reference stands twice: on the record, where kayitYaz takes its key, and in the
        // header, which is what the client gets back.
        Json kayit{{"LOGICALREF", ref}, {"BOMASTER", baslik}, {"LINES", satirlar}};
        // Must run before the write, because the list call answers the stored costs and does not
        // work them out again.
        maliyetHesapla(kayit);
        s.m_db.kayitYaz("recete", kayit);
        return zarf(1, QString(), Json{{"LOGICALREF", ref}});
    });

    s.ekle("/Malzeme/ReceteSil", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto ref = Demo::tamsayi(i.alan(QStringLiteral("recete_id")));
        // The reference is tested first, so nothing is deleted when it cannot be read.
        if (!ref || !s.m_db.kayitSil("recete", *ref))
            return zarf(2, QString::fromUtf8("Reçete bulunamadı."));
        return zarf(1, QString());
    });

    s.ekle("/Belge/UretimFisiOlustur", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto ref = Demo::tamsayi(i.alan(QStringLiteral("master_ref")));
        const auto kayit = ref ? s.m_db.kayit("recete", *ref) : std::nullopt;
        if (!kayit)
            return zarf(2, QString::fromUtf8("Reçete bulunamadı."));
        // "1.234,50000000": the Turkish number form of the client.
        QString m = i.alan(QStringLiteral("miktar"));
        // The order matters: dots go first, then the comma becomes the decimal point, so
        // "1.234,50" turns into "1234.50". The other way round the decimal point would be removed
        // too, leaving 123450.
        m.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double miktar = m.toDouble(&ok);
        if (!ok || miktar <= 0)
            return zarf(2, QString::fromUtf8("Üretim miktarı geçersiz."));
        // The client's document number becomes the GUID, by which a repeated slip is known.
        // Without one a new GUID is made, so each such request creates a slip.
        QString guid = i.alan(QStringLiteral("belge_no"));
        if (guid.isEmpty())
            guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (s.m_db.belgeVar(guid))
            return zarf(1, QString()); // the same slip sent again: made once
        const bool ters = i.alan(QStringLiteral("tersIslem")) == QLatin1String("1");
        const Json manuel = Json::parse(toStd(i.alan(QStringLiteral("manuel_uretim_detaylari"))), nullptr, false);
        // A list of manual lines that is not empty replaces the recipe's lines as a whole; the two
        // are not merged. Either way the amounts are per unit produced.
        const Json &kaynak = manuel.is_array() && !manuel.empty() ? manuel : (*kayit)["LINES"];
        Json satirlar = Json::array();
        for (const Json &l : kaynak) {
            Json d = l;
            // Example: 0.25 per unit for a quantity of 40 gives 10.
            d["AMOUNT"] = Demo::sayi(l, "AMOUNT") * miktar;
            // Inputs leave the raw-material depot, products enter the production depot; a
            // dismantling runs the other way.
            const bool giren = tamsayiAlan(l, "LINETYPE").value_or(0) == 0;
            // Code 4 is leaving and 1 is entering. In a normal slip an input gets 4 and a product
            // 1; with tersIslem the input gets 1 and the product 4.
            d["IOCODE"] = (giren != ters) ? 4 : 1;
            satirlar.push_back(std::move(d));
        }
        // TRCODE 13 is what the costing list and the day's report look for. TERS_ISLEM must stay
        // in the header because the report uses it to tell which lines were produced.
        const Json baslik{{"GUID", toStd(guid)},
                          {"M_TYPE", 3},
                          {"TRCODE", 13},
                          {"FICHENO", toStd(guid.left(16))},
                          {"CLIENTREF", 0},
                          {"DATE_", toStd(i.alan(QStringLiteral("tarih")))},
                          {"RECETE_REF", *ref},
                          {"KAYNAK_DEPO", toStd(i.alan(QStringLiteral("kaynakDepo")))},
                          {"HEDEF_DEPO", toStd(i.alan(QStringLiteral("hedefDepo")))},
                          {"TERS_ISLEM", ters},
                          {"ALT_URETIM", i.alan(QStringLiteral("altUretim")) == QLatin1String("true")}};
        s.m_db.belgeEkle(i.kullanici, baslik, satirlar);
        return zarf(1, QString());
    });

    // The day's productions of the slips kept above: one row per produced line.
    s.ekle("/Raporlar/Uretim_Raporlari", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const QString gun = i.alan(QStringLiteral("tarih1")).left(10);
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed().toLower();
        Json liste = Json::array();
        for (const Json &b : s.m_db.belgeBasliklari(13)) {
            if (metin(b, "DATE_").left(10) != gun)
                continue;
            const auto belge = s.m_db.belge(metin(b, "GUID"));
            if (!belge)
                continue;
            const bool ters = b.value("TERS_ISLEM", false);
            for (const Json &l : (*belge)["ORDER_DETAILS"]) {
                const qint64 tur = tamsayiAlan(l, "LINETYPE").value_or(0);
                // A normal slip produces its lines of a type other than 0. A dismantling produces
                // its inputs, so there only the lines of type 0 pass.
                if ((tur == 0) != ters)
                    continue;
                const QString ad = metin(l, "ITEM_NAME"), kod = metin(l, "ITEM_CODE");
                if (!aranan.isEmpty() && !ad.toLower().contains(aranan) && !kod.toLower().contains(aranan))
                    continue;
                liste.push_back(Json{{"NAME", toStd(ad)}, {"CODE", toStd(kod)}, {"AMOUNT", Demo::sayi(l, "AMOUNT")},
                                     {"DATE_", b.value("DATE_", Json(""))}});
            }
        }
        return zarf(1, QString(), std::move(liste));
    });

    // The products sold on a day (the sales invoices and dispatches received, TRCODE 7 and
    // 8), each with the quantity sold and the recipes that make it; products without a
    // recipe are left out.
    s.ekle("/Malzeme/SatisReceteGetir", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const QString gun = i.alan(QStringLiteral("tarih1")).left(10);
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed().toLower();
        std::vector<std::pair<qint64, double>> satilan; // item, quantity, in first-sold order
        // Documents of TRCODE 8 are read before those of 7, each kind newest first, and this order
        // of meeting an item is the order of the answer.
        for (qint64 kod : {8, 7})
            for (const Json &b : s.m_db.belgeBasliklari(kod)) {
                const qint64 tur = tamsayiAlan(b, "M_TYPE").value_or(0);
                if ((tur != 2 && tur != 3) || metin(b, "DATE_").left(10) != gun)
                    continue;
                const auto belge = s.m_db.belge(metin(b, "GUID"));
                if (!belge)
                    continue;
                for (const Json &l : (*belge)["ORDER_DETAILS"]) {
                    const auto stok = tamsayiAlan(l, "STOCKREF");
                    // Lines without an item, or of a LINETYPE other than 0, are not counted as
                    // sold goods.
                    if (!stok || tamsayiAlan(l, "LINETYPE").value_or(0) != 0)
                        continue;
                    // An item sold on several lines or documents keeps one entry: amounts 3 and 2
                    // give 5.
                    auto it = std::find_if(satilan.begin(), satilan.end(), [&](const auto &p) { return p.first == *stok; });
                    if (it == satilan.end())
                        satilan.emplace_back(*stok, Demo::sayi(l, "AMOUNT"));
                    else
                        it->second += Demo::sayi(l, "AMOUNT");
                }
            }
        Json liste = Json::array();
        for (const auto &[stok, miktar] : satilan) {
            Json receteler = Json::array();
            for (const Json &k : s.m_db.kayitlar("recete")) {
                const Json &bm = k["BOMASTER"];
                if (tamsayiAlan(bm, "ITEMREF") != stok)
                    continue;
                // Starts as an empty object so that the reads below fall back to 1 for a recipe
                // without a main line. With several main lines the last one counts.
                Json ana = Json::object();
                for (const Json &l : k["LINES"])
                    if (tamsayiAlan(l, "LINETYPE").value_or(0) == 4)
                        ana = l;
                receteler.push_back(Json{{"BOMNAME", bm.value("NAME", Json(""))},
                                         {"BOMCODE", bm.value("CODE", Json(""))},
                                         {"BOMREF", bm.value("LOGICALREF", Json())},
                                         {"UINFO1", ana.value("UINFO1", Json(1))},
                                         {"UINFO2", ana.value("UINFO2", Json(1))}});
            }
            if (receteler.empty())
                continue;
            // An item without a card keeps an empty name and code, so it shows up only when no
            // search text is given.
            const auto m = s.m_db.kayit("malzeme", stok);
            const QString ad = m ? metin(*m, "NAME") : QString();
            const QString kod = m ? metin(*m, "CODE") : QString();
            if (!aranan.isEmpty() && !ad.toLower().contains(aranan) && !kod.toLower().contains(aranan))
                continue;
            liste.push_back(Json{{"NAME", toStd(ad)}, {"CODE", toStd(kod)}, {"ITEMREF", stok}, {"MIKTAR", miktar},
                                 {"RECETE_BASLIK", std::move(receteler)}});
        }
        return zarf(1, QString(), std::move(liste));
    });
}
