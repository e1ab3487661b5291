#include "sync.h"

#include "business/bllayarlar.h"
#include "business/bllbanka.h"
#include "business/bllbekleyengonderim.h"
#include "business/bllbildirim.h"
#include "business/bllcarikart.h"
#include "business/blldepo.h"
#include "business/blldinamiksayfa.h"
#include "business/blldovizcins.h"
#include "business/bllfirma.h"
#include "business/bllkategori.h"
#include "business/bllkullanici.h"
#include "business/blllog.h"
#include "business/bllclientgeopos.h"
#include "business/bllmiktarbirimdetay.h"
#include "business/bllresim.h"
#include "business/bllsabit.h"
#include "business/bllsayfa.h"
#include "business/bllsbttuphareket.h"
#include "business/bllsevkadresleri.h"
#include "business/bllsiparisbaslik.h"
#include "business/bllsistemayarlari.h"
#include "business/bllslsman.h"
#include "business/bllstokkarti.h"
#include "business/blltahsilatodeme.h"
#include "business/blltupgazkullanim.h"
#include "business/blltupkimlikkarti.h"
#include "business/bllyazicitasarimi.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "business/view/bllviewstokkartihs.h"
#include "business/view/bllviewtahsilat.h"
#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevboolnotifier.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevrotalar.h"
#include "classes/qevsqlite.h"
#include "classes/senkronkilidi.h"
#include "classes/static.h"
#include "classes/yetki.h"

#include <QDebug>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>

QCoro::Task<bool> Sync::veritabaniHazirla(bool dropViews)
{
    co_return co_await hazirla(dropViews);
}

QCoro::Task<bool> Sync::hazirla(bool dropViews)
{
    // The views first, each finished before the next: VW_ITEMS_HS reads VW_ITEMS. The
    // quick-sale view is made afresh at every start whatever the flag says, since its
    // price window is the moment of its creation; the line view is always made afresh.
    bool ok = true;
    ok &= co_await BllViewStokKarti().createStokKartiView(dropViews);
    ok &= co_await BllViewSiparisBaslik().createOrderFicheView(dropViews);
    ok &= co_await BllViewStokKartiHs().createStokKartiViewHizliSatis(true);
    ok &= co_await BllViewTahsilat().createTahsilatView(dropViews);
    ok &= co_await BllViewSiparisDetay().createOrderLineView();

    ok &= co_await BllAyarlar().ayarlariHazirla();
    co_await BllFirma().firmaBilgileriAyarla();

    const BaseRepository sayfaTablosu("M_PAGE");
    auto rows = sayfaTablosu.getAll();
    if (!rows) {
        qWarning().noquote() << "Sayfa listesi okunamadı:" << rows.error();
        co_return false;
    }
    if (!rows->empty()) {
        const Json &row = rows->front();
        auto it = row.find("PAGES_JSON");
        Json pages = it != row.end() && it->is_string() ? Json::parse(it->get<std::string>(), nullptr, false)
                                                        : Json(nullptr);
        if (pages.is_array()) {
            Yetki::sayfalar() = std::move(pages);
        } else {
            qWarning().noquote() << "M_PAGE.PAGES_JSON bir sayfa listesi değil; sayfa listesi değişmedi.";
            ok = false;
        }
    }
    co_return ok;
}

// ---------------------------------------------------------------------------------------
// The objects a synchronisation drives, made in the order the run uses them.

struct Sync::Nesneler
{
    QevHttp http;
    BllStokKarti stokKarti;
    BllCariKart cariKart;
    BllYaziciTasarimi yaziciTasarimi;
    BllMiktarBirimDetay miktarBirimDetay;
    BllTahsilatOdeme tahsilatOdeme;
    BllBanka banka;
    BllDovizCins dovizCins;
    BllSayfa sayfa;
    BllFirma firma;
    BllDepo depo;
    BllSlsman slsman;
    BllSabit sabit;
    BllSiparisBaslik siparisBaslik;
    BllSistemAyarlari sistemAyarlari;
    BllViewStokKarti viewStokKarti;
    BllViewTahsilat viewTahsilat;
    BllDinamikSayfa dinamikSayfa;
    BllSevkAdresleri sevkAdresleri;
    BllViewSiparisBaslik viewSiparisBaslik;
    BllKullanici kullanici;
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    BllAyarlar ayarlar;
    BllViewStokKartiHs viewStokKartiHs;
    BllBildirim bildirim;
    BllKategori kategori;
    BllClientGeoPos clientGeoPos;
    BllTupKimlikKarti tupKimlikKarti;
    BllSbtTupHareket sbtTupHareket;
    BllTupGazKullanim tupGazKullanim;
    BllViewSiparisDetay viewSiparisDetay;
    BllLog log;
    BllResim resim;
    QevLocalStorage localStorage;
};

Sync::Sync() : d(std::make_shared<Nesneler>()) {}
Sync::~Sync() = default;

namespace {

// An operation's own error (not a failure of the server, which the operations absorb)
// ends the step it is in.
class SyncHatasi : public std::runtime_error
{
public:
    explicit SyncHatasi(const QString &neden) : std::runtime_error(neden.toStdString()) {}
};

// An unexpected reply shape or value inside a step surfaces as an exception of the JSON
// library or the standard library; it ends the step like any error.
QString hataMetni(const std::exception &e) { return QString::fromUtf8(e.what()); }

// OTO_SENK_YAPILACAK_ISLEMLER as integers: a list (of numbers or numeric texts) or the
// JSON text of one; anything else is the empty list.
std::set<int> otomatikIslemler()
{
    const Json &ayar = QevAlan::sistemAyari("OTO_SENK_YAPILACAK_ISLEMLER");
    const Json liste = ayar.is_string() ? Json::parse(ayar.get<std::string>(), nullptr, false) : ayar;
    std::set<int> kodlar;
    if (!liste.is_array())
        return kodlar;
    for (const Json &e : liste) {
        if (const std::optional<qint64> kod = e.is_object() ? QevAlan::tamKismi(e, "ID") : QevAlan::tamKismi(e))
            kodlar.insert(int(*kod));
        else if (e.is_string()) {
            bool ok = false;
            const int k = toQString(e.get<std::string>()).trimmed().toInt(&ok);
            if (ok)
                kodlar.insert(k);
        }
    }
    return kodlar;
}

// After a reload the login replaces every screen; after emptying the data the first
// set-up opens over the current screen.
void rotaGiris() { QevRotalar::pushNamedAndRemoveAll(QevRotalar::girisRotasi()); }
void rotaIlkKurulum()
{
    auto ac = QevRotalar::pushSayfa(QStringLiteral("IlkKurlumPage"));
    Q_UNUSED(ac);
}

} // namespace

namespace {
Json belgeKontrolFormu(int type, int mType, const QStringList &guidArray);
int belgeDurumlariniYaz(int type, const QStringList &guidArray, const Json &sunucuListesi, bool tutulmayanBekler);
} // namespace

// ---------------------------------------------------------------------------------------
// Receive

QCoro::Task<bool> Sync::sunucudanGetir(bool sadeceDegiskenler, bool personelAtla, SyncSunucudanGetirArgs args)
{
    const std::shared_ptr<Nesneler> d = this->d;
    SenkronKilidi::Bilet bilet = co_await SenkronKilidi::sirayaGir();
    const bool modal = args.showLoading;
    if (modal)
        d->dialogs->showSifirlaModal(args.context);
    bool ok = true;
    try {
        co_await sunucudanGetirAdimlari(d, sadeceDegiskenler, personelAtla, modal);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Veri alımı yarıda kaldı:" << hataMetni(e);
        ok = false;
    }
    if (modal)
        d->dialogs->sifirlaModalKapat();
    bilet.birak();
    if (!ok)
        co_await d->dialogs->islemdeHataOlustu();
    co_return ok;
}

QCoro::Task<void> Sync::sunucudanGetirAdimlari(std::shared_ptr<Nesneler> d, bool sadeceDegiskenler, bool personelAtla,
                                              bool modul)
{
    // Each download is waited for before the next; its row of the progress list is
    // ticked when it has ended. A download that failed (the server answered 99 or could
    // not be reached, or its reply had not the expected shape) keeps its table as it was
    // and ends the step: the downloads after it, and in a background run the send step,
    // do not run, so that a run never ends as a success over missing data.
    auto isaretle = [d, modul](const char *kod) {
        if (modul)
            d->dialogs->modulGuncelle(QString::fromLatin1(kod));
    };
    auto denetle = [](const DbStatus &s) {
        if (!s)
            throw SyncHatasi(s.error());
    };
    auto kodDenetle = [](int sonuc, const char *ad) {
        if (sonuc != 1)
            throw SyncHatasi(QStringLiteral("%1: sunucudan alınamadı").arg(QString::fromUtf8(ad)));
    };
    auto dovizDenetle = [](bool tamam) {
        if (!tamam)
            throw SyncHatasi(QStringLiteral("döviz cinsleri alınamadı"));
    };
    // Results are named locals: g++ 12 mishandles a temporary inside a co_await expression.
    DbStatus s;
    bool doviz = false;
    const std::set<int> islemler = otomatikIslemler();
    if (!sadeceDegiskenler) {
        const int ayarKodu = co_await d->sistemAyarlari.syncSistemAyarlari();
        kodDenetle(ayarKodu, "sistem ayarları");
        co_await d->ayarlar.ayarlariHazirla();
        isaretle("sistem_ayar");
        s = co_await d->kullanici.personelSunucudanGetir(personelAtla);
        denetle(s);
        isaretle("personel");
        s = co_await d->miktarBirimDetay.miktarBirimDetaylariSunucudanGetir();
        denetle(s);
        isaretle("birim");
        doviz = co_await d->dovizCins.syncDovizCinsi();
        dovizDenetle(doviz);
        isaretle("dovizCins");
        s = co_await d->banka.syncBanka();
        denetle(s);
        isaretle("banka");
        s = co_await d->depo.syncDepolar();
        denetle(s);
        isaretle("depo");
        s = co_await d->sayfa.syncYetki();
        denetle(s);
        isaretle("yetki");
        s = co_await d->firma.syncFirma();
        denetle(s);
        isaretle("firma");
        s = co_await d->slsman.syncSatisElemanlari();
        denetle(s);
        isaretle("satis_eleman");
        s = co_await d->sabit.syncSabitler();
        denetle(s);
        isaretle("sabitler");
        s = co_await d->yaziciTasarimi.syncYaziciTasarimi();
        denetle(s);
        isaretle("yazici_tasarimlari");
        s = co_await d->dinamikSayfa.dinamikSayfalarSync();
        denetle(s);
        isaretle("dinamik_sayfalar");
        s = co_await d->sevkAdresleri.sevkAdresleriSync();
        denetle(s);
        isaretle("sevk_adresleri");
        // Asks the server to synchronise the images; a request it did not take is a failed step.
        s = co_await d->resim.resimSync();
        denetle(s);
        isaretle("resimler");
        s = co_await d->bildirim.syncBildirimSablonlari();
        denetle(s);
        isaretle("bildirim");
        s = co_await d->kategori.syncKategori();
        denetle(s);
        isaretle("kategori");
    }
    s = co_await d->stokKarti.stoKartiSunucudanGetir();
    denetle(s);
    isaretle("urun");
    s = co_await d->cariKart.cariKartSunucudanGetir();
    denetle(s);
    isaretle("cari");
    if (islemler.count(1)) {
        doviz = co_await d->dovizCins.syncDovizCinsi();
        dovizDenetle(doviz);
        isaretle("dovizCins");
    }
}

// ---------------------------------------------------------------------------------------
// Send

namespace {

// The status bar counts from "SonSenkronZamani", the moment the last send began. It is
// written once the send has run to its end with every call answered by the server, also
// when there was nothing to upload; a send cut off from the server (no reply, no server,
// no token) leaves the last stamp, so the counter goes on counting from the last send
// that went through.
struct GonderimDamgasi
{
    QString an = QString::fromStdString(QevDateTime::now().toSqlText());
    quint64 ulasilamayan = QevHttp::ulasilamayanCagriSayisi();

    QCoro::Task<void> yaz(std::shared_ptr<Sync::Nesneler> d) const
    {
        if (QevHttp::ulasilamayanCagriSayisi() != ulasilamayan)
            co_return;
        const QString anahtar = QStringLiteral("SonSenkronZamani");
        auto yazma = d->localStorage.setLocalStorageString(anahtar, an);
        co_await std::move(yazma);
    }
};

} // namespace

QCoro::Task<bool> Sync::sunucuyaGonder(SyncSunucuyaGonderArgs args)
{
    const std::shared_ptr<Nesneler> d = this->d;
    std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor;
    if (args.showLoading)
        yukleniyor = d->dialogs->showLoading(args.context);
    SenkronKilidi::Bilet bilet = co_await SenkronKilidi::sirayaGir();
    const GonderimDamgasi damga;
    bool ok = true;
    try {
        co_await sunucuyaGonderAdimlari(d);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Gönderim yarıda kaldı:" << hataMetni(e);
        ok = false;
    }
    if (ok) {
        auto yaz = damga.yaz(d);
        co_await std::move(yaz);
    }
    bilet.birak();
    if (yukleniyor)
        yukleniyor->kapat();
    co_return ok;
}

namespace {

// The GUIDs (documents) or SPEC_FIELD3 texts (collections) of the rows the server
// answered "a record with this number exists" (IS_SYNC 2), with the document check's
// type and mType of each: orders 1/1, invoices 1/2, dispatch notes 3/1, collections 2/0.
std::map<std::pair<int, int>, std::set<std::string>> gonderimdeVarOlanlar()
{
    std::map<std::pair<int, int>, std::set<std::string>> sonuc;
    auto belgeler = QevSqlite::query("SELECT GUID, M_TYPE FROM M_ORDER_FICHE WHERE IS_SYNC = 2");
    if (belgeler)
        for (const Json &r : *belgeler) {
            const QString guid = QevAlan::duzMetin(r, "GUID");
            if (guid.isEmpty())
                continue;
            const qint64 tur = QevAlan::tamSayiMetinDahil(r, "M_TYPE").value_or(1);
            const std::pair<int, int> anahtar = tur == 2 ? std::pair(1, 2) : tur == 3 ? std::pair(3, 1) : std::pair(1, 1);
            sonuc[anahtar].insert(toStd(guid));
        }
    auto tahsilatlar = QevSqlite::query("SELECT SPEC_FIELD3 FROM M_COLLECTION_PAYMENT WHERE IS_SYNC = 2");
    if (tahsilatlar)
        for (const Json &r : *tahsilatlar)
            if (const QString guid = QevAlan::duzMetin(r, "SPEC_FIELD3"); !guid.isEmpty())
                sonuc[{2, 0}].insert(toStd(guid));
    return sonuc;
}

} // namespace

QCoro::Task<void> Sync::varOlanlariDogrula(std::shared_ptr<Nesneler> d, std::map<std::pair<int, int>, std::set<std::string>> once)
{
    // A record the server says it holds already may be this very record, stored by the
    // server on an earlier send whose answer never came back (the program stopped, the
    // connection dropped). The document check tells: what the server holds by this GUID
    // is sent; only what it does not hold stays failed. Failures of the check change nothing.
    const auto sonra = gonderimdeVarOlanlar();
    for (const auto &kayit : sonra) {
        const std::pair<int, int> tur = kayit.first;
        const std::set<std::string> &guidler = kayit.second;
        QStringList yeni;
        const auto onceki = once.find(tur);
        for (const std::string &g : guidler)
            if (onceki == once.end() || !onceki->second.count(g))
                yeni << toQString(g);
        if (yeni.isEmpty())
            continue;
        const Json form = belgeKontrolFormu(tur.first, tur.second, yeni);
        const IslemSonucu sonuc = co_await d->http.httpPost(QStringLiteral("/Belge/BelgeKontrol"), form);
        if (!sonuc.Sonuc || *sonuc.Sonuc == 99 || !sonuc.SonucJSON.is_array())
            continue;
        belgeDurumlariniYaz(tur.first, yeni, sonuc.SonucJSON, false);
    }
}

QCoro::Task<void> Sync::sunucuyaGonderAdimlari(std::shared_ptr<Nesneler> d)
{
    // Each upload absorbs the server's failures (the rows stay waiting for the next run);
    // an error of its own ends the step before the uploads after it.
    const auto varOlanlar = gonderimdeVarOlanlar();
    if (DbStatus s = co_await d->siparisBaslik.siparisGonder(); !s)
        throw SyncHatasi(s.error());
    if (DbStatus s = co_await d->tahsilatOdeme.tahsilatOdemeGonder(); !s)
        throw SyncHatasi(s.error());
    co_await varOlanlariDogrula(d, varOlanlar);
    if (DbStatus s = co_await d->clientGeoPos.sunucuyaGonder(); !s)
        throw SyncHatasi(s.error());
    if (DbStatus s = co_await d->log.logKayitlariniGonder(); !s)
        throw SyncHatasi(s.error());
}

// ---------------------------------------------------------------------------------------
// Background run

QCoro::Task<bool> Sync::gonderAl()
{
    const std::shared_ptr<Nesneler> d = this->d;
    SenkronKilidi::Bilet bilet = SenkronKilidi::hemenAl();
    if (!bilet.gecerli())
        co_return false;
    bool ok = true;
    try {
        co_await sunucudanGetirAdimlari(d, true, false, false);
        const GonderimDamgasi damga;
        co_await sunucuyaGonderAdimlari(d);
        auto yaz = damga.yaz(d);
        co_await std::move(yaz);
    } catch (const std::exception &e) {
        // A background run never troubles the user; the next tick tries again.
        qWarning().noquote() << "Arka plan eşitlemesi yarıda kaldı:" << hataMetni(e);
        ok = false;
    }
    co_return ok;
}

// ---------------------------------------------------------------------------------------
// Reset

QCoro::Task<int> Sync::gitmeyenVeriKontrol() { co_return gitmeyenSayisi(); }

QCoro::Task<int> Sync::gitmeyenHataliVeriKontrol() { co_return hataliSayisi(); }

int Sync::gitmeyenSayisi()
{
    int adet = 0;
    const BaseRepository belgeler("M_ORDER_FICHE");
    auto b = belgeler.execRawQuerySelect("SELECT COUNT(*) AS ADET FROM M_ORDER_FICHE WHERE IS_SYNC = 0");
    if (b && !b->empty())
        adet += (*b)[0].value("ADET", 0);
    // Collections are counted through the ordinary read, so at most the row limit.
    const BaseRepository tahsilatlar("M_COLLECTION_PAYMENT");
    auto t = tahsilatlar.getAll({.entity = Json{{"IS_SYNC", 0}}});
    if (t)
        adet += int(t->size());
    return adet;
}

int Sync::hataliSayisi()
{
    const BaseRepository belgeler("M_ORDER_FICHE");
    auto b = belgeler.execRawQuerySelect("SELECT COUNT(*) AS ADET FROM M_ORDER_FICHE WHERE IS_SYNC = 2 OR IS_SYNC = 3");
    return b && !b->empty() ? (*b)[0].value("ADET", 0) : 0;
}

QString Sync::sifirlanamadiMetni(const QString &hata)
{
    const bool mesgul = hata.contains(QLatin1String("locked")) || hata.contains(QLatin1String("busy"));
    const QString neden = mesgul ? QStringLiteral("veritabanı başka bir işlem tarafından kullanılıyor: ") + hata : hata;
    return QStringLiteral("Cihazdaki veriler silinemediği için sıfırlama yapılmadı (%1). Veriler olduğu gibi duruyor.")
        .arg(neden);
}

QCoro::Task<bool> Sync::sifirla(QObject *context, SyncSifirlaArgs args)
{
    const std::shared_ptr<Nesneler> d = this->d;
    const QString uyari = QStringLiteral("Uyarı");
    if (!args.ilkKurulum) {
        const bool devam = co_await d->dialogs->showAlert(
            context, uyari,
            QStringLiteral("Cihazdaki tüm veriler silinecek olup, ERP sisteminden tekrar oluşturulacaktır. Tüm "
                           "verilerin ERP sisteme işlendiğinden eminseniz işleme devam ediniz."),
            true);
        if (!devam)
            co_return false;
    }
    // From the counts to the end of the reload the reset holds the guard, so no run can
    // send, refuse or add documents between the check and the drop, nor download into
    // tables that are being dropped.
    SenkronKilidi::Bilet bilet = co_await SenkronKilidi::sirayaGir();
    const int gitmeyen = gitmeyenSayisi();
    const int hatali = hataliSayisi();
    if (gitmeyen + hatali > 0) {
        const QString sayilar = QStringLiteral("ERP sisteme ulaşmayan %1, hatalı olabilecek %2 belge mevcut")
                                    .arg(gitmeyen)
                                    .arg(hatali);
        if (!args.verileriYenidenYukle) {
            bilet.birak();
            co_await d->dialogs->showAlert(
                context, uyari, sayilar + QStringLiteral(". Gönderilmeyen verilerden dolayı işlem yapamazsınız."),
                false);
            co_return false;
        }
        if (QevAlan::bayrakMetinDahil(QevAlan::sistemAyari("SIFIRLAMADA_BELGE_VARSA_DURDUR")).value_or(false)) {
            bilet.birak();
            co_await d->dialogs->showAlert(context, uyari, sayilar + QStringLiteral(". İşleme devam edemezsiniz."),
                                           false);
            co_return false;
        }
        const bool devam = co_await d->dialogs->showAlert(
            context, uyari, sayilar + QStringLiteral(", verileri temizlemek istiyor musunuz?"), true);
        if (!devam)
            co_return false;
    }
    if (args.kontrollerGecince) {
        const bool devam = co_await args.kontrollerGecince();
        if (!devam)
            co_return false;
    }
    co_return co_await verileriTemizleSirada(d, args.showLoading, context, args.verileriYenidenYukle,
                                             args.degismedinceEki);
}

QCoro::Task<bool> Sync::verileriTemizle(bool showLoading, QObject *context, bool verileriYenidenYukle)
{
    const std::shared_ptr<Nesneler> d = this->d;
    SenkronKilidi::Bilet bilet = co_await SenkronKilidi::sirayaGir();
    co_return co_await verileriTemizleSirada(d, showLoading, context, verileriYenidenYukle);
}

// The caller holds the guard for the whole of it.
QCoro::Task<bool> Sync::verileriTemizleSirada(std::shared_ptr<Nesneler> d, bool showLoading, QObject *context,
                                             bool verileriYenidenYukle, QString degismedinceEki)
{
    if (!verileriYenidenYukle) {
        const bool devam = co_await d->dialogs->showAlert(
            context, QStringLiteral("Uyarı"),
            QStringLiteral("Tüm veriler sıfırlanacaktır. İşleme devam etmek istiyor musunuz?"), true);
        if (!devam)
            co_return false;
    }
    // Options as a named value: GCC 12 mishandles an aggregate built inside co_await.
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = true;
    const IslemSonucu sonuc = co_await d->http.httpGet(QStringLiteral("/sistem/sifirla"), secenekler);
    if (!sonuc.Sonuc || *sonuc.Sonuc == 99) {
        co_await d->dialogs->showAlert(context, QStringLiteral("Uyarı"),
                                       QStringLiteral("İşlem sırasında bir hata oluştu!"), false);
        co_return false;
    }
    const bool modal = showLoading && verileriYenidenYukle;
    if (modal)
        d->dialogs->showSifirlaModal(context);
    if (DbStatus s = QevSqlite::sifirlanacakTablolariSil(); !s) {
        // Nothing was dropped (one transaction): the data stay as they were, and the user
        // is told why (most often another writer held the file past the busy wait).
        qWarning().noquote() << "Tablolar silinemedi:" << s.error();
        if (modal)
            d->dialogs->sifirlaModalKapat();
        const QString mesaj = sifirlanamadiMetni(s.error()) + degismedinceEki;
        co_await d->dialogs->showAlert(context, QStringLiteral("Uyarı"), mesaj, false);
        co_return false;
    }
    if (DbStatus s = QevSqlite::createAndOpenDatabase(); !s) {
        qWarning().noquote() << "Tablolar yeniden oluşturulamadı:" << s.error();
        if (modal)
            d->dialogs->sifirlaModalKapat();
        co_await d->dialogs->islemdeHataOlustu();
        co_return true;
    }

    if (!verileriYenidenYukle) {
        rotaIlkKurulum();
        co_return true;
    }
    // The tables are empty now: a reload that stops half way would leave some of the data
    // as if it were all of it (users and settings without items or prices). It is tried
    // again while the user asks; given up, what came down is dropped as well and the
    // program starts as on a first set-up, which downloads everything.
    QString hata;
    for (;;) {
        hata.clear();
        try {
            co_await sunucudanGetirAdimlari(d, false, false, modal);
        } catch (const std::exception &e) {
            hata = hataMetni(e);
            qWarning().noquote() << "Veriler yeniden yüklenemedi:" << hata;
        }
        if (modal)
            d->dialogs->sifirlaModalKapat();
        if (hata.isEmpty())
            break;
        const QString soru = QStringLiteral("Veriler sunucudan yeniden yüklenemedi (%1). Cihazdaki veriler eksik "
                                            "olduğu için bu haliyle kullanılamaz. Tekrar denemek ister misiniz?")
                                 .arg(hata);
        const bool tekrar = co_await d->dialogs->showAlert(context, QStringLiteral("Uyarı"), soru, true);
        if (!tekrar)
            break;
        if (modal)
            d->dialogs->showSifirlaModal(context);
    }
    if (!hata.isEmpty()) {
        const DbStatus silindi = QevSqlite::sifirlanacakTablolariSil();
        const DbStatus acildi = silindi ? QevSqlite::createAndOpenDatabase() : silindi;
        if (!acildi)
            qWarning().noquote() << "Yarım kalan veriler silinemedi:" << acildi.error();
        co_await hazirla(true);
        co_await d->dialogs->showAlert(
            context, QStringLiteral("Uyarı"),
            QStringLiteral("Veriler yüklenemediği için yarım kalan veriler silindi. Kurulum ekranından verileri "
                           "yeniden yükleyiniz."),
            false);
        // No screen of the dropped data stays behind: the login replaces them, the first
        // set-up opens over it.
        rotaGiris();
        rotaIlkKurulum();
        co_return true;
    }
    co_await hazirla(true);
    rotaGiris();
    co_return true;
}

// ---------------------------------------------------------------------------------------
// Document check

namespace {

Json belgeKontrolFormu(int type, int mType, const QStringList &guidArray)
{
    return BllBekleyenGonderim::kontrolFormu(type, mType, guidArray);
}

// Writes the send states from the server's list; answers how many rows were written. A
// row the server does not hold goes back to waiting with `tutulmayanBekler`, else keeps
// its state.
int belgeDurumlariniYaz(int type, const QStringList &guidArray, const Json &sunucuListesi, bool tutulmayanBekler)
{
    std::set<std::string> sunucudakiler;
    for (const Json &kayit : sunucuListesi)
        if (kayit.is_object())
            if (auto it = kayit.find("GUID"); it != kayit.end() && it->is_string())
                sunucudakiler.insert(it->get<std::string>());

    const bool belge = type == 1 || type == 3;
    const BaseRepository tablo(belge ? "M_ORDER_FICHE" : "M_COLLECTION_PAYMENT");
    int yazilan = 0;
    for (const QString &g : guidArray) {
        const std::string guid = g.toStdString();
        DbParams params;
        params.push_back(Json(guid));
        Json filtre = Json::object();
        filtre["SPEC_FIELD3"] = guid;
        auto adaylar = belge ? tablo.getAllWithSpecificQuery("GUID = ? AND (IS_SYNC IS NULL OR IS_SYNC <> 1)", params)
                             : tablo.getAll({.entity = filtre});
        if (!adaylar || adaylar->empty())
            continue; // a sent document or an unknown collection: the others still get checked
        const bool tutuluyor = sunucudakiler.count(guid) > 0;
        if (!tutuluyor && !tutulmayanBekler)
            continue;
        // Only the send state changes; the row's other columns stay as they are now.
        Json satir = Json::object();
        satir["PK_ID"] = adaylar->front()["PK_ID"];
        satir["IS_SYNC"] = tutuluyor ? 1 : 0;
        auto yaz = tablo.updateOwnColumns(satir, "PK_ID");
        if (!yaz) {
            qWarning().noquote() << "Belge durumu yazılamadı:" << yaz.error();
            continue;
        }
        ++yazilan;
    }
    return yazilan;
}

} // namespace

QCoro::Task<void> Sync::belgeKontrol(int type, int mType, QStringList guidArray)
{
    const std::shared_ptr<Nesneler> d = this->d;
    const IslemSonucu sonuc =
        co_await d->http.httpPost(QStringLiteral("/Belge/BelgeKontrol"), belgeKontrolFormu(type, mType, guidArray));
    // A failed call, or a reply without its list, changes no state: taking it for an
    // empty list would send every listed document again.
    if (!sonuc.Sonuc || *sonuc.Sonuc == 99 || !sonuc.SonucJSON.is_array())
        co_return;
    const int yazilan = belgeDurumlariniYaz(type, guidArray, sonuc.SonucJSON, true);
    for (int i = 0; i < yazilan; ++i) {
        auto bildirim = d->dialogs->snackBar(
            QStringLiteral("Bilgi"),
            QStringLiteral("Belge kontrol işlemi tamamlanmış olup belge durumları güncellenmiştir"), 2000);
        Q_UNUSED(bildirim);
    }
}
