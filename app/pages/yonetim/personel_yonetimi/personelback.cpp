#include "personelback.h"

#include "classes/qevhttp.h"

namespace {

// The refresh runs on a user table object of its own, so it may outlive the screen (or
// the sign-in step) that started it.
QCoro::Task<void> personelleriYenile()
{
    BllKullanici kullanici;
    co_await kullanici.personelSunucudanGetir(false);
}

} // namespace

PersonelBack::PersonelBack() : m_http(std::make_unique<QevHttp>()) {}

PersonelBack::~PersonelBack() = default;

QCoro::Task<Json> PersonelBack::personelGetirByID(qint64 kullaniciId)
{
    Json form = Json::object();
    form["kullanici_id"] = std::to_string(kullaniciId);
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/PersonelGetirByID"), std::move(form));
    // A failed call carries the client's error object as its data: that is no record.
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        co_return Json();
    co_return cevap.SonucJSON;
}

QCoro::Task<IslemSonucu> PersonelBack::personelEkleGuncelle(Json kayit)
{
    Json form = Json::object();
    form["kullanici"] = kayit.dump();
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    IslemSonucu cevap =
        co_await m_http->httpPost(QStringLiteral("/Kullanici/PersonelEkleGuncelle"), std::move(form), secenekler);
    // Started, not awaited: the caller has its answer at once.
    auto yenileme = personelleriYenile();
    Q_UNUSED(yenileme);
    co_return cevap;
}
