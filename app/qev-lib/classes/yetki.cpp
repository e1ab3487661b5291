/*
 * Builds the tree of a user's rights, a full set of defaults with the tree saved in the local
 * store laid over it, and answers questions from it. Readers of the saved rights share one merged
 * tree, built again when the store's version moves; the document settings are kept per kind under
 * the same version. The page list is a separate state of the process: after filling `sayfalar`,
 * `sayfaEkleGuncelleYetkileriniAyarla` must run to turn the pages into the map of add and update
 * rights, and `unut` puts both back. An instance also holds a tree of its own, which those readers
 * do not consult.
 */
#include "yetki.h"

#include "ortak.h"
#include "qevalan.h"
#include "qevlocalstorage.h"
#include "static.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

// The page list and the map computed from it. Changing the first does not recompute the second.
struct Durum
{
    Json sayfalar = Json::array();
    Json ekleGuncelle;
};

// In this map 1 means allowed and 2 denied, so a reader must compare with 1 and not test for
// non-zero. The keys are the names in the `haklar` table of `sayfaEkleGuncelleYetkileriniAyarla`;
// a right added there belongs here too.
Json tumuIzinli()
{
    return Json{{"Fatura", 1},          {"Siparis", 1},         {"Irsaliye", 1},    {"Tahsilat", 1},
                {"Teklif", 1},          {"MusteriEkle", 1},     {"MusteriGuncelle", 1},
                {"MalzemeEkle", 1},     {"MalzemeGuncelle", 1}, {"MusteriRaporlar", 1}};
}

Durum &durum()
{
    // Made at the first call, so everything counts as allowed until the pages have been evaluated.
    static Durum d{Json::array(), tumuIzinli()};
    return d;
}

// The document codes of the number templates, in the order the rights screen lists them.
constexpr std::array<const char *, 28> kSablonKodlari = {
    "SAS", "SAI", "SAII", "SAF", "SAIF", "SSS", "PSII", "TSII", "PSI", "TSI", "PSIF", "TSIF", "PSF", "TSF",
    "EFAT", "EAF", "IRS", "NT", "NO", "KKF", "FKKF", "CT", "ST", "FF", "SF", "UGF", "SFF", "SEF"};

Json kullaniciOzellik()
{
    Json j = Json::object();
    j["HARITA_RENK"] = "#cc0000";
    j["HARITA_ICON"] = "";
    j["HARITA_YANDEX_JS_API_KEY"] = "";
    j["SIPARIS_ONAY_DURUMU"] = 0;
    j["SIPARIS_REZERVE_DURUMU"] = 0;
    j["MAIL"] = "";
    j["TELEFON"] = "";
    return j;
}

Json numaraSablonuString()
{
    Json j = Json::object();
    for (const char *kod : kSablonKodlari)
        j[kod] = "";
    return j;
}

Json numaraSablonu()
{
    Json j = Json::object();
    // Goes by position: indexes 0 to 20 get a numeric entry, the last seven codes (CT to SEF) have
    // just the text one. A code inserted among the first 21 pushes FKKF out of this object, so new
    // codes go at the end or the bound moves with them.
    for (size_t i = 0; i < 21; ++i) // SAS to FKKF
        j[kSablonKodlari[i]] = 0;
    j["EIRS_AF"] = 0;
    return j;
}

Json belgeYetki()
{
    static constexpr std::array<const char *, 3> turler = {"SIPARIS", "FATURA", "IRSALIYE"};
    // Writes one default under each of the three document prefixes: "_ONAYLAMA" gives
    // SIPARIS_ONAYLAMA, FATURA_ONAYLAMA and IRSALIYE_ONAYLAMA. `belgeYetkiAyarlariOku` puts its
    // keys together the same way and reads them with `at`, which throws on a missing key, so the
    // suffixes it uses must keep a default here.
    auto her = [](Json &j, const char *sonek, const Json &deger) {
        for (const char *tur : turler)
            j[std::string(tur) + sonek] = deger;
    };
    Json j = Json::object();
    j["GENISLETILMIS_ISKONTO"] = 0;
    for (const char *tur : turler)
        for (const char *n : {"1", "2", "3"})
            j[std::string(tur) + "_INDIRIM" + n] = 0;
    her(j, "_FIYAT_GOR", 0);
    j["BELGE_FIYAT_GOR"] = 1;
    j["SATIS_IADE"] = 0;
    j["SATIN_ALMA_IADE"] = 0;
    her(j, "_MAX_ISKONTO_ORAN", 0.0);
    her(j, "_MAX_ISKONTO_ORAN_SATIR", 0.0);
    // 1 the operation is blocked, 2 it is sent for approval, 3 it goes on.
    her(j, "_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", 1);
    her(j, "_ONAYLAMA", 0);
    j["TRANSFER_ONAYLAMA"] = 0;
    j["TAHSILAT_ONAYLAMA"] = 0;
    her(j, "_FIYAT_DEGISTIR", 0);
    j["ODEME"] = 0;
    j["KDV_ORANI_DEGISTIRME"] = 0;
    j["FIYATI_OLMAYAN_URUNLERI_LISTEYE_EKLEYEBILSIN"] = 0;
    j["SIPARISTE_KISMI_SEVKIYAT"] = 1;
    // These lists are JSON arrays, whereas YETKILI_DEPOLAR in `ambarYetki` and TKK_ALAN_YETKI_LIST
    // in `nivroYetki` default to text; a reader has to handle each in its own form.
    j["YETKILI_KASA_LISTESI"] = Json::array();
    j["YETKILI_BANKA_HESAPLARI"] = Json::array();
    j["YETKILI_ODEME_PLANLARI"] = Json::array();
    j["YETKILI_ODEME_PLANLARI_TAHSILAT_ODEME"] = Json::array();
    // Collections (positive) and payments (negative) the user may enter.
    j["TAHSILAT_ODEME_YETKILERI"] = Json::array({1, 2, 3, 4});
    j["BELGE_ACIKLAMA_ZORUNLU"] = 0;
    j["PROMOSYON_VEREBILSIN"] = 0;
    // Direction of the documents started from the customer lists: 1 sales, 2 purchase,
    // 0 asked each time.
    j["OP_TYPE"] = 1;
    j["KAMPANYA_UYGULAYABILSIN"] = 1;
    j["TOPLU_FIYAT_GUNCELLEYEBILSIN"] = 0;
    j["TOPLU_KDV_GUNCELLEYEBILSIN"] = 0;
    j["TUM_SIPARISLERI_GOREBILSIN"] = 0;
    j["TUM_IRSALIYELERI_GOREBILSIN"] = 0;
    j["TUM_FATURALARI_GOREBILSIN"] = 0;
    j["BELGE_KURU_GUNCELLEYEBILSIN"] = 0;
    j["LOCALDEKI_BELGEYI_DUZELTEBILSIN"] = 1;
    // May see the cost in retail sale; with a default here a saved value survives the
    // next load of the tree.
    j["PERAKENDE_MALIYET"] = 0;
    return j;
}

Json uretimYetki()
{
    return Json{{"MALZEME_FISI_OLUSTURABILSIN", 1},
                {"RECETE_OLUSTURABILSIN", 1},
                {"MALIYET_GOREBILSIN", 1},
                {"RECETE_GOREBILSIN", 1},
                {"RECETE_YETKI_KODU", ""}};
}

Json malzemeYetki()
{
    return Json{{"SADECE_KENDI_STOKLARINI_GOREBILSIN", 0},
                {"SIPARISTE_NEGATIF_SEVIYE_KONTROLU", 0},
                {"SIPARISTE_NEGATIF_SEVIYE_KONTROLU_KENDI_AMBARI", 0},
                {"SATIS_FIYATLARI", 1},
                {"SATIN_ALMA_FIYATLARI", 1},
                {"SON_SATIS_FIYATLARI", 1},
                {"SON_SATIN_ALMA_FIYATLARI", 1},
                {"MALIYET_ALTINDA_SATAMASIN", 0},
                {"KENDI_FIYATLARINI_GORSUN", 0}};
}

Json cariYetki()
{
    return Json{{"BARKOD", ""},
                {"CARI_BAKIYELERINI_GOREBILSIN", 1},
                {"CARI_RISK_VADE_TUTARINI_GOREBILSIN", 1},
                {"NAKIT_TAHSILAT_TARIH_SECEBILSIN", 0},
                {"KREDI_TAHSILAT_TARIH_SECEBILSIN", 0},
                {"CARI_KAYIT_SECENEGI", 0},
                {"KONUM_DISI_ISLEM", 1},
                {"KONUM_DISI_ISTISNA_MODULLERI", Json::array()},
                {"KONUM_YARICAPI", 500.0},
                {"ON_TANIMLI_CARI_ID", -1},
                {"BILGILENDIRME_SMS_GONDEREBILSIN", 1}};
}

Json ambarYetki()
{
    return Json{{"DEPO_TRANSFERI", 0},
                {"YETKILI_DEPOLAR", ""},
                {"YETKILI_DEPO_STOKLARINI_GOREBILSIN", 0},
                {"SAYIM", 0},
                {"DEPO_TRANSFER_GIRIS_AMBAR_DURUMU", 0}};
}

Json nivroYetki()
{
    // The value is the two-character text "[]", not an empty array: it has to be parsed before it
    // can be walked.
    return Json{{"TKK_ALAN_YETKI_LIST", "[]"},
                {"DEGISIM_TUPU_ISLEMI_YAPABILSIN", 1},
                {"TUP_MUAYENE_YAPABILSIN", 0},
                {"TUP_SAHIBI_DEGISTIREBILSIN", 0},
                {"DEPOMDAKI_TUPLER_LISTEYE_EKLEYEBILSIN", 0},
                {"MUSTERI_TUPLER_LISTEYE_EKLEYEBILSIN", 0},
                {"TUP_DURUMUNU_MANUEL_DEGISTIREBILSIN", 1},
                {"TUP_KIMLIK_KARTI_GAZ_KULLANIM_SILEBILSIN", 0}};
}

} // namespace

Yetki::Yetki() : m_agac(varsayilanAgac()) {}

// Made anew at each call, so the caller owns the result and may lay saved values over it. The
// rights proper sit under YETKI_ROOT; the user's properties and the number templates stand beside
// it, out of reach of `kayitliBolum`, `kayitliTamSayi` and `hakVar`.
Json Yetki::varsayilanAgac()
{
    Json kok = Json::object();
    kok["BELGE_YETKI"] = belgeYetki();
    kok["URETIM_YETKI"] = uretimYetki();
    kok["KULLANICI_BILDIRIM_BILGILERI"] = Json{{"MAIL", ""}, {"MAIL_SIFRE", ""}};
    kok["MALZEME_YETKI"] = malzemeYetki();
    kok["CARI_YETKI"] = cariYetki();
    kok["AMBAR_YETKI"] = ambarYetki();
    kok["NIVRO"] = nivroYetki();

    Json agac = Json::object();
    agac["KULLANICI_OZELLIK"] = kullaniciOzellik();
    agac["NUMARA_SABLONU_STRING"] = numaraSablonuString();
    agac["NUMARA_SABLONU"] = numaraSablonu();
    agac["YETKI_ROOT"] = std::move(kok);
    return agac;
}

// Changes this instance's tree alone; neither the local store nor the shared tree of
// `kayitliAgacOnbellek` is written.
Json &Yetki::personelOzellikAyarla(const Json &ozellik) { return Ortak::propertyAta(m_agac, ozellik); }

// The reference is to the one shared tree, whose contents are replaced when a later call finds a
// new version. A caller that needs the values to stay put takes the copy of `kayitliAgac`.
const Json &Yetki::kayitliAgacOnbellek()
{
    // The tree is read on every line added, price shown and menu drawn: it is parsed and
    // laid over the defaults again only when the local store has changed.
    static quint64 okunanSurum = 0;
    static Json agac;
    const quint64 surum = QevLocalStorage::surum();
    if (surum == okunanSurum)
        return agac;
    // Noted before the text is read, so an unreadable tree is parsed and warned about once per
    // version, not at every right asked for.
    okunanSurum = surum;
    // The defaults go in first, so each early return below leaves a complete tree and nothing of
    // the previous one remains.
    agac = varsayilanAgac();
    const QString metin = QevLocalStorage().getLocalStorage(QStringLiteral("yetki"));
    if (metin.isEmpty())
        return agac;
    // With exceptions turned off, bad text gives a discarded value, which the next test catches
    // together with valid JSON that is no object, such as a list.
    const Json kayitli = Json::parse(toStd(metin), nullptr, false);
    if (kayitli.is_discarded() || !kayitli.is_object()) {
        qWarning().noquote() << "Kayıtlı yetki ağacı okunamadı; varsayılan yetkiler kullanıldı.";
        return agac;
    }
    Ortak::propertyAta(agac, kayitli);
    return agac;
}

Json Yetki::kayitliAgac() { return kayitliAgacOnbellek(); }

Json Yetki::kayitliBolum(const std::string &bolum)
{
    return QevAlan::deger(QevAlan::deger(kayitliAgacOnbellek(), "YETKI_ROOT"), bolum);
}

// The user type from AUTH_ID. In this code 1 is the administrator and 3 a user whose rights are
// defined one by one. There is no value when nobody is signed in, the key is missing or its value
// is not a JSON integer (the text "1" does not count); comparing that empty result with 1 or 3
// gives false, so callers need no check of their own.
std::optional<qint64> Yetki::yetkiTuru()
{
    const std::optional<Json> &personel = QevLocalStorage::personel();
    if (!personel)
        return std::nullopt;
    auto it = personel->find("AUTH_ID");
    if (it == personel->end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

std::optional<qint64> Yetki::kayitliTamSayi(const std::string &bolum, const std::string &anahtar)
{
    return QevAlan::tamSayi(QevAlan::deger(QevAlan::deger(kayitliAgacOnbellek(), "YETKI_ROOT"), bolum), anahtar);
}

// The administrator passes whatever the tree holds; for the others the stored value must read as
// 1.
bool Yetki::depoTransferiYetkisi()
{
    // The stored value may be a number or its text.
    return QevAlan::tamSayiMetinDahil(kayitliBolum("AMBAR_YETKI"), "DEPO_TRANSFERI") == 1 || yetkiTuru() == 1;
}

// Granted when the value reads as exactly 1, so 2 is no grant. The user type is not looked at: an
// administrator gets no exception here, unlike in `depoTransferiYetkisi`.
bool Yetki::hakVar(const std::string &bolum, const std::string &anahtar)
{
    const Json &bolumu = QevAlan::deger(QevAlan::deger(kayitliAgacOnbellek(), "YETKI_ROOT"), bolum);
    return QevAlan::ondalik(bolumu, anahtar) == 1.0;
}

Json Yetki::belgeYetkiAyarlari(int kind) { return belgeYetkiAyarlariOnbellek(kind); }

// The reference stays good while other kinds are added, since a map does not move its entries, but
// ends when a call on the same thread finds a new store version and clears the map. Do not keep it
// across a write to the store.
const Json &Yetki::belgeYetkiAyarlariOnbellek(int kind)
{
    // Each thread keeps its own answers and the version they belong to. The user type is part of
    // an answer as well, so a changed type shows here once the version has moved.
    thread_local quint64 okunanSurum = 0;
    thread_local std::map<int, Json> ayarlar;
    const quint64 surum = QevLocalStorage::surum();
    if (surum != okunanSurum) {
        ayarlar.clear();
        okunanSurum = surum;
    }
    auto it = ayarlar.find(kind);
    if (it == ayarlar.end())
        it = ayarlar.emplace(kind, belgeYetkiAyarlariOku(kind)).first;
    return it->second;
}

// Three outcomes: type 1 may change everything, with a limit of 100; type 3 gets what the tree
// says for the kind of document; any other type, or none, may change nothing, with a limit of 0.
Json Yetki::belgeYetkiAyarlariOku(int kind)
{
    const auto tur = yetkiTuru();
    const bool yonetici = tur == 1;
    Json sonuc{{"BIRIM_FIYAT_DEGISTIR", yonetici},
               {"ISKONTO1_DEGISTIR", yonetici},
               {"ISKONTO2_DEGISTIR", yonetici},
               {"ISKONTO3_DEGISTIR", yonetici},
               {"MAX_ISKONTO_ORAN", yonetici ? 100.0 : 0.0},
               {"MAX_ISKONTO_SATIR", yonetici ? 100.0 : 0.0},
               {"MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN", 1}};
    if (tur != 3)
        return sonuc;

    std::string onek;
    // Four kinds share the order rights. A kind not named here leaves the result as it stands,
    // which for type 3 means nothing allowed.
    switch (kind) {
    case 1:
    case 4:
    case -1:
    case -99:
        onek = "SIPARIS";
        break;
    case 2:
        onek = "FATURA";
        break;
    case 3:
        onek = "IRSALIYE";
        break;
    default:
        return sonuc;
    }
    const Json &belge = QevAlan::deger(QevAlan::deger(kayitliAgacOnbellek(), "YETKI_ROOT"), "BELGE_YETKI");
    // For kind 2, "_INDIRIM1" reads FATURA_INDIRIM1. The value is returned as a copy.
    auto deger = [&](const char *sonek) { return belge.at(onek + sonek); };
    sonuc["BIRIM_FIYAT_DEGISTIR"] = QevAlan::ondalik(deger("_FIYAT_DEGISTIR")) == 1.0;
    sonuc["ISKONTO1_DEGISTIR"] = QevAlan::ondalik(deger("_INDIRIM1")) == 1.0;
    sonuc["ISKONTO2_DEGISTIR"] = QevAlan::ondalik(deger("_INDIRIM2")) == 1.0;
    sonuc["ISKONTO3_DEGISTIR"] = QevAlan::ondalik(deger("_INDIRIM3")) == 1.0;
    // The limits and the action on exceeding them are passed on as stored, while the four flags
    // above become true just for a value of 1.
    sonuc["MAX_ISKONTO_ORAN"] = deger("_MAX_ISKONTO_ORAN");
    sonuc["MAX_ISKONTO_SATIR"] = deger("_MAX_ISKONTO_ORAN_SATIR");
    sonuc["MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN"] = deger("_MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN");
    return sonuc;
}

// Splits the permitted ids by sign. The default list 1, 2, 3, 4 gives `tahsilat` true and `odeme`
// false; adding -1 would make `odeme` true.
Json Yetki::tahsilatOdemeYetkiGetir()
{
    Json sonuc{{"tahsilat", true}, {"odeme", true}, {"tahsilatListe", Json::array()}, {"odemeListe", Json::array()}};
    const Json agac = kayitliAgac();
    // Indexing a const tree does not create a missing key, so this path relies on the defaults
    // that `varsayilanAgac` puts there.
    const Json &verilen = agac["YETKI_ROOT"]["BELGE_YETKI"]["TAHSILAT_ODEME_YETKILERI"];
    std::vector<double> arti, eksi;
    for (const Json &id : verilen) {
        // Entries that are not numbers are passed over, and 0 falls in neither group.
        if (!id.is_number())
            continue;
        const double d = id.get<double>();
        if (d > 0)
            arti.push_back(d);
        else if (d < 0)
            eksi.push_back(d);
    }
    if (arti.empty())
        sonuc["tahsilat"] = false;
    if (eksi.empty())
        sonuc["odeme"] = false;
    auto icinde = [](const std::vector<double> &v, double d) { return std::find(v.begin(), v.end(), d) != v.end(); };
    // The lists follow the order of the static list, not that of the saved ids. An id unknown to
    // that list still sets its flag above but adds no entry, so a flag may be true beside an empty
    // list.
    for (const Json &tur : Static::tahsilatOdemeListesi()) {
        const double id = tur.at("ID").get<double>();
        if (icinde(arti, id))
            sonuc["tahsilatListe"].push_back(tur);
        if (icinde(eksi, id))
            sonuc["odemeListe"].push_back(tur);
    }
    return sonuc;
}

// Hands out the list itself for filling. The entries are checked on reading, by
// `butunMenulerCulture`.
Json &Yetki::sayfalar() { return durum().sayfalar; }

Json &Yetki::ekleGuncelleYetkiAyarlari() { return durum().ekleGuncelle; }

// Works out each right from the pages the user can open, so `sayfalar` must be filled first: with
// an empty list all ten rights become 2. Example for type 3: a StokListePage with C_ADD true and
// C_UPDATE false leaves MalzemeEkle at 1 and sets MalzemeGuncelle to 2.
void Yetki::sayfaEkleGuncelleYetkileriniAyarla()
{
    // A right, the pages of which one is enough, and the flag that page must carry for a user of
    // type 3.
    struct Hak
    {
        const char *ad;
        std::vector<const char *> sayfalar;
        const char *bayrak;
    };
    static const std::array<Hak, 10> haklar = {{
        {"Fatura", {"FaturalarPage"}, "C_ADD"},
        {"Siparis", {"SiparislerPage"}, "C_ADD"},
        {"Irsaliye", {"IrsaliyelerPage"}, "C_ADD"},
        {"Tahsilat", {"TahsilatlarPage"}, "C_ADD"},
        {"Teklif", {"TekliflerPage"}, "C_ADD"},
        {"MusteriEkle", {"MusteriListePage"}, "C_ADD"},
        {"MusteriGuncelle", {"MusteriListePage"}, "C_UPDATE"},
        {"MalzemeEkle", {"StokListePage"}, "C_ADD"},
        {"MalzemeGuncelle", {"StokListePage"}, "C_UPDATE"},
        {"MusteriRaporlar", {"AnaRaporlarPage", "_MusteriRaporlarPage"}, "C_ACCESS"},
    }};

    // Every sign-in starts from all allowed: the rights of an earlier user of this
    // process do not carry over.
    Json haritasi = tumuIzinli();
    const Json erisilen = butunMenulerCulture();
    // For the other types an accessible page is enough; its flag is not read.
    const bool kullaniciTanimli = yetkiTuru() == 3;
    for (const Hak &hak : haklar) {
        const Json *ilk = nullptr;
        // Takes the first match in the order of the page list, not of `hak.sayfalar`, and the flag
        // is read from that page alone. The pointer is into `erisilen`, which outlives the loop.
        for (const Json &sayfa : erisilen) {
            for (const char *ad : hak.sayfalar)
                if (QevAlan::metin(sayfa, "PAGE_COMPONENT") == ad) {
                    ilk = &sayfa;
                    break;
                }
            if (ilk)
                break;
        }
        // A flag counts as granted only when the page says true.
        if (!ilk || (kullaniciTanimli && !QevAlan::bayrak(*ilk, hak.bayrak).value_or(false)))
            haritasi[hak.ad] = 2;
    }
    // Stored once complete, replacing the whole map.
    ekleGuncelleYetkiAyarlari() = std::move(haritasi);
}

// The base of the menu queries below: Turkish entries whose C_ACCESS reads as true, a missing flag
// counting as no access. The result is a copy, so changing it leaves `sayfalar` as it was. Entries
// that are not objects are dropped here, which lets the callers look up keys without checking
// again.
Json Yetki::butunMenulerCulture()
{
    Json out = Json::array();
    for (const Json &sayfa : sayfalar())
        if (sayfa.is_object() && QevAlan::metin(sayfa, "CULTURE") == "tr-TR"
            && QevAlan::bayrak(sayfa, "C_ACCESS").value_or(false))
            out.push_back(sayfa);
    return out;
}

Json Yetki::anaMenuListesi()
{
    Json out = Json::array();
    for (const Json &sayfa : butunMenulerCulture())
        if (QevAlan::bayrak(sayfa, "IS_SEEN_MAIN_PAGE").value_or(false))
            out.push_back(sayfa);
    return out;
}

// The first accessible page of that name, or a null value when there is none, which the caller has
// to test for.
Json Yetki::menuGetirPageComponent(const std::string &name)
{
    for (const Json &sayfa : butunMenulerCulture())
        if (QevAlan::metin(sayfa, "PAGE_COMPONENT") == name)
            return sayfa;
    return Json();
}

// Direct children only, compared as numbers, so a stored 5.0 matches 5 while the text "5" does
// not. The parent itself is not checked: its accessible children are listed even when it is not
// accessible.
Json Yetki::menuGetirParentID(qint64 id)
{
    Json out = Json::array();
    for (const Json &sayfa : butunMenulerCulture()) {
        auto it = sayfa.find("PARENT_PAGE_ID");
        if (it != sayfa.end() && it->is_number() && it->get<double>() == double(id))
            out.push_back(sayfa);
    }
    return out;
}

// Returns the process state to its start: no pages, yet every right at 1 until the next
// evaluation. The saved tree and the answers kept from it are not touched; they follow the store's
// version.
void Yetki::unut()
{
    durum().sayfalar = Json::array();
    durum().ekleGuncelle = tumuIzinli();
}
