#include "qevhttp.h"

#include <atomic>

#include "platform/platform.h"
#include "platform/sharingservice.h"
#include "qevalan.h"
#include "qevbaglantidurumu.h"
#include "qevboolnotifier.h"
#include "qevdeployment.h"
#include "qevdialogservice.h"
#include "qevlocalstorage.h"
#include "qevnavigatorkey.h"
#include "qevsqlite.h"
#include "static.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <chrono>
#include <QtConcurrent/QtConcurrentRun>
#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <qcorofuture.h>
#include <qcoronetworkreply.h>
#include <qcorotimer.h>
#include <simdjson.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

struct QevHttp::Private
{
    QNetworkAccessManager nam;
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    QevLocalStorage storage;
    // Failed authorisations of the e-receipt check on this client.
    int eAdisyonHataSayaci = 0;
};

namespace {

struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const
    {
        if (r) {
            QObject::disconnect(r, nullptr, nullptr, nullptr);
            r->deleteLater();
        }
    }
};

using Basliklar = QList<QPair<QByteArray, QByteArray>>;

// Header lists are made outside the coroutines (g++ 12 cannot keep a braced list in a
// coroutine frame).
Basliklar basliklar(QByteArray ad1, QByteArray deger1, QByteArray ad2 = {}, QByteArray deger2 = {})
{
    Basliklar b;
    b.append({ad1, deger1});
    if (!ad2.isEmpty())
        b.append({ad2, deger2});
    return b;
}

// What came back for one request: an HTTP status and body, or a transport error.
struct Yanit
{
    std::optional<int> status;
    QByteArray govde;
    QString hata;
};

// A form value: a text as it is, any other value (null too) in its JSON form.
QString metinOf(const Json &v) { return v.is_null() ? QStringLiteral("null") : QevAlan::jsonMetni(v); }

// An address the transport can take: http or https with a host.
std::optional<QUrl> gecerliAdres(const QString &text, QString *hata)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        *hata = QString::fromUtf8("adres çözümlenemedi");
        return std::nullopt;
    }
    return url;
}

// One request on the wire. Built as a named value before it is awaited: g++ 12 mishandles
// temporaries inside a co_await expression.
struct HttpIstegi
{
    QByteArray method;
    QUrl url;
    Basliklar basliklar;
    std::optional<QByteArray> govde;
};

// Asks the system to back the buffer of a large body with huge pages. The first touch of
// each small page is costly (on a virtual machine tens of microseconds), and a reply of
// hundreds of megabytes touches a hundred thousand of them as it is read, on the window's
// thread.
void buyukSayfalarIste(char *p, qsizetype n)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t buyuk = std::uintptr_t(2) << 20;
    const std::uintptr_t bas = (reinterpret_cast<std::uintptr_t>(p) + buyuk - 1) & ~(buyuk - 1);
    const std::uintptr_t son = (reinterpret_cast<std::uintptr_t>(p) + std::uintptr_t(n)) & ~(buyuk - 1);
    if (son > bas)
        madvise(reinterpret_cast<void *>(bas), son - bas, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

// Moves what has arrived of a reply's body to the end of `govde`, in pieces, for at most a
// few milliseconds. True when nothing is left to read for now. A piece is small enough
// that one copy into pages not touched yet stays within the few milliseconds.
bool govdeyeOku(QNetworkReply *r, QByteArray &govde)
{
    constexpr qint64 parca = qint64(1) << 20;
    const auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
    for (;;) {
        const qint64 n = std::min(r->bytesAvailable(), parca);
        if (n <= 0)
            return true;
        const qsizetype eski = govde.size();
        govde.resize(eski + qsizetype(n));
        const qint64 okunan = r->read(govde.data() + eski, n);
        govde.resize(eski + qsizetype(std::max<qint64>(okunan, 0)));
        if (okunan <= 0)
            return true;
        if (std::chrono::steady_clock::now() >= son)
            return r->bytesAvailable() <= 0;
    }
}

std::atomic<quint64> &ulasilamayanlar()
{
    static std::atomic<quint64> sayi{0};
    return sayi;
}

std::atomic<bool> &sonCagriUlasamadiBayragi()
{
    static std::atomic<bool> b{false};
    return b;
}

int &aktarimSuresi()
{
    static int ms = QNetworkRequest::DefaultTransferTimeoutConstant;
    return ms;
}

// The caller awaits at once, so the request outlives the call.
QCoro::Task<Yanit> gonder(QNetworkAccessManager &nam, const HttpIstegi &istek)
{
    QNetworkRequest req(istek.url);
    req.setTransferTimeout(aktarimSuresi());
    for (const auto &[ad, deger] : istek.basliklar)
        req.setRawHeader(ad, deger);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(istek.govde
                                                           ? nam.sendCustomRequest(req, istek.method, *istek.govde)
                                                           : nam.sendCustomRequest(req, istek.method));
    QNetworkReply *r = reply.get();

    // The body is read as it arrives into one buffer sized from Content-Length, with room
    // for the decoder's padding, so a large reply is held once. It is read a piece at a
    // time: one turn of the event loop copies only a few milliseconds' worth, and what is
    // left is read on the next turns (a reply of hundreds of megabytes would otherwise
    // stall the window while it is copied). The arrival of data only asks for a read on
    // the next turn: the network's arrivals are delivered many in one turn, and a read for
    // each held the window for a multiple of the few milliseconds.
    Yanit y;
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [r, &y] {
        bool ok = false;
        const qlonglong n = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && n > 0 && n < (qlonglong(1) << 40) && y.govde.isEmpty()) {
            y.govde.reserve(qsizetype(n) + QevHttpYuku::dolguBoyutu);
            if (n >= (qlonglong(16) << 20))
                buyukSayfalarIste(y.govde.data(), y.govde.capacity());
        }
    });
    QTimer devam;
    devam.setSingleShot(true);
    auto oku = [r, &y, &devam] {
        if (!govdeyeOku(r, y.govde))
            devam.start(0);
    };
    QObject::connect(&devam, &QTimer::timeout, r, oku);
    QObject::connect(r, &QNetworkReply::readyRead, r, [&devam] {
        if (!devam.isActive())
            devam.start(0);
    });
    if (!r->isFinished())
        co_await r;
    while (!govdeyeOku(r, y.govde))
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    devam.stop();

    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        y.status = status.toInt();
    } else {
        // The transfer time-out aborts the reply; nothing else here does.
        if (r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError)
            y.hata = QString::fromUtf8("sunucu %1 ms içinde yanıt vermedi").arg(aktarimSuresi());
        else
            y.hata = r->error() != QNetworkReply::NoError ? r->errorString() : QString::fromUtf8("yanıt alınamadı");
        y.govde.clear();
    }
    // Not reached: no connection could be made at all (a reply cut short or late is
    // another failure).
    const QNetworkReply::NetworkError e = r->error();
    QevBaglantiDurumu::setSonCagriUlasamadi(!y.status
                                            && (e == QNetworkReply::ConnectionRefusedError || e == QNetworkReply::HostNotFoundError
                                                || e == QNetworkReply::TemporaryNetworkFailureError
                                                || e == QNetworkReply::NetworkSessionFailedError));
    co_return y;
}

// Never resumes: the program is ending.
struct HicBitmez
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

std::optional<QString> servisAdresi(const QevLocalStorage &storage)
{
    const auto servis = storage.storageServisBilgisiGetirMapped();
    if (!servis)
        return std::nullopt;
    const std::optional<std::string> adres = QevAlan::metin(*servis, "Adres");
    if (!adres || adres->empty())
        return std::nullopt;
    return toQString(*adres);
}

// The password grant of the signed-in user (each field the empty text when missing).
QByteArray tokenFormu(const Json &user)
{
    Json form = Json::object();
    form["grant_type"] = "password";
    form["username"] = toStd(QevAlan::jsonMetni(user, "SLSMAN_USERNAME"));
    form["password"] = toStd(QevAlan::jsonMetni(user, "SLSMAN_PASSWORD"));
    return QevHttp::formGovdesi(form);
}

// The password grant of the user at the token address: the token (nullopt when the reply
// carried none) and the empty text, or why no reply could be had or read.
QCoro::Task<std::pair<std::optional<QString>, QString>> tokenIsteIc(std::shared_ptr<QevHttp::Private> d,
                                                                    QString tokenAdresi, Json user)
{
    using Cevap = std::pair<std::optional<QString>, QString>;
    QString hata;
    const auto url = gecerliAdres(tokenAdresi, &hata);
    if (!url)
        co_return Cevap{std::nullopt, hata};
    const QByteArray govde = tokenFormu(user);
    const HttpIstegi istek{QByteArray("POST"), *url,
                           basliklar("Content-Type", "application/x-www-form-urlencoded; charset=utf-8"), govde};
    Yanit y = co_await gonder(d->nam, istek);
    if (!y.status)
        co_return Cevap{std::nullopt, y.hata};
    Json cevap = Json::parse(y.govde.constBegin(), y.govde.constEnd(), nullptr, false);
    if (cevap.is_discarded() || !cevap.is_object())
        co_return Cevap{std::nullopt, QString::fromUtf8("token yanıtı bir JSON nesnesi değil (HTTP %1)").arg(*y.status)};
    auto it = cevap.find("access_token");
    std::optional<QString> deger;
    if (it != cevap.end() && it->is_string() && !it->get_ref<const std::string &>().empty())
        deger = toQString(it->get<std::string>());
    co_return Cevap{deger, QString()};
}

QCoro::Task<QString> tokenAlIc(std::shared_ptr<QevHttp::Private> d, QString tokenAdresi)
{
    const auto user = d->storage.storagePersonelGetirMapped();
    if (!user || !user->is_object())
        co_return QString::fromUtf8("kayıtlı kullanıcı okunamadı");
    const std::pair<std::optional<QString>, QString> cevap = co_await tokenIsteIc(d, tokenAdresi, *user);
    if (!cevap.second.isEmpty())
        co_return cevap.second;
    co_await d->storage.setLocalStorageString(QString::fromUtf8("token"), cevap.first);
    co_return QString();
}

// The server asked for a reset: the resettable tables go and the program ends with 0.
QCoro::Task<void> sifirlaVeBitir()
{
    if (const DbStatus s = QevSqlite::sifirlanacakTablolariSil(); !s)
        qWarning().noquote() << "sıfırlama: tablolar silinemedi:" << s.error();
    QevSqlite::closeDatabase();
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
    else
        std::exit(0);
    co_await HicBitmez{};
}

struct Istek
{
    QByteArray method;
    QString path;
    std::optional<QByteArray> govde;
    std::optional<QString> ozelUrl;
    bool showLoading = false;
    bool akis = false;
    bool listeleriOkuyanDenetler = false;
    std::shared_ptr<QevHttpYuku::ListeOkuyucu> listeOkuyucu;
};

QCoro::Task<IslemSonucu> cagir(std::shared_ptr<QevHttp::Private> d, Istek istek, std::optional<QString> adres,
                               std::optional<QString> tokenAdresi)
{
    std::shared_ptr<QevDialogService::Yukleniyor> overlay;
    if (istek.showLoading)
        overlay = d->dialogs->showLoading(navigatorKey().currentContext());
    auto kapat = [&overlay] {
        if (overlay)
            overlay->kapat();
    };
    auto basarisiz = [&](const char *tur, const QString &aciklama) {
        Static::baglantiDurumuNotifier().setValue(false);
        // Only a reply the server gave but that could not be read got to the server.
        if (qstrcmp(tur, "cozumleme") != 0)
            ++ulasilamayanlar();
        if (qstrcmp(tur, "servis") == 0 || qstrcmp(tur, "adres") == 0)
            QevBaglantiDurumu::setSonCagriUlasamadi(true);
        kapat();
        qWarning().noquote() << "sunucu çağrısı başarısız:" << istek.path << "-" << aciklama;
        return QevHttp::sendError({.exception = QevHttp::hataNesnesi(QString::fromUtf8(tur), aciklama)});
    };

    if (!adres)
        co_return basarisiz("servis", QString::fromUtf8("seçili bir sunucu yok"));
    QString hata;
    const auto url = gecerliAdres(*adres, &hata);
    if (!url)
        co_return basarisiz("adres", hata);

    for (int deneme = 1;; ++deneme) {
        // The company server's token never leaves for an address of another service, and
        // no Authorization header at all goes there (an empty bearer is still a header).
        HttpIstegi istegi{istek.method, *url, Basliklar(), istek.govde};
        if (!istek.ozelUrl) {
            const QString token = d->storage.getLocalStorage(QString::fromUtf8("token"));
            istegi.basliklar = basliklar("Authorization", QByteArray("Bearer ") + token.toUtf8());
        }
        if (istek.govde)
            istegi.basliklar.append({QByteArray("Content-Type"),
                                     QByteArray("application/x-www-form-urlencoded; charset=utf-8")});
        Yanit y = co_await gonder(d->nam, istegi);
        kapat();
        if (!y.status)
            co_return basarisiz("baglanti", y.hata);
        if (*y.status == 401) {
            // Another service refusing us is no reason to renew the company server's token.
            // Either way the call failed, and the connection notifier says so.
            if (istek.ozelUrl) {
                Static::baglantiDurumuNotifier().setValue(false);
                co_return QevHttp::sendError(
                    {.exception = QevHttp::hataNesnesi(QStringLiteral("yetki"), QString::fromUtf8("adres isteği reddetti (401)"))});
            }
            if (deneme >= 3) {
                Static::baglantiDurumuNotifier().setValue(false);
                co_return QevHttp::sendError();
            }
            if (!tokenAdresi)
                co_return basarisiz("servis", QString::fromUtf8("seçili bir sunucu yok"));
            const QString tokenAdres = *tokenAdresi;
            const QString tokenHatasi = co_await tokenAlIc(d, tokenAdres);
            if (!tokenHatasi.isEmpty())
                co_return basarisiz("token", tokenHatasi);
            continue;
        }
        Static::baglantiDurumuNotifier().setValue(true);
        QByteArray govde = std::move(y.govde);
        QevHttpYuku::Cozum cozum = co_await QevHttp::isoGetIslemSonucu(std::move(govde), istek.akis,
                                                                              istek.listeleriOkuyanDenetler,
                                                                              istek.listeOkuyucu);
        if (!cozum.zarf)
            co_return basarisiz("cozumleme", cozum.hata);
        const std::optional<qint64> sonuc = cozum.zarf->Sonuc;
        if (sonuc && *sonuc >= 1 && *sonuc <= 90)
            co_return std::move(*cozum.zarf);
        if (sonuc && *sonuc == 99999)
            co_await sifirlaVeBitir();
        co_return QevHttp::sendError({.error = std::move(*cozum.zarf)});
    }
}

} // namespace

QevHttp::QevHttp() : d(std::make_shared<Private>()) {}

int QevHttp::aktarimZamanAsimi() { return aktarimSuresi(); }

quint64 QevHttp::ulasilamayanCagriSayisi() { return ulasilamayanlar().load(); }
void QevHttp::setAktarimZamanAsimi(int milisaniye) { aktarimSuresi() = milisaniye; }
QevHttp::~QevHttp() = default;

void QevHttp::formMetniEkle(QByteArray &out, std::string_view utf8)
{
    // As toPercentEncoding(" ") with the blank turned into '+'. With room for the most it
    // can take (three bytes a byte) already given, in one pass; else sized first, so a body
    // of a hundred megabytes is not laid out three times over.
    static constexpr auto duz = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.' || c == '_' || c == '~' || c == ' ';
        return t;
    }();
    const qsizetype bas = out.size();
    qsizetype uzunluk = 3 * qsizetype(utf8.size());
    if (out.capacity() - bas < uzunluk) {
        uzunluk = 0;
        for (const char c : utf8)
            uzunluk += duz[static_cast<unsigned char>(c)] ? 1 : 3;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    out.resize(bas + uzunluk);
    char *const ilk = out.data();
    char *p = ilk + bas;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (duz[b]) {
            *p++ = c == ' ' ? '+' : c;
        } else {
            *p++ = '%';
            *p++ = hex[b >> 4];
            *p++ = hex[b & 0xF];
        }
    }
    out.resize(p - ilk);
}

QByteArray QevHttp::formGovdesi(const Json &fields)
{
    QByteArray out;
    if (!fields.is_object())
        return out;
    auto kodla = [](const QString &s) {
        QByteArray e = s.toUtf8().toPercentEncoding(" ");
        e.replace(' ', '+');
        return e;
    };
    // A text of valid UTF-8 (the key lists of an acknowledgement, a slip of 20,000 lines:
    // megabytes long) is encoded from its own bytes, without a round trip through UTF-16;
    // percent-encoding its bytes gives what the round trip gives. Other texts take the
    // round trip, which replaces what is not UTF-8.
    auto utf8Metin = [](const Json &v) -> const std::string * {
        if (!v.is_string())
            return nullptr;
        const std::string &t = v.get_ref<const std::string &>();
        return simdjson::validate_utf8(t.data(), t.size()) ? &t : nullptr;
    };
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += kodla(toQString(it.key()));
        out += '=';
        if (const std::string *t = utf8Metin(it.value())) {
            formMetniEkle(out, *t);
        } else {
            out += kodla(metinOf(it.value()));
        }
    }
    return out;
}

std::optional<QString> QevHttp::servisAdresGetir(const QString &path) const
{
    const auto adres = servisAdresi(d->storage);
    if (!adres)
        return std::nullopt;
    const QChar ayrac = path.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return *adres + QString::fromUtf8("/api") + path + ayrac + QString::fromUtf8("client_id=") + QString::number(d->storage.girisYapanId().value_or(-1));
}

std::optional<QString> QevHttp::tokenAdresGetir() const
{
    const auto adres = servisAdresi(d->storage);
    if (!adres)
        return std::nullopt;
    return *adres + QString::fromUtf8("/token");
}

Json QevHttp::hataNesnesi(const QString &tur, const QString &aciklama)
{
    Json j = Json::object();
    j["hata"] = toStd(tur);
    j["aciklama"] = toStd(aciklama);
    return j;
}

IslemSonucu QevHttp::sendError(SendErrorArgs args)
{
    IslemSonucu s;
    if (args.error) {
        s = std::move(*args.error);
        s.Sonuc = 99;
        return s;
    }
    s.Sonuc = 99;
    s.SonucMesaji = QString();
    if (args.exception)
        s.SonucJSON = std::move(*args.exception);
    return s;
}

bool QevHttp::cevapGelmedi(const IslemSonucu &sonuc)
{
    if (sonuc.Sonuc != 99 || !sonuc.SonucJSON.is_object())
        return false;
    const auto tur = sonuc.SonucJSON.find("hata");
    if (tur == sonuc.SonucJSON.end() || !tur->is_string())
        return false;
    const std::string &t = tur->get_ref<const std::string &>();
    return t == "servis" || t == "adres" || t == "baglanti" || t == "token";
}

namespace {
QCoro::Task<QevHttpYuku::Cozum> cozumuBekle(QFuture<std::shared_ptr<QevHttpYuku::Cozum>> is)
{
    const std::shared_ptr<QevHttpYuku::Cozum> cozum = co_await is;
    co_return std::move(*cozum);
}
} // namespace

QCoro::Task<QevHttpYuku::Cozum> QevHttp::isoGetIslemSonucu(QByteArray govde, bool akis, bool listeleriOkuyanDenetler,
                                                           std::shared_ptr<QevHttpYuku::ListeOkuyucu> okuyucu)
{
    // One worker per reply; it shares nothing with the UI thread and hands back the
    // finished envelope (as a pointer, so a large Json payload is never copied).
    QFuture<std::shared_ptr<QevHttpYuku::Cozum>> is = QtConcurrent::run([govde = std::move(govde), akis, listeleriOkuyanDenetler,
                                                                     okuyucu = std::move(okuyucu)]() mutable {
        return std::make_shared<QevHttpYuku::Cozum>(
            QevHttpYuku::zarfCoz(std::move(govde), akis, listeleriOkuyanDenetler, okuyucu.get()));
    });
    return cozumuBekle(is);
}

QCoro::Task<IslemSonucu> QevHttp::httpPost(QString path, Json fields, PostSecenekleri secenekler)
{
    return httpPostGovde(std::move(path), formGovdesi(fields), std::move(secenekler));
}

QCoro::Task<IslemSonucu> QevHttp::httpPostGovde(QString path, QByteArray govde, PostSecenekleri secenekler)
{
    Istek istek;
    istek.method = "POST";
    istek.path = path;
    istek.govde = std::move(govde);
    istek.ozelUrl = secenekler.ozelUrl;
    istek.showLoading = secenekler.showLoading;
    istek.akis = secenekler.akis;
    istek.listeleriOkuyanDenetler = secenekler.listeleriOkuyanDenetler;
    istek.listeOkuyucu = secenekler.listeOkuyucu;
    std::optional<QString> adres = secenekler.ozelUrl ? secenekler.ozelUrl : servisAdresGetir(path);
    return cagir(d, std::move(istek), std::move(adres), tokenAdresGetir());
}

QCoro::Task<IslemSonucu> QevHttp::httpGet(QString path, GetSecenekleri secenekler)
{
    Istek istek;
    istek.method = "GET";
    istek.path = path;
    istek.showLoading = secenekler.showLoading;
    istek.akis = secenekler.akis;
    istek.listeleriOkuyanDenetler = secenekler.listeleriOkuyanDenetler;
    istek.listeOkuyucu = secenekler.listeOkuyucu;
    return cagir(d, std::move(istek), servisAdresGetir(path), tokenAdresGetir());
}

QCoro::Task<std::optional<QByteArray>> QevHttp::servisDosyasiGetir(QString yol)
{
    auto dd = d;
    const std::optional<QString> taban = servisAdresi(dd->storage);
    if (!taban) {
        ulasilamayanlar().fetch_add(1);
        co_return std::nullopt;
    }
    QString adres = *taban;
    while (adres.endsWith(QLatin1Char('/')))
        adres.chop(1);
    QString hata;
    const std::optional<QUrl> url = gecerliAdres(adres + yol, &hata);
    if (!url) {
        ulasilamayanlar().fetch_add(1);
        qWarning().noquote() << "Servis dosyası:" << hata;
        co_return std::nullopt;
    }
    const HttpIstegi istek{QByteArray("GET"), *url, Basliklar(), std::nullopt};
    Yanit y = co_await gonder(dd->nam, istek);
    if (!y.status) {
        ulasilamayanlar().fetch_add(1);
        qWarning().noquote() << "Servis dosyası alınamadı:" << y.hata;
        co_return std::nullopt;
    }
    co_return std::move(y.govde);
}

QCoro::Task<QString> QevHttp::tokenAl()
{
    const auto adres = tokenAdresGetir();
    if (!adres)
        return []() -> QCoro::Task<QString> { co_return QString::fromUtf8("seçili bir sunucu yok"); }();
    return tokenAlIc(d, *adres);
}

QCoro::Task<QevHttp::KullaniciTokeni> QevHttp::kullaniciTokeni(Json kullanici, std::optional<QString> tabanAdres)
{
    KullaniciTokeni sonuc;
    std::optional<QString> adres = tokenAdresGetir();
    if (tabanAdres) {
        QString taban = tabanAdres->trimmed();
        while (taban.endsWith(QLatin1Char('/')))
            taban.chop(1);
        adres = taban + QString::fromUtf8("/token");
    }
    if (!adres) {
        sonuc.hata = QString::fromUtf8("seçili bir sunucu yok");
        co_return sonuc;
    }
    auto dd = d;
    const QString tokenAdresi = *adres;
    const std::pair<std::optional<QString>, QString> cevap = co_await tokenIsteIc(dd, tokenAdresi, std::move(kullanici));
    if (!cevap.second.isEmpty()) {
        Static::baglantiDurumuNotifier().setValue(false);
        sonuc.hata = cevap.second;
    } else if (!cevap.first) {
        sonuc.ulasildi = true;
        sonuc.hata = QString::fromUtf8("sunucu kullanıcıya bir token vermedi");
    } else {
        sonuc.ulasildi = true;
        sonuc.token = *cevap.first;
    }
    co_return sonuc;
}

QCoro::Task<QString> QevHttp::rawHttpGet(Json queryParameters, QString authorization)
{
    auto dd = d;
    const auto taban = QevDeployment::metin(QevDeployment::SMS_GECIDI_ADRESI);
    if (!taban) {
        qWarning().noquote() << QevDeployment::eksikMesaji(QevDeployment::SMS_GECIDI_ADRESI);
        co_return QString::fromUtf8("SMS geçidi tanımlı değil");
    }
    QString adres = *taban;
    while (adres.endsWith(QLatin1Char('/')))
        adres.chop(1);
    QString hata;
    auto url = gecerliAdres(adres + QString::fromUtf8("/direct"), &hata);
    if (!url) {
        qWarning().noquote() << "SMS geçidi:" << hata;
        co_return QString::fromUtf8("SMS geçidinin adresi geçersiz");
    }
    // The parameters are encoded the way a form is (a blank as "+", UTF-8 escapes).
    url->setQuery(QString::fromLatin1(formGovdesi(queryParameters)), QUrl::StrictMode);
    const HttpIstegi istek{QByteArray("GET"), *url,
                           basliklar("Authorization", authorization.toUtf8(), "Content-Type", "application/json"),
                           std::nullopt};
    Yanit y = co_await gonder(dd->nam, istek);
    if (!y.status) {
        qWarning().noquote() << "SMS geçidine ulaşılamadı:" << y.hata;
        co_return QString::fromUtf8("SMS geçidine ulaşılamadı");
    }
    if (*y.status < 200 || *y.status > 299) {
        qWarning().noquote() << "SMS geçidi iletiyi almadı:" << *y.status;
        co_return QString::fromUtf8("SMS geçidi iletiyi kabul etmedi (%1)").arg(*y.status);
    }
    co_return QString();
}

QCoro::Task<void> QevHttp::rawHttpPost(QString jsonText)
{
    auto dd = d;
    const auto taban = QevDeployment::metin(QevDeployment::PUSH_SERVIS_ADRESI);
    const auto anahtar = QevDeployment::metin(QevDeployment::PUSH_REST_ANAHTARI);
    if (!taban || !anahtar) {
        qWarning().noquote() << QevDeployment::eksikMesaji(!taban ? QevDeployment::PUSH_SERVIS_ADRESI
                                                                  : QevDeployment::PUSH_REST_ANAHTARI);
        co_return;
    }
    QString adres = *taban;
    while (adres.endsWith(QLatin1Char('/')))
        adres.chop(1);
    QString hata;
    const auto url = gecerliAdres(adres + QString::fromUtf8("/api/v1/notifications"), &hata);
    if (!url) {
        qWarning().noquote() << "bildirim servisi:" << hata;
        co_return;
    }
    const HttpIstegi istek{QByteArray("POST"), *url,
                           basliklar("Authorization", QByteArray("Basic ") + anahtar->toUtf8(), "Content-Type",
                                     "application/json"),
                           jsonText.toUtf8()};
    Yanit y = co_await gonder(dd->nam, istek);
    if (!y.status)
        qWarning().noquote() << "bildirim servisine ulaşılamadı:" << y.hata;
}

QCoro::Task<void> QevHttp::sunucuyaDosyaGonder(QString filePath)
{
    const QString tur = QString::fromUtf8("application/octet-stream");
    co_await Platform::get<SharingService>().shareFile(filePath, tur);
}

// ---- e-receipt service -------------------------------------------------------------

namespace {

const char *const eAdisyonTokenAnahtari = "tokenEadisyon";

// The service's base address: the system setting when it is a text.
std::optional<QString> eAdisyonTabanAdresi()
{
    const std::optional<std::string> adres = QevAlan::metin(QevAlan::sistemAyari("E_ADISYON_API_SERVIS_ADRESI"));
    if (!adres)
        return std::nullopt;
    return toQString(*adres);
}

Json eAdisyon401()
{
    Json j = Json::object();
    j["code"] = "401";
    j["message"] = "token alınamadı";
    return j;
}

Json eAdisyon850()
{
    Json j = Json::object();
    j["code"] = "850";
    return j;
}

// Fetches and stores the e-receipt token. The empty text, or why it failed.
QCoro::Task<QString> eAdisyonTokenAlIc(std::shared_ptr<QevHttp::Private> d, std::optional<QString> tokenAdresi)
{
    if (!tokenAdresi)
        co_return QString::fromUtf8("e-Adisyon servis adresi bir metin değil");
    QString hata;
    const auto url = gecerliAdres(*tokenAdresi, &hata);
    if (!url)
        co_return hata;
    Json form = Json::object();
    form["grant_type"] = "password";
    form["username"] = toStd(QevAlan::jsonMetni(QevAlan::sistemAyari("E_ADISYON_API_KULLANICI_ADI")));
    form["password"] = toStd(QevAlan::jsonMetni(QevAlan::sistemAyari("E_ADISYON_API_SIFRE")));
    const HttpIstegi istek{QByteArray("POST"), *url,
                           basliklar("Content-Type", "application/x-www-form-urlencoded; charset=utf-8"),
                           QevHttp::formGovdesi(form)};
    Yanit y = co_await gonder(d->nam, istek);
    if (!y.status)
        co_return y.hata;
    Json cevap = Json::parse(y.govde.constBegin(), y.govde.constEnd(), nullptr, false);
    if (cevap.is_discarded())
        co_return QString::fromUtf8("e-Adisyon token yanıtı JSON değil (HTTP %1)").arg(*y.status);
    // A reply without a token leaves none stored: the next question goes without one
    // and counts as a failed authorisation.
    QString token;
    if (cevap.is_object()) {
        auto it = cevap.find("access_token");
        if (it != cevap.end() && it->is_string())
            token = toQString(it->get<std::string>());
    }
    co_await d->storage.setLocalStorageString(QString::fromUtf8(eAdisyonTokenAnahtari), token);
    co_return QString();
}

// Any error on the way: the connection is marked down and the stored token cleared, so
// the next call fetches a new one. Neither the question (it carries tax numbers), nor
// the token, nor the password is ever written to the log: only what went wrong.
QCoro::Task<Json> eAdisyonHata(std::shared_ptr<QevHttp::Private> d, QString aciklama)
{
    Static::baglantiDurumuNotifier().setValue(false);
    qWarning().noquote() << "e-Adisyon çağrısı başarısız:" << aciklama;
    co_await d->storage.setLocalStorageString(QString::fromUtf8(eAdisyonTokenAnahtari), QString());
    co_return eAdisyon850();
}

QCoro::Task<Json> eAdisyonCagir(std::shared_ptr<QevHttp::Private> d, QByteArray soru, bool showLoading,
                                std::optional<QString> adres, std::optional<QString> tokenAdresi)
{
    std::shared_ptr<QevDialogService::Yukleniyor> overlay;
    if (showLoading)
        overlay = d->dialogs->showLoading(navigatorKey().currentContext());
    auto kapat = [&overlay] {
        if (overlay)
            overlay->kapat();
    };
    auto hata = [&](const QString &aciklama) {
        kapat();
        return eAdisyonHata(d, aciklama);
    };

    QString neden;
    if (!adres) {
        neden = QString::fromUtf8("e-Adisyon servis adresi bir metin değil");
        co_return co_await hata(neden);
    }
    QString adresHatasi;
    const auto url = gecerliAdres(*adres, &adresHatasi);
    if (!url)
        co_return co_await hata(adresHatasi);

    for (;;) {
        const QString token = d->storage.getLocalStorage(QString::fromUtf8(eAdisyonTokenAnahtari));
        const HttpIstegi istek{QByteArray("POST"), *url,
                               basliklar("Authorization", QByteArray("Bearer ") + token.toUtf8(), "content-type",
                                         "application/json"),
                               soru};
        Yanit y = co_await gonder(d->nam, istek);
        kapat();
        if (!y.status)
            co_return co_await hata(y.hata);
        if (*y.status != 401 && !token.isEmpty()) {
            Static::baglantiDurumuNotifier().setValue(true);
            Json cevap = Json::parse(y.govde.constBegin(), y.govde.constEnd(), nullptr, false);
            if (cevap.is_discarded()) {
                neden = QString::fromUtf8("yanıt JSON değil (HTTP %1)").arg(*y.status);
                co_return co_await hata(neden);
            }
            // An answer ends the run of failed authorisations, so a later refresh on a
            // long-lived client gets its full tries.
            d->eAdisyonHataSayaci = 0;
            co_return cevap;
        }
        if (++d->eAdisyonHataSayaci >= 3) {
            // The token the service kept refusing goes too.
            d->eAdisyonHataSayaci = 0;
            co_await d->storage.setLocalStorageString(QString::fromUtf8(eAdisyonTokenAnahtari), QString());
            co_return eAdisyon401();
        }
        const QString tokenHatasi = co_await eAdisyonTokenAlIc(d, tokenAdresi);
        if (!tokenHatasi.isEmpty())
            co_return co_await hata(tokenHatasi);
    }
}

} // namespace

std::optional<QString> QevHttp::servisAdresGetirEAdisyon() const
{
    const auto taban = eAdisyonTabanAdresi();
    if (!taban)
        return std::nullopt;
    return *taban + QString::fromUtf8("/eAdisyon/ValidateGibUser");
}

std::optional<QString> QevHttp::tokenAdresGetirEAdisyon() const
{
    const auto taban = eAdisyonTabanAdresi();
    if (!taban)
        return std::nullopt;
    return *taban + QString::fromUtf8("/token");
}

int QevHttp::eAdisyonHataSayisi() const { return d->eAdisyonHataSayaci; }

QCoro::Task<Json> QevHttp::httpPostEAdisyon(QString jsonText, bool showLoading)
{
    return eAdisyonCagir(d, jsonText.toUtf8(), showLoading, servisAdresGetirEAdisyon(), tokenAdresGetirEAdisyon());
}

QCoro::Task<QString> QevHttp::tokenAlEAdisyon() { return eAdisyonTokenAlIc(d, tokenAdresGetirEAdisyon()); }

bool QevBaglantiDurumu::sonCagriUlasamadi() { return sonCagriUlasamadiBayragi().load(); }

void QevBaglantiDurumu::setSonCagriUlasamadi(bool ulasamadi) { sonCagriUlasamadiBayragi().store(ulasamadi); }
