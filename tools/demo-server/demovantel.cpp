#include "demovantel.h"

#include "demosunucu.h"
#include "demoyanit.h"

namespace {

using Demo::basarili;
using Demo::hata;

Json ornekAyarlar()
{
    return Json{{"malzeme", {{"stokGostermeLimit", "50"}, {"urunGosterimSekli", 1}, {"eskiAnahtar", true}}},
                {"anasayfa", {{"topic2", {{"height", "420"}, {"content", "<h2>Kampanyalar</h2>"}}}}},
                {"genel", {{"firmaAdi", "Anadolu Gıda"}, {"iletisimNo", "0232 000 00 00"}}},
                {"footer", {{"adres", "Alsancak, İzmir"}, {"ePosta", "magaza@anadolugida.example"}}}};
}

Json ornekMenu()
{
    auto sayfa = [](const char *id, const char *adi, int goster) {
        return Json{{"id", id}, {"adi", adi}, {"anasayfadaGoster", goster}, {"yol", std::string("/") + id}};
    };
    return Json::array({sayfa("urunler", "Ürünler", 1), sayfa("kampanyalar", "Kampanyalar", 1),
                        sayfa("yeni-urunler", "Yeni Ürünler", 0), sayfa("hakkimizda", "Hakkımızda", 0),
                        sayfa("iletisim", "İletişim", 1)});
}

} // namespace

void DemoVantel::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    s.ekle("/VantelGenel/VantelAyarGetir", "GET", true, [&db](const DemoSunucu::Istek &) {
        Json ayar = db.kayit("vantel_ayar", 1).value_or(ornekAyarlar());
        return basarili(Json{{"AYAR_JSON", ayar.dump()}});
    });
    s.ekle("/VantelGenel/VantelAyarKaydet", "POST", true, [&db](const DemoSunucu::Istek &i) {
        auto ayar = Demo::nesne(i.alan(QStringLiteral("ayarJson")));
        if (!ayar)
            return hata(QStringLiteral("ayarJson okunamadı: bir ayar haritası bekleniyordu."));
        db.tekDegerYaz("vantel_ayar", *ayar);
        return basarili(nullptr, QStringLiteral("Ayarlar kaydedildi."));
    });
    s.ekle("/VantelGenel/MenuListesiGuncelle", "POST", true, [&db](const DemoSunucu::Istek &i) {
        const auto menu = Demo::jsonAlan(i.alan(QStringLiteral("menuJson")));
        if (!menu || !menu->is_array())
            return hata(QStringLiteral("menuJson okunamadı: bir sayfa listesi bekleniyordu."));
        db.tekDegerYaz("vantel_menu", *menu);
        return basarili(Json(menu->dump()));
    });
}

RestReply DemoVantel::menuDosyasi(DemoSunucu &s)
{
    const Json menu = s.m_db.kayit("vantel_menu", 1).value_or(ornekMenu());
    return RestReply::json(menu);
}
