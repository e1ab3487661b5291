/*
 * Keeps the category tree and the products attached to it. Attachments are held twice: as rows of
 * their own, and as a JSON array in text form in each category's URUNLER. Once the rows exist they
 * are the source, and urunleriYaz rebuilds the text from them after each attach or detach.
 * Handlers that use the rows call baglantilar first, because it creates them from the text when
 * there are none. kur also wraps the category list's handler, so it must run after that route is
 * registered.
 */
#include "demokategori.h"

#include "democrm.h"
#include "demosunucu.h"
#include "demoyanit.h"

#include <QColor>
#include <algorithm>
#include <set>

namespace {

using Demo::metin;
using Demo::tamsayiAlan;
using Demo::zarf;

// Each row here holds its own ID, a URUN_ID and a KATEGORI_ID.
const char *const kBaglanti = "urun_kategori";

// The keys of a category record that the editor shows, with a new one's values.
Json bosKayit()
{
    // Used in two ways: as defaults laid under a record that is read, and as the list of keys a
    // save accepts. URUNLER is not among them, so a save can't change the attachments.
    return Json{{"ID", -1},          {"PARENT_ID", nullptr}, {"ADI", ""},      {"KISA_ACIKLAMA", ""},   {"ACIKLAMA", ""},
                {"CHARSET_REF", 0}, {"YETKI_KODU", ""},     {"CARI_KOD", ""}, {"CARI_SPECODE", ""}, {"CARI_YETKI_KODU", ""}};
}

} // namespace

bool DemoKategori::altinda(DemoSunucu &s, qint64 aday, qint64 kendisi)
{
    // Remembers the categories passed on the way up, so a ring in the stored parents ends the walk
    // instead of looping for ever.
    std::set<qint64> gorulen;
    for (std::optional<qint64> simdiki = aday; simdiki && gorulen.insert(*simdiki).second;) {
        // Tested before climbing, so a category counts as lying under itself. If 7 has parent 3
        // and 3 has parent 1, asking whether 7 is under 3 visits 7, then 3, and answers true.
        if (*simdiki == kendisi)
            return true;
        const auto k = s.m_db.kayit("kategori", *simdiki);
        // A parent that no longer exists ends the walk just as a top category does.
        simdiki = k ? tamsayiAlan(*k, "PARENT_ID") : std::nullopt;
    }
    return false;
}

Json DemoKategori::baglantilar(DemoSunucu &s)
{
    Json l = s.m_db.kayitlar(kBaglanti);
    // After the last attachment is detached the table is empty and the seeding below runs again.
    // It finds nothing, because urunleriYaz has emptied each URUNLER by then, so it must run after
    // every detach.
    if (!l.empty())
        return l;
    qint64 id = 1;
    for (const Json &k : s.m_db.kayitlar("kategori")) {
        // With exceptions switched off, unreadable text gives a value that is not an array, and
        // that category is skipped.
        const Json urunler = Json::parse(toStd(metin(k, "URUNLER")), nullptr, false);
        if (!urunler.is_array())
            continue;
        for (const Json &u : urunler) {
            // The numbers run on across all categories, since id is the key of the row and not a
            // position within its category.
            const Json b{{"ID", id}, {"URUN_ID", u}, {"KATEGORI_ID", k.value("ID", Json())}};
            s.m_db.degerYaz(kBaglanti, id++, b);
            l.push_back(b);
        }
    }
    return l;
}

void DemoKategori::urunleriYaz(DemoSunucu &s, qint64 kategori)
{
    // Read from the rows, so a change to them must be written before this is called.
    Json urunler = Json::array();
    for (const Json &b : s.m_db.kayitlar(kBaglanti))
        if (tamsayiAlan(b, "KATEGORI_ID") == kategori)
            urunler.push_back(b.value("URUN_ID", Json()));
    // Stored as text such as "[3,8]", the form baglantilar parses. Only this key is passed on.
    s.m_db.kayitGuncelle("kategori", kategori, Json{{"URUNLER", urunler.dump()}});
}

void DemoKategori::kur(DemoSunucu &s)
{
    // The first category list of a demo file brings the pictures of two categories; the
    // others show the program's "no picture".
    auto &liste = s.m_rotalar[QByteArray("/malzeme/kategorilistesi")];
    // Copied before the route is overwritten; the new handler would otherwise end up calling
    // itself.
    DemoSunucu::Isleyici liste0 = liste.isle;
    liste.isle = [&s, liste0](const DemoSunucu::Istek &i) {
        // The record serves only as a mark that the pictures were written, so they are drawn once
        // and not on each listing.
        if (!s.m_db.kayit("kategori_resim", 1)) {
            s.m_db.tekDegerYaz("kategori_resim", true);
            s.m_db.resimYaz(3, 1, QStringLiteral("v.jpg"), DemoCrm::ornekResim(QString::fromUtf8("İÇ"), QColor(0x6D, 0x4C, 0x41)));
            s.m_db.resimYaz(3, 4, QStringLiteral("v.jpg"), DemoCrm::ornekResim(QString::fromUtf8("ÇY"), QColor(0x2E, 0x7D, 0x32)));
        }
        return liste0(i);
    };

    s.ekle("/Malzeme/KategoriGetirID", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        const auto k = id ? s.m_db.kayit("kategori", *id) : std::nullopt;
        if (!k)
            return zarf(2, QString::fromUtf8("Kategori bulunamadı."));
        // The defaults go in first and the record over them, so stored values win and an older
        // record still has every key the editor shows.
        Json r = bosKayit();
        r.update(*k);
        return zarf(1, QString(), std::move(r));
    });
    s.ekle("/Malzeme/KategoriEkleGuncelle", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const Json gelen = Json::parse(toStd(i.alan(QStringLiteral("kategoriJson"))), nullptr, false);
        if (!gelen.is_object())
            return Demo::hata(QStringLiteral("kategoriJson bir nesne olmalı."));
        const qint64 id = tamsayiAlan(gelen, "ID").value_or(-1);
        const auto eski = id > 0 ? s.m_db.kayit("kategori", id) : std::nullopt;
        // A positive ID has to exist already; it is not taken as the number of a new category.
        if (id > 0 && !eski)
            return zarf(2, QString::fromUtf8("Kategori bulunamadı."));
        // A missing PARENT_ID and a null one both mean a top category.
        const Json ust = gelen.value("PARENT_ID", Json());
        if (!ust.is_null()) {
            const auto ustId = tamsayiAlan(gelen, "PARENT_ID");
            if (!ustId || !s.m_db.kayit("kategori", *ustId))
                return zarf(2, QString::fromUtf8("Bağlı kategori bulunamadı."));
            // Without this, moving 1 under its own grandchild 7 would close a ring that no top
            // category leads to. A new category has nothing below it, so it needs no test.
            if (id > 0 && altinda(s, *ustId, id))
                return zarf(2, QString::fromUtf8("Bağlı kategori, kategorinin kendisi ya da altında olamaz."));
        }
        Json k = eski ? *eski : Json{{"CULTURE", "tr-TR"}, {"URUNLER", "[]"}};
        // Held in a variable because items() only refers to the object; a temporary could be
        // destroyed before the loop runs.
        const Json bos = bosKayit();
        // A key missing from the request takes the default, not the stored value, so an update has
        // to send every field it wants to keep.
        for (const auto &[anahtar, deger] : bos.items())
            k[anahtar] = gelen.value(anahtar, deger);
        if (!eski) {
            // This comes after the copying loop, which has put the request's ID, often -1, into
            // the record. With 1, 2 and 5 in use the new one is 6, and in an empty table 1.
            qint64 yeni = 1;
            for (const Json &v : s.m_db.kayitlar("kategori"))
                yeni = std::max(yeni, tamsayiAlan(v, "ID").value_or(0) + 1);
            k["ID"] = yeni;
        }
        k["KATEGORI_ID"] = k["ID"];
        k["URUNLER"] = eski ? eski->value("URUNLER", Json("[]")) : Json("[]");
        s.m_db.kayitYaz("kategori", k);
        return zarf(1, QString::fromUtf8("Kategori kaydedildi."));
    });
    // 0 deleted; the negated count of sub-categories, or the count of products, refuse.
    s.ekle("/Malzeme/KategoriSil", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        if (!id || !s.m_db.kayit("kategori", *id))
            return zarf(2, QString::fromUtf8("Kategori bulunamadı."));
        qint64 alt = 0, urun = 0;
        for (const Json &k : s.m_db.kayitlar("kategori"))
            alt += tamsayiAlan(k, "PARENT_ID") == *id ? 1 : 0;
        for (const Json &b : baglantilar(s))
            urun += tamsayiAlan(b, "KATEGORI_ID") == *id ? 1 : 0;
        // Sub-categories are looked at first: with 2 of them and 3 products the answer is -2.
        if (alt > 0)
            return zarf(1, QString(), -alt);
        if (urun > 0)
            return zarf(1, QString(), urun);
        // No attachment is left at this point, so no rows have to be removed along with the
        // category.
        s.m_db.kayitSil("kategori", *id);
        return zarf(1, QString::fromUtf8("Kategori silindi."), 0);
    });

    // The ERP's property sets: three samples.
    static const Json setler = Json::array({Json{{"LOGICALREF", 11}, {"NAME", "Renk ve beden"}},
                                            Json{{"LOGICALREF", 12}, {"NAME", "Ambalaj"}},
                                            Json{{"LOGICALREF", 13}, {"NAME", "Menşe"}}});
    // The sets are static, so they outlive kur and the handlers can read them without a capture.
    s.ekle("/Malzeme/OzellikSetiListele", "POST", true, [](const DemoSunucu::Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
        Json l = Json::array();
        for (const Json &k : setler)
            if (aranan.isEmpty() || metin(k, "NAME").contains(aranan, Qt::CaseInsensitive))
                l.push_back(k);
        return zarf(1, QString(), std::move(l));
    });
    s.ekle("/Malzeme/OzellikSetiGetirID", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        for (const Json &k : setler)
            if (id && tamsayiAlan(k, "LOGICALREF") == *id)
                return zarf(1, QString(), k);
        return zarf(2, QString::fromUtf8("Özellik seti bulunamadı."));
    });

    s.ekle("/Malzeme/UrunKategoriGetirKategoriID", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto kategori = Demo::tamsayi(i.alan(QStringLiteral("kategoriID")));
        if (!kategori)
            return Demo::hata(QStringLiteral("kategoriID bir tamsayı olmalı."));
        Json liste = Json::array();
        for (const Json &b : baglantilar(s)) {
            if (tamsayiAlan(b, "KATEGORI_ID") != *kategori)
                continue;
            // A product that can't be found still leaves its row in the list, with an empty name,
            // so it can be detached.
            const auto m = s.m_db.kayit("malzeme", tamsayiAlan(b, "URUN_ID").value_or(-1));
            Json r = b;
            r["URUN_ADI"] = m ? m->value("NAME", Json("")) : Json("");
            liste.push_back(std::move(r));
        }
        return zarf(1, QString(), std::move(liste));
    });
    s.ekle("/Malzeme/UrunKategoriEkle", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const Json yeni = Json::parse(toStd(i.alan(QStringLiteral("urunKategoriJson"))), nullptr, false);
        const auto urun = yeni.is_object() ? tamsayiAlan(yeni, "URUN_ID") : std::nullopt;
        const auto kategori = yeni.is_object() ? tamsayiAlan(yeni, "KATEGORI_ID") : std::nullopt;
        if (!urun || !kategori || !s.m_db.kayit("kategori", *kategori))
            return Demo::hata(QStringLiteral("urunKategoriJson bir URUN_ID ve var olan bir KATEGORI_ID taşımalı."));
        qint64 id = 1;
        // Besides finding the next number, this call seeds the rows before the first one is added.
        // A row written into an empty table would stop the seeding and lose the sample
        // attachments.
        for (const Json &b : baglantilar(s))
            id = std::max(id, tamsayiAlan(b, "ID").value_or(0) + 1);
        s.m_db.degerYaz(kBaglanti, id, Json{{"ID", id}, {"URUN_ID", *urun}, {"KATEGORI_ID", *kategori}});
        urunleriYaz(s, *kategori);
        return zarf(1, QString());
    });
    s.ekle("/Malzeme/UrunKategoriSil", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        // Called only for its seeding, so that the row asked for can be found.
        baglantilar(s);
        // Read before it is deleted, because its KATEGORI_ID says which URUNLER to rebuild.
        const auto b = id ? s.m_db.kayit(kBaglanti, *id) : std::nullopt;
        if (!b || !s.m_db.kayitSil(kBaglanti, *id))
            return zarf(2, QString::fromUtf8("Bağlantı bulunamadı."));
        urunleriYaz(s, tamsayiAlan(*b, "KATEGORI_ID").value_or(-1));
        return zarf(1, QString());
    });
}
