/*
 * Builds picture addresses from the selected server and exchanges pictures with it. The static
 * functions turn a record reference and kind into an address and pass it to the registered
 * component maker, while the coroutines list, upload, delete and synchronise through the member
 * client. The service address is cached per thread, and the maker is one process-wide slot shared
 * by all instances.
 */
#include "bllresim.h"

#include "classes/qevalan.h"

#include <QDebug>
#include <QFile>
#include <QUrl>

namespace {

// A local static is created at first use, so registering a maker does not depend on the
// initialisation order of other source files. The reference lets `setFabrika` assign to the slot.
std::shared_ptr<BllResim::ResimFabrikasi> &kayitliFabrika()
{
    static std::shared_ptr<BllResim::ResimFabrikasi> f;
    return f;
}

QevHttp::PostSecenekleri yukleniyorIle()
{
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    return s;
}

} // namespace

void BllResim::setFabrika(std::shared_ptr<ResimFabrikasi> fabrika) { kayitliFabrika() = std::move(fabrika); }
// Returns a shared copy, so a caller's maker stays alive while in use even if another is
// registered meanwhile.
std::shared_ptr<BllResim::ResimFabrikasi> BllResim::fabrika() { return kayitliFabrika(); }

BllResim::BllResim() : BaseRepository("M_IMAGE"), m_dialogs(QevDialogService::olustur()) {}

QString BllResim::klasorAdi(int tur)
{
    switch (tur) {
    case 3:
        return QStringLiteral("kategori");
    case 2:
        return QStringLiteral("cari");
    default:
        return QStringLiteral("stok");
    }
}

// Text is trimmed and must be an integer as a whole: " 42 " gives 42, while "4a" and the empty
// text give -1.
qint64 BllResim::referans(const Json &kaynak)
{
    if (!kaynak.is_string())
        return QevAlan::tamSayi(kaynak).value_or(-1); // a whole number, also stored as a real
    bool ok = false;
    const qint64 r = toQString(kaynak.get<std::string>()).trimmed().toLongLong(&ok);
    return ok ? r : -1;
}

namespace {
std::optional<QString> servisAdresi()
{
    // The service's address is read again only when the store has changed: a list asks
    // for the address of every row it paints.
    thread_local quint64 okunan = ~quint64(0);
    thread_local std::optional<QString> adres;
    // The version is taken before the read. If the store changes during the read, the older number
    // is remembered and the next call reads again.
    const quint64 surum = QevLocalStorage::surum();
    if (surum != okunan) {
        // Cleared first, so that a store without a usable `Adres` does not leave the previous
        // server's address in the cache.
        adres.reset();
        if (const auto servis = QevLocalStorage().storageServisBilgisiGetirMapped()) {
            auto it = servis->find("Adres");
            if (it != servis->end() && it->is_string() && !it->get_ref<const std::string &>().empty())
                adres = toQString(it->get<std::string>());
        }
        okunan = surum;
    }
    return adres;
}
} // namespace

std::optional<QString> BllResim::sunucuYedekResimAdresi()
{
    const std::optional<QString> adres = servisAdresi();
    if (!adres)
        return std::nullopt;
    return *adres + QStringLiteral("/assets/img/stok-yok.png");
}

QObject *BllResim::resimGetirWidgetSunucuYedekli(const Json &kaynakRef, int tur, int genislik)
{
    const auto f = fabrika();
    if (!f)
        return nullptr;
    return f->bilesen(resimAdresi(kaynakRef, tur), sunucuYedekResimAdresi(), genislik);
}

std::optional<QString> BllResim::resimAdresi(const Json &kaynakRef, int tur, std::optional<QString> resimAdi)
{
    const std::optional<QString> adres = servisAdresi();
    if (!adres)
        return std::nullopt;
    const QString ad = resimAdi.value_or(QString::fromLatin1(varsayilanResimAdi));
    // For kind 2, reference 42 and the name "a b.jpg" the part after the service address is
    // "/assets/images/cari/42/a%20b.jpg". An invalid reference still gives an address, with -1 as
    // its folder.
    return *adres + QStringLiteral("/assets/images/") + klasorAdi(tur) + QLatin1Char('/')
        + QString::number(referans(kaynakRef)) + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(ad));
}

QObject *BllResim::resimGetirWidget(const Json &kaynakRef, int tur, int genislik, std::optional<QString> resimAdi)
{
    const auto f = fabrika();
    if (!f)
        return nullptr;
    return f->bilesen(resimAdresi(kaynakRef, tur, std::move(resimAdi)), genislik);
}

QCoro::Task<QStringList> BllResim::stokCariResimleriGetir(qint64 kaynakRef, int tur)
{
    Json form = Json::object();
    form["image_type"] = std::to_string(tur);
    form["source_ref"] = std::to_string(kaynakRef);
    const IslemSonucu sonuc = co_await m_http.httpPost(QStringLiteral("/DigerIslemler/ResimListele"), std::move(form));
    QStringList adlar;
    if (!sonuc.basarili() || !sonuc.SonucJSON.is_array())
        co_return adlar;
    // An entry that is no string is kept as its JSON text, so the number 7 becomes "7".
    for (const Json &ad : sonuc.SonucJSON)
        adlar << (ad.is_string() ? toQString(ad.get<std::string>()) : toQString(ad.dump()));
    co_return adlar;
}

// The path is taken by value because the coroutine keeps its own copy across the waits. The object
// itself must live until the task ends, since `resimSync` uses the member client after the first
// wait.
QCoro::Task<void> BllResim::resimEkleGuncelle(QString dosyaYolu, qint64 kaynakRef, int tur)
{
    QFile dosya(dosyaYolu);
    if (!dosya.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Resim dosyası okunamadı:" << dosyaYolu << dosya.errorString();
        co_return;
    }
    const QByteArray icerik = dosya.readAll();
    dosya.close();
    Json form = Json::object();
    form["image_type"] = std::to_string(tur);
    form["default_image"] = "false";
    form["source_ref"] = std::to_string(kaynakRef);
    form["title"] = "title";
    form["descr"] = "desc";
    // The whole file is held in memory, and base64 makes four characters of every three bytes: 3
    // MB of picture become about 4 MB of text.
    form["base64"] = icerik.toBase64().toStdString();
    form["image_name"] = toStd(Ortak::createGuid());
    co_await m_http.httpPost(QStringLiteral("/DigerIslemler/ResimKaydet"), std::move(form), yukleniyorIle());
    // The server then takes the new picture into its picture list.
    co_await resimSync();
}

QCoro::Task<void> BllResim::resimSil(QString resimAdi, qint64 kaynakRef, int tur)
{
    Json form = Json::object();
    form["resim_adi"] = toStd(resimAdi);
    form["image_type"] = std::to_string(tur);
    form["source_ref"] = std::to_string(kaynakRef);
    co_await m_http.httpPost(QStringLiteral("/DigerIslemler/ResimSil"), std::move(form), yukleniyorIle());
}

void BllResim::deleteCacheDir()
{
    // Without a registered maker there is no cache to empty, and the call does nothing.
    if (const auto f = fabrika())
        f->onbellegiBosalt();
}

// ---- master-data download -----------------------------------------------------------------

QCoro::Task<DbStatus> BllResim::resimSync(QObject *context, bool showLoading)
{
    // Stays null without `showLoading`, which is why it is tested before closing.
    std::shared_ptr<QevDialogService::Yukleniyor> overlay;
    if (showLoading)
        overlay = m_dialogs->showLoading(context);
    Json form = Json::object();
    form["image_type"] = "255";
    form["source_ref"] = "-1";
    auto istek = m_http.httpPost(QStringLiteral("/DigerIslemler/ResimSync"), form);
    const IslemSonucu yanit = co_await std::move(istek);
    // Closed before the reply is judged, so the overlay also goes away when the call failed.
    if (overlay)
        overlay->kapat();
    // Only a missing code or 99 counts as a failure; any other code, even a refusal, lets the
    // synchronisation go on.
    if (!yanit.Sonuc || *yanit.Sonuc == 99)
        co_return DbStatus::failure(QStringLiteral("resim eşitlemesi sunucuya ulaşmadı"));
    co_return DbStatus();
}
