#include "kontrolraporlariback.h"

#include "classes/qevalan.h"

#include <QDebug>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <algorithm>
#include <charconv>
#include <simdjson.h>
#include <string_view>

namespace {

// Movement types that an inspection may follow.
constexpr qint64 kMuayeneOncesi[] = {4, 6, 10, 14, 16, 99, 101, 102};
constexpr qint64 kMuayene = 102;

bool tamSayiMetni(std::string_view s, qint64 &deger)
{
    if (s.empty())
        return false;
    const char *son = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), son, deger);
    return ec == std::errc() && p == son;
}

// A movement of SON_2_HAREKET_JSON: its ID and type.
struct Hareket
{
    qint64 id = 0;
    qint64 tip = 0;
};

// A number, or the text of a whole number.
bool sayiOku(simdjson::ondemand::value v, qint64 &deger)
{
    int64_t n = 0;
    const simdjson::error_code e = v.get_int64().get(n);
    if (!e) {
        deger = n;
        return true;
    }
    if (e != simdjson::INCORRECT_TYPE)
        return false;
    std::string_view s;
    return !v.get_string().get(s) && tamSayiMetni(s, deger);
}

// The movements of a card's text; false when it is no list of movements with an integer
// ID and type each.
bool hareketleriOku(simdjson::ondemand::parser &parser, std::string &tampon, std::string_view metin, std::vector<Hareket> &cikti)
{
    cikti.clear();
    tampon.assign(metin.data(), metin.size());
    tampon.resize(metin.size() + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc;
    if (parser.iterate(simdjson::padded_string_view(tampon.data(), metin.size(), tampon.size())).get(doc))
        return false;
    simdjson::ondemand::array dizi;
    if (doc.get_array().get(dizi))
        return false;
    for (auto oge : dizi) {
        simdjson::ondemand::object o;
        if (oge.get_object().get(o))
            return false;
        Hareket h;
        simdjson::ondemand::value v;
        if (o.find_field_unordered("ID").get(v) || !sayiOku(v, h.id))
            return false;
        if (o.find_field_unordered("TYD_HAREKET_TIPI").get(v) || !sayiOku(v, h.tip))
            return false;
        cikti.push_back(h);
    }
    return true;
}

} // namespace

std::optional<std::vector<qint64>> KontrolRaporlariBack::izinliSonrakiler(qint64 tip, const std::vector<Json> &hareketTurleri)
{
    std::vector<qint64> liste;
    const Json *tur = nullptr;
    for (const Json &t : hareketTurleri)
        if (QevAlan::tamSayiMetinDahil(t, "ID") == tip) {
            tur = &t;
            break;
        }
    if (!tur)
        return liste;
    const std::optional<std::string> metin = QevAlan::metin(*tur, "SONRAKI_ASAMA_JSON");
    if (!metin)
        return std::nullopt;
    const Json asamalar = Json::parse(*metin, nullptr, false);
    if (asamalar.is_discarded())
        return std::nullopt;
    if (asamalar.is_null())
        return liste;
    if (!asamalar.is_object())
        return std::nullopt;
    for (const char *modul : {"DT", "MU", "DLM", "BKM"}) {
        const Json &l = QevAlan::deger(asamalar, modul);
        if (l.is_null())
            continue;
        if (!l.is_array() || l.empty())
            return std::nullopt;
        const std::optional<qint64> id = QevAlan::tamSayi(l.front(), "id");
        if (!id || !QevAlan::deger(l.front(), "id").is_number_integer())
            return std::nullopt;
        liste.push_back(*id);
    }
    if (std::find(std::begin(kMuayeneOncesi), std::end(kMuayeneOncesi), tip) != std::end(kMuayeneOncesi))
        liste.push_back(kMuayene);
    return liste;
}

std::vector<qint64> KontrolRaporlariBack::oncekiOlmasiGerekenHareketIDList(qint64 tip, const std::vector<Json> &hareketTurleri)
{
    return izinliSonrakiler(tip, hareketTurleri).value_or(std::vector<qint64>());
}

QevSatirDeposu::Dolum KontrolRaporlariBack::kartOkuyucu()
{
    QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string());
    // An element that is no map is no card to check: it is left out, the others kept.
    dolum.okuyucu->oge = [kart = std::move(dolum.okuyucu->oge)](QevHttpYuku::Satir &s) {
        if (s.tur() == QevHttpYuku::Deger::Tur::Harita)
            return kart(s);
        qDebug().noquote() << "Tüp son durum kontrolü: listenin bir öğesi kart değil";
        return QString();
    };
    return dolum;
}

std::vector<Json> KontrolRaporlariBack::sonDurumKontrol(const QevSatirDeposu &kartlar, const std::vector<Json> &hareketTurleri)
{
    std::vector<Json> sonuc;
    // Each type's successors are read once: they do not change from card to card.
    std::unordered_map<qint64, std::optional<std::vector<qint64>>> sonrakiler;
    simdjson::ondemand::parser parser;
    std::string tampon;
    std::vector<Hareket> hareketler;
    std::vector<size_t> sira;
    const int metinSutunu = kartlar.sutun("SON_2_HAREKET_JSON"), seriSutunu = kartlar.sutun("SERI_NO");
    const auto seriNo = [&](size_t i) { return QevAlan::duzMetin(kartlar.deger(i, seriSutunu)); };
    for (size_t i = 0; i < kartlar.satirSayisi(); ++i) {
        const QevSatirDeposu::Hucre metin = kartlar.hucre(i, metinSutunu);
        if (metin.tur != QevSatirDeposu::Tur::Metin) {
            qDebug().noquote() << "Tüp son durum kontrolü: SON_2_HAREKET_JSON bir metin değil:" << seriNo(i);
            continue;
        }
        const std::string_view m = metin.metin;
        if (!hareketleriOku(parser, tampon, m, hareketler)) {
            qDebug().noquote() << "Tüp son durum kontrolü: hareketler okunamadı:" << seriNo(i);
            continue;
        }
        if (hareketler.size() < 2)
            continue;
        // The movements' places ordered by ID, equal IDs in the text's order (two, as a
        // card has, need no sort of their own).
        sira.resize(hareketler.size());
        for (size_t k = 0; k < sira.size(); ++k)
            sira[k] = k;
        if (sira.size() == 2) {
            if (hareketler[1].id < hareketler[0].id)
                std::swap(sira[0], sira[1]);
        } else {
            std::stable_sort(sira.begin(), sira.end(), [&](size_t a, size_t b) { return hareketler[a].id < hareketler[b].id; });
        }
        const qint64 once = hareketler[sira[0]].tip, sonra = hareketler[sira[1]].tip;
        auto it = sonrakiler.find(once);
        if (it == sonrakiler.end())
            it = sonrakiler.emplace(once, izinliSonrakiler(once, hareketTurleri)).first;
        if (!it->second) {
            qDebug().noquote() << "Tüp son durum kontrolü: hareket türünün sonraki aşamaları okunamadı:" << once;
            continue;
        }
        if (std::find(it->second->begin(), it->second->end(), sonra) != it->second->end())
            continue;
        // Only a listed card becomes a map; its movements in the order found above.
        Json kart = kartlar.satir(i);
        Json okunan = Json::parse(m, nullptr, false);
        Json liste = Json::array();
        if (okunan.is_array() && okunan.size() == sira.size())
            for (size_t k : sira)
                liste.push_back(std::move(okunan[k]));
        kart["SON_HAREKETLER"] = std::move(liste);
        sonuc.push_back(std::move(kart));
    }
    return sonuc;
}

QCoro::Task<std::shared_ptr<std::vector<Json>>> KontrolRaporlariBack::sonDurumKontrolIscide(std::shared_ptr<const QevSatirDeposu> kartlar,
                                                                                            std::vector<Json> hareketTurleri)
{
    auto kontrol = [kartlar = std::move(kartlar), turler = std::move(hareketTurleri)] {
        return std::make_shared<std::vector<Json>>(sonDurumKontrol(*kartlar, turler));
    };
    QFuture<std::shared_ptr<std::vector<Json>>> is = QtConcurrent::run(std::move(kontrol));
    co_return co_await std::move(is);
}
