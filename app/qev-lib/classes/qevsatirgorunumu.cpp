#include "qevsatirgorunumu.h"

#include <numeric>

QevSatirGorunumu::QevSatirGorunumu(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> yerler)
    : m_depo(std::move(depo)), m_yerler(std::move(yerler))
{
    const size_t n = m_depo ? m_depo->satirSayisi() : 0;
    std::erase_if(m_yerler, [n](int y) { return y < 0 || size_t(y) >= n; });
}

QevSatirGorunumu QevSatirGorunumu::tumu(std::shared_ptr<const QevSatirDeposu> depo)
{
    std::vector<int> yerler(depo ? depo->satirSayisi() : 0);
    std::iota(yerler.begin(), yerler.end(), 0);
    return QevSatirGorunumu(std::move(depo), std::move(yerler));
}

const std::vector<std::string> &QevSatirGorunumu::anahtarlar() const
{
    static const std::vector<std::string> bos;
    return m_depo ? m_depo->anahtarlar() : bos;
}

QevSatirDeposu::Hucre QevSatirGorunumu::hucre(size_t satir, int sutun) const
{
    if (satir >= m_yerler.size())
        return {};
    return m_depo->hucre(yer(satir), sutun);
}

Json QevSatirGorunumu::deger(size_t satir, int sutun) const
{
    if (satir >= m_yerler.size())
        return nullptr;
    return m_depo->deger(yer(satir), sutun);
}

Json QevSatirGorunumu::satir(size_t satir) const
{
    if (satir >= m_yerler.size())
        return Json::object();
    return m_depo->satir(yer(satir));
}

std::shared_ptr<QevSatirDeposu> QevSatirGorunumu::kopya() const
{
    if (!m_depo)
        return std::make_shared<QevSatirDeposu>();
    return QevSatirDeposu::secilenSatirlar(*m_depo, std::vector<uint32_t>(m_yerler.begin(), m_yerler.end()));
}

std::shared_ptr<QevSatirDeposu> QevSatirGorunumu::genisletilebilir(std::shared_ptr<const QevSatirDeposu> depo)
{
    if (!depo)
        return std::make_shared<QevSatirDeposu>();
    // The row store's makers (a reply's list, a screen's maps, a store made from another)
    // make a changeable store and hand it on as read-only: its one holder may change it. A
    // store that lends its text pool to another counts that one among its holders. An
    // empty store may have been made read-only by a screen: it is made anew.
    if (depo.use_count() == 1 && depo->satirSayisi() > 0)
        return std::const_pointer_cast<QevSatirDeposu>(std::move(depo));
    return tumu(std::move(depo)).kopya();
}
