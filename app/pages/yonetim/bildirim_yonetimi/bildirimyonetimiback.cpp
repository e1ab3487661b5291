#include "bildirimyonetimiback.h"

#include "business/bllbildirim.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "pages/yonetim/personel_yonetimi/personelback.h"

namespace {

// The refresh keeps the service alive until it has ended.
QCoro::Task<void> yenile(std::shared_ptr<BllBildirim> bildirim)
{
    co_await bildirim->syncBildirimSablonlari();
}

} // namespace

BildirimYonetimiBack::BildirimYonetimiBack()
    : m_http(std::make_unique<QevHttp>()), m_bildirim(std::make_shared<BllBildirim>())
{
}

BildirimYonetimiBack::~BildirimYonetimiBack() = default;

QCoro::Task<std::optional<std::vector<Json>>> BildirimYonetimiBack::getBildirimSablonlari()
{
    Json alanlar = Json::object();
    alanlar["bildirimID"] = "-1";
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Bildirim/BildirimGetir"), std::move(alanlar));
    co_return PersonelBack::listeVerisi(cevap);
}

QCoro::Task<bool> BildirimYonetimiBack::bildirimSablonEkleGuncelle(Json kayit)
{
    Json alanlar = Json::object();
    alanlar["bildirimJson"] = kayit.dump();
    const IslemSonucu cevap =
        co_await m_http->httpPost(QStringLiteral("/Bildirim/BildirimEkleGuncelle"), std::move(alanlar));
    yerelleriYenile();
    co_return cevap.basarili();
}

QCoro::Task<bool> BildirimYonetimiBack::bildirimSablonSil(qint64 id)
{
    Json alanlar = Json::object();
    alanlar["bildirimID"] = std::to_string(id);
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Bildirim/BildirimSil"), std::move(alanlar));
    yerelleriYenile();
    co_return cevap.basarili();
}

void BildirimYonetimiBack::yerelleriYenile() { QevGorev::baslat(yenile(m_bildirim)); }
