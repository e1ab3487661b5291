#include "extresayfayazici.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool devam(unsigned char c) { return (c & 0xC0) == 0x80; }

// The entity of a character the escape replaces; none for the others.
std::u16string_view varlik(char16_t c)
{
    switch (c) {
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'&': return u"&amp;";
    case u'"': return u"&quot;";
    default: return {};
    }
}

// Writes the digits of n, right to left, ending before `son`; the first digit's place.
char16_t *rakamlar(char16_t *son, unsigned long long n)
{
    do {
        *--son = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    return son;
}

} // namespace

ExtreSayfaYazici::ExtreSayfaYazici(qsizetype tahmin) : m_hane(Ortak::ondalikHaneSayisi())
{
    // Reserved to the character, not grown by Qt's policy: a buffer of a large statement
    // then stays within what the allocator hands back again for the next one.
    m_kapasite = std::max<qsizetype>(tahmin, 256);
    m_metin.reserve(m_kapasite);
    m_metin.resize(m_kapasite);
    m_bas = reinterpret_cast<char16_t *>(m_metin.data());
}

char16_t *ExtreSayfaYazici::buyut(qsizetype n)
{
    m_kapasite = std::max(m_kapasite * 2, m_boy + n);
    m_metin.reserve(m_kapasite);
    m_metin.resize(m_kapasite);
    m_bas = reinterpret_cast<char16_t *>(m_metin.data());
    return m_bas + m_boy;
}

void ExtreSayfaYazici::ekle(QLatin1String metin)
{
    char16_t *o = yer(metin.size());
    for (char c : metin)
        *o++ = char16_t(static_cast<unsigned char>(c));
    m_boy += metin.size();
}

void ExtreSayfaYazici::kacisli(QStringView metin)
{
    char16_t *o = yer(metin.size() * 6);
    for (QChar q : metin) {
        const char16_t c = q.unicode();
        if (const std::u16string_view v = varlik(c); !v.empty()) {
            o = std::copy(v.begin(), v.end(), o);
        } else {
            *o++ = c;
        }
    }
    m_boy = o - m_bas;
}

void ExtreSayfaYazici::kacisli(std::string_view utf8)
{
    char16_t *o = yer(qsizetype(utf8.size()) * 6);
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *son = p + utf8.size();
    while (p < son) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if (const std::u16string_view v = varlik(c); !v.empty())
                o = std::copy(v.begin(), v.end(), o);
            else
                *o++ = c;
            ++p;
            continue;
        }
        // Two- and three-byte letters of the common plane; anything else (broken bytes,
        // surrogates, noncharacters, the planes above) is decoded as Qt decodes it.
        if (c >= 0xC2 && c <= 0xDF && son - p >= 2 && devam(p[1])) {
            *o++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if (c >= 0xE0 && c <= 0xEF && son - p >= 3 && devam(p[1]) && devam(p[2])) {
            const char16_t k = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            const bool olagan = k >= 0x800 && (k < 0xD800 || k > 0xDFFF) && !(k >= 0xFDD0 && k <= 0xFDEF) && k < 0xFFFE;
            if (olagan) {
                *o++ = k;
                p += 3;
                continue;
            }
        }
        m_boy = o - m_bas;
        kacisli(QString::fromUtf8(reinterpret_cast<const char *>(p), son - p));
        return;
    }
    m_boy = o - m_bas;
}

void ExtreSayfaYazici::kacisli(const Json &deger)
{
    if (deger.is_string())
        kacisli(std::string_view(deger.get_ref<const std::string &>()));
    else if (!deger.is_null())
        kacisli(QevAlan::duzMetin(deger));
}

void ExtreSayfaYazici::tutar(double deger)
{
    if (std::isnan(deger))
        deger = 0;
    const double x = std::fabs(deger);
    if (!std::isfinite(x) || m_hane > 15 || x >= 1e18) {
        ekle(Ortak::formatMoney(deger));
        return;
    }
    // The pattern's steps: the fraction rounded on its own, halves away from zero.
    const bool negatif = std::signbit(deger) && deger != 0;
    double tamKisim = std::floor(x);
    // The powers of ten up to 10^15 are exact doubles, as std::pow gives them.
    static constexpr double kuvvetler[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double kuvvet = kuvvetler[m_hane];
    double kalan = std::round((x - tamKisim) * kuvvet);
    if (kalan >= kuvvet) {
        tamKisim += 1;
        kalan -= kuvvet;
    }
    char16_t tam[20];
    char16_t *const tamSon = tam + 20;
    const char16_t *tamBas = rakamlar(tamSon, static_cast<unsigned long long>(tamKisim));
    const qsizetype basamak = tamSon - tamBas;
    char16_t *o = yer(1 + basamak + basamak / 3 + 1 + m_hane);
    if (negatif)
        *o++ = u'-';
    // Groups of three with '.', counted from the right.
    qsizetype ilk = basamak % 3 == 0 ? 3 : basamak % 3;
    for (qsizetype i = 0; i < basamak; ++i) {
        if (i == ilk) {
            *o++ = u'.';
            ilk += 3;
        }
        *o++ = tamBas[i];
    }
    if (m_hane > 0) {
        *o++ = u',';
        char16_t kesir[16];
        char16_t *const kesirSon = kesir + m_hane;
        const char16_t *b = rakamlar(kesirSon, static_cast<unsigned long long>(kalan));
        o = std::fill_n(o, b - kesir, u'0');
        o = std::copy(b, static_cast<const char16_t *>(kesirSon), o);
    }
    m_boy = o - m_bas;
}

void ExtreSayfaYazici::gun(QDate g)
{
    int y = 0, a = 0, d = 0;
    g.getDate(&y, &a, &d);
    if (!g.isValid() || y < 1000 || y > 9999) {
        ekle(g.toString(QStringLiteral("dd.MM.yyyy")));
        return;
    }
    char16_t *o = yer(10);
    o[0] = char16_t(u'0' + d / 10);
    o[1] = char16_t(u'0' + d % 10);
    o[2] = u'.';
    o[3] = char16_t(u'0' + a / 10);
    o[4] = char16_t(u'0' + a % 10);
    o[5] = u'.';
    o[6] = char16_t(u'0' + y / 1000);
    o[7] = char16_t(u'0' + y / 100 % 10);
    o[8] = char16_t(u'0' + y / 10 % 10);
    o[9] = char16_t(u'0' + y % 10);
    m_boy += 10;
}

QString ExtreSayfaYazici::bitir()
{
    m_metin.resize(m_boy);
    QString t = std::move(m_metin);
    m_metin = QString();
    m_bas = nullptr;
    m_boy = m_kapasite = 0;
    return t;
}
