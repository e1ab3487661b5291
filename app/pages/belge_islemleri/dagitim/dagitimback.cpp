/*
 * Wraps one QevHttp client in coroutines that reduce a reply to a numeric code and optional data;
 * 1 counts as success and a missing code becomes 99. `liste` fills rows through a reader, `gonder`
 * posts fields and can hand back the reply's JSON, and `getir` builds on `gonder` for a single
 * record. The static helpers show the messages that follow such calls.
 */
#include "dagitimback.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"

DagitimBack::DagitimBack() : m_http(std::make_shared<QevHttp>()) {}

DagitimBack::~DagitimBack() = default;

DagitimBack::Okuma DagitimBack::Okuma::depoya()
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string());
    Okuma o;
    o.okuyucu = dolum.okuyucu;
    // The lambda holds its own copy of `dolum`, so the rows can still be asked for after this
    // function has returned.
    o.satirlar = [dolum] { return dolum.depo(); };
    return o;
}

QCoro::Task<DagitimBack::Liste> DagitimBack::liste(QString yol, Json alanlar, Okuma okuma)
{
    // The coroutine frame keeps its own hold on the client, because this object may be destroyed
    // while the request is awaited; nothing after the co_await touches a member.
    const std::shared_ptr<QevHttp> http = m_http;
    QevHttp::PostSecenekleri s;
    s.akis = true;
    s.listeOkuyucu = okuma.okuyucu;
    auto istek = http->httpPost(std::move(yol), std::move(alanlar), s);
    const IslemSonucu sonuc = co_await std::move(istek);
    Liste l;
    l.kod = sonuc.Sonuc.value_or(99);
    if (l.kod == 1) {
        // Asked for only after the reply has been awaited, as the reader has filled nothing before
        // that. The fallback below means that code 1 comes with a non-null store.
        l.satirlar = okuma.satirlar ? okuma.satirlar() : nullptr;
        if (!l.satirlar)
            l.satirlar = std::make_shared<const QevSatirDeposu>();
    }
    co_return l;
}

QCoro::Task<qint64> DagitimBack::gonder(QString yol, Json alanlar, bool yukleniyor, std::shared_ptr<Json> veri)
{
    const std::shared_ptr<QevHttp> http = m_http;
    QevHttp::PostSecenekleri s;
    s.showLoading = yukleniyor;
    auto istek = http->httpPost(std::move(yol), std::move(alanlar), s);
    const IslemSonucu sonuc = co_await std::move(istek);
    // Filled whatever the code is, so a caller has to check the code before using the data, as
    // `getir` does.
    if (veri)
        *veri = sonuc.SonucJSON;
    co_return sonuc.Sonuc.value_or(99);
}

QCoro::Task<std::optional<Json>> DagitimBack::getir(QString yol, std::string id)
{
    Json alanlar = Json::object();
    alanlar["id"] = std::move(id);
    auto veri = std::make_shared<Json>();
    auto istek = gonder(std::move(yol), std::move(alanlar), false, veri);
    const qint64 kod = co_await std::move(istek);
    if (kod != 1 || !veri->is_object())
        co_return std::nullopt;
    co_return *veri;
}

std::string DagitimBack::kimlikMetni(const Json &kayit, const char *alan)
{
    const std::optional<qint64> v = QevAlan::tamSayiMetinDahil(kayit, alan);
    return v ? std::to_string(*v) : std::string("-1");
}

namespace {
QCoro::Task<void> hataUyarisi()
{
    // The service lives in the coroutine frame and so lasts through the await; held in hataGoster
    // instead, it would be gone as soon as that function returned.
    const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    co_await d->islemdeHataOlustu();
}

QCoro::Task<void> basariNotu()
{
    const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    const QString baslik = QStringLiteral("Bilgi");
    const QString metin = QString::fromUtf8("İşlem başarılı!");
    co_await d->snackBar(baslik, metin, 2000);
}
} // namespace

void DagitimBack::basariliNotu() { QevGorev::baslat(basariNotu()); }

void DagitimBack::hataGoster() { QevGorev::baslat(hataUyarisi()); }

QCoro::Task<void> DagitimBack::basariliGoster(QObject *context)
{
    const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    const QString baslik = QStringLiteral("Bilgi");
    const QString metin = QString::fromUtf8("İşlem başarılı!");
    co_await d->showAlert(context, baslik, metin, false);
}
