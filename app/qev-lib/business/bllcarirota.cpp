/*
 * Downloads the customer routes with one GET, checks that the reply may be stored, then refreshes
 * the local table from its rows. A reply that is not stored ends with an empty status, not an
 * error.
 */
#include "bllcarirota.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

BllCariRota::BllCariRota() : BaseRepository("M_CLCARD_ROUTE"), m_http(std::make_unique<QevHttp>()) {}
BllCariRota::~BllCariRota() = default;
BllCariRota::BllCariRota(BllCariRota &&) noexcept = default;
BllCariRota &BllCariRota::operator=(BllCariRota &&) noexcept = default;

QCoro::Task<DbStatus> BllCariRota::rotaSync()
{
    // Copied before the wait, so no member is read after the reply.
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = true;
    auto istek = m_http->httpGet(QStringLiteral("/Kullanici/KullaniciRotaCariListesi"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::ListeIse))
        co_return DbStatus();
    QString hata;
    auto satirlar = TabloIndirme::liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        co_return DbStatus();
    co_return TabloIndirme::tabloyuYenile(tablo, *satirlar);
}
