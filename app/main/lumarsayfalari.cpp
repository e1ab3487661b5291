// The page table of this program: one maker per built page class, put into the kit's
// page table when the library loads. A page that lands adds its one line here.
#include "ui/qwsayfatablosu.h"

#include "classes/qevrotalar.h"
#include "pages/kurulum/ilkkurlumpage.h"
#include "pages/sync/syncpage.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/ayarlar/ayarlarpage.h"
#include "pages/ayarlar/ayarsistempage.h"
#include "pages/ayarlar/ayarvantelpage.h"
#include "pages/kullanici_islemleri/girispage.h"
#include "pages/belge_islemleri/belgenopage.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"
#include "pages/belge_islemleri/perakende/perakendeterazimiktarpage.h"
#include "pages/gunsonu/gunsonupage.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "pages/belge_islemleri/bulunan_seri_lot_varyant_listesi/bulunanserilotvaryantlistesipage.h"
#include "pages/belge_islemleri/seri_lot/serilotlistepage.h"
#include "pages/belge_islemleri/seri_lot/serilottanimlamalaripage.h"
#include "pages/belge_islemleri/seri_lot/topluseriloteklepage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevkstokfisirsaliyekontrolpage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevksiparispage.h"
#include "pages/belge_islemleri/sevk_islemleri/kontrollusevkstokfispage.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemlerianasayfapage.h"
#include "pages/belge_islemleri/dagitim/adreslistesipage.h"
#include "pages/belge_islemleri/dagitim/aractanimipage.h"
#include "pages/belge_islemleri/dagitim/aracyonetimpage.h"
#include "pages/belge_islemleri/dagitim/dagitimemridetaylarpage.h"
#include "pages/belge_islemleri/dagitim/dagitimemridetayyonetimpage.h"
#include "pages/belge_islemleri/dagitim/dagitimemripage.h"
#include "pages/belge_islemleri/dagitim/dagitimemriyonetimpage.h"
#include "pages/belge_islemleri/dagitim/dagitimrotasipage.h"
#include "pages/belge_islemleri/dagitim/musteridagilimipage.h"
#include "pages/belge_islemleri/dagitim/uruntoplamapage.h"
#include "pages/belge_islemleri/dagitim/teslimatlistesipage.h"
#include "pages/belge_islemleri/dagitim/urunteslimatpage.h"
#include "pages/belge_islemleri/dagitim/dagitimrotayonetimpage.h"
#include "pages/belge_islemleri/dagitim/rotadetaylistesipage.h"
#include "pages/belge_islemleri/dagitim/sevkvedagitimpage.h"
#include "pages/belge_islemleri/dagitim/soforbilgileripage.h"
#include "business/view/bllviewstokkarti.h"
#include "pages/nivro/tup_gaz_islem/tup_gaz_kullanim/tupgazkullanimpage.h"
#include "pages/nivro/tup_kimlik_karti/gaz_cinsleri/gazcinsleripage.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/tkkkontrolraporlarianasayfapage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_kira/tupkimlikkartikirapage.h"
#include "pages/fatura_fis/faturafiskalemdetaypage.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/fatura_fis/satisonaypenceresipage.h"
#include "pages/musteri/musterilistepage.h"
#include "pages/musteri/crm/ziyaretlerpage.h"
#include "pages/musteri/musteri_detay/musteridetaypage.h"
#include "business/bllcarikart.h"
#include "business/blltupkimlikkarti.h"
#include "pages/musteri/musteri360/mustericeksenetpage.h"
#include "pages/musteri/musteri360/musteri360page.h"
#include "pages/musteri/musteri_raporlar/musterianaraporlarpage.h"
#include "pages/musteri/musteri_raporlar/musteriextredetaypage.h"
#include "pages/musteri/musteri_raporlar/musteriextrepage.h"
#include "pages/musteri/musteri_raporlar/musterihesapozeti.h"
#include "pages/musteri/musteri_raporlar/musteritahsilatlarpage.h"
#include "pages/musteri/tahsilat/musteritahsilatodemeekbilgipage.h"
#include "pages/musteri/tahsilat/musteritahsilatodemepage.h"
#include "pages/musteri/cari_kart/musterilistegrupsirketleripage.h"
#include "pages/musteri/cari_kart/musterisevkadresiekleguncellepage.h"
#include "pages/musteri/cari_kart/musterisevkadresleripage.h"
#include "pages/musteri/cari_kart/musteriyonetimpage.h"
#include "pages/stok/stoklistepage.h"
#include "pages/stok/stok_kart/hizlistokyonetimpage.h"
#include "pages/stok/stok_kart/stokekleguncellepage.h"
#include "pages/stok/stok_kart/stokkategorilerpage.h"
#include "pages/stok/malzeme_durum/malzemedurumpage.h"
#include "pages/stok/stok_agirliklari/stokagirliklaripage.h"
#include "pages/stok/stok_depo_durum/stokdepodurumpage.h"
#include "pages/stok/stok_detay/stokdetaypage.h"
#include "pages/stok/stok_fiyat_listesi/stokfiyatlistesipage.h"
#include "pages/stok/stok_local_fiyatlar/stoklocalfiyatlar.h"
#include "pages/depo/depo_stok_liste/depo_liste.h"
#include "classes/qevalan.h"
#include "pages/uretim/uretimanasayfapage.h"
#include "pages/uretim/uretimraporlaripage.h"
#include "pages/uretim/uretimreceteleripage.h"
#include "pages/uretim/uretimreceteyonetimpage.h"
#include "pages/uretim/uretimrecetekalemdetaypage.h"
#include "pages/uretim/recetekullanicidegiskenleripage.h"
#include "pages/uretim/uretimihtiyacpage.h"
#include "pages/uretim/uretimparametrepage.h"
#include "pages/uretim/uretimsatistanpage.h"
#include "pages/uretim/topluuretimpage.h"
#include "pages/uretim/uretimmaliyetlendirmepage.h"
#include "pages/uretim/digermalzemefisleripage.h"
#include "pages/uretim/maliyetturyonetimpage.h"
#include "pages/yonetim/kategori/kategoriekleguncellepage.h"
#include "pages/yonetim/kategori/kategorilerpage.h"
#include "pages/yonetim/kategori/urunkategoripage.h"
#include "pages/yonetim/kategori/ozelliksetleripage.h"
#include "pages/depo/depo_stok_liste/depo_stok_liste.h"
#include "pages/depo/depo_transferi/depotransferipage.h"
#include "pages/belge_islemleri/sevk_islemleri/karislanacaktalepfislerispage.h"
#include "pages/sayim/gecmissayimlistesipage.h"
#include "pages/sayim/sayilmayanurunlerpage.h"
#include "pages/sayim/sayimlistesigrupsuzpage.h"
#include "pages/sayim/sayimlistesipage.h"
#include "pages/sayim/sayimpage.h"
#include "pages/talep/talepfislistepage.h"
#include "pages/sayim/market/marketanasayfapage.h"
#include "pages/sayim/seri_lot/serilotsayimpage.h"
#include "pages/stok/fiyat_kontrol/fiyatkontrolpage.h"
#include "pages/rota/logorotapage.h"
#include "pages/rota/lumarrotapage.h"
#include "pages/rota/rotapage.h"
#include "pages/musteri/tahsilat/tahsilat_listesi/belgelistesitahsilatpage.h"
#include "pages/musteri/tahsilat/tahsilat_listesi/tahsilatonaylamapage.h"
#include "pages/yonetim/yazici_tasarim/yazicitasarimlaripage.h"
#include "pages/yonetim/personel_yonetimi/personelcarileripage.h"
#include "pages/yonetim/personel_yonetimi/personellerpage.h"
#include "pages/yonetim/personel_yonetimi/personelyetkipage.h"
#include "pages/yonetim/personel_yonetimi/plasiyerbazlimusterilerpage.h"
#include "pages/yonetim/personel_yonetimi/satiselemanlistesipage.h"
#include "pages/yonetim/doviz/dovizyonetimipage.h"
#include "pages/yonetim/yonetim_anasayfa/yonetimanasayfapage.h"
#include "pages/yonetim/rota_duzenle/rotaduzenlepage.h"
#include "pages/yonetim/konum_takibi/konumtakibipage.h"
#include "pages/yonetim/kampanya/kampanyadetaylarpage.h"
#include "pages/yonetim/bildirim_yonetimi/bildirimislemleripage.h"
#include "pages/yonetim/bildirim_yonetimi/bildirimyonetimipage.h"
#include "pages/yonetim/duyuru_haber_yonetimi/duyuruhaberyonetimpage.h"
#include "pages/bildirim/bildirimlistesipage.h"
#include "pages/bildirim/kullaniciduyurularipage.h"
#include "pages/kullanici_islemleri/ajanda/ajandapage.h"
#include "pages/yonetim/kampanya/kampanyalarpage.h"
#include "pages/dinamik/dinamiksayfalarpage.h"
#include "pages/dinamik/dinamiksayfapage.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesipage.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "pages/belge_islemleri/bekleyen_fisler/bekleyenfislerpage.h"
#include "pages/belge_islemleri/hatali_fisler/hatalifislerpage.h"
#include "pages/onaylama/belgedetaysistempage.h"
#include "pages/onaylama/onaylamapage.h"
#include "pages/onaylama/siparisonaylamapage.h"
#include "pages/onaylama/transferonaylamapage.h"
#include "pages/teklif/tekliffislerianasayfapage.h"
#include "pages/musteri/son_islemler/musterimalzemehareketdokumupage.h"
#include "pages/musteri/son_islemler/musterisonislemlerpage.h"
#include "pages/raporlar/ana_raporlar/anaraporlarpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayenepage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayeneparametrepage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayeneperakendeiliskilendirmepage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_donusum_degisim/tupkimlikkartidonusumdegisimpage.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimanasayfa.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimonaypage.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_mtp/tupkimlikkartimtppage.h"
#include "pages/raporlar/rapor_aylik_cari_satis/aylikcarisatisraporpage.h"
#include "pages/raporlar/rapor_ayrintili_tahsilat/ayrintilitahsilatpage.h"
#include "pages/raporlar/rapor_cari_alim_satim/carialimsatimraporpage.h"
#include "pages/raporlar/rapor_cari_borc_alacak/cariborcalacakraporlaripage.h"
#include "pages/raporlar/rapor_cari_hareket/cariraporlaripage.h"
#include "pages/raporlar/rapor_genel_durum/geneldurumraporu.h"
#include "pages/raporlar/rapor_vade/vaderaporlaripage.h"
#include "pages/raporlar/rapor_alim_satim/alimsatimraporlaripage.h"
#include "pages/raporlar/rapor_banka_kasa/bankaraporlari.h"
#include "pages/raporlar/rapor_banka_kasa/kasaraporlaripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetraporlaripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetraporlariparcalipage.h"
#include "pages/raporlar/rapor_karlilik/karlilikanaliziraporlaripage.h"
#include "pages/raporlar/rapor_satis_analiz/raporsatisanalizpage.h"
#include "pages/raporlar/rapor_gelir_gider/hizmetgelirgiderpage.h"
#include "pages/raporlar/rapor_gelir_gider/raporhizmetgelirgiderv2page.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeekstresipage.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeenvanterpage.h"
#include "pages/raporlar/rapor_malzeme/serilotsayimraporu.h"
#include "pages/raporlar/rapor_hedef/raporplasiyerhedefanalizpage.h"
#include "pages/raporlar/rapor_konum/konumraporlaripage.h"
#include "pages/raporlar/rapor_log/denetimraporu.h"
#include "pages/raporlar/rapor_log/raporlumarlogpage.h"
#include "pages/raporlar/rapor_log/restlogkayitlaripage.h"
#include "pages/raporlar/rapor_plasiyer/plasiyerraporu.h"
#include "pages/raporlar/rapor_siparis/raporplasiyerbazlibekleyensiparislerpage.h"
#include "pages/raporlar/rapor_siparis/raporsiparisstokhareketleripage.h"
#include "pages/raporlar/rapor_stok/malzemeraporlaripage.h"
#include "pages/raporlar/rapor_stok/rapormalzemedurumpage.h"
#include "pages/raporlar/rapor_stok/stokraporlaripage.h"
#include "pages/nivro/nivro_anasayfa/nivroanasayfapage.h"
#include "pages/nivro/tup_gaz_islem/entegrasyon_firma_eslestirme/tarloeslestirilenkayitlarpage.h"
#include "pages/nivro/tup_gaz_islem/entegrasyon_firma_eslestirme/tarloyonetimpage.h"
#include "pages/nivro/tup_gaz_islem/render_barcode/renderbarcodepage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/barkodyazdirpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_detay/tupkimlikkartidetaypage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/toplutupkimlikkartiolusturpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/tupkimlikkartiyonetimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "pages/nivro/mal_teslim/malteslimfisleripage.h"
#include "pages/nivro/tup_belge/faturafisislemlerituppage.h"
#include "pages/nivro/dolum/dolumoperasyonuanasayfapage.h"
#include "pages/nivro/dolum/dolumoperasyonupage.h"
#include "pages/nivro/dolum/dolumgazanalizpage.h"
#include "pages/nivro/dolum/dolumraporlaripage.h"
#include "pages/raporlar/rapor_gaz_lab/raporgazlabanalizpage.h"
#include "pages/nivro/dolum/dolumrampalaripage.h"
#include "pages/nivro/dolum/gaztanklistesipage.h"

#include <QWidget>

namespace {
// Fills the kit's page table at load time and hands three business classes the functions that make
// their picker pages. Each table entry ties a class name to a maker, which runs only when someone
// asks for that page by name, with its arguments in one Json object. The pickers further down take
// the same path: they pack their values into a Json object and ask QwSayfaTablosu for a page by
// key, so a key and its argument names must agree on both sides. Registration only stores
// functions; pages are made later, once a QApplication exists.
void sayfaTablosunuDoldur()
{
    // One line per page class, e.g.
    //   {QStringLiteral("BelgeListesiPage"), [](const Json &a) -> QWidget * { return new BelgeListesiPage(a); }},
    const std::map<QString, QwSayfaTablosu::SayfaKurucu> tablo = {
        {QStringLiteral("IlkKurlumPage"), [](const Json &) -> QWidget * { return new IlkKurlumPage; }},
        {QStringLiteral("SyncPage"), [](const Json &) -> QWidget * { return new SyncPage; }},
        {QStringLiteral("GirisPage"), [](const Json &) -> QWidget * { return new GirisPage; }},
        {QStringLiteral("AnasayfaPage"), [](const Json &) -> QWidget * { return new AnasayfaPage; }},
        {QStringLiteral("AyarlarPage"), [](const Json &) -> QWidget * { return new AyarlarPage; }},
        {QStringLiteral("AyarSistemPage"), [](const Json &) -> QWidget * { return new AyarSistemPage; }},
        {QStringLiteral("AyarVantelPage"), [](const Json &) -> QWidget * { return new AyarVantelPage; }},
        {QStringLiteral("BelgeNoPage"), [](const Json &) -> QWidget * { return new BelgeNoPage; }},
        {QStringLiteral("PerakendePage"), [](const Json &) -> QWidget * { return new PerakendePage; }},
        {QStringLiteral("PerakendeTeraziMiktarPage"), [](const Json &) -> QWidget * { return new PerakendeTeraziMiktarPage; }},
        {QStringLiteral("GunSonuPage"), [](const Json &) -> QWidget * { return new GunSonuPage; }},
        {QStringLiteral("SatisOnayPenceresiPage"),
         [](const Json &a) -> QWidget * { return SatisOnayPenceresiPage::argumanlardan(a); }},
        {QStringLiteral("FaturaFisKalemDetayPage"),
         [](const Json &a) -> QWidget * { return FaturaFisKalemDetayPage::argumanlardan(a); }},
        {QStringLiteral("MusteriListePage"), [](const Json &a) -> QWidget * { return MusteriListePage::argumanlardan(a); }},
        {QStringLiteral("Musteri360Page"), [](const Json &a) -> QWidget * { return Musteri360Page::argumanlardan(a); }},
        {QStringLiteral("MusteriCekSenetPage"),
         [](const Json &a) -> QWidget * { return MusteriCekSenetPage::argumanlardan(a); }},
        {QStringLiteral("MusteriTahsilatOdemePage"),
         [](const Json &a) -> QWidget * { return MusteriTahsilatOdemePage::argumanlardan(a); }},
        {QStringLiteral("MusteriTahsilatOdemeEkBilgiPage"),
         [](const Json &a) -> QWidget * { return MusteriTahsilatOdemeEkBilgiPage::argumanlardan(a); }},
        {QStringLiteral("FaturaFisIslemleriPage"),
         [](const Json &a) -> QWidget * { return FaturaFisIslemleriPage::argumanlardan(a); }},
        {QStringLiteral("MusteriYonetimPage"), [](const Json &a) -> QWidget * { return MusteriYonetimPage::argumanlardan(a); }},
        {QStringLiteral("MusteriListeGrupSirketleriPage"),
         [](const Json &) -> QWidget * { return new MusteriListeGrupSirketleriPage; }},
        {QStringLiteral("MusteriSevkAdresleriPage"),
         [](const Json &a) -> QWidget * { return MusteriSevkAdresleriPage::argumanlardan(a); }},
        {QStringLiteral("MusteriSevkAdresiEkleGuncellePage"),
         [](const Json &a) -> QWidget * { return MusteriSevkAdresiEkleGuncellePage::argumanlardan(a); }},
        {QStringLiteral("StokListePage"),
         [](const Json &a) -> QWidget * { return new StokListePage(StokListeArgumanlari::argumanlardan(a)); }},
        {QStringLiteral("StokEkleGuncellePage"),
         [](const Json &a) -> QWidget * { return StokEkleGuncellePage::argumanlardan(a); }},
        {QStringLiteral("StokKategorilerPage"), [](const Json &) -> QWidget * { return new StokKategorilerPage; }},
        {QStringLiteral("HizliStokYonetimPage"),
         [](const Json &a) -> QWidget * { return HizliStokYonetimPage::argumanlardan(a); }},
        {QStringLiteral("StokDetayPage"), [](const Json &a) -> QWidget * { return StokDetayPage::argumanlardan(a); }},
        {QStringLiteral("StokFiyatListesiPage"),
         [](const Json &a) -> QWidget * { return StokFiyatListesiPage::argumanlardan(a); }},
        {QStringLiteral("StokLocalFiyatlar"), [](const Json &a) -> QWidget * { return StokLocalFiyatlar::argumanlardan(a); }},
        {QStringLiteral("StokDepoDurumPage"), [](const Json &a) -> QWidget * { return StokDepoDurumPage::argumanlardan(a); }},
        {QStringLiteral("StokAgirliklariPage"),
         [](const Json &a) -> QWidget * { return StokAgirliklariPage::argumanlardan(a); }},
        {QStringLiteral("MalzemeDurumPage"), [](const Json &a) -> QWidget * { return MalzemeDurumPage::argumanlardan(a); }},
        {QStringLiteral("SayimPage"), [](const Json &a) -> QWidget * { return SayimPage::argumanlardan(a); }},
        {QStringLiteral("SayimListesiPage"), [](const Json &) -> QWidget * { return new SayimListesiPage; }},
        {QStringLiteral("SayimListesiGrupsuzPage"), [](const Json &) -> QWidget * { return new SayimListesiGrupsuzPage; }},
        {QStringLiteral("GecmisSayimListesiPage"),
         [](const Json &a) -> QWidget * { return GecmisSayimListesiPage::argumanlardan(a); }},
        {QStringLiteral("SayilmayanUrunlerPage"), [](const Json &) -> QWidget * { return new SayilmayanUrunlerPage; }},
        // Request slips.
        {QStringLiteral("TalepFisListePage"), [](const Json &) -> QWidget * { return new TalepFisListePage; }},
        // The customer detail and the visit records.
        {QStringLiteral("MusteriDetayPage"), [](const Json &a) -> QWidget * { return MusteriDetayPage::argumanlardan(a); }},
        {QStringLiteral("ZiyaretlerPage"), [](const Json &) -> QWidget * { return new ZiyaretlerPage; }},
        {QStringLiteral("SeriLotSayimPage"), [](const Json &) -> QWidget * { return new SeriLotSayimPage; }},
        {QStringLiteral("FiyatKontrolPage"), [](const Json &) -> QWidget * { return new FiyatKontrolPage; }},
        {QStringLiteral("MarketAnasayfaPage"), [](const Json &) -> QWidget * { return new MarketAnasayfaPage; }},
        // The routes: the entry and its two variants.
        {QStringLiteral("RotaPage"), [](const Json &) -> QWidget * { return new RotaPage; }},
        {QStringLiteral("LogoRotaPage"), [](const Json &) -> QWidget * { return new LogoRotaPage; }},
        {QStringLiteral("LumarRotaPage"), [](const Json &) -> QWidget * { return new LumarRotaPage; }},
        // The collection list and the approval of the server's temporary collections.
        {QStringLiteral("BelgeListesiTahsilatPage"), [](const Json &) -> QWidget * { return new BelgeListesiTahsilatPage; }},
        {QStringLiteral("TahsilatOnaylamaPage"), [](const Json &) -> QWidget * { return new TahsilatOnaylamaPage; }},
        {QStringLiteral("YaziciTasarimlariPage"), [](const Json &) -> QWidget * { return new YaziciTasarimlariPage; }},
        // The users: the list (also a picker), a user's customers by special code, a
        // salesman's customer links, the salesman picker and a user's rights.
        {QStringLiteral("PersonellerPage"), [](const Json &a) -> QWidget * { return PersonellerPage::argumanlardan(a); }},
        {QStringLiteral("PersonelCarileriPage"),
         [](const Json &a) -> QWidget * { return PersonelCarileriPage::argumanlardan(a); }},
        {QStringLiteral("PlasiyerBazliMusterilerPage"),
         [](const Json &a) -> QWidget * { return PlasiyerBazliMusterilerPage::argumanlardan(a); }},
        {QStringLiteral("SatisElemanListesiPage"), [](const Json &) -> QWidget * { return new SatisElemanListesiPage; }},
        {QStringLiteral("PersonelYetkiPage"), [](const Json &a) -> QWidget * { return PersonelYetkiPage::argumanlardan(a); }},
        // The managers' home, the currencies switched on and off, the customers' order days
        // and the staff's positions on the map.
        {QStringLiteral("YonetimAnasayfaPage"), [](const Json &) -> QWidget * { return new YonetimAnasayfaPage; }},
        {QStringLiteral("DovizYonetimiPage"), [](const Json &) -> QWidget * { return new DovizYonetimiPage; }},
        {QStringLiteral("RotaDuzenlePage"), [](const Json &) -> QWidget * { return new RotaDuzenlePage; }},
        {QStringLiteral("KonumTakibiPage"), [](const Json &) -> QWidget * { return new KonumTakibiPage; }},
        // The ERP's campaigns on the server (the route of the page list) and one campaign's lines.
        {QStringLiteral("KampanyalarPage"), [](const Json &) -> QWidget * { return new KampanyalarPage; }},
        {QStringLiteral("KampanyaDetaylarPage"),
         [](const Json &a) -> QWidget * { return KampanyaDetaylarPage::argumanlardan(a); }},
        // Notification templates and the composer of a one-off message, the user's
        // notifications, the announcements of the managers and the users' reader.
        {QStringLiteral("BildirimYonetimiPage"), [](const Json &) -> QWidget * { return new BildirimYonetimiPage; }},
        {QStringLiteral("BildirimIslemleriPage"),
         [](const Json &a) -> QWidget * { return BildirimIslemleriPage::argumanlardan(a); }},
        {QStringLiteral("BildirimListesiPage"), [](const Json &) -> QWidget * { return new BildirimListesiPage; }},
        {QStringLiteral("DuyuruHaberYonetimPage"), [](const Json &) -> QWidget * { return new DuyuruHaberYonetimPage; }},
        {QStringLiteral("KullaniciDuyurulariPage"), [](const Json &) -> QWidget * { return new KullaniciDuyurulariPage; }},
        // The user's agenda.
        {QStringLiteral("AjandaPage"), [](const Json &) -> QWidget * { return new AjandaPage; }},
        // Dynamic pages: the viewer (home menus, customer list) and the management list.
        {QStringLiteral("DinamikSayfaPage"), [](const Json &a) -> QWidget * { return DinamikSayfaPage::argumanlardan(a); }},
        {QStringLiteral("DinamikSayfalarPage"), [](const Json &) -> QWidget * { return new DinamikSayfalarPage; }},
        // The local documents: the list by send state, a document's detail, the pending
        // working lines and the refused documents.
        {QStringLiteral("BelgeListesiPage"), [](const Json &a) -> QWidget * { return BelgeListesiPage::argumanlardan(a); }},
        {QStringLiteral("BelgeDetayPage"), [](const Json &a) -> QWidget * { return BelgeDetayPage::argumanlardan(a); }},
        {QStringLiteral("BekleyenFislerPage"), [](const Json &) -> QWidget * { return new BekleyenFislerPage; }},
        {QStringLiteral("HataliFislerPage"), [](const Json &) -> QWidget * { return new HataliFislerPage; }},
        // A document as the ERP holds it (the lists' ERP tab, the transfer approval).
        {QStringLiteral("BelgeDetayOnlinePage"), [](const Json &a) -> QWidget * { return BelgeDetayOnlinePage::argumanlardan(a); }},
        // The quote board: the quotes by stage, moved, deleted, edited or converted.
        {QStringLiteral("TeklifFisleriAnasayfaPage"), [](const Json &) -> QWidget * { return new TeklifFisleriAnasayfaPage; }},
        // The approvals: the hub and the approval of orders and warehouse transfers.
        {QStringLiteral("OnaylamaPage"), [](const Json &) -> QWidget * { return new OnaylamaPage; }},
        {QStringLiteral("TransferOnaylamaPage"), [](const Json &) -> QWidget * { return new TransferOnaylamaPage; }},
        {QStringLiteral("SiparisOnaylamaPage"), [](const Json &) -> QWidget * { return new SiparisOnaylamaPage; }},
        {QStringLiteral("BelgeDetaySistemPage"),
         [](const Json &a) -> QWidget * { return BelgeDetaySistemPage::argumanlardan(a); }},
        // A customer's reports: the analysis, the statement and a movement's lines, the
        // account summary and the collections list.
        {QStringLiteral("MusteriAnaRaporlarPage"),
         [](const Json &a) -> QWidget * { return MusteriAnaRaporlarPage::argumanlardan(a); }},
        {QStringLiteral("MusteriExtrePage"), [](const Json &a) -> QWidget * { return MusteriExtrePage::argumanlardan(a); }},
        {QStringLiteral("MusteriExtreDetayPage"),
         [](const Json &a) -> QWidget * { return MusteriExtreDetayPage::argumanlardan(a); }},
        {QStringLiteral("MusteriHesapOzeti"), [](const Json &a) -> QWidget * { return MusteriHesapOzeti::argumanlardan(a); }},
        {QStringLiteral("MusteriTahsilatlarPage"),
         [](const Json &a) -> QWidget * { return MusteriTahsilatlarPage::argumanlardan(a); }},
        // A customer's recent items for the document editor, and the yearly item movements.
        {QStringLiteral("MusteriSonIslemlerPage"),
         [](const Json &a) -> QWidget * { return MusteriSonIslemlerPage::argumanlardan(a); }},
        {QStringLiteral("MusteriMalzemeHareketDokumuPage"),
         [](const Json &a) -> QWidget * { return MusteriMalzemeHareketDokumuPage::argumanlardan(a); }},
        // The serial/lot picker, the variant hit list, an item's serial/lot definitions and
        // their bulk add (all shown in modals).
        {QStringLiteral("SeriLotListePage"), [](const Json &a) -> QWidget * { return SeriLotListePage::argumanlardan(a); }},
        {QStringLiteral("BulunanSeriLotVaryantListesiPage"),
         [](const Json &a) -> QWidget * { return BulunanSeriLotVaryantListesiPage::argumanlardan(a); }},
        {QStringLiteral("SeriLotTanimlamalariPage"),
         [](const Json &a) -> QWidget * { return SeriLotTanimlamalariPage::argumanlardan(a); }},
        {QStringLiteral("TopluSeriLotEklePage"),
         [](const Json &a) -> QWidget * { return TopluSeriLotEklePage::argumanlardan(a); }},
        // The server reports: the menu and the customer movements.
        {QStringLiteral("AnaRaporlarPage"), [](const Json &) -> QWidget * { return new AnaRaporlarPage; }},
        {QStringLiteral("CariRaporlariPage"), [](const Json &a) -> QWidget * { return CariRaporlariPage::argumanlardan(a); }},
        {QStringLiteral("CariBorcAlacakRaporlariPage"),
         [](const Json &a) -> QWidget * { return CariBorcAlacakRaporlariPage::argumanlardan(a); }},
        {QStringLiteral("CariAlimSatimRaporPage"),
         [](const Json &a) -> QWidget * { return CariAlimSatimRaporPage::argumanlardan(a); }},
        {QStringLiteral("AylikCariSatisRaporPage"), [](const Json &) -> QWidget * { return new AylikCariSatisRaporPage; }},
        {QStringLiteral("AyrintiliTahsilatPage"), [](const Json &a) -> QWidget * { return AyrintiliTahsilatPage::argumanlardan(a); }},
        {QStringLiteral("GenelDurumRaporu"), [](const Json &) -> QWidget * { return new GenelDurumRaporu; }},
        {QStringLiteral("VadeRaporlariPage"), [](const Json &a) -> QWidget * { return VadeRaporlariPage::argumanlardan(a); }},
        {QStringLiteral("CekSenetRaporlariPage"), [](const Json &) -> QWidget * { return new CekSenetRaporlariPage; }},
        {QStringLiteral("CekSenetRaporlariParcaliPage"),
         [](const Json &a) -> QWidget * { return CekSenetRaporlariParcaliPage::argumanlardan(a); }},
        {QStringLiteral("BankaRaporlari"), [](const Json &a) -> QWidget * { return BankaRaporlari::argumanlardan(a); }},
        {QStringLiteral("KasaRaporlariPage"), [](const Json &) -> QWidget * { return new KasaRaporlariPage; }},
        {QStringLiteral("KarlilikAnaliziRaporlariPage"),
         [](const Json &a) -> QWidget * { return KarlilikAnaliziRaporlariPage::argumanlardan(a); }},
        {QStringLiteral("AlimSatimRaporlariPage"),
         [](const Json &a) -> QWidget * { return AlimSatimRaporlariPage::argumanlardan(a); }},
        {QStringLiteral("RaporSatisAnalizPage"), [](const Json &) -> QWidget * { return new RaporSatisAnalizPage; }},
        {QStringLiteral("StokRaporlariPage"),
         [](const Json &a) -> QWidget * { return new StokRaporlariPage(StokRaporuArgumanlari::argumanlardan(a)); }},
        {QStringLiteral("MalzemeRaporlariPage"), [](const Json &a) -> QWidget * { return MalzemeRaporlariPage::argumanlardan(a); }},
        {QStringLiteral("RaporMalzemeDurumPage"), [](const Json &) -> QWidget * { return new RaporMalzemeDurumPage; }},
        {QStringLiteral("RaporHizmetGelirGiderV2Page"),
         [](const Json &a) -> QWidget * { return RaporHizmetGelirGiderV2Page::argumanlardan(a); }},
        {QStringLiteral("RaporMalzemeEkstresiPage"), [](const Json &) -> QWidget * { return new RaporMalzemeEkstresiPage; }},
        {QStringLiteral("RaporMalzemeEnvanterPage"), [](const Json &) -> QWidget * { return new RaporMalzemeEnvanterPage; }},
        {QStringLiteral("RaporSiparisStokHareketleriPage"),
         [](const Json &a) -> QWidget * { return RaporSiparisStokHareketleriPage::argumanlardan(a); }},
        {QStringLiteral("SerilotSayimRaporu"), [](const Json &) -> QWidget * { return new SerilotSayimRaporu; }},
        {QStringLiteral("RaporPlasiyerBazliBekleyenSiparislerPage"),
         [](const Json &a) -> QWidget * { return RaporPlasiyerBazliBekleyenSiparislerPage::argumanlardan(a); }},
        {QStringLiteral("RaporPlasiyerHakedisPage"), [](const Json &) -> QWidget * { return new RaporPlasiyerHakedisPage; }},
        {QStringLiteral("RaporPlasiyerTahsilatAyBazliPage"),
         [](const Json &a) -> QWidget * { return RaporPlasiyerTahsilatAyBazliPage::argumanlardan(a); }},
        {QStringLiteral("RaporPlasiyerZamanRaporuV2Page"), [](const Json &) -> QWidget * { return new RaporPlasiyerZamanRaporuV2Page; }},
        {QStringLiteral("RaporLumarLogPage"), [](const Json &) -> QWidget * { return new RaporLumarLogPage; }},
        {QStringLiteral("RaporSistemLogPage"), [](const Json &) -> QWidget * { return new RaporSistemLogPage; }},
        {QStringLiteral("RaporDegistirilenFislerPage"), [](const Json &) -> QWidget * { return new RaporDegistirilenFislerPage; }},
        {QStringLiteral("RestLogKayitlariPage"), [](const Json &) -> QWidget * { return new RestLogKayitlariPage; }},
        {QStringLiteral("KonumRaporlariPage"), [](const Json &) -> QWidget * { return new KonumRaporlariPage; }},
        {QStringLiteral("RaporPlasiyerHedefAnalizPage"), [](const Json &) -> QWidget * { return new RaporPlasiyerHedefAnalizPage; }},
        {QStringLiteral("HizmetGelirGiderPage"), [](const Json &) -> QWidget * { return new HizmetGelirGiderPage; }},
        // The gas-cylinder module: its home, the card list (also the card picker), label
        // printing, the scanner's codes and the integration-code matchings.
        {QStringLiteral("NivroAnasayfaPage"), [](const Json &) -> QWidget * { return new NivroAnasayfaPage; }},
        {QStringLiteral("TupKimlikKartlariPage"),
         [](const Json &a) -> QWidget * { return TupKimlikKartlariPage::argumanlardan(a); }},
        {QStringLiteral("BarkodYazdirPage"), [](const Json &a) -> QWidget * { return BarkodYazdirPage::argumanlardan(a); }},
        {QStringLiteral("RenderBarcodePage"), [](const Json &) -> QWidget * { return new RenderBarcodePage; }},
        {QStringLiteral("TarloEslestirilenKayitlarPage"),
         [](const Json &) -> QWidget * { return new TarloEslestirilenKayitlarPage; }},
        {QStringLiteral("TarloYonetimPage"), [](const Json &a) -> QWidget * { return TarloYonetimPage::argumanlardan(a); }},
        // A card's form, its detail with the life cycle, and the bulk creation.
        {QStringLiteral("TupKimlikKartiYonetimPage"),
         [](const Json &a) -> QWidget * { return TupKimlikKartiYonetimPage::argumanlardan(a); }},
        {QStringLiteral("TupKimlikKartiDetayPage"),
         [](const Json &a) -> QWidget * { return TupKimlikKartiDetayPage::argumanlardan(a); }},
        {QStringLiteral("TopluTupKimlikKartiOlusturPage"),
         [](const Json &) -> QWidget * { return new TopluTupKimlikKartiOlusturPage; }},
        {QStringLiteral("MalTeslimFisleriPage"),
         [](const Json &a) -> QWidget * { return MalTeslimFisleriPage::argumanlardan(a); }},
        // The cylinder document of a customer ("MU") and the cylinder depot transfer ("DT").
        {QStringLiteral("FaturaFisIslemleriTupPage"),
         [](const Json &a) -> QWidget * { return FaturaFisIslemleriTupPage::argumanlardan(a); }},
        // The filling home (route "/DolumOperasyonuPage"), the filling, the ramps and the tanks.
        {QStringLiteral("DolumOperasyonuAnasayfaPage"), [](const Json &) -> QWidget * { return new DolumOperasyonuAnasayfaPage; }},
        {QStringLiteral("DolumOperasyonuPage"), [](const Json &) -> QWidget * { return new DolumOperasyonuPage; }},
        {QStringLiteral("DolumRampalariPage"), [](const Json &) -> QWidget * { return new DolumRampalariPage; }},
        {QStringLiteral("GazTankListesiPage"), [](const Json &) -> QWidget * { return new GazTankListesiPage; }},
        {QStringLiteral("DolumGazAnalizPage"), [](const Json &a) -> QWidget * { return DolumGazAnalizPage::argumanlardan(a); }},
        {QStringLiteral("DolumRaporlariPage"), [](const Json &) -> QWidget * { return new DolumRaporlariPage; }},
        {QStringLiteral("RaporGazLabAnalizPage"), [](const Json &) -> QWidget * { return new RaporGazLabAnalizPage; }},
        // Inspection and test of cylinders with their two dialogs, conversion and owner change.
        {QStringLiteral("TupMuayenePage"), [](const Json &a) -> QWidget * { return TupMuayenePage::argumanlardan(a); }},
        {QStringLiteral("TupMuayeneParametrePage"),
         [](const Json &a) -> QWidget * { return TupMuayeneParametrePage::argumanlardan(a); }},
        {QStringLiteral("TupMuayenePerakendeIliskilendirmePage"),
         [](const Json &a) -> QWidget * { return TupMuayenePerakendeIliskilendirmePage::argumanlardan(a); }},
        {QStringLiteral("TupKimlikKartiDonusumDegisimPage"),
         [](const Json &a) -> QWidget * { return TupKimlikKartiDonusumDegisimPage::argumanlardan(a); }},
        // Counting the cylinders of a depot or a customer and approving the count.
        {QStringLiteral("TupKimlikKartiSayimAnasayfa"), [](const Json &) -> QWidget * { return new TupKimlikKartiSayimAnasayfa; }},
        {QStringLiteral("TupKimlikKartiSayimPage"),
         [](const Json &a) -> QWidget * { return TupKimlikKartiSayimPage::argumanlardan(a); }},
        {QStringLiteral("TupKimlikKartiSayimOnayPage"),
         [](const Json &a) -> QWidget * { return TupKimlikKartiSayimOnayPage::argumanlardan(a); }},
        // Manifold bundles: their members, and the tie of a cylinder to a bundle.
        {QStringLiteral("TupKimlikKartiMtpPage"), [](const Json &) -> QWidget * { return new TupKimlikKartiMtpPage; }},
        {QStringLiteral("TupKimlikKartiMtpOlusturPage"), [](const Json &) -> QWidget * { return new TupKimlikKartiMtpOlusturPage; }},
        // The gases of a cylinder stock, the gas types with their ADR data, the control
        // reports and the rent of cylinders at customers.
        {QStringLiteral("TupGazKullanimPage"), [](const Json &a) -> QWidget * { return TupGazKullanimPage::argumanlardan(a); }},
        {QStringLiteral("GazCinsleriPage"), [](const Json &a) -> QWidget * { return GazCinsleriPage::argumanlardan(a); }},
        {QStringLiteral("AdrYonetimPage"), [](const Json &a) -> QWidget * { return AdrYonetimPage::argumanlardan(a); }},
        {QStringLiteral("TkkKontrolRaporlariAnasayfaPage"), [](const Json &) -> QWidget * { return new TkkKontrolRaporlariAnasayfaPage; }},
        {QStringLiteral("TupKimlikKartiKiraPage"), [](const Json &) -> QWidget * { return new TupKimlikKartiKiraPage; }},
        // Controlled dispatch: its menu, the ERP's stock slips by day and by stage, its orders.
        {QStringLiteral("SevkIslemleriAnasayfaPage"), [](const Json &) -> QWidget * { return new SevkIslemleriAnasayfaPage; }},
        {QStringLiteral("SevkveDagitimPage"), [](const Json &) -> QWidget * { return new SevkveDagitimPage; }},
        {QStringLiteral("SoforBilgileriPage"), [](const Json &) -> QWidget * { return new SoforBilgileriPage; }},
        {QStringLiteral("AracTanimiPage"), [](const Json &a) -> QWidget * { return AracTanimiPage::argumanlardan(a); }},
        {QStringLiteral("AracYonetimPage"), [](const Json &a) -> QWidget * { return AracYonetimPage::argumanlardan(a); }},
        {QStringLiteral("DagitimRotasiPage"), [](const Json &a) -> QWidget * { return DagitimRotasiPage::argumanlardan(a); }},
        {QStringLiteral("DagitimRotaYonetimPage"),
         [](const Json &a) -> QWidget * { return DagitimRotaYonetimPage::argumanlardan(a); }},
        {QStringLiteral("RotaDetayListesiPage"),
         [](const Json &a) -> QWidget * { return RotaDetayListesiPage::argumanlardan(a); }},
        {QStringLiteral("AdresListesiPage"), [](const Json &a) -> QWidget * { return AdresListesiPage::argumanlardan(a); }},
        {QStringLiteral("DagitimEmriPage"), [](const Json &a) -> QWidget * { return DagitimEmriPage::argumanlardan(a); }},
        {QStringLiteral("DagitimEmriYonetimPage"),
         [](const Json &a) -> QWidget * { return DagitimEmriYonetimPage::argumanlardan(a); }},
        {QStringLiteral("DagitimEmriDetaylarPage"),
         [](const Json &a) -> QWidget * { return DagitimEmriDetaylarPage::argumanlardan(a); }},
        {QStringLiteral("DagitimEmriDetayYonetimPage"),
         [](const Json &a) -> QWidget * { return DagitimEmriDetayYonetimPage::argumanlardan(a); }},
        {QStringLiteral("MusteriDagilimiPage"), [](const Json &) -> QWidget * { return new MusteriDagilimiPage; }},
        {QStringLiteral("UrunToplamaPage"), [](const Json &) -> QWidget * { return new UrunToplamaPage; }},
        {QStringLiteral("TeslimatListesiPage"),
         [](const Json &a) -> QWidget * { return TeslimatListesiPage::argumanlardan(a); }},
        {QStringLiteral("UrunTeslimatPage"), [](const Json &) -> QWidget * { return new UrunTeslimatPage; }},
        {QStringLiteral("KontrolluSevkStokFisPage"),
         [](const Json &a) -> QWidget * { return KontrolluSevkStokFisPage::argumanlardan(a); }},
        {QStringLiteral("KontrolluSevkStokFisIrsaliyeKontrolPage"),
         [](const Json &a) -> QWidget * { return KontrolluSevkStokFisIrsaliyeKontrolPage::argumanlardan(a); }},
        {QStringLiteral("KontrolluSevkSiparisPage"),
         [](const Json &a) -> QWidget * { return KontrolluSevkSiparisPage::argumanlardan(a); }},
        // The stock of a warehouse (the route's "DepoListePage") and the warehouse picker.
        {QStringLiteral("DepoListePage"), [](const Json &) -> QWidget * { return new depo_stok_liste::DepoListePage; }},
        {QStringLiteral("DepoSecimListesiPage"), [](const Json &) -> QWidget * { return new depo_liste::DepoListePage; }},
        {QStringLiteral("DepoTransferiPage"), [](const Json &a) -> QWidget * { return DepoTransferiPage::argumanlardan(a); }},
        {QStringLiteral("KarislanacakTalepFisleriPage"), [](const Json &) -> QWidget * { return new KarislanacakTalepFisleriPage; }},
    };
    // The entries are merged into the shared table, not assigned to it, because the production
    // pages are added by a second function below and an assignment would drop whatever was
    // registered before. A range insert into a standard map with unique keys leaves a present key
    // as it is, so a second "SyncPage" would not replace the first maker. The makers capture
    // nothing, so their copies stay usable after the local map is gone.
    QwSayfaTablosu::kurucular().insert(tablo.begin(), tablo.end());
}
} // namespace
// The macro defines a static object whose constructor calls the function, so the table is filled
// during static initialisation, for an executable before main. No QApplication exists at that
// point and a QWidget made then would abort the program, which is why the table holds makers and
// not pages. The order between source files is not fixed, so the function must not depend on
// static objects of another file being ready. The macro builds identifiers from the name it gets,
// so it needs the plain function name.
Q_CONSTRUCTOR_FUNCTION(sayfaTablosunuDoldur)

namespace {
// Production: the home, the recipe list, the recipe editor and its two windows.
void uretimSayfalariniKaydet()
{
    // Several makers here unpack the Json themselves and pass single fields to the constructor, so
    // the key strings are the contract with whoever opens the page: "satir", "baslik", "recete",
    // "deger", "kategori" and "ust". A misspelt key still compiles. KategorilerPage has a default:
    // {"deger": 3} opens it with 3, while arguments that yield no number open it with 1. The table
    // also carries pages outside production: KategorilerPage, KategoriEkleGuncellePage,
    // OzellikSetleriPage and UrunKategoriPage.
    const std::map<QString, QwSayfaTablosu::SayfaKurucu> tablo = {
        {QStringLiteral("UretimAnasayfaPage"), [](const Json &) -> QWidget * { return new UretimAnasayfaPage; }},
        {QStringLiteral("UretimReceteleriPage"), [](const Json &) -> QWidget * { return new UretimReceteleriPage; }},
        {QStringLiteral("UretimRaporlariPage"), [](const Json &) -> QWidget * { return new UretimRaporlariPage; }},
        {QStringLiteral("UretimReceteYonetimPage"),
         [](const Json &a) -> QWidget * { return new UretimReceteYonetimPage(UretimReceteYonetimArgs::argumanlardan(a)); }},
        {QStringLiteral("UretimReceteKalemDetayPage"),
         [](const Json &a) -> QWidget * { return new UretimReceteKalemDetayPage(QevAlan::deger(a, "satir")); }},
        {QStringLiteral("ReceteKullaniciDegiskenleriPage"),
         [](const Json &a) -> QWidget * { return new ReceteKullaniciDegiskenleriPage(QevAlan::deger(a, "baslik")); }},
        {QStringLiteral("UretimIhtiyacPage"),
         [](const Json &a) -> QWidget * { return new UretimIhtiyacPage(QevAlan::deger(a, "recete")); }},
        {QStringLiteral("UretimParametrePage"),
         [](const Json &a) -> QWidget * { return new UretimParametrePage(QevAlan::deger(a, "recete")); }},
        {QStringLiteral("UretimSatistanPage"), [](const Json &) -> QWidget * { return new UretimSatistanPage; }},
        {QStringLiteral("TopluUretimPage"), [](const Json &) -> QWidget * { return new TopluUretimPage; }},
        {QStringLiteral("UretimMaliyetlendirmePage"), [](const Json &) -> QWidget * { return new UretimMaliyetlendirmePage; }},
        {QStringLiteral("DigerMalzemeFisleriPage"), [](const Json &) -> QWidget * { return new DigerMalzemeFisleriPage; }},
        {QStringLiteral("MaliyetTurYonetimPage"), [](const Json &) -> QWidget * { return new MaliyetTurYonetimPage; }},
        {QStringLiteral("KategorilerPage"),
         [](const Json &a) -> QWidget * { return new KategorilerPage(int(QevAlan::tamSayiMetinDahil(a, "deger").value_or(1))); }},
        {QStringLiteral("KategoriEkleGuncellePage"),
         [](const Json &a) -> QWidget * {
             // The two values go in by position, "kategori" first and "ust" second. Both come from
             // the same QevAlan::deger call, so swapping them could compile without a word and
             // hand the page the wrong record. Neither key is checked here: for an absent one the
             // page receives whatever deger returns, and it has to tell the cases apart itself.
             return new KategoriEkleGuncellePage(QevAlan::deger(a, "kategori"), QevAlan::deger(a, "ust"));
         }},
        {QStringLiteral("OzellikSetleriPage"), [](const Json &) -> QWidget * { return new OzellikSetleriPage; }},
        {QStringLiteral("UrunKategoriPage"),
         [](const Json &a) -> QWidget * { return new UrunKategoriPage(QevAlan::deger(a, "kategori")); }},
    };
    // This adds to the same shared table as sayfaTablosunuDoldur, so the two key sets must stay
    // apart. A key used in both would not give two pages: in a standard map with unique keys the
    // entry inserted first stays and the later maker is dropped silently.
    QwSayfaTablosu::kurucular().insert(tablo.begin(), tablo.end());
}
} // namespace
// Static objects of one source file are constructed in the order they are defined, so this runs
// after sayfaTablosunuDoldur and before the three picker registrations below. The two tables share
// no key, so their relative order does not change the result; it would start to matter as soon as
// a key appeared in both.
Q_CONSTRUCTOR_FUNCTION(uretimSayfalariniKaydet)

namespace {
// Every customer picker is the customer list in its picking mode.
void musteriSeciciyiKaydet()
{
    // The business class receives a function instead of a page, so it can open the customer list
    // without naming the page class. The lookup happens at each call, not here, so
    // "MusteriListePage" need only be in the table by the time a picker opens. The nested braces
    // build an object with one key: a call with 2 passes {"mod": 2}, which
    // MusteriListePage::argumanlardan then receives. The widget is returned as a QObject, so a
    // caller that wants to show it must cast it back. A failed lookup gives null, the case Lumar
    // also checks for after its own lookups.
    BllCariKart::setMusteriListeSayfasiKurucu([](int mod) -> QObject * {
        return QwSayfaTablosu::sayfa(QStringLiteral("MusteriListePage"), Json{{"mod", mod}});
    });
}
} // namespace
// Only the function is handed over at load time. Calling it here would already create a widget,
// which is not possible before the QApplication exists. The lambda captures nothing, so it holds
// no reference to a local that ends with musteriSeciciyiKaydet.
Q_CONSTRUCTOR_FUNCTION(musteriSeciciyiKaydet)

namespace {
// The item picker of an exchange cylinder: the item list picking one item, its filter preset.
void tupStokSeciciyiKaydet()
{
    // The three keys are read by the StokListePage maker in the first table, through
    // StokListeArgumanlari::argumanlardan, so a rename has to be made in both places. The first
    // two values are fixed for this picker, and only the filter comes from the caller. The filter
    // is nested whole under its own key and not merged with the others: a filter {"x": 1} gives
    // {"cokluSecimModu": false, "sayfaModu": 1, "filtreParametreleri": {"x": 1}}, so a field
    // inside it cannot override the two fixed settings.
    BllTupKimlikKarti::setStokListeSayfasiKurucu([](const Json &filtre) -> QObject * {
        return QwSayfaTablosu::sayfa(QStringLiteral("StokListePage"),
                                     Json{{"cokluSecimModu", false}, {"sayfaModu", 1}, {"filtreParametreleri", filtre}});
    });
}
} // namespace
// Like the other registrations, this runs as the constructor of a static object. An exception
// leaving it would end in std::terminate before the program could show or log a failure, so these
// functions should stay limited to storing makers. Work that can fail, such as reading settings or
// opening files, belongs after start-up.
Q_CONSTRUCTOR_FUNCTION(tupStokSeciciyiKaydet)

namespace {
// The item area's serial/lot and variant pick pages, made from the page table.
void seriLotSayfalariniKaydet()
{
    // The function takes five values but forwards four. The last parameter has no name because
    // this page is not given it; it has to stay in the list so that the lambda can be called the
    // way the setter's function type expects. The three Json parameters in the middle have the
    // same type, so the compiler would not notice if their order here drifted from the order in
    // which BllViewStokKarti passes them.
    BllViewStokKarti::setSeriLotListePageKurucu(
        [](int mod, const Json &stok, const Json &varyantIdleri, const Json &liste, const Json &) -> QObject * {
            // Starting from an explicit object and assigning by key keeps each value whole under
            // its name, whatever its shape. A nested brace list, as the pickers above use, decides
            // between object and array by looking at its elements, which is harder to follow with
            // this many values passed in from outside.
            Json a = Json::object();
            // The number is passed on unchanged and without a range check, so the caller and
            // SeriLotListePage have to agree on its meaning.
            a["mod"] = mod;
            // The key is set even when the caller passes a null value. The page therefore finds
            // "stok" present and null, not absent, and must treat the two alike if it also opens
            // from places that leave the key out.
            a["stok"] = stok;
            // Only this maker sends "varyantIdleri". The hit list registered below gets no such
            // key, so code shared by the two pages cannot count on it.
            a["varyantIdleri"] = varyantIdleri;
            // The list goes along even when it is empty, so an empty selection and a missing one
            // remain different for the page.
            a["liste"] = liste;
            // The page is made through the table and not with new, so a picker opened from the
            // item area and a page opened by name go through the same maker and read their
            // arguments in the same way. The price is that the link is a string: renaming the key
            // in the first table without changing it here still compiles, and the lookup then
            // finds no maker when the picker opens.
            return QwSayfaTablosu::sayfa(QStringLiteral("SeriLotListePage"), a);
        });
    // This second setter takes a shorter function: a mode and a list, with no item and no variant
    // ids. The two setters are independent, so registering one does not make the other usable, and
    // both must have run before the item area opens these pages.
    BllViewStokKarti::setBulunanSeriLotVaryantListesiPageKurucu([](int mod, const Json &liste) -> QObject * {
        // A new object is built on each call, so arguments from an earlier opening cannot leak
        // into the next one. With mode 2 and an empty list the page receives {"liste": [], "mod":
        // 2}.
        Json a = Json::object();
        // The list is passed on as it is, without a check for an empty one; whether there is
        // anything to choose from is for the caller or the page to decide.
        a["liste"] = liste;
        // This uses the same key name as the serial/lot picker above, but the value goes to a
        // different page class, which reads it in its own argumanlardan. The order of the two
        // assignments does not matter, because the page looks values up by key.
        a["mod"] = mod;
        // The new page comes back as a plain QObject and nothing here keeps a pointer to it, so
        // the caller has to place it or delete it. A null result means that the table produced no
        // page, and it must be checked before the cast to a widget.
        return QwSayfaTablosu::sayfa(QStringLiteral("BulunanSeriLotVaryantListesiPage"), a);
    });
}
} // namespace
// This is the last of the five registrations in this source file, so both page tables and the
// other pickers are in place once it has run. A new registration needs its own function with a
// name of its own, since the macro derives the names of its helper type and object from it. It
// must also be followed by its own macro line: without that line the function is never called, and
// the gap shows only when someone opens the page.
Q_CONSTRUCTOR_FUNCTION(seriLotSayfalariniKaydet)
