/*
 * Downloads the print designs in one request and keeps the whole reply as JSON text in a single
 * row, replacing the previous row through TabloIndirme::kaydiYenile.
 */
#include "bllyazicitasarimi.h"

#include "classes/qevhttp.h"
#include "models/m_print_design.h"
#include "tabloindirme.h"

BllYaziciTasarimi::BllYaziciTasarimi() : BaseRepository("M_PRINT_DESIGN") {}

QevHttp &BllYaziciTasarimi::http()
{
    // Never destroyed: it may still be answering a call when the process ends.
    static QevHttp *istemci = new QevHttp();
    return *istemci;
}

QCoro::Task<DbStatus> BllYaziciTasarimi::syncYaziciTasarimi()
{
    // Copied before the wait, and the request is started before it too, so nothing after co_await
    // reads this object, which may be gone by then.
    const std::string tablo = tableName();
    auto istek = http().httpGet(QStringLiteral("/Firma/YaziciTasarimlari"));
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return TabloIndirme::saklanmayanYanit(yanit, QStringLiteral("yazıcı tasarımları"));
    if (yanit.SonucJSON.is_null())
        co_return DbStatus::failure(QStringLiteral("yazıcı tasarımları: yanıtta veri yok"));
    M_PRINT_DESIGN kayit;
    kayit.set("DESIGN_JSON", yanit.SonucJSON.dump());
    co_return TabloIndirme::kaydiYenile(tablo, kayit.toJson());
}
