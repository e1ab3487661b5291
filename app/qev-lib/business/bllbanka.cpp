/*
 * Downloads banks and bank accounts in one request and stores them in two local tables together.
 * `syncBanka` takes both lists out of the reply, narrows the accounts with `posHesabi`, and passes
 * the result to `TabloIndirme::tablolariYenile`. A reply that cannot be stored, or a missing list,
 * ends the work before that call, so the tables keep their rows.
 */
#include "bllbanka.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "tabloindirme.h"

BllBanka::BllBanka() : BaseRepository("M_BANK") {}

BllBankaHesap &BllBanka::bankaHesap()
{
    static BllBankaHesap hesap;
    return hesap;
}

QevHttp &BllBanka::http()
{
    // Never destroyed: it may still be answering a call when the process ends.
    static QevHttp *istemci = new QevHttp();
    return *istemci;
}

namespace {
bool posHesabi(const Json &satir)
{
    if (!satir.is_object())
        return true; // kept, so that the write refuses the list
    return QevAlan::metin(satir, "SPECODE") == "POS";
}
} // namespace

QCoro::Task<DbStatus> BllBanka::syncBanka(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = http().httpGet(QStringLiteral("/Tanimlamalar/Bankalar"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod99Degil))
        co_return TabloIndirme::saklanmayanYanit(yanit, QStringLiteral("bankalar"));
    QString hata;
    auto bankalar = TabloIndirme::liste(yanit.SonucJSON, "BankaListesi", &hata);
    if (!bankalar)
        co_return DbStatus::failure(QStringLiteral("bankalar: %1").arg(hata));
    auto hesaplar = TabloIndirme::liste(yanit.SonucJSON, "BankaHesapListesi", &hata);
    if (!hesaplar)
        co_return DbStatus::failure(QStringLiteral("bankalar: %1").arg(hata));
    std::vector<Json> poslar;
    // The kept rows are moved, not copied; `hesaplar` is not read after this loop.
    for (Json &h : *hesaplar)
        if (posHesabi(h))
            poslar.push_back(std::move(h));
    const BaseRepository banka(tablo);
    std::vector<std::pair<const BaseRepository *, const std::vector<Json> *>> tablolar;
    // The pairs hold plain pointers, so `banka`, `bankalar` and `poslar` must stay alive until the
    // call below returns.
    tablolar.emplace_back(&banka, &*bankalar);
    tablolar.emplace_back(&bankaHesap(), &poslar);
    co_return TabloIndirme::tablolariYenile(tablolar);
}
