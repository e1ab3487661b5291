#include "qwmetinonbellegi.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

struct QwMetinOnbellegi::Girdi
{
    Girdi(const QString &t, const QFont &f) : gosterilen(t), duzen(t, f) {}
    QString gosterilen; // the text after cutting; empty: nothing is drawn
    QTextLayout duzen;
    bool duzenli = false; // laid out here; else drawText draws it
    qreal genislik = 0;   // its width and height as drawText lays it out
    qreal yukseklik = 0;
    int ilerleme = 0;   // an advance kept alone
    unsigned nesil = 0; // the content that last drew it
};

namespace {

constexpr int kHizalar = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask;
constexpr int kSinirYazi = 16;

// A text that drawText lays out on one line as it stands: no line breaks, tabs or
// length variants (which it changes first), no blank at either end (which it measures
// by its own rules).
bool tekSatir(const QString &t)
{
    if (t.isEmpty() || t.front().isSpace() || t.back().isSpace())
        return false;
    return std::none_of(t.begin(), t.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator ||
               u == QChar::ParagraphSeparator;
    });
}

} // namespace

QwMetinOnbellegi::QwMetinOnbellegi() = default;
QwMetinOnbellegi::~QwMetinOnbellegi() = default;

int QwMetinOnbellegi::yaziNo(const QFont &f)
{
    for (size_t i = 0; i < m_yazilar.size(); ++i)
        if (m_yazilar[i] == f)
            return int(i);
    if (m_yazilar.size() >= size_t(kSinirYazi)) {
        m_yazilar.clear();
        m_girdiler.clear();
        m_bunesil = 0;
    }
    m_yazilar.push_back(f);
    return int(m_yazilar.size() - 1);
}

void QwMetinOnbellegi::yeniIcerik()
{
    yeniIcerikBaslat();
    eskileriBirak();
}

void QwMetinOnbellegi::yeniIcerikBaslat()
{
    ++m_nesil;
    m_bunesil = 0;
}

void QwMetinOnbellegi::eskileriBirak()
{
    for (auto it = m_girdiler.begin(); it != m_girdiler.end();) {
        if (it->second->nesil + 1 < m_nesil)
            it = m_girdiler.erase(it);
        else
            ++it;
    }
}

template <typename Yap>
QwMetinOnbellegi::Girdi &QwMetinOnbellegi::girdi(Anahtar &&a, Yap &&yap)
{
    auto it = m_girdiler.find(a);
    if (it == m_girdiler.end())
        it = m_girdiler.emplace(std::move(a), yap()).first;
    Girdi &g = *it->second;
    if (g.nesil != m_nesil) {
        g.nesil = m_nesil;
        if (++m_bunesil > kSinir)
            yeniIcerik();
    }
    return g;
}

int QwMetinOnbellegi::ilerleme(const QFont &yazi, const QString &metin)
{
    return girdi(Anahtar{metin, -2, yaziNo(yazi)}, [&] {
               auto g = std::make_unique<Girdi>(QString(), yazi);
               g->ilerleme = QFontMetrics(yazi).horizontalAdvance(metin);
               return g;
           })
        .ilerleme;
}

void QwMetinOnbellegi::ciz(QPainter &p, const QRect &alan, int hiza, const QString &metin, bool kisalt)
{
    const QFont &yazi = p.font();
    const bool kendisi = (hiza & ~kHizalar) == 0 && !(hiza & Qt::AlignJustify) &&
                         p.layoutDirection() != Qt::RightToLeft && !yazi.underline() && !yazi.overline() &&
                         !yazi.strikeOut() && tekSatir(metin);
    if (!kendisi) {
        p.drawText(alan, hiza, kisalt ? QFontMetrics(yazi).elidedText(metin, Qt::ElideRight, alan.width()) : metin);
        return;
    }
    // A painter of no set direction lays out by the text's own.
    const int yaziYon = yaziNo(yazi) * 2 + (p.layoutDirection() == Qt::LayoutDirectionAuto ? 1 : 0);
    Girdi &g = girdi(Anahtar{metin, kisalt ? std::max(0, alan.width()) : -1, yaziYon}, [&] {
        QString gosterilen = metin;
        if (kisalt) {
            // Measuring a text costs as much as laying it out: a text of Latin letters that
            // would fit even if each were the font's widest is not measured.
            const QFontMetrics fm(yazi);
            const bool sigar = qint64(metin.size() + 1) * fm.maxWidth() <= alan.width() &&
                               std::all_of(metin.begin(), metin.end(),
                                           [](QChar c) { return c.unicode() < 0x0250 && c.unicode() >= 0x20; });
            if (!sigar)
                gosterilen = fm.elidedText(metin, Qt::ElideRight, alan.width());
        }
        auto g = std::make_unique<Girdi>(gosterilen, yazi);
        if (tekSatir(gosterilen)) {
            // Laid out as drawText lays out one line: in the painter's direction, not
            // wrapped, at the top.
            QTextOption o;
            o.setTextDirection(p.layoutDirection());
            o.setAlignment(Qt::AlignLeft);
            g->duzen.setTextOption(o);
            g->duzen.setCacheEnabled(true);
            g->duzen.beginLayout();
            QTextLine satir = g->duzen.createLine();
            satir.setLineWidth(0x01000000);
            satir.setPosition(QPointF(0., 0.));
            g->yukseklik = satir.ascent() + satir.descent();
            g->genislik = std::max<qreal>(0, satir.naturalTextWidth());
            g->duzenli = !g->duzen.createLine().isValid();
            g->duzen.endLayout();
        }
        return g;
    });
    if (g.gosterilen.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    if (!g.duzenli) {
        p.drawText(alan, hiza, g.gosterilen);
        return;
    }
    // Placed and clipped as drawText places one line.
    const QRectF r(alan);
    qreal dy = 0, dx = 0;
    if (hiza & Qt::AlignBottom)
        dy = r.height() - g.yukseklik;
    else if (hiza & Qt::AlignVCenter)
        dy = (r.height() - g.yukseklik) / 2;
    if (hiza & Qt::AlignRight)
        dx = r.width() - g.genislik;
    else if (hiza & Qt::AlignHCenter)
        dx = (r.width() - g.genislik) / 2;
    const bool kirp = !r.contains(QRectF(r.x() + dx, r.y() + dy, g.genislik, g.yukseklik));
    if (kirp) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    const QTextLine satir = g.duzen.lineAt(0);
    const qreal ilerleme = satir.horizontalAdvance();
    dx = 0;
    if (hiza & Qt::AlignRight)
        dx = r.width() - ilerleme;
    else if (hiza & Qt::AlignHCenter)
        dx = (r.width() - ilerleme) / 2;
    satir.draw(&p, QPointF(r.x() + dx, r.y() + dy));
    if (kirp)
        p.restore();
}
