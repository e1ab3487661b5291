#include "blldepo.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

BllDepo::BllDepo() : BaseRepository("M_WAREHOUSE"), m_http(std::make_unique<QevHttp>()) {}
BllDepo::~BllDepo() = default;

QCoro::Task<DbStatus> BllDepo::syncDepolar(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpGet(QStringLiteral("/tanimlamalar/depolar"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return DbStatus();
    QString hata;
    auto satirlar = TabloIndirme::liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        co_return DbStatus::failure(QStringLiteral("depolar: %1").arg(hata));
    co_return TabloIndirme::tabloyuYenile(tablo, *satirlar);
}
