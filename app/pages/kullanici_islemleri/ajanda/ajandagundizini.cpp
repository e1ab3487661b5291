#include "ajandagundizini.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"

#include <simdjson.h>

namespace {

// The title and description read straight from the note's text, no map made: the note as
// the program writes it, a map of texts (or nulls) under BASLIK and ACIKLAMA, read in one
// walk in which every part is checked (the text's bytes by the parser's index, each key and
// text with its escapes, the end of the text); each field is its last one, as a map keeps
// it. None for any other note (another key or kind, a text that does not read): the map
// reading decides it.
std::optional<std::pair<QString, QString>> dogrudanOku(const std::string &metin)
{
    namespace od = simdjson::ondemand;
    // One parser and one padded buffer per thread: no allocation per note.
    thread_local od::parser ayristirici;
    thread_local std::string tampon;
    tampon.assign(metin);
    tampon.resize(metin.size() + simdjson::SIMDJSON_PADDING);
    od::document belge;
    od::object o;
    if (ayristirici.iterate(simdjson::padded_string_view(tampon.data(), metin.size(), tampon.size())).get(belge)
        || belge.get_object().get(o))
        return std::nullopt;
    std::pair<QString, QString> sonuc;
    for (auto alan : o) {
        od::field f;
        std::string_view ad;
        if (std::move(alan).get(f) || f.unescaped_key().get(ad))
            return std::nullopt;
        QString *hedef = ad == "BASLIK" ? &sonuc.first : ad == "ACIKLAMA" ? &sonuc.second : nullptr;
        od::json_type tur;
        if (!hedef || f.value().type().get(tur))
            return std::nullopt;
        std::string_view deger;
        bool bos = false;
        if (tur == od::json_type::string && !f.value().get_string().get(deger))
            *hedef = QString::fromUtf8(deger.data(), qsizetype(deger.size()));
        else if (tur == od::json_type::null && !f.value().is_null().get(bos) && bos)
            hedef->clear();
        else
            return std::nullopt;
    }
    // Nothing after the map.
    const char *son = nullptr;
    if (belge.current_location().get(son) != simdjson::OUT_OF_BOUNDS)
        return std::nullopt;
    return sonuc;
}

} // namespace

std::pair<QString, QString> AjandaGunDizini::metinler(const Json &satir)
{
    const Json &alan = QevAlan::deger(satir, "OZEL_ALAN1");
    if (!alan.is_string())
        return {};
    if (std::optional<std::pair<QString, QString>> d = dogrudanOku(alan.get_ref<const std::string &>()))
        return std::move(*d);
    Json j = Json::parse(alan.get_ref<const std::string &>(), nullptr, false);
    if (!j.is_object())
        j = Json::object();
    return {QevAlan::duzMetin(j, "BASLIK"), QevAlan::duzMetin(j, "ACIKLAMA")};
}

void AjandaGunDizini::kur(const std::vector<Json> &satirlar)
{
    m_kayitlar.clear();
    m_kayitlar.reserve(satirlar.size());
    m_gunler.clear();
    for (const Json &s : satirlar) {
        Kayit k;
        k.id = QevAlan::tamSayiMetinDahil(s, "ID").value_or(-1);
        auto [baslik, aciklama] = metinler(s);
        k.baslik = std::move(baslik);
        k.aciklama = std::move(aciklama);
        k.cariUnvan = QevAlan::duzMetin(s, "CARI_UNVAN");
        if (const Json *t = QevAlan::bul(s, "TARIH"); t && t->is_string())
            if (std::optional<QevDateTime> d = QevDateTime::fromIso(t->get_ref<const std::string &>()); d && d->isValid()) {
                if (d->isUtc())
                    d = d->toLocal();
                k.gun = d->date();
                k.saat = QTime::fromMSecsSinceStartOfDay(int(d->microsecondOfDay() / 1000));
            }
        if (k.gun.isValid())
            m_gunler[k.gun.toJulianDay()].push_back(uint32_t(m_kayitlar.size()));
        m_kayitlar.push_back(std::move(k));
    }
}

