/*
 * Answers the demo server's notification and announcement calls. Templates are separate database
 * records, and the names of their modules and users are worked out at each reading. Announcements
 * are one JSON array that is seeded on first use, changed as a copy and written back whole. The
 * signed-in user's notifications are built for each request and the sending calls only report
 * success, so neither touches the database.
 */
#include "demobildirim.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDateTime>
#include <QString>
#include <algorithm>

namespace {

using Demo::basarili;
using Demo::hata;
using Demo::nesne;
using Demo::tamsayi;
using Demo::tamsayiAlan;

std::string zaman(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString(); }

// The names of the ids of a JSON array text, looked up in the rows, joined by ", ".
std::string adlar(const Json &satir, const char *dizi, const Json &satirlar, const char *ad)
{
    // The ids may be stored as JSON text or as a real array; a missing field counts as an empty
    // list.
    const Json &metin = Demo::degerVeya(satir, dizi, Json("[]"));
    // Parsing is told not to throw. Unreadable text gives a value that is not an array, and so an
    // empty result below.
    const Json ids = metin.is_string() ? Json::parse(metin.get<std::string>(), nullptr, false) : metin;
    std::string sonuc;
    if (!ids.is_array())
        return sonuc;
    // The ids lead, so names appear in the order of the list and not of the rows: [3,12] gives the
    // name of 3 first. An id without a row adds nothing.
    for (const Json &id : ids)
        for (const Json &r : satirlar)
            if (tamsayiAlan(r, "ID") == (id.is_number_integer() ? std::optional<qint64>(id.get<qint64>()) : std::nullopt)) {
                if (!sonuc.empty())
                    sonuc += ", ";
                sonuc += Demo::metin(r, ad).toStdString();
            }
    return sonuc;
}

// Runs from gunOnce days ago until 30 days from now, so the samples are current whenever they are
// created.
Json ornekDuyuru(qint64 id, const char *baslik, const char *detay, const char *grup, qint64 gunOnce)
{
    const QDateTime an = QDateTime::currentDateTime();
    return Json{{"ID", id},
                {"BASLIK", baslik},
                {"DETAY", detay},
                {"BASLANGIC_TARIHI", zaman(an.addDays(-gunOnce))},
                {"BITIS_TARIHI", zaman(an.addDays(30))},
                {"GRUPKODU", grup},
                {"CLSPECODE1", "*"}, {"CLSPECODE2", "*"}, {"CLSPECODE3", "*"}, {"CLSPECODE4", "*"}, {"CLSPECODE5", "*"},
                {"CLCYPHCODE", "*"},
                {"RESIM", ""},
                {"TUR", 1},
                {"AKTIF", 1},
                {"ISLEM_TARIHI", zaman(an.addDays(-gunOnce))},
                {"SON_GUNCELLEME_TARIHI", ""},
                {"EKLEYEN_CLIENT_ID", 1},
                {"GUNCELLEYEN_CLIENT_ID", 1},
                {"SPEC_FIELD1", ""}, {"SPEC_FIELD2", ""}, {"SPEC_FIELD3", ""}};
}

// The group codes are JSON text such as "[3,12]", not arrays. The ids are fixed, and the next new
// announcement is numbered 4.
Json ornekDuyurular()
{
    return Json::array({ornekDuyuru(1, "Yeni fiyat listesi", "1 Ocak'tan geçerli fiyat listesi sisteme yüklendi.", "[]", 6),
                        ornekDuyuru(2, "Bölge toplantısı", "Cuma 10:00'da bölge toplantısı yapılacaktır.", "[3,12]", 3),
                        ornekDuyuru(3, "Yönetici notu", "Ay sonu kapanışı için raporları kontrol ediniz.", "[1]", 1)});
}

// Rows without a number under the key count as 0. An empty list gives 0 too, so numbering starts
// at 1.
qint64 enBuyuk(const Json &satirlar, const char *anahtar)
{
    qint64 en = 0;
    for (const Json &s : satirlar)
        en = std::max(en, tamsayiAlan(s, anahtar).value_or(0));
    return en;
}

} // namespace

void DemoBildirim::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;

    // The templates with the names of their modules and users, as the server shows them.
    auto sablonlar = [&db] {
        // The modules come from the constant record of TYPE 6; without one the list stays empty
        // and so do the module names. Should there be several, the last one counts.
        Json moduller = Json::array();
        for (const Json &sabit : db.kayitlar("sabit"))
            if (tamsayiAlan(sabit, "TYPE") == 6)
                moduller = Demo::degerVeya(sabit, "JSON_OBJECT", Json::array());
        const Json kullanicilar = db.kayitlar("kullanici");
        Json l = Json::array();
        // Each template is copied before the names are added, so the database keeps only the ids.
        for (Json b : db.kayitlar("bildirim")) {
            b["MODULLER"] = adlar(b, "MODUL_JSON_ARRAY", moduller, "ADI");
            b["KULLANICILAR"] = adlar(b, "JVR_CLIENT_JSON_ARRAY", kullanicilar, "CLIENT_NAME");
            l.push_back(std::move(b));
        }
        return l;
    };
    s.ekle("/Bildirim/BildirimGetir", "POST", true, [sablonlar](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("bildirimID")));
        if (!id)
            return hata(QStringLiteral("bildirimID bir sayı olmalı."));
        Json l = sablonlar();
        // Zero or a negative id asks for all templates. A positive id without a match leaves an
        // empty list, which is still answered as success.
        if (*id > 0)
            l.erase(std::remove_if(l.begin(), l.end(), [&](const Json &b) { return tamsayiAlan(b, "ID") != *id; }), l.end());
        return basarili(std::move(l));
    });
    s.ekle("/Bildirim/BildirimEkleGuncelle", "POST", true, [&db](const DemoSunucu::Istek &i) {
        auto kayit = nesne(i.alan(QStringLiteral("bildirimJson")));
        if (!kayit)
            return hata(QStringLiteral("bildirimJson okunamadı: bir bildirim şablonu bekleniyordu."));
        // A template without a positive ID is new and gets the highest stored ID plus one.
        if (tamsayiAlan(*kayit, "ID").value_or(-1) <= 0)
            (*kayit)["ID"] = enBuyuk(db.kayitlar("bildirim"), "ID") + 1;
        // Both texts are derived from the ids on reading. Stored, they would outlive a renamed
        // module or user.
        kayit->erase("MODULLER");
        kayit->erase("KULLANICILAR");
        if (!db.kayitYaz("bildirim", *kayit))
            return hata(QStringLiteral("Bildirim şablonu yazılamadı."));
        return basarili((*kayit)["ID"], QStringLiteral("Bildirim şablonu kaydedildi."));
    });
    s.ekle("/Bildirim/BildirimSil", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("bildirimID")));
        // The id is tested first, so the database is asked to delete only when there is a number.
        // Both failures give the same answer.
        if (!id || !db.kayitSil("bildirim", *id))
            return hata(QStringLiteral("Bildirim şablonu bulunamadı."));
        return basarili(nullptr, QStringLiteral("Bildirim şablonu silindi."));
    });

    // A week of notifications of the signed-in user: orders, invoices, a collection and an
    // approved order.
    s.ekle("/bildirim/bildirimListesi", "POST", true, [](const DemoSunucu::Istek &) {
        // One moment serves all four entries, which keeps their distances exact: today, and one,
        // three and five days back.
        const QDateTime an = QDateTime::currentDateTime();
        auto bildirim = [&](qint64 id, qint64 modul, const char *baslik, const char *adi, int gun) {
            return Json{{"ID", id}, {"MODUL_ID", modul}, {"BASLIK", baslik}, {"ADI", adi}, {"TARIH", zaman(an.addDays(-gun))}};
        };
        return basarili(Json::array({bildirim(1, 1, "Yeni sipariş", "Anadolu Market — S-000123", 0),
                                     bildirim(2, 2, "Fatura kesildi", "Ege Toptan — F-000045", 1),
                                     bildirim(3, 4, "Tahsilat alındı", "Deniz Gıda — 2.500,00 ₺", 3),
                                     bildirim(4, 6, "Sipariş onaylandı", "Kuzey Bakkal — S-000119", 5)}));
    });

    // Announcements, kept as one list.
    auto duyurular = [&db] {
        // The samples are written only when no array is stored. Deleting the last announcement
        // leaves an empty array, so they do not come back.
        if (auto l = db.kayit("duyuru", 1); l && l->is_array())
            return *l;
        const Json o = ornekDuyurular();
        db.tekDegerYaz("duyuru", o);
        return o;
    };
    s.ekle("/VantelGenel/DuyurulariGetir", "POST", true, [duyurular](const DemoSunucu::Istek &i) {
        if (!nesne(i.alan(QStringLiteral("duyuruHaber"))))
            return hata(QStringLiteral("duyuruHaber okunamadı: bir duyuru süzgeci bekleniyordu."));
        Json l = Json::array();
        // An announcement whose AKTIF is missing or not 1 is left out here, while the lookup by id
        // returns it all the same.
        for (const Json &d : duyurular())
            if (tamsayiAlan(d, "AKTIF") == 1)
                l.push_back(d);
        return basarili(std::move(l));
    });
    s.ekle("/VantelGenel/DuyuruGetirIdyeGore", "POST", true, [duyurular](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("duyuruID")));
        for (const Json &d : duyurular())
            if (id && tamsayiAlan(d, "ID") == *id)
                return basarili(d);
        return hata(QStringLiteral("Duyuru bulunamadı."));
    });
    s.ekle("/VantelGenel/DuyuruEkleGuncelle", "POST", true, [&db, duyurular](const DemoSunucu::Istek &i) {
        auto duyuru = nesne(i.alan(QStringLiteral("duyuru")));
        if (!duyuru)
            return hata(QStringLiteral("duyuru okunamadı: bir duyuru bekleniyordu."));
        Json l = duyurular();
        // As with the templates, a missing or non-positive ID means a new announcement.
        const qint64 id = tamsayiAlan(*duyuru, "ID").value_or(-1);
        // One reading of the clock, so a new announcement's creation and update times are
        // identical.
        const std::string simdi = zaman(QDateTime::currentDateTime());
        (*duyuru)["SON_GUNCELLEME_TARIHI"] = simdi;
        (*duyuru)["GUNCELLEYEN_CLIENT_ID"] = i.kullanici;
        // Creation time and creator are set only here. On an update they are whatever the caller
        // sent, since the stored entry is replaced as a whole.
        if (id <= 0) {
            (*duyuru)["ID"] = enBuyuk(l, "ID") + 1;
            (*duyuru)["ISLEM_TARIHI"] = simdi;
            (*duyuru)["EKLEYEN_CLIENT_ID"] = i.kullanici;
            l.push_back(*duyuru);
        } else {
            auto it = std::find_if(l.begin(), l.end(), [id](const Json &d) { return tamsayiAlan(d, "ID") == id; });
            if (it == l.end())
                return hata(QStringLiteral("Duyuru bulunamadı."));
            *it = *duyuru;
        }
        db.tekDegerYaz("duyuru", l);
        return basarili((*duyuru)["ID"], QStringLiteral("Duyuru kaydedildi."));
    });
    s.ekle("/VantelGenel/DuyuruSil", "POST", true, [&db, duyurular](const DemoSunucu::Istek &i) {
        // This call spells its parameter duyuruId, the lookup duyuruID.
        const auto id = tamsayi(i.alan(QStringLiteral("duyuruId")));
        Json l = duyurular();
        // The size tells whether anything was removed. A missing or unknown id leaves it
        // unchanged, and the answer is an error without a write.
        const auto once = l.size();
        if (id)
            l.erase(std::remove_if(l.begin(), l.end(), [&](const Json &d) { return tamsayiAlan(d, "ID") == *id; }), l.end());
        if (l.size() == once)
            return hata(QStringLiteral("Duyuru bulunamadı."));
        db.tekDegerYaz("duyuru", l);
        return basarili(nullptr, QStringLiteral("Duyuru silindi."));
    });

    // The sending service's calls: answered, nothing is sent.
    s.ekle("/Bildirim/BildirimMailiGonder", "POST", true,
           [](const DemoSunucu::Istek &) { return basarili(nullptr, QStringLiteral("Demo: e-posta gönderilmedi.")); });
    s.ekle("/Bildirim/BildirimHareketEkleNesnel", "POST", true,
           [](const DemoSunucu::Istek &) { return basarili(nullptr); });
}
