/*
 * Answers the demo server's agenda calls from one JSON array, kept as a single value under
 * "ajanda". The routes read it through one helper, which writes the sample notes the first time
 * the list is asked for. The two reads pick from the list; the save changes a copy and writes the
 * whole list back. The routes hold a reference to the server's database, so it must live as long
 * as they do.
 */
#include "demoajanda.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDateTime>
#include <algorithm>

namespace {

using Demo::basarili;
using Demo::hata;
using Demo::nesne;
using Demo::tamsayi;
using Demo::tamsayiAlan;

std::string ajandaZamani(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString(); }

// OZEL_ALAN1 holds its title and description as JSON text, not as a nested object, so a reader has
// to parse it a second time. ISLEM_TARIHI and TARIH start out equal.
Json not_(qint64 id, qint64 kullanici, const QDateTime &t, const char *baslik, const char *aciklama, qint64 cari)
{
    const std::string z = ajandaZamani(t);
    return Json{{"ID", id},          {"KULLANICI_ID", kullanici}, {"SIPARIS_ID", -1},  {"CARI_ID", cari},
                {"URUN_ID", -1},     {"BIRIM_DETAY_ID", -1},      {"MIKTAR", -1},      {"FIYAT", -1},
                {"LOG_TURU", 8},     {"ISLEM_TARIHI", z},         {"OZEL_ALAN1", Json{{"BASLIK", baslik}, {"ACIKLAMA", aciklama}}.dump()},
                {"OZEL_ALAN2", -1},  {"TARIH", z}};
}

Json ornekNotlar(qint64 kullanici)
{
    const QDate bugun = QDate::currentDate();
    const char *basliklar[] = {"Haftalık plan",   "Fiyat listesi", "Depo sayımı",    "Bölge toplantısı",
                               "Tahsilat turu",    "Numune teslimi", "Kampanya sunumu", "Araç bakımı",
                               "Yeni müşteri ziyareti", "Ay sonu raporu"};
    Json l = Json::array();
    qint64 id = 1;
    for (int i = 0; i < 10; ++i) {
        // Five days apart around today: the first note lies 21 days back, the last (i = 9) 24 days
        // ahead.
        const QDate g = bugun.addDays(-21 + i * 5);
        // Hours run from 9 to 16 and start again; the last note gets 9 + 9 % 8 = 10 and 63 % 60 =
        // 3, so 10:03.
        l.push_back(not_(id++, kullanici, QDateTime(g, QTime(9 + i % 8, (i * 7) % 60)), basliklar[i],
                         "Demo ajanda notu.", -1));
    }
    l.push_back(not_(id++, kullanici, QDateTime(bugun, QTime(14, 30)), "Kaya Market ziyareti",
                     "Yeni ürünleri tanıt, siparişi al.", 501));
    // On 29 February this falls on the 28th, as the year before has no such day.
    l.push_back(not_(id++, kullanici, QDateTime(bugun.addYears(-1), QTime(9, 5)), "Geçen yılın notu",
                     "Yıllık sözleşme yenilemesi.", -1));
    return l;
}

} // namespace

void DemoAjanda::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    // The samples, all of user 3, are written only when no array is stored. An empty array counts
    // as a list and is not filled again.
    auto notlar = [&db] {
        if (auto l = db.kayit("ajanda", 1); l && l->is_array())
            return *l;
        const Json o = ornekNotlar(3);
        db.tekDegerYaz("ajanda", o);
        return o;
    };
    // An unknown customer gives an empty title, not an error.
    auto cariUnvani = [&db](qint64 ref) {
        for (const Json &c : db.kayitlar("cari"))
            if (tamsayiAlan(c, "LOGICALREF") == ref)
                return Demo::metin(c, "DEFINITION_").toStdString();
        return std::string();
    };
    s.ekle("/DigerIslemler/AjandaKayitlariGetir", "POST", true, [notlar, cariUnvani](const DemoSunucu::Istek &i) {
        const auto kullanici = tamsayi(i.alan(QStringLiteral("kullaniciID")));
        if (!kullanici)
            return hata(QStringLiteral("kullaniciID bir sayı olmalı."));
        Json l = Json::array();
        // Taken by value, so the customer's title is added to the answer and not to the stored
        // note.
        for (Json n : notlar())
            if (tamsayiAlan(n, "KULLANICI_ID") == *kullanici) {
                n["CARI_UNVAN"] = cariUnvani(tamsayiAlan(n, "CARI_ID").value_or(-1));
                l.push_back(std::move(n));
            }
        return basarili(std::move(l));
    });
    s.ekle("/DigerIslemler/AjandaKayitGetirIdyeGore", "POST", true, [notlar](const DemoSunucu::Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("kayitID")));
        // A kayitID that is not a number matches nothing and ends in the same error as an unknown
        // one.
        for (const Json &n : notlar())
            if (id && tamsayiAlan(n, "ID") == *id)
                return basarili(n);
        return hata(QStringLiteral("Ajanda kaydı bulunamadı."));
    });
    s.ekle("/DigerIslemler/AjandaKayitEkleGuncelle", "POST", true, [&db, notlar](const DemoSunucu::Istek &i) {
        auto kayit = nesne(i.alan(QStringLiteral("log")));
        if (!kayit)
            return hata(QStringLiteral("log okunamadı: bir ajanda kaydı bekleniyordu."));
        (*kayit)["TARIH"] = Demo::degerVeya(*kayit, "ISLEM_TARIHI", Json(""));
        // The title is looked up at each listing; a stored copy would go stale when the customer
        // is renamed.
        kayit->erase("CARI_UNVAN");
        Json l = notlar();
        const qint64 id = tamsayiAlan(*kayit, "ID").value_or(-1);
        // A missing, zero or negative ID means a new note. It gets the highest ID plus one: 13
        // after the twelve samples, 1 in an empty list.
        if (id <= 0) {
            qint64 en = 0;
            for (const Json &n : l)
                en = std::max(en, tamsayiAlan(n, "ID").value_or(0));
            (*kayit)["ID"] = en + 1;
            l.push_back(*kayit);
        } else {
            // The stored note is replaced as a whole, so a field the caller leaves out is lost.
            auto it = std::find_if(l.begin(), l.end(), [id](const Json &n) { return tamsayiAlan(n, "ID") == id; });
            if (it == l.end())
                return hata(QStringLiteral("Ajanda kaydı bulunamadı."));
            *it = *kayit;
        }
        // Reached only after the note was added or replaced; the errors above leave the stored
        // list as it was.
        db.tekDegerYaz("ajanda", l);
        return basarili((*kayit)["ID"], QStringLiteral("Ajanda kaydedildi."));
    });
}
