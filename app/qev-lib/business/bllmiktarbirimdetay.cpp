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
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = http().httpGet(QStringLiteral("/Tanimlamalar/MiktarBirimDetaylari"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return DbStatus();
    QString hata;
    auto satirlar = TabloIndirme::liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        co_return DbStatus::failure(QStringLiteral("birim detayları: %1").arg(hata));
    co_return TabloIndirme::tabloyuYenile(tablo, *satirlar);
}
