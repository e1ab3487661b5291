// The keys of the operation-rights tab, in the order of their controls, and the fixed
// tables of the screen.
#include "classes/static.h"
#include "personelyetkipage.h"

// Builds the label as text, then ek, then the optional second key with a closing parenthesis. The
// opening parenthesis has to come from ek: ek " (" with ekAnahtar "satir" gives "<etiket text>
// (<satir text>)". With ceviri off, etiket is shown as written, read as UTF-8.
QString PersonelYetkiPage::Alan::etiketMetni() const
{
    QString m = ceviri ? Static::getLangData(etiket) : QString::fromUtf8(etiket);
    m += QString::fromUtf8(ek);
    if (ekAnahtar)
        m += Static::getLangData(ekAnahtar) + QLatin1Char(')');
    return m;
}

// Pairs of document code and Turkish display name, kept in a vector rather than a map so that the
// written order is preserved. The table is built on the first call and the returned reference
// stays valid for the rest of the run.
const std::vector<std::pair<const char *, const char *>> &PersonelYetkiPage::belgeTurleri()
{
    static const std::vector<std::pair<const char *, const char *>> t = {
        {"SAS", "Satınalma Siparişi"},
        {"SAI", "Satınalma İrsaliyesi"},
        {"SAII", "Satınalma İade İrsaliyesi"},
        {"SAF", "Satınalma Faturası"},
        {"SAIF", "Satınalma İade Faturası"},
        {"SSS", "Satış Siparişi"},
        {"PSII", "Parekende Satış İade İrsaliyesi"},
        {"TSII", "Toptan Satış İade İrsaliyesi"},
        {"PSI", "Perakende Satış İrsaliyesi"},
        {"TSI", "Toptan Satış İrsaliyesi"},
        {"PSIF", "Perakende Satış İade Faturası"},
        {"TSIF", "Toptan Satış İade Faturası"},
        {"PSF", "Perakende Satış Faturası"},
        {"TSF", "Toptan Satış Faturası"},
        {"EFAT", "E Fatura"},
        {"EAF", "E Arşiv"},
        {"IRS", "E İrsaliye"},
        {"NT", "Nakit Tahsilat"},
        {"NO", "Nakit Ödeme"},
        {"KKF", "Kredi Kartı Fişi"},
        {"FKKF", "Firma Kredi Kartı Fişi"},
        {"CT", "Çek Girişi"},
        {"ST", "Senet Girişi"},
        {"FF", "Fire Fişi"},
        {"SF", "Sarf Fişi"},
        {"UGF", "Üretimden Giriş Fişi"},
        {"SFF", "Sayım Fazlası Fişi"},
        {"SEF", "Sayım Eksiği Fişi"},
    };
    return t;
}

// Builds the field table on the first call and returns the same vector afterwards, so pointers and
// references to its entries stay valid. Position in the vector is meaningful: moving a line here
// moves its control.
const std::vector<PersonelYetkiPage::Alan> &PersonelYetkiPage::alanlar()
{
    using T = Tur;
    // The lambda runs once, as the initialiser of the static; its helpers exist only while the
    // table is being filled.
    static const std::vector<Alan> a = [] {
        std::vector<Alan> v;
        const char *sekme = "";
        const char *baslik = "";
        const char *bolum = "";
        // Sets the tab, heading and section that the following rows are stamped with. The helpers
        // below capture these three by reference, so a grup call affects only the rows added after
        // it, up to the next grup call.
        auto grup = [&](const char *s, const char *b, const char *bl) {
            sekme = s;
            baslik = b;
            bolum = bl;
        };
        // A choice over GENEL_ONAY_TURLERI, labelled by a translation key.
        auto onay = [&](const char *k, const char *e, bool ceviri = true, const char *ek = "") {
            // With ceviri false, e is the finished Turkish text and not a translation key. Alan is
            // filled by position, so a new member in the middle of the struct would shift the
            // values in every row here.
            v.push_back(Alan{sekme, baslik, bolum, k, T::Secim, e, ceviri, ek, nullptr, "GENEL_ONAY_TURLERI"});
        };
        // A choice whose list the caller names; otherwise like onay, but without a label suffix.
        auto secim = [&](const char *k, const char *e, const char *liste, bool ceviri = true) {
            v.push_back(Alan{sekme, baslik, bolum, k, T::Secim, e, ceviri, "", nullptr, liste});
        };
        // The general form for the other control types. liste stays null for types that need no
        // list, such as plain text, phone, rate or number.
        auto alan = [&](const char *k, T tur, const char *e, bool ceviri, const char *liste = nullptr) {
            v.push_back(Alan{sekme, baslik, bolum, k, tur, e, ceviri, "", nullptr, liste});
        };

        grup("Belge Yetki", "Kullanıcı Özellik", "KULLANICI_OZELLIK");
        alan("MAIL", T::Metin, "Kullanıcı Mail", false);
        alan("TELEFON", T::Telefon, "Kullanıcı Telefon", false);

        grup("Belge Yetki", "belge_yetki", "BELGE_YETKI");
        // The three discount levels share one translation key and differ only by the suffix: the
        // second row reads as the siparis_isk text followed by " 2".
        onay("SIPARIS_INDIRIM1", "siparis_isk", true, " 1");
        onay("SIPARIS_INDIRIM2", "siparis_isk", true, " 2");
        onay("SIPARIS_INDIRIM3", "siparis_isk", true, " 3");
        onay("IRSALIYE_INDIRIM1", "irsaliye_isk", true, " 1");
        onay("IRSALIYE_INDIRIM2", "irsaliye_isk", true, " 2");
        onay("IRSALIYE_INDIRIM3", "irsaliye_isk", true, " 3");
        onay("FATURA_INDIRIM1", "fatura_isk", true, " 1");
        onay("FATURA_INDIRIM2", "fatura_isk", true, " 2");
        onay("FATURA_INDIRIM3", "fatura_isk", true, " 3");
        alan("SIPARIS_MAX_ISKONTO_ORAN", T::Oran, "siparis_max_iskonto_oran", true);
        alan("IRSALIYE_MAX_ISKONTO_ORAN", T::Oran, "irsaliye_max_iskonto_oran", true);
        alan("FATURA_MAX_ISKONTO_ORAN", T::Oran, "fatura_max_iskonto_oran", true);
        // The per-line limits reuse the label keys of the three document limits above and are told
        // apart by the added "(satir text)". std::pair deduces const char * for both halves, so
        // keys of different lengths still give one common type for the loop's list.
        for (const auto &[k, e] : {std::pair{"SIPARIS_MAX_ISKONTO_ORAN_SATIR", "siparis_max_iskonto_oran"},
                                   std::pair{"IRSALIYE_MAX_ISKONTO_ORAN_SATIR", "irsaliye_max_iskonto_oran"},
                                   std::pair{"FATURA_MAX_ISKONTO_ORAN_SATIR", "fatura_max_iskonto_oran"}})
            v.push_back(Alan{sekme, baslik, bolum, k, T::Oran, e, true, " (", "satir"});
        secim("SIPARIS_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", "sip_isk_asilinca", "ISKONTO_ASIM_TURLERI");
        // Written out in full because secim has no parameter for the member after the list name.
        // These two rows set it to 2, while the order row above leaves it at its default, so the
        // three can't be merged into one loop as they stand.
        for (const auto &[k, e] : {std::pair{"IRSALIYE_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", "irs_isk_asilinca"},
                                   std::pair{"FATURA_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", "fat_isk_asilinca"}})
            v.push_back(Alan{sekme, baslik, bolum, k, T::Secim, e, true, "", nullptr, "ISKONTO_ASIM_TURLERI", 2});
        onay("SIPARIS_FIYAT_DEGISTIR", "sip_birim_fiyat_yetki");
        onay("IRSALIYE_FIYAT_DEGISTIR", "irs_birim_fiyat_yetki");
        onay("FATURA_FIYAT_DEGISTIR", "fat_birim_fiyat_yetki");
        onay("GENISLETILMIS_ISKONTO", "gensiletilmis_isk");
        onay("SIPARIS_ONAYLAMA", "sip_onaylama_yetki");
        onay("IRSALIYE_ONAYLAMA", "irs_onaylama_yetki");
        onay("FATURA_ONAYLAMA", "fat_onaylama_yetki");
        onay("TRANSFER_ONAYLAMA", "transfer_onaylama_yetki");
        onay("TAHSILAT_ONAYLAMA", "tahsilat_onaylama_yetki");
        onay("SATIS_IADE", "satis_iade_yetki");
        onay("SATIN_ALMA_IADE", "satinalma_iade_yetki");
        onay("ODEME", "odeme_yetki");
        onay("KDV_ORANI_DEGISTIRME", "kdv_orani_yetki");
        onay("FIYATI_OLMAYAN_URUNLERI_LISTEYE_EKLEYEBILSIN", "bedelsiz_satis_yetki");
        onay("SIPARISTE_KISMI_SEVKIYAT", "sipariste_kısmi_sevkiyat");
        onay("PERAKENDE_MALIYET", "perakende_maliyet_gorebilme");
        // Overrides the section for this row and the next: they are drawn under the belge_yetki
        // heading but belong to KULLANICI_OZELLIK, the section of the mail and phone fields. The
        // nullopt is only there to reach the last member, which is set to 0.
        v.push_back(Alan{sekme, baslik, "KULLANICI_OZELLIK", "SIPARIS_ONAY_DURUMU", T::Secim, "siparis_durumu", true, "",
                         nullptr, "SIPARIS_TURLERI", std::nullopt, 0});
        v.push_back(Alan{sekme, baslik, "KULLANICI_OZELLIK", "SIPARIS_REZERVE_DURUMU", T::Secim, "siparis_rezerve_durumu",
                         true, "", nullptr, "SIPARIS_REZERVE_TURLERI"});
        onay("BELGE_FIYAT_GOR", "Satış eylemlerinde birim fiyat ve toplam alanları gösterilsin", false);
        onay("BELGE_ACIKLAMA_ZORUNLU", "zorunlu_belge_aciklama");
        onay("PROMOSYON_VEREBILSIN", "promosyon_verebilsin");
        onay("KAMPANYA_UYGULAYABILSIN", "kampanya_uygulayabilsin");
        onay("TOPLU_FIYAT_GUNCELLEYEBILSIN", "toplu_fiyat_guncelleyebilsin");
        onay("TOPLU_KDV_GUNCELLEYEBILSIN", "toplu_kdv_guncelleyebilsin");
        secim("OP_TYPE", "belge_turu", "BELGE_TURLERI");
        onay("TUM_SIPARISLERI_GOREBILSIN", "Tüm Siparişleri Görebilsin", false);
        onay("TUM_IRSALIYELERI_GOREBILSIN", "Tüm İrsaliyeleri Görebilsin", false);
        onay("TUM_FATURALARI_GOREBILSIN", "Tüm Faturaları Görebilsin", false);
        onay("BELGE_KURU_GUNCELLEYEBILSIN", "Belge Döviz Kurunu Güncelleyebilsin", false);
        onay("LOCALDEKI_BELGEYI_DUZELTEBILSIN", "Localdeki belgeleri düzenleyebilsin", false);
        // This row and the next choose from the same ODEME_PLANLARI list but keep separate keys,
        // so a plan allowed in one is not thereby allowed in the other.
        alan("YETKILI_ODEME_PLANLARI", T::CokluListe, "Yetkili Ödeme Planları", false, "ODEME_PLANLARI");
        alan("YETKILI_ODEME_PLANLARI_TAHSILAT_ODEME", T::CokluListe, "Yetkili Ödeme Planları (Tahsilat & Ödeme)", false,
             "ODEME_PLANLARI");
        alan("TAHSILAT_ODEME_YETKILERI", T::CokluListe, "Tahsilat - ödeme yetkileri", false, "TAHSILAT_ODEME");
        // These two span the whole width, under the section.
        grup("Belge Yetki", "", "BELGE_YETKI");
        // Only the heading is empty here; the section is still BELGE_YETKI, so both rows belong
        // with the other document rights.
        alan("YETKILI_KASA_LISTESI", T::Kasa, "Yetkili Kasalar", false, "KASALAR");
        alan("YETKILI_BANKA_HESAPLARI", T::CokluListe, "Yetkili Banka Hesapları", false, "BANKA_HESAPLARI");

        // The next three groups share the tab name "Malzeme Yetki" and change heading and section,
        // so one tab carries the rights of three sections.
        grup("Malzeme Yetki", "malzeme_yetki", "MALZEME_YETKI");
        secim("SADECE_KENDI_STOKLARINI_GOREBILSIN", "negatif_malzeme_satisi_engellensin", "AKTIFLIK_TURLERI_UYARI");
        secim("SIPARISTE_NEGATIF_SEVIYE_KONTROLU", "sipariste_negatif_seviye_kontrolu", "EVET_HAYIR_LISTE");
        secim("SIPARISTE_NEGATIF_SEVIYE_KONTROLU_KENDI_AMBARI",
              "sipariste_negatif_seviye_kontrolu_kendi_ambarindan_yapilacak", "EVET_HAYIR_LISTE");
        onay("SATIS_FIYATLARI", "tanimli_satis_fiyatlarini_gorsun");
        onay("SATIN_ALMA_FIYATLARI", "tanimli_satinalma_fiyatlarini_gorsun");
        onay("SON_SATIS_FIYATLARI", "son_satis_fiyatlarini_gorsun");
        onay("SON_SATIN_ALMA_FIYATLARI", "son_satinalma_fiyatlarini_gorsun");
        onay("MALIYET_ALTINDA_SATAMASIN", "Maliyet Fiyatı Altında Satış Yapamasın", false);
        onay("KENDI_FIYATLARINI_GORSUN", "Sadece Kendi Son Satış-Satınalma Fiyatlarını Görsün", false);
        // Same tab, new section: from here to the next grup call the keys belong to URETIM_YETKI.
        grup("Malzeme Yetki", "uretim_yetki", "URETIM_YETKI");
        onay("RECETE_OLUSTURABILSIN", "recete_olusturabilsin");
        onay("MALZEME_FISI_OLUSTURABILSIN", "malzeme_fisi_olusturabilsin");
        onay("MALIYET_GOREBILSIN", "maliyet_gorebilsin");
        onay("RECETE_GOREBILSIN", "receteyi_gorebilsin");
        alan("RECETE_YETKI_KODU", T::Metin, "Recete Yetki Kodu", false);
        grup("Malzeme Yetki", "ambar_yetki", "AMBAR_YETKI");
        onay("DEPO_TRANSFERI", "depo_transferi");
        alan("YETKILI_DEPOLAR", T::CokluMetin, "yetkili_depolar", true, "DEPOLAR");
        onay("YETKILI_DEPO_STOKLARINI_GOREBILSIN", "depo_stoklarini_gorebilsin");
        onay("SAYIM", "sayim");
        // Filled by hand for the same reason as SIPARIS_ONAY_DURUMU: the last member is 0, and the
        // one before it must be given explicitly as nullopt because the initialiser is positional.
        v.push_back(Alan{sekme, baslik, bolum, "DEPO_TRANSFER_GIRIS_AMBAR_DURUMU", T::Secim, "Giriş ambar durumu", false,
                         "", nullptr, "DEPO_TRANSFER_AMBAR_DURUM", std::nullopt, 0});

        // The section string is also a node name in the rights tree:
        // PersonelYetkiPage::onTanimliCariGetir reads CARI_YETKI under YETKI_ROOT. Renaming it
        // here alone would separate the control from the saved value.
        grup("Cari Yetki", "cari_yetki", "CARI_YETKI");
        onay("CARI_BAKIYELERINI_GOREBILSIN", "cari_bakiyelerini_gorebilsin");
        onay("CARI_RISK_VADE_TUTARINI_GOREBILSIN", "cari_risk_vade_tutarlarini_gorebilsin");
        onay("NAKIT_TAHSILAT_TARIH_SECEBILSIN", "Nakit Tah. Tarih Seçimi", false);
        onay("KREDI_TAHSILAT_TARIH_SECEBILSIN", "Kredi Tah. Tarih Seçimi", false);
        onay("KONUM_DISI_ISLEM", "Konum dışı işlem yapabilsin mi?", false);
        alan("KONUM_YARICAPI", T::Sayi, "konum_yaricapi", true);
        secim("CARI_KAYIT_SECENEGI", "Cari Kayıt Seçeneği", "CARI_KAYIT_TURLERI", false);
        alan("BARKOD", T::Metin, "cari_barkod", true);
        // The same key is read by onTanimliCariGetir to look up the customer record for display,
        // so both places must keep the same spelling.
        alan("ON_TANIMLI_CARI_ID", T::Cari, "on_tanimli_cari", true);
        onay("BILGILENDIRME_SMS_GONDEREBILSIN", "Müşteri Bilgilendirme Sms'i gönderebilsin", false);

        // The section is plain NIVRO, without the _YETKI ending that most of the others carry;
        // heading and section are independent strings.
        grup("Nivro Yetki", "nivro_yetki", "NIVRO");
        onay("DEGISIM_TUPU_ISLEMI_YAPABILSIN", "degisim_tupu_ekleyebilsin");
        alan("TKK_ALAN_YETKI_LIST", T::CokluMetin, "nivro_tupkimlik_izinleri", true, "TKK_ALANLARI");
        onay("TUP_MUAYENE_YAPABILSIN", "tup_muayene_yapabilsin");
        onay("TUP_SAHIBI_DEGISTIREBILSIN", "tup_sahibi_degistirebilsin");
        onay("DEPOMDAKI_TUPLER_LISTEYE_EKLEYEBILSIN", "Deposundaki tüpleri listeye ekleyebilsin(Çoklu seçim)", false);
        onay("MUSTERI_TUPLER_LISTEYE_EKLEYEBILSIN", "Müşterideki tüpleri listeye ekleyebilsin(Çoklu seçim)", false);
        onay("TUP_DURUMUNU_MANUEL_DEGISTIREBILSIN", "Fiş işlemlerinde tüp durumunu değiştirebilsin", false);
        onay("TUP_KIMLIK_KARTI_GAZ_KULLANIM_SILEBILSIN", "Tüp kimlik kartı, gaz kullanım detayı silebilsin", false);
        // The finished vector becomes the static itself; nothing adds to it later, as callers get
        // it as const.
        return v;
    }();
    return a;
}
