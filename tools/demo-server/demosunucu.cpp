/*
 * Answers the HTTP requests of a sales and warehouse client from a local data store. The
 * constructor fills a table of routes, to which other modules add theirs; baslat opens the store
 * and then the port. A request goes through yanitla to yonlendir, which serves a few fixed paths
 * itself and otherwise finds the route, checks the sign-in token and the method, and calls the
 * handler with an Istek. Handlers read form fields, work on m_db and answer with basarili, hata or
 * zarf. Tokens and slip counters live in memory, not in the store.
 */
#include "demosunucu.h"
#include "demoyanit.h"
#include "democrm.h"
#include "demoextre.h"
#include "demoraporlar.h"
#include "demoperakende.h"
#include "demouretim.h"
#include "demokategori.h"
#include "demotahsilat.h"
#include "demohareket.h"
#include "demoerp.h"
#include "demodagitim.h"
#include "demokampanya.h"
#include "demobildirim.h"
#include "demoajanda.h"
#include "demovantel.h"
#include "demopersonel.h"
#include "demotupkontrol.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QDebug>
#include <QDate>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

using Demo::basarili;
using Demo::hata;
using Demo::jsonAlan;
using Demo::tamsayi;
using Demo::tamsayiAlan;
using Demo::zarf;


// ASP.NET-style bodies of the replies that carry no envelope.
RestReply mesajli(int durum, const char *mesaj) { return RestReply::json(Json{{"Message", mesaj}}, durum); }



// Yields text only when the key is there and holds a JSON string; a missing key, a null or a
// number gives an empty QString. A CODE stored as the number 12 thus reads as empty, and callers
// can treat empty as absent without testing the type themselves.
QString metinAlan(const Json &satir, const char *ad)
{
    auto it = satir.find(ad);
    return it != satir.end() && it->is_string() ? toQString(it->get<std::string>()) : QString();
}

// A list of integer references sent as JSON text ("[1,2,3]").
std::optional<std::vector<qint64>> referansListesi(const QString &metin)
{
    // An empty list "[]" is valid and gives an empty vector. Text that is no array, or an array
    // with a single element that is not a whole number, gives nullopt: [1,2.0] fails as a whole,
    // because 2.0 is held as a floating-point number. A caller therefore never works on part of a
    // list.
    auto j = jsonAlan(metin);
    if (!j || !j->is_array())
        return std::nullopt;
    std::vector<qint64> refs;
    for (const Json &e : *j) {
        if (!e.is_number_integer())
            return std::nullopt;
        refs.push_back(e.get<qint64>());
    }
    return refs;
}

// Turns the folder name of a picture address into the number under which the pictures are stored,
// the same 1 to 3 that resimKaydet accepts as image_type. The comparison minds the case, and 0
// marks an unknown folder, which resimVer answers with 404.
int resimTuru(const QString &klasor)
{
    if (klasor == QLatin1String("stok"))
        return 1;
    if (klasor == QLatin1String("cari"))
        return 2;
    if (klasor == QLatin1String("kategori"))
        return 3;
    return 0;
}

// Admits names of 1 to 100 characters made of Latin letters, digits, underscore, hyphen and dot,
// with no dot in first place. So v.jpg passes, while "..", ".jpg", a name with a slash and an
// empty one do not. The picture methods ask it before a name from the request reaches the store.
bool gecerliResimAdi(const QString &ad)
{
    static const QRegularExpression kDesen(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$"));
    return kDesen.match(ad).hasMatch();
}

// The limit counts decoded bytes, 8,388,608 of them; resimKaydet turns it into a length of Base64
// text before it compares.
constexpr qsizetype kEnBuyukResim = 8 * 1024 * 1024;

// The module number of the customers on the synchronisation screen.
constexpr int kCariModulu = 3;

} // namespace

// Notes the field name before it reads the value, so a field the handler asked for is recorded
// even when the request does not carry it. The set belongs to DemoSunucu and is reached through a
// pointer, which is why a const request can add to it; without a set nothing is noted.
QString DemoSunucu::Istek::alan(const QString &ad) const
{
    if (okunan)
        okunan->insert(ad);
    return http.field(ad);
}
bool DemoSunucu::Istek::alanVar(const QString &ad) const
{
    if (okunan)
        okunan->insert(ad);
    return http.hasField(ad);
}

// Gives the fields that the handler of a route has asked for so far in this run. The sets are
// filled by real requests, so a route not yet called gives an empty set, and a field read only on
// some branch appears once that branch has run. The path is given without the leading /api.
std::set<QString> DemoSunucu::okunanAlanlar(const QByteArray &yol) const
{
    auto it = m_okunanAlanlar.find(yol.toLower());
    return it != m_okunanAlanlar.end() ? it->second : std::set<QString>();
}

// Registers the routes before the fallback is set, so the first request finds the table complete.
// The store is opened only in baslat, so route set-up must leave all reads of m_db to the
// handlers. The fallback and many handlers keep the this pointer, so the object has to stay where
// it was built.
DemoSunucu::DemoSunucu() : m_http(std::make_unique<RestDouble>())
{
    rotalariKur();
    tasarimRotalariKur();
    m_http->setFallback([this](const RestRequest &r) { return yanitla(r); });
}

DemoSunucu::~DemoSunucu() = default;

// Opens the store first and listens second, so no request can arrive while the store is still
// closed, and a store that will not open leaves the port untouched. Either failure returns false.
// The message about the port is written only when hataMetni is not null.
bool DemoSunucu::baslat(const Ayarlar &ayarlar, QString *hataMetni)
{
    if (!m_db.ac(ayarlar.veritabani, hataMetni))
        return false;
    m_http->setRecordLimit(ayarlar.kayitSiniri);
    if (!m_http->listen(ayarlar.port)) {
        if (hataMetni)
            *hataMetni = QStringLiteral("127.0.0.1:%1 dinlenemiyor (başka bir program kullanıyor olabilir).")
                             .arg(ayarlar.port);
        return false;
    }
    return true;
}

QString DemoSunucu::adres() const { return m_http->baseUrl(); }
quint16 DemoSunucu::port() const { return m_http->port(); }

std::vector<std::pair<QByteArray, QByteArray>> DemoSunucu::rotalar() const
{
    std::vector<std::pair<QByteArray, QByteArray>> l;
    for (const auto &[yol, rota] : m_rotalar)
        l.emplace_back(yol, rota.yontem);
    return l;
}

// The key is the lower-cased path, so /Belge/X and /belge/x are one route. Registering a path
// again replaces the earlier handler without a word: the last one wins, and sevkRotalariKur counts
// on that.
void DemoSunucu::ekle(const char *yol, const char *yontem, bool oturumGerekli, Isleyici isle)
{
    m_rotalar[QByteArray(yol).toLower()] = Rota{yontem, oturumGerekli, std::move(isle)};
}

void DemoSunucu::rotalariKur()
{
    // Makes a handler that returns all records of one entity. The name is captured as a bare
    // pointer and used at each later request, so pass a string literal and not the data of a local
    // string. The records are read when the request comes, not at set-up.
    auto liste = [this](const char *varlik) {
        return [this, varlik](const Istek &) { return basarili(m_db.kayitlar(varlik)); };
    };

    // First set-up, before any sign-in.
    ekle("/NoAuth/DemoAyarla", "POST", false, [this](const Istek &i) {
        m_db.demoTalebiEkle(i.alan("alici_eposta"), i.alan("firma_unvan"), i.alan("yetkili"), i.alan("iletisim_tel"));
        // The account handed out is found through record 1 of sunucu, whose demo_kullanici_id
        // names a record of kullanici. A missing link anywhere in this chain ends in the same
        // error, though the request for the demo has been recorded by then.
        const auto sunucu = m_db.kayit("sunucu", 1);
        const auto id = sunucu ? tamsayiAlan(*sunucu, "demo_kullanici_id") : std::nullopt;
        const auto kullanici = id ? m_db.kayit("kullanici", *id) : std::nullopt;
        if (!kullanici)
            return hata(QStringLiteral("Demo kullanıcısı tanımlı değil."));
        return basarili(*kullanici, QStringLiteral("Demo kurulumunuz hazırlandı."));
    });
    ekle("/NoAuth/ServisAdresleri", "GET", false, [this](const Istek &) {
        return basarili(Json::array({Json{{"Adres", toStd(adres())}, {"ServisTanimi", "Demo Sunucusu"}, {"Varsayilan", 1}}}));
    });
    ekle("/NoAuth/Personeller", "GET", false, liste("kullanici"));

    // Master data, replaced whole on the client.
    ekle("/Sistem/SistemAyarGetir", "GET", true, [this](const Istek &) {
        auto ayar = m_db.kayit("sistem_ayar", 1).value_or(Json::object());
        // The taxpayer check of the customer card asks this server as the e-invoice service.
        if (ayar.is_object() && !ayar.contains("E_ADISYON_API_SERVIS_ADRESI"))
            ayar["E_ADISYON_API_SERVIS_ADRESI"] = toStd(adres());
        // The data of the reply is one string that holds the map as JSON text, so the client
        // parses it a second time. Sending the object itself would change the kind of value it
        // gets.
        return basarili(Json(ayar.dump()));
    });
    ekle("/Sistem/SistemAyarKaydet", "POST", true, [this](const Istek &i) {
        // The whole map as the settings screen sends it; the next download answers it.
        auto ayar = jsonAlan(i.alan(QStringLiteral("ayar_json")));
        if (!ayar || !ayar->is_object())
            return hata(QStringLiteral("ayar_json okunamadı: bir ayar haritası bekleniyordu."));
        m_db.tekDegerYaz("sistem_ayar", *ayar);
        return basarili(nullptr, QStringLiteral("Sistem ayarları kaydedildi."));
    });
    ekle("/Kullanici/PersonelGetirByID", "POST", true, [this](const Istek &i) {
        const auto id = tamsayi(i.alan(QStringLiteral("kullanici_id")));
        const auto kullanici = id ? m_db.kayit("kullanici", *id) : std::nullopt;
        if (!kullanici)
            return zarf(2, QStringLiteral("Kullanıcı bulunamadı."));
        // The record carries the login also under the names the user form edits.
        Json k = *kullanici;
        // Fills SLS_USER_NAME and SLS_PASSWORD from the stored names only where they are empty; a
        // form value already in the record wins. The change is made on a copy and not written
        // back. personelKaydet maps the names the other way when the form is saved.
        for (const auto &[form, kayitli] : {std::pair{"SLS_USER_NAME", "SLSMAN_USERNAME"}, std::pair{"SLS_PASSWORD", "SLSMAN_PASSWORD"}})
            if (metinAlan(k, form).isEmpty())
                k[form] = toStd(metinAlan(k, kayitli));
        return basarili(k);
    });
    ekle("/Kullanici/PersonelEkleGuncelle", "POST", true, [this](const Istek &i) { return personelKaydet(i); });
    ekle("/Tanimlamalar/MiktarBirimDetaylari", "GET", true, liste("birim"));
    ekle("/tanimlamalar/DovizCinsleri", "GET", true, liste("doviz"));
    ekle("/Tanimlamalar/Bankalar", "GET", true, [this](const Istek &) {
        return basarili(Json{{"BankaListesi", m_db.kayitlar("banka")}, {"BankaHesapListesi", m_db.kayitlar("banka_hesap")}});
    });
    ekle("/tanimlamalar/depolar", "GET", true, liste("depo"));
    ekle("/kullanici/Yetkiler", "GET", true, [this](const Istek &i) { return sayfalar(i); });
    ekle("/firma/FirmaBilgisi", "GET", true, [this](const Istek &) {
        const auto firma = m_db.kayit("firma", 1);
        return firma ? basarili(*firma) : hata(QStringLiteral("Firma bilgisi tanımlı değil."));
    });
    ekle("/Kullanici/SatisPersonelleri", "GET", true, liste("satis_eleman"));
    ekle("/belge/sabitler", "GET", true, liste("sabit"));
    ekle("/Firma/YaziciTasarimlari", "GET", true, [this](const Istek &) {
        const auto t = m_db.kayit("yazici_tasarim", 1);
        return basarili(t ? *t : Json::array());
    });
    dinamikRotalariKur();
    ekle("/DigerIslemler/SevkAdresleri", "GET", true, liste("sevk_adresi"));
    ekle("/DigerIslemler/ResimSync", "POST", true, [](const Istek &) { return basarili(nullptr); });
    ekle("/Bildirim/BildirimleriGetirKullaniciBazli", "GET", true, liste("bildirim"));
    ekle("/Malzeme/KategoriListesi", "POST", true, [this](const Istek &i) { return kategoriListesi(i); });
    ekle("/Kullanici/KullaniciRotaCariListesi", "GET", true, [this](const Istek &i) { return rotaCariListesi(i); });

    // Incremental downloads and their acknowledgements.
    ekle("/Musteri/Cariler", "POST", true, [this](const Istek &i) { return artimliCari(i); });
    ekle("/Musteri/CariJvrOperations", "POST", true, [this](const Istek &i) {
        return onay(i, {{"jvr_add_clcards", "cari"}, {"jvr_update_clcards", "cari"}});
    });
    ekle("/malzeme/StokKartlari", "GET", true, [this](const Istek &i) { return artimliStok(i); });
    ekle("/Malzeme/StokJvrOperations", "POST", true, [this](const Istek &i) {
        return onay(i, {{"jvr_add_items", "malzeme"},
                        {"jvr_update_items", "malzeme"},
                        {"jvr_add_prclist", "fiyat"},
                        {"jvr_update_prclist", "fiyat"},
                        {"jvr_add_itemunita", "malzeme_birim"},
                        {"jvr_update_itemunita", "malzeme_birim"}});
    });
    ekle("/sistem/sifirla", "GET", true, [this](const Istek &i) { return sifirla(i); });
    // The gas-cylinder module: cards, cylinder/gas pairs, movement types, exchange cylinders.
    ekle("/TupKimlikKarti/TupKimlikKartlari", "GET", true, [this](const Istek &i) {
        return artimliTup(i, "tup_kimlik_karti", "SP_TKK_LIST_UPDATED", "SP_TKK_LIST_NON_INTEGRATION");
    });
    ekle("/TupKimlikKarti/TkkJvrOperations", "POST", true, [this](const Istek &i) {
        return virgulluOnay(i, {{"jvr_add_tkk", "tup_kimlik_karti"}, {"jvr_update_tkk", "tup_kimlik_karti"}});
    });
    ekle("/TupKimlikKarti/TupGazKullanim", "GET", true, [this](const Istek &i) {
        return artimliTup(i, "tup_gaz_kullanim", "SP_TGK_LIST_UPDATED", "SP_TGK_LIST_NON_INTEGRATION");
    });
    ekle("/TupKimlikKarti/TupGazKullanimJvrOperations", "POST", true, [this](const Istek &i) {
        return virgulluOnay(i, {{"jvr_add_Tgk", "tup_gaz_kullanim"}, {"jvr_update_Tgk", "tup_gaz_kullanim"}});
    });
    ekle("/TupKimlikKarti/SbtTupHareketleri", "GET", true, liste("tup_hareket"));
    ekle("/TupKimlikKarti/DegisimTupKimlikKartiEkle", "POST", true, [this](const Istek &i) { return degisimTupleriKaydet(i); });
    ekle("/NivroFirmaEntegrasyon/EslestirmeKontrol", "POST", true, [this](const Istek &i) { return firmaEslestirme(i, false); });
    ekle("/NivroFirmaEntegrasyon/EslestirmeEkle", "POST", true, [this](const Istek &i) { return firmaEslestirme(i, true); });

    // Uploads.
    ekle("/Belge/SiparisKaydet", "POST", true, [this](const Istek &i) { return siparisKaydet(i); });
    ekle("/belge/TahsilatKaydetOfflineKayitlar", "POST", true, [this](const Istek &i) { return tahsilatKaydet(i); });
    ekle("/DigerIslemler/KonumKayit", "POST", true, [this](const Istek &i) { return konumKayit(i); });
    ekle("/belge/logKaydet", "POST", true, [this](const Istek &i) { return logKaydet(i); });
    ekle("/belge/LogKayitGetir", "POST", true, [this](const Istek &i) { return logKayitGetir(i); });
    ekle("/Belge/BelgeKontrol", "POST", true, [this](const Istek &i) { return belgeKontrol(i); });

    // Pictures and stock per warehouse.
    ekle("/DigerIslemler/ResimListele", "POST", true, [this](const Istek &i) { return resimListele(i); });
    ekle("/DigerIslemler/ResimKaydet", "POST", true, [this](const Istek &i) { return resimKaydet(i); });
    ekle("/DigerIslemler/ResimSil", "POST", true, [this](const Istek &i) { return resimSil(i); });
    ekle("/Malzeme/StokDepoDurum", "POST", true, [this](const Istek &i) { return stokDepoDurum(i); });
    ekle("/DigerIslemler/VarsayilanResimAyarla", "POST", true, [this](const Istek &i) { return varsayilanResim(i); });
    ekle("/Malzeme/MalzemeDurum", "POST", true, [this](const Istek &i) { return malzemeDurum(i); });
    ekle("/Malzeme/StokSonAlisSatisFiyatGetir", "POST", true, [this](const Istek &i) { return sonAlisSatisFiyatlari(i); });
    ekle("/Varyant/UrunKategoriOzellikleri", "POST", true, [this](const Istek &i) { return varyantBilgisi(i, "OZELLIKLER"); });
    ekle("/Varyant/UrunVaryantlari", "POST", true, [this](const Istek &i) { return varyantBilgisi(i, "VARYANTLAR"); });
    ekle("/Malzeme/OnlineStokAra", "POST", true, [this](const Istek &i) { return onlineStokAra(i); });
    ekle("/Varyant/UrunVaryantKategoriOzellikDetaylari", "POST", true,
         [this](const Istek &i) { return varyantBilgisi(i, "DETAYLAR"); });
    // A scanned code as a serial/lot number or a variant code (the document editor's search).
    ekle("/malzeme/SeriLotAra", "POST", true, [this](const Istek &i) { return seriLotAra(i); });
    ekle("/malzeme/VaryantAra", "POST", true, [this](const Istek &i) { return varyantAra(i); });
    ekle("/Kampanya/UygulanacakKampanyaDetaylari", "POST", true, [this](const Istek &i) { return kampanyaDetaylari(i); });

    // Confirmation: the customer's risk limit and the document number.
    ekle("/Musteri/CariRiskLimitiGetir", "POST", true, [this](const Istek &i) { return cariRiskLimiti(i); });
    ekle("/Raporlar/MusteriRiskRaporu", "POST", true, [this](const Istek &i) { return musteriRiskRaporu(i); });
    // The customer 360 view.
    ekle("/Belge/KapanmayanFaturalar", "POST", true, [this](const Istek &i) { return musteri360(i, 1); });
    ekle("/Belge/MusteriCekSenetHareketleri360", "POST", true, [this](const Istek &i) { return musteri360(i, 2); });
    ekle("/Belge/BekleyenSiparisler", "POST", true, [this](const Istek &i) { return musteri360(i, 4); });
    ekle("/Belge/FaturalanmamisIrsaliyeler", "POST", true, [this](const Istek &i) { return musteri360(i, 5); });
    ekle("/Belge/fisNumarasiGetir", "POST", true, [this](const Istek &i) { return fisNumarasi(i); });

    // Stock slips, counts and warehouse transfers.
    ekle("/Belge/SayimGirisCikisIslemleri", "POST", true, [this](const Istek &i) { return sayimFisleri(i); });
    ekle("/Belge/DepoTransferi", "POST", true, [this](const Istek &i) { return depoTransferi(i); });
    // The PDF of an HTML page (table exports, print designs).
    ekle("/Belge/PdfOlustur", "POST", true, [this](const Istek &i) { return pdfOlustur(i); });
    // The customer card form and the shipping addresses.
    ekle("/Musteri/GrupSirketleri", "POST", true, [this](const Istek &i) { return grupSirketleri(i); });
    // The point of sale's walk-in buyers entered before, by name or number.
    ekle("/Musteri/TorbaCariler", "POST", true, [this](const Istek &i) { return torbaCariler(i); });
    ekle("/Musteri/CariSonEklenenKodGetir", "POST", true, [this](const Istek &i) { return cariSonKod(i); });
    ekle("/Musteri/CariEkleGuncelle", "POST", true, [this](const Istek &i) { return cariKaydet(i); });
    ekle("/Musteri/SevkadresiEkleGuncelle", "POST", true, [this](const Istek &i) { return sevkAdresiKaydet(i); });
    // The stock card and the quick item entry.
    ekle("/Malzeme/BirimSetleri", "GET", true, [this](const Istek &i) { return birimSetleri(i); });
    ekle("/Malzeme/StokGetirByID", "POST", true, [this](const Istek &i) { return stokGetir(i); });
    ekle("/Malzeme/StokEkleGuncelle", "POST", true, [this](const Istek &i) { return stokKaydet(i); });
    ekle("/malzeme/HizliStokEkleGuncelle", "POST", true, [this](const Istek &i) { return hizliStokKaydet(i); });
    // Stock counts.
    ekle("/Malzeme/SayimKaydiEkle", "POST", true, [this](const Istek &i) { return sayimKaydiEkle(i); });
    ekle("/Malzeme/SayimListesiGetir", "GET", true, [this](const Istek &) {
        // Lists only the counts not yet taken into the count list. sayimListesiKaydet sets
        // IS_SYNC, after which an entry no longer appears here.
        Json liste = Json::array();
        for (const Json &k : m_db.kayitlar("sayim"))
            if (!Demo::bayrakAlan(k, "IS_SYNC"))
                liste.push_back(k);
        return basarili(std::move(liste));
    });
    ekle("/Malzeme/SayimListesiKaydet", "POST", true, [this](const Istek &i) { return sayimListesiKaydet(i); });
    ekle("/Malzeme/SayimListesiGrupsuz", "POST", true, [this](const Istek &i) { return sayimListesiGrupsuz(i); });
    ekle("/Malzeme/SayimListesiUrunBazli", "POST", true, [this](const Istek &i) {
        const auto urun = tamsayi(i.alan(QStringLiteral("urunID")));
        if (!urun)
            return hata(QStringLiteral("urunID bir tamsayı olmalı."));
        Json liste = Json::array();
        // Held in one variable because rbegin and rend must come from the same object; two calls
        // of kayitlar would give iterators of two different lists. Walking backwards turns the
        // order of the store round.
        const Json kayitlar = m_db.kayitlar("sayim");
        for (auto it = kayitlar.rbegin(); it != kayitlar.rend(); ++it)
            if (tamsayiAlan(*it, "STOCKREF") == *urun)
                liste.push_back(*it);
        return basarili(std::move(liste));
    });
    ekle("/Raporlar/SayilmayanUrunlerListesi", "POST", true, [this](const Istek &i) { return sayilmayanUrunler(i); });

    talepRotalariKur();
    teklifRotalariKur();
    DemoCrm::kur(*this);
    DemoTahsilat::kur(*this);
    DemoPerakende::kur(*this);
    DemoHareket::kur(*this);
    DemoErp::kur(*this);
    DemoExtre::kur(*this);
    DemoRaporlar::kur(*this);
    DemoPersonel::kur(*this);
    DemoUretim::kur(*this);
    DemoKategori::kur(*this);
    DemoDagitim::kur(*this);
    DemoKampanya::kur(*this);
    DemoBildirim::kur(*this);
    DemoAjanda::kur(*this);
    DemoVantel::kur(*this);
    seriLotRotalariniKur();
    tupRotalariniKur();
    DemoTupKontrol::kur(*this);
    dolumRotalariniKur();
    // Has to run after the registration of /Belge/DepoTransferi above. It puts its own handler
    // under that path, which calls depoTransferi and then raises the quantities of the request
    // lines. The other way round the plain transfer would answer, and MEETAMNT would stay as it
    // was.
    sevkRotalariKur();
}

// ---------------------------------------------------------------------------------------
// Dispatch

RestReply DemoSunucu::yanitla(const RestRequest &r)
{
    // A request that a handler cannot serve (a value of an unexpected kind in the request
    // or in what clients wrote into the demo file) is refused with the service's failure
    // envelope; the server goes on with the next request.
    try {
        // A reply made by a handler passes through unchanged, its refusals included; only a thrown
        // exception reaches the branches below. Handlers lean on this where they read JSON without
        // testing its kind first: value called on something that is not an object throws and ends
        // here.
        return yonlendir(r);
    } catch (const std::exception &e) {
        qWarning().noquote() << "demo-server:" << QString::fromUtf8(r.path) << "isteği işlenemedi:" << e.what();
        return hata(QStringLiteral("İstek işlenemedi: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        qWarning().noquote() << "demo-server:" << QString::fromUtf8(r.path) << "isteği işlenemedi.";
        return hata(QStringLiteral("İstek işlenemedi."));
    }
}

// Paths are compared in lower case. The fixed addresses outside /api are tried first; what is left
// must start with /api/ and be in the route table. There the order of refusals is 404 for an
// unknown path, 401 for a missing or unknown token and 405 for a wrong method.
RestReply DemoSunucu::yonlendir(const RestRequest &r)
{
    const QByteArray yol = r.path.toLower();
    if (yol == "/token")
        return r.method == "POST" ? token(r) : mesajli(405, "The requested resource does not support this http method.");
    // The path as it was sent, not the lower-cased one, goes to resimVer after percent-decoding,
    // because picture names keep their case.
    if (yol.startsWith("/assets/images/"))
        return r.method == "GET" || r.method == "HEAD" ? resimVer(r, QUrl::fromPercentEncoding(r.path))
                                                       : mesajli(405, "The requested resource does not support this http method.");
    // The server's own "no picture" image, shown where a picture cannot be loaded.
    if (yol == "/assets/img/stok-yok.png") {
        if (r.method != "GET" && r.method != "HEAD")
            return mesajli(405, "The requested resource does not support this http method.");
        QImage resim(120, 120, QImage::Format_RGB32);
        resim.fill(QColor(0xEE, 0xEE, 0xEE));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        resim.save(&b, "PNG");
        return RestReply(200, png).withHeader("Content-Type", "image/png");
    }
    if (yol == "/orvanta/dyn")
        return dinamikSayfaGorunumu(r);
    // The web store's page list, a static file read without sign-in.
    if (yol == "/assets/static/menu.listesi.json")
        return r.method == "GET" ? DemoVantel::menuDosyasi(*this)
                                 : mesajli(405, "The requested resource does not support this http method.");
    if (yol == "/eadisyon/validategibuser")
        return r.method == "POST" ? mukellefSorgula(r) : mesajli(405, "The requested resource does not support this http method.");
    // The SMS gateway of the sample deployment: takes a message that names its number.
    if (yol == "/sms/direct") {
        if (r.method != "GET")
            return mesajli(405, "The requested resource does not support this http method.");
        // Only the presence of the number is checked: gsm=5 answers OK, while a missing or empty
        // gsm gives the ERR text with status 400.
        const QString gsm = QUrlQuery(QString::fromUtf8(r.query)).queryItemValue(QStringLiteral("gsm"));
        return gsm.isEmpty() ? RestReply::text(QStringLiteral("ERR numara yok"), 400) : RestReply::text(QStringLiteral("OK"));
    }
    if (!yol.startsWith("/api/"))
        return mesajli(404, "No HTTP resource was found that matches the request URI.");
    // Cutting four characters removes /api and keeps the slash after it: /api/belge/sabitler
    // becomes /belge/sabitler, the form in which ekle stores its keys.
    auto it = m_rotalar.find(yol.mid(4));
    if (it == m_rotalar.end())
        return mesajli(404, "No HTTP resource was found that matches the request URI.");
    const Rota &rota = it->second;

    // A route that needs no sign-in runs with user -1. Otherwise the text after "Bearer " is
    // looked up among the tokens handed out by token, and the user ID kept with it becomes
    // kullanici of the Istek.
    int kullanici = -1;
    if (rota.oturumGerekli) {
        const QByteArray yetki = r.header("Authorization");
        const QByteArray onEk = "Bearer ";
        auto t = yetki.startsWith(onEk) ? m_tokenlar.find(QString::fromLatin1(yetki.mid(onEk.size()).trimmed()))
                                        : m_tokenlar.end();
        if (t == m_tokenlar.end())
            return mesajli(401, "Authorization has been denied for this request.");
        kullanici = t->second;
    }
    if (r.method != rota.yontem)
        return mesajli(405, "The requested resource does not support this http method.");
    // The entry in m_okunanAlanlar is created here on the first call of a route. Its address goes
    // into the Istek so that alan and alanVar can add to it.
    return rota.isle(Istek{r, kullanici, &m_okunanAlanlar[it->first]});
}

// Serves two kinds of account. The name and password kept in the settings for the taxpayer service
// are tried first and earn a token in m_eAdisyonTokenlari, the set that mukellefSorgula looks in.
// Then the records of kullanici are searched, and a match earns a token in m_tokenlar, where
// yonlendir finds it with the user ID. One kind of token is not accepted in place of the other.
RestReply DemoSunucu::token(const RestRequest &r)
{
    if (r.field(QStringLiteral("grant_type")) != QLatin1String("password"))
        return RestReply::json(Json{{"error", "unsupported_grant_type"}}, 400);
    const QString ad = r.field(QStringLiteral("username"));
    const QString sifre = r.field(QStringLiteral("password"));
    if (const auto ayar = m_db.kayit("sistem_ayar", 1); ayar && !ad.isEmpty()
        && metinAlan(*ayar, "E_ADISYON_API_KULLANICI_ADI") == ad && metinAlan(*ayar, "E_ADISYON_API_SIFRE") == sifre) {
        QByteArray rastgele(32, Qt::Uninitialized);
        // fillRange takes 32-bit words, so the 32 bytes are filled as 8 words. In URL-safe Base64
        // without padding they become 43 characters, with no plus, slash or equals sign among
        // them.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(rastgele.data()), rastgele.size() / 4);
        const QString tok = QString::fromLatin1(rastgele.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        m_eAdisyonTokenlari.insert(tok);
        return RestReply::json(Json{{"access_token", toStd(tok)}, {"token_type", "bearer"}, {"expires_in", 86399}});
    }
    for (const Json &k : m_db.kayitlar("kullanici")) {
        // An empty user name is ruled out before the comparison: metinAlan reads a missing
        // SLSMAN_USERNAME as empty, so a record without a login would otherwise match it.
        if (ad.isEmpty() || metinAlan(k, "SLSMAN_USERNAME") != ad || metinAlan(k, "SLSMAN_PASSWORD") != sifre)
            continue;
        // A token has to stand for a user ID. A matching record without a whole-number ID
        // therefore ends the search, and the sign-in fails like one with a wrong password.
        const auto id = tamsayiAlan(k, "ID");
        if (!id)
            break;
        QByteArray rastgele(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(rastgele.data()), rastgele.size() / 4);
        const QString tok = QString::fromLatin1(rastgele.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        m_tokenlar[tok] = int(*id);
        return RestReply::json(Json{{"access_token", toStd(tok)}, {"token_type", "bearer"}, {"expires_in", 86399}});
    }
    return RestReply::json(Json{{"error", "invalid_grant"}, {"error_description", "Kullanıcı adı veya şifre hatalı."}}, 400);
}

RestReply DemoSunucu::resimVer(const RestRequest &r, const QString &yol)
{
    // /assets/images/<klasör>/<ref>/<ad>
    const QStringList parcalar = yol.split(QLatin1Char('/'));
    // Splitting at the slashes gives an empty first part: /assets/images/stok/1001/v.jpg yields
    // six, with stok at index 3, 1001 at 4 and v.jpg at 5. One slash more or less is refused.
    if (parcalar.size() != 6)
        return RestReply(404);
    const int tur = resimTuru(parcalar[3]);
    const auto ref = tamsayi(parcalar[4]);
    if (!tur || !ref || !gecerliResimAdi(parcalar[5]))
        return RestReply(404);
    const auto veri = m_db.resim(tur, *ref, parcalar[5]);
    if (!veri)
        return RestReply(404);
    // The type is read from the first bytes and not from the name, since resimKaydet stores a
    // default picture as v.jpg even when it holds PNG data. Whatever does not begin with the PNG
    // signature is announced as JPEG.
    const QByteArray tipi = veri->startsWith("\x89PNG") ? "image/png" : "image/jpeg";
    return RestReply(200, *veri).withHeader("Content-Type", tipi);
}

// ---------------------------------------------------------------------------------------
// Master data of the signed-in user

RestReply DemoSunucu::sayfalar(const Istek &i)
{
    // The user's record in kullanici_sayfa is either the word "hepsi", which opens the whole
    // catalogue, or a list of rows with a PAGE_ID and flags. Without such a record, or for a page
    // the list does not name, bayraklar stays null and the page is left out of the reply.
    const Json katalog = m_db.kayitlar("sayfa");
    const auto yetkiler = m_db.kayit("kullanici_sayfa", i.kullanici);
    Json liste = Json::array();
    for (const Json &sayfa : katalog) {
        Json bayraklar;
        if (yetkiler && yetkiler->is_string() && yetkiler->get<std::string>() == "hepsi") {
            // A catalogue row may keep itself off the home tiles (a drawer or management page).
            bayraklar = {{"C_ACCESS", true}, {"C_ADD", true}, {"C_UPDATE", true}, {"C_DELETE", true},
                         {"IS_SEEN_MAIN_PAGE", sayfa.value("IS_SEEN_MAIN_PAGE", true)}};
        } else if (yetkiler && yetkiler->is_array()) {
            // The loop has no break, so if the list names a page twice the last row decides.
            for (const Json &y : *yetkiler)
                if (y.value("PAGE_ID", Json()) == sayfa.value("PAGE_ID", Json()))
                    bayraklar = y;
        }
        if (bayraklar.is_null())
            continue;
        Json kayit = sayfa;
        kayit["CULTURE"] = "tr-TR";
        // Writes all five flags on the copy of the page, false for one that the user's row does
        // not have, so no flag is missing from the reply.
        for (const char *b : {"C_ACCESS", "C_ADD", "C_UPDATE", "C_DELETE", "IS_SEEN_MAIN_PAGE"})
            kayit[b] = bayraklar.value(b, false);
        liste.push_back(std::move(kayit));
    }
    return basarili(Json{{"YetkiliSayfalar", liste}});
}

RestReply DemoSunucu::kategoriListesi(const Istek &i)
{
    const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
    Json liste = Json::array();
    for (const Json &k : m_db.kayitlar("kategori"))
        if (aranan.isEmpty() || metinAlan(k, "ADI").contains(aranan, Qt::CaseInsensitive))
            liste.push_back(k);
    return basarili(liste);
}

RestReply DemoSunucu::rotaCariListesi(const Istek &i)
{
    // Only the rows whose ResourceID is the signed-in user are sent. The user comes from the
    // token, so the request cannot name another one; a row without a whole-number ResourceID
    // belongs to nobody.
    Json liste = Json::array();
    for (const Json &k : m_db.kayitlar("rota_cari"))
        if (tamsayiAlan(k, "ResourceID") == i.kullanici)
            liste.push_back(k);
    return basarili(liste);
}

// ---------------------------------------------------------------------------------------
// Incremental protocol

RestReply DemoSunucu::artimliCari(const Istek &i)
{
    // The two lists of changes are those of the signed-in user. The client confirms what it has
    // taken over in a second request, which onay records; this method itself confirms nothing.
    const auto cari = m_db.degisenler(i.kullanici, "cari");
    return basarili(Json{{"SP_CLCARD_LIST_UPDATED", cari.guncellenen},
                         {"SP_CLCARD_LIST_NON_INTEGRATION", cari.entegreOlmayan}});
}

RestReply DemoSunucu::artimliStok(const Istek &i)
{
    // Items, prices and item units are three entities that the store follows separately, sent here
    // in one reply. The confirmation comes back in six fields, two for each entity.
    const auto malzeme = m_db.degisenler(i.kullanici, "malzeme");
    const auto fiyat = m_db.degisenler(i.kullanici, "fiyat");
    const auto birim = m_db.degisenler(i.kullanici, "malzeme_birim");
    return basarili(Json{{"SP_ITEMS_LIST_UPDATED", malzeme.guncellenen},
                         {"SP_ITEMS_LIST_NON_INTEGRATION", malzeme.entegreOlmayan},
                         {"SP_PRC_LIST_UPDATED", fiyat.guncellenen},
                         {"SP_PRC_LIST_NON_INTEGRATION", fiyat.entegreOlmayan},
                         {"SP_ITMUNITA_LIST_UPDATED", birim.guncellenen},
                         {"SP_ITMUNITA_LIST_NON_INTEGRATION", birim.entegreOlmayan}});
}

// alanlar pairs each form field with the entity it confirms, and one entity may stand under
// several fields. With [11,12] in jvr_add_items and [7] in jvr_update_items, onayla runs for
// malzeme twice, once with 11 and 12 and once with 7.
RestReply DemoSunucu::onay(const Istek &i, const std::vector<std::pair<const char *, const char *>> &alanlar)
{
    // Every list is read before anything is recorded: a bad list records nothing.
    std::vector<std::pair<std::string, std::vector<qint64>>> okunan;
    for (const auto &[alan, varlik] : alanlar) {
        auto refs = referansListesi(i.alan(QString::fromLatin1(alan)));
        if (!refs)
            return hata(QStringLiteral("%1 okunamadı: bir tamsayı listesi bekleniyordu.").arg(QLatin1String(alan)));
        okunan.emplace_back(varlik, std::move(*refs));
    }
    for (const auto &[varlik, refs] : okunan)
        m_db.onayla(i.kullanici, varlik, refs);
    return basarili(nullptr, QStringLiteral("Aktarım bilgileri kaydedildi."));
}

RestReply DemoSunucu::artimliTup(const Istek &i, const char *varlik, const char *guncellenen, const char *entegreOlmayan)
{
    const auto d = m_db.degisenler(i.kullanici, varlik);
    return basarili(Json{{entegreOlmayan, d.entegreOlmayan}, {guncellenen, d.guncellenen}});
}

// Does the work of onay for fields that hold plain comma-separated numbers instead of a JSON list.
// Empty parts are skipped, so "12,,15," gives 12 and 15, and an empty field gives no references.
// One part that is not a number refuses the whole request before onayla has been called for any
// field.
RestReply DemoSunucu::virgulluOnay(const Istek &i, const std::vector<std::pair<const char *, const char *>> &alanlar)
{
    std::vector<std::pair<std::string, std::vector<qint64>>> okunan;
    for (const auto &[alan, varlik] : alanlar) {
        std::vector<qint64> refs;
        const QString metin = i.alan(QString::fromLatin1(alan));
        for (const QString &parca : metin.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto ref = tamsayi(parca);
            if (!ref)
                return hata(QStringLiteral("%1 okunamadı: virgülle ayrılmış kimlikler bekleniyordu.").arg(QLatin1String(alan)));
            refs.push_back(*ref);
        }
        okunan.emplace_back(varlik, std::move(refs));
    }
    for (const auto &[varlik, refs] : okunan)
        m_db.onayla(i.kullanici, varlik, refs);
    return basarili(nullptr, QStringLiteral("Aktarım bilgileri kaydedildi."));
}

RestReply DemoSunucu::degisimTupleriKaydet(const Istek &i)
{
    const auto liste = jsonAlan(i.alan(QStringLiteral("eklenecek_tkk_list")));
    if (!liste || !liste->is_array())
        return hata(QStringLiteral("eklenecek_tkk_list okunamadı: bir kart listesi bekleniyordu."));
    // New cards are numbered on from the greatest stored ID: with 40 as the greatest, two new
    // cards get 41 and 42. The reply pairs each serial number with its ID, known or new; entries
    // that are no object or have no SERI_NO are left out of it without an error.
    qint64 sonId = 0;
    for (const Json &k : m_db.kayitlar("tup_kimlik_karti"))
        sonId = std::max(sonId, tamsayiAlan(k, "ID").value_or(0));
    Json kaydedilen = Json::array();
    for (Json kart : *liste) {
        if (!kart.is_object() || metinAlan(kart, "SERI_NO").isEmpty())
            continue;
        // A serial the server knows keeps its card; otherwise the card is added.
        qint64 id = -1;
        // The store is read again for each card, so a serial sent twice in one list finds the card
        // written a moment before and gets the same ID instead of a second card.
        for (const Json &k : m_db.kayitlar("tup_kimlik_karti"))
            if (metinAlan(k, "SERI_NO") == metinAlan(kart, "SERI_NO"))
                id = tamsayiAlan(k, "ID").value_or(-1);
        if (id < 0) {
            id = ++sonId;
            kart.erase("PK_ID");
            kart["ID"] = id;
            kart["IS_SYNC"] = 1;
            m_db.kayitYaz("tup_kimlik_karti", kart);
        }
        kaydedilen.push_back(Json{{"SERI_NO", kart["SERI_NO"]}, {"ID", id}});
    }
    return basarili(kaydedilen, QStringLiteral("Değişim tüpleri kaydedildi."));
}

// One loop serves both modes. When looking up, the first record with the same ENTEGRASYON_KOD
// answers at once with its KAYNAK_REF, or -1 if it has none; no match gives code 2. When storing,
// the loop runs to the end to learn the greatest ID.
RestReply DemoSunucu::firmaEslestirme(const Istek &i, bool ekle)
{
    const auto kayit = jsonAlan(i.alan(QStringLiteral("firmaEslestirmeJson")));
    if (!kayit || !kayit->is_object())
        return hata(QStringLiteral("firmaEslestirmeJson okunamadı: bir eşleştirme kaydı bekleniyordu."));
    const QString kod = metinAlan(*kayit, "ENTEGRASYON_KOD");
    qint64 sonId = 0;
    for (const Json &e : m_db.kayitlar("firma_eslestirme")) {
        sonId = std::max(sonId, tamsayiAlan(e, "ID").value_or(0));
        if (!ekle && metinAlan(e, "ENTEGRASYON_KOD") == kod)
            return basarili(Json{{"KAYNAK_REF", e.value("KAYNAK_REF", Json(-1))}});
    }
    if (!ekle)
        return zarf(2, QStringLiteral("Ürün kodu eşleştirilmemiş: %1").arg(kod));
    // A pairing needs a code and a positive KAYNAK_REF; a missing reference is read as -1 and
    // refused.
    if (kod.isEmpty() || tamsayiAlan(*kayit, "KAYNAK_REF").value_or(-1) <= 0)
        return zarf(2, QStringLiteral("Eşleştirilecek ürün kodu ya da stok geçersiz."));
    Json yeni = *kayit;
    // A record given with the ID of a stored one replaces it; any other is added.
    const qint64 id = tamsayiAlan(*kayit, "ID").value_or(-1);
    // An ID the store does not know is not taken over: with 7 as the greatest stored ID, a record
    // sent with ID 90 is saved as 8.
    yeni["ID"] = id > 0 && m_db.kayit("firma_eslestirme", id) ? id : sonId + 1;
    m_db.kayitYaz("firma_eslestirme", yeni);
    return basarili(nullptr, QStringLiteral("Eşleştirme kaydedildi."));
}

RestReply DemoSunucu::sifirla(const Istek &i)
{
    QString modul;
    // The module comes as "?modul=N" before the client's own "?client_id=...".
    QByteArray sorguMetni = i.http.query;
    // The query arrives as modul=3?client_id=5, where the second question mark would become part
    // of the value. Turned into an ampersand it separates two fields, and modul reads as 3.
    sorguMetni.replace('?', '&');
    for (const auto &[ad, deger] : RestDouble::decodeForm(sorguMetni))
        if (ad == QLatin1String("modul"))
            modul = deger;
    // Without a module the list of entities is left empty, and the reply speaks of the whole
    // synchronisation. Module 3 names cari alone. Any other value is refused and resets nothing.
    if (modul.isEmpty()) {
        m_db.entegrasyonuSifirla(i.kullanici, {});
        return basarili(nullptr, QStringLiteral("Senkronizasyon sıfırlandı."));
    }
    if (tamsayi(modul) == kCariModulu) {
        m_db.entegrasyonuSifirla(i.kullanici, {"cari"});
        return basarili(nullptr, QStringLiteral("Cari senkronizasyonu sıfırlandı."));
    }
    return zarf(2, QStringLiteral("Bilinmeyen modül: %1").arg(modul));
}

// ---------------------------------------------------------------------------------------
// Uploads

RestReply DemoSunucu::siparisKaydet(const Istek &i)
{
    // Each document is judged on its own, and the request as a whole answers code 1 even when all
    // of them are refused. The client has to read the three PK_ID lists, or the result rows, to
    // learn what became of each one.
    auto liste = jsonAlan(i.alan(QStringLiteral("eklenecek_siparisler")));
    if (!liste || !liste->is_array())
        return hata(QStringLiteral("eklenecek_siparisler okunamadı: bir belge listesi bekleniyordu."));
    // With kayitKontrol set to "true" the documents are only priced. The method leaves here, so
    // none of the checks and none of the storing below is run.
    if (i.alan(QStringLiteral("kayitKontrol")) == QStringLiteral("true"))
        return kampanyaFiyatla(*liste);

    Json eklenen = Json::array(), varOlan = Json::array(), eklenemeyen = Json::array();
    Json siparis = Json::array(), fatura = Json::array(), irsaliye = Json::array();
    // The GUIDs stored by this request. A document that stands twice in one list is booked once,
    // and its second copy is reported as already there.
    std::set<QString> buIstekte;

    // Picks the list of result rows by M_TYPE: 1 and 4 go to the orders, 2 to the invoices, 3 to
    // the dispatch notes. Any other type gives null; such a document is still checked, stored and
    // listed by its PK_ID, only without a result row.
    auto bolum = [&](const Json &baslik) -> Json * {
        switch (tamsayiAlan(baslik, "M_TYPE").value_or(0)) {
        case 1:
        case 4: return &siparis;
        case 2: return &fatura;
        case 3: return &irsaliye;
        default: return nullptr;
        }
    };

    // The whole list is worked through inside one call of m_db.islem. A continue leaves only the
    // document at hand, so a refused one does not stop those after it.
    m_db.islem([&] {
        for (const Json &belge : *liste) {
            if (!belge.is_object() || !belge.contains("ORDER_FICHE") || !belge["ORDER_FICHE"].is_object())
                continue;
            const Json &baslik = belge["ORDER_FICHE"];
            const auto pk = tamsayiAlan(baslik, "PK_ID");
            if (!pk)
                continue; // a document that cannot be named cannot be answered for
            const QString guid = metinAlan(baslik, "GUID");
            const QString no = metinAlan(baslik, "FICHENO");
            Json *sonuclar = bolum(baslik);
            // Adds the result row of this document. A refusal leaves ref at its default, and
            // LOGICALREF comes out as null; a new document passes the reference that belgeEkle
            // gave it.
            auto yaz = [&](int sonuc, const QString &mesaj, Json ref = nullptr) {
                if (sonuclar)
                    sonuclar->push_back(Json{{"Sonuc", sonuc}, {"SonucMesaji", toStd(mesaj)}, {"LOGICALREF", ref}, {"PK_ID", *pk}});
            };

            if (guid.isEmpty()) {
                eklenemeyen.push_back(*pk);
                yaz(2, QStringLiteral("%1 numaralı belgenin GUID bilgisi yok.").arg(no));
                continue;
            }
            // Comes before customer and lines are examined, so a document that is already stored
            // is reported as existing even if its customer is no longer there. Sending the same
            // list again books nothing twice.
            if (buIstekte.count(guid) || m_db.belgeVar(guid)) {
                varOlan.push_back(*pk);
                yaz(2, QStringLiteral("%1 numaralı belge ERP'de zaten mevcut.").arg(no));
                continue;
            }
            QString red;
            const Json satirlar = belge.value("ORDER_DETAILS", Json());
            const qint64 cari = tamsayiAlan(baslik, "CLIENTREF").value_or(0);
            // Only a positive CLIENTREF is looked up. 0 or a missing one passes, so a document may
            // have no customer.
            if (cari > 0 && !m_db.kayit("cari", cari))
                red = QStringLiteral("%1 numaralı belgenin carisi (%2) bulunamadı.").arg(no).arg(cari);
            else if (!satirlar.is_array())
                red = QStringLiteral("%1 numaralı belgenin satırları okunamadı.").arg(no);
            else if (satirlar.empty())
                red = QStringLiteral("%1 numaralı belgede satır yok.").arg(no);
            else
                for (const Json &s : satirlar) {
                    // STOCKREF 0 or a missing one marks a line without an item and is let through.
                    // A line that is no object is given -1 and refused like a negative or unknown
                    // reference. One such line refuses the whole document, and the message names
                    // the first one found.
                    const qint64 malzeme = s.is_object() ? tamsayiAlan(s, "STOCKREF").value_or(0) : -1;
                    if (malzeme < 0 || (malzeme > 0 && !m_db.kayit("malzeme", malzeme))) {
                        red = QStringLiteral("%1 numaralı belgede tanımsız malzeme (%2) var.").arg(no).arg(malzeme);
                        break;
                    }
                }
            if (!red.isEmpty()) {
                eklenemeyen.push_back(*pk);
                yaz(2, red);
                continue;
            }
            // tupKartlariniTasi follows with the same header and lines once the document is
            // stored, so refused and repeated documents never reach it.
            const qint64 ref = m_db.belgeEkle(i.kullanici, baslik, satirlar);
            tupKartlariniTasi(baslik, satirlar);
            buIstekte.insert(guid);
            eklenen.push_back(*pk);
            yaz(1, QStringLiteral("%1 numaralı belge ERP'ye aktarıldı.").arg(no), ref);
        }
    });

    const Json ex{{"SiparisIslemleri", {{"RestSonuc", siparis}}},
                  {"FaturaIslemleri", {{"RestSonuc", fatura}}},
                  {"IrsaliyeIslemleri", {{"RestSonuc", irsaliye}}}};
    const Json listeler{{"EklenenKayitlar", eklenen}, {"VarOlanKayıtlar", varOlan}, {"EklenemeyenKayitlar", eklenemeyen}};
    // Three documents, one new, one repeated and one with an unknown item, are counted 1, 1 and 1
    // in this message. Entries without a header or a PK_ID are in none of the counts.
    return zarf(1, QStringLiteral("%1 belge eklendi, %2 belge zaten mevcut, %3 belge eklenemedi.")
                       .arg(eklenen.size()).arg(varOlan.size()).arg(eklenemeyen.size()),
                nullptr, ex, listeler);
}

RestReply DemoSunucu::tahsilatKaydet(const Istek &i)
{
    // Handles collections and payments row by row, as siparisKaydet does documents, with the GUID
    // taken from SPEC_FIELD3. The reply is code 1 once the list could be read, whatever became of
    // the single rows; a row without a PK_ID is not mentioned at all.
    auto liste = jsonAlan(i.alan(QStringLiteral("eklenecek_tahsilatlar_odemeler")));
    if (!liste || !liste->is_array())
        return hata(QStringLiteral("eklenecek_tahsilatlar_odemeler okunamadı: bir kayıt listesi bekleniyordu."));
    Json eklenen = Json::array(), varOlan = Json::array(), eklenemeyen = Json::array(), mesajlar = Json::array();
    std::set<QString> buIstekte;
    m_db.islem([&] {
        for (const Json &satir : *liste) {
            if (!satir.is_object())
                continue;
            const auto pk = tamsayiAlan(satir, "PK_ID");
            if (!pk)
                continue;
            const QString guid = metinAlan(satir, "SPEC_FIELD3");
            const qint64 cari = tamsayiAlan(satir, "CLCARD_ID").value_or(0);
            // TOTAL has to be a JSON number above zero. The text "50" is refused just like 0 or a
            // missing field.
            const auto toplam = satir.find("TOTAL");
            const qint64 tur = tamsayiAlan(satir, "CP_TYPE").value_or(0);
            const qint64 odeme = tamsayiAlan(satir, "M_TYPE").value_or(0);
            QString red;
            // The first test that fails gives the only message; the order is GUID, repeat,
            // customer, amount, CP_TYPE and M_TYPE. A repeat is no error, so it goes to
            // VAR_OLAN_LISTE without a message and leaves the chain at once. Unlike a document, a
            // collection must name a customer that exists.
            if (guid.isEmpty())
                red = QStringLiteral("Kaydın GUID bilgisi yok.");
            else if (buIstekte.count(guid) || m_db.tahsilatVar(guid)) {
                varOlan.push_back(*pk);
                continue;
            } else if (!m_db.kayit("cari", cari))
                red = QStringLiteral("Cari (%1) bulunamadı.").arg(cari);
            else if (toplam == satir.end() || !toplam->is_number() || toplam->get<double>() <= 0)
                red = QStringLiteral("Tutar sıfırdan büyük olmalı.");
            else if (tur != 1 && tur != 2)
                red = QStringLiteral("Tahsilat/ödeme türü (%1) tanımsız.").arg(tur);
            else if (odeme < 1 || odeme > 4)
                red = QStringLiteral("Ödeme şekli (%1) tanımsız.").arg(odeme);
            if (!red.isEmpty()) {
                eklenemeyen.push_back(*pk);
                mesajlar.push_back(Json{{"PK_ID", *pk}, {"SonucMesaji", toStd(red)}});
                continue;
            }
            m_db.tahsilatEkle(i.kullanici, satir);
            buIstekte.insert(guid);
            eklenen.push_back(*pk);
        }
    });
    return zarf(1, QString(), mesajlar, nullptr,
                Json{{"EKLENEN_LISTE", eklenen}, {"VAR_OLAN_LISTE", varOlan}, {"EKLENEMEYEN_LISTE", eklenemeyen}});
}

RestReply DemoSunucu::konumKayit(const Istek &i)
{
    auto liste = jsonAlan(i.alan(QStringLiteral("konum_json")));
    if (!liste || !liste->is_array())
        return hata(QStringLiteral("konum_json okunamadı: bir konum listesi bekleniyordu."));
    // The reply lists the PK_IDs taken in. A row without a whole-number PK_ID is neither stored
    // nor reported, as there would be nothing by which to match the answer to it.
    Json kabul = Json::array();
    m_db.islem([&] {
        for (const Json &satir : *liste) {
            const auto pk = satir.is_object() ? tamsayiAlan(satir, "PK_ID") : std::nullopt;
            if (!pk)
                continue;
            m_db.konumEkle(i.kullanici, satir);
            kabul.push_back(*pk);
        }
    });
    return basarili(kabul);
}

RestReply DemoSunucu::logKaydet(const Istek &i)
{
    auto liste = jsonAlan(i.alan(QStringLiteral("log")));
    if (!liste || !liste->is_array())
        return hata(QStringLiteral("log okunamadı: bir kayıt listesi bekleniyordu."));
    m_db.islem([&] {
        for (const Json &satir : *liste)
            if (satir.is_object())
                m_db.logEkle(i.kullanici, satir);
    });
    return basarili(nullptr);
}

RestReply DemoSunucu::logKayitGetir(const Istek &i)
{
    const auto personel = tamsayi(i.alan(QStringLiteral("personelID")));
    const auto tur = tamsayi(i.alan(QStringLiteral("tur")));
    if (!personel || !tur)
        return hata(QStringLiteral("personelID ve tur birer tamsayı olmalı."));
    return basarili(m_db.loglar(int(*personel), int(*tur), i.alan(QStringLiteral("tarih1")),
                                i.alan(QStringLiteral("tarih2")), i.alan(QStringLiteral("aranan"))));
}

RestReply DemoSunucu::belgeKontrol(const Istek &i)
{
    // type decides where to look: 1 and 3 search the stored documents, any other number the
    // collections. Only the GUIDs found are sent back, so the client learns of a missing one by
    // its absence. Elements that are no text are skipped.
    const auto tur = tamsayi(i.alan(QStringLiteral("type")));
    auto guidler = jsonAlan(i.alan(QStringLiteral("guidArray")));
    if (!tur || !guidler || !guidler->is_array())
        return hata(QStringLiteral("type ve guidArray okunamadı."));
    Json bulunan = Json::array();
    for (const Json &g : *guidler) {
        if (!g.is_string())
            continue;
        const QString guid = toQString(g.get<std::string>());
        if (*tur == 1 || *tur == 3) {
            if (auto b = m_db.belge(guid)) {
                const Json &baslik = (*b)["ORDER_FICHE"];
                bulunan.push_back(Json{{"GUID", toStd(guid)},
                                       {"FICHENO", baslik.value("FICHENO", Json())},
                                       {"M_TYPE", baslik.value("M_TYPE", Json())},
                                       {"TRCODE", baslik.value("TRCODE", Json())},
                                       {"LOGICALREF", (*b)["LOGICALREF"]}});
            }
        } else if (auto t = m_db.tahsilat(guid)) {
            bulunan.push_back(Json{{"GUID", toStd(guid)},
                                   {"FICHE_NO", (*t)["SATIR"].value("FICHE_NO", Json())},
                                   {"LOGICALREF", (*t)["LOGICALREF"]}});
        }
    }
    return basarili(bulunan);
}

RestReply DemoSunucu::resimListele(const Istek &i)
{
    const auto tur = tamsayi(i.alan(QStringLiteral("image_type")));
    const auto ref = tamsayi(i.alan(QStringLiteral("source_ref")));
    if (!tur || !ref)
        return hata(QStringLiteral("image_type ve source_ref birer tamsayı olmalı."));
    Json adlar = Json::array();
    for (const QString &ad : m_db.resimAdlari(int(*tur), *ref))
        adlar.push_back(toStd(ad));
    return basarili(adlar);
}

RestReply DemoSunucu::resimKaydet(const Istek &i)
{
    const auto tur = tamsayi(i.alan(QStringLiteral("image_type")));
    const auto ref = tamsayi(i.alan(QStringLiteral("source_ref")));
    // Types 1 to 3 are the ones resimTuru has a folder for; a picture of another type could not be
    // fetched through resimVer.
    if (!tur || *tur < 1 || *tur > 3 || !ref)
        return zarf(2, QStringLiteral("Resim türü ya da kaynak kaydı geçersiz."));
    const QString adAlani = i.alan(QStringLiteral("image_name")).trimmed();
    if (!gecerliResimAdi(adAlani))
        return zarf(2, QStringLiteral("Resim adı geçersiz."));
    const QByteArray kodlu = i.alan(QStringLiteral("base64")).toLatin1();
    // The length is tested before anything is decoded. Eight full megabytes need 11,184,812
    // characters with padding; 8,388,608 * 4 / 3 is cut to 11,184,810, and the 4 added on top let
    // that text through.
    if (kodlu.size() > kEnBuyukResim * 4 / 3 + 4)
        return zarf(2, QStringLiteral("Resim çok büyük (en fazla 8 MB)."));
    // Decoding fails at a wrong character instead of skipping it, so damaged text does not end up
    // as a damaged picture. Text that decodes to nothing is refused too.
    auto cozulen = QByteArray::fromBase64Encoding(kodlu, QByteArray::AbortOnBase64DecodingErrors);
    if (!cozulen || cozulen.decoded.isEmpty())
        return zarf(2, QStringLiteral("Resim okunamadı."));
    // The first picture of a record, or one sent as the default, becomes its "v.jpg".
    const bool varsayilan = i.alan(QStringLiteral("default_image")) == QLatin1String("true")
                            || !m_db.resim(int(*tur), *ref, QStringLiteral("v.jpg"));
    // A default picture is stored as v.jpg whatever name it was sent with. Any other keeps its
    // name, with .jpg added if it has no dot: kapak becomes kapak.jpg, kapak.png stays. The name
    // really used goes back to the client, which needs it to fetch or delete the picture.
    const QString ad = varsayilan ? QStringLiteral("v.jpg")
                                  : (adAlani.contains(QLatin1Char('.')) ? adAlani : adAlani + QStringLiteral(".jpg"));
    m_db.resimYaz(int(*tur), *ref, ad, cozulen.decoded);
    return basarili(Json(toStd(ad)), QStringLiteral("Resim kaydedildi."));
}

RestReply DemoSunucu::resimSil(const Istek &i)
{
    const auto tur = tamsayi(i.alan(QStringLiteral("image_type")));
    const auto ref = tamsayi(i.alan(QStringLiteral("source_ref")));
    const QString ad = i.alan(QStringLiteral("resim_adi"));
    if (!tur || !ref || !gecerliResimAdi(ad))
        return zarf(2, QStringLiteral("Silinecek resim geçersiz."));
    if (!m_db.resimSil(int(*tur), *ref, ad))
        return zarf(2, QStringLiteral("Resim bulunamadı."));
    return basarili(nullptr, QStringLiteral("Resim silindi."));
}

// The ERP's pricing of a provisional order for the campaign engine: nothing is booked;
// each line comes back as an item transaction at its own price, with the order's
// discount of the demo campaign (5 % from ten pieces of a line) as a discount line.
RestReply DemoSunucu::kampanyaFiyatla(const Json &belgeler)
{
    Json kalemler = Json::array();
    // Only the first document of the list is priced. An empty list, or lines that are no array,
    // lead to a reply with no items rather than an error.
    const Json satirlar = belgeler.empty() ? Json() : belgeler[0].value("ORDER_DETAILS", Json());
    if (satirlar.is_array())
        for (const Json &s : satirlar) {
            if (!s.is_object())
                continue;
            kalemler.push_back(Json{{"TYPE", 0}, {"MASTER_CODE", s.value("STOCK_CODE", Json(""))},
                                    {"QUANTITY", s.value("AMOUNT", Json(0.0))}, {"PRICE", s.value("PRICE", Json(0.0))}});
            if (s.value("AMOUNT", Json(0.0)).is_number() && s["AMOUNT"].get<double>() >= 10)
                kalemler.push_back(Json{{"TYPE", 2}, {"DISCOUNT_RATE", 5.0}});
        }
    // The priced lines are wrapped in a name and value pair called Result and put into SonucMesaji
    // as JSON text, so the client has to parse that message a second time to reach TRANSACTIONS.
    const Json ciftler = Json::array({Json{{"Name", "Result"}, {"Value", {{"TRANSACTIONS", {{"items", kalemler}}}}}}});
    const Json ex{{"SiparisIslemleri", {{"RestSonuc", Json::array({Json{{"Sonuc", 1}, {"SonucMesaji", ciftler.dump()}}})}}}};
    return zarf(1, QString(), nullptr, ex, nullptr);
}

// The campaign rows that apply to the customer: those of every customer, and those of
// the customer's special code 5 (the rent campaigns of "KIRA").
RestReply DemoSunucu::kampanyaDetaylari(const Istek &i)
{
    const std::string ozelKod = toStd(i.alan(QStringLiteral("cari_specode5")));
    Json liste = Json::array();
    for (const Json &k : m_db.kayitlar("kampanya")) {
        const std::string kod = k.value("CLSPECODE5", Json("")).is_string() ? k["CLSPECODE5"].get<std::string>() : "";
        if (kod.empty() || kod == ozelKod)
            liste.push_back(k);
    }
    return basarili(liste);
}

RestReply DemoSunucu::personelKaydet(const Istek &i)
{
    auto kayit = jsonAlan(i.alan(QStringLiteral("kullanici")));
    if (!kayit || !kayit->is_object())
        return hata(QStringLiteral("kullanici okunamadı: bir kullanıcı kaydı bekleniyordu."));
    Json &k = *kayit;
    // The user form edits the login as SLS_USER_NAME / SLS_PASSWORD; the sign-in reads the
    // stored SLSMAN_USERNAME / SLSMAN_PASSWORD.
    for (const auto &[form, kayitli] : {std::pair{"SLS_USER_NAME", "SLSMAN_USERNAME"}, std::pair{"SLS_PASSWORD", "SLSMAN_PASSWORD"}})
        if (const QString deger = metinAlan(k, form); !deger.isEmpty())
            k[kayitli] = toStd(deger);
    // Properties are kept as the JSON text the clients send and read.
    if (auto oz = k.find("OZELLIK_JSON"); oz != k.end() && (oz->is_object() || oz->is_array()))
        *oz = oz->dump();
    const QString ad = metinAlan(k, "SLSMAN_USERNAME");
    qint64 id = tamsayiAlan(k, "ID").value_or(-1);
    qint64 enBuyuk = 0;
    // Goes through the users for two answers: whether the login name belongs to somebody else, and
    // what the greatest ID is. The user's own record is left out of the first test, so saving
    // without changing the name passes; an empty name is not compared at all.
    for (const Json &diger : m_db.kayitlar("kullanici")) {
        const qint64 digerId = tamsayiAlan(diger, "ID").value_or(0);
        enBuyuk = std::max(enBuyuk, digerId);
        if (digerId != id && !ad.isEmpty() && metinAlan(diger, "SLSMAN_USERNAME") == ad)
            return zarf(2, QStringLiteral("Bu kullanıcı adı başka bir kullanıcıda kayıtlı."));
    }
    // A new user without an ID gets the greatest one plus 1, so 13 after 12. A positive ID the
    // store does not know is kept as sent, and the record is added under that number.
    if (id <= 0 || !m_db.kayit("kullanici", id))
        id = id > 0 ? id : enBuyuk + 1;
    k["ID"] = id;
    if (!m_db.kayitYaz("kullanici", k))
        return hata(QStringLiteral("Kullanıcı kaydedilemedi."));
    return basarili(Json(id), QStringLiteral("Kullanıcı kaydedildi."));
}

RestReply DemoSunucu::seriLotAra(const Istek &i)
{
    // The whole code must match, case aside; a part of it finds nothing. An empty search gives an
    // empty list rather than every lot.
    const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
    Json liste = Json::array();
    if (!aranan.isEmpty())
        for (const Json &s : m_db.kayitlar("seri_lot"))
            if (Demo::metin(s, "SERI_LOT_CODE").compare(aranan, Qt::CaseInsensitive) == 0) {
                // The hit is a copy that also gets the name of its item. When the item is not in
                // the store, STOCK_NAME is empty and the hit is still sent.
                Json hit = s;
                const auto malzeme = m_db.kayit("malzeme", tamsayi(s, "ITEMREF", -1));
                hit["STOCK_NAME"] = malzeme && malzeme->is_object() ? Json(Demo::metin(*malzeme, "NAME").toStdString()) : Json("");
                liste.push_back(std::move(hit));
            }
    return basarili(std::move(liste));
}

// By `varyantID` the one variant; else the variants whose code is `aranan`. Each hit
// carries its item (ITEMREF).
RestReply DemoSunucu::varyantAra(const Istek &i)
{
    const qint64 id = tamsayi(i.alan(QStringLiteral("varyantID"))).value_or(0);
    const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
    Json liste = Json::array();
    for (const Json &kayit : m_db.kayitlar("varyant"))
        for (Json v : kayit.value("VARYANTLAR", Json::array())) {
            // A positive varyantID decides alone, and aranan is then ignored. Without it the code
            // must match in full, case aside. With neither given nothing is found; an empty search
            // would otherwise match variants that have no code.
            const bool uyar = id > 0 ? tamsayiAlan(v, "LOGICALREF") == id
                                     : !aranan.isEmpty() &&
                                           QString::fromStdString(Demo::metin(v, "CODE").toStdString())
                                                   .compare(aranan, Qt::CaseInsensitive) == 0;
            if (!uyar)
                continue;
            // Variants are stored inside the record of their item and do not name it themselves
            // here, so the reference is copied down from that record.
            v["ITEMREF"] = kayit.value("ITEMREF", Json());
            liste.push_back(std::move(v));
        }
    return basarili(std::move(liste));
}

RestReply DemoSunucu::varyantBilgisi(const Istek &i, const char *bolum)
{
    // Serves three routes that read different sections of one record, found by the item's
    // reference. An item without a record, or a record without the section, gives an empty list
    // and not an error.
    const auto urun = tamsayi(i.alan(QStringLiteral("urunID")));
    if (!urun)
        return hata(QStringLiteral("urunID bir tamsayı olmalı."));
    const auto kayit = m_db.kayit("varyant", *urun);
    Json liste = kayit ? kayit->value(bolum, Json::array()) : Json::array();
    if (std::string(bolum) == "VARYANTLAR" && i.alan(QStringLiteral("sadeceStoktakiler")) == QLatin1String("1")) {
        Json stoktakiler = Json::array();
        for (const Json &v : liste) {
            double toplam = 0;
            // The quantities lie as JSON text inside the variant, and TOPLAM_MIKTAR may have a
            // decimal comma: "2,5" and "1" add up to 3.5 and keep the variant. Text that cannot be
            // parsed adds nothing, so the sum stays 0 and the variant drops out.
            const Json girisler = Json::parse(Demo::metin(v, "VARYANT_MIKTAR_JSON").toStdString(), nullptr, false);
            if (girisler.is_array())
                for (const Json &g : girisler)
                    toplam += Demo::metin(g, "TOPLAM_MIKTAR").replace(',', '.').toDouble();
            if (toplam > 0)
                stoktakiler.push_back(v);
        }
        liste = std::move(stoktakiler);
    }
    return basarili(std::move(liste));
}

namespace {

// Lower case with the Turkish capitals (İ Ö Ç I Ğ Ü Ş) lowered the Turkish way.
QString katla(QString s)
{
    static const std::pair<QChar, QChar> harfler[] = {{u'İ', u'i'}, {u'Ö', u'ö'}, {u'Ç', u'ç'}, {u'I', u'ı'},
                                                      {u'Ğ', u'ğ'}, {u'Ü', u'ü'}, {u'Ş', u'ş'}};
    for (const auto &[b, k] : harfler)
        s.replace(b, k);
    return s.toLower();
}


} // namespace

RestReply DemoSunucu::onlineStokAra(const Istek &i)
{
    // Builds a row for each unit of each matching item, followed by a row for each variant of that
    // item. Units, unit links and prices are read once, up front, and searched in memory inside
    // the loops. An item without unit links yields no row, even when its name matches.
    const QString aranan = katla(i.alan(QStringLiteral("aranan")).trimmed());
    const QString kategori = i.alan(QStringLiteral("kategori"));
    const qint64 stokId = tamsayi(i.alan(QStringLiteral("stok_id"))).value_or(-1);
    const qint64 take = tamsayi(i.alan(QStringLiteral("take"))).value_or(100);
    const bool anaBirim = i.alan(QStringLiteral("anaBirim")) == QLatin1String("1");
    // The point of sale's quick-sale list: the items marked "1" or "2".
    const bool hizliSatis = i.alan(QStringLiteral("tur")) == QLatin1String("PLU");
    const Json birimler = m_db.kayitlar("birim");
    const Json malzemeBirimleri = m_db.kayitlar("malzeme_birim");
    const Json fiyatlar = m_db.kayitlar("fiyat");
    Json liste = Json::array();
    for (const Json &m : m_db.kayitlar("malzeme")) {
        // The limit is tested between items only, so the rows of one item stay together: with take
        // at 100 and 99 rows so far, an item with two units brings the list to 101.
        if (qint64(liste.size()) >= take)
            break;
        const qint64 ref = tamsayiAlan(m, "LOGICALREF").value_or(-1);
        if (stokId > 0 && ref != stokId)
            continue;
        if (!kategori.isEmpty() && metinAlan(m, "STGRPCODE") != kategori)
            continue;
        if (hizliSatis && metinAlan(m, "B2CCODE") != QLatin1String("1") && metinAlan(m, "B2CCODE") != QLatin1String("2"))
            continue;
        std::vector<Json> birimSatirlari;
        for (const Json &u : malzemeBirimleri)
            if (tamsayiAlan(u, "ITEMREF") == ref)
                birimSatirlari.push_back(u);
        bool uyar = aranan.isEmpty() || katla(metinAlan(m, "NAME")).contains(aranan) ||
                    katla(metinAlan(m, "CODE")).contains(aranan);
        // A barcode on any unit finds the item. All its units are then listed, not just the one
        // with that barcode, unless anaBirim limits them to the main unit.
        for (const Json &u : birimSatirlari)
            uyar = uyar || metinAlan(u, "UNIT_BARCODE").contains(aranan);
        if (!uyar)
            continue;
        Json varyantlar = Json::array();
        if (tamsayiAlan(m, "CANCONFIGURE") == 1)
            if (const auto v = m_db.kayit("varyant", ref))
                varyantlar = v->value("VARYANTLAR", Json::array());
        for (const Json &u : birimSatirlari) {
            const qint64 satirRef = tamsayiAlan(u, "UNITLINEREF").value_or(-1);
            Json birim = Json::object();
            for (const Json &b : birimler)
                if (tamsayiAlan(b, "LOGICALREF") == satirRef)
                    birim = b;
            if (anaBirim && tamsayiAlan(birim, "MAINUNIT") != 1)
                continue;
            const double c1 = Demo::sayi(u, "CONVFACT1", 1.0), c2 = Demo::sayi(u, "CONVFACT2", 1.0);
            // Turns a quantity of the main unit into this unit. A box of 12 with the factors 1 and
            // 12 gives 1/12, so a stock of 24 pieces is shown as 2 boxes. Missing factors count as
            // 1. A second factor of 0 gives 0, which shows no stock and switches off the price
            // conversion below.
            const double oran = c2 != 0 ? c1 / c2 : 0.0;
            Json kart = m;
            kart["UNITLINEREF"] = satirRef;
            kart["UNIT_BARCODE"] = metinAlan(u, "UNIT_BARCODE").toStdString();
            kart["ITEMUNIT_LOGICALREF"] = u.value("LOGICALREF", Json());
            kart["ITEMUNIT_CONVFACT1"] = c1;
            kart["ITEMUNIT_CONVFACT2"] = c2;
            kart["UNITLINE_CODE"] = metinAlan(birim, "CODE").toStdString();
            kart["UNITLINE_NAME"] = metinAlan(birim, "NAME").toStdString();
            kart["MAINUNIT"] = tamsayiAlan(birim, "MAINUNIT").value_or(0);
            kart["KALAN"] = Demo::sayi(m, "KALAN") * oran;
            kart["CIKIS"] = Demo::sayi(m, "CIKIS") * oran;
            kart["VARIANTREF"] = 0;
            // The general sales price of the unit (the main unit's, converted, when the
            // unit has none of its own).
            Json fiyat{{"PRICE", 0.0}, {"CURRENCY", 160}};
            bool kendi = false, donusen = false;
            // Rows with a CLIENTCODE are prices of one customer and are passed over. The unit's
            // own price ends the search. Until it turns up, the first price of another unit is
            // taken as the main unit's and divided by oran, so 10 per piece becomes 120 per box of
            // 12. An own price found later overwrites a converted one, not the reverse; with
            // neither the price stays 0.
            for (const Json &f : fiyatlar) {
                if (tamsayiAlan(f, "CARDREF") != ref || tamsayiAlan(f, "PTYPE") != 2)
                    continue;
                if (!metinAlan(f, "CLIENTCODE").isEmpty() || kendi)
                    continue;
                const double p = Demo::sayi(f, "PRICE");
                const Json doviz = f.value("CURRENCY", Json(160));
                if (tamsayiAlan(f, "UOMREF") == satirRef) {
                    fiyat = Json{{"PRICE", p}, {"CURRENCY", doviz}};
                    kendi = true;
                } else if (!donusen && oran != 0) {
                    fiyat = Json{{"PRICE", p / oran}, {"CURRENCY", doviz}};
                    donusen = true;
                }
            }
            // Every price-list row of the item, as the price check edits them.
            Json fiyatListesi = Json::array();
            for (const Json &f : fiyatlar)
                if (tamsayiAlan(f, "CARDREF") == ref)
                    fiyatListesi.push_back(f);
            Json satir{{"STOK_KARTI", kart},
                       {"FIYAT_OBJ", fiyat},
                       {"STOK_FIYAT_JSON", Json{{"FIYAT_LISTESI", std::move(fiyatListesi)}}.dump()}};
            liste.push_back(satir);
            // A variant row is a copy of the unit's row with the same stock and price; VARIANTREF
            // and VARIANT_CODE tell it apart. The plain row of the item, which goes before them,
            // has VARIANTREF 0.
            for (const Json &v : varyantlar) {
                Json vs = satir;
                vs["STOK_KARTI"]["VARIANTREF"] = v.value("LOGICALREF", Json(0));
                vs["STOK_KARTI"]["VARIANT_CODE"] = v.value("CODE", Json(""));
                liste.push_back(std::move(vs));
            }
        }
    }
    return basarili(std::move(liste));
}

RestReply DemoSunucu::stokDepoDurum(const Istek &i)
{
    const auto stok = tamsayi(i.alan(QStringLiteral("stok_id")));
    const auto depo = tamsayi(i.alan(QStringLiteral("depo_no")));
    if (!stok || !depo)
        return hata(QStringLiteral("stok_id ve depo_no birer tamsayı olmalı."));
    // An item of -1 asks for a whole warehouse, which depoStoklari answers with fuller rows;
    // depo_no must then name a real warehouse. For a single item, -1 as the warehouse lists all
    // those it has stock rows for, and an item without a stock record gives an empty list.
    if (*stok == -1)
        return depoStoklari(*depo);
    Json liste = Json::array();
    if (const auto kayit = m_db.kayit("stok_depo", *stok))
        for (const Json &d : kayit->value("DEPOLAR", Json::array()))
            if (*depo == -1 || tamsayiAlan(d, "WAREHOUSE_NUMBER") == *depo)
            {
                // The stock row holds only the number of the warehouse, so the name is looked up
                // by NR. A number that is not found keeps its quantity in the list and gets an
                // empty name.
                Json ad = "";
                for (const Json &w : m_db.kayitlar("depo"))
                    if (tamsayiAlan(w, "NR") == tamsayiAlan(d, "WAREHOUSE_NUMBER"))
                        ad = w.value("NAME", Json(""));
                liste.push_back(Json{{"WAREHOUSE_NUMBER", d.value("WAREHOUSE_NUMBER", Json())},
                                     {"WAREHOUSE_NAME", ad},
                                     {"AMOUNT", d.value("AMOUNT", Json())},
                                     {"UNITSETLINE_NAME", "Adet"},
                                     {"CONVFACT1", 1.0},
                                     {"CONVFACT2", 1.0}});
            }
    return basarili(liste);
}

// Making a picture the record's default: it takes the default name "v.jpg"; the picture
// that had it keeps its bytes under another name.
RestReply DemoSunucu::varsayilanResim(const Istek &i)
{
    const auto tur = tamsayi(i.alan(QStringLiteral("image_type")));
    const auto ref = tamsayi(i.alan(QStringLiteral("source_ref")));
    const QString ad = i.alan(QStringLiteral("image_name"));
    if (!tur || !ref || !gecerliResimAdi(ad))
        return zarf(2, QStringLiteral("Resim geçersiz."));
    // The bytes are read before anything is changed, because the renaming below is done by writing
    // them under the new name and deleting the old one.
    const auto secilen = m_db.resim(int(*tur), *ref, ad);
    if (!secilen)
        return zarf(2, QStringLiteral("Resim bulunamadı."));
    const QString varsayilan = QStringLiteral("v.jpg");
    // A picture that is already the default needs nothing. Going on would copy it to a random
    // name, write v.jpg again and at the end delete that very name, which would leave the record
    // without a default.
    if (ad.compare(varsayilan, Qt::CaseInsensitive) == 0)
        return basarili(nullptr);
    if (const auto eski = m_db.resim(int(*tur), *ref, varsayilan)) {
        // The former default gets a random name, so it does not fall on one in use. It has to be
        // written before v.jpg is removed and filled again, or its bytes would be lost to the
        // store.
        m_db.resimYaz(int(*tur), *ref, QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg"), *eski);
        m_db.resimSil(int(*tur), *ref, varsayilan);
    }
    m_db.resimYaz(int(*tur), *ref, varsayilan, *secilen);
    m_db.resimSil(int(*tur), *ref, ad);
    return basarili(nullptr, QStringLiteral("Varsayılan resim ayarlandı."));
}

// The ERP's status of an item: its stock over the warehouses, and sample figures derived
// from it.
RestReply DemoSunucu::malzemeDurum(const Istek &i)
{
    const auto ref = tamsayi(i.alan(QStringLiteral("malzemeID")));
    if (!ref || !m_db.kayit("malzeme", *ref))
        return zarf(2, QStringLiteral("Malzeme bulunamadı."));
    // Adds up the stock of all warehouses; an item without a stock record counts as 0. Some
    // figures follow from it: a stock of 100 gives 50 for DEVIR_FISI_MIKTARI, 160 for
    // SATINALMA_MIKTARI and 22,400 for SATINALMA_TUTARI. Those written without kalan are the same
    // for each item.
    double kalan = 0;
    if (const auto kayit = m_db.kayit("stok_depo", *ref))
        for (const Json &d : kayit->value("DEPOLAR", Json::array()))
            kalan += Demo::sayi(d, "AMOUNT");
    const Json durum{{"SATIS_REZERVE_MIKTAR", 12.0}, {"SATINALMA_SIPARIS_MIKTARI", 48.0},
                     {"SEVKEDILEN_SATINALMA_SIPARIS_MIKTARI", 24.0}, {"URETIMDEN_GIRIS_FISI_MIKTARI", 0.0},
                     {"SATIS_SIPARIS_MIKTARI", 36.0}, {"SEVKEDILEN_SIPARIS_MIKTARI", 30.0}, {"SARF_FIRE_MIKTARI", 1.0},
                     {"DEVIR_FISI_MIKTARI", kalan / 2}, {"ORTALAMA_MALIYET", 142.75}, {"AVGCURRVAL", 4.3},
                     {"SATINALMA_MIKTARI", kalan + 60}, {"SATINALMA_TUTARI", (kalan + 60) * 140},
                     {"PURCURR", (kalan + 60) * 4.2}, {"SATIS_MIKTARI", 60.0}, {"SATIS_TUTARI", 60 * 185.0},
                     {"SALCURR", 60 * 5.6}, {"LASTTRDATE", "2026-12-14T16:20:00"}, {"KALAN_STOK_MIKTARI", kalan},
                     {"AMBAR_GIRIS_MIKTARI", 24.0}, {"AMBAR_CIKIS_MIKTARI", 24.0}, {"SAYIM_FAZLASI_FISI", 2.0},
                     {"SAYIM_EKSIGI_FISI", 1.0}};
    return basarili(Json::array({durum}));
}

// The last sales and purchase lines of an item: sample lines around its first sales price,
// the customer's own when one is given.
RestReply DemoSunucu::sonAlisSatisFiyatlari(const Istek &i)
{
    const auto stok = tamsayi(i.alan(QStringLiteral("stok_id")));
    const auto cari = tamsayi(i.alan(QStringLiteral("cari_id")));
    if (!stok || !cari)
        return hata(QStringLiteral("stok_id ve cari_id birer tamsayı olmalı."));
    double fiyat = 0;
    for (const Json &f : m_db.kayitlar("fiyat"))
        if (tamsayiAlan(f, "CARDREF") == *stok && tamsayiAlan(f, "PTYPE") == 2) {
            fiyat = Demo::sayi(f, "PRICE");
            break;
        }
    // The sample lines are all worked out from this price, so without a price above 0 there is
    // nothing to show. Both lists are still sent, empty, so the client finds the two keys it
    // reads.
    if (fiyat <= 0)
        return basarili(Json{{"StokSonSatisFiyatlari", Json::array()}, {"StokSonAlisFiyatlari", Json::array()}});
    std::string musteri = "Demo Market";
    if (*cari > 0)
        if (const auto c = m_db.kayit("cari", *cari))
            musteri = c->value("DEFINITION_", musteri);
    Json satislar = Json::array(), alislar = Json::array();
    for (int g = 0; g < 6; ++g) {
        // Each older sale is for one piece more at 1 percent less. With a first price of 100 the
        // fourth line has 5 pieces at 97, so LINENET is 485 while PRICE stays 100. Each purchase
        // is 48 pieces at 75, which makes 3,600.
        const double adet = 2.0 + g;
        const double birim = fiyat * (1.0 - 0.01 * g);
        satislar.push_back(Json{{"DATE_", QDate(2026, 12, 10 - g).toString(Qt::ISODate).toStdString() + "T10:00:00"},
                                {"PRICE", fiyat}, {"LINENET", birim * adet}, {"AMOUNT", adet}, {"TRRATE", 1.0},
                                {"VATINC", 0}, {"VAT", 20}, {"DOVIZ", "TL"}, {"UNIT_NAME", "Adet"},
                                {"CLIENT_DEF", musteri}});
        alislar.push_back(Json{{"DATE_", QDate(2026, 11, 20 - 3 * g).toString(Qt::ISODate).toStdString() + "T09:00:00"},
                               {"PRICE", fiyat * 0.75}, {"LINENET", fiyat * 0.75 * 48}, {"AMOUNT", 48.0},
                               {"TRRATE", 1.0}, {"VATINC", 0}, {"VAT", 20}, {"DOVIZ", "TL"}, {"UNIT_NAME", "Adet"},
                               {"CLIENT_DEF", "Toptan Gıda A.Ş."}});
    }
    return basarili(Json{{"StokSonSatisFiyatlari", satislar}, {"StokSonAlisFiyatlari", alislar}});
}

// The ERP's risk row of a customer: invoices judged by their own limit (the customer's
// RISK_LIMITI, else 50,000) against the customer's balance, the salesman asked to confirm
// above it; dispatch notes and orders unchecked. An unknown customer has no row.
// The ERP's risk summary of one customer, worked out from the card's debit and credit.
RestReply DemoSunucu::musteriRiskRaporu(const Istek &i)
{
    const auto cari = tamsayi(i.alan(QStringLiteral("cari_id")));
    if (!cari)
        return hata(QStringLiteral("cari_id bir tamsayı olmalı."));
    const auto kart = m_db.kayit("cari", *cari);
    if (!kart)
        return basarili(Json::array());
    auto sayiAlan = [&](const char *ad) {
        auto it = kart->find(ad);
        return it != kart->end() && it->is_number() ? it->get<double>() : 0.0;
    };
    // A debit of 10,000 and a credit of 4,000 give a balance of 6,000, orders of 1,200, cheques of
    // 1,000 and dispatch notes of 500, so TOPLAMRISK is 8,700. A field that is missing or holds no
    // number counts as 0.
    const double bakiye = sayiAlan("DEBIT") - sayiAlan("CREDIT");
    const double siparis = std::round(sayiAlan("DEBIT") * 0.12 * 100.0) / 100.0;
    const double cekSenet = std::round(sayiAlan("CREDIT") * 0.25 * 100.0) / 100.0;
    const double irsaliye = std::round(sayiAlan("DEBIT") * 0.05 * 100.0) / 100.0;
    Json satir = Json::object();
    satir["BAKIYE"] = bakiye;
    satir["BEKLEYENSIPARIS"] = siparis;
    satir["CEKSENET"] = cekSenet;
    satir["TOPLAMRISK"] = bakiye + siparis + cekSenet + irsaliye;
    satir["RISK_LIMITI"] = 50000.0;
    // A customer in credit has a negative balance. It lowers TOPLAMRISK, but the two debt figures
    // are held at 0. For a balance of 6,000 the overdue part is 40 percent, 2,400.
    satir["TOPLAMBORC"] = std::max(0.0, bakiye);
    satir["GUNUGECENBORC"] = std::max(0.0, std::round(bakiye * 0.4 * 100.0) / 100.0);
    satir["FATURALANMAMISIRSALIYE"] = irsaliye;
    satir["ENESKIBORC"] = "12.03.2025";
    satir["ORTALAMA_VADETARIHI"] = "28.04.2025";
    return basarili(Json::array({satir}));
}

// Makes up the tables of the customer view from the card alone: 1 open invoices, 2 cheques and
// notes, 4 waiting orders, 5 dispatch notes not yet invoiced. Another number gives no rows. A
// cari_id of -1 covers all customers, and an unknown one gives an empty list. Nothing is stored;
// the dates move along with the current day.
RestReply DemoSunucu::musteri360(const Istek &i, int tablo)
{
    const auto cari = tamsayi(i.alan(QStringLiteral("cari_id")));
    if (!cari)
        return hata(QStringLiteral("cari_id bir tamsayı olmalı."));
    std::vector<Json> kartlar;
    if (*cari == -1) {
        for (const Json &k : m_db.kayitlar("cari"))
            kartlar.push_back(k);
    } else if (auto k = m_db.kayit("cari", *cari)) {
        kartlar.push_back(*k);
    }
    const QDate bugun = QDate::currentDate();
    auto gun = [&](int fark) { return toStd(bugun.addDays(fark).toString(Qt::ISODate)) + "T00:00:00"; };
    auto para = [](double x) { return std::round(x * 100.0) / 100.0; };
    Json satirlar = Json::array();
    for (const Json &k : kartlar) {
        const qint64 ref = tamsayiAlan(k, "LOGICALREF").value_or(0);
        // A number from 0 to 6 taken from the reference, so customers differ in their dates while
        // one customer gets the same offsets at each call. Reference 1003 gives 2.
        const int tohum = int(ref % 7);
        // The debit of the card sets the scale of the amounts in tables 1, 2 and 5; 5,000 takes
        // its place when it is missing or no number.
        const double borc = k.contains("DEBIT") && k["DEBIT"].is_number() ? k["DEBIT"].get<double>() : 5000.0;
        const std::string no = std::to_string(ref);
        switch (tablo) {
        case 1: {
            // Three invoices: one overdue, one due soon and one due later, partly paid.
            const int vadeler[3] = {-20 - tohum, 10 + tohum, 35};
            const double paylar[3] = {0.35, 0.25, 0.4};
            // The three shares add up to 1. A debit of 10,000 makes invoices of 3,500, 2,500 and
            // 4,000; 30 percent of the overdue one is paid, 1,050, which leaves 2,450. Multiplying
            // the reference keeps the rows of different customers apart: customer 12 has the
            // references 1200 to 1202.
            for (int n = 0; n < 3; ++n) {
                const double tutar = para(borc * paylar[n]);
                const double odenen = n == 0 ? para(tutar * 0.3) : 0.0;
                satirlar.push_back(Json{{"LOGICALREF", ref * 100 + n},
                                        {"FICHEREF", ref * 1000 + n},
                                        {"FICHENO", "FAT" + no + "-" + std::to_string(n + 1)},
                                        {"DATE_", gun(vadeler[n])},
                                        {"PROCDATE", gun(vadeler[n] - 30)},
                                        {"TOPLAM_FATURA_TUTARI", tutar},
                                        {"TOPLAM_ODENEN_TUTAR", odenen},
                                        {"KALAN_TUTAR", para(tutar - odenen)}});
            }
            break;
        }
        case 2:
            satirlar.push_back(Json{{"LOGICALREF", ref * 10 + 1}, {"PORTFOYNO", "P" + no + "01"}, {"TIPI", "Müşteri Çeki"},
                                    {"VADETARIHI", toStd(bugun.addDays(25 + tohum).toString(QStringLiteral("dd.MM.yyyy")))},
                                    {"TUTAR", para(borc * 0.2)}, {"SON_DURUMU", "Portföyde"}, {"BANKAADI", "Ziraat Bankası"}});
            satirlar.push_back(Json{{"LOGICALREF", ref * 10 + 2}, {"PORTFOYNO", "S" + no + "02"}, {"TIPI", "Müşteri Senedi"},
                                    {"VADETARIHI", toStd(bugun.addDays(55).toString(QStringLiteral("dd.MM.yyyy")))},
                                    {"TUTAR", para(borc * 0.1)}, {"SON_DURUMU", "Tahsilde"}, {"BANKAADI", ""}});
            break;
        case 4:
            // The figures are fixed and agree with each other: 24 pieces at 289.9 make 6,957.6,
            // and 12 of the 24 are shipped. Change one and LINENET has to follow.
            satirlar.push_back(Json{{"ORDFICHEREF", ref * 100 + 7}, {"FICHENO", "SIP" + no + "-1"},
                                    {"IS_DEFINITION", "Ayçiçek Yağı 5 L"}, {"PRICE", 289.9}, {"AMOUNT", 24.0},
                                    {"BIRIM_ADI", "Adet"}, {"LINENET", 6957.6}, {"SHIPPEDAMOUNT", 12.0},
                                    {"DATE_", gun(-3 - tohum)}});
            break;
        case 5:
            satirlar.push_back(Json{{"LOGICALREF", ref * 100 + 9}, {"FICHENO", "IRS" + no + "-1"}, {"DATE_", gun(-2)},
                                    {"NETTOTAL", para(borc * 0.05)}, {"SPECODE", "SEVK"},
                                    {"GENEXP1", "Faturası kesilecek sevkiyat"}});
            break;
        default: break;
        }
    }
    return basarili(satirlar);
}

RestReply DemoSunucu::cariRiskLimiti(const Istek &i)
{
    const auto cari = tamsayi(i.alan(QStringLiteral("cariID")));
    if (!cari)
        return hata(QStringLiteral("cariID bir tamsayı olmalı."));
    const auto kart = m_db.kayit("cari", *cari);
    if (!kart)
        return basarili(Json::array());
    auto sayiAlan = [&](const char *ad, double varsayilan) {
        auto it = kart->find(ad);
        return it != kart->end() && it->is_number() ? it->get<double>() : varsayilan;
    };
    Json satir = Json::object();
    // Puts a 0 into the limits and totals for which the card has no figure, so the row carries
    // each of them as a number.
    for (const char *ad : {"CSTCSRISKLIMIT", "MYCSRISKLIMIT", "DESPRISKLIMIT", "ORDRISKLIMIT", "ORDRISKLIMITSUGG",
                           "CSTCSCIRORISKLIMIT", "DESPRISKLIMITSUG", "ACCRSKBLNCED", "CSTCSRSKBLNCED", "MYCSRSKBLNCED",
                           "DESPRSKBLNCED", "ORDRSKBLNCED", "ORDRSKBLNCEDSUG", "CSTCSCIRORSKBLNCED", "DESPRSKBLNCEDSUG",
                           "CSTCSOWNRISKTOTAL", "MYCSRISKTOTAL", "DESPRISKTOTAL", "ORDRISKTOTAL", "ORDRISKTOTALSUGG",
                           "CSTCSCIRORISKTOTAL", "DESPRISKTOTALSUG"})
        satir[ad] = 0.0;
    // The limit comes from the card, or is 50,000 where RISK_LIMITI is missing or no number; a
    // limit of 0 on the card stays 0. What is set against it is debit less credit, so 12,000 and
    // 2,500 count as 9,500.
    satir["ACCRISKLIMIT"] = sayiAlan("RISK_LIMITI", 50000.0);
    satir["ACCRISKTOTAL"] = sayiAlan("DEBIT", 0.0) - sayiAlan("CREDIT", 0.0);
    satir["RISKTYPES1"] = 1;
    satir["RISKTYPES4"] = 0;
    satir["RISKTYPES5"] = 0;
    satir["RISKTYPES6"] = 0;
    satir["RISKCTRLTYPE"] = 1;
    satir["CSDOWNSRISK"] = 0;
    satir["CSCIRODOWNSRISK"] = 0;
    satir["ACCRISKOVER"] = 1;
    satir["DESPRISKOVER"] = 2;
    satir["ORDRISKOVER"] = 2;
    satir["ORDRISKOVERSUGG"] = 2;
    return basarili(Json::array({satir}));
}

// The next number of a module and trade code: "D", the module, the code and a running
// number, ten characters in all; the count starts after the documents already stored.
RestReply DemoSunucu::fisNumarasi(const Istek &i)
{
    const auto modul = tamsayi(i.alan(QStringLiteral("mType")));
    const auto kod = tamsayi(i.alan(QStringLiteral("trCode")));
    if (!modul || !kod || !tamsayi(i.alan(QStringLiteral("accepteInv"))))
        return hata(QStringLiteral("mType, trCode ve accepteInv birer tamsayı olmalı."));
    // Each pair of module and code has its own counter, kept in memory. try_emplace starts it at
    // the number of stored documents on the first request and leaves it alone afterwards. The
    // increment uses a number up with each request, even if no document is saved under it; after a
    // restart counting starts from the documents stored by then.
    auto it = m_fisNumaralari.try_emplace({*modul, *kod}, qint64(m_db.belgeSayisi())).first;
    const qint64 sira = ++it->second;
    const QString onEk = QStringLiteral("D%1%2").arg(*modul).arg(*kod);
    // Module 1 and code 8 make the prefix D18, which leaves 7 digits, so number 5 reads
    // D180000005. A longer prefix leaves fewer digits, but at least 1, and a number that needs
    // more than that is written in full.
    const int hane = std::max<int>(1, 10 - int(onEk.size()));
    return basarili(Json(toStd(onEk + QStringLiteral("%1").arg(sira, hane, 10, QLatin1Char('0')))));
}

// Every item's stock in one warehouse: the item and its main unit with the unit's factors,
// the quantity as a number in AMOUNT with the unit's and the warehouse's names (as the
// warehouse stock list reads them), and as text in OZEL_ALAN1 (decimal comma, as the
// zero-stock count reads it).
RestReply DemoSunucu::depoStoklari(qint64 depo)
{
    Json liste = Json::array();
    const Json birimler = m_db.kayitlar("malzeme_birim");
    Json depoAdi = "";
    for (const Json &w : m_db.kayitlar("depo"))
        if (tamsayiAlan(w, "NR") == depo)
            depoAdi = w.value("NAME", Json(""));
    for (const Json &kayit : m_db.kayitlar("stok_depo")) {
        const auto ref = tamsayiAlan(kayit, "ITEMREF");
        const auto malzeme = ref ? m_db.kayit("malzeme", *ref) : std::nullopt;
        if (!malzeme)
            continue;
        for (const Json &d : kayit.value("DEPOLAR", Json::array())) {
            if (tamsayiAlan(d, "WAREHOUSE_NUMBER") != depo)
                continue;
            // The row starts as a copy of the whole item card, and the fields of unit and
            // warehouse are laid over it. A stock record whose item is not in the store has been
            // skipped by then.
            Json satir = *malzeme;
            Json birimAdi = "";
            // The first link row of the item is taken as its main unit, hence the break. An item
            // without a link keeps an empty unit name and gets no factors.
            for (const Json &b : birimler)
                if (tamsayiAlan(b, "ITEMREF") == ref) {
                    if (const auto birim = m_db.kayit("birim", tamsayi(b, "UNITLINEREF", -1)))
                        birimAdi = birim->value("NAME", Json(""));
                    satir["UNITLINEREF"] = b.value("UNITLINEREF", Json());
                    satir["CONVFACT1"] = b.value("CONVFACT1", Json(1.0));
                    satir["CONVFACT2"] = b.value("CONVFACT2", Json(1.0));
                    satir["UNIT_BARCODE"] = b.value("UNIT_BARCODE", Json(""));
                    break;
                }
            // AMOUNT and OZEL_ALAN1 come from the same value: 12.5 goes out as the number 12.5 and
            // as the text "12,50". Anything but a number counts as 0 in both.
            const Json miktar = d.value("AMOUNT", Json(0.0));
            satir["AMOUNT"] = miktar.is_number() ? miktar.get<double>() : 0.0;
            satir["UNITSETLINE_NAME"] = birimAdi;
            satir["WAREHOUSE_NAME"] = depoAdi;
            satir["OZEL_ALAN1"] = toStd(QString::number(miktar.is_number() ? miktar.get<double>() : 0.0, 'f', 2)
                                            .replace(QLatin1Char('.'), QLatin1Char(',')));
            satir["WAREHOUSE_NUMBER"] = depo;
            liste.push_back(std::move(satir));
        }
    }
    return basarili(liste);
}

// Stock slips and counts: every slip sent is kept (once by its GUID) with the warehouses.
RestReply DemoSunucu::sayimFisleri(const Istek &i)
{
    auto liste = jsonAlan(i.alan(QStringLiteral("sayim_fisleri")));
    const auto kaynak = tamsayi(i.alan(QStringLiteral("kaynak_depo")));
    const auto hedef = tamsayi(i.alan(QStringLiteral("hedef_depo")));
    if (!liste || !liste->is_array() || !kaynak || !hedef)
        return hata(QStringLiteral("sayim_fisleri bir fiş listesi, kaynak_depo ve hedef_depo birer tamsayı olmalı."));
    m_db.islem([&] {
        // A slip without a GUID, or with one already stored, is passed over, and the reply does
        // not tell. The warehouses are those of the request; they are written into each header,
        // from where stokFisListesi reads them.
        for (const Json &fis : *liste) {
            Json baslik = fis.value("ORDER_FICHE", Json::object());
            if (!baslik.is_object() || metinAlan(baslik, "GUID").isEmpty() || m_db.belgeVar(metinAlan(baslik, "GUID")))
                continue;
            baslik["KAYNAK_DEPO"] = *kaynak;
            baslik["HEDEF_DEPO"] = *hedef;
            m_db.belgeEkle(i.kullanici, baslik, fis.value("ORDER_DETAILS", Json::array()));
        }
    });
    return basarili(nullptr, QStringLiteral("Stok fişleri kaydedildi."));
}

// A warehouse transfer: one slip of code 25 between two warehouses.
RestReply DemoSunucu::depoTransferi(const Istek &i)
{
    auto liste = jsonAlan(i.alan(QStringLiteral("eklenecek_siparisler")));
    const auto kaynak = tamsayi(i.alan(QStringLiteral("kaynak_depo")));
    const auto hedef = tamsayi(i.alan(QStringLiteral("hedef_depo")));
    // The field has the same name as in siparisKaydet, but here the list must hold exactly one
    // document, because the reply has room for a single reference.
    if (!liste || !liste->is_array() || liste->size() != 1 || !kaynak || !hedef)
        return hata(QStringLiteral("eklenecek_siparisler tek belgelik bir liste, depolar birer tamsayı olmalı."));
    Json baslik = (*liste)[0].value("ORDER_FICHE", Json::object());
    if (!baslik.is_object() || tamsayiAlan(baslik, "TRCODE") != 25)
        return hata(QStringLiteral("Depo transferi 25 işlem kodlu bir fiş olmalı."));
    if (*kaynak == *hedef)
        return zarf(2, QStringLiteral("Kaynak ve hedef depo aynı olamaz."));
    // A repeat is refused, not reported as stored. The handler in sevkRotalariKur raises the
    // request lines only when the reply of this method carries Sonuc 1, so a transfer sent twice
    // does not count twice towards a request.
    if (m_db.belgeVar(metinAlan(baslik, "GUID")))
        return zarf(2, QStringLiteral("Bu transfer daha önce kaydedildi."));
    baslik["KAYNAK_DEPO"] = *kaynak;
    baslik["HEDEF_DEPO"] = *hedef;
    // A negative result means that the transfer was not stored. The cylinder cards then stay as
    // they are, and the client gets an error instead of a reference.
    const qint64 ref = m_db.belgeEkle(i.kullanici, baslik, (*liste)[0].value("ORDER_DETAILS", Json::array()));
    if (ref >= 0)
        tupKartlariniTasi(baslik, (*liste)[0].value("ORDER_DETAILS", Json::array()));
    return ref < 0 ? hata(QStringLiteral("Transfer kaydedilemedi.")) : basarili(ref, QStringLiteral("Transfer kaydedildi."));
}

// The ERP's stock slips of the asked codes (the transfers the demo has taken in), by the
// warehouses and a text in the slip or document number, at most `take`; a slip is at its
// destination (DESTSTATUS 0) once approved, else a proposal (1).
RestReply DemoSunucu::stokFisListesi(const Istek &i, const std::set<qint64> &onayli)
{
    // In kaynakDepo and hedefDepo -1 stands for any warehouse. Other values are compared with
    // KAYNAK_DEPO and HEDEF_DEPO, which depoTransferi and sayimFisleri put into the header, and
    // which go out under the names SOURCEINDEX and DESTINDEX.
    const auto kodlar = referansListesi(i.alan(QStringLiteral("trCodeArray")));
    const auto kaynak = tamsayi(i.alan(QStringLiteral("kaynakDepo")));
    const auto hedef = tamsayi(i.alan(QStringLiteral("hedefDepo")));
    const auto adet = tamsayi(i.alan(QStringLiteral("take")));
    if (!kodlar || !kaynak || !hedef || !adet)
        return hata(QStringLiteral("trCodeArray, kaynakDepo, hedefDepo ve take okunamadı."));
    const QString aranan = i.alan(QStringLiteral("aranan"));
    Json liste = Json::array();
    for (qint64 kod : *kodlar)
        for (const Json &b : m_db.belgeBasliklari(kod)) {
            if (*kaynak != -1 && tamsayiAlan(b, "KAYNAK_DEPO") != *kaynak)
                continue;
            if (*hedef != -1 && tamsayiAlan(b, "HEDEF_DEPO") != *hedef)
                continue;
            if (!aranan.isEmpty() && !metinAlan(b, "FICHENO").contains(aranan, Qt::CaseInsensitive)
                && !metinAlan(b, "DOCODE").contains(aranan, Qt::CaseInsensitive))
                continue;
            // Tested after the filters, so only slips that match count towards the limit. The
            // break leaves the slips of one code; for each code after it the first match meets the
            // same test and ends that loop too.
            if (qint64(liste.size()) >= *adet)
                break;
            liste.push_back(Json{{"LOGICALREF", b.value("LOGICALREF", Json())},
                                 {"FICHENO", b.value("FICHENO", Json())},
                                 {"DOCODE", b.value("DOCODE", Json())},
                                 {"DATE_", b.value("DATE_", Json())},
                                 {"TRCODE", b.value("TRCODE", Json())},
                                 {"SOURCEINDEX", b.value("KAYNAK_DEPO", Json())},
                                 {"DESTINDEX", b.value("HEDEF_DEPO", Json())},
                                 {"GENEXP1", b.value("GENEXP1", Json())},
                                 {"GENEXP2", b.value("GENEXP2", Json())},
                                 {"SPECODE", b.value("SPECODE", Json())},
                                 {"STATUS", b.value("STATUS", Json())},
                                 {"DESTSTATUS", onayli.count(tamsayi(b, "LOGICALREF", 0)) ? 0 : 1}});
        }
    return basarili(liste);
}

RestReply DemoSunucu::pdfOlustur(const Istek &i)
{
    // The fields are read here and copied into the lambda, since the worker may still run when
    // this method has returned and the request is gone. pdfCiz works on these copies alone and
    // touches neither the store nor the tokens, so it shares nothing with requests served
    // meanwhile.
    const QString html = i.alan(QStringLiteral("html"));
    if (html.isEmpty())
        return hata(QStringLiteral("html boş."));
    // toInt gives 0 for a missing or unreadable text, which pdfCiz takes as A4 and, in the next
    // field, as portrait.
    const int boyut = i.alan(QStringLiteral("size")).toInt();
    const int yon = i.alan(QStringLiteral("orientation")).toInt();
    // Rendered in a worker, so a page of a thousand lines keeps the server answering.
    return RestReply::deferred(QtConcurrent::run([html, boyut, yon] {
        return basarili(Json(pdfCiz(html, boyut, yon).toBase64().toStdString()));
    }));
}

QByteArray DemoSunucu::pdfCiz(const QString &html, int boyut, int yon)
{
    // Page size: 1 A4, 2 A3, 3 Letter (0, the default, is A4); orientation: 1 landscape,
    // else portrait.
    const QPageSize sayfa(boyut == 2 ? QPageSize::A3 : boyut == 3 ? QPageSize::Letter : QPageSize::A4);
    QByteArray pdf;
    QBuffer tampon(&pdf);
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter yazici(&tampon);
        yazici.setPageLayout(QPageLayout(sayfa, yon == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        // Width and height are counted in dots at the set resolution, so this has to come before
        // they are read for the page size. A4 upright less 10 mm on each side is 190 by 277 mm,
        // about 718 by 1047 dots at 96 per inch.
        yazici.setResolution(96);
        yazici.setCreator(QStringLiteral("demo-server"));
        QTextDocument belge;
        belge.setHtml(html);
        belge.setPageSize(QSizeF(yazici.width(), yazici.height()));
        belge.print(&yazici);
    }
    return pdf;
}

// ---------------------------------------------------------------------------------------
// Customer cards, group companies, shipping addresses and the taxpayer check

RestReply DemoSunucu::grupSirketleri(const Istek &i)
{
    const QString aranan = i.alan(QStringLiteral("aranan")).trimmed();
    Json liste = Json::array();
    for (const Json &c : m_db.kayitlar("cari"))
        if (aranan.isEmpty() || metinAlan(c, "DEFINITION_").contains(aranan, Qt::CaseInsensitive)
            || metinAlan(c, "CODE").contains(aranan, Qt::CaseInsensitive))
            liste.push_back(c);
    return basarili(liste);
}

RestReply DemoSunucu::cariSonKod(const Istek &i)
{
    // The greatest code that starts with the typed text; the text followed by "000" when
    // none does, so the client proposes the first number.
    const QString onEk = i.alan(QStringLiteral("code")).trimmed();
    // Codes are compared as text, minding the case: of C001 and C014 the second is the greater.
    // Text order agrees with number order only while the numbers have the same width. An empty
    // search text gives the greatest code of all; with C typed and no such code the answer is
    // C000.
    QString son;
    for (const Json &c : m_db.kayitlar("cari")) {
        const QString kod = metinAlan(c, "CODE");
        if (kod.startsWith(onEk) && kod > son)
            son = kod;
    }
    if (son.isEmpty())
        son = onEk + QStringLiteral("000");
    return basarili(Json::array({toStd(son)}));
}

RestReply DemoSunucu::cariKaydet(const Istek &i)
{
    auto kart = jsonAlan(i.alan(QStringLiteral("cari_json")));
    if (!kart || !kart->is_object())
        return hata(QStringLiteral("cari_json okunamadı: bir cari kartı bekleniyordu."));
    if (metinAlan(*kart, "DEFINITION_").trimmed().isEmpty())
        return zarf(2, QStringLiteral("Cari unvanı boş olamaz."));
    kart->erase("PK_ID");
    const Json kartlar = m_db.kayitlar("cari");
    // A missing or unreadable LOGICALREF is read as -1. Anything below 1 means a new card,
    // numbered one above the greatest; a positive one must belong to a stored card, or the save is
    // refused.
    const qint64 ref = tamsayiAlan(*kart, "LOGICALREF").value_or(-1);
    const QString kod = metinAlan(*kart, "CODE");
    // The card itself is left out of the search, so saving it under its old code passes. Cards
    // without a code do not clash with each other.
    for (const Json &c : kartlar)
        if (!kod.isEmpty() && metinAlan(c, "CODE") == kod && tamsayiAlan(c, "LOGICALREF") != ref)
            return zarf(3, QStringLiteral("Bu cari kodu başka bir kartta kullanılıyor."));
    if (ref < 1) {
        qint64 enBuyuk = 0;
        for (const Json &c : kartlar)
            enBuyuk = std::max(enBuyuk, tamsayiAlan(c, "LOGICALREF").value_or(0));
        (*kart)["LOGICALREF"] = enBuyuk + 1;
        if (!m_db.kayitYaz("cari", *kart))
            return hata(QStringLiteral("Cari kartı kaydedilemedi."));
        return basarili(nullptr, QStringLiteral("Cari kartı eklendi."));
    }
    auto eski = m_db.kayit("cari", ref);
    if (!eski)
        return zarf(2, QStringLiteral("Cari kartı bulunamadı."));
    // The stored card is the base, and only fields that came with a value are laid over it. A
    // field sent as null, or not sent, keeps its old value; to clear one the client has to send an
    // empty text.
    Json yeni = *eski;
    for (auto it = kart->begin(); it != kart->end(); ++it)
        if (!it->is_null())
            yeni[it.key()] = it.value();
    if (!m_db.kayitYaz("cari", yeni))
        return hata(QStringLiteral("Cari kartı kaydedilemedi."));
    return basarili(nullptr, QStringLiteral("Cari kartı güncellendi."));
}

RestReply DemoSunucu::sevkAdresiKaydet(const Istek &i)
{
    auto adres = jsonAlan(i.alan(QStringLiteral("adresJson")));
    if (!adres || !adres->is_object())
        return hata(QStringLiteral("adresJson okunamadı: bir sevk adresi bekleniyordu."));
    if (metinAlan(*adres, "CODE").trimmed().isEmpty() || metinAlan(*adres, "NAME").trimmed().isEmpty())
        return zarf(2, QStringLiteral("Sevk adresinin kodu ve açıklaması boş olamaz."));
    // An address has to belong to a stored customer; unlike a document in siparisKaydet it cannot
    // go without one.
    const auto cari = tamsayiAlan(*adres, "CLIENTREF");
    if (!cari || !m_db.kayit("cari", *cari))
        return zarf(2, QStringLiteral("Sevk adresinin carisi bulunamadı."));
    adres->erase("PK_ID");
    qint64 ref = tamsayiAlan(*adres, "LOGICALREF").value_or(0);
    if (ref < 1) {
        for (const Json &a : m_db.kayitlar("sevk_adresi"))
            ref = std::max(ref, tamsayiAlan(a, "LOGICALREF").value_or(0));
        (*adres)["LOGICALREF"] = ref + 1;
    } else if (!m_db.kayit("sevk_adresi", ref)) {
        return zarf(2, QStringLiteral("Sevk adresi bulunamadı."));
    }
    for (const char *k : {"ACTIVE", "DEFAULTFLG"})
        if (!adres->contains(k) || (*adres)[k].is_null())
            (*adres)[k] = 0;
    // The address is passed on as it came, not merged with the stored record first as cariKaydet
    // does. Apart from the two flags above, nothing is filled in for a field the client leaves
    // out.
    if (!m_db.kayitYaz("sevk_adresi", *adres))
        return hata(QStringLiteral("Sevk adresi kaydedilemedi."));
    return basarili(nullptr, QStringLiteral("Sevk adresi kaydedildi."));
}

RestReply DemoSunucu::mukellefSorgula(const RestRequest &r)
{
    const QByteArray yetki = r.header("Authorization");
    const QByteArray onEk = "Bearer ";
    if (!yetki.startsWith(onEk) || !m_eAdisyonTokenlari.count(QString::fromLatin1(yetki.mid(onEk.size()).trimmed())))
        return mesajli(401, "Authorization has been denied for this request.");
    // The body is raw JSON and not a form. Parsing without exceptions turns broken text into a
    // discarded value, which is no object and so leads to the 400 below.
    const Json govde = Json::parse(r.body.toStdString(), nullptr, false);
    auto liste = govde.is_object() ? govde.find("IdentifierList") : govde.end();
    if (!govde.is_object() || liste == govde.end() || !liste->is_array())
        return mesajli(400, "IdentifierList bekleniyordu.");
    // A number of a sample customer that takes e-invoices is registered under its title.
    Json cevap = Json::array();
    for (const Json &no : *liste) {
        // Each element asked for gets one answer, in the order asked. A value that is no text
        // becomes an empty number and is answered with Invoice 0, like a number nobody has.
        const QString numara = no.is_string() ? toQString(no.get<std::string>()).trimmed() : QString();
        Json giris{{"Identifier", toStd(numara)}, {"Invoice", 0}, {"InvoicePkList", Json::array()},
                   {"InvoiceGbList", Json::array()}};
        for (const Json &c : m_db.kayitlar("cari")) {
            // An empty number is ruled out first, or it would match a card on which TAXNR or TCKNO
            // is empty. The first customer that fits gives the title, and the search ends there.
            if (numara.isEmpty() || tamsayiAlan(c, "ACCEPTEINV") != 1
                || (metinAlan(c, "TAXNR") != numara && metinAlan(c, "TCKNO") != numara))
                continue;
            const std::string unvan = toStd(metinAlan(c, "DEFINITION_"));
            giris["Invoice"] = 1;
            giris["InvoicePkList"] = Json::array({Json{{"Alias", "urn:mail:defaultpk@" + toStd(numara) + ".example"}, {"Title", unvan}}});
            giris["InvoiceGbList"] = Json::array({Json{{"Alias", "urn:mail:defaultgb@" + toStd(numara) + ".example"}, {"Title", unvan}}});
            break;
        }
        cevap.push_back(std::move(giris));
    }
    return RestReply::json(cevap);
}

// ---------------------------------------------------------------------------------------
// Stock counts

namespace {

// A count date of the filters ("2025-06-01 10:15:00.000", "T" also read); nullopt otherwise.
std::optional<QDateTime> sayimTarihi(const QString &metin)
{
    // Trimming comes first, because each space left is turned into the T that the ISO format
    // wants. 23 characters hold a date of 10, the T and a time of 12 with milliseconds, so a text
    // with six digits after the second loses its last three.
    QString t = metin.trimmed();
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    if (t.size() > 23)
        t.truncate(23); // microseconds are not kept
    const QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

} // namespace

RestReply DemoSunucu::sayimKaydiEkle(const Istek &i)
{
    bool sayi = false;
    const double miktar = i.alan(QStringLiteral("miktar")).toDouble(&sayi);
    const auto stok = tamsayi(i.alan(QStringLiteral("stockRef")));
    const auto depo = tamsayi(i.alan(QStringLiteral("depoNr")));
    const auto varyant = tamsayi(i.alan(QStringLiteral("varyantId")));
    if (!sayi || !std::isfinite(miktar) || !stok || !depo || !varyant)
        return hata(QStringLiteral("miktar bir sayı; stockRef, depoNr ve varyantId birer tamsayı olmalı."));
    // An entry sent again under the identity it went with is booked once.
    const QString guid = i.alan(QStringLiteral("guid"));
    // Runs before item and warehouse are looked up, and a hit answers as a success, so a client
    // that missed the first reply can treat the entry as delivered. An entry without a GUID is
    // booked each time it comes.
    if (!guid.isEmpty())
        for (const Json &k : m_db.kayitlar("sayim"))
            if (metinAlan(k, "GUID") == guid)
                return basarili(nullptr, QStringLiteral("Sayım kaydı zaten eklenmiş."));
    const auto urun = m_db.kayit("malzeme", *stok);
    if (!urun)
        return hata(QStringLiteral("Malzeme bulunamadı."));
    QString depoAdi;
    for (const Json &d : m_db.kayitlar("depo"))
        if (tamsayiAlan(d, "NR") == *depo)
            depoAdi = metinAlan(d, "NAME");
    if (depoAdi.isEmpty())
        return hata(QStringLiteral("Depo bulunamadı."));
    const auto kullanici = m_db.kayit("kullanici", i.kullanici);
    // The main unit of the item's unit set.
    QString birim;
    // The link whose two factors are equal is taken for the main unit; missing factors count as 1
    // and qualify too. The first unit found with a name stays, and birim is empty when there is
    // none, which does not stop the entry.
    for (const Json &u : m_db.kayitlar("malzeme_birim"))
        if (tamsayiAlan(u, "ITEMREF") == *stok && Demo::sayi(u, "CONVFACT2", 1.0) == Demo::sayi(u, "CONVFACT1", 1.0))
            for (const Json &b : m_db.kayitlar("birim"))
                if (birim.isEmpty() && tamsayiAlan(b, "LOGICALREF") == tamsayiAlan(u, "UNITLINEREF"))
                    birim = metinAlan(b, "NAME");
    qint64 id = 0;
    for (const Json &k : m_db.kayitlar("sayim"))
        id = std::max(id, tamsayiAlan(k, "ID").value_or(0));
    // The names of item, unit, warehouse and user are copied into the entry, so the lists show
    // them as they were when it was counted and need no look-up. DATE is the time of the server in
    // the form that sayimTarihi reads back.
    Json kayit = Json::object();
    kayit["ID"] = id + 1;
    kayit["STOCKREF"] = *stok;
    kayit["CODE"] = toStd(metinAlan(*urun, "CODE"));
    kayit["NAME"] = toStd(metinAlan(*urun, "NAME"));
    kayit["BIRIM"] = toStd(birim);
    kayit["AMOUNT"] = miktar;
    kayit["DATE"] = toStd(QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    kayit["DEPO_NR"] = *depo;
    kayit["DEPO"] = toStd(depoAdi);
    kayit["CLIENT_ID"] = i.kullanici;
    kayit["CLIENT_NAME"] = toStd(kullanici ? metinAlan(*kullanici, "CLIENT_NAME") : QString());
    kayit["ACIKLAMA"] = toStd(i.alan(QStringLiteral("aciklama")));
    kayit["VARIANTREF"] = *varyant;
    kayit["IS_SYNC"] = false;
    if (!guid.isEmpty())
        kayit["GUID"] = toStd(guid);
    m_db.kayitYaz("sayim", kayit);
    return basarili(nullptr, QStringLiteral("Sayım kaydı eklendi."));
}

RestReply DemoSunucu::sayimListesiKaydet(const Istek &i)
{
    const auto depo = tamsayi(i.alan(QStringLiteral("depoNr")));
    if (!depo)
        return hata(QStringLiteral("depoNr bir tamsayı olmalı."));
    // Only open entries of the warehouse are marked and counted, so a second call right after the
    // first answers 0. The entries stay in the store, where sayimListesiGrupsuz can still find
    // them.
    int sayi = 0;
    m_db.islem([&] {
        for (const Json &k : m_db.kayitlar("sayim"))
            if (tamsayiAlan(k, "DEPO_NR") == *depo && !Demo::bayrakAlan(k, "IS_SYNC")) {
                m_db.kayitGuncelle("sayim", tamsayiAlan(k, "ID").value_or(-1), Json{{"IS_SYNC", true}});
                ++sayi;
            }
    });
    return basarili(sayi, QStringLiteral("%1 sayım kaydı sayım listesine işlendi.").arg(sayi));
}

RestReply DemoSunucu::sayimListesiGrupsuz(const Istek &i)
{
    const auto bas = sayimTarihi(i.alan(QStringLiteral("tarih1")));
    const auto son = sayimTarihi(i.alan(QStringLiteral("tarih2")));
    const auto kullanici = tamsayi(i.alan(QStringLiteral("kullaniciID")));
    const auto durum = tamsayi(i.alan(QStringLiteral("durum")));
    const auto malzeme = tamsayi(i.alan(QStringLiteral("malzemeID")));
    if (!bas || !son || !kullanici || !durum || !malzeme)
        return hata(QStringLiteral("tarih1 ve tarih2 birer tarih; kullaniciID, durum ve malzemeID birer tamsayı olmalı."));
    const QString aranan = katla(i.alan(QStringLiteral("aranan")).trimmed());
    Json liste = Json::array();
    for (const Json &k : m_db.kayitlar("sayim")) {
        const auto tarih = sayimTarihi(metinAlan(k, "DATE"));
        // Both ends of the period count as inside. An entry whose DATE cannot be read belongs to
        // no period and is left out.
        if (!tarih || *tarih < *bas || *tarih > *son)
            continue;
        if (*kullanici != -1 && tamsayiAlan(k, "CLIENT_ID") != *kullanici)
            continue;
        // For durum, as for the user and the item, -1 means no filter. 1 asks for the entries
        // already taken into the count list, and any other number for the open ones.
        if (*durum != -1 && Demo::bayrakAlan(k, "IS_SYNC") != (*durum == 1))
            continue;
        if (*malzeme != -1 && tamsayiAlan(k, "STOCKREF") != *malzeme)
            continue;
        if (!aranan.isEmpty() && !katla(metinAlan(k, "CODE")).contains(aranan) && !katla(metinAlan(k, "NAME")).contains(aranan))
            continue;
        liste.push_back(k);
    }
    return basarili(std::move(liste));
}

RestReply DemoSunucu::sayilmayanUrunler(const Istek &i)
{
    const auto bas = sayimTarihi(i.alan(QStringLiteral("tarih1")));
    const auto son = sayimTarihi(i.alan(QStringLiteral("tarih2")));
    const auto depo = tamsayi(i.alan(QStringLiteral("depoNr")));
    const auto ters = tamsayi(i.alan(QStringLiteral("tersIslem")));
    if (!bas || !son || !depo || !ters)
        return hata(QStringLiteral("tarih1 ve tarih2 birer tarih; depoNr ve tersIslem birer tamsayı olmalı."));
    const QString aranan = katla(i.alan(QStringLiteral("aranan")).trimmed());
    // What was counted in the period, per item and warehouse.
    std::map<std::pair<qint64, qint64>, double> sayilan;
    // Several counts of an item in one warehouse are added up, variants together: 3 and then 5
    // give 8. The keys matter as much as the sums, since an item counted with quantity 0 has an
    // entry here and so is not reported as uncounted.
    for (const Json &k : m_db.kayitlar("sayim")) {
        const auto tarih = sayimTarihi(metinAlan(k, "DATE"));
        if (tarih && *tarih >= *bas && *tarih <= *son)
            sayilan[{tamsayiAlan(k, "STOCKREF").value_or(-1), tamsayiAlan(k, "DEPO_NR").value_or(-1)}] += Demo::sayi(k, "AMOUNT");
    }
    const Json depolar = m_db.kayitlar("depo");
    Json liste = Json::array();
    // The report walks the stock records, so it names only pairs of item and warehouse that have a
    // row there. A count made for any other pair does not appear, in the reverse report either.
    for (const Json &s : m_db.kayitlar("stok_depo")) {
        const qint64 ref = tamsayiAlan(s, "ITEMREF").value_or(-1);
        const auto urun = m_db.kayit("malzeme", ref);
        if (!urun)
            continue;
        if (!aranan.isEmpty() && !katla(metinAlan(*urun, "CODE")).contains(aranan) &&
            !katla(metinAlan(*urun, "NAME")).contains(aranan))
            continue;
        for (const Json &d : s.value("DEPOLAR", Json::array())) {
            const qint64 nr = tamsayiAlan(d, "WAREHOUSE_NUMBER").value_or(-1);
            if (*depo != -1 && nr != *depo)
                continue;
            // Whether the pair was counted has to agree with whether the reverse report is asked
            // for. With tersIslem 0 a counted pair is dropped; with 1 an uncounted one is.
            auto it = sayilan.find({ref, nr});
            // The reverse report lists what was counted instead.
            if ((it != sayilan.end()) != (*ters == 1))
                continue;
            QString depoAdi;
            for (const Json &w : depolar)
                if (tamsayiAlan(w, "NR") == nr)
                    depoAdi = metinAlan(w, "NAME");
            liste.push_back(Json{{"LOGICALREF", ref},
                                 {"CODE", toStd(metinAlan(*urun, "CODE"))},
                                 {"NAME", toStd(metinAlan(*urun, "NAME"))},
                                 {"WAREHOUSE_NR", nr},
                                 {"WAREHOUSE_NAME", toStd(depoAdi)},
                                 {"ONHAND", Demo::sayi(d, "AMOUNT")},
                                 {"AMOUNT", it != sayilan.end() ? it->second : 0.0}});
        }
    }
    return basarili(std::move(liste));
}

// ---------------------------------------------------------------------------------------
// Stock card

namespace {

// Gives 0 for an empty list, so that adding 1 numbers the first record 1. Negative references,
// which stand for rows not stored yet, do not count.
qint64 enBuyukRef(const Json &satirlar, const char *kolon = "LOGICALREF")
{
    qint64 n = 0;
    for (const Json &s : satirlar)
        n = std::max(n, tamsayiAlan(s, kolon).value_or(0));
    return n;
}

// A text of a number as the clients type it ("12,50"); 0 when it is none.
double sayiMetni(const QString &metin)
{
    bool ok = false;
    // The comma becomes a point before the conversion, so "12,50" gives 12.5. A text with both
    // signs, such as "1.234,50", then has two points, is no number and gives 0.
    const double d = QString(metin).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

RestReply DemoSunucu::birimSetleri(const Istek &)
{
    // A set is named after its lines: "Adet / Koli".
    std::map<qint64, QStringList> setler;
    // Units are gathered under their UNITSETREF, and one without it is left out. The map orders
    // the sets by reference; within a set the names keep the order of the store. Set 3 goes out
    // with the code SET-3.
    for (const Json &b : m_db.kayitlar("birim"))
        if (auto set = tamsayiAlan(b, "UNITSETREF"))
            setler[*set] << metinAlan(b, "NAME");
    Json liste = Json::array();
    for (const auto &[ref, adlar] : setler)
        liste.push_back(Json{{"LOGICALREF", ref}, {"CODE", toStd(QStringLiteral("SET-%1").arg(ref))},
                             {"NAME", toStd(adlar.join(QStringLiteral(" / ")))}});
    return basarili(std::move(liste));
}

RestReply DemoSunucu::stokGetir(const Istek &i)
{
    const auto ref = tamsayi(i.alan(QStringLiteral("stok_id")));
    if (!ref)
        return hata(QStringLiteral("stok_id okunamadı."));
    // A card saved here comes back as it was saved.
    if (const auto kayitli = m_db.kayit("stok_karti", *ref))
        return basarili(kayitli->value("KART", Json::object()));
    const auto malzeme = m_db.kayit("malzeme", *ref);
    if (!malzeme)
        return zarf(2, QStringLiteral("Stok kartı bulunamadı."));
    Json stok = *malzeme;
    for (const char *k : {"VAT", "SELLVAT", "RETURNVAT", "SELLPRVAT", "RETURNPRVAT"})
        stok[k] = 20;
    for (const char *k : {"SPECODE2", "SPECODE3", "SPECODE4", "SPECODE5", "KEYWORD5", "CYPHCODE"})
        if (!stok.contains(k))
            stok[k] = "";
    if (!stok.contains("B2BCODE"))
        stok["B2BCODE"] = 0;
    Json birimler = Json::array();
    Json barkodlar = Json::array();
    for (const Json &b : m_db.kayitlar("malzeme_birim")) {
        if (tamsayiAlan(b, "ITEMREF") != *ref)
            continue;
        // The unit link is split in two: the copy sent as a unit loses UNIT_BARCODE, and a barcode
        // that is not empty becomes a row of its own, tied to the unit by ITMUNITAREF. LINENR
        // numbers the units from 1.
        Json birim = b;
        birim["LINENR"] = qint64(birimler.size() + 1);
        birim.erase("UNIT_BARCODE");
        birimler.push_back(birim);
        // The barcode has no reference of its own in the store, so one is made from that of the
        // link by adding 5,000: link 2001 gives 7001.
        if (!metinAlan(b, "UNIT_BARCODE").isEmpty())
            barkodlar.push_back(Json{{"LOGICALREF", tamsayiAlan(b, "LOGICALREF").value_or(0) + 5000},
                                     {"ITMUNITAREF", b.value("LOGICALREF", Json())},
                                     {"ITEMREF", *ref},
                                     {"UNITLINEREF", b.value("UNITLINEREF", Json())},
                                     {"LINENR", 1},
                                     {"BARCODE", b.value("UNIT_BARCODE", Json())}});
    }
    Json fiyatlar = Json::array();
    for (const Json &f : m_db.kayitlar("fiyat"))
        if (tamsayiAlan(f, "CARDREF") == *ref)
            fiyatlar.push_back(f);
    return basarili(Json{{"STOK_KARTI", std::move(stok)},
                         {"STOK_KARTI_BIRIMLERI", std::move(birimler)},
                         {"STOK_KARTI_BARKOD_LISTESI", std::move(barkodlar)},
                         {"STOK_KARTI_FIYATLARI", std::move(fiyatlar)},
                         {"KAYNAK_REF", *ref},
                         {"EK_BILGI", Json{{"ITEM_DESCR", ""}}}});
}

RestReply DemoSunucu::stokKaydet(const Istek &i)
{
    auto liste = jsonAlan(i.alan(QStringLiteral("stokliste")));
    if (!liste || !liste->is_array() || liste->size() != 1 || !(*liste)[0].is_object() ||
        !(*liste)[0].value("STOK_KARTI", Json()).is_object())
        return hata(QStringLiteral("stokliste okunamadı: tek bir stok kartı bekleniyordu."));
    // A copy into which the references are written step by step. stok below is a reference into
    // it, so what is set there is also in the kart saved at the end.
    Json kart = (*liste)[0];
    Json &stok = kart["STOK_KARTI"];
    const QString kod = metinAlan(stok, "CODE").trimmed();
    if (kod.isEmpty() || metinAlan(stok, "NAME").trimmed().isEmpty())
        return zarf(2, QStringLiteral("Stok kodu ve açıklaması boş olamaz."));
    const Json malzemeler = m_db.kayitlar("malzeme");
    qint64 ref = tamsayiAlan(stok, "LOGICALREF").value_or(-1);
    for (const Json &m : malzemeler)
        if (metinAlan(m, "CODE") == kod && tamsayiAlan(m, "LOGICALREF") != ref)
            return zarf(3, QStringLiteral("Bu stok kodu başka bir kartta kullanılıyor."));
    Json malzeme = Json::object();
    // A new item starts from a few defaults, an existing one from its stored record, so what the
    // form does not send, such as KALAN, is kept. The fields sent are then laid over this base;
    // unlike in cariKaydet a null among them replaces the stored value.
    if (ref < 1) {
        ref = enBuyukRef(malzemeler) + 1;
        malzeme = Json{{"CARDTYPE", 1}, {"TRACKTYPE", 0}, {"CANCONFIGURE", 0}, {"KALAN", 0.0}};
    } else if (auto eski = m_db.kayit("malzeme", ref)) {
        malzeme = *eski;
    } else {
        return zarf(2, QStringLiteral("Stok kartı bulunamadı."));
    }
    stok["LOGICALREF"] = ref;
    for (auto it = stok.begin(); it != stok.end(); ++it)
        malzeme[it.key()] = it.value();
    // The units not stored yet get their references; the barcodes follow their unit.
    Json &birimler = kart["STOK_KARTI_BIRIMLERI"];
    // Numbers for new links start above both the greatest stored one and 2,000, so the first is at
    // least 2001, and after 2007 comes 2008.
    qint64 birimRef = std::max<qint64>(enBuyukRef(m_db.kayitlar("malzeme_birim")), 2000);
    if (birimler.is_array())
        for (Json &b : birimler) {
            if (tamsayiAlan(b, "LOGICALREF").value_or(-1) < 0) {
                // Neither a new unit nor its barcodes have a stored reference yet, so the unit
                // line ties them together. A barcode with a negative ITMUNITAREF and the same
                // UNITLINEREF gets the number just given; one that already points to a stored link
                // is left alone.
                const qint64 eskiRef = tamsayiAlan(b, "UNITLINEREF").value_or(0);
                b["LOGICALREF"] = ++birimRef;
                if (kart["STOK_KARTI_BARKOD_LISTESI"].is_array())
                    for (Json &bk : kart["STOK_KARTI_BARKOD_LISTESI"])
                        if (tamsayiAlan(bk, "ITMUNITAREF").value_or(-1) < 0 && tamsayiAlan(bk, "UNITLINEREF") == eskiRef)
                            bk["ITMUNITAREF"] = birimRef;
            }
            b["ITEMREF"] = ref;
            // The item-unit link keeps its own fields only (a unit built from a unit set
            // carries the client's whole unit-set line).
            Json kayit = Json::object();
            for (const char *k : {"LOGICALREF", "ITEMREF", "UNITLINEREF", "LINENR", "CONVFACT1", "CONVFACT2"})
                kayit[k] = b.value(k, Json());
            m_db.kayitYaz("malzeme_birim", kayit);
        }
    // Prices follow the rule of the units: a negative or missing LOGICALREF gets the next number,
    // any other is kept. CARDREF is set in both cases, because the client had no reference for an
    // item that is only now being added.
    qint64 fiyatRef = enBuyukRef(m_db.kayitlar("fiyat"));
    if (kart["STOK_KARTI_FIYATLARI"].is_array())
        for (Json &f : kart["STOK_KARTI_FIYATLARI"]) {
            if (tamsayiAlan(f, "LOGICALREF").value_or(-1) < 0)
                f["LOGICALREF"] = ++fiyatRef;
            f["CARDREF"] = ref;
            m_db.kayitYaz("fiyat", f);
        }
    // kart is saved last, when item, units, barcodes and prices have their final references. Saved
    // earlier, it would hand the negative ones back through stokGetir, and the next save would
    // take the same rows for new ones again.
    kart["KAYNAK_REF"] = ref;
    if (!m_db.kayitYaz("malzeme", malzeme) || !m_db.kayitYaz("stok_karti", Json{{"LOGICALREF", ref}, {"KART", kart}}))
        return hata(QStringLiteral("Stok kartı kaydedilemedi."));
    return basarili(nullptr, QStringLiteral("Stok kartı kaydedildi."));
}

RestReply DemoSunucu::hizliStokKaydet(const Istek &i)
{
    auto stok = jsonAlan(i.alan(QStringLiteral("stok_json")));
    if (!stok || !stok->is_object())
        return hata(QStringLiteral("stok_json okunamadı: bir ürün bekleniyordu."));
    const QString barkod = metinAlan(*stok, "BARKOD").trimmed();
    if (barkod.isEmpty() || metinAlan(*stok, "ADI").trimmed().isEmpty())
        return zarf(2, QStringLiteral("Ürün adı ve barkod boş olamaz."));
    const auto birim = tamsayiAlan(*stok, "BIRIM_ID");
    if (!birim || !m_db.kayit("birim", *birim))
        return zarf(2, QStringLiteral("Birim bulunamadı."));
    // The barcode must be free among the unit links. It then serves as the CODE of the new item
    // and as the UNIT_BARCODE of its link, by which onlineStokAra finds it.
    const Json birimler = m_db.kayitlar("malzeme_birim");
    for (const Json &b : birimler)
        if (metinAlan(b, "UNIT_BARCODE") == barkod)
            return zarf(3, QStringLiteral("Bu barkod başka bir üründe kullanılıyor."));
    const qint64 ref = enBuyukRef(m_db.kayitlar("malzeme")) + 1;
    const double kdv = sayiMetni(metinAlan(*stok, "KDV"));
    m_db.kayitYaz("malzeme", Json{{"LOGICALREF", ref}, {"CODE", toStd(barkod)}, {"NAME", stok->value("ADI", Json(""))},
                                  {"CARDTYPE", 1}, {"STGRPCODE", ""}, {"SPECODE", ""}, {"TRACKTYPE", 0},
                                  {"NAME2", ""}, {"NAME3", ""}, {"CANCONFIGURE", 0}, {"KALAN", 0.0}, {"VAT", kdv},
                                  {"UNITSETREF", stok->value("BIRIM_SET_ID", Json())}, {"ACTIVE", 0}});
    const qint64 birimRef = std::max<qint64>(enBuyukRef(birimler), 2000) + 1;
    m_db.kayitYaz("malzeme_birim", Json{{"LOGICALREF", birimRef}, {"ITEMREF", ref}, {"UNITLINEREF", *birim},
                                        {"CONVFACT1", stok->value("CONVFACT1", Json(1.0))},
                                        {"CONVFACT2", stok->value("CONVFACT2", Json(1.0))},
                                        {"UNIT_BARCODE", toStd(barkod)}});
    // The numbers run on from the greatest stored price: after 40 the sales price, type 2, gets 41
    // and the purchase price, type 1, gets 42. UOMREF is the chosen unit, so onlineStokAra takes
    // the sales price as the unit's own and does not convert it. An empty or unreadable price is
    // stored as 0.
    qint64 fiyatRef = enBuyukRef(m_db.kayitlar("fiyat"));
    const int kdvDahil = stok->value("KDV_DAHIL", false) ? 1 : 0;
    for (const auto &[tur, alan] : {std::pair{2, "SATIS_FIYATI"}, std::pair{1, "SATIN_ALMA_FIYATI"}})
        m_db.kayitYaz("fiyat", Json{{"LOGICALREF", ++fiyatRef}, {"CARDREF", ref}, {"CLIENTCODE", ""}, {"CLSPECODE", ""},
                                    {"PAYPLANREF", 0}, {"PRICE", sayiMetni(metinAlan(*stok, alan))}, {"UOMREF", *birim},
                                    {"INCVAT", kdvDahil}, {"CURRENCY", 160}, {"PRIORITY", 1}, {"PTYPE", tur},
                                    {"MTRLTYPE", 0}, {"BEGDATE", "2025-01-01T00:00:00.000"},
                                    {"ENDDATE", "2099-12-31T00:00:00.000"}, {"UNITCONVERT", 1},
                                    {"DEFINITION_", tur == 2 ? "Satış fiyatı" : "Alış fiyatı"}, {"ACTIVE", 0},
                                    {"CONDITION", ""}});
    return basarili(nullptr, QStringLiteral("Ürün eklendi."));
}

RestReply DemoSunucu::torbaCariler(const Istek &i)
{
    const QString aranan = katla(i.alan(QStringLiteral("aranan")).trimmed());
    Json liste = Json::array();
    for (const Json &k : m_db.kayitlar("torba_cari")) {
        // Name, surname and both numbers are joined by spaces and folded as one text, so a search
        // that runs across name and surname finds the buyer too. An empty search lists all of
        // them.
        const QString metin = katla(metinAlan(k, "NAME") + QLatin1Char(' ') + metinAlan(k, "SURNAME") + QLatin1Char(' ') +
                                    metinAlan(k, "TAXNR") + QLatin1Char(' ') + metinAlan(k, "TCKNO"));
        if (aranan.isEmpty() || metin.contains(aranan))
            liste.push_back(k);
    }
    return basarili(std::move(liste));
}
