#include "ajandagundizini.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"

#include <simdjson.h>

namespace {

// The title and description read straight from the note's text, no map made: the text is
// checked whole by the parser, and each of the two fields is its last one (as a map keeps
// it), a text or null. None for anything else (a text the parser refuses, a field of
// another kind): the map reading decides it.
std::optional<std::pair<QString, QString>> dogrudanOku(const std::string &metin)
{
    thread_local simdjson::dom::parser ayristirici;
    simdjson::dom::element kok;
    if (ayristirici.parse(metin.data(), metin.size()).get(kok))
        return std::nullopt;
    std::pair<QString, QString> sonuc;
    simdjson::dom::object o;
    if (kok.get_object().get(o))
        return sonuc; // no map: reads as {}
    for (const simdjson::dom::key_value_pair alan : o) {
        QString *hedef = alan.key == "BASLIK" ? &sonuc.first : alan.key == "ACIKLAMA" ? &sonuc.second : nullptr;
        if (!hedef)
            continue;
        std::string_view deger;
        if (alan.value.is_null())
            hedef->clear();
        else if (!alan.value.get_string().get(deger))
            *hedef = QString::fromUtf8(deger.data(), qsizetype(deger.size()));
        else
            return std::nullopt;
    }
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
            m_gunler[k.gun].push_back(uint32_t(m_kayitlar.size()));
        m_kayitlar.push_back(std::move(k));
    }
}

