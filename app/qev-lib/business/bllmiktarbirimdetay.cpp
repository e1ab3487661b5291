/*
 * Downloads the unit lines and hands the reply to the shared table storing code, which decides
 * from the reply whether the table is replaced.
 */
#include "bllmiktarbirimdetay.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

BllMiktarBirimDetay::BllMiktarBirimDetay() : BaseRepository("M_UNITSETL") {}

QevHttp &BllMiktarBirimDetay::http()
{
    // Never destroyed: it may still be answering a call when the process ends.
    static QevHttp *istemci = new QevHttp();
    return *istemci;
}

QCoro::Task<DbStatus> BllMiktarBirimDetay::miktarBirimDetaylariSunucudanGetir(bool showLoading)
{
    // The table name is copied before the wait; after it the coroutine uses only its own locals,
    // and no member of this object.
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = http().httpGet(QStringLiteral("/Tanimlamalar/MiktarBirimDetaylari"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo,
                                         QStringLiteral("birim detayları"));
}
