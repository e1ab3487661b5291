/*
 * Turns each campaign operation into one request on the borrowed client and keeps no state of its
 * own. A post carries a single form field made by kampanyaAlani: a record as its dumped JSON, an
 * id as decimal text. The list reads pass their answer through PersonelBack::listeVerisi, while
 * writes and deletes hand the IslemSonucu back unchanged, so the caller has to check it.
 */
#include "kampanyaback.h"

#include "classes/qevhttp.h"
#include "classes/static.h"
#include "pages/yonetim/personel_yonetimi/personelback.h"
#include "ui/qwekranikonu.h"

namespace {

// The value is a JSON string whatever it holds: "kampanya_id" with id 7 gives {"kampanya_id":"7"}.
Json kampanyaAlani(const char *ad, const std::string &deger)
{
    Json f = Json::object();
    f[ad] = deger;
    return f;
}

} // namespace

KampanyaBack::KampanyaBack(QevHttp &http) : m_http(http) {}

QCoro::Task<KampanyaBack::Liste> KampanyaBack::kampanyaListesiGetir()
{
    const IslemSonucu cevap = co_await m_http.httpGet(QStringLiteral("/Kampanya/KampanyaListesi"));
    co_return PersonelBack::listeVerisi(cevap);
}

QCoro::Task<IslemSonucu> KampanyaBack::kampanyaEkleGuncelle(Json baslik)
{
    Json alanlar = kampanyaAlani("kampanya_json", baslik.dump());
    co_return co_await m_http.httpPost(QStringLiteral("/Kampanya/KampanyaEkleGuncelle"), std::move(alanlar));
}

QCoro::Task<IslemSonucu> KampanyaBack::kampanyaSil(qint64 id)
{
    Json alanlar = kampanyaAlani("kampanya_id", std::to_string(id));
    co_return co_await m_http.httpPost(QStringLiteral("/Kampanya/KampanyaSil"), std::move(alanlar));
}

QCoro::Task<KampanyaBack::Liste> KampanyaBack::kampanyaDetayListesiGetir(qint64 id)
{
    Json alanlar = kampanyaAlani("kampanya_id", std::to_string(id));
    const IslemSonucu cevap = co_await m_http.httpPost(QStringLiteral("/Kampanya/KampanyaDetaylari"), std::move(alanlar));
    co_return PersonelBack::listeVerisi(cevap);
}

// The line is sent with all the keys it holds, so the PROMOSYON_URUN name the editor adds for
// display goes along.
QCoro::Task<IslemSonucu> KampanyaBack::kampanyaDetayEkleGuncelle(Json satir)
{
    Json alanlar = kampanyaAlani("kampanya_detay_json", satir.dump());
    co_return co_await m_http.httpPost(QStringLiteral("/Kampanya/KampanyaDetayEkleGuncelle"), std::move(alanlar));
}

QCoro::Task<IslemSonucu> KampanyaBack::kampanyaDetaySil(qint64 id)
{
    Json alanlar = kampanyaAlani("kampanya_detay_id", std::to_string(id));
    co_return co_await m_http.httpPost(QStringLiteral("/Kampanya/KampanyaDetaySil"), std::move(alanlar));
}

// The ids are what a row's button handler receives. KampanyaDetaylarPage::kampanyaDetayClick
// compares them as text, so an id changed here must be changed there too, or the button does
// nothing.
QList<QwSlidableAction> KampanyaBack::kampanyaActionList(int tur)
{
    auto eylem = [](const char *id, const QString &etiket, const char *ikon, const QColor &renk) {
        return QwSlidableAction{QString::fromLatin1(id), etiket, QwEkranIkonu::ikon(QString::fromLatin1(ikon), Qt::white),
                                renk};
    };
    if (tur == 1)
        return {eylem("btnDetaylar", Static::getLangData("detaylar"), "description", QColor(0x4C, 0xAF, 0x50))};
    return {eylem("btnDuzenle", Static::getLangData("duzenle"), "edit", QColor(0x19, 0x76, 0xD2)),
            eylem("btnSil", Static::getLangData("sil"), "delete", QColor(0xE5, 0x39, 0x35))};
}
