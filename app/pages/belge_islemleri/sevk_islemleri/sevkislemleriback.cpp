/*
 * Posts the requests of the dispatch screens and compares scanned lines with the lines expected. A
 * request method builds a form whose values are all text, posts it, awaits the reply and reduces
 * it to a flag, a row or a list, with none for a reply it cannot use. The shared client or service
 * is copied into the coroutine before the wait, so that it lives until the call ends. Methods that
 * open a dialog or page for an answer watch the screen through a QPointer and give none or null
 * when it has gone meanwhile.
 */
#include "sevkislemleriback.h"

#include "business/blldepo.h"
#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "ui/qwsayfatablosu.h"

#include <QWidget>

SevkIslemleriBack::SevkIslemleriBack()
    : m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
}

SevkIslemleriBack::~SevkIslemleriBack() = default;

// The comparison is exact, including upper case: a code such as "hazir" is not recognised and
// comes back unchanged.
QString SevkIslemleriBack::sonrakiAsama(const QString &kod)
{
    if (kod.isEmpty())
        return QStringLiteral("HAZIR");
    if (kod == QLatin1String("HAZIR"))
        return QStringLiteral("OK");
    return kod;
}

QString SevkIslemleriBack::tarihMetni(const QDateTime &tarih)
{
    return toQString(QevDateTime::fromQDateTime(tarih).toSqlText());
}

Json SevkIslemleriBack::stokFisOnayFormu(int mod, qint64 ref, const QString &kod)
{
    // With no stored user an empty object stands in, so the lookup of the user name below falls
    // through to "".
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json form = Json::object();
    form["stok_fis_id"] = std::to_string(ref);
    form["logicalref"] = std::to_string(ref);
    form["islemTuru"] = std::to_string(mod);
    // The form carries the stage to reach, not the present one: a slip whose code is "HAZIR" is
    // sent as "OK". Callers therefore pass the current code and must not advance it themselves.
    form["specode"] = toStd(sonrakiAsama(kod));
    form["docode"] = QevAlan::metin(personel, "SLSMAN_USERNAME").value_or(std::string());
    form["aciklama"] = "";
    form["kalemAktarimiYapilacak"] = "1";
    return form;
}

QCoro::Task<bool> SevkIslemleriBack::setLogoStokFisOnay(int mod, qint64 ref, QString kod)
{
    const QString yol = mod == 1 ? QStringLiteral("/Belge/LogoIrsaliyedenFaturayaDonustur")
                                 : QStringLiteral("/Belge/StokFisKontrol");
    // This copy keeps the client alive if the object is destroyed during the request; no member is
    // used after the wait.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(yol, stokFisOnayFormu(mod, ref, kod));
    const IslemSonucu sonuc = co_await std::move(istek);
    co_return sonuc.basarili();
}

QCoro::Task<std::optional<bool>> SevkIslemleriBack::stokFisiOnayla(QObject *sayfa, int mod, Json fis)
{
    QPointer<QObject> ekran(sayfa);
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto soru = dialogs->showAlert(sayfa, Static::getLangData("uyari"), Static::getLangData("islem_tamamlanacaktir"), true);
    const bool evet = co_await std::move(soru);
    // None means that no request was sent. Once it has been sent the caller gets true or false, so
    // a refusal by the server can be told from a user's no.
    if (!ekran || !evet)
        co_return std::nullopt;
    const qint64 ref = QevAlan::tamSayiMetinDahil(fis, "LOGICALREF").value_or(0);
    // A missing LOGICALREF is sent as 0, and the slip's own SPECODE goes along so that the form
    // can work out the next stage.
    auto istek = setLogoStokFisOnay(mod, ref, QevAlan::duzMetin(fis, "SPECODE"));
    const bool tamam = co_await std::move(istek);
    co_return tamam;
}

QCoro::Task<std::optional<Json>> SevkIslemleriBack::getLogoFisleri(QDateTime tarih, QString aranan, int belgeTuru)
{
    const std::string zaman = toStd(tarihMetni(tarih));
    Json form = Json::object();
    form["tarih1"] = zaman;
    form["tarih2"] = zaman;
    form["aranan"] = toStd(aranan);
    // The codes travel as JSON text inside one form field, that is the string "[7,8]", not as an
    // array.
    form["trCodeArray"] = Json::array({7, 8}).dump();
    form["take"] = std::to_string(BaseRepository::listAmountSetting());
    form["skip"] = "0";
    form["cari_id"] = "-1";
    form["slsman_ref"] = "-1";
    form["specode"] = "";
    form["belge_turu"] = belgeTuru == 1 ? "1" : "0";
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Belge/LogoStokFisListesi"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    // Only the shape of the reply decides here, not its result code. An empty list is a valid
    // answer, "no slips", and stays distinct from none.
    if (!sonuc.SonucJSON.is_array())
        co_return std::nullopt;
    co_return sonuc.SonucJSON;
}

// ---- Orders ------------------------------------------------------------------------------

qint64 SevkIslemleriBack::kontrolListesi(qint64 siparisRef) { return -100000 - siparisRef; }

// Only yon 2 selects purchase; every other direction takes the sales code. For yon 2, mode 1 gives
// 2 and mode 3 gives 1.
qint64 SevkIslemleriBack::trCodeGetir(int mod, int yon)
{
    if (mod == 1)
        return yon == 2 ? 2 : 1;
    return yon == 2 ? 1 : 8;
}

std::string SevkIslemleriBack::yetkiliDepoIdArray()
{
    Json l = Json::array();
    // The result is JSON text for a form field: warehouses 1 and 4 give "[1,4]". A warehouse whose
    // NR cannot be read is entered as 0.
    if (Yetki::yetkiTuru() == 3)
        for (const Json &d : BllDepo().yetkiliDepolariGetir())
            l.push_back(QevAlan::tamSayiMetinDahil(d, "NR").value_or(0));
    return l.dump();
}

QCoro::Task<std::optional<Json>> SevkIslemleriBack::getLogoSiparisleri(QDateTime tarih1, QDateTime tarih2, QString aranan)
{
    Json form = Json::object();
    form["tarih1"] = toStd(tarihMetni(tarih1));
    form["tarih2"] = toStd(tarihMetni(tarih2));
    form["aranan"] = toStd(aranan);
    form["slsman_ref"] = "-1";
    form["status"] = "4";
    form["specode"] = "";
    form["cari_id"] = "-1";
    form["skip"] = "0";
    form["take"] = "1000";
    form["yetkiliDepoIdArray"] = yetkiliDepoIdArray();
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Belge/LogoSiparisListesi"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!sonuc.SonucJSON.is_array())
        co_return std::nullopt;
    co_return sonuc.SonucJSON;
}

QCoro::Task<std::optional<std::vector<Json>>> SevkIslemleriBack::getSiparisDetaylari(qint64 siparisRef)
{
    Json form = Json::object();
    form["orfiche_ref"] = std::to_string(siparisRef);
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Belge/LogoSiparisDetaylari"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!sonuc.SonucJSON.is_array())
        co_return std::nullopt;
    std::vector<Json> satirlar;
    // A line without a readable LINETYPE is kept, since none is not equal to 2; an element that is
    // not an object is dropped.
    for (const Json &s : sonuc.SonucJSON)
        if (s.is_object() && QevAlan::tamSayiMetinDahil(s, "LINETYPE") != 2)
            satirlar.push_back(s);
    co_return satirlar;
}

QCoro::Task<std::optional<Json>> SevkIslemleriBack::getCari(qint64 cariRef)
{
    Json form = Json::object();
    form["cari_id"] = std::to_string(cariRef);
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Musteri/CariGetirID"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    // The order matters: front() may be called only on a list already known to hold an element,
    // and the row must be an object to serve as a card.
    if (!sonuc.basarili() || !sonuc.SonucJSON.is_array() || sonuc.SonucJSON.empty() ||
        !sonuc.SonucJSON.front().is_object())
        co_return std::nullopt;
    co_return sonuc.SonucJSON.front();
}

QCoro::Task<bool> SevkIslemleriBack::siparisKontrol(qint64 siparisRef)
{
    Json form = Json::object();
    form["logicalref"] = std::to_string(siparisRef);
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Belge/SiparisKontrol"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    co_return sonuc.basarili();
}

// ---- What the scan checks share --------------------------------------------------------------

QString SevkIslemleriBack::boslukMesaji(const std::vector<Json> &beklenen, const std::vector<M_ORDER_LINE> &taranan)
{
    const QString satirSonu = QStringLiteral("\r\n");
    QString mesaj;
    // The number of lines is compared, not the quantities. The check goes on after a mismatch, so
    // the message also names the expected lines at fault. A scanned line that nobody expected is
    // never named; it shows only through this count.
    if (taranan.size() != beklenen.size())
        mesaj = QStringLiteral("*Satır kalemleri uyuşmuyor ") + satirSonu;
    // The scanned lines are converted once, before the loops. The vector is not changed
    // afterwards, so the pointer kept in bulunan stays valid.
    std::vector<Json> liste;
    liste.reserve(taranan.size());
    for (const M_ORDER_LINE &l : taranan)
        liste.push_back(l.toJson());
    // Two missing references do not count as equal: a line without an item or unit matches
    // nothing, not even itself.
    auto ayni = [](const Json &a, const Json &b, const char *alan) {
        const auto x = QevAlan::tamSayiMetinDahil(a, alan), y = QevAlan::tamSayiMetinDahil(b, alan);
        return x && y && *x == *y;
    };
    for (const Json &f : beklenen) {
        // An item standing on the slip more than once in one unit (an ordinary and a
        // promotion line) is met by the scanned line of the same promotion flag, as the scan
        // check narrows it; an item standing once is met by its scanned line, whatever its flag.
        size_t ayniKalem = 0;
        // The line f is counted too, so an item standing once gives 1, and from 2 on the promotion
        // flag has to decide.
        for (const Json &g : beklenen)
            if (ayni(f, g, "STOCKREF") && ayni(f, g, "UOMREF"))
                ++ayniKalem;
        const qint64 tur = QevAlan::tamSayiMetinDahil(f, "LINETYPE").value_or(0);
        const Json *bulunan = nullptr;
        // Take an item expected as 10 with LINETYPE 0 and as 2 with LINETYPE 1. The second is met
        // only by a scanned line with SITEID 1; if its AMOUNT is 3, the quantity message follows,
        // and if there is no such line, the not-found message. A missing flag reads as 0 on both
        // sides.
        for (const Json &l : liste)
            if (ayni(f, l, "STOCKREF") && ayni(f, l, "UOMREF")
                && (ayniKalem < 2 || QevAlan::tamSayiMetinDahil(l, "SITEID").value_or(0) == tur)) {
                bulunan = &l;
                break;
            }
        const QString aciklama = QevAlan::duzMetin(f, "LINEEXP");
        if (!bulunan)
            mesaj += QStringLiteral("-") + aciklama + QStringLiteral(" ürünü kontrol listesinde bulunamadı. ") + satirSonu;
        else if (QevAlan::ondalikMetinDahil(*bulunan, "AMOUNT").value_or(0.0) != QevAlan::ondalikMetinDahil(f, "AMOUNT").value_or(0.0))
            mesaj += QStringLiteral("-") + aciklama + QStringLiteral(" ürün miktarı kontrol listesindeki miktarla uyuşmuyor. ") +
                     satirSonu;
    }
    return mesaj;
}

QCoro::Task<Json> SevkIslemleriBack::satirDuzenle(QObject *sayfa, Json satir, qint64 belgeTuru, Json cari)
{
    QPointer<QObject> ekran(sayfa);
    Json arg = Json::object();
    arg["satir"] = std::move(satir);
    arg["belgeTuru"] = belgeTuru;
    arg["iade"] = false;
    arg["satirIsareti"] = "";
    arg["hareketTurleri"] = Json::array();
    arg["hareketTuru"] = -1;
    arg["cari"] = std::move(cari);
    QWidget *pencere = QwSayfaTablosu::sayfa(QStringLiteral("FaturaFisKalemDetayPage"), arg);
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    // No window means that the page could not be made; the user sees the error dialog, and the
    // caller gets the same null as for an edit given up.
    if (!pencere) {
        auto hata = dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        co_return Json();
    }
    auto ac = Ortak::navPush(sayfa, pencere);
    Json donen = co_await std::move(ac);
    // The screen is tested after the page has closed, because the caller would otherwise apply the
    // edited line to a screen that no longer exists.
    if (!ekran || !donen.is_object())
        co_return Json();
    co_return donen;
}

QCoro::Task<Json> SevkIslemleriBack::cokluSec(QObject *sayfa, Json hitler, int belgeTuru, bool online)
{
    QPointer<QObject> ekran(sayfa);
    Json arg = Json::object();
    arg["cokluSecimModu"] = true;
    // The key is set only for an online search and is otherwise absent from the arguments, not
    // false.
    if (online)
        arg["onlineArama"] = true;
    arg["sayfaModu"] = 1;
    arg["belgeTuru"] = belgeTuru;
    arg["hazirSonuclar"] = std::move(hitler);
    arg["fiyatCarisi"] = nullptr;
    arg["haricUrunler"] = Json::array();
    QWidget *liste = QwSayfaTablosu::sayfa(QStringLiteral("StokListePage"), arg);
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    if (!liste) {
        auto hata = dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        co_return Json();
    }
    auto ac = Ortak::navPush(sayfa, liste);
    Json secilenler = co_await std::move(ac);
    // Any result other than a list counts as closed without a pick, so a caller needs to test only
    // for null.
    if (!ekran || !secilenler.is_array())
        co_return Json();
    co_return secilenler;
}

QCoro::Task<SevkIslemleriBack::Tarama> SevkIslemleriBack::taramaAra(QObject *sayfa, QString metin)
{
    const Json terazi = QevAlan::sistemAyari("TERAZI_AYAR");
    // A scanned scale label has at least twelve characters: the code, the weight and more.
    FaturaFisIslemleriPage::AramaCozumKurali kural;
    kural.enKisaTeraziBarkodu = 12;
    const FaturaFisIslemleriPage::AramaCozumu c = FaturaFisIslemleriPage::aramaMetniCoz(metin, false, terazi, kural);
    // The search goes on without waiting for the notice.
    if (c.hataliBarkod)
        QevGorev::baslat(m_dialogs->showAlert(sayfa, QStringLiteral("Uyarı"), QStringLiteral("Hatalı barkod"), false));
    Tarama t;
    // A label that gives a quantity of 1.25 yields 1.25; a plain barcode gives none and counts as
    // one piece.
    t.miktar = c.miktar.value_or(1.0);
    // The lookup service is made once and reused by later scans. The local copy below keeps it
    // alive while the search waits.
    if (!m_arama)
        m_arama = std::make_shared<FaturaFisIslemleriBack>();
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_arama;
    FisStokAraArgs args;
    auto arama = back->stokAra(c.kod, 1, args);
    Json satirlar = co_await std::move(arama);
    // A reply that is not a list leaves the empty array of Tarama in place, so callers can loop
    // over the rows without a test.
    if (satirlar.is_array())
        t.satirlar = std::move(satirlar);
    co_return t;
}

std::optional<qint64> SevkIslemleriBack::referans(const Json &m, const char *birinci, const char *ikinci)
{
    // The second key is tried only when the first cannot be read. A reference of 0 under the first
    // key is a value and is returned.
    if (auto r = QevAlan::tamSayiMetinDahil(m, birinci))
        return r;
    return QevAlan::tamSayiMetinDahil(m, ikinci);
}

std::vector<std::optional<SevkIslemleriBack::Kalem>> SevkIslemleriBack::kalemler(const std::vector<Json> &satirlar,
                                                                                  const char *stokAlani)
{
    std::vector<std::optional<Kalem>> k;
    k.reserve(satirlar.size());
    for (const Json &s : satirlar) {
        const auto stok = QevAlan::tamSayiMetinDahil(s, stokAlani), birim = QevAlan::tamSayiMetinDahil(s, "UOMREF");
        // A line lacking either reference still gets an entry, so that k[i] always belongs to
        // satirlar[i]. Leaving it out would shift every later index and let a scan meet the wrong
        // line.
        k.push_back(stok && birim ? std::optional<Kalem>(Kalem(*stok, *birim)) : std::nullopt);
    }
    return k;
}

double SevkIslemleriBack::taramaMiktari(const Json &m)
{
    // An AMOUNT of 0 is returned as 0 and does not fall through. A map with only EKLENEN_MIKTAR 3
    // gives 3, and one with neither key gives 1.
    if (auto a = QevAlan::ondalikMetinDahil(m, "AMOUNT"))
        return *a;
    if (auto e = QevAlan::ondalikMetinDahil(m, "EKLENEN_MIKTAR"))
        return *e;
    return 1.0;
}

QCoro::Task<std::shared_ptr<const QevSatirDeposu>> SevkIslemleriBack::satirDeposunaOku(std::shared_ptr<QevHttp> http, QString yol,
                                                                                       Json form)
{
    auto istek = QevListeIstegi::iste(std::move(http), std::move(yol), std::move(form));
    const QevListeIstegi::Cevap c = co_await std::move(istek);
    // The rows count only with result code 1. Even then the store may be null when the reply held
    // no list, so the return below puts an empty store in its place and the caller never receives
    // a null pointer.
    std::shared_ptr<const QevSatirDeposu> depo = c.zarf.Sonuc == 1 ? c.satirlar : nullptr;
    co_return depo ? depo : std::make_shared<const QevSatirDeposu>();
}
