#include "raporlarback.h"

#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevhttp.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsatirdeposu.h"

#include <QDebug>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <simdjson.h>
#include <qcorofuture.h>

RaporlarBack::RaporlarBack() : m_http(std::make_shared<QevHttp>()), m_kullanici(std::make_unique<BllKullanici>()) {}

RaporlarBack::~RaporlarBack() = default;

std::string RaporlarBack::sayi(qint64 n) { return std::to_string(n); }

std::string RaporlarBack::liste(const Json &l) { return l.dump(); }

std::string RaporlarBack::gun(const QDate &d) { return toStd(d.toString(QStringLiteral("yyyy-MM-dd"))); }

std::string RaporlarBack::tarihSaat(const QDateTime &t) { return QevDateTime::fromQDateTime(t).toSqlText(); }

std::string RaporlarBack::kucukHarf(const QString &metin) { return toStd(metin.toLower()); }

QDate RaporlarBack::filtreGunu(const Json &filtre, const char *anahtar) { return QevAlan::gunYoksaBugun(filtre, anahtar); }

QCoro::Task<RaporCevabi> RaporlarBack::raporGetir(RaporIstegi istek)
{
    // The client lives as long as the call, whatever becomes of this object.
    std::shared_ptr<QevHttp> http = m_http;
    RaporCevabi c = co_await istekGonder(std::move(http), std::move(istek));
    co_return c;
}

QCoro::Task<RaporCevabi> RaporlarBack::istekGonder(std::shared_ptr<QevHttp> http, RaporIstegi istek)
{
    IslemSonucu sonuc;
    if (istek.get) {
        QevHttp::GetSecenekleri s;
        s.showLoading = istek.showLoading;
        s.akis = true;
        s.listeleriOkuyanDenetler = true;
        sonuc = co_await http->httpGet(istek.yol, s);
    } else {
        QevHttp::PostSecenekleri s;
        s.showLoading = istek.showLoading;
        s.akis = true;
        s.listeleriOkuyanDenetler = true;
        sonuc = co_await http->httpPost(istek.yol, istek.form, s);
    }
    const auto oku = [liste = istek.listeAlani, ekler = istek.ekAlanlar](IslemSonucu s) {
        return cevapOku(s, liste, ekler);
    };
    QFuture<RaporCevabi> is = QtConcurrent::run(oku, std::move(sonuc));
    RaporCevabi cevap = co_await is;
    if (!cevap.tamam)
        qDebug().noquote() << istek.yol << cevap.hata;
    co_return cevap;
}

namespace {

// The named single values of the payload map beside its rows, in one walk of the payload (its
// lists are skipped, not read). The payload lies inside the reply's bytes, which keep
// room for the parser's padding after them.
Json ekAlanlariOku(std::string_view yuk, const std::vector<std::string> &adlar)
{
    Json ekler = Json::object();
    simdjson::ondemand::parser parser;
    const simdjson::padded_string_view metin(yuk.data(), yuk.size(), yuk.size() + size_t(QevHttpYuku::dolguBoyutu));
    auto belge = parser.iterate(metin);
    simdjson::ondemand::object harita;
    if (belge.get_object().get(harita))
        return ekler;
    for (auto alan : harita) {
        std::string_view ad;
        if (alan.unescaped_key().get(ad))
            return ekler;
        if (std::find(adlar.begin(), adlar.end(), ad) == adlar.end())
            continue;
        simdjson::ondemand::value deger;
        simdjson::ondemand::json_type tur;
        if (alan.value().get(deger) || deger.type().get(tur))
            return ekler;
        // The totals are single values; a list or map here is not read.
        if (tur == simdjson::ondemand::json_type::array || tur == simdjson::ondemand::json_type::object)
            continue;
        Json v = Json::parse(deger.raw_json_token(), nullptr, false);
        if (!v.is_discarded())
            ekler[std::string(ad)] = std::move(v);
    }
    return ekler;
}

} // namespace

RaporCevabi RaporlarBack::cevapOku(const IslemSonucu &sonuc, const std::string &listeAlani,
                                   const std::vector<std::string> &ekAlanlar)
{
    RaporCevabi c;
    c.sonuc = sonuc.Sonuc.value_or(99);
    if (c.sonuc == 99) {
        c.hata = sonuc.SonucMesaji.value_or(QString());
        if (c.hata.isEmpty())
            c.hata = QevAlan::duzMetin(sonuc.SonucJSON);
        return c;
    }
    const auto alan = QevHttpYuku::Alan::SonucJSON;
    if (sonuc.yuk && sonuc.yuk->var(alan)) {
        const QevHttpYuku &yuk = *sonuc.yuk;
        std::string isaretci;
        if (!listeAlani.empty()) {
            // The entries of a bulk reply's map were found by the decoder: no walk here.
            QString h;
            const auto girdiler = yuk.girdiler(alan, &h);
            if (!girdiler) {
                c.hata = QStringLiteral("yanıt bir harita değil");
                return c;
            }
            isaretci = "/" + listeAlani;
        }
        c.satirlar = QevSatirDeposu::listeden(yuk, alan, isaretci, &c.hata);
        if (!c.satirlar)
            return c;
        if (!ekAlanlar.empty())
            c.ekler = ekAlanlariOku(yuk.ham(alan), ekAlanlar);
        c.tamam = true;
        return c;
    }
    // An envelope made without a reply's bytes.
    const Json *liste = listeAlani.empty() ? &sonuc.SonucJSON : QevAlan::bul(sonuc.SonucJSON, listeAlani);
    if (!liste || !liste->is_array()) {
        c.hata = QStringLiteral("satırlar yok");
        return c;
    }
    c.satirlar = QevSatirDeposu::haritalardan(liste->get_ref<const Json::array_t &>(), &c.hata);
    if (!c.satirlar)
        return c;
    for (const std::string &a : ekAlanlar)
        if (const Json *v = QevAlan::bul(sonuc.SonucJSON, a))
            c.ekler[a] = *v;
    c.tamam = true;
    return c;
}

Json RaporlarBack::cariHareketFormu(const Json &f)
{
    auto metin = [&f](const char *k) { return QevAlan::duzMetin(QevAlan::deger(f, k)); };
    auto tam = [&f](const char *k) { return sayi(QevAlan::tamSayiMetinDahil(f, k).value_or(-1)); };
    Json form = Json::object();
    form["aranan"] = kucukHarf(metin("ARANAN"));
    form["specode"] = toStd(metin("SPECODE1"));
    form["specode2"] = toStd(metin("SPECODE2"));
    form["tarih1"] = gun(filtreGunu(f, "TARIH1"));
    form["tarih2"] = gun(filtreGunu(f, "TARIH2"));
    form["module_nr"] = tam("MODUL");
    form["iptal"] = tam("IPTAL");
    form["aktiflik"] = tam("AKTIFLIK");
    form["ulke"] = "";
    form["sehir"] = "";
    form["cari_id"] = "-1";
    form["satis_personel_id"] = tam("SATIS_PERSONELI");
    form["tr_code"] = tam("TRCODE");
    form["hareketOzelKodu"] = toStd(metin("HAREKET_KODU"));
    return form;
}

QCoro::Task<RaporCevabi> RaporlarBack::cariHareketRaporlariGetir(Json filtre)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/CariHareketRaporlari");
    istek.form = cariHareketFormu(filtre);
    istek.showLoading = true;
    istek.listeAlani = "CariHareketleri";
    istek.ekAlanlar = {"ToplamAlacak", "ToplamBorc"};
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}
