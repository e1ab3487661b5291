#include "qevsatirdeposu.h"

#include <bit>
#include <cstring>

namespace {

using SdTur = QevSatirDeposu::Tur;

SdTur depoTuru(QevHttpYuku::Deger::Tur t)
{
    using D = QevHttpYuku::Deger::Tur;
    switch (t) {
    case D::Null: return SdTur::Null;
    case D::Mantiksal: return SdTur::Mantiksal;
    case D::Tamsayi: return SdTur::Tamsayi;
    case D::Gercek: return SdTur::Gercek;
    case D::Metin: return SdTur::Metin;
    case D::Liste: return SdTur::Liste;
    case D::Harita: return SdTur::Harita;
    }
    return SdTur::Null;
}

} // namespace

QString QevSatirDeposu::ogeKoy(QevHttpYuku::Satir &s, qint64 sira)
{
    if (s.tur() != QevHttpYuku::Deger::Tur::Harita)
        return QStringLiteral("listenin %1. öğesi bir harita değil").arg(sira + 1);
    satirBasla();
    QString ic;
    const QString e = s.alanlar([&](std::string_view ad, const QevHttpYuku::Deger &deger) {
        return alanKoy(ad, deger, &ic);
    });
    if (!e.isEmpty() && ic.isEmpty())
        ic = e;
    if (!ic.isEmpty())
        return QStringLiteral("listenin %1. öğesi: %2").arg(sira + 1).arg(ic);
    return {};
}

std::shared_ptr<const QevSatirDeposu> QevSatirDeposu::listeden(const QevHttpYuku &yuk, QevHttpYuku::Alan alan,
                                                               std::string_view isaretci, QString *hata)
{
    auto d = std::make_shared<QevSatirDeposu>();
    QString ic;
    qint64 sira = 0;
    const QString yol = yuk.akit(alan, isaretci, [&](QevHttpYuku::Satir &s) {
        ic = d->ogeKoy(s, sira++);
        return ic.isEmpty();
    });
    const QString sonuc = !ic.isEmpty() ? ic : yol;
    if (!sonuc.isEmpty()) {
        if (hata)
            *hata = sonuc;
        return nullptr;
    }
    d->sikistir();
    return d;
}

QevSatirDeposu::Dolum QevSatirDeposu::dolum(QevHttpYuku::Alan alan, std::string anahtar)
{
    Dolum d;
    d.hedef = std::make_shared<QevSatirDeposu>();
    d.okuyucu = std::make_shared<QevHttpYuku::ListeOkuyucu>();
    d.okuyucu->alan = alan;
    d.okuyucu->anahtar = std::move(anahtar);
    // The reader holds the store too: it runs on the decoding worker, which may outlive
    // the screen that asked.
    std::shared_ptr<QevSatirDeposu> depo = d.hedef;
    auto sira = std::make_shared<qint64>(0);
    d.okuyucu->basla = [depo, sira] {
        *depo = QevSatirDeposu();
        *sira = 0;
    };
    d.okuyucu->oge = [depo, sira](QevHttpYuku::Satir &s) { return depo->ogeKoy(s, (*sira)++); };
    d.okuyucu->bitir = [depo] { depo->sikistir(); };
    return d;
}

std::shared_ptr<const QevSatirDeposu> QevSatirDeposu::Dolum::depo() const
{
    if (!okuyucu || !okuyucu->okundu)
        return nullptr;
    return hedef;
}

std::shared_ptr<const QevSatirDeposu> QevSatirDeposu::haritalardan(const std::vector<Json> &satirlar, QString *hata)
{
    auto d = std::make_shared<QevSatirDeposu>();
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const Json &r = satirlar[i];
        if (!r.is_object()) {
            if (hata)
                *hata = QStringLiteral("listenin %1. öğesi bir harita değil").arg(i + 1);
            return nullptr;
        }
        d->satirBasla();
        for (auto it = r.begin(); it != r.end(); ++it)
            d->alanKoy(it.key(), it.value());
    }
    d->sikistir();
    return d;
}

int QevSatirDeposu::sutun(std::string_view ad) const
{
    const auto it = m_yerler.find(ad);
    return it == m_yerler.end() ? -1 : it->second;
}

std::string_view QevSatirDeposu::metinAl(uint64_t yer) const
{
    uint32_t n = 0;
    std::memcpy(&n, m_havuz.data() + yer, sizeof n);
    return std::string_view(m_havuz.data() + yer + sizeof n, n);
}

QevSatirDeposu::Hucre QevSatirDeposu::hucre(size_t satir, int sutun) const
{
    Hucre h;
    if (sutun < 0 || size_t(sutun) >= m_sutunlar.size() || satir >= m_satirSayisi)
        return h;
    const Sutun &s = m_sutunlar[size_t(sutun)];
    h.tur = Tur(s.tur[satir]);
    const uint64_t v = s.veri[satir];
    switch (h.tur) {
    case Tur::Mantiksal: h.mantiksal = v != 0; break;
    case Tur::Tamsayi: h.tamsayi = std::bit_cast<qint64>(v); break;
    case Tur::Gercek: h.gercek = std::bit_cast<double>(v); break;
    case Tur::Metin:
    case Tur::Liste:
    case Tur::Harita: h.metin = metinAl(v); break;
    case Tur::Yok:
    case Tur::Null: break;
    }
    return h;
}

void QevSatirDeposu::degerYaz(size_t satir, int sutun, Json &hedef) const
{
    const Hucre h = hucre(satir, sutun);
    switch (h.tur) {
    case Tur::Yok:
    case Tur::Null: hedef = nullptr; return;
    case Tur::Mantiksal: hedef = h.mantiksal; return;
    case Tur::Tamsayi:
        if (h.tamsayi >= 0)
            hedef = Json::number_unsigned_t(h.tamsayi);
        else
            hedef = Json::number_integer_t(h.tamsayi);
        return;
    case Tur::Gercek: hedef = h.gercek; return;
    case Tur::Metin:
        if (hedef.is_string())
            hedef.get_ref<std::string &>().assign(h.metin);
        else
            hedef = std::string(h.metin);
        return;
    case Tur::Liste:
    case Tur::Harita: hedef = Json::parse(h.metin.begin(), h.metin.end(), nullptr, false); return;
    }
}

Json QevSatirDeposu::deger(size_t satir, int sutun) const
{
    Json j;
    degerYaz(satir, sutun, j);
    return j;
}

Json QevSatirDeposu::satir(size_t satir) const
{
    Json r = Json::object();
    for (size_t c = 0; c < m_sutunlar.size(); ++c)
        if (satir < m_satirSayisi && Tur(m_sutunlar[c].tur[satir]) != Tur::Yok)
            r[m_anahtarlar[c]] = deger(satir, int(c));
    return r;
}

size_t QevSatirDeposu::bellek() const
{
    size_t n = sizeof(*this) + m_havuz.capacity() + m_sutunlar.capacity() * sizeof(Sutun);
    for (const Sutun &s : m_sutunlar)
        n += s.tur.capacity() + s.veri.capacity() * sizeof(uint64_t);
    for (const std::string &a : m_anahtarlar)
        n += sizeof(std::string) + a.capacity() + 2 * sizeof(void *) + sizeof(std::string) + sizeof(int);
    return n;
}

void QevSatirDeposu::satirBasla()
{
    ++m_satirSayisi;
    m_alanSirasi = 0;
    for (Sutun &s : m_sutunlar) {
        s.tur.push_back(uint8_t(Tur::Yok));
        s.veri.push_back(0);
    }
}

int QevSatirDeposu::sutunAc(std::string_view ad)
{
    // A row's fields mostly come in the order of the row before.
    const size_t k = m_alanSirasi++;
    if (k < m_anahtarlar.size() && m_anahtarlar[k] == ad)
        return int(k);
    if (const auto it = m_yerler.find(ad); it != m_yerler.end())
        return it->second;
    const int yeni = int(m_anahtarlar.size());
    m_anahtarlar.emplace_back(ad);
    m_yerler.emplace(std::string(ad), yeni);
    Sutun s;
    s.tur.assign(m_satirSayisi, uint8_t(Tur::Yok));
    s.veri.assign(m_satirSayisi, 0);
    m_sutunlar.push_back(std::move(s));
    return yeni;
}

uint64_t QevSatirDeposu::metinKoy(std::string_view s)
{
    const uint64_t yer = m_havuz.size();
    const uint32_t n = uint32_t(s.size());
    m_havuz.append(reinterpret_cast<const char *>(&n), sizeof n);
    m_havuz.append(s);
    return yer;
}

void QevSatirDeposu::hucreKoy(int sutun, Tur tur, uint64_t veri)
{
    Sutun &s = m_sutunlar[size_t(sutun)];
    s.tur.back() = uint8_t(tur);
    s.veri.back() = veri;
}

bool QevSatirDeposu::alanKoy(std::string_view ad, const QevHttpYuku::Deger &d, QString *hata)
{
    const int c = sutunAc(ad);
    const Tur t = depoTuru(d.tur);
    switch (t) {
    case Tur::Mantiksal: hucreKoy(c, t, d.mantiksal ? 1 : 0); return true;
    case Tur::Tamsayi: hucreKoy(c, t, std::bit_cast<uint64_t>(d.tamsayi)); return true;
    case Tur::Gercek: hucreKoy(c, t, std::bit_cast<uint64_t>(d.gercek)); return true;
    case Tur::Metin: hucreKoy(c, t, metinKoy(d.metin)); return true;
    case Tur::Liste:
    case Tur::Harita: {
        // A nested value stands as it was raw in the reply: it is read here, so a broken
        // one refuses the list, and kept in its written form.
        const Json j = Json::parse(d.metin.begin(), d.metin.end(), nullptr, false);
        if (j.is_discarded()) {
            if (hata)
                *hata = QStringLiteral("\"%1\" alanının değeri okunamadı").arg(QString::fromUtf8(ad.data(), qsizetype(ad.size())));
            return false;
        }
        hucreKoy(c, t, metinKoy(j.dump()));
        return true;
    }
    case Tur::Yok:
    case Tur::Null: hucreKoy(c, Tur::Null, 0); return true;
    }
    return true;
}

bool QevSatirDeposu::alanKoy(std::string_view ad, const Json &v, QString *)
{
    const int c = sutunAc(ad);
    switch (v.type()) {
    case Json::value_t::boolean: hucreKoy(c, Tur::Mantiksal, v.get<bool>() ? 1 : 0); return true;
    case Json::value_t::number_integer:
        hucreKoy(c, Tur::Tamsayi, std::bit_cast<uint64_t>(v.get<qint64>()));
        return true;
    case Json::value_t::number_unsigned: {
        const auto u = v.get<uint64_t>();
        if (u <= uint64_t(INT64_MAX))
            hucreKoy(c, Tur::Tamsayi, u);
        else
            hucreKoy(c, Tur::Gercek, std::bit_cast<uint64_t>(double(u)));
        return true;
    }
    case Json::value_t::number_float: hucreKoy(c, Tur::Gercek, std::bit_cast<uint64_t>(v.get<double>())); return true;
    case Json::value_t::string: hucreKoy(c, Tur::Metin, metinKoy(v.get_ref<const std::string &>())); return true;
    case Json::value_t::array: hucreKoy(c, Tur::Liste, metinKoy(v.dump())); return true;
    case Json::value_t::object: hucreKoy(c, Tur::Harita, metinKoy(v.dump())); return true;
    default: hucreKoy(c, Tur::Null, 0); return true;
    }
}

void QevSatirDeposu::tamsayiAlaniKoy(std::string_view ad, qint64 v)
{
    hucreKoy(sutunAc(ad), Tur::Tamsayi, std::bit_cast<uint64_t>(v));
}

void QevSatirDeposu::gercekAlaniKoy(std::string_view ad, double v)
{
    hucreKoy(sutunAc(ad), Tur::Gercek, std::bit_cast<uint64_t>(v));
}

void QevSatirDeposu::metinAlaniKoy(std::string_view ad, std::string_view v)
{
    const int c = sutunAc(ad);
    hucreKoy(c, Tur::Metin, metinKoy(v));
}

void QevSatirDeposu::nullAlaniKoy(std::string_view ad) { hucreKoy(sutunAc(ad), Tur::Null, 0); }

void QevSatirDeposu::sikistir()
{
    // The pool is copied only when much of it is room (a large copy costs a walk's time).
    if (m_havuz.capacity() > m_havuz.size() + m_havuz.size() / 4)
        m_havuz.shrink_to_fit();
    for (Sutun &s : m_sutunlar) {
        s.tur.shrink_to_fit();
        s.veri.shrink_to_fit();
    }
}
