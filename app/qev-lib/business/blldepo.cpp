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
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo, QStringLiteral("depolar"));
}
