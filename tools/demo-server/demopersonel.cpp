/*
 * Registers the personnel routes of the demo server, whose handlers read and write the demo
 * database directly and keep no state between requests. A user is tied to customers through a
 * shared SPECODE text, so assigning or freeing a customer just rewrites that field of the customer
 * record. Cash boxes, departments and salesman links are each stored as one whole list, which is
 * filled with samples at its first use; a change reads the list, alters the copy and writes it
 * back. Page flags are stored per user, apart from the page records, and the two are joined when
 * the rights are read.
 */
#include "demopersonel.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QString>
#include <algorithm>
#include <tuple>

namespace {

using Demo::basarili;
using Demo::hata;
using Demo::metin;
using Demo::tamsayi;
using Demo::tamsayiAlan;
using Demo::zarf;

// Starting content of the "kasa" list, used until the database holds a list of its own.
Json ornekKasalar()
{
    return Json::array({Json{{"LOGICALREF", 1}, {"CODE", "K01"}, {"NAME", "Merkez Kasa"}},
                        Json{{"LOGICALREF", 2}, {"CODE", "K02"}, {"NAME", "Araç Kasası"}}});
}

Json ornekDepartmanlar()
{
    return Json::array({Json{{"NR", 0}, {"NAME", "Merkez"}}, Json{{"NR", 1}, {"NAME", "Saha Satış"}},
                        Json{{"NR", 2}, {"NAME", "Depo ve Sevkiyat"}}});
}

// A salesman's sample links to customer accounts.
Json ornekBaglantilar()
{
    return Json::array({Json{{"LOGICALREF", 1}, {"SALESMANREF", 702}, {"CLIENTREF", 501}, {"CARI_UNVAN", "Kaya Market Ltd. Şti."}},
                        Json{{"LOGICALREF", 2}, {"SALESMANREF", 702}, {"CLIENTREF", 504}, {"CARI_UNVAN", "Çınar Kafe"}}});
}

// An empty search text accepts everything; otherwise the text may stand anywhere in the value, in
// upper or lower case.
bool iceriyor(const QString &metin, const QString &aranan)
{
    return aranan.isEmpty() || metin.contains(aranan, Qt::CaseInsensitive);
}

} // namespace

void DemoPersonel::kur(DemoSunucu &s)
{
    // The handlers capture this reference, which names the server's own member, so they stay valid
    // after kur returns as long as the server lives.
    DemoVeritabani &db = s.m_db;
    // A list kept as one value; a demo file that never held it starts with the samples.
    auto liste = [&db](const char *ad, Json (*ornek)()) {
        // An emptied list is still an array, so the samples don't come back after the last link is
        // deleted. A stored value that is no array is replaced by the samples.
        if (auto l = db.kayit(ad, 1); l && l->is_array())
            return *l;
        const Json o = ornek ? ornek() : Json::array();
        // Written at the first read, so the changing routes start from the same rows and
        // LOGICALREF numbers that the client has already seen.
        db.tekDegerYaz(ad, o);
        return o;
    };

    s.ekle("/Kullanici/PersonelListesi", "GET", true, [&db](const DemoSunucu::Istek &) {
        return basarili(db.kayitlar("kullanici"));
    });
    s.ekle("/Kullanici/PersonelSil", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("clientID")));
        // An unreadable id and an id without a record both end in the status 2 reply.
        if (!id || !db.kayitSil("kullanici", *id))
            return zarf(2, QStringLiteral("Kullanıcı bulunamadı."));
        return basarili(nullptr, QStringLiteral("Kullanıcı silindi."));
    });
    // The helper is captured by copy because it is a local of kur and is gone when the request
    // comes.
    s.ekle("/Tanimlamalar/Kasalar", "GET", true,
           [liste](const DemoSunucu::Istek &) { return basarili(liste("kasa", &ornekKasalar)); });
    s.ekle("/Tanimlamalar/Departmanlar", "GET", true,
           [liste](const DemoSunucu::Istek &) { return basarili(liste("departman", &ornekDepartmanlar)); });
    s.ekle("/Kullanici/SatisPersonelleriTablo", "GET", true,
           [&db](const DemoSunucu::Istek &) { return basarili(db.kayitlar("satis_eleman")); });

    // Customers by the user's special code: kind 1 those without it, kind 2 those with it,
    // each searched by its own text in the name or the code.
    s.ekle("/Kullanici/PersonelCarileri", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto tur = tamsayi(i.alan(QStringLiteral("aramaTuru")));
        const QString specode = i.alan(QStringLiteral("personelSpecode"));
        // An empty code is refused because it would equal the SPECODE of customers whose code is
        // empty and show them as assigned.
        if (!tur || (*tur != 1 && *tur != 2) || specode.isEmpty())
            return hata(QStringLiteral("aramaTuru 1 veya 2, personelSpecode dolu olmalı."));
        const QString aranan = (*tur == 1 ? i.alan(QStringLiteral("atanmayanCarilerAranan"))
                                          : i.alan(QStringLiteral("personelCarileriAranan")))
                                   .trimmed();
        Json l = Json::array();
        for (const Json &c : db.kayitlar("cari")) {
            const bool atanmis = metin(c, "SPECODE") == specode;
            // Kind 1 keeps the customers whose code differs from this user's, including those that
            // carry another user's code. Kind 2 keeps the exact matches.
            if (atanmis != (*tur == 2))
                continue;
            if (!iceriyor(metin(c, "DEFINITION_"), aranan) && !iceriyor(metin(c, "CODE"), aranan))
                continue;
            l.push_back(Json{{"LOGICALREF", c.value("LOGICALREF", Json())}, {"DEFINITION_", c.value("DEFINITION_", Json(""))}});
        }
        return basarili(std::move(l));
    });
    // A customer whose code is another user's belongs to that salesman: 2, unless `guncelle`.
    s.ekle("/Kullanici/PersonelCariAta", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto cari = tamsayi(i.alan(QStringLiteral("cariID")));
        const QString specode = i.alan(QStringLiteral("specode"));
        const auto kart = cari ? db.kayit("cari", *cari) : std::nullopt;
        if (!kart || specode.isEmpty())
            return hata(QStringLiteral("Cari veya özel kod bulunamadı."));
        const QString eski = metin(*kart, "SPECODE");
        // The old code blocks the change only if a user record still holds it; a code that belongs
        // to no user is overwritten without asking. The reply is a success carrying 2 and nothing
        // is changed, so the client can ask and send the call again with guncelle "1".
        if (i.alan(QStringLiteral("guncelle")) != QLatin1String("1") && !eski.isEmpty() && eski != specode)
            for (const Json &k : db.kayitlar("kullanici"))
                if (metin(k, "SPECODE") == eski)
                    return basarili(Json(2), QStringLiteral("Cari başka bir plasiyere atanmış."));
        if (!db.kayitGuncelle("cari", *cari, Json{{"SPECODE", specode.toStdString()}}))
            return hata(QStringLiteral("Cari atanamadı."));
        return basarili(Json(1), QStringLiteral("Cari atandı."));
    });
    s.ekle("/Kullanici/CariAtamaSil", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto cari = tamsayi(i.alan(QStringLiteral("cariID")));
        // Freeing a customer stores an empty code, whoever held it before, so the customer then
        // shows up under kind 1 for every user.
        if (!cari || !db.kayitGuncelle("cari", *cari, Json{{"SPECODE", ""}}))
            return hata(QStringLiteral("Cari bulunamadı."));
        return basarili(nullptr, QStringLiteral("Cari ataması kaldırıldı."));
    });

    // A salesman's links to customer accounts.
    s.ekle("/Kullanici/PlasiyerCariHesapBaglantilari", "POST", true, [liste](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("salesmanRef")));
        Json l = Json::array();
        // An unreadable salesmanRef gives an empty list, not an error.
        for (const Json &b : liste("plasiyer_cari", &ornekBaglantilar))
            if (ref && tamsayiAlan(b, "SALESMANREF") == *ref)
                l.push_back(b);
        return basarili(std::move(l));
    });
    s.ekle("/Kullanici/PlasiyerCariHesapBaglantisiEkle", "POST", true, [&db, liste](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("salesmanRef")));
        const auto cari = tamsayi(i.alan(QStringLiteral("cariID")));
        const auto kart = cari ? db.kayit("cari", *cari) : std::nullopt;
        if (!ref || !kart)
            return hata(QStringLiteral("salesmanRef ve cariID gerekli."));
        Json l = liste("plasiyer_cari", &ornekBaglantilar);
        qint64 enBuyuk = 0;
        for (const Json &b : l) {
            // The pair of salesman and customer is unique in the list. Adding it again is answered
            // as a success and leaves the list as it is.
            if (tamsayiAlan(b, "SALESMANREF") == *ref && tamsayiAlan(b, "CLIENTREF") == *cari)
                return basarili(nullptr, QStringLiteral("Bağlantı zaten var."));
            // The new number is the highest one plus one: after the samples 1 and 2 it is 3, and
            // in an empty list it is 1. If the highest link is deleted, its number is given out
            // again.
            enBuyuk = std::max(enBuyuk, tamsayiAlan(b, "LOGICALREF").value_or(0));
        }
        // The customer's name is copied into the link, so renaming the customer later doesn't
        // change what the link list shows.
        l.push_back(Json{{"LOGICALREF", enBuyuk + 1}, {"SALESMANREF", *ref}, {"CLIENTREF", *cari},
                         {"CARI_UNVAN", kart->value("DEFINITION_", Json(""))}});
        db.tekDegerYaz("plasiyer_cari", l);
        return basarili(nullptr, QStringLiteral("Bağlantı eklendi."));
    });
    s.ekle("/Kullanici/PlasiyerCariHesapBaglantisiSil", "POST", true, [&db, liste](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("id")));
        Json l = liste("plasiyer_cari", &ornekBaglantilar);
        // With an unreadable id the test fails for each link, so the search ends at the end of the
        // list and the reply is status 2.
        auto it = std::find_if(l.begin(), l.end(), [&](const Json &b) { return id && tamsayiAlan(b, "LOGICALREF") == *id; });
        if (it == l.end())
            return zarf(2, QStringLiteral("Bağlantı bulunamadı."));
        l.erase(it);
        // The erase changed a local copy; without this write the link would be back at the next
        // read.
        db.tekDegerYaz("plasiyer_cari", l);
        return basarili(nullptr, QStringLiteral("Bağlantı silindi."));
    });

    // The cloud copy: the enciphered addresses and the users as sent, kept whole.
    s.ekle("/Kullanici/KullanicilariBulutaGonder", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto kullanicilar = Demo::jsonAlan(i.alan(QStringLiteral("eklenecekKullanicilar")));
        const QString adresler = i.alan(QStringLiteral("servisAdresleri"));
        if (!kullanicilar || !kullanicilar->is_array() || adresler.isEmpty())
            return hata(QStringLiteral("eklenecekKullanicilar bir liste, servisAdresleri dolu olmalı."));
        // Kept as a single value, so each sending replaces the one before it.
        db.tekDegerYaz("bulut_kullanici", Json{{"servisAdresleri", adresler.toStdString()}, {"kullanicilar", *kullanicilar}});
        // The reply's data is the number of users received.
        return basarili(Json(int(kullanicilar->size())));
    });

    // The currencies switched on and off: `Aktif` of each sent currency is kept, so the
    // next currency download brings it.
    s.ekle("/Tanimlamalar/DovizCinsleriKaydet", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto dovizler = Demo::jsonAlan(i.alan(QStringLiteral("dovizler")));
        if (!dovizler || !dovizler->is_array())
            return hata(QStringLiteral("dovizler bir liste olmalı."));
        for (const Json &d : *dovizler) {
            const auto id = tamsayiAlan(d, "ID");
            // An entry without a readable ID or without Aktif is passed over, and the rest of the
            // list is still applied.
            if (id && d.contains("Aktif"))
                db.kayitGuncelle("doviz", *id, Json{{"Aktif", d["Aktif"]}});
        }
        return basarili(nullptr, QStringLiteral("Döviz cinsleri kaydedildi."));
    });

    // The staff's last positions: those the clients sent, then two samples.
    s.ekle("/DigerIslemler/KonumBilgisiGetir", "POST", true, [&db](const DemoSunucu::Istek &) {
        Json l = Json::array();
        for (const Json &k : db.sonKonumlar()) {
            // A position without a user id looks up -1; when no user is found the position is
            // still listed, with an empty name and empty properties.
            const auto kullanici = db.kayit("kullanici", tamsayi(k, "KULLANICI_ID", -1));
            // The id is taken before the row is added, so numbering starts at 1 and goes on
            // through the samples: after three client positions they get 4 and 5.
            l.push_back(Json{{"ID", l.size() + 1},
                             {"ENLEM", k.value("ENLEM", Json())},
                             {"BOYLAM", k.value("BOYLAM", Json())},
                             {"KULLANICI_BILGISI", kullanici ? kullanici->value("CLIENT_NAME", Json("")) : Json("")},
                             {"KONUM_TURU_ADI", "Son konum"},
                             {"KONUM_TURU_CSS_CLASS", "fa fa-map-marker"},
                             {"KULLANICI_OZELLIK_JSON", kullanici ? kullanici->value("OZELLIK_JSON", Json("")) : Json("")}});
        }
        for (const auto &[ad, enlem, boylam] : {std::tuple{"Ahmet Yılmaz", 39.9255, 32.8662}, std::tuple{"Elif Demir", 39.9208, 32.8541}})
            l.push_back(Json{{"ID", l.size() + 1}, {"ENLEM", enlem}, {"BOYLAM", boylam}, {"KULLANICI_BILGISI", ad},
                             {"KONUM_TURU_ADI", "Ziyaret"}, {"KONUM_TURU_CSS_CLASS", "fa fa-user"},
                             {"KULLANICI_OZELLIK_JSON", "{\"KULLANICI_OZELLIK\":{\"HARITA_RENK\":\"#1565c0\"}}"}});
        return basarili(std::move(l));
    });

    // Page rights: the whole page list with the user's flags (all for a user holding
    // every page), the save of a user's flags and the copy of another user's flags or
    // operation rights.
    s.ekle("/Kullanici/YetkilerYonetim", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("clientID")));
        if (!id)
            return hata(QStringLiteral("clientID gerekli."));
        // The record takes one of two forms: the text "hepsi", which grants every page, or an
        // array of flag objects keyed by PAGE_ID.
        const auto bayraklar = db.kayit("kullanici_sayfa", *id);
        const bool hepsi = bayraklar && bayraklar->is_string() && bayraklar->get<std::string>() == "hepsi";
        Json l = Json::array();
        for (const Json &sayfa : db.kayitlar("sayfa")) {
            Json kayit = sayfa;
            kayit["CULTURE"] = "tr-TR";
            // Stays null when the user has no entry for this page, and then the five flags below
            // become false. If a page occurs twice, the last entry counts.
            Json verilen;
            if (bayraklar && bayraklar->is_array())
                for (const Json &b : *bayraklar)
                    if (b.value("PAGE_ID", Json()) == sayfa.value("PAGE_ID", Json()))
                        verilen = b;
            // For a "hepsi" user the four rights are true, but the main page flag follows the
            // page's own value and is true only where the page has none.
            for (const char *b : {"C_ACCESS", "C_ADD", "C_UPDATE", "C_DELETE", "IS_SEEN_MAIN_PAGE"})
                if (hepsi)
                    kayit[b] = std::string(b) == "IS_SEEN_MAIN_PAGE" ? sayfa.value(b, Json(true)) : Json(true);
                else
                    kayit[b] = verilen.is_object() ? verilen.value(b, Json(false)) : Json(false);
            kayit["CLIENT_ID"] = *id;
            l.push_back(std::move(kayit));
        }
        return basarili(Json{{"YetkiliSayfalar", std::move(l)}});
    });
    s.ekle("/Kullanici/SayfaYetkiKaydet", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("clientID")));
        const auto sayfalar = Demo::jsonAlan(i.alan(QStringLiteral("sayfaJson")));
        if (!id || !sayfalar || !sayfalar->is_array())
            return hata(QStringLiteral("clientID ve sayfaJson (bir liste) gerekli."));
        Json bayraklar = Json::array();
        for (const Json &p : *sayfalar) {
            if (!p.is_object() || !p.contains("PAGE_ID"))
                continue;
            // Just the page id and the five flags are stored, so names and other columns sent
            // along don't end up in the user's record.
            Json b{{"PAGE_ID", p["PAGE_ID"]}};
            for (const char *ad : {"C_ACCESS", "C_ADD", "C_UPDATE", "C_DELETE", "IS_SEEN_MAIN_PAGE"})
                b[ad] = Demo::bayrakAlan(p, ad);
            bayraklar.push_back(std::move(b));
        }
        // The whole record is replaced: a page left out of the request reads back with its flags
        // false, and a former "hepsi" is gone.
        db.degerYaz("kullanici_sayfa", *id, bayraklar);
        return basarili(nullptr, QStringLiteral("Sayfa yetkileri kaydedildi."));
    });
    s.ekle("/Kullanici/YetkiKopyala", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto kaynak = tamsayi(i.alan(QStringLiteral("kopyalanacakPersonelID")));
        const auto hedef = tamsayi(i.alan(QStringLiteral("personelID")));
        const auto tur = tamsayi(i.alan(QStringLiteral("kopyalamaTuru")));
        const auto kaynakKayit = kaynak ? db.kayit("kullanici", *kaynak) : std::nullopt;
        // Both users must exist and the kind must be 0 or 1 before anything is written, so a
        // refused call leaves the target as it was.
        if (!kaynakKayit || !hedef || !db.kayit("kullanici", *hedef) || !tur || (*tur != 0 && *tur != 1))
            return hata(QStringLiteral("Kullanıcılar veya kopyalama türü bulunamadı."));
        if (*tur == 1) {
            // Kind 1 copies the operation rights, which sit in OZELLIK_JSON of the user record;
            // the page flags are left alone.
            if (!db.kayitGuncelle("kullanici", *hedef, Json{{"OZELLIK_JSON", kaynakKayit->value("OZELLIK_JSON", Json(""))}}))
                return hata(QStringLiteral("İşlem yetkileri kopyalanamadı."));
        } else {
            // A source without flags copies an empty list, which takes away the target's page
            // rights. The text "hepsi" is copied as it stands, so the target then holds every page
            // too.
            const Json bayraklar = db.kayit("kullanici_sayfa", *kaynak).value_or(Json::array());
            db.degerYaz("kullanici_sayfa", *hedef, bayraklar);
        }
        return basarili(nullptr, QStringLiteral("Yetkiler kopyalandı."));
    });
}
