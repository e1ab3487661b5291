/*
 * Keeps one connection per device channel for the whole program and works out its address.
 * wsConnect has adres join the host setting, port, path and encoded user details, then keeps the
 * channel already in the slot or puts a new one there. Slots and changed ports are static, so all
 * QevWebSocket objects share them; no lock guards them, so they have to be used from one thread.
 */
#include "qevwebsocket.h"

#include "qevalan.h"
#include "qevwskanal.h"
#include "static.h"

#include <QDate>
#include <QDebug>
#include <QPointer>
#include <array>

namespace {
// Kanal values index both arrays unchecked, so they must run from 0 to 4; a further channel needs
// a larger number here.
constexpr int kanalSayisi = 5;

// The QPointer slots turn null by themselves when a channel object is deleted elsewhere, so kanal
// answers null rather than a dangling pointer.
std::array<QPointer<QevWsKanal>, kanalSayisi> &kanalSlotlari()
{
    static std::array<QPointer<QevWsKanal>, kanalSayisi> s;
    return s;
}

QPointer<QevWsKanal> &slotOf(QevWebSocket::Kanal k) { return kanalSlotlari()[static_cast<int>(k)]; }

std::array<int, kanalSayisi> &degisenPortlar()
{
    static std::array<int, kanalSayisi> p{};
    return p;
}

// The same device behind both addresses (the user value of the query may differ by the day).
bool ayniYer(const QUrl &a, const QUrl &b)
{
    return a.host() == b.host() && a.port() == b.port() && a.path() == b.path();
}

} // namespace

QevWebSocket::QevWebSocket() = default;

const char *QevWebSocket::hostAyari(Kanal kanal)
{
    return kanal == Kanal::TupBarkodu ? "NIVRO_BARKOD_YAZICI_ADRESI" : "YAZICI_SERVIS_ADRESI";
}

void QevWebSocket::portDegistir(Kanal kanal, int port) { degisenPortlar()[static_cast<int>(kanal)] = port; }

int QevWebSocket::port(Kanal kanal)
{
    // Zero, the initial value, means unchanged, so portDegistir with 0 or a negative number brings
    // the built-in port back.
    if (const int degisen = degisenPortlar()[static_cast<int>(kanal)]; degisen > 0)
        return degisen;
    switch (kanal) {
    case Kanal::Yazarkasa:
        return 3001;
    case Kanal::TupBarkodu:
        return 3420;
    default:
        return 3010;
    }
}

const char *QevWebSocket::yol(Kanal kanal)
{
    switch (kanal) {
    case Kanal::MusteriEkrani:
        return "ekran";
    case Kanal::Terazi:
        return "terazi";
    case Kanal::Yazici:
        return "yazici";
    case Kanal::Yazarkasa:
        return "yazarkasa";
    case Kanal::TupBarkodu:
        return "tupBarkod";
    }
    return "";
}

Json QevWebSocket::kullaniciBilgisiGetir() const
{
    std::optional<Json> stored = m_localStorage.storagePersonelGetirMapped();
    // Without a stored user object, one with the ID -1 takes its place, so an address can be built
    // before anyone has signed in.
    const Json user = stored && stored->is_object() ? *stored : Json{{"ID", -1}};
    Json map = Json::object();
    map["ID"] = QevAlan::deger(user, "ID");
    map["KULLANICI_ADI"] = QevAlan::deger(user, "SLSMAN_USERNAME");
    map["SIFRE"] = QevAlan::deger(user, "SLSMAN_PASSWORD");
    map["UNIQ_ID"] = QevAlan::deger(user, "SLSMAN_USERNAME");
    map["GIRIS_TARIHI"] = toStd(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return map;
}

std::optional<QUrl> QevWebSocket::adres(Kanal kanal) const
{
    const Json &ayarlar = Static::ayarlarJson();
    auto it = ayarlar.find(hostAyari(kanal));
    if (it == ayarlar.end() || !it->is_string())
        return std::nullopt;
    const QByteArray kb = QByteArray::fromStdString(kullaniciBilgisiGetir().dump()).toBase64();
    const QString text = QStringLiteral("ws://") + toQString(it->get<std::string>()) + QLatin1Char(':')
        + QString::number(port(kanal)) + QLatin1Char('/') + QLatin1String(yol(kanal)) + QStringLiteral("?kb=")
        + QString::fromLatin1(kb);
    return QUrl(text);
}

bool QevWebSocket::wsConnect(Kanal kanal)
{
    const std::optional<QUrl> url = adres(kanal);
    if (!url) {
        qWarning().noquote() << "Cihaz servisine bağlanılamadı: ayar bir metin değil:" << hostAyari(kanal);
        return false;
    }
    QPointer<QevWsKanal> &slot = slotOf(kanal);
    // A channel that is already closing is not reused even at the same address, since it would
    // soon be gone.
    if (slot && !slot->kapaniyor() && ayniYer(slot->adres(), *url))
        return true;
    // The new channel is in the slot before the old one is closed, so whatever kapat sets off
    // already finds the new one.
    QPointer<QevWsKanal> eski = slot;
    slot = new QevWsKanal(*url);
    if (eski)
        eski->kapat();
    // True tells that a channel object is in place; nothing here waits for its connection to be
    // made.
    return true;
}

bool QevWebSocket::wsConnectMusteriEkrani() { return wsConnect(Kanal::MusteriEkrani); }
QCoro::Task<bool> QevWebSocket::wsConnectTerazi() { co_return wsConnect(Kanal::Terazi); }
bool QevWebSocket::wsConnectYazici() { return wsConnect(Kanal::Yazici); }
bool QevWebSocket::wsConnectYazarkasa() { return wsConnect(Kanal::Yazarkasa); }
bool QevWebSocket::wsConnectTupBarkodu() { return wsConnect(Kanal::TupBarkodu); }

QevWsKanal *QevWebSocket::kanal(Kanal kanal) { return slotOf(kanal).data(); }

void QevWebSocket::kanalBosalt(Kanal kanal)
{
    // The slot is emptied first, so kanal already answers null while the old channel closes.
    QPointer<QevWsKanal> eski = std::exchange(slotOf(kanal), nullptr);
    if (eski)
        eski->kapat();
}

void QevWebSocket::unut()
{
    // Deletes the channels at once instead of closing them through kapat, so pointers obtained
    // from kanal are invalid afterwards. Empty slots are harmless, as deleting null does nothing.
    for (QPointer<QevWsKanal> &s : kanalSlotlari())
        delete std::exchange(s, nullptr).data();
}
