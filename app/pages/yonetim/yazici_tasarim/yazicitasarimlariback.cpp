/*
 * Sends the screens' requests through one QevHttp client and reduces each reply to a plain value,
 * a bool or an empty optional. The company's design calls count only a successful reply. The
 * template calls put the central address into ozelUrl and let merkezVerisi decide whether there is
 * data to read, since there a failing result code alone does not rule the data out. The list of
 * template names has a built-in replacement, but the content of a single template has none.
 */
#include "yazicitasarimlariback.h"

#include "classes/qevalan.h"
#include "classes/qevdeployment.h"
#include "classes/qevhttp.h"

#include <QDebug>

namespace {
const char *kDosyalarYolu = "/api/Tanimlamalar/TasarimDosyalari";
const char *kDosyaYolu = "/api/Tanimlamalar/TasarimDosyasiGetirID";

// The data of a reply of the central service, which is read whatever its result code
// says: null when the call itself failed (no connection, no readable reply).
const Json *merkezVerisi(const IslemSonucu &s)
{
    static const Json yok;
    if (s.basarili())
        return &s.SonucJSON;
    // Two signs together mark a failed call: the data is an object with "hata" and the message is
    // missing or empty. With a message present, the same object counts as the service's own answer
    // and is returned as data.
    const bool istemciHatasi = s.SonucJSON.is_object() && s.SonucJSON.contains("hata") && s.SonucMesaji.value_or(QString()).isEmpty();
    return istemciHatasi ? nullptr : &s.SonucJSON;
}
} // namespace

YaziciTasarimlariBack::YaziciTasarimlariBack() : m_http(std::make_unique<QevHttp>()) {}

YaziciTasarimlariBack::~YaziciTasarimlariBack() = default;

QCoro::Task<std::optional<std::vector<Json>>> YaziciTasarimlariBack::yaziciTasarimlariGetir()
{
    const IslemSonucu cevap = co_await m_http->httpGet(QStringLiteral("/Kullanici/YaziciTasarimListesi"));
    // An empty list is a valid answer and differs from nullopt: the list page then shows no rows,
    // while on nullopt it keeps the old ones.
    if (!cevap.basarili() || !cevap.SonucJSON.is_array())
        co_return std::nullopt;
    co_return std::vector<Json>(cevap.SonucJSON.begin(), cevap.SonucJSON.end());
}

QCoro::Task<bool> YaziciTasarimlariBack::yaziciTasarimiEkleGuncelle(Json tasarim)
{
    Json alanlar = Json::object();
    alanlar["tasarimJson"] = tasarim.dump();
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/TasarimKaydet"), std::move(alanlar));
    co_return cevap.basarili();
}

QCoro::Task<bool> YaziciTasarimlariBack::yaziciTasarimSil(Json tasarimId)
{
    // An id that reads as a whole number is sent in its decimal form, so 12 becomes "12"; any
    // other id goes out as the text duzMetin gives for it.
    const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(tasarimId);
    Json alanlar = Json::object();
    alanlar["yaziciTasarimID"] = toStd(id ? QString::number(*id) : QevAlan::duzMetin(tasarimId));
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/YaziciTasarimiSil"), std::move(alanlar));
    co_return cevap.basarili();
}

std::vector<QString> YaziciTasarimlariBack::yerlesikDosyalar()
{
    std::vector<QString> adlar;
    for (int i = 1; i <= 5; ++i)
        adlar.push_back(QStringLiteral("tasarim%1.html").arg(i));
    return adlar;
}

std::optional<QString> YaziciTasarimlariBack::merkeziAdres(const char *yol)
{
    std::optional<QString> merkez = QevDeployment::metin(QevDeployment::MERKEZI_SERVIS_ADRESI);
    if (!merkez)
        return std::nullopt;
    // The paths begin with a slash, so an address ending in "/" or "//" is trimmed first and the
    // joined address has just one at that place.
    while (merkez->endsWith(QLatin1Char('/')))
        merkez->chop(1);
    return *merkez + QString::fromLatin1(yol);
}

QCoro::Task<std::vector<QString>> YaziciTasarimlariBack::tasarimDosyalari()
{
    const std::optional<QString> adres = merkeziAdres(kDosyalarYolu);
    if (!adres) {
        qWarning().noquote() << QevDeployment::eksikMesaji(QevDeployment::MERKEZI_SERVIS_ADRESI);
        co_return yerlesikDosyalar();
    }
    QevHttp::PostSecenekleri secenekler;
    secenekler.ozelUrl = *adres;
    const IslemSonucu cevap = co_await m_http->httpPost(QString::fromLatin1(kDosyalarYolu), Json::object(),
                                                        std::move(secenekler));
    const Json *liste = merkezVerisi(cevap);
    if (!liste || !liste->is_array())
        co_return yerlesikDosyalar();
    std::vector<QString> adlar;
    for (const Json &ad : *liste) {
        // One entry that is no text discards the whole list, including the names gathered so far.
        // An empty array passes and gives an empty list, not the built-in names.
        if (!ad.is_string())
            co_return yerlesikDosyalar();
        adlar.push_back(toQString(ad.get<std::string>()));
    }
    co_return adlar;
}

QCoro::Task<std::optional<QString>> YaziciTasarimlariBack::tasarimDosyasiGetir(QString dosyaAdi)
{
    const std::optional<QString> adres = merkeziAdres(kDosyaYolu);
    if (!adres)
        co_return std::nullopt;
    Json alanlar = Json::object();
    alanlar["dosyaAdi"] = toStd(dosyaAdi);
    QevHttp::PostSecenekleri secenekler;
    secenekler.ozelUrl = *adres;
    const IslemSonucu cevap = co_await m_http->httpPost(QString::fromLatin1(kDosyaYolu), std::move(alanlar),
                                                        std::move(secenekler));
    const Json *html = merkezVerisi(cevap);
    if (!html)
        co_return std::nullopt;
    // Data that is no text becomes an empty text rather than nullopt, so the caller can tell a
    // reply without HTML from a failed call.
    co_return html->is_string() ? toQString(html->get<std::string>()) : QString();
}
