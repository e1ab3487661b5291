/*
 * Shows a tree of groups as painted title lines. The layout pass walks the tree depth first and
 * writes the lines under open groups into one flat list, and painting, hit testing, hover and
 * keyboard focus all work on places in that list. Opening a group for the first time asks the
 * source for its subgroups or its row box, then lays everything out again. Each layout ends by
 * showing the title components near the sight, which may make new ones and start another layout
 * when a height differs. Places in the list hold only until the next layout, so whatever must
 * survive one is kept as a group pointer.
 */
#include "qwadvgrupgovdesi.h"

#include "ui/qwekranikonu.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QTransform>
#include <algorithm>

namespace {

constexpr int kDikeyBosluk = 4; // above and below the title line's content
constexpr int kAralik = 6;      // between the arrow, the title and the count
const QColor kOkRengi(0x42, 0x42, 0x42);
const QColor kAyracRengi(0xE0, 0xE0, 0xE0);

// The sizes of the line's parts as the style gives them to a real arrow button and a thin
// line; read once.
struct Olculer
{
    QSize ok;
    QSize ikon;
    int ayrac = 3;
};

// Built at the first call and not at load time, because widgets can be made only once the
// application object exists.
const Olculer &olculer()
{
    static const Olculer o = [] {
        QToolButton b;
        b.setAutoRaise(true);
        b.setIcon(QwEkranIkonu::ikon(QStringLiteral("expand"), kOkRengi, 20));
        QFrame f;
        f.setFrameShape(QFrame::HLine);
        return Olculer{b.sizeHint(), b.iconSize(), f.sizeHint().height()};
    }();
    return o;
}

// The open arrow is the closed one mirrored top to bottom, so one icon serves both states.
QIcon okIkonu(bool acik)
{
    const QIcon kapali = QwEkranIkonu::ikon(QStringLiteral("expand"), kOkRengi, 20);
    if (!acik)
        return kapali;
    return QIcon(kapali.pixmap(20, 20).transformed(QTransform().scale(1, -1)));
}

} // namespace

QwAdvGrupGovdesi::QwAdvGrupGovdesi(Kaynak kaynak, std::vector<QwAdvGrup> gruplar, QWidget *parent)
    : QWidget(parent), m_kaynak(std::move(kaynak)), m_gruplar(std::move(gruplar))
{
    setObjectName(QStringLiteral("grupGovdesi"));
    // Without tracking, moves arrive only while a button is held, and the arrow's hover and the
    // link's cursor need the others too.
    setMouseTracking(true);
    // Tab reaches the body, but a click on a line leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The bold font must be ready before bilesenleriAl, which may already measure a title with it.
    m_kalin = font();
    m_kalin.setBold(true);
    m_ust = parent;
    if (m_ust)
        m_ust->installEventFilter(this);
    bilesenleriAl(m_gruplar);
    yerlestir();
}

// Takes over the components that came ready with the groups. The filter on each brings its mouse
// releases to eventFilter, where they open or close the line.
void QwAdvGrupGovdesi::bilesenleriAl(std::vector<QwAdvGrup> &gruplar)
{
    for (QwAdvGrup &g : gruplar)
        if (g.baslikBileseni) {
            g.baslikBileseni->setParent(this);
            g.baslikBileseni->installEventFilter(this);
        }
    // The first title of a depth is made at once: the lines not made yet stand as high.
    for (QwAdvGrup &g : gruplar)
        if (!g.baslikBileseni && g.baslikYapici) {
            // A depth that already has a height needs no sample, so opening a second group of the
            // same depth makes no title here.
            if (size_t(g.derinlik) >= m_tahmin.size() || m_tahmin[size_t(g.derinlik)] <= 0)
                baslikYap(g);
            break;
        }
}

// The maker is moved out and cleared before it runs, so it runs once for a line even when it gives
// no component; such a line is then painted from the group's own parts.
bool QwAdvGrupGovdesi::baslikYap(QwAdvGrup &g)
{
    if (!g.baslikYapici)
        return false;
    const auto yap = std::move(g.baslikYapici);
    g.baslikYapici = nullptr;
    QWidget *b = yap(g);
    if (!b)
        return false;
    g.baslikBileseni = b;
    // setParent leaves the component hidden; basliklariGoster shows it when its line is in sight.
    b->setParent(this);
    b->installEventFilter(this);
    if (size_t(g.derinlik) >= m_tahmin.size())
        m_tahmin.resize(size_t(g.derinlik) + 1, 0);
    // Only the first title of a depth sets the estimate. The component is already in place here,
    // so satirYuksekligi measures it and does not read the estimate back.
    if (m_tahmin[size_t(g.derinlik)] <= 0)
        m_tahmin[size_t(g.derinlik)] = satirYuksekligi(g);
    return true;
}

// The tallest of arrow, bold text and title component, plus the space above and below. With an
// arrow of 24, text of 16 and a title asking 30, the line is 30 + 8 = 38 high; a title limited to
// 20 leaves the arrow to decide, 24 + 8 = 32.
int QwAdvGrupGovdesi::satirYuksekligi(const QwAdvGrup &g) const
{
    if (!g.baslikBileseni && g.baslikYapici && size_t(g.derinlik) < m_tahmin.size() && m_tahmin[size_t(g.derinlik)] > 0)
        return m_tahmin[size_t(g.derinlik)];
    int h = std::max(olculer().ok.height(), QFontMetrics(m_kalin).height());
    if (g.baslikBileseni) {
        const QWidget *b = g.baslikBileseni;
        h = std::max(h, std::clamp(b->sizeHint().height(), b->minimumHeight(), b->maximumHeight()));
    }
    return h + 2 * kDikeyBosluk;
}

// The title gets what is left between arrow and count. At width 400, depth 1, an arrow 24 wide and
// a count 30 wide, it starts at 16 + 24 + 6 = 46 and ends at 400 - 12 - 30 - 6 = 352, so it is 306
// wide. A body too narrow gives width 0, not a negative one.
QRect QwAdvGrupGovdesi::baslikGeometrisi(const QwAdvGrup &g, int y, int h) const
{
    const int x = solBosluk(g.derinlik) + olculer().ok.width() + kAralik;
    const int sag = width() - sagBosluk - QFontMetrics(m_kalin).horizontalAdvance(sayiMetni(g)) - kAralik;
    return QRect(x, y + kDikeyBosluk, std::max(0, sag - x), h - 2 * kDikeyBosluk);
}

void QwAdvGrupGovdesi::yerlestir()
{
    m_cizgiler.clear();
    int y = 0;
    yerlestir(m_gruplar, y, true);
    m_yukseklik = y;
    // This can grow the body at once and come back here through resizeEvent. The list is complete
    // by now, so the inner pass may rebuild it.
    setMinimumHeight(m_yukseklik);
    updateGeometry();
    basliklariGoster();
    update();
}

QRect QwAdvGrupGovdesi::gorunenAlan() const
{
    // In a scroll area the body is the viewport's child, moved as it scrolls.
    const QWidget *ust = parentWidget();
    if (!ust)
        return rect();
    // With the body at y -500 in a viewport 300 high, the part in sight is 500 to 799 in the
    // body's own coordinates.
    return rect().intersected(QRect(-pos(), ust->size()));
}

void QwAdvGrupGovdesi::basliklariGoster()
{
    // Only the title components of the lines in sight are shown (and made when they first
    // come in sight): thousands of shown siblings make every move and paint of one of them
    // cost a pass over all the others. Before the body stands in its view nothing is made.
    if (m_gosteriyor)
        return;
    // A nested call returns at once: its layout would clear m_cizgiler while the loop below walks
    // it.
    m_gosteriyor = true;
    bool yeniden = false;
    // Titles are made 200 pixels ahead of the sight on both sides, so a sight of 500 to 799 covers
    // the lines touching 300 to 999.
    const QRect alan = gorunenAlan().adjusted(0, -200, 0, 200);
    for (const Cizgi &c : m_cizgiler) {
        QwAdvGrup &g = *c.grup;
        const bool gorunur = c.y + c.yukseklik >= alan.top() && c.y <= alan.bottom();
        if (gorunur && !g.baslikBileseni && g.baslikYapici && parentWidget() && baslikYap(g)) {
            g.baslikBileseni->setGeometry(baslikGeometrisi(g, c.y, c.yukseklik));
            yeniden = yeniden || satirYuksekligi(g) != c.yukseklik;
        }
        // isVisibleTo tells whether the title would show with the body, so the comparison also
        // holds while the body itself is hidden.
        if (QWidget *b = g.baslikBileseni)
            if (gorunur != b->isVisibleTo(this))
                b->setVisible(gorunur);
    }
    // Cleared before the new layout, which calls this method again for lines that moved into
    // sight. The repeats come to an end because each one has used up at least one maker.
    m_gosteriyor = false;
    // A title of another height than its line was given moves the lines under it.
    if (yeniden)
        yerlestir();
}

// Scrolling moves the body inside its viewport, so this is where lines scrolled into sight get
// their titles.
void QwAdvGrupGovdesi::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    basliklariGoster();
}

void QwAdvGrupGovdesi::yerlestir(std::vector<QwAdvGrup> &gruplar, int &y, bool gorunur)
{
    if (!gorunur) {
        gizle(gruplar);
        return;
    }
    const int w = width();
    for (QwAdvGrup &g : gruplar) {
        const int h = satirYuksekligi(g);
        // The list points into the group vectors, so a vector that is refilled must be followed by
        // a new layout before the list is used.
        m_cizgiler.push_back({&g, y, h});
        if (g.baslikBileseni)
            g.baslikBileseni->setGeometry(baslikGeometrisi(g, y, h));
        y += h + olculer().ayrac;
        if (g.kutu) {
            if (g.acik) {
                QWidget *k = g.kutu;
                // The box gets its own wished height within its limits, since the body does no
                // scrolling inside a group.
                const int kh = std::clamp(k->sizeHint().height(), k->minimumHeight(), k->maximumHeight());
                k->setGeometry(0, y, std::min(w, k->maximumWidth()), kh);
                k->show();
                y += kh;
            } else {
                g.kutu->hide();
            }
        }
        yerlestir(g.altGruplar, y, g.acik);
    }
}

// Hides a whole subtree but leaves every acik as it was, so opening the parent again brings back
// the levels that were open under it.
void QwAdvGrupGovdesi::gizle(std::vector<QwAdvGrup> &gruplar)
{
    for (QwAdvGrup &g : gruplar) {
        if (g.baslikBileseni)
            g.baslikBileseni->hide();
        if (g.kutu)
            g.kutu->hide();
        gizle(g.altGruplar);
    }
}

// The pointers lead into the body's own tree and must not be used after the body is gone.
std::vector<const QwAdvGrup *> QwAdvGrupGovdesi::gorunenGruplar() const
{
    std::vector<const QwAdvGrup *> t;
    t.reserve(m_cizgiler.size());
    for (const Cizgi &c : m_cizgiler)
        t.push_back(c.grup);
    return t;
}

// Gives -1 for a group under a closed line, which the area methods turn into an empty rectangle.
int QwAdvGrupGovdesi::cizgiYeri(const QwAdvGrup *grup) const
{
    for (size_t i = 0; i < m_cizgiler.size(); ++i)
        if (m_cizgiler[i].grup == grup)
            return int(i);
    return -1;
}

int QwAdvGrupGovdesi::cizgiAt(const QPoint &p) const
{
    // The lines are in order of their place: the last one starting above the point.
    const auto it = std::upper_bound(m_cizgiler.begin(), m_cizgiler.end(), p.y(),
                                     [](int y, const Cizgi &c) { return y < c.y; });
    if (it == m_cizgiler.begin())
        return -1;
    const Cizgi &c = *(it - 1);
    return p.y() < c.y + c.yukseklik && p.x() >= 0 && p.x() < width() ? int(it - 1 - m_cizgiler.begin()) : -1;
}

QRect QwAdvGrupGovdesi::satirAlani(const QwAdvGrup *grup) const
{
    const int i = cizgiYeri(grup);
    if (i < 0)
        return {};
    return QRect(0, m_cizgiler[size_t(i)].y, width(), m_cizgiler[size_t(i)].yukseklik);
}

QRect QwAdvGrupGovdesi::okAlani(const QwAdvGrup *grup) const
{
    const int i = cizgiYeri(grup);
    if (i < 0)
        return {};
    const Cizgi &c = m_cizgiler[size_t(i)];
    const QSize ok = olculer().ok;
    return QRect(QPoint(solBosluk(grup->derinlik), c.y + (c.yukseklik - ok.height()) / 2), ok);
}

QRect QwAdvGrupGovdesi::sayiAlani(const QwAdvGrup *grup) const
{
    const int i = cizgiYeri(grup);
    if (i < 0)
        return {};
    const Cizgi &c = m_cizgiler[size_t(i)];
    const int w = QFontMetrics(m_kalin).horizontalAdvance(sayiMetni(*grup));
    return QRect(width() - sagBosluk - w, c.y + kDikeyBosluk, w, c.yukseklik - 2 * kDikeyBosluk);
}

// Empty while a title component stands or is still to be made, because only drawn titles have a
// link. With the count starting at 358 and a link 50 wide, it starts at 358 - 12 - 50 = 296.
QRect QwAdvGrupGovdesi::baglantiAlani(const QwAdvGrup *grup) const
{
    const QRect sayi = sayiAlani(grup);
    if (sayi.isNull() || grup->baglanti.isEmpty() || grup->baslikBileseni || grup->baslikYapici)
        return {};
    const int w = QFontMetrics(m_kalin).horizontalAdvance(grup->baglanti);
    return QRect(sayi.left() - 2 * kAralik - w, sayi.top(), w, sayi.height());
}

// On true the callers return without touching a member again, since the action may have deleted
// the body.
bool QwAdvGrupGovdesi::baglantiyiCalistir(const QwAdvGrup *grup)
{
    if (!grup || !grup->baglantiEylemi || baglantiAlani(grup).isNull())
        return false;
    // The action may give the table new rows, and so delete this body: it runs as a copy.
    const auto eylem = grup->baglantiEylemi;
    eylem();
    return true;
}

void QwAdvGrupGovdesi::setAcik(const QwAdvGrup *grup, bool acik)
{
    if (!grup)
        return;
    auto *g = const_cast<QwAdvGrup *>(grup); // one of this body's own groups
    // The contents are asked for once. Closing only hides them, so a later opening finds the same
    // box and subgroups.
    if (acik && !g->kuruldu) {
        g->kuruldu = true;
        if (g->yaprak) {
            if (m_kaynak.satirKutusu)
                g->kutu = m_kaynak.satirKutusu(g->satirlar);
            if (g->kutu)
                g->kutu->setParent(this);
        } else if (m_kaynak.altGruplar) {
            g->altGruplar = m_kaynak.altGruplar(g->satirlar, g->derinlik + 1);
            bilesenleriAl(g->altGruplar);
        }
    }
    g->acik = acik;
    // The focus stays on its line (on this one when its line closed under it); the mouse
    // finds its line again at its next move.
    const QwAdvGrup *odak = m_odak >= 0 && size_t(m_odak) < m_cizgiler.size() ? m_cizgiler[size_t(m_odak)].grup : nullptr;
    yerlestir();
    m_uzerinde = -1;
    if (odak) {
        m_odak = cizgiYeri(odak);
        if (m_odak < 0)
            m_odak = cizgiYeri(g);
    }
}

// The width hint is the present width, so the body asks for height only and takes the width its
// view gives it.
QSize QwAdvGrupGovdesi::sizeHint() const { return QSize(width(), m_yukseklik); }
QSize QwAdvGrupGovdesi::minimumSizeHint() const { return QSize(0, m_yukseklik); }

void QwAdvGrupGovdesi::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect alan = e->rect();
    const int w = width();
    const Olculer &o = olculer();
    for (size_t i = 0; i < m_cizgiler.size(); ++i) {
        const Cizgi &c = m_cizgiler[i];
        if (c.y > alan.bottom())
            break;
        // The separator is counted in, so a repaint that touches only the thin line still draws
        // it.
        if (c.y + c.yukseklik + o.ayrac < alan.top())
            continue;
        const QwAdvGrup &g = *c.grup;
        // The arrow, drawn by the style as an auto-raised tool button.
        QStyleOptionToolButton ok;
        ok.initFrom(this);
        ok.rect = okAlani(&g);
        ok.icon = okIkonu(g.acik);
        ok.iconSize = o.ikon;
        ok.subControls = QStyle::SC_ToolButton;
        ok.activeSubControls = QStyle::SC_None;
        ok.features = QStyleOptionToolButton::None;
        ok.toolButtonStyle = Qt::ToolButtonIconOnly;
        ok.arrowType = Qt::NoArrow;
        // initFrom brought the state of the whole body; it is replaced because hover and focus
        // belong to a single line.
        ok.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
        ok.state.setFlag(QStyle::State_HasFocus, hasFocus() && int(i) == m_odak);
        if (int(i) == m_uzerinde) {
            ok.state |= QStyle::State_MouseOver | QStyle::State_Raised;
            ok.activeSubControls = QStyle::SC_ToolButton;
        }
        style()->drawComplexControl(QStyle::CC_ToolButton, &ok, &p, this);
        if (ok.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect f;
            f.initFrom(this);
            f.rect = ok.rect.adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
        }

        p.setFont(m_kalin);
        const QRect sayi = sayiAlani(&g);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(sayi, Qt::AlignLeft | Qt::AlignVCenter, sayiMetni(g));
        // A line whose title is a component, made or not, gets only its arrow, count and separator
        // painted.
        if (!g.baslikBileseni && !g.baslikYapici) {
            int x = ok.rect.right() + 1 + kAralik;
            if (!g.ikon.isNull()) {
                const QRect ikon(QPoint(x, c.y + (c.yukseklik - o.ikon.height()) / 2), o.ikon);
                g.ikon.paint(&p, ikon);
                x = ikon.right() + 1 + kAralik;
            }
            // The rest is shared out from the right, so the title gets what link and summary
            // leave. With the count at 358, sag is 352; a link at 296 makes it 290, and a summary
            // 80 wide makes it 204. At depth 0 with a 24 wide arrow the title starts at 38 and has
            // 166.
            int sag = sayi.left() - kAralik;
            if (const QRect baglanti = baglantiAlani(&g); !baglanti.isNull()) {
                p.setPen(g.baglantiRengi.isValid() ? g.baglantiRengi : palette().color(QPalette::Link));
                p.drawText(baglanti, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, g.baglanti);
                sag = baglanti.left() - kAralik;
            }
            // The clips set below must not last, or they would cut off the separator and the lines
            // after this one.
            p.save();
            if (!g.ozet.isEmpty()) {
                QFont f = font();
                f.setWeight(QFont::Weight(g.ozetKalinligi));
                p.setFont(f);
                p.setPen(palette().color(QPalette::WindowText));
                const int ow = std::min(std::max(0, sag - x), QFontMetrics(f).horizontalAdvance(g.ozet));
                const QRect oz(sag - ow, sayi.top(), ow, sayi.height());
                p.setClipRect(oz);
                p.drawText(oz, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, g.ozet);
                sag = oz.left() - kAralik;
            }
            if (g.baslikKalin) {
                p.setFont(m_kalin);
                p.setPen(Qt::black);
            } else {
                p.setFont(font());
                p.setPen(palette().color(QPalette::WindowText));
            }
            const QRect r(x, sayi.top(), std::max(0, sag - x), sayi.height());
            p.setClipRect(r);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, g.baslik);
            p.restore();
        }
        // The thin line under the title line.
        p.setPen(kAyracRengi);
        // The middle of the separator's space: for a line ending at 38 and a height of 3 it is 38
        // + 1 = 39.
        const int ay = c.y + c.yukseklik + o.ayrac / 2;
        p.drawLine(0, ay, w - 1, ay);
    }
}

// Accepting the press makes the body receive the release that opens the line; a press beside the
// lines goes on to the parent.
void QwAdvGrupGovdesi::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && cizgiAt(e->position().toPoint()) >= 0) {
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void QwAdvGrupGovdesi::mouseReleaseEvent(QMouseEvent *e)
{
    const int i = e->button() == Qt::LeftButton ? cizgiAt(e->position().toPoint()) : -1;
    if (i < 0) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const QwAdvGrup *g = m_cizgiler[size_t(i)].grup;
    // The link is tried first; a link without an action falls through and the release opens or
    // closes the line.
    if (baglantiAlani(g).contains(e->position().toPoint()) && baglantiyiCalistir(g))
        return;
    setAcik(g, !g->acik);
}

void QwAdvGrupGovdesi::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const int i = cizgiAt(p);
    // Only the arrow lights up, not the whole line, and a repaint is asked for only when the arrow
    // under the mouse changes.
    const int yeni = i >= 0 && okAlani(m_cizgiler[size_t(i)].grup).contains(p) ? i : -1;
    if (yeni != m_uzerinde) {
        m_uzerinde = yeni;
        update();
    }
    // A link shows the hand, as a button would.
    const bool baglanti = i >= 0 && baglantiAlani(m_cizgiler[size_t(i)].grup).contains(p);
    if (baglanti != (cursor().shape() == Qt::PointingHandCursor)) {
        if (baglanti)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    QWidget::mouseMoveEvent(e);
}

void QwAdvGrupGovdesi::leaveEvent(QEvent *e)
{
    if (m_uzerinde >= 0) {
        m_uzerinde = -1;
        update();
    }
    QWidget::leaveEvent(e);
}

void QwAdvGrupGovdesi::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_uzerinde = -1;
    // The width sets the right end of the titles and the width of the boxes, so both are placed
    // anew.
    yerlestir();
}

void QwAdvGrupGovdesi::odakla(int cizgi)
{
    m_odak = cizgi;
    if (cizgi >= 0 && size_t(cizgi) < m_cizgiler.size()) {
        // Brought into the scrolled view, as a focused component is.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *a = qobject_cast<QScrollArea *>(w)) {
                const Cizgi &c = m_cizgiler[size_t(cizgi)];
                a->ensureVisible(0, c.y + c.yukseklik / 2, 0, c.yukseklik / 2 + 2);
                break;
            }
    }
    update();
}

void QwAdvGrupGovdesi::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && m_odak >= 0 && size_t(m_odak) < m_cizgiler.size()) {
        const QwAdvGrup *g = m_cizgiler[size_t(m_odak)].grup;
        setAcik(g, !g->acik);
        return;
    }
    // Enter on a line without a link goes on to the base class and leaves the line as it is.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_odak >= 0 && size_t(m_odak) < m_cizgiler.size()
        && baglantiyiCalistir(m_cizgiler[size_t(m_odak)].grup))
        return;
    QWidget::keyPressEvent(e);
}

// Tab enters at the first line and Shift+Tab at the last. Focus that returns for another reason,
// such as the window becoming active, stays on its old line if that place still exists.
void QwAdvGrupGovdesi::focusInEvent(QFocusEvent *e)
{
    if (m_cizgiler.empty())
        m_odak = -1;
    else if (e->reason() == Qt::BacktabFocusReason)
        m_odak = int(m_cizgiler.size()) - 1;
    else if (e->reason() == Qt::TabFocusReason || m_odak < 0 || size_t(m_odak) >= m_cizgiler.size())
        m_odak = 0;
    odakla(m_odak);
    QWidget::focusInEvent(e);
}

void QwAdvGrupGovdesi::focusOutEvent(QFocusEvent *e)
{
    // m_odak is kept; the repaint only takes the focus mark away.
    update();
    QWidget::focusOutEvent(e);
}

bool QwAdvGrupGovdesi::focusNextPrevChild(bool next)
{
    // Asked by the children too (they pass Tab up): only this body's own focus moves lines.
    if (window()->focusWidget() == this) {
        // With three lines and the focus on place 2, Tab gives 3, which is outside the list, so
        // the focus leaves the lines; Shift+Tab leaves from place 0 in the same way.
        const int yeni = m_odak + (next ? 1 : -1);
        if (yeni >= 0 && size_t(yeni) < m_cizgiler.size()) {
            odakla(yeni);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

bool QwAdvGrupGovdesi::event(QEvent *e)
{
    // The view the body stands in: its growing brings more lines in sight.
    if (e->type() == QEvent::ParentChange) {
        if (m_ust)
            m_ust->removeEventFilter(this);
        // Putting the body into a scroll area changes its parent, so the filter moves from the old
        // parent to the new one.
        m_ust = parentWidget();
        if (m_ust)
            m_ust->installEventFilter(this);
        basliklariGoster();
    }
    return QWidget::event(e);
}

bool QwAdvGrupGovdesi::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_ust) {
        if (e->type() == QEvent::Resize)
            basliklariGoster();
        return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
        for (const Cizgi &c : m_cizgiler)
            if (c.grup->baslikBileseni == o) {
                // setAcik rebuilds the list this loop walks, so the method must return right after
                // it.
                setAcik(c.grup, !c.grup->acik);
                return true;
            }
    return QWidget::eventFilter(o, e);
}
