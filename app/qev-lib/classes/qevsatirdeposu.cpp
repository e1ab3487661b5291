#include "qevsatirdeposu.h"

#include "qevjsonokuma.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using SdTur = QevSatirDeposu::Tur;

// A key that stands in a reply's bytes as it is: no quote, no backslash, and shorter than
// the parser's padding past the end of a reply.
bool duzAnahtar(std::string_view ad)
{
    return ad.size() <= 48 && ad.find_first_of("\"\\") == std::string_view::npos;
}

// The bytes at p are the key's (a key is short: a loop costs less than a call).
bool ayniBaytlar(const char *p, std::string_view ad)
{
    for (size_t i = 0; i < ad.size(); ++i)
        if (p[i] != ad[i])
            return false;
    return true;
}

bool bosluk(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Whether a backslash lies in the n bytes at p, eight at a time.
bool tersBoluVar(const char *p, size_t n)
{
    constexpr uint64_t birler = 0x0101010101010101ull, ustler = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        const uint64_t x = w ^ (birler * uint64_t('\\'));
        if ((x - birler) & ~x & ustler)
            return true;
    }
    for (; i < n; ++i)
        if (p[i] == '\\')
            return true;
    return false;
}

// A nested value's text is as the JSON writer writes it: no blank outside its texts and no
// escape (a number's form aside, which every reader of the cell reads alike).
bool yaziliBicim(std::string_view metin)
{
    bool yazida = false;
    for (const char c : metin) {
        if (c == '\\')
            return false;
        if (c == '"')
            yazida = !yazida;
        else if (!yazida && bosluk(c))
            return false;
    }
    return true;
}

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

QString QevSatirDeposu::ogeKoy(QevHttpYuku::Satir &s, qint64 sira, size_t kalanBayt)
{
    namespace od = simdjson::ondemand;
    using QevJsonOkuma::hataMetni;
    const auto red = [sira](const QString &neden) {
        return QStringLiteral("listenin %1. öğesi: %2").arg(sira + 1).arg(neden);
    };
    if (s.tur() != QevHttpYuku::Deger::Tur::Harita)
        return QStringLiteral("listenin %1. öğesi bir harita değil").arg(sira + 1);
    if (s.m_okundu)
        return red(QStringLiteral("satır bir kez okunur"));
    s.m_okundu = true;
    if (sira == 0 && kalanBayt > 0)
        m_havuz.reserve(m_havuz.size() + kalanBayt); // the texts of a list never take more than its bytes
    satirBasla();
    if (m_ic) {
        const auto n = uint32_t(m_ic->satirSayisi());
        m_icAraliklar.emplace_back(n, n);
    }
    od::object o;
    if (auto e = static_cast<od::value *>(s.m_deger)->get_object().get(o))
        return red(hataMetni("satır bir harita değil", e));
    if (QString neden = alanlariKoy(&o, s.m_belge, kalanBayt); !neden.isEmpty())
        return red(neden);
    if (sira == 0 && kalanBayt > 0)
        yerAyir(kalanBayt, s.ham().size() + 1);
    return {};
}

void QevSatirDeposu::yerAyir(size_t kalanBayt, size_t ilkSatirBoyu)
{
    // The columns get room for as many rows as the list's bytes hold of rows like the
    // first one (what is left over is given back at the end).
    m_tahminiSatir = kalanBayt / std::max<size_t>(ilkSatirBoyu, 8) + 16;
    for (Sutun &sutun : m_sutunlar) {
        sutun.tur.reserve(m_tahminiSatir);
        sutun.veri.reserve(m_tahminiSatir);
    }
}

QString QevSatirDeposu::icListeyiKoy(void *degerp, void *belgep, size_t kalanBayt)
{
    namespace od = simdjson::ondemand;
    using QevJsonOkuma::hataMetni;
    auto *belge = static_cast<od::document *>(belgep);
    od::array dizi;
    if (auto e = static_cast<od::value *>(degerp)->get_array().get(dizi))
        return hataMetni("satır okunamadı", e);
    QevSatirDeposu &ic = *m_ic;
    size_t sira = 0;
    for (auto oge : dizi) {
        ++sira;
        const auto red = [&](const QString &neden) {
            return QStringLiteral("%1 listesinin %2. öğesi: %3").arg(QString::fromStdString(m_icAnahtar)).arg(sira).arg(neden);
        };
        od::value v;
        od::json_type t;
        if (auto e = std::move(oge).get(v); e || (e = v.type().get(t)))
            return red(hataMetni("okunamadı", e));
        const bool ilkSatir = ic.m_satirSayisi == 0;
        if (ilkSatir && kalanBayt > 0)
            ic.m_havuz.reserve(ic.m_havuz.size() + kalanBayt);
        ic.satirBasla();
        if (t != od::json_type::object) {
            // No map: a row of no cells, its value checked as the decoder checks one.
            if (auto e = QevJsonOkuma::denetle(v))
                return red(hataMetni("okunamadı", e));
            continue;
        }
        const char *bas = v.raw_json_token().data();
        od::object o;
        if (auto e = v.get_object().get(o))
            return red(hataMetni("okunamadı", e));
        if (QString neden = ic.alanlariKoy(&o, belge, 0); !neden.isEmpty())
            return red(neden);
        const char *son = nullptr;
        if (ilkSatir && kalanBayt > 0 && !belge->current_location().get(son) && son > bas)
            ic.yerAyir(kalanBayt, size_t(son - bas) + 1);
    }
    m_icAraliklar.back().second = uint32_t(ic.satirSayisi());
    return {};
}

QString QevSatirDeposu::alanlariKoy(void *nesne, void *belgep, size_t kalanBayt)
{
    namespace od = simdjson::ondemand;
    using QevJsonOkuma::hataMetni;
    auto *belge = static_cast<od::document *>(belgep);
    // The row's fields read straight into their columns: a key is matched as it stands in
    // the reply against the key at its place in the row before, and read (and looked up)
    // only when it differs.
    od::object &o = *static_cast<od::object *>(nesne);
    size_t k = 0;
    QevHttpYuku::Deger d;
    QString ic;
    for (auto alan : o) {
        od::field f;
        if (auto e = std::move(alan).get(f))
            return hataMetni("satır okunamadı", e);
        const char *ham = f.key().raw();
        const int c = anahtarSutunu(ham, k++);
        if (c < 0)
            return QStringLiteral("satırda geçersiz anahtar");
        od::value &deger = f.value();
        const std::string_view belirtec = deger.raw_json_token();
        Sutun &sutun = m_sutunlar[size_t(c)];
        const size_t r = m_satirSayisi - 1;
        const char ilk = belirtec.empty() ? '\0' : belirtec.front();
        if (ilk == '"') {
            // A text stands in the reply as it is unless it holds a backslash: its length
            // comes from the parser's index (the blanks after its closing quote left out).
            od::raw_json_string yazi;
            if (auto e = deger.get_raw_json_string().get(yazi))
                return hataMetni("satır okunamadı", e);
            std::string_view t = belirtec;
            while (t.size() > 2 && bosluk(t.back()))
                t.remove_suffix(1);
            std::string_view metin;
            if (t.size() >= 2 && t.back() == '"' && yazi.raw() == t.data() + 1) {
                const size_t n = t.size() - 2;
                if (!tersBoluVar(t.data() + 1, n))
                    metin = std::string_view(t.data() + 1, n);
                else if (!QevJsonOkuma::metinCoz(t.data() + 1, n, &metin, &m_degerTamponu))
                    return hataMetni("satır okunamadı", simdjson::STRING_ERROR);
            } else if (!QevJsonOkuma::metinOku(yazi.raw(), &metin, &m_degerTamponu)) {
                return hataMetni("satır okunamadı", simdjson::STRING_ERROR);
            }
            sutun.tur[r] = uint8_t(Tur::Metin);
            sutun.veri[r] = metinKoy(metin);
            continue;
        }
        if (ilk == '-' || (ilk >= '0' && ilk <= '9')) {
            od::number n;
            if (auto e = deger.get_number().get(n))
                return hataMetni("satır okunamadı", e);
            if (n.is_int64()) {
                sutun.tur[r] = uint8_t(Tur::Tamsayi);
                sutun.veri[r] = std::bit_cast<uint64_t>(qint64(n.get_int64()));
            } else {
                sutun.tur[r] = uint8_t(Tur::Gercek);
                sutun.veri[r] = std::bit_cast<uint64_t>(n.as_double());
            }
            continue;
        }
        if (ilk == '[' && m_ic && belge
            && (c == m_icSutun || (m_icSutun < 0 && m_anahtarlar[size_t(c)] == m_icAnahtar))) {
            // The nested list's elements become rows of their own, read in this walk.
            m_icSutun = c;
            if (QString neden = icListeyiKoy(&deger, belge, kalanBayt); !neden.isEmpty())
                return neden;
            continue;
        }
        if ((ilk == '[' || ilk == '{') && belge) {
            // A nested list or map is checked by walking it with the reply's own parser,
            // and kept as its text stands in the reply when that is already the written
            // form (no blank, no escape); otherwise it is written anew below.
            const char *bas = belirtec.data();
            if (auto e = QevJsonOkuma::denetle(deger))
                return hataMetni("satır okunamadı", e);
            const char *son = nullptr;
            if (auto e = belge->current_location().get(son); e || son < bas)
                return hataMetni("satır okunamadı", e ? e : simdjson::INCORRECT_TYPE);
            std::string_view metin(bas, size_t(son - bas));
            while (!metin.empty() && bosluk(metin.back()))
                metin.remove_suffix(1);
            if (!yaziliBicim(metin)) {
                const Json j = Json::parse(metin.begin(), metin.end(), nullptr, false);
                if (j.is_discarded())
                    return QStringLiteral("satır okunamadı");
                m_degerTamponu = j.dump();
                metin = m_degerTamponu;
            }
            sutun.tur[r] = uint8_t(ilk == '[' ? Tur::Liste : Tur::Harita);
            sutun.veri[r] = metinKoy(metin);
            continue;
        }
        if (auto e = QevJsonOkuma::degerOku(deger, &d, &m_degerTamponu))
            return hataMetni("satır okunamadı", e);
        if (!degerKoy(c, m_anahtarlar[size_t(c)], d, &ic))
            return ic;
    }
    return {};
}

int QevSatirDeposu::anahtarSutunu(const char *ham, size_t sira)
{
    if (sira < m_sira.size()) {
        const size_t b = size_t(m_sira[sira]);
        const std::string &ad = m_anahtarlar[b];
        // A key with no quote or backslash stands in the reply as it is, closed by a quote
        // (the reply is padded past its end by more than such a key's length).
        if (m_duzAnahtar[b] && ayniBaytlar(ham, ad) && ham[ad.size()] == '"')
            return int(b);
    }
    std::string_view ad;
    if (!QevJsonOkuma::metinOku(ham, &ad, &m_anahtarTamponu))
        return -1;
    const int c = sutunEkle(ad);
    if (sira < m_sira.size())
        m_sira[sira] = c;
    else
        m_sira.push_back(c);
    return c;
}

std::shared_ptr<const QevSatirDeposu> QevSatirDeposu::listeden(const QevHttpYuku &yuk, QevHttpYuku::Alan alan,
                                                               std::string_view isaretci, QString *hata)
{
    auto d = std::make_shared<QevSatirDeposu>();
    QString ic;
    qint64 sira = 0;
    const QString yol = yuk.akit(alan, isaretci, [&](QevHttpYuku::Satir &s) {
        ic = d->ogeKoy(s, sira++, size_t(yuk.govdeBoyutu()));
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

QevSatirDeposu::Dolum QevSatirDeposu::dolum(QevHttpYuku::Alan alan, std::string anahtar, std::string icAnahtar)
{
    Dolum d = dolum(alan, std::move(anahtar));
    const auto acik = [icAnahtar](QevSatirDeposu &depo) {
        depo.m_icAnahtar = icAnahtar;
        depo.m_ic = std::make_shared<QevSatirDeposu>();
    };
    acik(*d.hedef);
    // A reader used again starts from an empty store with its nested one.
    d.okuyucu->basla = [basla = std::move(d.okuyucu->basla), depo = d.hedef, acik] {
        basla();
        acik(*depo);
    };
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
    // The reader's own fields are read through a plain pointer: the callbacks are its.
    const QevHttpYuku::ListeOkuyucu *okuyucu = d.okuyucu.get();
    d.okuyucu->basla = [depo, sira] {
        *depo = QevSatirDeposu();
        *sira = 0;
    };
    d.okuyucu->oge = [depo, sira, okuyucu](QevHttpYuku::Satir &s) {
        return depo->ogeKoy(s, (*sira)++, okuyucu->kalanBayt);
    };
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
    if (satir >= m_satirSayisi)
        return r;
    // The store's keys are distinct: each field goes after the others with no search for
    // its key, its value written in place.
    Json::object_t &alanlar = r.get_ref<Json::object_t &>();
    size_t n = 0;
    for (const Sutun &s : m_sutunlar)
        n += Tur(s.tur[satir]) != Tur::Yok;
    alanlar.reserve(n);
    for (size_t c = 0; c < m_sutunlar.size(); ++c)
        if (Tur(m_sutunlar[c].tur[satir]) != Tur::Yok) {
            alanlar.emplace_back(m_anahtarlar[c], Json());
            degerYaz(satir, int(c), alanlar.back().second);
        }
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
    if (m_ic)
        n += m_ic->bellek() + m_icAraliklar.capacity() * sizeof(m_icAraliklar[0]);
    return n;
}

void QevSatirDeposu::satirBasla()
{
    m_satirHavuzu = m_havuz.size();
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
    if (k < m_sira.size() && m_anahtarlar[size_t(m_sira[k])] == ad)
        return m_sira[k];
    const int c = sutunEkle(ad);
    if (k < m_sira.size())
        m_sira[k] = c;
    else
        m_sira.push_back(c);
    return c;
}

uint64_t QevSatirDeposu::metinKoy(std::string_view s)
{
    const uint64_t yer = m_ortakBoy + m_havuz.size();
    const uint32_t n = uint32_t(s.size());
    char *p = m_havuz.uzat(sizeof n + s.size());
    std::memcpy(p, &n, sizeof n);
    if (!s.empty())
        std::memcpy(p + sizeof n, s.data(), s.size());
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
    return degerKoy(sutunAc(ad), ad, d, hata);
}

bool QevSatirDeposu::degerKoy(int c, std::string_view ad, const QevHttpYuku::Deger &d, QString *hata)
{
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
    return secilenSatirlar(kaynak, satirlar, [&birak](std::string_view ad) {
        return std::find(birak.begin(), birak.end(), ad) == birak.end();
    });
}

std::shared_ptr<QevSatirDeposu> QevSatirDeposu::secilenSatirlar(const QevSatirDeposu &kaynak,
                                                                const std::vector<uint32_t> &satirlar,
                                                                const std::function<bool(std::string_view ad)> &kalsin)
{
    auto d = std::make_shared<QevSatirDeposu>();
    const size_t n = satirlar.size();
    d->m_satirSayisi = n;
    // A text keeps its place. The source's pool is shared as it stands (bytes once
    // written never change); a source that itself reads a shared pool hands that one on
    // and its own few texts are copied, as is the pool of a source no pointer shares.
    auto sahip = kaynak.weak_from_this().lock();
    if (sahip && !kaynak.m_ortakHavuz) {
        d->m_ortakHavuz = std::shared_ptr<const Dizi<char>>(sahip, &kaynak.m_havuz);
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
        if (!kalsin(ad))
            continue;
        const Sutun &k = kaynak.m_sutunlar[c];
        Sutun s;
        s.tur.reserve(n);
        s.veri.reserve(n);
        for (const Dizi &dz : diziler) {
            if (dz.bas == UINT32_MAX) {
                s.tur.ekle(dz.boy, uint8_t(Tur::Yok));
                s.veri.ekle(dz.boy, 0);
                continue;
            }
            s.tur.ekle(k.tur.data() + dz.bas, dz.boy);
            s.veri.ekle(k.veri.data() + dz.bas, dz.boy);
        }
        d->m_yerler.emplace(ad, int(d->m_anahtarlar.size()));
        d->m_anahtarlar.push_back(ad);
        d->m_duzAnahtar.push_back(duzAnahtar(ad));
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
    m_duzAnahtar.push_back(duzAnahtar(ad));
    m_yerler.emplace(std::string(ad), yeni);
    Sutun s;
    s.tur.reserve(std::max(m_tahminiSatir, m_satirSayisi));
    s.veri.reserve(std::max(m_tahminiSatir, m_satirSayisi));
    s.tur.ekle(m_satirSayisi, uint8_t(Tur::Yok));
    s.veri.ekle(m_satirSayisi, 0);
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

void QevSatirDeposu::hucreSil(size_t satir, int sutun)
{
    if (sutun < 0 || size_t(sutun) >= m_sutunlar.size() || satir >= m_satirSayisi)
        return;
    Sutun &s = m_sutunlar[size_t(sutun)];
    s.tur[satir] = uint8_t(Tur::Yok);
    s.veri[satir] = 0;
}

void QevSatirDeposu::metinYaz(size_t satir, int sutun, std::string_view metin)
{
    if (sutun < 0 || size_t(sutun) >= m_sutunlar.size() || satir >= m_satirSayisi)
        return;
    Sutun &s = m_sutunlar[size_t(sutun)];
    s.tur[satir] = uint8_t(Tur::Metin);
    s.veri[satir] = metinKoy(metin);
}

void QevSatirDeposu::gercekYaz(size_t satir, int sutun, double v)
{
    if (sutun < 0 || size_t(sutun) >= m_sutunlar.size() || satir >= m_satirSayisi)
        return;
    Sutun &s = m_sutunlar[size_t(sutun)];
    s.tur[satir] = uint8_t(Tur::Gercek);
    s.veri[satir] = std::bit_cast<uint64_t>(v);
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

void QevSatirDeposu::sonSatiriBirak()
{
    if (m_satirSayisi == 0)
        return;
    --m_satirSayisi;
    for (Sutun &s : m_sutunlar) {
        s.tur.kisalt(m_satirSayisi);
        s.veri.kisalt(m_satirSayisi);
    }
    m_havuz.kisalt(m_satirHavuzu);
    if (m_icAraliklar.size() > m_satirSayisi)
        m_icAraliklar.resize(m_satirSayisi);
}

void QevSatirDeposu::sikistir()
{
    // The room given back in place: nothing is copied.
    if (m_ic)
        m_ic->sikistir();
    m_havuz.sikistir();
    for (Sutun &s : m_sutunlar) {
        s.tur.sikistir();
        s.veri.sikistir();
    }
}
