/*
 * Serves the campaign calls from two places in the demo database. The headers are a single JSON
 * array stored as one value, so each change reads the whole list, alters a copy and writes it
 * back. The lines are separate records, tied to their header by CAMPCARDREF. New headers and lines
 * are both numbered one above the largest LOGICALREF found, and the reply carries that number
 * back.
 */
#include "demokampanya.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QString>
#include <algorithm>

namespace {

using Demo::basarili;
using Demo::hata;
using Demo::nesne;
using Demo::tamsayi;
using Demo::tamsayiAlan;

Json ornekBaslik(qint64 ref, const char *kod, const char *ad, const char *bas, const char *bit, int oncelik)
{
    return Json{{"LOGICALREF", ref}, {"CODE", kod},         {"NAME", ad},        {"SPECODE", "*"},
                {"CYPHCODE", "*"},   {"BEGDATE", bas},      {"ENDDATE", bit},    {"CLIENTCODE", "*"},
                {"CARDTYPE", 2},     {"PRIORITY", oncelik}, {"CLAPPLYCOUNT", 0}};
}

// The dates are fixed text and don't move with today. With 104 as the largest number here, the
// first header added gets 105.
Json ornekBasliklar()
{
    return Json::array({ornekBaslik(101, "KMP-101", "Yaz İndirimi", "2026-06-01 00:00:00.000", "2026-08-31 00:00:00.000", 1),
                        ornekBaslik(102, "KMP-102", "Çay Promosyonu", "2026-01-01 00:00:00.000", "2026-12-31 00:00:00.000", 2),
                        ornekBaslik(103, "KMP-103", "Genel İskonto", "2026-01-01 00:00:00.000", "2026-12-31 00:00:00.000", 3),
                        ornekBaslik(104, "KMP-104", "Kış Kampanyası", "2026-12-01 00:00:00.000", "2027-02-28 00:00:00.000", 4)});
}

// The largest number in use under `anahtar`, at least `en`.
qint64 enBuyuk(const Json &satirlar, qint64 en)
{
    // A row without a LOGICALREF counts as 0, and an empty list gives `en` itself.
    for (const Json &s : satirlar)
        en = std::max(en, tamsayiAlan(s, "LOGICALREF").value_or(0));
    return en;
}

} // namespace

void DemoKampanya::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    // Each handler keeps its own copy of this lambda, but all copies refer to the same database,
    // so a change made by one call is seen by the next.
    auto basliklar = [&db] {
        // An empty array still counts as stored, so the samples don't return after every header
        // has been deleted.
        if (auto l = db.kayit("kampanya_baslik", 1); l && l->is_array())
            return *l;
        const Json o = ornekBasliklar();
        // Stored on the first read, so later changes start from the same list that was shown.
        db.tekDegerYaz("kampanya_baslik", o);
        return o;
    };

    s.ekle("/Kampanya/KampanyaListesi", "GET", true,
           [basliklar](const DemoSunucu::Istek &) { return basarili(basliklar()); });
    // A new header (LOGICALREF -1 or missing) gets the next number; a known one is replaced.
    s.ekle("/Kampanya/KampanyaEkleGuncelle", "POST", true, [&db, basliklar](const DemoSunucu::Istek &i) {
        auto baslik = nesne(i.alan(QStringLiteral("kampanya_json")));
        if (!baslik)
            return hata(QStringLiteral("kampanya_json okunamadı: bir kampanya başlığı bekleniyordu."));
        Json l = basliklar();
        const qint64 ref = tamsayiAlan(*baslik, "LOGICALREF").value_or(-1);
        // Zero and negative numbers also mean a new header, not just -1.
        if (ref <= 0) {
            (*baslik)["LOGICALREF"] = enBuyuk(l, 100) + 1;
            l.push_back(*baslik);
        } else {
            // A positive number must already exist. The stored header is replaced as a whole, so a
            // field left out of the request is gone afterwards.
            auto it = std::find_if(l.begin(), l.end(), [ref](const Json &b) { return tamsayiAlan(b, "LOGICALREF") == ref; });
            if (it == l.end())
                return hata(QStringLiteral("Kampanya bulunamadı."));
            *it = *baslik;
        }
        db.tekDegerYaz("kampanya_baslik", l);
        // Whoever added a header learns its number only from this reply.
        return basarili((*baslik)["LOGICALREF"], QStringLiteral("Kampanya kaydedildi."));
    });
    // The header goes with its lines.
    s.ekle("/Kampanya/KampanyaSil", "POST", true, [&db, basliklar](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("kampanya_id")));
        Json l = basliklar();
        // Comparing sizes covers both failures: a missing kampanya_id and an unknown one remove
        // nothing and end in the same error.
        const auto once = l.size();
        if (ref)
            l.erase(std::remove_if(l.begin(), l.end(), [&](const Json &b) { return tamsayiAlan(b, "LOGICALREF") == *ref; }),
                    l.end());
        if (l.size() == once)
            return hata(QStringLiteral("Kampanya bulunamadı."));
        // From here on ref has a value, since without one the size would not have changed; the
        // loop below relies on that.
        db.tekDegerYaz("kampanya_baslik", l);
        for (const Json &d : db.kayitlar("kampanya"))
            if (tamsayiAlan(d, "CAMPCARDREF") == *ref)
                db.kayitSil("kampanya", tamsayiAlan(d, "LOGICALREF").value_or(0));
        return basarili(nullptr, QStringLiteral("Kampanya silindi."));
    });
    s.ekle("/Kampanya/KampanyaDetaylari", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("kampanya_id")));
        if (!ref)
            return hata(QStringLiteral("kampanya_id bir sayı olmalı."));
        Json l = Json::array();
        // A campaign that has no lines, or doesn't exist, gives an empty list, not an error.
        for (const Json &d : db.kayitlar("kampanya"))
            if (tamsayiAlan(d, "CAMPCARDREF") == *ref)
                l.push_back(d);
        return basarili(std::move(l));
    });
    s.ekle("/Kampanya/KampanyaDetayEkleGuncelle", "POST", true, [&db](const DemoSunucu::Istek &i) {
        auto satir = nesne(i.alan(QStringLiteral("kampanya_detay_json")));
        if (!satir)
            return hata(QStringLiteral("kampanya_detay_json okunamadı: bir kampanya satırı bekleniyordu."));
        // The number has to be set before the record is written. The count starts from 0, so the
        // first line in an empty table gets 1.
        if (tamsayiAlan(*satir, "LOGICALREF").value_or(-1) <= 0)
            (*satir)["LOGICALREF"] = enBuyuk(db.kayitlar("kampanya"), 0) + 1;
        if (!db.kayitYaz("kampanya", *satir))
            return hata(QStringLiteral("Kampanya satırı yazılamadı."));
        return basarili((*satir)["LOGICALREF"], QStringLiteral("Kampanya satırı kaydedildi."));
    });
    s.ekle("/Kampanya/KampanyaDetaySil", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto ref = tamsayi(i.alan(QStringLiteral("kampanya_detay_id")));
        // The order of the test matters: ref is dereferenced only once it is known to hold a
        // number.
        if (!ref || !db.kayitSil("kampanya", *ref))
            return hata(QStringLiteral("Kampanya satırı bulunamadı."));
        return basarili(nullptr, QStringLiteral("Kampanya satırı silindi."));
    });
}
