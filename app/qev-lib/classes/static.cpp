/*
 * Holds the application's process-wide settings, lists, translations, colour, company data and
 * window-width source, and answers questions about them. Everything changeable sits in one State
 * object reached through state(). Most parts are made on the first request from built-in defaults
 * or table builders and kept, and many accessors hand out a writable reference, so a caller's
 * changes last. The language map feeds getLangData and decides when the static lists are rebuilt,
 * and the colour text feeds the colour functions and the collection list. unut returns the whole
 * state to its beginning, after which the accessors start again from defaults.
 */
#include "static.h"

#include "qevboolnotifier.h"
#include "qevdeployment.h"
#include "sifrelimusteridizini.h"
#include "staticliste.h"
#include "statictablolar.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"

#include <QDebug>
#include <QFile>
#include <QSet>
#include <mutex>
#include <cmath>
#include <memory>

namespace {

// An empty optional means "not made yet": the accessor of that part fills it on the next request.
// The two plain arrays and the colour have a start value instead, so they can be handed out
// without a check. A new member needs its line in unut as well, or its value outlives the reset.
struct State
{
    std::optional<Json> sistem;
    std::optional<Json> cihaz;
    std::optional<Json> liste;
    bool listeCevrili = false; // the lists were made with the translation map loaded
    std::optional<Json> tahsilatOdeme;
    std::optional<Json> sonrakiAsama;
    std::optional<Json> ikonlar;
    std::optional<M_FIRMA> firma;
    std::optional<M_CURRENCY_TYPE> yerelDoviz;
    Json doviz = Json::array();
    Json kullanicilar = Json::array();
    // Held by pointer and made on demand. State owns it, so whoever listens to it must not keep it
    // past unut.
    std::unique_ptr<QevBoolNotifier> baglanti;
    QString renk = QStringLiteral("778899");
    std::optional<Json> dil;
    // Asked again at each size query, so the width itself is never stored here.
    std::function<std::optional<double>()> genislik;
};

// A function-local static is constructed once, at the first call, so other static objects can use
// it whatever the order in which they are initialised. The members have no lock of their own, so
// callers must order their access to them.
State &state()
{
    static State s;
    return s;
}

std::string metin(const char *anahtar) { return toStd(QevDeployment::metinVeyaBos(anahtar)); }

// Six blanks, the first text, a line break, six blanks, the second text, a line break
// and six blanks: the layout of the message templates.
std::string sablon(const char *birinci, const char *ikinci)
{
    const std::string bosluk(6, ' ');
    return bosluk + birinci + "\n" + bosluk + ikinci + "\n" + bosluk;
}

// One entry of the gas-cylinder module's TTS_LISTESI, switched on from the start.
Json ttsKaydi(int id, const char *adi) { return Json{{"ID", id}, {"ADI", adi}, {"AKTIF", true}}; }

} // namespace

// Builds a fresh object at each call, and changing the result touches no stored setting.
// ayarlarJsonSistem keeps one copy of it as the working settings. The type given to a value here
// (number, text, boolean, array) is the one readers find until something replaces it.
Json Static::sistemAyarlariVarsayilan()
{
    Json j = Json::object();

    // Documents, prices and numbering
    j["BELGE_KAYDETMEDEN_YAZDIRMA"] = true;
    j["KAGIT_FATURAYA_IZIN_VERME"] = false;
    j["E_FATURA_TURU"] = 0;
    j["E_IRSALIYE_TURU"] = 0;
    j["ZORUNLU_FIS_NUMARASI"] = false;
    j["OTOMATIK_FIS_NO_GETIR"] = false;
    j["OTOMATIK_FIS_NO_GETIR_YEREL"] = false;
    j["FIS_TARIHLERINI_SUNUCUDAN_AL"] = 1;
    j["FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"] = false;
    j["ZORUNLU_BELGE_ISLEMI_PARAMETRELERI"] = Json::array();
    j["SECILEN_BELGE_ISLEMI_PARAMETRELERI"] = Json::array();
    j["OTOMATIK_KAMPANYA_KONTROLU"] = false;
    j["SATISTA_STOK_GUNCELLENSIN"] = false;
    j["VARMI_FILTRELENECEK_SUTUNLAR"] = Json::array();
    j["DIGER_MALZEME_FISLERI_BIRIM_FIYAT"] = 0;
    j["ISLEM_DOVIZ_TURU"] = 0;
    j["LINEEXCTYP"] = 0;
    j["SON_ISLEMLERDE_GUNCEL_FIYAT_GETIR"] = true;
    j["ALIS_SATIS_FIYAT_LIMIT"] = 20;
    j["ONDALIK_HANE_SAYISI"] = 2;
    j["SADECE_ANA_BIRIM_GELSIN"] = false;
    j["STOK_ANA_BIRIM_AKTIFLIK"] = true;
    j["SEVKIYATTA_URUN_SECIMI"] = false;
    j["LOGO_GITMEYEN_BELGELERI_SILME"] = true;
    j["DOVIZ_ALIS_FOREX"] = 1;
    j["DOVIZ_SATIS_FOREX"] = 2;
    j["EFEKTIF_ALIS"] = 3;
    j["EFEKTIF_SATIS"] = 4;

    // Customers, collections, risk and statements
    j["MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER"] = true;
    j["VADE_KONTROL_DURUMU"] = true;
    j["TAHSILAT_BORC_KAPAMA_KONTROLU"] = false;
    j["RISK_KONTROL_DURUMU"] = false;
    j["RISK_KONTROL_BAKIYE_UZERINDEN"] = false;
    j["CEK_SENET_VADE_KONTROLU"] = false;
    j["CEK_SENET_TOLERANS_GUN_SAYISI"] = 0;
    j["PESIN_SATIS_CARISI"] = -1;
    j["PESIN_SATIS_CARILERI"] = Json::array();
    j["MUSTERI_AKTIFLIK_KAYIT"] = 0;
    j["CARI_KOD_ONEK"] = "";
    j["SOZLESME_KONTROL"] = false;
    j["GELISMIS_ROTA_KULLAN"] = false;
    j["ROTA_SIRALAMA_TURU"] = "CODE";
    // A braced Json list becomes an object only while each of its elements is a pair that begins
    // with a text. One element of another shape would turn the whole value into an array, so keep
    // new entries as name and value pairs.
    j["TAHSILAT_ODEME_GONDERIM_SEKLI"] = Json{{"NAKIT_TAHSILAT", 1}, {"NAKIT_ODEME", 1},  {"KREDI_TAHSILAT", 1},
                                              {"KREDI_ODEME", 1},    {"CEK_TAHSILAT", 1}, {"SENET_TAHSILAT", 1}};
    j["EXTRE_UST_BILGI"] = "";
    j["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::array({0, 1, 2, 3, 4, 5, 6});
    j["TAHSILAT_UST_BILGI"] = "";
    j["MUSTERI_RAPOR_UST_BILGI"] = "";
    j["URUN_KATALOG_UST_BILGI"] = "";
    j["KATALOG_TASARIM"] = "";

    // Retail point of sale
    j["PERAKENDE_VARSAYILAN_ISLEM"] = 1;
    j["SATIS_ELEMANI_SECIM_TURU"] = 1;
    j["SATIS_ELEMANI_SIFRE_SOR"] = false;
    j["PERAKENDE_YETKI_PENCERESI"] = false;
    j["PERAKENDE_2_EKRAN_AKTIFLIK"] = false;
    j["PERAKENDE_DOVIZLI_ISLEM_PENCERESI"] = false;
    j["PERAKENDE_EKRANI_ANA_BIRIM_AKTIFLIK"] = true;
    j["PERAKENDE_OTOMATIK_FIS_NO_GETIR"] = false;
    j["PER_SON_ISLEM_DOGRULUK_KONTROL"] = false;
    j["PERAKENDE_FIYATI_OLMAYAN_URUNLER_LISTEYE_EKLEME_DURUMU"] = 0;
    j["YAZARKASA_FIS_UST_LIMIT"] = 2000;
    j["ARAMA_PARAMETRELERINI_KISITLA"] = false;
    j["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"] =
        Json{{"ADI", true},
             {"BARKOD", true},
             {"KODU", true},
             {"MIKTAR_KATSAYI", false},
             {"SERI_VARYANT_ARAMA", false},
             {"SERILOT_ARAMA_AKTIFLIK", false},
             {"BULUNAMAZSA_URUN_EKLE", true}};
    // DEGER is a text while BOLUM is a number, and the rules are wrapped in Json::array so that
    // the list stays an array however many entries it has.
    j["TERAZI_AYAR"] = Json{{"TERAZI_DURUMU", 0},
                            {"BARKOD_UZUNLUK", 13},
                            {"BARKOD_ISLEMLERI", Json::array({Json{{"DEGER", "27"}, {"BOLUM", 1000}},
                                                              Json{{"DEGER", "28"}, {"BOLUM", 1000}},
                                                              Json{{"DEGER", "29"}, {"BOLUM", 1}}})}};

    // System, security and synchronisation
    j["SIFRELEME_KULLAN"] = false;
    j["KULLANICI_CIHAZ_KONTROLU"] = false;
    j["OTO_SENK_YAPILACAK_ISLEMLER"] = Json::array();
    j["SIFIRLAMADA_BELGE_VARSA_DURDUR"] = true;
    j["LOGO_MODEL"] = 1;
    // The ERP REST user's name and password are the deployment's.
    j["REST_SERVIS_AYARLARI"] = Json{{"SERVIS_ADRESI", "http://localhost:32001"},
                                     {"LOGO_KULLANICI_ADI", metin(QevDeployment::LOGO_KULLANICI_ADI)},
                                     {"LOGO_SIFRE", metin(QevDeployment::LOGO_SIFRE)},
                                     {"CLIENT_ID", ""},
                                     {"CLIENT_SECRET", ""},
                                     {"KDV_MUAFIYET_KODU", ""},
                                     {"KAMPANYA_UYGULAMA_TURU", 2}};
    j["ARKA_PLANDA_CALIS"] = false;
    j["SSL_KULLAN"] = false;

    // Notification accounts, outside services and company texts. The outside services'
    // addresses are the deployment's.
    j["YANDEX_MAIL"] = "";
    j["YANDEX_MAIL_SIFRE"] = "";
    j["SMTP_ADRES"] = metin(QevDeployment::SMTP_ADRES);
    j["SMTP_PORT"] = 587;
    j["TELSAM_GONDERICI_BILGI"] = "";
    j["TELSAM_KULLANICI_ADI"] = "";
    j["TELSAM_SIFRE"] = "";
    j["E_ADISYON_API_SERVIS_ADRESI"] = metin(QevDeployment::E_ADISYON_API_SERVIS_ADRESI);
    j["E_ADISYON_API_KULLANICI_ADI"] = "";
    j["E_ADISYON_API_SIFRE"] = "";
    j["EDEVLET_AYARLARI"] = Json{{"KULLANICI_ADI", ""},
                                 {"SIFRE", ""},
                                 {"SERVIS_ADRESI", metin(QevDeployment::EDEVLET_SERVIS_ADRESI)}};
    j["HARITA_AYARLARI"] = Json{{"GM_JAVASCRIPT_API_KEY", ""}, {"GM_ANDROID_API_KEY", ""},
                                {"GM_IOS_API_KEY", ""},        {"YM_JAVASCRIPT_API_KEY", ""},
                                {"YM_ANDROID_API_KEY", ""},    {"YM_IOS_API_KEY", ""},
                                {"HERE_JAVASCRIPT_API_KEY", ""}};
    j["KONUM_AYARLARI"] = Json{{"KONUM_TAKIBI", false},
                               {"KONUM_TAKIBI_KULLANICILAR", Json::array()},
                               {"KONUM_TAKIBI_ZAMAN_ARALIGI", 5},
                               {"KONUM_TAKIBI_TURU", 1}};
    // The words between # signs are placeholders and stay as they are in these defaults; nothing
    // is filled in here. sablon only joins the greeting and the sentence into the common layout.
    j["FIRMA_BILGILERI"] = Json{
        {"FIRMA_TEL", ""},
        {"FIRMA_EPOSTA", ""},
        {"FIRMA_WEB_ADRES", ""},
        {"FIRMA_IBAN_BILGI", ""},
        {"FIRMA_LOGO", ""},
        {"CARI_HAREKET_BILDIRIM_SABLONU",
         sablon("Sayın #CariAdi#;",
                "#Tarih#'li #IslemNo# numaralı #IslemTipi# -  #Tutar# tutarında işleminiz cari hesap kayıtlarınıza "
                "işlenmiştir.")},
        {"KAPANMAYAN_FATURA_BILDIRIM_SABLONU",
         sablon("Sayın #CariAdi#;", "#FisNo# fiş numaralı işleminizden kalan #Tutar# tutarında borcunuz "
                                    "bulunmaktadır. En kısa süre içerisinde bizimle iletişime geçmeniz rica olunur.")},
        {"VADE_BILDIRIM_SABLONU",
         sablon("Sayın #CariAdi#;", "Borç bakiyeniz #Tutar# TL'dir. Günü geçen tutar #GunuGecenTutar# TL'dir. Vadesi "
                                    "gelmeyen tutar #GunuGelmeyenTutar# TL'dir.")},
        {"BORC_BAKIYE_BILDIRIM_SABLONU", sablon("Sayın #CariAdi#;", "#Tutar# tutarında borcunuz bulunmaktadır.")},
        {"ALACAK_BAKIYE_BILDIRIM_SABLONU", sablon("Sayın #CariAdi#;", "#Tutar# tutarında alacağınız bulunmaktadır.")}};

    // Production
    j["URETIM_AYAR"] = Json{{"HAMMADDE_DEPOSU", 0},
                            {"URETIMDEN_GIRIS_DEPOSU", 0},
                            {"FIYAT_ATAMASI", 0},
                            {"FIYAT_HESAPLAMA_TURU", 0}};

    // Gas-cylinder module
    Json nivro = Json::object();
    nivro["TUP_LISTESINI_GOREBILSIN"] = true;
    nivro["PERSONEL_SIFIRLAMA_SIFRESI"] = "";
    nivro["DOLUMDA_OTOMATIK_RAMPA_SECIMI"] = false;
    nivro["MAL_TESLIM_FISI_BARKOD_EKLEME"] = 0;
    nivro["DOLUMDAN_OTO_URETIM_FISI"] = false;
    nivro["LPG_PROPAN_ARAMA_DETAYI_P"] = false;
    // This name also stands at the top level of the settings, as do the two search restriction
    // names further down. Each pair is two separate values, so changing one leaves the other
    // alone.
    nivro["OTOMATIK_KAMPANYA_KONTROLU"] = false;
    nivro["GORUNTULEME_PARAMETRELERI"] = Json{{"ISLETME_BASINCI", false},
                                              {"TEST_BASINCI", false},
                                              {"URETIM_TARIHI", false},
                                              {"SON_TEST_TARIHI", false}};
    nivro["SANBAK_KULLANICI_ADI"] = "";
    nivro["SANBAK_SIFRE"] = "";
    nivro["EMANET_TUP_DURUMLARI"] = Json::array();
    nivro["MU_EMANET_TUP_EKLEME_DURUMU"] = 1;
    nivro["MU_EMANET_TUP_EKLEME_DURUMU_DEGISIM"] = 2;
    nivro["MU_FARKLI_DEPO_EKLEME_DURUMU"] = 1;
    nivro["MU_GTT_BITMIS_EKLEME_DURUMU"] = 2;
    nivro["MU_BOS_TUP_CIKISI_EKLEME_DURUMU"] = 2;
    nivro["DT_FARKLI_DEPO_EKLEME_DURUMU"] = 1;
    nivro["DT_MUSTERIDEKI_TUP_EKLEME_DURUMU"] = 1;
    nivro["DLM_FARKLI_DEPO_EKLEME_DURUMU"] = 1;
    nivro["DLM_MUSTERIDEKI_TUP_EKLEME_DURUMU"] = 1;
    nivro["FIYATSIZ_GAZLAR_VARKEN_ISLEMI_TAMAMLAMA_DURUMU"] = 0;
    nivro["KIRA_GONDERIM_SEKLI"] = 1;
    // The IDs do not follow the position: 100 to 103 come first, then 1 to 15, then 200. An entry
    // therefore has to be found by its ID, not by its index.
    nivro["TTS_LISTESI"] = Json::array({ttsKaydi(100, "Dolu Tüp Girişi"),
                                        ttsKaydi(101, "Boş Tüp Giriş"),
                                        ttsKaydi(102, "Dolu Tüp Çıkışı"),
                                        ttsKaydi(103, "Boş Tüp Çıkışı"),
                                        ttsKaydi(1, "Tüp müşteride"),
                                        ttsKaydi(2, "Tüp dolu"),
                                        ttsKaydi(3, "Tüpün test tarihi bitmiş"),
                                        ttsKaydi(4, "Farklı bir depodan işlem yapılıyor"),
                                        ttsKaydi(5, "Tüpe gaz tanımı yapılmamış"),
                                        ttsKaydi(6, "Depoda seçilen tüpün dolumu yapılmıyor"),
                                        ttsKaydi(7, "Emanet tüp girişi"),
                                        ttsKaydi(8, "Emanet tüp çıkışı"),
                                        ttsKaydi(9, "Tüp boş"),
                                        ttsKaydi(10, "Ent. firmasında tüp bulunamadı"),
                                        ttsKaydi(11, "Eslestirilecek stok bulunamadı"),
                                        ttsKaydi(12, "Değişim tüpü ekleme hatası"),
                                        ttsKaydi(13, "Firma ent. bilgileri bulunamadı"),
                                        ttsKaydi(14, "Üç hane"),
                                        ttsKaydi(15, "Tüp bulunamadı"),
                                        ttsKaydi(200, "Test sonucu negatif tüp")});
    nivro["DOLUM_CARILERI"] = Json::array();
    nivro["DEGISIM_TUPUNDE_TUP_DURUMU_PASIFE_CEKILECEK_CARILER"] = Json::array();
    nivro["SIFRE_SORULACAK_ISLEMLER"] = Json::array();
    nivro["ARAMA_PARAMETRELERINI_KISITLA"] = false;
    nivro["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"] = Json{{"TUP_STOK_ADI", true},
                                                             {"SERI_NO_SANBAK", false},
                                                             {"SERI_NO_ENT", false},
                                                             {"URETICI_SERI_NO", false},
                                                             {"EK_BARKOD", false},
                                                             {"BOS_ARAMA_YAPAMASIN", true}};
    nivro["TUP_EKLEMEDEN_ONCE_HAREKET_SECILEBILSIN"] = false;
    nivro["MTM_TUP_ADI_GELSIN"] = false;
    // The object is moved, not copied, so nothing may be added to nivro after this line.
    j["NIVRO_AYARLARI"] = std::move(nivro);
    return j;
}

// The defaults of the device, built anew at each call like the system ones. ayarlarJson keeps the
// working copy.
Json Static::cihazAyarlariVarsayilan()
{
    Json j = Json::object();
    j["PDF_SAYFA_YONU"] = 0;
    j["PDF_SAYFA_TIPI"] = 0;
    j["NIVRO_BARKOD_AYRAC"] = 13;
    j["OTOMATIK_DETAY_SONRASI_FOCUS"] = false;
    j["OTOMATIK_BT_YAZICI_SECIMI"] = true;
    j["PERAKENDE_CARI_SECIM_UYARI"] = true;
    j["KAMPANYA_OTO_KALDIR"] = false;
    j["SON_SATIS_FIYATI_GETIR"] = false;
    j["LIST_AMOUNT"] = 100;
    j["OTO_SYNC"] = true;
    j["OTO_RISK_SYNC"] = true;
    j["SALE_MODAL"] = false;
    // Stored as a floating number; senkronZamanlayiciSaniye takes any kind of number and cuts off
    // the fraction.
    j["SYNC_TIMER"] = 20.0;
    j["PRINTER_MARK"] = 1;
    j["PRINTER_TYPE"] = 1;
    j["PRINT_DESIGN_FT"] = -1;
    j["PRINT_DESIGN_IT"] = -1;
    j["PRINT_DESIGN_DT"] = -1;
    j["PRINT_DESIGN_SFT"] = -1;
    j["PRINT_DESIGN_TT"] = -1;
    j["PRINT_DESIGN_TMT"] = -1;
    j["PRINT_DESIGN_MTM"] = -1;
    j["PRINT_DESIGN_BY"] = -1;
    j["PRINT_DESIGN_NIVRO_MTM"] = -1;
    j["PRINT_DESIGN_NIVRO_IRS"] = -1;
    j["OP_TYPE"] = 1;
    j["ONLINE_TAHSILAT"] = true;
    j["FIRMA_NO"] = "";
    j["DONEM_NO"] = "";
    j["FIYATLI_STOK_LISTESI"] = 1;
    j["BLUETOOTH_TYPE"] = 1;
    j["ONLINE_TKK_NIVRO"] = false;
    j["ONLINE_STOK_ISLEM"] = false;
    j["ONLINE_CARI_ISLEM"] = false;
    // Matches the ID of the first entry of kulturListesi.
    j["CULTURE_TYPE"] = "tr";
    j["PERAKENDE_2_EKRAN_ADRESI"] = "";
    j["PERAKENDE_2_EKRAN_URL"] = "";
    j["OTO_BARKOD_OKUTMA_AC"] = false;
    j["YAZICI_SERVIS_ADRESI"] = "127.0.0.1";
    j["KDV_DAHIL_GORUNUM"] = false;
    j["BELGE_ISLEM_SONRASI_YAZDIRMA_SOR"] = true;
    j["BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR"] = false;
    j["HATA_YAKALAMA"] = false;
    j["NIVRO_BARKOD_YAZICI_ADRESI"] = "127.0.0.1";
    j["OKUTMA_MIKTARI_GOSTER"] = false;
    return j;
}

// Filled with the defaults at the first call and then kept, so what a caller writes through the
// reference is what the next caller reads. unut destroys the object: ask for it again afterwards
// instead of keeping the reference.
Json &Static::ayarlarJsonSistem()
{
    auto &s = state().sistem;
    if (!s)
        s = sistemAyarlariVarsayilan();
    return *s;
}

// The device's counterpart of ayarlarJsonSistem, with the same lifetime: the reference ends at
// unut.
Json &Static::ayarlarJson()
{
    auto &c = state().cihaz;
    if (!c)
        c = cihazAyarlariVarsayilan();
    return *c;
}

// Fixed data kept outside State, so unut leaves it alone and references to it stay valid until the
// program ends.
const Json &Static::kulturListesi()
{
    static const Json list = Json::array({
        Json{{"ID", "tr"}, {"NAME", "Türkçe"}},
        Json{{"ID", "en"}, {"NAME", "English"}},
        Json{{"ID", "de"}, {"NAME", "Deutsch"}},
        Json{{"ID", "fr"}, {"NAME", "Français"}},
        Json{{"ID", "es"}, {"NAME", "Español"}},
        Json{{"ID", "ar"}, {"NAME", "عربي"}},
        Json{{"ID", "pt"}, {"NAME", "Português"}},
        Json{{"ID", "zh"}, {"NAME", "中国人 "}},
        Json{{"ID", "sq"}, {"NAME", "Shqiptare"}},
    });
    return list;
}

// Makes the lists at the first call, and a second time if they were made before a language map was
// set and one is there now. Once made with a map they are kept until unut. A rebuild replaces the
// contents, so references to entries inside the old lists do not survive it, and changes made to
// them are lost except for the one entry carried over.
Json &Static::staticListe()
{
    State &s = state();
    if (!s.liste || (!s.listeCevrili && dilVerisiYuklu())) {
        Json yeni = StaticListe::olustur();
        // The cylinder search fields are the one list that changes: keep the entry the
        // cylinder home may have put there.
        if (s.liste) {
            auto eski = s.liste->find("NIVRO_STOK_ARAMA_KRITERLERI");
            if (eski != s.liste->end())
                yeni["NIVRO_STOK_ARAMA_KRITERLERI"] = *eski;
        }
        // Only now are the old lists given up. The new ones were built in a local value so that
        // the kept entry could still be copied from the old.
        s.liste = std::move(yeni);
        s.listeCevrili = dilVerisiYuklu();
    }
    return *s.liste;
}

// The list is made with the colour in force at the first call and then kept, so color() must hold
// the wanted colour before that.
const Json &Static::tahsilatOdemeListesi()
{
    auto &l = state().tahsilatOdeme;
    if (!l)
        l = StaticTablolar::tahsilatOdemeListesi(renkGetir().value);
    return *l;
}

// Made once from its table and kept until unut; callers can only read it.
const Json &Static::varsayilanSonrakiAsamaJson()
{
    auto &m = state().sonrakiAsama;
    if (!m)
        m = StaticTablolar::varsayilanSonrakiAsamaJson();
    return *m;
}

// The icon table, keyed by icon name. menudeGosterilir and sayfaIkonu both look names up in it.
const Json &Static::myIcons()
{
    auto &m = state().ikonlar;
    if (!m)
        m = StaticTablolar::myIcons();
    return *m;
}

// A page is shown when at least one of its two icon fields names an icon in the table. A page that
// is no object, or whose names are missing, not texts or unknown, is left out.
bool Static::menudeGosterilir(const Json &sayfa)
{
    if (!sayfa.is_object())
        return false;
    const Json &ikonlar = myIcons();
    for (const char *alan : {"PAGE_ION_ICON", "PAGE_FA_ICON"}) {
        auto it = sayfa.find(alan);
        // The type is checked before get_ref, which throws when the value is not a text.
        if (it != sayfa.end() && it->is_string() && ikonlar.contains(it->get_ref<const std::string &>()))
            return true;
    }
    return false;
}

// Finds the icon of a page and may change the page: when PAGE_ION_ICON is missing or null, the
// value of PAGE_FA_ICON is copied into it, which is why the parameter is not const. A
// PAGE_ION_ICON that is a text but not in the table does not fall back on the other field. Without
// an icon the answer is the default menu icon or, when varsayilanIle is false, a null Json.
Json Static::sayfaIkonu(Json &sayfa, bool varsayilanIle)
{
    const Json yok = varsayilanIle ? StaticTablolar::varsayilanMenuIkonu() : Json();
    if (!sayfa.is_object())
        return yok;
    auto ion = sayfa.find("PAGE_ION_ICON");
    if (ion == sayfa.end() || ion->is_null()) {
        auto fa = sayfa.find("PAGE_FA_ICON");
        // With neither field present a null is stored, and the text check below then returns the
        // fallback.
        sayfa["PAGE_ION_ICON"] = fa != sayfa.end() ? *fa : Json();
        // Looked up again because the earlier iterator may have been the end, which does not point
        // at the entry just added.
        ion = sayfa.find("PAGE_ION_ICON");
    }
    if (!ion->is_string())
        return yok;
    const Json &ikonlar = myIcons();
    auto g = ikonlar.find(ion->get_ref<const std::string &>());
    return g != ikonlar.end() ? *g : yok;
}

// Starts as a default-constructed company that callers fill through the reference. The reference
// ends at unut.
M_FIRMA &Static::firma()
{
    auto &f = state().firma;
    if (!f)
        f.emplace();
    return *f;
}

// Works as firma does: a default-constructed currency until a caller fills it.
M_CURRENCY_TYPE &Static::yerelParaBirimiDovizObje()
{
    auto &d = state().yerelDoviz;
    if (!d)
        d.emplace();
    return *d;
}

// A plain member, so the reference itself outlives unut, which only replaces the contents with an
// empty array. References to single entries do not.
Json &Static::dovizListesi() { return state().doviz; }
Json &Static::sifresiCozulmusKullaniciListesi() { return state().kullanicilar; }

// Starts out as true, before anything has reported a state. After unut the next call makes a new
// object, so listeners must connect again.
QevBoolNotifier &Static::baglantiDurumuNotifier()
{
    auto &n = state().baglanti;
    if (!n)
        n = std::make_unique<QevBoolNotifier>(true);
    return *n;
}

// The base colour as hexadecimal digits without the opacity, "778899" at the start. renkGetir and
// renkGetirOpacity put two more digits in front, so six digits are expected here, with no # sign.
QString &Static::color() { return state().renk; }

// Each shade gets the same colour value; only the shade numbers differ.
QevMaterialColor Static::getMaterialColor(quint32 value)
{
    QevMaterialColor c;
    c.value = value;
    const int shades[] = {50, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    // The loop follows the size of the target, which must not exceed the ten numbers listed above.
    for (size_t i = 0; i < c.shades.size(); ++i)
        c.shades[i] = {shades[i], value};
    return c;
}

QevMaterialColor Static::renkGetir()
{
    // "FF" in front makes the colour opaque: "778899" becomes 0xFF778899. A text that is not a
    // hexadecimal number, or is too long for 32 bits, gives 0.
    return getMaterialColor(QString(QStringLiteral("FF") + color()).toUInt(nullptr, 16));
}

// The opacity is expected as two hexadecimal digits: "80" with the colour "778899" gives
// 0x80778899.
QevMaterialColor Static::renkGetirOpacity(const QString &opacity)
{
    return getMaterialColor(QString(opacity + color()).toUInt(nullptr, 16));
}

// Reads the map from the resources built into the program; "de" leads to :/assets/i18n/de.json.
// The map in use is replaced only after the new one has been read and found to be an object, so a
// failed call returns false and leaves the former language in place.
bool Static::dilDosyasiYukle(const QString &culture)
{
    QFile f(QStringLiteral(":/assets/i18n/") + culture + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Dil dosyası bulunamadı:" << f.fileName();
        return false;
    }
    const QByteArray data = f.readAll();
    // The last argument turns exceptions off: broken text comes back as a discarded value, which
    // the next check catches.
    Json parsed = Json::parse(data.constBegin(), data.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        qWarning().noquote() << "Dil dosyası bir JSON nesnesi değil:" << f.fileName();
        return false;
    }
    setDilVerisi(std::move(parsed));
    return true;
}

// Takes over the map without checking its kind; dilDosyasiYukle checks before it calls, and
// getLangData copes with a value that is no object. Once it is set, the next staticListe call
// rebuilds lists made without a map.
void Static::setDilVerisi(Json map) { state().dil = std::move(map); }

// True as soon as a map has been set, even an empty one.
bool Static::dilVerisiYuklu() { return state().dil.has_value(); }

// Returns the translation of the key, or the key itself when there is no map, no entry or a null
// entry, so the caller has a text to show in each case. Without a map nothing is logged, since
// every key would be missing then.
QString Static::getLangData(const QString &key)
{
    const auto &dil = state().dil;
    if (!dil || !dil->is_object())
        return key;
    auto it = dil->find(toStd(key));
    if (it == dil->end() || it->is_null()) {
        // The key stands for its text; a missing key is told once in the log.
        static std::mutex kilit;
        // Shared by all callers and therefore used only under the lock. It is not part of State: a
        // key reported once is not reported again after unut or a change of language.
        static QSet<QString> soylenen;
        const std::lock_guard<std::mutex> tut(kilit);
        if (!key.isEmpty() && !soylenen.contains(key)) {
            soylenen.insert(key);
            qWarning().noquote() << "Çeviri bulunamadı:" << key;
        }
        return key;
    }
    // Texts are taken directly because dump would put quotation marks around them. Other values
    // appear as their JSON text, for example 5 as "5" and true as "true".
    if (it->is_string())
        return toQString(it->get<std::string>());
    return toQString(it->dump());
}

// Replaces the former source. The function is called later, at each size query, so what it
// captures must stay valid until it is replaced or unut drops it. An empty function is allowed and
// means an unknown width.
void Static::setPencereGenisligiKaynagi(std::function<std::optional<double>()> source)
{
    state().genislik = std::move(source);
}

// Each limit belongs to the class above it: 575.9 is xsmall, 576 is small, 768 is medium and 1400
// is xxLarge.
enmMediaBreakPoints Static::genislikSinifi(double w)
{
    // NaN needs its own test: it compares false with every limit and would otherwise end up as
    // xxLarge.
    if (std::isnan(w) || w < 576)
        return enmMediaBreakPoints::xsmall;
    if (w < 768)
        return enmMediaBreakPoints::small;
    if (w < 992)
        return enmMediaBreakPoints::medium;
    if (w < 1200)
        return enmMediaBreakPoints::large;
    if (w < 1400)
        return enmMediaBreakPoints::xLarge;
    return enmMediaBreakPoints::xxLarge;
}

// Asks the source for the present width at each call. With no source, or a source that knows no
// width, the answer is the smallest class.
enmMediaBreakPoints Static::mediaBreakPoints()
{
    const auto &source = state().genislik;
    if (!source)
        return enmMediaBreakPoints::xsmall;
    const auto w = source();
    return w ? genislikSinifi(*w) : enmMediaBreakPoints::xsmall;
}

int Static::mediaBreakPointsValue() { return int(mediaBreakPoints()); }

// The synchronisation interval in whole seconds, between 1 and one year. A missing, non-numeric,
// non-finite or too small setting gives 20: 45.9 becomes 45, while 0.5 and -3 both become 20.
int Static::senkronZamanlayiciSaniye()
{
    const Json &ayar = ayarlarJson();
    // find leaves the settings unchanged, and a missing key can be told apart from a present one.
    auto it = ayar.find("SYNC_TIMER");
    if (it == ayar.end() || !it->is_number())
        return 20;
    const double d = it->get<double>();
    if (!std::isfinite(d) || d < 1)
        return 20;
    // The upper limit is tested before the conversion, since turning a double beyond the range of
    // int into an int is undefined. One year is 31,536,000 seconds, which fits.
    return d >= 86400.0 * 365 ? 86400 * 365 : int(std::trunc(d));
}

// Puts each part back to its start value; the accessors make the parts again when asked.
// References and pointers into the optional parts and to the notifier are invalid afterwards. The
// culture list and the record of reported missing keys stay.
void Static::unut()
{
    State &s = state();
    s.sistem.reset();
    s.cihaz.reset();
    s.liste.reset();
    s.listeCevrili = false;
    s.tahsilatOdeme.reset();
    s.sonrakiAsama.reset();
    s.ikonlar.reset();
    s.firma.reset();
    s.yerelDoviz.reset();
    s.doviz = Json::array();
    // The customer index lives in its own class but goes with the rest of the state. Only this
    // shared hold is released: a search that took its own shared_ptr copy keeps its index until it
    // finishes.
    SifreliMusteriDizini::etkin().reset();
    s.kullanicilar = Json::array();
    s.baglanti.reset();
    s.renk = QStringLiteral("778899");
    // From here on getLangData answers with the keys themselves until a map is set again.
    s.dil.reset();
    s.genislik = nullptr;
}
