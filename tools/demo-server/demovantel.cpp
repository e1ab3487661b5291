/*
 * Serves the web store's settings, page list and showcases from single records of the demo store,
 * each kept under key 1. Until something is saved, the reads answer the built-in samples below,
 * and a save replaces the stored value as a whole. The page list is saved through a route but read
 * through menuDosyasi, so both must use the same record, "vantel_menu".
 */
#include "demovantel.h"

#include "democrm.h"
#include "demosunucu.h"
#include "demoyanit.h"

#include <algorithm>

namespace {

using Demo::basarili;
using Demo::hata;

Json ornekAyarlar()
{
    return Json{{"malzeme", {{"stokGostermeLimit", "50"}, {"urunGosterimSekli", 1}, {"eskiAnahtar", true}}},
                {"anasayfa",
                 {{"topic2", {{"height", "420"}, {"content", "<h2>Kampanyalar</h2>"}}},
                  {"videoListesi", Json::array({Json{{"frameUrl", "https://video.anadolugida.example/embed/tanitim"},
                                                     {"siraNumarasi", 1}}})}}},
                {"genel", {{"firmaAdi", "Anadolu Gıda"}, {"iletisimNo", "0232 000 00 00"}}},
                {"footer", {{"adres", "Alsancak, İzmir"}, {"ePosta", "magaza@anadolugida.example"}}}};
}

Json ornekMenu()
{
    // The path is made from the id: "urunler" gives "/urunler".
    auto sayfa = [](const char *id, const char *adi, int goster) {
        return Json{{"id", id}, {"adi", adi}, {"anasayfadaGoster", goster}, {"yol", std::string("/") + id}};
    };
    return Json::array({sayfa("urunler", "Ürünler", 1), sayfa("kampanyalar", "Kampanyalar", 1),
                        sayfa("yeni-urunler", "Yeni Ürünler", 0), sayfa("hakkimizda", "Hakkımızda", 0),
                        sayfa("iletisim", "İletişim", 1)});
}

// The showcases' sample members: item references per catalogue code (1003 has a picture).
Json ornekKatalog()
{
    // The semicolon is part of each code. A showcase added here must be added to katalogKodu as
    // well, or the calls refuse its code.
    return Json{{"O;", Json::array({1001, 1003, 1008})}, {"K;", Json::array({1002, 1005})}, {"I;", Json::array({1004})}};
}

bool katalogKodu(const QString &tur)
{
    return tur == QLatin1String("O;") || tur == QLatin1String("K;") || tur == QLatin1String("I;");
}

} // namespace

void DemoVantel::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    s.ekle("/VantelGenel/VantelAyarGetir", "GET", true, [&db](const DemoSunucu::Istek &) {
        // The map goes out as JSON text inside AYAR_JSON, not as a nested object. A stored map is
        // not merged with the sample, so a key missing from it stays missing.
        Json ayar = db.kayit("vantel_ayar", 1).value_or(ornekAyarlar());
        return basarili(Json{{"AYAR_JSON", ayar.dump()}});
    });
    s.ekle("/VantelGenel/VantelAyarKaydet", "POST", true, [&db](const DemoSunucu::Istek &i) {
        // Only a JSON object is accepted; it is stored as it came, keys the server does not use
        // included.
        auto ayar = Demo::nesne(i.alan(QStringLiteral("ayarJson")));
        if (!ayar)
            return hata(QStringLiteral("ayarJson okunamadı: bir ayar haritası bekleniyordu."));
        db.tekDegerYaz("vantel_ayar", *ayar);
        return basarili(nullptr, QStringLiteral("Ayarlar kaydedildi."));
    });
    s.ekle("/VantelGenel/MenuListesiGuncelle", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto menu = Demo::jsonAlan(i.alan(QStringLiteral("menuJson")));
        // Tests only that the value is a list; the pages in it are not checked one by one.
        if (!menu || !menu->is_array())
            return hata(QStringLiteral("menuJson okunamadı: bir sayfa listesi bekleniyordu."));
        db.tekDegerYaz("vantel_menu", *menu);
        // Echoes the saved list as JSON text, not as an array.
        return basarili(Json(menu->dump()));
    });

    // The web store's showcases: the items of one, and one call that adds an item the
    // showcase lacks and removes one it holds.
    s.ekle("/VantelMalzeme/KatalogUrunleriGetir", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const QString tur = i.alan(QStringLiteral("katalogTur"));
        if (!katalogKodu(tur))
            return hata(QStringLiteral("katalogTur bilinmiyor: O;, K; ya da I; bekleniyordu."));
        // The showcases' first showing brings the picture of the olive oil (as the point
        // of sale's first category list does); the other cards show "no picture".
        if (!db.resim(1, 1003, QStringLiteral("v.jpg")))
            db.resimYaz(1, 1003, QStringLiteral("v.jpg"), DemoCrm::ornekResim(QStringLiteral("ZY"), QColor(0x55, 0x8B, 0x2F)));
        const Json katalog = db.kayit("vantel_katalog", 1).value_or(ornekKatalog());
        Json liste = Json::array();
        // A member that is not a whole number, or has no item card, is left out of the answer but
        // stays in the stored showcase.
        for (const Json &ref : katalog.value(toStd(tur), Json::array()))
            if (ref.is_number_integer())
                if (const auto m = db.kayit("malzeme", ref.get<qint64>()))
                    liste.push_back(Json{{"LOGICALREF", ref}, {"CODE", m->value("CODE", "")}, {"NAME", m->value("NAME", "")}});
        return basarili(liste);
    });
    s.ekle("/VantelMalzeme/KatalogaUrunEkleSil", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const QString tur = i.alan(QStringLiteral("katalogTur"));
        const std::optional<qint64> ref = Demo::tamsayi(i.alan(QStringLiteral("urunID")));
        if (!katalogKodu(tur) || !ref)
            return hata(QStringLiteral("katalogTur ya da urunID okunamadı."));
        if (!db.kayit("malzeme", *ref))
            return hata(QStringLiteral("Ürün bulunamadı."));
        // The first change starts from the sample, so the other sample members are stored along
        // with it and do not vanish.
        Json katalog = db.kayit("vantel_katalog", 1).value_or(ornekKatalog());
        // A reference into the map, so the changes below land in what is saved. A showcase missing
        // from the stored map is created here and made an empty list.
        Json &uyeler = katalog[toStd(tur)];
        if (!uyeler.is_array())
            uyeler = Json::array();
        auto it = std::find(uyeler.begin(), uyeler.end(), Json(*ref));
        // Noted before the change, because erasing or adding makes the iterator invalid, while the
        // message still needs to know which was done. From 1001, 1003, 1008 the item 1003 is taken
        // out; 1002 would be added at the end.
        const bool cikar = it != uyeler.end();
        if (cikar)
            uyeler.erase(it);
        else
            uyeler.push_back(*ref);
        db.tekDegerYaz("vantel_katalog", katalog);
        return basarili(nullptr, cikar ? QStringLiteral("Ürün vitrinden çıkarıldı.") : QStringLiteral("Ürün vitrine eklendi."));
    });
}

RestReply DemoVantel::menuDosyasi(DemoSunucu &s)
{
    // Answered as the bare list without the envelope of the other calls, as a static file would
    // be.
    const Json menu = s.m_db.kayit("vantel_menu", 1).value_or(ornekMenu());
    return RestReply::json(menu);
}
