/*
 * Finds a page's maker by class name in one shared map; a route name is first resolved to its
 * class and arguments.
 */
#include "qwsayfatablosu.h"

#include "classes/qevrotalar.h"

std::map<QString, QwSayfaTablosu::SayfaKurucu> &QwSayfaTablosu::kurucular()
{
    // Built on the first call, so makers can register during static initialisation.
    static std::map<QString, SayfaKurucu> tablo;
    return tablo;
}

std::vector<QString> QwSayfaTablosu::rotaTablosu()
{
    std::vector<QString> adlar;
    const auto &k = kurucular();
    for (const QevRota &r : QevRotalar::tanimlar())
        if (k.count(r.sayfa))
            adlar.push_back(r.ad);
    return adlar;
}

QWidget *QwSayfaTablosu::sayfa(const QString &sinif, const Json &argumanlar)
{
    const auto &k = kurucular();
    auto it = k.find(sinif);
    // An empty maker counts as missing, since calling it would throw.
    if (it == k.end() || !it->second)
        return nullptr;
    return it->second(argumanlar);
}

QWidget *QwSayfaTablosu::rotaSayfasi(const QString &rotaAdi)
{
    const QevRota *r = QevRotalar::bul(rotaAdi);
    if (!r)
        return nullptr;
    return sayfa(r->sayfa, r->argumanlar);
}
