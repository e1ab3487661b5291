#include "ortaknative.h"

#include "models/m_firma.h"
#include "platform/audioplayer.h"
#include "platform/platform.h"
#include "platform/pushservice.h"
#include "qevalan.h"
#include "qevdeployment.h"
#include "qevhttp.h"
#include "sifrelimusteridizini.h"
#include "static.h"

#include <QDebug>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace {
Json imzaliKullanici(const QevLocalStorage &store)
{
    std::optional<Json> user = store.storagePersonelGetirMapped();
    if (!user || !user->is_object())
        return Json{{"ID", -1}};
    return *user;
}

// The value of a key; `fallback` when it is missing or null.
Json degerVeya(const Json &map, const char *key, Json fallback)
{
    const Json &v = QevAlan::deger(map, key);
    return v.is_null() ? fallback : v;
}
} // namespace

OrtakNative::OrtakNative() : m_http(std::make_unique<QevHttp>()) {}

OrtakNative::~OrtakNative() = default;

const std::array<const char *, 15> &OrtakNative::sifreliMusteriAlanlari()
{
    static const std::array<const char *, 15> alanlar = {
        "DEFINITION_", "DEFINITION2", "INCHARGE", "TAXNR",        "TCKNO", "EMAILADDR", "FAXNR",          "TELNRS1",
        "TELNRS2",     "ADDR1",       "ADDR2",    "DELIVERYFIRM", "NAME",  "SURNAME",   "CLCARD_LOCATION",
    };
    return alanlar;
}

namespace {
// The card's enciphered fields that it holds, each deciphered or enciphered in place (a
// missing, null or empty field stays so), with SIFRELEME_KULLAN on only.
void kartAlanlari(Json &kart, bool sifrele)
{
    if (!kart.is_object() || !QevAlan::sistemAyariAcik("SIFRELEME_KULLAN"))
        return;
    const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
    for (const char *alan : OrtakNative::sifreliMusteriAlanlari()) {
        const auto it = kart.find(alan);
        if (it == kart.end() || !it->is_string() || it->get_ref<const std::string &>().empty())
            continue;
        const QString metin = toQString(it->get_ref<const std::string &>());
        *it = toStd(sifrele ? sifreleyici.sifrele(metin) : sifreleyici.sifrecoz(metin));
    }
}
} // namespace

void OrtakNative::kartSifreCoz(Json &kart) { kartAlanlari(kart, false); }

void OrtakNative::kartSifrele(Json &kolonlar) { kartAlanlari(kolonlar, true); }

void OrtakNative::kartSifreCoz(Rows &kartlar)
{
    if (kartlar.empty() || !QevAlan::sistemAyariAcik("SIFRELEME_KULLAN"))
        return;
    for (Json &k : kartlar)
        kartSifreCoz(k);
}

QCoro::Task<bool> OrtakNative::musterilerinSifresiniCoz()
{
    if (!QevAlan::sistemAyariAcik("SIFRELEME_KULLAN")) {
        SifreliMusteriDizini::etkin().reset();
        co_return true;
    }
    // Every customer: a customer beyond the row limit must be found by the search too.
    // Deciphered on workers; the window goes on meanwhile.
    const QevAlanSifreleyici sifreleyici = m_sifreleyici;
    using Sonuc = std::pair<std::shared_ptr<const SifreliMusteriDizini>, QString>;
    auto kur = [sifreleyici] {
        auto dizin = SifreliMusteriDizini::kur(sifreleyici);
        return dizin ? Sonuc{*dizin, QString()} : Sonuc{nullptr, dizin.error()};
    };
    QFuture<Sonuc> is = QtConcurrent::run(kur);
    Sonuc dizin = co_await is;
    if (!dizin.first) {
        qWarning().noquote() << "Müşteriler okunamadı:" << dizin.second;
        co_return false;
    }
    SifreliMusteriDizini::etkin() = std::move(dizin.first);
    co_return true;
}

Json OrtakNative::pushEtiketleri() const
{
    const Json firma = Static::firma().writeJson();
    const Json user = imzaliKullanici(m_localStorage);
    Json etiketler = Json::object();
    etiketler["firma_id"] = degerVeya(firma, "QEVFIRMAID", -1);
    etiketler["firma_unvani"] = degerVeya(firma, "NAME", nullptr);
    etiketler["kullanici_id"] = degerVeya(user, "ID", -1);
    etiketler["yetki_id"] = degerVeya(user, "AUTH_ID", nullptr);
    etiketler["kullanici_bilgisi"] = degerVeya(user, "DEFINITION_", nullptr);
    return etiketler;
}

QStringList OrtakNative::pushEtiketMetinleri(const Json &etiketler)
{
    QStringList out;
    for (auto it = etiketler.begin(); it != etiketler.end(); ++it) {
        QString value;
        if (it->is_string())
            value = toQString(it->get<std::string>());
        else if (!it->is_null())
            value = toQString(it->dump());
        out << toQString(it.key()) + QLatin1Char('=') + value;
    }
    return out;
}

Json OrtakNative::bildirimGovdesi(const QString &title, const QString &text, qint64 userId, qint64 module)
{
    auto filtre = [](const char *key, const Json &value) {
        return Json{{"field", "tag"}, {"key", key}, {"relation", "="}, {"value", value}};
    };
    Json tags = Json::array();
    tags.push_back(filtre("firma_id", degerVeya(Static::firma().writeJson(), "QEVFIRMAID", -2)));
    if (userId > 0)
        tags.push_back(filtre("kullanici_id", userId));
    Json body = Json::object();
    body["app_id"] = toStd(QevDeployment::metinVeyaBos(QevDeployment::PUSH_UYGULAMA_KIMLIGI));
    body["isAppInFocus"] = false;
    body["shown"] = true;
    body["data"] = Json{{"MODUL", module}};
    body["buttons"] = Json::array();
    body["included_segments"] = Json::array({"All"});
    body["tags"] = std::move(tags);
    body["headings"] = Json{{"en", toStd(title)}};
    body["contents"] = Json{{"en", toStd(text)}};
    return body;
}

QCoro::Task<Json> OrtakNative::oneSignalBildirimGonder(QString title, QString text, qint64 userId, qint64 module)
{
    Json body = bildirimGovdesi(title, text, userId, module);
    // The client keeps what the call needs alive even if this helper is dropped meanwhile.
    co_await m_http->rawHttpPost(toQString(body.dump()));
    co_return body;
}

QCoro::Task<void> OrtakNative::initOneSignal()
{
    // The desktop has no handlers to register, no library logging and no consent or
    // notification permission to ask for: only the identifier and the tags remain.
    PushService &push = Platform::get<PushService>();
    if (const auto appId = QevDeployment::metin(QevDeployment::PUSH_UYGULAMA_KIMLIGI))
        push.registerDevice(*appId);
    else
        qWarning().noquote() << QevDeployment::eksikMesaji(QevDeployment::PUSH_UYGULAMA_KIMLIGI);
    push.setTags(pushEtiketMetinleri(pushEtiketleri()));
    co_return;
}

bool &OrtakNative::konumIzni()
{
    static bool izin = false;
    return izin;
}

QCoro::Task<void> OrtakNative::initGeopos()
{
    using Permission = LocationService::Permission;
    LocationService &konum = Platform::get<LocationService>();
    (void)konum.serviceEnabled();
    Permission izin = co_await konum.checkPermission();
    if (izin == Permission::Denied)
        izin = co_await konum.requestPermission();
    if (izin != Permission::Denied && izin != Permission::DeniedForever)
        konumIzni() = true;
}

QCoro::Task<std::optional<GeoPosition>> OrtakNative::onPlanKonumBilgisiGetir()
{
    co_return co_await Platform::get<LocationService>().currentPosition();
}

void OrtakNative::sesCal(const QString &name)
{
    // The player is the platform's, not this instance's: the timer may fire after the
    // screen that asked for the sound is gone.
    QTimer::singleShot(sesGecikmesiMs, [path = sesYolu(name)] {
        AudioPlayer &player = Platform::get<AudioPlayer>();
        if (player.isPlaying())
            player.stop();
        player.play(path); // a sound that cannot be played stays silent
    });
}
