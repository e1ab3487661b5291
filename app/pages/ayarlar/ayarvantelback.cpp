/*
 * Builds the default settings map as JSON, supplies the value lists for its drop-downs, and
 * carries the map to and from the server. A caller starts from varsayilanAyarlar, fetches the
 * stored map with ayarGetir, lays it over the defaults with birlestir and hands the result to
 * ayarKaydet. That order matters, because the defaults decide which keys exist. On the wire the
 * map travels as JSON text inside a JSON field, so one side parses what the other dumps.
 */
#include "ayarvantelback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdeployment.h"
#include "classes/qevhttp.h"

#include <QFile>

namespace {

// Width and height are kept as text because a size can be a word: the home topics use "1500" and
// "500", the payment topic "max" and "100". Both content keys start with the same text and are
// edited separately afterwards.
Json konu(const std::string &genislik, const std::string &yukseklik, const std::string &icerik)
{
    Json k = Json::object();
    k["width"] = genislik;
    k["height"] = yukseklik;
    k["content"] = icerik;
    k["webContent"] = icerik;
    return k;
}

// The inner braces become a JSON object because each pair starts with a string key. The array
// keeps the order of the call, which need not follow the IDs.
Json liste(std::initializer_list<std::pair<int, const char *>> l)
{
    Json j = Json::array();
    for (const auto &[id, ad] : l)
        j.push_back(Json{{"ID", id}, {"ADI", ad}});
    return j;
}

// Assigns by key, so a key that already holds a value is reset to the empty text.
void bosMetinler(Json &bolum, std::initializer_list<const char *> anahtarlar)
{
    for (const char *a : anahtarlar)
        bolum[a] = "";
}

} // namespace

AyarVantelBack::AyarVantelBack() : m_http(std::make_unique<QevHttp>()) {}

AyarVantelBack::~AyarVantelBack() = default;

QString AyarVantelBack::anasayfaKonuMetni()
{
    // The text is a resource built into the program. If it cannot be opened the result is an empty
    // string, and the defaults are still complete apart from that text.
    QFile f(QStringLiteral(":/assets/static/vantel-anasayfa-konu.html"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// A new setting needs its key here first: a loaded key without a counterpart in this map is lost
// in birlestir.
Json AyarVantelBack::varsayilanAyarlar()
{
    const std::string metin = toStd(anasayfaKonuMetni());
    Json anasayfa = Json::object();
    anasayfa["sliderListesi"] = Json::array();
    anasayfa["videoListesi"] = Json::array();
    for (const char *t : {"topic1", "topic2", "topic3", "topic4"})
        anasayfa[t] = konu("1500", "500", metin);

    Json malzeme = Json::object();
    malzeme["stokGostermeLimit"] = 20;
    malzeme["urunFiyatGostermeSecenegi"] = 0;
    malzeme["dovizliFiyatGosterimSekli"] = 0;
    malzeme["urunGosterimSekli"] = 2;
    // The IDs are those of the page's column list and their order is part of the value: picture,
    // product name, special code, group code, unit price, unit.
    malzeme["gosterilecekSutunlar"] = Json::array({0, 1, 2, 10, 8, 9});
    // The page builds no field for this key; it stays in the map and is sent back with the rest.
    malzeme["siralamaTuru"] = -1;
    malzeme["anaBirimGelsin"] = false;
    malzeme["eMagazadaErisilebilirBirimler"] = false;

    Json genel = Json::object();
    genel["wpNumarasi"] = "";
    genel["siparisTuru"] = 1;
    genel["riskLimit"] = 1;
    genel["vadeKriteri"] = 1;
    genel["iletisimNo"] = "";
    genel["caymaHakki"] = "";
    bosMetinler(genel, {"onBilgilendirmeKosullari", "mesafeliSatisSozlesmesi", "sanalPosUrl", "kullanimSozlesmesiUrl",
                        "oneSignalAppID", "firmaAdi", "gizlilik_taahhudu", "footer_alt_gorsel", "yandex_mail",
                        "yandex_sifre", "telsam_kullanici_adi", "telsam_kullanici_sifre"});
    genel["kayan_yazi_duyuru_goster"] = 1;
    genel["sol_menuyu_goster"] = 1;
    genel["sevkedilemez_siparis_onaylansin"] = 1;
    genel["sayfaTasarimi"] = 1;
    genel["listelemeAdedi"] = 100;
    // All three entries of belgeAlanlari() are shown at first, and none of them is mandatory.
    genel["gosterilecekBelgeAlanlari"] = Json::array({1, 2, 3});
    genel["zorunluBelgeAlanlari"] = Json::array();

    Json footer = Json::object();
    bosMetinler(footer, {"adres", "ePosta", "facebook", "instagram", "youtube", "twitter", "linkedin"});

    Json kullanici = Json::object();
    // These two values are names of fields, as the page's labels say, not a user name and a
    // password.
    kullanici["kullaniciAdiAlani"] = "CODE";
    kullanici["sifreAlani"] = "SPECODE";
    kullanici["uyelik"] = 1;
    kullanici["mobil_girise_izin_ver"] = 0;

    Json yazdirma = Json::object();
    for (const char *k : {"siparisFisTasarimi", "tahsilatFisTasarimi", "teklifFisiTasarimi"})
        yazdirma[k] = -1;

    Json netTahsilat = Json::object();
    netTahsilat["apiKullaniciAdi"] = "";
    netTahsilat["apiSifre"] = "";
    netTahsilat["bayiID"] = -1;
    netTahsilat["returnUrl"] = "";
    netTahsilat["altBayi"] = 0;
    netTahsilat["ustBayiServisAdresi"] = "";
    Json sipay = Json::object();
    sipay["merchantKey"] = "";
    // The payment addresses come from the deployment values; an address in the loaded map is laid
    // over them later.
    sipay["odemeUrl"] = toStd(QevDeployment::metinVeyaBos(QevDeployment::SIPAY_ODEME_ADRESI));
    bosMetinler(sipay, {"returnUrl", "appSecret", "appId"});
    Json akbank = Json::object();
    akbank["odemeUrl"] = toStd(QevDeployment::metinVeyaBos(QevDeployment::AKBANK_3D_ADRESI));
    bosMetinler(akbank, {"returnUrl", "clientCode", "clientSifre", "clientUserName", "storeKey"});
    akbank["odemeYontemi"] = "3d";
    Json sanalPos = Json::object();
    // 1 is Nettahsilat in odemeSistemleri().
    sanalPos["aktifOdemeSistemi"] = 1;
    sanalPos["topic1"] = konu("max", "100", "");
    sanalPos["netTahsilat"] = std::move(netTahsilat);
    sanalPos["sipay"] = std::move(sipay);
    sanalPos["akbank"] = std::move(akbank);

    Json siparis = Json::object();
    siparis["kullanilacakOdemePlanlari"] = Json::array();
    siparis["kullanilacakTeslimSekilleri"] = Json::array();

    Json a = Json::object();
    a["anasayfa"] = std::move(anasayfa);
    a["malzeme"] = std::move(malzeme);
    a["genel"] = std::move(genel);
    a["footer"] = std::move(footer);
    a["kullanici"] = std::move(kullanici);
    a["yazdirma"] = std::move(yazdirma);
    a["sanalPos"] = std::move(sanalPos);
    a["siparisIslemleri"] = std::move(siparis);
    return a;
}

// Changes the map in place, so whoever shares it sees the loaded values without being handed a new
// one.
void AyarVantelBack::birlestir(Json &ayarlar, const Json &yuklenen) { Ortak::propertyAta(ayarlar, yuklenen); }

Json AyarVantelBack::belgeAlanlari() { return liste({{1, "Sevk Adresi"}, {2, "Ödeme Planı"}, {3, "Teslim Şekli"}}); }
Json AyarVantelBack::fiyatGorunurlugu()
{
    // The number is the stored value, not a position: the third entry is stored as 99.
    return liste({{0, "Herkes görebilir"}, {1, "Sadece bayiler"}, {99, "Fiyat gösterme"}});
}
Json AyarVantelBack::evetHayir() { return liste({{1, "Evet"}, {0, "Hayır"}}); }
Json AyarVantelBack::siparisTamamlama()
{
    return liste({{0, "Hiçbiri"}, {1, "Sipariş"}, {2, "Teklif (Sevkedilemez sipariş)"}, {3, "Teklif-sipariş"}});
}
Json AyarVantelBack::odemeSistemleri() { return liste({{1, "Nettahsilat"}, {2, "Sipay"}, {3, "Akbank"}}); }
Json AyarVantelBack::gorunumSekilleri() { return liste({{1, "Liste"}, {2, "Kart"}}); }
Json AyarVantelBack::dovizGosterimi() { return liste({{0, "Ürün varsayılanı"}, {1, "Yerel para birimi"}}); }

// No member is used after the await; the rest works on the local answer.
QCoro::Task<std::optional<Json>> AyarVantelBack::ayarGetir()
{
    const IslemSonucu cevap = co_await m_http->httpGet(QStringLiteral("/VantelGenel/VantelAyarGetir"));
    if (!cevap.basarili())
        co_return std::nullopt;
    const Json &metin = QevAlan::deger(cevap.SonucJSON, "AYAR_JSON");
    // Parsing runs without exceptions: broken text gives a discarded value, which fails the object
    // test below just as a list or null does. An answer that already holds an object is taken as
    // it is.
    Json harita = metin.is_string() ? Json::parse(metin.get<std::string>(), nullptr, false) : metin;
    if (!harita.is_object())
        co_return std::nullopt;
    co_return harita;
}

// Taking the map by value gives the coroutine its own copy, independent of edits the caller makes
// while the request runs.
QCoro::Task<bool> AyarVantelBack::ayarKaydet(Json ayarlar)
{
    Json alanlar = Json::object();
    alanlar["ayarJson"] = ayarlar.dump();
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/VantelGenel/VantelAyarKaydet"), std::move(alanlar));
    co_return cevap.basarili();
}
