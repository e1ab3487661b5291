#include "demokategori.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <algorithm>

namespace {

using Demo::metin;
using Demo::tamsayiAlan;
using Demo::zarf;

const char *const kBaglanti = "urun_kategori";

} // namespace

Json DemoKategori::baglantilar(DemoSunucu &s)
{
    Json l = s.m_db.kayitlar(kBaglanti);
    if (!l.empty())
        return l;
    qint64 id = 1;
    for (const Json &k : s.m_db.kayitlar("kategori")) {
        const Json urunler = Json::parse(toStd(metin(k, "URUNLER")), nullptr, false);
        if (!urunler.is_array())
            continue;
        for (const Json &u : urunler) {
            const Json b{{"ID", id}, {"URUN_ID", u}, {"KATEGORI_ID", k.value("ID", Json())}};
            s.m_db.degerYaz(kBaglanti, id++, b);
            l.push_back(b);
        }
    }
    return l;
}

void DemoKategori::urunleriYaz(DemoSunucu &s, qint64 kategori)
{
    Json urunler = Json::array();
    for (const Json &b : s.m_db.kayitlar(kBaglanti))
        if (tamsayiAlan(b, "KATEGORI_ID") == kategori)
            urunler.push_back(b.value("URUN_ID", Json()));
    s.m_db.kayitGuncelle("kategori", kategori, Json{{"URUNLER", urunler.dump()}});
}

void DemoKategori::kur(DemoSunucu &s)
{
    // The ERP's property sets: three samples.
    static const Json setler = Json::array({Json{{"LOGICALREF", 11}, {"NAME", "Renk ve beden"}},
                                            Json{{"LOGICALREF", 12}, {"NAME", "Ambalaj"}},
                                            Json{{"LOGICALREF", 13}, {"NAME", "Menşe"}}});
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
        for (const Json &b : baglantilar(s))
            id = std::max(id, tamsayiAlan(b, "ID").value_or(0) + 1);
        s.m_db.degerYaz(kBaglanti, id, Json{{"ID", id}, {"URUN_ID", *urun}, {"KATEGORI_ID", *kategori}});
        urunleriYaz(s, *kategori);
        return zarf(1, QString());
    });
    s.ekle("/Malzeme/UrunKategoriSil", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        baglantilar(s);
        const auto b = id ? s.m_db.kayit(kBaglanti, *id) : std::nullopt;
        if (!b || !s.m_db.kayitSil(kBaglanti, *id))
            return zarf(2, QString::fromUtf8("Bağlantı bulunamadı."));
        urunleriYaz(s, tamsayiAlan(*b, "KATEGORI_ID").value_or(-1));
        return zarf(1, QString());
    });
}
