/*
 * Registers the demo server's routes for the gas usage rows of cylinder stocks, the ADR data of a
 * stock, the control lists and cylinder rent. The handlers work on the server's own store: they
 * read the request's fields, answer 99 when a required one can't be read, and otherwise filter or
 * write records and wrap the result with basarili. The routes meet through stored data: a saved
 * usage row takes its stock off the list of cylinder items without a gas, and saved ADR data
 * replaces the default reply. The rent list computes rows from cards and prices, and the apply
 * route stores such rows once their payable days are set.
 */
#include "demotupkontrol.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDateTime>
#include <set>

namespace {

using Demo::basarili;
using Demo::metin;
using Demo::tamsayi;
using Demo::zarf;

// Search test shared by the list routes: a row passes when at least one of the named fields
// contains the text, ignoring case. An empty search passes every row, so callers trim the input
// first and need no separate branch for an unfiltered list.
bool iceriyor(const Json &satir, const QString &aranan, std::initializer_list<const char *> alanlar)
{
    if (aranan.isEmpty())
        return true;
    for (const char *a : alanlar)
        if (metin(satir, a).contains(aranan, Qt::CaseInsensitive))
            return true;
    return false;
}

// The last two movements of the sample cards: a card's movement before its present state,
// then its present state. One card (OX-0007) went from "Dolu Tüp Girişi" to a customer with
// a deposit, which is only the second MU stage of that type: the report lists it. The
// cards whose earlier movement is of a type without next stages are not checked.
Json sonIkiHareket(const Json &kart, const Json &turler)
{
    const qint64 durum = tamsayi(kart, "HAREKET_DURUM_ID", 5);
    // The card's ID also yields the movement IDs: card 7 gets 71 for the earlier movement and 72
    // for the present one, so ordering by ID restores the time order.
    const qint64 id = tamsayi(kart, "ID", 0);
    qint64 once = 4;
    // Picks the earlier movement type from the present state. State 9 normally follows 4, and only
    // card 7 gets 5; states without a case, including the 5 assumed for a card without a state,
    // keep 4.
    switch (durum) {
    case 6: once = 10; break;
    case 8: once = 5; break;
    case 9: once = id == 7 ? 5 : 4; break;
    default: break;
    }
    // A type that isn't in the list is shown by its number, so the name is not left blank.
    const auto ad = [&](qint64 tip) {
        for (const Json &t : turler)
            if (tamsayi(t, "ID", -1) == tip)
                return metin(t, "ADI");
        return QString::number(tip);
    };
    // Written newer first, as the server does: the client orders them by ID.
    Json l = Json::array();
    l.push_back(Json{{"ID", id * 10 + 2}, {"TYD_HAREKET_TIPI", durum}, {"HAREKET_ADI", toStd(ad(durum))}});
    l.push_back(Json{{"ID", id * 10 + 1}, {"TYD_HAREKET_TIPI", once}, {"HAREKET_ADI", toStd(ad(once))}});
    return l;
}

} // namespace

// The handlers outlive this call, but db refers to the server's own store and not to a local copy,
// so they stay valid as long as the server does and see each other's writes.
void DemoTupKontrol::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    using Istek = DemoSunucu::Istek;

    s.ekle("/TupKimlikKarti/TupGazKullanimGetirTupStokID", "POST", true, [&db](const Istek &i) {
        const auto stok = tamsayi(i.alan(QStringLiteral("tup_stok_id")));
        if (!stok)
            return zarf(99, QStringLiteral("tup_stok_id okunamadı: bir tamsayı bekleniyordu."));
        // A stock without usage rows gets a successful reply with an empty list, not an error.
        Json l = Json::array();
        for (const Json &r : db.kayitlar("tup_gaz_kullanim"))
            if (tamsayi(r, "TUP_STOK_ID", -1) == *stok)
                l.push_back(r);
        return basarili(std::move(l));
    });
    // The whole list of one cylinder stock: rows of ID -1 get the next ID, the others are
    // written over; the stock's rows left out of the list stay.
    s.ekle("/TupKimlikKarti/TupGazKullanimEkleGuncelle", "POST", true, [&db](const Istek &i) {
        const auto liste = Demo::jsonAlan(i.alan(QStringLiteral("tgk_list")));
        if (!liste || !liste->is_array())
            return zarf(99, QStringLiteral("tgk_list okunamadı: bir liste bekleniyordu."));
        // New IDs count on from the highest stored one: with 14 as the highest, two new rows get
        // 15 and 16.
        qint64 sonId = 0;
        for (const Json &r : db.kayitlar("tup_gaz_kullanim"))
            sonId = std::max(sonId, tamsayi(r, "ID", 0));
        for (Json r : *liste) {
            if (!r.is_object())
                return zarf(99, QStringLiteral("tgk_list: her satır bir nesne olmalı."));
            // A missing ID or 0 counts as new too, not just -1.
            if (tamsayi(r, "ID", -1) <= 0)
                r["ID"] = ++sonId;
            // The stock and unit detail are taken from the chosen unit record and replace what the
            // client sent. The list route and the control list look rows up by TUP_STOK_ID, so it
            // has to agree with the unit. When no unit record is found, the row keeps its own
            // values.
            if (const auto tup = db.kayit("malzeme_birim", tamsayi(r, "TUP_BIRIM_SET_ID", -1))) {
                r["TUP_STOK_ID"] = tup->value("ITEMREF", Json(-1));
                r["TUP_BIRIM_DETAY_ID"] = tup->value("UNITLINEREF", Json(-1));
            }
            if (const auto gaz = db.kayit("malzeme_birim", tamsayi(r, "GAZ_BIRIM_SET_ID", -1))) {
                r["GAZ_STOK_ID"] = gaz->value("ITEMREF", Json(-1));
                r["GAZ_BIRIM_DETAY_ID"] = gaz->value("UNITLINEREF", Json(-1));
            }
            db.kayitYaz("tup_gaz_kullanim", r);
        }
        return basarili(nullptr);
    });
    s.ekle("/TupKimlikKarti/TupGazKullanimSil", "POST", true, [&db](const Istek &i) {
        const auto satir = Demo::nesne(i.alan(QStringLiteral("tgk")));
        if (!satir)
            return zarf(99, QStringLiteral("tgk okunamadı: bir satır bekleniyordu."));
        const qint64 id = tamsayi(*satir, "ID", -1);
        // A row without an ID above 0 was never stored, so deleting it succeeds without touching
        // the store. Only a real ID that can't be deleted gives 2.
        if (id > 0 && !db.kayitSil("tup_gaz_kullanim", id))
            return zarf(2, QStringLiteral("Gaz kullanım satırı bulunamadı: %1").arg(id));
        return basarili(nullptr);
    });
    s.ekle("/TupKimlikKarti/AdrBilgileri", "POST", true, [&db](const Istek &i) {
        const auto stok = tamsayi(i.alan(QStringLiteral("stok_id")));
        if (!stok)
            return zarf(99, QStringLiteral("stok_id okunamadı: bir tamsayı bekleniyordu."));
        // Saved data wins; the defaults below serve only stocks for which nothing has been saved.
        if (const auto adr = db.kayit("gaz_adr", *stok))
            return basarili(*adr);
        // The reply carries the same keys for a stock without data, so the client finds each field
        // present.
        Json bos = Json::object();
        for (const char *a : {"UN_NUMARASI", "SINIFI", "ETIKETLER", "PAKETLEME_GRUBU", "TUNEL_KISITLAMA_KODU", "SINIFLANDIRMA_KODU", "SANBAK_GAZ_ID"})
            bos[a] = "";
        if (*stok == 1911) {
            bos["UN_NUMARASI"] = "1072";
            bos["SINIFI"] = "2";
            bos["ETIKETLER"] = "2.2+5.1";
            bos["TUNEL_KISITLAMA_KODU"] = "E";
            bos["SINIFLANDIRMA_KODU"] = "1O";
        }
        return basarili(std::move(bos));
    });
    s.ekle("/TupKimlikKarti/AdrEkleGuncelle", "POST", true, [&db](const Istek &i) {
        const auto stok = tamsayi(i.alan(QStringLiteral("stok_id")));
        const auto icerik = Demo::nesne(i.alan(QStringLiteral("items_content_json")));
        // value() with a null default lets a missing GAZ_EK_BILGI fail the object test here,
        // before the [] access below could insert it.
        if (!stok || !icerik || !icerik->value("GAZ_EK_BILGI", Json()).is_object())
            return zarf(99, QStringLiteral("stok_id ve items_content_json.GAZ_EK_BILGI bekleniyordu."));
        // Only the inner object is stored, under the stock ID that AdrBilgileri looks up.
        db.degerYaz("gaz_adr", *stok, (*icerik)["GAZ_EK_BILGI"]);
        return basarili(nullptr);
    });

    // The control lists.
    s.ekle("/TupKimlikKarti/GazTanimiOlmayanTupCinsleri", "POST", true, [&db](const Istek &i) {
        // Stocks with at least one usage row; the cylinder items outside this set form the list.
        std::set<qint64> tanimli;
        for (const Json &r : db.kayitlar("tup_gaz_kullanim"))
            tanimli.insert(tamsayi(r, "TUP_STOK_ID", -1));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json l = Json::array();
        for (const Json &m : db.kayitlar("malzeme"))
            if (metin(m, "SPECODE") == QLatin1String("TUP") && !tanimli.count(tamsayi(m, "LOGICALREF", -1)) && iceriyor(m, aranan, {"NAME", "CODE"}))
                l.push_back(Json{{"LOGICALREF", m.value("LOGICALREF", Json(-1))}, {"NAME", m.value("NAME", Json(""))}, {"CODE", m.value("CODE", Json(""))}});
        return basarili(std::move(l));
    });
    s.ekle("/TupKimlikKarti/FiyatiOlmayanGazCinsleri", "POST", true, [&db](const Istek &i) {
        // One price row is enough to count as priced, whatever its amount or customer.
        std::set<qint64> fiyatli;
        for (const Json &f : db.kayitlar("fiyat"))
            fiyatli.insert(tamsayi(f, "CARDREF", -1));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json l = Json::array();
        for (const Json &m : db.kayitlar("malzeme"))
            if (metin(m, "SPECODE") == QLatin1String("GAZ") && !fiyatli.count(tamsayi(m, "LOGICALREF", -1)) && iceriyor(m, aranan, {"NAME", "CODE"}))
                l.push_back(m);
        return basarili(std::move(l));
    });
    // Customers with no price of their own on the rent item.
    s.ekle("/TupKimlikKarti/KiraFiyatiOlmayanCariListesi", "POST", true, [&db](const Istek &i) {
        // Works in two steps: first the references of the rent items, then the customer codes that
        // have a price on one of them. Prices name the customer by code, so the match below is on
        // CODE and not on LOGICALREF.
        std::set<qint64> kiraUrunleri;
        for (const Json &m : db.kayitlar("malzeme"))
            if (metin(m, "SPECODE") == QLatin1String("KIRA"))
                kiraUrunleri.insert(tamsayi(m, "LOGICALREF", -1));
        std::set<QString> fiyatli;
        for (const Json &f : db.kayitlar("fiyat"))
            if (kiraUrunleri.count(tamsayi(f, "CARDREF", -1)))
                fiyatli.insert(metin(f, "CLIENTCODE"));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json l = Json::array();
        for (const Json &c : db.kayitlar("cari"))
            if (!fiyatli.count(metin(c, "CODE")) && iceriyor(c, aranan, {"DEFINITION_", "CODE"}))
                l.push_back(Json{{"LOGICALREF", c.value("LOGICALREF", Json(-1))}, {"DEFINITION_", c.value("DEFINITION_", Json(""))}, {"CODE", c.value("CODE", Json(""))}});
        return basarili(std::move(l));
    });
    s.ekle("/TupKimlikKarti/SonHareketleriIleTupKimlikKarti", "POST", true, [&db](const Istek &i) {
        const Json turler = db.kayitlar("tup_hareket");
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json l = Json::array();
        for (const Json &k : db.kayitlar("tup_kimlik_karti"))
            if (iceriyor(k, aranan, {"SERI_NO", "TUP_STOK_ADI", "SERI_NO_URETICI"})) {
                Json r = k;
                // The movements travel as JSON text inside a string field, so the client has to
                // parse this field separately.
                r["SON_2_HAREKET_JSON"] = sonIkiHareket(k, turler).dump();
                l.push_back(std::move(r));
            }
        return basarili(std::move(l));
    });

    // Rent: one row per cylinder at a customer, its days within the range.
    s.ekle("/TupKimlikKarti/TupKiraListesiSeriBazli", "POST", true, [&db](const Istek &i) {
        // Keeps the 19 characters of date and time; the milliseconds after them would not match
        // the format and would make the date invalid.
        const QDateTime t1 = QDateTime::fromString(i.alan(QStringLiteral("tarih1")).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime t2 = QDateTime::fromString(i.alan(QStringLiteral("tarih2")).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t1.isValid() || !t2.isValid())
            return zarf(99, QStringLiteral("tarih1 ve tarih2 okunamadı: yyyy-MM-dd HH:mm:ss.zzz bekleniyordu."));
        // Counts calendar days between the dates: 1 March to 31 March gives 30. A reversed range
        // gives 0 instead of a negative number.
        const qint64 aralik = std::max<qint64>(0, t1.daysTo(t2));
        std::map<QString, double> kiralar;
        for (const Json &f : db.kayitlar("fiyat"))
            if (tamsayi(f, "CARDREF", -1) == 1914)
                kiralar[metin(f, "CLIENTCODE")] = Demo::sayi(f, "PRICE");
        Json l = Json::array();
        for (const Json &k : db.kayitlar("tup_kimlik_karti")) {
            const qint64 durum = tamsayi(k, "HAREKET_DURUM_ID", -1);
            if (durum != 8 && durum != 9)
                continue;
            const qint64 id = tamsayi(k, "ID", 0);
            const auto cari = db.kayit("cari", tamsayi(k, "SON_DURUM_MUSTERI_ID", -1));
            // Sample days derived from the card ID and capped by the range. Card 7 has 12 + 21 =
            // 33 days, which a 30-day range cuts to 30; less 7 days, 23 are payable. With 7 days
            // or fewer the payable total is 0.
            const qint64 gun = std::min<qint64>(aralik, 12 + id * 3);
            Json r = Json::object();
            r["CARI_ID"] = k.value("SON_DURUM_MUSTERI_ID", Json(-1));
            r["CARI_UNVAN"] = toStd(metin(k, "SON_DURUM_MUSTERI"));
            r["TKK_ID"] = id;
            r["STOK_ADI"] = toStd(metin(k, "TUP_STOK_ADI"));
            r["SERI_NO"] = toStd(metin(k, "SERI_NO"));
            r["KIRA_GUN_SAYISI"] = gun;
            r["ODENECEK_GUN_TOPLAMI_SERI_BAZLI"] = std::max<qint64>(0, gun - 7);
            // Starts at 0, and TopluTupKiraUygula refuses a row with 0 here, so a listed row can't
            // be applied until this is filled in.
            r["ODENECEK_GUN_SERI_BAZLI"] = 0;
            // An unknown customer and one without a rent price both end at 0.0, which the apply
            // route refuses as well.
            const auto fiyat = cari ? kiralar.find(metin(*cari, "CODE")) : kiralar.end();
            r["BIRIM_FIYAT"] = fiyat != kiralar.end() ? fiyat->second : 0.0;
            l.push_back(std::move(r));
        }
        return basarili(std::move(l));
    });
    s.ekle("/NivroBelge/TopluTupKiraUygula", "POST", true, [&db](const Istek &i) {
        const auto liste = Demo::jsonAlan(i.alan(QStringLiteral("tup_kira_liste")));
        if (!liste || !liste->is_array())
            return zarf(99, QStringLiteral("tup_kira_liste okunamadı: bir liste bekleniyordu."));
        // Each applied row becomes a new record numbered after the highest stored ID, replacing
        // any ID it came with. Sending the same list twice therefore stores it twice.
        qint64 n = 0;
        for (const Json &r : db.kayitlar("tup_kira_uygulama"))
            n = std::max(n, tamsayi(r, "ID", 0));
        for (const Json &r : *liste) {
            if (!r.is_object() || Demo::sayi(r, "ODENECEK_GUN_SERI_BAZLI") <= 0 || Demo::sayi(r, "BIRIM_FIYAT") <= 0)
                return zarf(99, QStringLiteral("Ödenecek günü ve fiyatı olmayan satır uygulanamaz."));
            Json kayit = r;
            kayit["ID"] = ++n;
            db.degerYaz("tup_kira_uygulama", n, kayit);
        }
        return basarili(nullptr, QStringLiteral("%1 tüp kirası uygulandı.").arg(liste->size()));
    });
}
