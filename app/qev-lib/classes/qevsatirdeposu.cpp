#include "qevsatirdeposu.h"

#include <algorithm>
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
    const char *p = yer < m_ortakBoy ? m_ortakHavuz->data() + yer : m_havuz.data() + (yer - m_ortakBoy);
    uint32_t n = 0;
    std::memcpy(&n, p, sizeof n);
    return std::string_view(p + sizeof n, n);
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
    // A shared pool counts for each store that reads it.
    size_t n = sizeof(*this) + m_havuz.capacity() + m_ortakBoy + m_sutunlar.capacity() * sizeof(Sutun);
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
    return sutunEkle(ad);
}

uint64_t QevSatirDeposu::metinKoy(std::string_view s)
{
    const uint64_t yer = m_ortakBoy + m_havuz.size();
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

std::pair<QevSatirDeposu::Tur, uint64_t> QevSatirDeposu::degerKoy(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::boolean: return {Tur::Mantiksal, v.get<bool>() ? 1 : 0};
    case Json::value_t::number_integer: return {Tur::Tamsayi, std::bit_cast<uint64_t>(v.get<qint64>())};
    case Json::value_t::number_unsigned: {
        const auto u = v.get<uint64_t>();
        if (u <= uint64_t(INT64_MAX))
            return {Tur::Tamsayi, u};
        return {Tur::Gercek, std::bit_cast<uint64_t>(double(u))};
    }
    case Json::value_t::number_float: return {Tur::Gercek, std::bit_cast<uint64_t>(v.get<double>())};
    case Json::value_t::string: return {Tur::Metin, metinKoy(v.get_ref<const std::string &>())};
    case Json::value_t::array: return {Tur::Liste, metinKoy(v.dump())};
    case Json::value_t::object: return {Tur::Harita, metinKoy(v.dump())};
    default: return {Tur::Null, 0};
    }
}

bool QevSatirDeposu::alanKoy(std::string_view ad, const Json &v, QString *)
{
    const int c = sutunAc(ad);
    const auto [tur, veri] = degerKoy(v);
    hucreKoy(c, tur, veri);
    return true;
}

std::shared_ptr<QevSatirDeposu> QevSatirDeposu::secilenSatirlar(const QevSatirDeposu &kaynak,
                                                                const std::vector<uint32_t> &satirlar,
                                                                std::initializer_list<std::string_view> birak)
{
    auto d = std::make_shared<QevSatirDeposu>();
    const size_t n = satirlar.size();
    d->m_satirSayisi = n;
    // A text keeps its place. The source's pool is shared as it stands (bytes once
    // written never change); a source that itself reads a shared pool hands that one on
    // and its own few texts are copied, as is the pool of a source no pointer shares.
    auto sahip = kaynak.weak_from_this().lock();
    if (sahip && !kaynak.m_ortakHavuz) {
        d->m_ortakHavuz = std::shared_ptr<const std::string>(sahip, &kaynak.m_havuz);
        d->m_ortakBoy = kaynak.m_havuz.size();
    } else {
        d->m_ortakHavuz = kaynak.m_ortakHavuz;
        d->m_ortakBoy = kaynak.m_ortakBoy;
        d->m_havuz = kaynak.m_havuz;
    }
    // The rows as runs of neighbours in the source (a report leaves few rows out): each
    // run's cells are copied at once. A place beyond the source gives a row of no cells.
    struct Dizi
    {
        uint32_t bas, boy;
    };
    std::vector<Dizi> diziler;
    for (const uint32_t r : satirlar) {
        if (!diziler.empty() && diziler.back().bas != UINT32_MAX && r < kaynak.m_satirSayisi &&
            r == diziler.back().bas + diziler.back().boy)
            ++diziler.back().boy;
        else if (r < kaynak.m_satirSayisi)
            diziler.push_back({r, 1});
        else if (!diziler.empty() && diziler.back().bas == UINT32_MAX)
            ++diziler.back().boy;
        else
            diziler.push_back({UINT32_MAX, 1});
    }
    for (size_t c = 0; c < kaynak.m_anahtarlar.size(); ++c) {
        const std::string &ad = kaynak.m_anahtarlar[c];
        if (std::find(birak.begin(), birak.end(), std::string_view(ad)) != birak.end())
            continue;
        const Sutun &k = kaynak.m_sutunlar[c];
        Sutun s;
        s.tur.reserve(n);
        s.veri.reserve(n);
        for (const Dizi &dz : diziler) {
            if (dz.bas == UINT32_MAX) {
                s.tur.insert(s.tur.end(), dz.boy, uint8_t(Tur::Yok));
                s.veri.insert(s.veri.end(), dz.boy, 0);
                continue;
            }
            s.tur.insert(s.tur.end(), k.tur.begin() + dz.bas, k.tur.begin() + dz.bas + dz.boy);
            s.veri.insert(s.veri.end(), k.veri.begin() + dz.bas, k.veri.begin() + dz.bas + dz.boy);
        }
        d->m_yerler.emplace(ad, int(d->m_anahtarlar.size()));
        d->m_anahtarlar.push_back(ad);
        d->m_sutunlar.push_back(std::move(s));
    }
    return d;
}

int QevSatirDeposu::sutunEkle(std::string_view ad)
{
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

void QevSatirDeposu::hucreYaz(size_t satir, int sutun, const Json &v)
{
    if (sutun < 0 || size_t(sutun) >= m_sutunlar.size() || satir >= m_satirSayisi)
        return;
    const auto [tur, veri] = degerKoy(v);
    Sutun &s = m_sutunlar[size_t(sutun)];
    s.tur[satir] = uint8_t(tur);
    s.veri[satir] = veri;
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
