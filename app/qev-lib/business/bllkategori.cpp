#include "bllkategori.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

BllKategori::BllKategori() : BaseRepository("M_KATEGORI"), m_http(std::make_unique<QevHttp>()) {}
BllKategori::~BllKategori() = default;
BllKategori::BllKategori(BllKategori &&) noexcept = default;
BllKategori &BllKategori::operator=(BllKategori &&) noexcept = default;

QCoro::Task<DbStatus> BllKategori::syncKategori(bool showLoading)
{
    const std::string tablo = tableName();
    Json form = Json::object();
    form["aranan"] = "";
    form["cariOzelKodu"] = "";
    form["cariYetkiKodu"] = "";
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpPost(QStringLiteral("/Malzeme/KategoriListesi"), form, secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return DbStatus();
    QString hata;
    auto satirlar = TabloIndirme::liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        co_return DbStatus::failure(QStringLiteral("kategoriler: %1").arg(hata));
    co_return TabloIndirme::tabloyuYenile(tablo, *satirlar);
}
