#include "kontrolraporlariback.h"

#include "classes/qevalan.h"

#include <QDebug>
#include <algorithm>
#include <charconv>
#include <simdjson.h>
#include <string_view>
#include <unordered_map>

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

namespace od = simdjson::ondemand;

// A value of a movement text as the JSON parser gives it: an integer as an unsigned one
// when it has no sign, a number with a fraction or an exponent as a real, a key met twice
// in its first place with its last value. False for what that parser would read
// otherwise or refuse (a number beyond 64 bits, one out of range), left to it then.
bool jsonOku(od::value v, Json &j)
{
    od::json_type t;
    if (v.type().get(t))
        return false;
    switch (t) {
    case od::json_type::object: {
        od::object o;
        if (v.get_object().get(o))
            return false;
        j = Json::object();
        Json::object_t &alanlar = j.get_ref<Json::object_t &>();
        for (auto alan : o) {
            od::field f;
            std::string_view ad;
            if (std::move(alan).get(f) || f.unescaped_key().get(ad))
                return false;
            auto it = std::find_if(alanlar.begin(), alanlar.end(), [ad](const auto &a) { return a.first == ad; });
            if (it == alanlar.end()) {
                alanlar.emplace_back(std::string(ad), Json());
                it = alanlar.end() - 1;
            }
            if (!jsonOku(f.value(), it->second))
                return false;
        }
        return true;
    }
    case od::json_type::array: {
        od::array a;
        if (v.get_array().get(a))
            return false;
        j = Json::array();
        for (auto oge : a) {
            od::value x;
            if (std::move(oge).get(x))
                return false;
            j.push_back(Json());
            if (!jsonOku(x, j.back()))
                return false;
        }
        return true;
    }
    case od::json_type::string: {
        std::string_view metin;
        if (v.get_string().get(metin))
            return false;
        j = std::string(metin);
        return true;
    }
    case od::json_type::boolean: {
        bool b = false;
        if (v.get_bool().get(b))
            return false;
        j = b;
        return true;
    }
    case od::json_type::null: {
        bool n = false;
        if (v.is_null().get(n) || !n)
            return false;
        j = nullptr;
        return true;
    }
    case od::json_type::number: {
        const std::string_view belirtec = v.raw_json_token();
        if (belirtec.find_first_of(".eE") != std::string_view::npos) {
            double d = 0;
            if (v.get_double().get(d))
                return false;
            j = d;
        } else if (belirtec.front() == '-') {
            int64_t n = 0;
            if (v.get_int64().get(n))
                return false;
            j = Json::number_integer_t(n);
        } else {
            uint64_t n = 0;
            if (v.get_uint64().get(n))
                return false;
            j = Json::number_unsigned_t(n);
        }
        return true;
    }
    }
    return false;
}

// The movements of a card's text (padded for the parser in `tampon`) as maps, as the JSON
// parser reads them; none when it would read them otherwise.
std::optional<Json> hareketJsonlari(od::parser &parser, const std::string &tampon, size_t boy)
{
    od::document doc;
    od::array dizi;
    if (parser.iterate(simdjson::padded_string_view(tampon.data(), boy, tampon.size())).get(doc) || doc.get_array().get(dizi))
        return std::nullopt;
    Json liste = Json::array();
    for (auto oge : dizi) {
        od::value x;
        if (std::move(oge).get(x))
            return std::nullopt;
        liste.push_back(Json());
        if (!jsonOku(x, liste.back()))
            return std::nullopt;
    }
    // Nothing but blanks after the list.
    const char *kalan = nullptr;
    if (!doc.current_location().get(kalan))
        return std::nullopt;
    return liste;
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

namespace {

// The check of one card after another, with what it reuses from card to card.
class KartDenetimi
{
public:
    explicit KartDenetimi(const std::vector<Json> &turler) : m_turler(turler) {}

    // The card at row `i` of the store: its map with SON_HAREKETLER when it is listed;
    // none when its movements may follow each other, or it cannot be checked (logged).
    std::optional<Json> denetle(const QevSatirDeposu &kartlar, size_t i)
    {
        // A column, once opened, keeps its place while the store is filled.
        if (m_metinSutunu < 0)
            m_metinSutunu = kartlar.sutun("SON_2_HAREKET_JSON");
        const QevSatirDeposu::Hucre metin = kartlar.hucre(i, m_metinSutunu);
        if (metin.tur != QevSatirDeposu::Tur::Metin) {
            qDebug().noquote() << "Tüp son durum kontrolü: SON_2_HAREKET_JSON bir metin değil:" << seriNo(kartlar, i);
            return std::nullopt;
        }
        const std::string_view m = metin.metin;
        if (!hareketleriOku(m_parser, m_tampon, m, m_hareketler)) {
            qDebug().noquote() << "Tüp son durum kontrolü: hareketler okunamadı:" << seriNo(kartlar, i);
            return std::nullopt;
        }
        if (m_hareketler.size() < 2)
            return std::nullopt;
        // The movements' places ordered by ID, equal IDs in the text's order (two, as a
        // card has, need no sort of their own).
        m_sira.resize(m_hareketler.size());
        for (size_t k = 0; k < m_sira.size(); ++k)
            m_sira[k] = k;
        if (m_sira.size() == 2) {
            if (m_hareketler[1].id < m_hareketler[0].id)
                std::swap(m_sira[0], m_sira[1]);
        } else {
            std::stable_sort(m_sira.begin(), m_sira.end(),
                             [&](size_t a, size_t b) { return m_hareketler[a].id < m_hareketler[b].id; });
        }
        const qint64 once = m_hareketler[m_sira[0]].tip, sonra = m_hareketler[m_sira[1]].tip;
        // Each type's successors are read once: they do not change from card to card.
        auto it = m_sonrakiler.find(once);
        if (it == m_sonrakiler.end())
            it = m_sonrakiler.emplace(once, KontrolRaporlariBack::izinliSonrakiler(once, m_turler)).first;
        if (!it->second) {
            qDebug().noquote() << "Tüp son durum kontrolü: hareket türünün sonraki aşamaları okunamadı:" << once;
            return std::nullopt;
        }
        if (std::find(it->second->begin(), it->second->end(), sonra) != it->second->end())
            return std::nullopt;
        // Only a listed card becomes a map; its movements in the order found above.
        Json kart = kartlar.satir(i);
        std::optional<Json> hazir = hareketJsonlari(m_parser, m_tampon, m.size());
        Json okunan = hazir ? std::move(*hazir) : Json::parse(m, nullptr, false);
        Json liste = Json::array();
        if (okunan.is_array() && okunan.size() == m_sira.size())
            for (size_t k : m_sira)
                liste.push_back(std::move(okunan[k]));
        kart["SON_HAREKETLER"] = std::move(liste);
        return kart;
    }

private:
    QString seriNo(const QevSatirDeposu &kartlar, size_t i)
    {
        if (m_seriSutunu < 0)
            m_seriSutunu = kartlar.sutun("SERI_NO");
        return QevAlan::duzMetin(kartlar.deger(i, m_seriSutunu));
    }

    const std::vector<Json> &m_turler;
    std::unordered_map<qint64, std::optional<std::vector<qint64>>> m_sonrakiler;
    simdjson::ondemand::parser m_parser;
    std::string m_tampon;
    std::vector<Hareket> m_hareketler;
    std::vector<size_t> m_sira;
    int m_metinSutunu = -1, m_seriSutunu = -1;
};

} // namespace

std::vector<Json> KontrolRaporlariBack::sonDurumKontrol(const QevSatirDeposu &kartlar, const std::vector<Json> &hareketTurleri)
{
    std::vector<Json> sonuc;
    KartDenetimi denetim(hareketTurleri);
    for (size_t i = 0; i < kartlar.satirSayisi(); ++i)
        if (std::optional<Json> kart = denetim.denetle(kartlar, i))
            sonuc.push_back(std::move(*kart));
    return sonuc;
}

KontrolRaporlariBack::SonDurumOkumasi KontrolRaporlariBack::sonDurumOkuyucu(std::vector<Json> hareketTurleri)
{
    // The cards are read into a row store one at a time, as the decoder reaches them: each
    // is checked as soon as it is read, becomes a map when it is listed, and leaves the
    // store again (which so holds one card's texts at a time, not the reply's).
    QevSatirDeposu::Dolum dolum = kartOkuyucu();
    SonDurumOkumasi okuma;
    okuma.okuyucu = dolum.okuyucu;
    okuma.sonuc = std::make_shared<std::vector<Json>>();
    struct Durum
    {
        std::vector<Json> turler;
        std::optional<KartDenetimi> denetim;
    };
    auto durum = std::make_shared<Durum>();
    durum->turler = std::move(hareketTurleri);
    QevHttpYuku::ListeOkuyucu &o = *dolum.okuyucu;
    o.basla = [basla = std::move(o.basla), sonuc = okuma.sonuc, durum] {
        basla();
        sonuc->clear();
        durum->denetim.emplace(durum->turler);
    };
    o.oge = [kart = std::move(o.oge), depo = dolum.hedef, sonuc = okuma.sonuc, durum](QevHttpYuku::Satir &s) {
        const size_t once = depo->satirSayisi();
        QString neden = kart(s);
        if (!neden.isEmpty() || depo->satirSayisi() == once)
            return neden;
        if (std::optional<Json> k = durum->denetim->denetle(*depo, once))
            sonuc->push_back(std::move(*k));
        depo->sonSatiriBirak();
        return neden;
    };
    // Past the last card the store is of no more use: it is let go on the worker.
    o.bitir = [depo = dolum.hedef, durum] {
        *depo = QevSatirDeposu();
        durum->denetim.reset();
    };
    return okuma;
}

std::shared_ptr<std::vector<Json>> KontrolRaporlariBack::SonDurumOkumasi::listelenenler() const
{
    if (!okuyucu || !okuyucu->okundu)
        return nullptr;
    return sonuc;
}
