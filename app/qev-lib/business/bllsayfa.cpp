/*
 * Downloads the signed-in user's permitted pages and keeps them as one row of JSON text. Unlike a
 * plain table download, the list sits inside an object, so the reply is checked here before the
 * shared storing code replaces the row.
 */
#include "bllsayfa.h"

#include "classes/qevhttp.h"
#include "models/m_page.h"
#include "tabloindirme.h"

BllSayfa::BllSayfa() : BaseRepository("M_PAGE") {}

QevHttp &BllSayfa::http()
{
    // Never destroyed: it may still be answering a call when the process ends.
    static QevHttp *istemci = new QevHttp();
    return *istemci;
}

QCoro::Task<DbStatus> BllSayfa::syncYetki(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = http().httpGet(QStringLiteral("/kullanici/Yetkiler"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    // A reply that must not be stored ends here, and the shared helper makes the returned status
    // from it.
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return TabloIndirme::saklanmayanYanit(yanit, QStringLiteral("yetkiler"));
    const Json &veri = yanit.SonucJSON;
    // The object test comes first because `at` throws on any other kind of value.
    if (!veri.is_object() || !veri.contains("YetkiliSayfalar") || !veri.at("YetkiliSayfalar").is_array())
        co_return DbStatus::failure(QStringLiteral("yetkiler: yanıtın verisinde YetkiliSayfalar listesi yok"));
    M_PAGE kayit;
    // Data of {"YetkiliSayfalar": [1, 2]} is stored as the text "[1,2]".
    kayit.set("PAGES_JSON", veri.at("YetkiliSayfalar").dump());
    co_return TabloIndirme::kaydiYenile(tablo, kayit.toJson());
}
