/*
 * Asks the server for a customer's recent items and does the work on their rows that needs no
 * widget. Both calls build a form whose numbers travel as text; the limited list comes back
 * through getir as one Json array, the full listing as a row store filled while the reply is
 * decoded. The static helpers work on Json rows alone: satirlariHazirla starts each row at
 * quantity 0.0, detaySec may raise it, and secilenler picks rows by it, so the preparation has to
 * come first.
 */
#include "musterisonislemlerback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirsiralama.h"
#include "classes/static.h"

#include <algorithm>
#include <cmath>

MusteriSonIslemlerBack::MusteriSonIslemlerBack() : m_http(std::make_shared<QevHttp>()) {}
MusteriSonIslemlerBack::~MusteriSonIslemlerBack() = default;

QString MusteriSonIslemlerBack::tarihMetni(const QDateTime &an)
{
    return QString::fromStdString(QevDateTime::fromQDateTime(an).toSqlText());
}

QCoro::Task<std::optional<Json>> MusteriSonIslemlerBack::getir(Json form)
{
    // The coroutine keeps its own share of the http object and reads no member after the wait, so
    // the reply may arrive when this object is already gone.
    std::shared_ptr<QevHttp> http = m_http;
    const QString adres = yol();
    const IslemSonucu cevap = co_await http->httpPost(adres, std::move(form));
    // An empty array is a valid answer without items; only a reply that is no array gives nullopt,
    // which the screen treats as a failed load.
    if (!cevap.SonucJSON.is_array())
        co_return std::nullopt;
    co_return cevap.SonucJSON;
}

QCoro::Task<std::optional<Json>> MusteriSonIslemlerBack::sonIslemleriGetir(int tur, qint64 cari, QString aranan,
                                                                            QDateTime tarih1, QDateTime tarih2)
{
    const qint64 satir = QevAlan::tamSayiMetinDahil(Static::ayarlarJson(), "LIST_AMOUNT").value_or(100);
    Json form = Json::object();
    form["cari_id"] = std::to_string(cari);
    form["satir_sayisi"] = std::to_string(satir);
    form["islem_turu"] = std::to_string(tur);
    form["aranan"] = toStd(aranan);
    form["tarih1"] = toStd(tarihMetni(tarih1));
    form["tarih2"] = toStd(tarihMetni(tarih2));
    co_return co_await getir(std::move(form));
}

QCoro::Task<std::shared_ptr<const QevSatirDeposu>>
MusteriSonIslemlerBack::malzemeHareketDokumuGetir(int tur, qint64 cari, QString aranan, QDateTime tarih1,
                                                  QDateTime tarih2)
{
    Json form = Json::object();
    form["cari_id"] = std::to_string(cari);
    // A fixed high limit takes the place of LIST_AMOUNT, since this listing is meant to hold every
    // row.
    form["satir_sayisi"] = "9999999";
    form["islem_turu"] = std::to_string(tur);
    form["altGrupTake"] = "9999999";
    form["aranan"] = toStd(aranan);
    form["tarih1"] = toStd(tarihMetni(tarih1));
    form["tarih2"] = toStd(tarihMetni(tarih2));
    std::shared_ptr<QevHttp> http = m_http;
    const QString adres = yol();
    // An item's lines (DETAILS) are read into the store's nested rows in the same pass.
    std::string icAnahtar = "DETAILS";
    auto istek = QevListeIstegi::iste(std::move(http), adres, std::move(form), {}, {}, std::move(icAnahtar));
    // The rows are the reader's; the envelope says nothing more (a reply with no list of
    // maps leaves the reader empty).
    const QevListeIstegi::Cevap cevap = co_await std::move(istek);
    co_return cevap.satirlar;
}

Json MusteriSonIslemlerBack::satirlariHazirla(Json satirlar)
{
    std::vector<Json> rows;
    if (satirlar.is_array()) {
        rows.reserve(satirlar.size());
        for (Json &s : satirlar)
            if (s.is_object())
                rows.push_back(std::move(s));
    }
    QevSatirSiralama::sirala(rows, "NAME", true);
    Json sonuc = Json::array();
    for (Json &s : rows) {
        s["TRACKTYPE"] = 0;
        // A missing VARIANTREF counts as 0 and gives false, so each prepared row carries the
        // column.
        s["CANCONFIGURE"] = QevAlan::tamKismiMetinDahil(s, "VARIANTREF").value_or(0) > 0;
        s["EKLENEN_MIKTAR"] = 0.0;
        sonuc.push_back(std::move(s));
    }
    return sonuc;
}

void MusteriSonIslemlerBack::detaylariSirala(Json &satir, const QDateTime &simdi)
{
    if (!satir.is_object())
        return;
    auto it = satir.find("DETAILS");
    if (it == satir.end() || !it->is_array())
        return;
    const qint64 simdiMikro = QevDateTime::fromQDateTime(simdi).wallMicrosecondsSinceEpoch();
    std::vector<std::pair<qint64, Json>> sirali;
    sirali.reserve(it->size());
    for (Json &d : *it) {
        qint64 an = simdiMikro;
        // A UTC moment is turned into local time before its wall clock is compared: at UTC+3,
        // 10:00 UTC counts as 13:00 and comes before a local 12:00. The key is read before the
        // line is moved away on the next step.
        if (const std::optional<std::string> t = QevAlan::metin(d, "DATE_"))
            if (const std::optional<QevDateTime> okunan = QevDateTime::fromIso(*t))
                an = (okunan->isUtc() ? okunan->toLocal() : *okunan).wallMicrosecondsSinceEpoch();
        sirali.emplace_back(an, std::move(d));
    }
    std::stable_sort(sirali.begin(), sirali.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    Json yeni = Json::array();
    for (auto &[an, d] : sirali)
        yeni.push_back(std::move(d));
    *it = std::move(yeni);
}

void MusteriSonIslemlerBack::detaySec(Json &satir, size_t i)
{
    if (!satir.is_object())
        return;
    auto it = satir.find("DETAILS");
    if (it == satir.end() || !it->is_array() || i >= it->size() || !(*it)[i].is_object())
        return;
    Json &d = (*it)[i];
    const bool secili = !QevAlan::bayrakSayiDahil(d, "SELECTED").value_or(false);
    d["SELECTED"] = secili;
    // Turning a line off leaves the quantity alone. With quantity 0 a selection makes it 1.0; with
    // 3 it stays 3. The negated comparison also catches NaN, which "<= 0" would let through.
    if (secili && !(QevAlan::ondalikMetinDahil(satir, "EKLENEN_MIKTAR").value_or(0.0) > 0))
        satir["EKLENEN_MIKTAR"] = 1.0;
}

double MusteriSonIslemlerBack::miktarOku(const QString &metin)
{
    const double m = Ortak::inputFormatMoney(metin);
    // Infinity has to go as well as NaN, because it is above 0 and secilenler would return the
    // row.
    return std::isfinite(m) ? m : 0.0;
}

Json MusteriSonIslemlerBack::secilenler(const Json &satirlar)
{
    Json sonuc = Json::array();
    if (!satirlar.is_array())
        return sonuc;
    // Chosen rows are copied whole and keep the list's order, so their added columns and DETAILS
    // go along.
    for (const Json &s : satirlar)
        if (QevAlan::ondalikMetinDahil(s, "EKLENEN_MIKTAR").value_or(0.0) > 0)
            sonuc.push_back(s);
    return sonuc;
}
