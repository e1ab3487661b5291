/*
 * Builds one JSON object whose keys are list names and whose values are arrays of small entry
 * maps. The builder at the end starts from an empty object and hands it by reference to one
 * function per subject area, and each of them assigns its own keys. Helpers at the top make the
 * entries; several of them take a translation key and look its text up at that moment. Names are
 * therefore fixed when the lists are made: literal ones stay the same in any language, and
 * translated ones change only when the lists are built again.
 */
#include "staticliste.h"

#include "static.h"

namespace {

// The text of a translation key (the key itself when the language file lacks it).
std::string t(const char *key) { return toStd(Static::getLangData(key)); }

// The ID is a Json value, so one helper serves numeric codes and text codes such as "FT" or
// "INSERT"; a reader has to compare it in the type its list uses.
Json idName(Json id, std::string name) { return Json{{"ID", std::move(id)}, {"NAME", std::move(name)}}; }
// Differs from idName only in the key of the name. Which one a list uses is part of its form:
// MUSTERI_KART_TURLERI is read through NAME, MUSTERI_AKTIFLIK through ADI.
Json idAdi(Json id, std::string adi) { return Json{{"ID", std::move(id)}, {"ADI", std::move(adi)}}; }

// An entry whose name is the text of a translation key.
Json idNameT(Json id, const char *key) { return idName(std::move(id), t(key)); }
Json idAdiT(Json id, const char *key) { return idAdi(std::move(id), t(key)); }

// TRCODE has a meaning only together with TYPE: code 1 is a sales order under type 1, a purchase
// invoice under 2, a purchase dispatch note under 3 and a cash collection under 4.
Json numaralandirma(int id, int trcode, int type, const char *key)
{
    return Json{{"ID", id}, {"TRCODE", trcode}, {"TYPE", type}, {"NAME", t(key)}};
}

Json esitlik(int id, std::string name, const char *op)
{
    return Json{{"ID", id}, {"NAME", std::move(name)}, {"OPERATOR", op}};
}

// COLOR is ARGB kept unsigned. With an alpha byte of FF it exceeds a signed 32-bit integer
// (0xFFFB8C00 is 4294675456), so it needs an unsigned or wider type when read back.
Json renkli(int id, const char *key, quint32 argb) { return Json{{"ID", id}, {"NAME", t(key)}, {"COLOR", argb}}; }

Json stokFisi(const char *name, int trcode) { return Json{{"NAME", name}, {"TRCODE", trcode}}; }

// MODUL_NR points to an ID of CARI_FIS_MODUL_LIST: code 38 carries 4, the invoice module there.
// The entry for all has -1 in both fields.
Json trcode(int id, const char *adi, int modul) { return Json{{"ID", id}, {"ADI", adi}, {"MODUL_NR", modul}}; }

Json tupDurumu(int id, const char *durum) { return Json{{"ID", id}, {"DURUM", durum}}; }

void routesCustomersVisits(Json &m)
{
    // IDs 1 to 3 equal the number of weeks in the interval, but 4 means once a month, so the ID
    // cannot be used as a week count throughout.
    m["ROTA_HAFTA_TURLERI"] = Json::array({idName(1, "Her Hafta"), idName(2, "(2) Haftada bir"),
                                           idName(3, "(3) Haftada bir"), idName(4, "Ayda bir")});
    m["MUSTERI_SIRALAMA_TURLERI"] =
        Json::array({idAdiT(-1, "varsayilan_siralama"), idAdiT(1, "bakiye_artan"), idAdiT(2, "bakiye_azalan"),
                     idAdiT(3, "unvan_a_z"), idAdiT(4, "unvan_z_a"), idAdiT(5, "kod_0_9"), idAdiT(6, "kod_9_0")});
    // The entry for all is 2 here, with 0 for customers in use and 1 for those not in use. Other
    // lists give all the code 0 or -1, so it has to be taken from the list concerned.
    m["MUSTERI_STATU_TURLERI"] =
        Json::array({idNameT(2, "tumu"), idNameT(0, "kullanilanlar"), idNameT(1, "kullanilmayanlar")});
    m["MUSTERI_KART_TURLERI"] = Json::array(
        {idNameT(0, "tumu"), idNameT(1, "alici"), idNameT(2, "satici"), idNameT(3, "alici_satici")});
    m["MUSTERI_AKTIFLIK"] = Json::array({idAdi(-1, "Tümü"), idAdi(0, "Kullanımda"), idAdi(1, "Kullanım dışı")});
    m["CARI_TURLERI"] = Json::array(
        {idNameT(1, "alici"), idNameT(2, "satici"), idNameT(3, "alici_satici"), idNameT(4, "grup_sirketi")});
    // Entry 0 is the prompt to choose an operator, yet it carries ">" like entry 1; OPERATOR alone
    // does not show that nothing was chosen, the ID does.
    m["ESITLIK_TURLERI"] = Json::array({esitlik(0, "Operator Seçiniz", ">"), esitlik(1, t("buyuktur"), ">"),
                                        esitlik(2, t("buyuk_esittir"), ">="), esitlik(3, t("kucuktur"), "<"),
                                        esitlik(4, t("kucuk_esittir"), "<="), esitlik(5, t("esittir"), "=")});
    m["ZIYARET_TURLERI"] = Json::array({idNameT(1, "ziyaret"), idNameT(2, "firsat"), idNameT(3, "destek")});
    m["ZIYARET_DURUM_TURLERI"] = Json::array({renkli(1, "acik", 0xFFFB8C00u), renkli(2, "beklemede", 0xFFD32F2Fu),
                                              renkli(3, "kapali", 0xFF1B5E20u)});
    // These IDs are text in the form of field names. A choice is stored by ID, so renaming one
    // would leave stored choices without an entry.
    m["ROTA_SIRALAMA_TURU"] =
        Json::array({idAdi("CODE", "Cari Kodu"), idAdi("DEFINITION_", "Cari Adı"), idAdi("SPECODE", "Özel Kod 1"),
                     idAdi("SPECODE2", "Özel Kod 2"), idAdi("SPECODE3", "Özel Kod 3"),
                     idAdi("SPECODE4", "Özel Kod 4"), idAdi("SPECODE5", "Özel Kod 5"),
                     idAdi("CYPHCODE", "Yetki Kodu")});
    m["CEK_SENET_CIRO_TURLERI"] = Json::array({idNameT(0, "ciro_degil"), idNameT(1, "ciro")});
}

void documentsNumberingOrders(Json &m)
{
    // TYPE: 1 order, 2 invoice, 3 dispatch note, 4 collection or payment; TRCODE -1 is
    // every code of the kind. Entries 15 and 16 share their pair: a card numbering row
    // is titled by 15.
    m["LOCAL_NUMARALANDIRMA_TURLERI"] = Json::array({
        numaralandirma(1, -1, 1, "genel_siparis"),
        numaralandirma(2, -1, 2, "genel_fatura"),
        numaralandirma(3, -1, 3, "genel_irsaliye"),
        numaralandirma(4, -1, 4, "genel_tah_odeme"),
        numaralandirma(5, 1, 1, "satis_siparisi"),
        numaralandirma(6, 2, 1, "satinalma_siparisi"),
        numaralandirma(7, 8, 2, "toptan_satis_faturasi"),
        numaralandirma(8, 7, 2, "perakende_satis_faturasi"),
        numaralandirma(9, 1, 2, "satinalma_faturasi"),
        numaralandirma(10, 8, 3, "toptan_satis_irsaliyesi"),
        numaralandirma(11, 7, 3, "perakende_satis_irsaliyesi"),
        numaralandirma(12, 1, 3, "satinalma_irsaliyesi"),
        numaralandirma(13, 1, 4, "nakit_tahsilat"),
        numaralandirma(14, 2, 4, "nakit_odeme"),
        numaralandirma(15, 70, 4, "kredi_tahsilat"),
        numaralandirma(16, 70, 4, "kredi_odeme"),
        numaralandirma(17, 61, 4, "cek_tahsilat"),
        numaralandirma(18, 62, 4, "senet_tahsilat"),
    });
    // Look entries up by ID, not by position: -1 at the front shifts the rest, so ID 1 is at index
    // 2, and there is no entry for 3.
    m["SIPARIS_TURLERI"] = Json::array({idNameT(-1, "tumu"), idNameT(0, "kullanici_secimli"), idNameT(1, "oneri"),
                                        idNameT(2, "sevkedilemez"), idNameT(4, "sevkedilebilir")});
    m["SIPARIS_REZERVE_TURLERI"] =
        Json::array({idNameT(0, "kullanici_secimli"), idNameT(1, "rezerve"), idNameT(2, "rezerve_degil")});
    m["KUR_GUNCELLEME_TURLERI"] = Json::array({idAdi(0, "Aynen Kalacak"), idAdi(1, "Kuru Güncellenecek")});
    m["BELGE_ISLEMI_PARAMETRE_TURLERI"] = Json::array({
        idNameT(2, "depo"),
        idNameT(3, "sevk_adresi"),
        idNameT(4, "doviz"),
        idNameT(5, "ticari_islem_grubu"),
        idNameT(6, "teslim_sekli"),
        idNameT(7, "odeme_plani"),
        idNameT(8, "tasiyici_kodu"),
        idNameT(9, "odeme_sekli"),
        idNameT(10, "teslim_tarihi"),
        idNameT(11, "proje_kodu"),
        idNameT(12, "kur_guncelleme_turleri"),
    });
    m["DOVIZ_GOSTERIM_TURLERI"] = Json::array(
        {idNameT(0, "yerel_para_birimi"), idNameT(2, "islem_dovizi"), idNameT(4, "fiyatlandirma_dovizi")});
    // Sales is 1 and purchase 2 here, the reverse of FIYAT_ALIS_SATIS_TURLERI, so a code must not
    // be carried from one list to the other.
    m["BELGE_TURLERI"] = Json::array({idNameT(0, "alis_satis"), idNameT(1, "satis"), idNameT(2, "alis")});
    m["STOK_FIS_TURLERI"] =
        Json::array({stokFisi("Fire Fişi", 11), stokFisi("Sarf Fişi", 12), stokFisi("Üretimden Giriş Fişi", 13),
                     stokFisi("Sayım Fazlası Fişi", 50), stokFisi("Sayım Eksiği Fişi", 51)});
    m["DIGER_MALZEME_FISLERI_FIYAT_TURLERI"] = Json::array(
        {idAdi(0, "Fiyatsız"), idAdi(1, "Satınalma fiyatı üzerinden"), idAdi(2, "Satış fiyatı üzerinden")});
    m["VARMI_FILTRELENECEK_SUTUNLAR"] = Json::array({idAdi(0, "Birim Fiyat"), idAdi(1, "Satır Açıklaması")});
    m["EXTRE_GOSTERILECEK_SUTUNLAR_LISTE"] =
        Json::array({idAdi(0, "Ürün Kodu"), idAdi(1, "Ürün Adı"), idAdi(2, "Miktar"), idAdi(3, "Birim"),
                     idAdi(4, "Fiyat"), idAdi(5, "İndirim"), idAdi(6, "Toplam"), idAdi(7, "Vade tarihi"),
                     idAdi(8, "İndirim oranları"), idAdi(9, "Satır Açıklaması")});
    m["GONDERILME_TURLERI"] =
        Json::array({idNameT(-1, "tumu"), idNameT(1, "gonderilenler"), idNameT(0, "gonderilmeyenler")});
    // Codes 1 to 4 are the collection kinds of StaticTablolar::tahsilatOdemeListesi. Its negative
    // payment codes have no entry here, and -1 differs: all kinds in this list, a cash payment in
    // that one.
    m["TAHSILAT_TURLERI"] = Json::array({idNameT(-1, "tumu"), idNameT(1, "nakit"), idNameT(2, "cek"),
                                         idNameT(3, "senet"), idNameT(4, "kredi")});
    m["ONAY_DURUM_TURLERI"] = Json::array(
        {idName(-1, "Tümü"), idName(0, "Onay Bekliyor"), idName(1, "Onaylanmış"), idName(2, "Reddedilmiş")});
    m["DEPO_TRANSFER_AMBAR_DURUM"] = Json::array({idAdi(-1, "Tümü"), idAdi(0, "Gerçek"), idAdi(1, "Öneri")});
    // The entry for all has the text "-1" as its code, like the other module codes.
    m["BELGE_MODUL_TURLERI"] = Json::array({idNameT("-1", "tumu"), idNameT("FT", "fatura"),
                                            idNameT("SFT", "siparis"), idNameT("IT", "irsaliye"),
                                            idNameT("TMT", "tahsilat")});
}

void itemsPricesStock(Json &m)
{
    m["KDV_TURLERI"] = Json::array({idNameT(1, "dahil"), idNameT(0, "haric")});
    m["FIYAT_ALIS_SATIS_TURLERI"] = Json::array({idNameT(1, "alis"), idNameT(2, "satis")});
    // The ERP's sense of ACTIVE: 0 is yes (in use).
    m["AKTIFLIK_TURLERI"] = Json::array({idNameT(0, "evet"), idNameT(1, "hayir")});
    // The codes run opposite to AKTIFLIK_TURLERI above: 0 is no and 1 is yes. Both lists show the
    // same two words, so using the wrong one turns the stored meaning round without any visible
    // sign.
    m["GENEL_ONAY_TURLERI"] = Json::array({idNameT(0, "hayir"), idNameT(1, "evet")});
    m["FIYAT_GOSTERIM_TURLERI"] = Json::array({Json{{"ID", 1}, {"VALUE", 1}}, Json{{"ID", 5}, {"VALUE", 5}},
                                               Json{{"ID", 10}, {"VALUE", 10}}, Json{{"ID", 20}, {"VALUE", 20}}});
}

void personnelRights(Json &m)
{
    m["YETKI_TURLERI"] = Json::array({idNameT(1, "yonetici"), idNameT(3, "kullanici_tanimli")});
    m["CARI_KAYIT_TURLERI"] = Json::array({idName(0, "Sistem Bazlı"), idName(1, "Kullanıcı Seçimli")});
    m["EVET_HAYIR_LISTE"] = Json::array({idAdi(0, "Hayır"), idAdi(1, "Evet")});
    // Here 0 is no, unlike AKTIFLIK_TURLERI, and 2 adds a third answer, to warn.
    m["AKTIFLIK_TURLERI_UYARI"] = Json::array({idNameT(0, "hayir"), idNameT(1, "evet"), idNameT(2, "uyarilsin")});
    m["ISKONTO_ASIM_TURLERI"] = Json::array({idNameT(1, "islem_kisitlansin"), idNameT(2, "onaya_gonderilsin"),
                                             idNameT(3, "isleme_devam_edilsin")});
}

void settingsDevicesLanguage(Json &m)
{
    m["LOGO_MODEL_TURLERI"] = Json::array({idNameT(1, "kobi"), idNameT(2, "tiger_servisi_rest_servis")});
    m["TIGER_KAMPANYA_UYGULAMA_TURLERI"] =
        Json::array({idAdi(1, "Logo Koşulları Uygulansın"), idAdi(2, "Lumar Koşulları Uygulansın"),
                     idAdi(3, "Rest Servis Uygulasın")});
    m["PERAKENDE_SATIS_ELEMANI_TURLERI"] =
        Json::array({idNameT(1, "seciniz"), idNameT(2, "ekran_acilirken"), idNameT(3, "islem_sonlanirken")});
    // Code 1 is the prompt to choose, not a kind of operation. ID 6 stands between 2 and 3, which
    // keeps both cash register choices together; sorting by ID would part them.
    m["PERAKENDE_VARSAYILAN_ISLEM_TURLERI"] =
        Json::array({idNameT(1, "seciniz"), idNameT(2, "yazarkasa"), idNameT(6, "yazarkasa_fatura"),
                     idNameT(3, "fatura"), idNameT(4, "bilgi_fisi")});
    m["OTO_SENK_YAPILACAK_ISLEMLER"] = Json::array({idName(1, "Döviz")});
    m["YAZICI_TURLERI"] = Json::array({idName(0, "Bluetooth"), idNameT(1, "pdf_paylasim"), idNameT(2, "bilgisayar"),
                                       idNameT(3, "pdf_yazdirma")});
    m["BLUETOOTH_TURLERI"] = Json::array({idName(1, "Serial"), idName(2, "Low Energy")});
    m["PRINTER_TURLERI"] = Json::array({idNameT(1, "diger"), idNameT(2, "data_cs")});
    m["YAZDIRMA_SAYFA_TURLERI"] =
        Json::array({idName(0, "Default"), idName(1, "A4"), idName(2, "A3"), idName(3, "Letter")});
    m["YAZDIRMA_ORIENTATION_TURLERI"] =
        Json::array({idName(0, "Default"), idName(1, "Landscape"), idName(2, "Portrait")});
    // This goes through the separate accessor, since reading Static::staticListe here would ask
    // for the very object being made. The assignment copies the list, so a change made to this
    // entry later does not reach the original.
    m["CULTURE_LIST"] = Static::kulturListesi();
}

void reports(Json &m)
{
    m["CARI_FIS_MODUL_LIST"] =
        Json::array({idAdi(-1, "Tümü"), idAdi(4, "Fatura"), idAdi(5, "Cari Hesap Fişleri"),
                     idAdi(6, "Çek ve senet işlemleri"), idAdi(10, "Kasa işlemleri"), idAdi(-99, "Diğer işlemler")});
    m["CARI_FIS_TRCODE_LIST"] =
        Json::array({trcode(-1, "Tümü", -1), trcode(70, "Kredi Kartı Fişleri", 5),
                     trcode(38, "Toptan satış faturası", 4), trcode(37, "Perakende satış faturası", 4),
                     trcode(31, "Satınalma faturası", 4)});
    m["IPTAL_DURUMU"] = Json::array({idAdi(-1, "Tümü"), idAdi(0, "Gerçek"), idAdi(1, "İptal edilmiş")});
    m["CEK_SENET_DURUM_TURLERI"] = Json::array({
        idNameT(-1, "tumu"),
        idNameT(1, "portfoyde"),
        idNameT(2, "ciro_edildi"),
        idNameT(3, "teminata_verildi"),
        idNameT(4, "tahsile_verildi"),
        idNameT(5, "tahsilet_verildi_protestolu"),
        idNameT(6, "iade_edildi"),
        idNameT(7, "protesto_edildi"),
        idNameT(8, "tahsil_edildi"),
        idNameT(9, "kendi_cekimiz"),
        idNameT(10, "borc_senedimiz"),
        idNameT(11, "karsiligi_yok"),
        idNameT(12, "tahsil_edilemiyor"),
        idNameT(13, "portfoyde_karsiliksiz"),
        idNameT(14, "portfoyde_protestolu"),
    });
    m["CEK_SENET_TURLERI"] = Json::array({idNameT(-1, "tumu"), idNameT(1, "musteri_ceki"),
                                          idNameT(2, "musteri_senedi"), idNameT(3, "kendi_cekimiz"),
                                          idNameT(4, "kendi_senedimiz")});
}

void productionCampaignsDynamicPages(Json &m)
{
    m["URETIM_DETAY_TURLERI"] = Json::array(
        {idNameT(0, "giren_urun"), idNameT(2, "ek_urun"), idNameT(3, "yan_urun"), idNameT(4, "ana_urun")});
    // The signs are joined on after the translation, so entries 4 and 5 take finished text through
    // idName and share one looked-up word.
    const std::string puan = t("puan");
    m["KAMPANYA_TURLERI"] = Json::array({idNameT(1, "indirim"), idNameT(2, "masraf"), idNameT(3, "promosyon"),
                                         idName(4, puan + "(+)"), idName(5, puan + "(-)"),
                                         idNameT(6, "odeme_plani")});
    m["KAMPANYA_DETAY_TURLERI"] = Json::array({idNameT(0, "satira"), idNameT(1, "genele")});
    m["DINAMIK_QUERY_TURLERI"] = Json::array({idNameT("L", "listele"), idNameT("GL", "grup_listesi"),
                                              idName("GLW", t("grup_listesi") + "(W)"),
                                              idNameT("INSERT", "ekle")});
}

// No name here passes through t, so these texts do not follow the language. The first list has a
// form of its own, one map of search-field switches at index 0 with no ID, and only TUP_STOK_ADI
// starts switched on.
void gasCylinders(Json &m)
{
    // The shared search-field map of the cylinder screens (replaced when the module's
    // home screen opens).
    m["NIVRO_STOK_ARAMA_KRITERLERI"] = Json::array({Json{{"TUP_STOK_ADI", true},
                                                         {"SERI_NO_SANBAK", false},
                                                         {"SERI_NO_ENT", false},
                                                         {"URETICI_SERI_NO", false},
                                                         {"EK_BARKOD", false}}});
    // Codes 0 to 9 equal their index, but 200 is at index 10, so an entry has to be found by its
    // ID.
    m["NIVRO_EKLENEMEYEN_TUP_BILGILERI"] = Json::array({
        tupDurumu(0, "Belirtilmemiş"),
        tupDurumu(1, "Tüp Müşteride"),
        tupDurumu(2, "Tüp dolu"),
        tupDurumu(3, "Tüpün test tarihi bitmiş"),
        tupDurumu(4, "Farklı bir depodan işlem yapılıyor"),
        tupDurumu(5, "Tüpe gaz tanımı yapılmamış"),
        tupDurumu(6, "Depoda seçilen tüpün dolumu yapılmıyor"),
        tupDurumu(7, "Emanet Tüp Girişi"),
        tupDurumu(8, "Emanet Tüp Çıkışı"),
        tupDurumu(9, "Tüp boş"),
        tupDurumu(200, "Test sonucu negatif tüp"),
    });
    // Refusing the operation is 3 here and 0 in NIVRO_ISLEM_DURUM_KESINLIK_TURLERI, where 1 lets
    // it finish.
    m["NIVRO_LISTE_DURUM_KESINLIK_TURLERI"] = Json::array(
        {idName(1, "Eklenemeyen Tüp Listesine Eklensin"), idName(2, "Listeye Eklensin"), idName(3, "İşlem Yapamasın")});
    m["NIVRO_ISLEM_DURUM_KESINLIK_TURLERI"] =
        Json::array({idName(0, "İşlem Yapamasın"), idName(1, "İşlem Tamamlansın")});
    m["NIVRO_KIRA_GONDERIM_TURLERI"] = Json::array({idName(1, "Fatura"), idName(2, "İrsaliye")});
    m["MAL_TESLIM_FISI_BARKOD_YAZDIRMA_TURLERI"] =
        Json::array({idAdi(0, "Eklenmesin"), idAdi(1, "Önüne Eklensin"), idAdi(2, "Arkasına Eklensin")});
}

} // namespace

// Returns a new object on each call and keeps nothing itself. No builder reads a list made by
// another; their order sets only the order of the catalogue. A key assigned twice would keep only
// the later list, so a new list needs a name not used above.
Json StaticListe::olustur()
{
    Json m = Json::object();
    routesCustomersVisits(m);
    documentsNumberingOrders(m);
    itemsPricesStock(m);
    personnelRights(m);
    settingsDevicesLanguage(m);
    reports(m);
    productionCampaignsDynamicPages(m);
    gasCylinders(m);
    return m;
}
