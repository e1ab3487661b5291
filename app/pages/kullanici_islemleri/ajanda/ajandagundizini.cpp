#include "ajandagundizini.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"

std::pair<QString, QString> AjandaGunDizini::metinler(const Json &satir)
{
    const Json &alan = QevAlan::deger(satir, "OZEL_ALAN1");
    Json j = alan.is_string() ? Json::parse(alan.get<std::string>(), nullptr, false) : Json();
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

