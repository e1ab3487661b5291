#include "qwtembelliste.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {

// The widgets of a line that Tab stops at, in the order of the focus chain (a line just
// put in the list: its widgets follow it in the chain).
QList<QWidget *> odakDuraklari(QWidget *satir)
{
    QList<QWidget *> t;
    QWidget *w = satir;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            t << w;
        w = w->nextInFocusChain();
    } while (w && w != satir && satir->isAncestorOf(w));
    return t;
}

} // namespace

QwTembelListe::QwTembelListe(qsizetype adet, std::function<QWidget *(qsizetype, QWidget *)> yap, int bosluk, QWidget *parent)
    : QWidget(parent), m_yap(std::move(yap)), m_bosluk(bosluk), m_satirlar(size_t(std::max<qsizetype>(adet, 0)), nullptr),
      m_yukseklikler(m_satirlar.size(), 0), m_duraklar(m_satirlar.size())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    izle();
}

QwTembelListe::~QwTembelListe()
{
    for (const QPointer<QWidget> &w : m_izlenen)
        if (w)
            w->removeEventFilter(this);
}

QList<QWidget *> QwTembelListe::yapilanlar() const
{
    QList<QWidget *> t;
    for (QWidget *w : m_satirlar)
        if (w)
            t << w;
    return t;
}

QWidget *QwTembelListe::satir(qsizetype i) const
{
    return i >= 0 && i < adet() ? m_satirlar[size_t(i)] : nullptr;
}

void QwTembelListe::doldur()
{
    QWidget *ust = parentWidget();
    // Just put in a shown parent's layout, the list is shown when the loop turns; shown
    // now, it gets its place from the layout at once (a hidden component gets none), and
    // only then are its lines made.
    if (ust && ust->isVisible() && isHidden() && !testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        m_yerlestiriyor = true;
        show();
        m_yerlestiriyor = false;
    }
    if (ust && ust->layout())
        ust->layout()->activate();
    yerlestir();
}

void QwTembelListe::yandaysaDaYap()
{
    m_yandaDa = true;
    yerlestir();
    m_yandaDa = false;
}

QSize QwTembelListe::sizeHint() const { return {m_enGenis, m_toplam}; }

QSize QwTembelListe::minimumSizeHint() const { return {m_enDar, m_toplam}; }

bool QwTembelListe::event(QEvent *e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::ParentChange) {
        izle();
    } else if (e->type() == QEvent::Show) {
        yerlestir();
    }
    return r;
}

bool QwTembelListe::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        yerlestir();
        break;
    case QEvent::ParentChange:
        izle();
        yerlestir();
        break;
    case QEvent::Paint:
        if (m_yandaBorclu) {
            m_yandaBorclu = false;
            QMetaObject::invokeMethod(this, &QwTembelListe::yandaysaDaYap, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

bool QwTembelListe::focusNextPrevChild(bool next)
{
    // Tab from the last stop of a line goes to the next line with stops, and Shift+Tab from
    // the first to the one above: such a line beyond the view is made or shown first, so
    // the focus goes there and the view scrolls to it.
    QWidget *odak = QApplication::focusWidget();
    qsizetype i = 0;
    while (i < adet() && !(m_satirlar[size_t(i)] && m_satirlar[size_t(i)]->isAncestorOf(odak)))
        ++i;
    if (i < adet() && odak == (next ? m_duraklar[size_t(i)].second : m_duraklar[size_t(i)].first)) {
        for (qsizetype k = next ? i + 1 : i - 1; k >= 0 && k < adet(); k += next ? 1 : -1) {
            if (!m_satirlar[size_t(k)])
                yap(k);
            if (m_duraklar[size_t(k)].first) {
                m_yeniOdak = m_satirlar[size_t(k)];
                yerlestir();
                break;
            }
        }
    }
    const bool r = QWidget::focusNextPrevChild(next);
    m_yeniOdak = nullptr;
    return r;
}

void QwTembelListe::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    yerlestir();
}

void QwTembelListe::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    yerlestir();
}

void QwTembelListe::izle()
{
    for (const QPointer<QWidget> &w : m_izlenen)
        if (w)
            w->removeEventFilter(this);
    m_izlenen.clear();
    QScrollBar *cubuk = nullptr;
    for (QWidget *w = isWindow() ? nullptr : parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_izlenen.emplace_back(w);
        if (auto *a = qobject_cast<QAbstractScrollArea *>(w); a && !cubuk)
            cubuk = a->verticalScrollBar();
    }
    if (cubuk == m_cubuk)
        return;
    if (m_cubuk)
        m_cubuk->disconnect(this);
    m_cubuk = cubuk;
    m_kayma = 0;
    m_sondaKal = false;
    if (!cubuk)
        return;
    // The view is moved once the scroll area has taken the list's new height.
    connect(cubuk, &QScrollBar::rangeChanged, this, &QwTembelListe::kaydir);
    // A later scroll of the user's own goes before a move still waiting.
    connect(cubuk, &QScrollBar::valueChanged, this, [this](int deger) {
        if (!m_kaydiriyor && deger != m_kaymaYeri) {
            m_kayma = 0;
            m_sondaKal = false;
        }
    });
}

void QwTembelListe::kaydir()
{
    // The move waits until the scroll bar reaches far enough (the scroll area may take the
    // new height in more than one step).
    if (!m_cubuk || (!m_sondaKal && m_kayma == 0))
        return;
    const int hedef = m_sondaKal ? m_cubuk->maximum() : m_kaymaYeri + m_kayma;
    if ((m_sondaKal && hedef <= m_kaymaYeri) || hedef > m_cubuk->maximum())
        return;
    m_kayma = 0;
    m_sondaKal = false;
    m_kaydiriyor = true;
    m_cubuk->setValue(hedef);
    m_kaydiriyor = false;
}

QRect QwTembelListe::gorunenAlan() const
{
    // Each ancestor shows the part of the list within its height; a scroll area's viewport
    // shows the part its content was scrolled to. The list's own height does not count: it
    // is what the lines made make it. Sideways the list shows what its ancestors leave of
    // its width: none when it stands beside the view.
    int ust = INT_MIN / 2, alt = INT_MAX / 2, sol = 0, sag = width() - 1, x = 0, y = 0;
    const QWidget *w = this;
    for (; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        x += w->x();
        y += w->y();
        ust = std::max(ust, -y);
        alt = std::min(alt, w->parentWidget()->height() - 1 - y);
        sol = std::max(sol, -x);
        sag = std::min(sag, w->parentWidget()->width() - 1 - x);
    }
    if (w == this) {
        const QScreen *ekran = QGuiApplication::primaryScreen();
        ust = 0;
        alt = ekran ? ekran->availableGeometry().height() - 1 : 1000;
    }
    return QRect(QPoint(sol, ust), QPoint(sag, alt));
}

int QwTembelListe::olc(QWidget *w) const
{
    int h = w->hasHeightForWidth() ? w->heightForWidth(std::max(0, width())) : -1;
    if (h < 0)
        h = w->sizeHint().height();
    return std::clamp(h, w->minimumHeight(), w->maximumHeight());
}

int QwTembelListe::yukseklik(qsizetype i) const
{
    return m_satirlar[size_t(i)] ? m_yukseklikler[size_t(i)] : m_tahmin;
}

void QwTembelListe::yap(qsizetype i)
{
    QWidget *w = m_yap ? m_yap(i, this) : nullptr;
    if (!w)
        w = new QWidget(this);
    if (w->parentWidget() != this)
        w->setParent(this);
    m_satirlar[size_t(i)] = w;
    m_yukseklikler[size_t(i)] = olc(w);
    if (m_tahmin <= 0)
        m_tahmin = m_yukseklikler[size_t(i)];
    m_enGenis = std::max(m_enGenis, w->sizeHint().width());
    m_enDar = std::max(m_enDar, w->minimumSizeHint().width());
    odakSirasinaKoy(i);
}

void QwTembelListe::odakSirasinaKoy(qsizetype i)
{
    // A line made joins the focus chain at the end of the window's; its stops go after the
    // last stop of the nearest made line above it, or right after the list when there is
    // none, so Tab keeps the lines' order whichever was made first.
    const QList<QWidget *> duraklar = odakDuraklari(m_satirlar[size_t(i)]);
    if (duraklar.isEmpty())
        return;
    m_duraklar[size_t(i)] = {duraklar.first(), duraklar.last()};
    QWidget *onceki = nullptr;
    for (qsizetype j = i - 1; j >= 0 && !onceki; --j)
        onceki = m_duraklar[size_t(j)].second;
    const Qt::FocusPolicy kendi = focusPolicy();
    if (!onceki) {
        // setTabOrder only takes widgets that Tab stops at: the list is one for this call.
        onceki = this;
        setFocusPolicy(Qt::TabFocus);
    }
    for (QWidget *d : duraklar) {
        QWidget::setTabOrder(onceki, d);
        if (onceki == this)
            setFocusPolicy(kendi);
        onceki = d;
    }
}

void QwTembelListe::yerlestir()
{
    // A line made or moved here may move or resize the list again: one pass at a time.
    // Nothing is made before the list is shown: until then its place is not known.
    if (m_yerlestiriyor || !isVisible())
        return;
    m_yerlestiriyor = true;
    const int genislik = width();
    if (genislik != m_genislik) {
        m_genislik = genislik;
        m_tahmin = 0;
        for (size_t i = 0; i < m_satirlar.size(); ++i)
            if (m_satirlar[i]) {
                m_yukseklikler[i] = olc(m_satirlar[i]);
                if (m_tahmin <= 0)
                    m_tahmin = m_yukseklikler[i];
            }
    }
    // The lines in sight are made top down: a line made moves those under it, which the
    // walk then meets at their new places. The first line gives the others' height.
    // What the user was looking at stays in its place: the first line in sight made
    // before, or the end of the list when the view stood at its end.
    const QRect alan = gorunenAlan();
    // A list beside the view makes its lines once the window has been painted (or when
    // asked): they are not in sight before the user scrolls sideways.
    const bool yapar = alan.left() <= alan.right() || m_yandaDa;
    m_yandaBorclu = false;
    const bool sondaydi = m_cubuk && m_cubuk->maximum() > 0 && m_cubuk->value() == m_cubuk->maximum();
    qsizetype capa = -1;
    int capaY = 0, y = 0;
    for (qsizetype i = 0; i < adet() && y <= alan.bottom(); ++i) {
        if (capa < 0 && m_cubuk && m_cubuk->value() > 0 && m_satirlar[size_t(i)] && y + yukseklik(i) >= alan.top()) {
            capa = i;
            capaY = y;
        }
        y += yukseklik(i) + m_bosluk;
    }
    y = 0;
    for (qsizetype i = 0; i < adet() && y <= alan.bottom(); ++i) {
        if (!m_satirlar[size_t(i)] && (m_tahmin <= 0 || y + m_tahmin >= alan.top())) {
            if (!yapar) {
                m_yandaBorclu = true;
                break;
            }
            yap(i);
        }
        if (i == capa)
            m_kayma += y - capaY;
        y += yukseklik(i) + m_bosluk;
    }
    QWidget *odak = QApplication::focusWidget();
    y = 0;
    for (qsizetype i = 0; i < adet(); ++i) {
        const int h = yukseklik(i);
        if (QWidget *w = m_satirlar[size_t(i)]) {
            const QRect r(0, y, genislik, h);
            if (w->geometry() != r)
                w->setGeometry(r);
            const bool goster = (y + h >= alan.top() && y <= alan.bottom()) || w == m_yeniOdak ||
                                (odak && (w == odak || w->isAncestorOf(odak)));
            if (goster == w->isHidden())
                w->setVisible(goster);
        }
        y += h + m_bosluk;
    }
    const int toplam = adet() > 0 ? y - m_bosluk : 0;
    m_yerlestiriyor = false;
    if (m_cubuk && (m_kayma != 0 || (sondaydi && toplam > m_toplam)))
        m_kaymaYeri = m_cubuk->value();
    if (toplam == m_toplam) {
        kaydir();
        return;
    }
    m_sondaKal = m_sondaKal || (sondaydi && toplam > m_toplam);
    m_toplam = toplam;
    updateGeometry();
}
