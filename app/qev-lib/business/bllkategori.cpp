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
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo, QStringLiteral("kategoriler"));
}
