#include "qwmodellistesi.h"

#include "qwikon.h"
#include "qwkaydirmacubugu.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <utility>
#include <QStyle>
#include <QStyledItemDelegate>

// A model of nothing but a count: what a row shows is the screen's painter's business.
class QwModelListesi::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_n; }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void sayiKoy(int n)
    {
        beginResetModel();
        m_n = std::max(0, n);
        endResetModel();
    }
    // Rows [ilk, ilk + adet) put in (adet > 0) or taken out (adet < 0).
    void eklendi(int ilk, int adet)
    {
        if (adet > 0) {
            beginInsertRows({}, ilk, ilk + adet - 1);
            m_n += adet;
            endInsertRows();
        } else if (adet < 0) {
            beginRemoveRows({}, ilk, ilk - adet - 1);
            m_n += adet;
            endRemoveRows();
        }
    }
    // `boyut` false: the rows keep their heights (they are painted again, not laid out).
    void degisti(int ilk, int son, bool boyut = true)
    {
        if (m_n == 0)
            return;
        ilk = std::clamp(ilk, 0, m_n - 1);
        son = son < 0 ? m_n - 1 : std::clamp(son, ilk, m_n - 1);
        if (boyut)
            Q_EMIT dataChanged(index(ilk), index(son), {Qt::SizeHintRole, Qt::DisplayRole});
        else
            Q_EMIT dataChanged(index(ilk), index(son), {Qt::DisplayRole});
    }
    int m_n = 0;
};

class QwModelListesi::Cizici : public QStyledItemDelegate
{
public:
    explicit Cizici(QwModelListesi *l) : QStyledItemDelegate(l), m_l(l) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &ix) const override
    {
        if (m_l->m_sutun > 0)
            return QSize(m_l->hucreGenisligi(), m_l->m_hucreYuksekligi);
        const int h = m_l->satirYuksekligi(ix.row());
        if (m_l->m_yerlesiyor && ix.row() >= 0) {
            std::vector<int> &y = m_l->m_yukseklikler;
            if (size_t(ix.row()) >= y.size())
                y.resize(size_t(ix.row()) + 1, -1);
            y[size_t(ix.row())] = h;
        }
        return QSize(m_l->viewport()->width(), h);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &ix) const override
    {
        const int satir = ix.row();
        QRect alan = o.rect;
        int kayma = 0;
        if (satir == m_l->m_acikSatir)
            kayma = m_l->m_taraf == Taraf::Bas ? alan.width() / 2 : m_l->m_taraf == Taraf::Son ? -alan.width() / 2 : 0;
        else if (m_l->m_kaydi && satir == m_l->m_basilanSatir)
            kayma = m_l->m_surukleme;
        if (m_l->m_sutun == 0 && m_l->m_boyananYerlesim == m_l->m_yerlesim)
            m_l->m_boyananlar[satir] = alan;
        p->save();
        p->setClipRect(alan);
        // The body has filled its background with this very colour before its painting; a
        // row that is painted elsewhere, or over another background, fills its own.
        const QColor zemin = m_l->palette().color(QPalette::Base);
        const bool kendiDoldurur = m_l->m_s.satirZeminiCizilir && m_l->m_sutun == 0 && kayma == 0 && m_l->m_s.ciz;
        if (!kendiDoldurur && !govdeDoldurdu(p, zemin))
            p->fillRect(alan, zemin);
        if (kayma != 0 && satir == m_l->m_acikSatir) {
            for (int k = 0; k < m_l->m_eylemler.size(); ++k)
                dugmeCiz(*p, m_l->eylemAlani(k), m_l->m_eylemler[k]);
        }
        if (kayma != 0) {
            const QRect icerik = alan.translated(kayma, 0);
            p->setClipRect(icerik.intersected(alan));
            p->fillRect(icerik, m_l->palette().color(QPalette::Base));
            if (m_l->m_s.ciz)
                m_l->m_s.ciz(*p, icerik, satir);
        } else if (m_l->m_s.ciz) {
            m_l->m_s.ciz(*p, alan, satir);
        }
        p->restore();
    }

    // Whether the painter paints the body's viewport in its painting, whose background the
    // widget has filled with `zemin`, opaque, before that.
    bool govdeDoldurdu(const QPainter *p, const QColor &zemin) const
    {
        const QWidget *v = m_l->viewport();
        // With no system background Qt fills nothing; with a styled one the style paints
        // over the fill.
        if (p->device() != v || !v->autoFillBackground() || v->testAttribute(Qt::WA_OpaquePaintEvent) ||
            v->testAttribute(Qt::WA_NoSystemBackground) || v->testAttribute(Qt::WA_StyledBackground) ||
            !v->testAttribute(Qt::WA_WState_InPaintEvent) || zemin.alpha() != 255)
            return false;
        const QBrush &b = v->palette().brush(v->backgroundRole());
        return b.style() == Qt::SolidPattern && b.color() == zemin;
    }

    static void dugmeCiz(QPainter &p, const QRect &r, const QwSlidableAction &a)
    {
        if (r.isEmpty())
            return;
        p.fillRect(r, a.color);
        const QFontMetrics fm = p.fontMetrics();
        const int ikon = a.icon.isNull() ? 0 : 24;
        const int toplam = ikon + (ikon ? 4 : 0) + fm.height();
        const int y = r.center().y() - toplam / 2;
        if (ikon)
            a.icon.paint(&p, QRect(r.center().x() - ikon / 2, y, ikon, ikon));
        p.setPen(Qt::white);
        p.drawText(QRect(r.x() + 2, y + ikon + (ikon ? 4 : 0), r.width() - 4, fm.height()), Qt::AlignCenter,
                   fm.elidedText(a.label, Qt::ElideRight, r.width() - 4));
    }

private:
    QwModelListesi *m_l;
};

QwModelListesi::QwModelListesi(Secenekler secenekler, QWidget *parent)
    : QListView(parent), m_s(std::move(secenekler)), m_model(new Model(this))
{
    // Every new content repaints the bar: its track is drawn once and kept.
    setVerticalScrollBar(new QwKaydirmaCubugu(Qt::Vertical));
    setModel(m_model);
    setItemDelegate(new Cizici(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    // Rows are laid out a part at a time, so a long content shows at once and the rest
    // follows on the next turns of the event loop.
    setLayoutMode(QListView::Batched);
    setBatchSize(100);
    setAutoFillBackground(true);
    // The rows fill themselves: the body fills the rest in its painting (paintEvent).
    if (m_s.satirZeminiCizilir)
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { kapat(); });
}

QwModelListesi::~QwModelListesi() = default;

void QwModelListesi::setSatirSayisi(int n)
{
    usttekiniKaldir();
    m_acikSatir = -1;
    m_taraf = Taraf::Kapali;
    m_eylemler.clear();
    m_basili = false;
    m_kaydi = false;
    m_icerikKondu = true;
    m_anahtarli = false;
    m_anahtarlar.clear();
    m_yukseklikler.clear();
    yerlesimDegisti();
    m_model->sayiKoy(n);
    viewport()->update();
}

void QwModelListesi::setSatirAnahtarlari(std::vector<size_t> anahtarlar)
{
    if (!m_anahtarli || !m_icerikKondu || m_model->m_n != int(m_anahtarlar.size())) {
        setSatirSayisi(int(anahtarlar.size()));
        m_anahtarlar = std::move(anahtarlar);
        m_anahtarli = true;
        return;
    }
    const std::vector<size_t> &eski = m_anahtarlar;
    const size_t n1 = eski.size(), n2 = anahtarlar.size();
    size_t bas = 0;
    while (bas < n1 && bas < n2 && eski[bas] == anahtarlar[bas])
        ++bas;
    size_t son = 0;
    while (son < n1 - bas && son < n2 - bas && eski[n1 - 1 - son] == anahtarlar[n2 - 1 - son])
        ++son;
    // The changed span: [bas, n1 - son) of the old rows became [bas, n2 - son).
    const int eskiAdet = int(n1 - bas - son), yeniAdet = int(n2 - bas - son);
    m_anahtarlar = std::move(anahtarlar);
    if (eskiAdet == 0 && yeniAdet == 0)
        return;
    const int ilk = int(bas);
    const int sonEski = ilk + eskiAdet; // first old row after the span
    auto degisir = [&](int satir) { return satir >= ilk && satir < sonEski; };
    if (m_acikSatir >= 0 && (degisir(m_acikSatir) || (eskiAdet != yeniAdet && m_acikSatir >= ilk))) {
        m_acikSatir = -1;
        m_taraf = Taraf::Kapali;
        m_eylemler.clear();
    }
    if (m_ustSatir >= 0 && (degisir(m_ustSatir) || (eskiAdet != yeniAdet && m_ustSatir >= ilk)))
        usttekiniKaldir();
    m_basili = false;
    m_kaydi = false;
    const int ortak = std::min(eskiAdet, yeniAdet);
    if (yeniAdet != eskiAdet)
        yerlesimDegisti();
    // The heights laid out move with their rows; the rows put in have none yet.
    if (const size_t yer = size_t(ilk + ortak); yer < m_yukseklikler.size()) {
        if (yeniAdet > eskiAdet)
            m_yukseklikler.insert(m_yukseklikler.begin() + std::ptrdiff_t(yer), size_t(yeniAdet - eskiAdet), -1);
        else if (yeniAdet < eskiAdet)
            m_yukseklikler.erase(m_yukseklikler.begin() + std::ptrdiff_t(yer),
                                 m_yukseklikler.begin() + std::ptrdiff_t(std::min(m_yukseklikler.size(), yer + size_t(eskiAdet - yeniAdet))));
    }
    m_model->eklendi(ilk + ortak, yeniAdet - eskiAdet);
    // Rows changed in place that keep their heights are painted again where they stand, a
    // row out of view not at all; rows put in or taken out, or a height that changed, move
    // the rows after them: the view is laid out and painted again.
    bool boyut = eskiAdet != yeniAdet;
    for (int i = ilk; i < ilk + ortak && !boyut && m_sutun == 0; ++i)
        boyut = baskaYukseklikte(i);
    if (ortak > 0)
        m_model->degisti(ilk, ilk + ortak - 1, boyut);
    usttekiniYerlestir();
    if (boyut)
        viewport()->update();
}

int QwModelListesi::satirYuksekligi(int satir) const
{
    return std::max(1, m_s.yukseklik ? m_s.yukseklik(satir, viewport()->width()) : 48);
}

bool QwModelListesi::baskaYukseklikte(int satir) const
{
    // The height the last layout asked for, against the one the screen tells now (the
    // view's own rectangle of a row would take both anew at every call). A row that the
    // layout under way has not reached yet is laid out with its new height when it does.
    if (satir < 0 || size_t(satir) >= m_yukseklikler.size() || m_yukseklikler[size_t(satir)] < 0)
        return false;
    return m_yukseklikler[size_t(satir)] != satirYuksekligi(satir);
}

void QwModelListesi::doItemsLayout()
{
    yerlesimDegisti();
    const bool once = std::exchange(m_yerlesiyor, true);
    QListView::doItemsLayout();
    m_yerlesiyor = once;
}

void QwModelListesi::timerEvent(QTimerEvent *e)
{
    // The view lays a long content out a part at a time on its timer.
    yerlesimDegisti();
    const bool once = std::exchange(m_yerlesiyor, true);
    QListView::timerEvent(e);
    m_yerlesiyor = once;
}

void QwModelListesi::dataChanged(const QModelIndex &ilk, const QModelIndex &son, const QList<int> &roller)
{
    // The list view lays every row out again at any change; rows whose heights stay are
    // only painted again (one row where it stands).
    if (!roller.isEmpty() && !roller.contains(Qt::SizeHintRole)) {
        // Where they were painted, while the view stands as it did then: after a paint of
        // the whole view, a row not painted is out of view and paints nothing.
        if (m_sutun == 0 && !QAccessible::isActive() && m_hepsiBoyandi && m_boyananYerlesim == m_yerlesim && m_boyananKayma == verticalOffset() &&
            ilk.isValid() && son.isValid() && son.row() - ilk.row() < 64) {
            for (int r = ilk.row(); r <= son.row(); ++r)
                if (const auto it = m_boyananlar.find(r); it != m_boyananlar.end())
                    viewport()->update(it->second);
            return;
        }
        QAbstractItemView::dataChanged(ilk, son, roller);
        return;
    }
    yerlesimDegisti();
    QListView::dataChanged(ilk, son, roller);
}

void QwModelListesi::paintEvent(QPaintEvent *e)
{
    if (m_s.satirZeminiCizilir) {
        // What the rows of a list do not cover is filled as the body's background would be
        // (all of it for a grid, or while the rows are still being laid out).
        QRegion bos = e->region();
        if (m_sutun == 0 && m_model->m_n > 0) {
            const QRect ilk = visualRect(m_model->index(0)), son = visualRect(m_model->index(m_model->m_n - 1));
            if (ilk.isValid() && son.isValid())
                bos -= QRect(ilk.left(), ilk.top(), ilk.width(), son.bottom() - ilk.top() + 1);
        }
        if (!bos.isEmpty()) {
            QPainter p(viewport());
            const QBrush zemin = viewport()->palette().brush(viewport()->backgroundRole());
            for (const QRect &r : bos)
                p.fillRect(r, zemin);
        }
    }
    // The rows' places are written down anew for the view as it stands.
    if (m_boyananYerlesim != m_yerlesim || m_boyananKayma != verticalOffset()) {
        m_boyananlar.clear();
        m_hepsiBoyandi = false;
        m_boyananYerlesim = m_yerlesim;
        m_boyananKayma = verticalOffset();
    }
    QListView::paintEvent(e);
    if ((QRegion(viewport()->rect()) - e->region()).isEmpty())
        m_hepsiBoyandi = true;
    if (!m_icerikKondu || m_model->m_n > 0 || m_s.bosNot.isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(QColor(0x75, 0x75, 0x75));
    p.drawText(viewport()->rect().adjusted(16, 24, -16, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               m_s.bosNot);
}

void QwModelListesi::contextMenuEvent(QContextMenuEvent *e)
{
    const int satir = satirAt(e->pos());
    if (satir < 0 || !m_s.eylemler || !m_s.onButton) {
        e->ignore();
        return;
    }
    const QList<QwSlidableAction> eylemler = m_s.eylemler(satir, true) + m_s.eylemler(satir, false);
    if (eylemler.isEmpty()) {
        e->ignore();
        return;
    }
    e->accept();
    kapat();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("satirEylemleri"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QwSlidableAction &a : eylemler) {
        QAction *eylem = menu->addAction(QwIkon::renkliIkon(a.icon, 18, a.color), a.label.isEmpty() ? a.buttonID : a.label);
        eylem->setObjectName(a.buttonID);
        connect(eylem, &QAction::triggered, this, [this, satir, id = a.buttonID] {
            if (m_s.onButton && satir < satirSayisi())
                m_s.onButton(satir, id);
        });
    }
    menu->popup(e->globalPos());
}

int QwModelListesi::satirSayisi() const { return m_model->m_n; }

void QwModelListesi::satirlariYenile(int ilk, int son)
{
    yerlesimDegisti();
    m_model->degisti(ilk, son);
    usttekiniYerlestir();
}

void QwModelListesi::setIzgara(int sutun, int hucreYuksekligi)
{
    if (std::max(0, sutun) == m_sutun && (m_sutun == 0 || hucreYuksekligi == m_hucreYuksekligi) && m_izgaraKuruldu) {
        izgarayiOlc();
        return;
    }
    m_izgaraKuruldu = true;
    yerlesimDegisti();
    m_sutun = std::max(0, sutun);
    m_hucreYuksekligi = hucreYuksekligi;
    if (m_sutun > 0) {
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        izgarayiOlc();
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(false);
        setGridSize(QSize());
    }
    scheduleDelayedItemsLayout();
}

int QwModelListesi::hucreGenisligi() const
{
    // The width with the scroll bar taken off, whether it shows or not, so the columns
    // still fit once a long content brings the bar.
    const int bar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(1, (viewport()->width() - bar - 1) / std::max(1, m_sutun));
}

void QwModelListesi::izgarayiOlc()
{
    if (m_sutun > 0)
        setGridSize(QSize(hucreGenisligi(), m_hucreYuksekligi));
}

void QwModelListesi::resizeEvent(QResizeEvent *e)
{
    yerlesimDegisti();
    QListView::resizeEvent(e);
    if (m_sutun > 0)
        izgarayiOlc();
    else
        scheduleDelayedItemsLayout(); // heights follow the width
    kapat();
    usttekiniYerlestir();
}

QRect QwModelListesi::satirAlani(int satir, bool gorunsun)
{
    if (satir < 0 || satir >= satirSayisi())
        return {};
    const QModelIndex ix = m_model->index(satir);
    if (gorunsun) {
        executeDelayedItemsLayout();
        scrollTo(ix, QAbstractItemView::EnsureVisible);
    }
    return visualRect(ix);
}

int QwModelListesi::satirAt(const QPoint &p) const
{
    const QModelIndex ix = indexAt(p);
    return ix.isValid() ? ix.row() : -1;
}

// ---- Sliding rows ------------------------------------------------------------------------

void QwModelListesi::ac(int satir, Taraf taraf)
{
    QList<QwSlidableAction> eylemler;
    if (satir >= 0 && satir < satirSayisi() && taraf != Taraf::Kapali && m_s.eylemler)
        eylemler = m_s.eylemler(satir, taraf == Taraf::Bas);
    const int once = m_acikSatir;
    if (eylemler.isEmpty()) {
        m_acikSatir = -1;
        m_taraf = Taraf::Kapali;
        m_eylemler.clear();
    } else {
        m_acikSatir = satir;
        m_taraf = taraf;
        m_eylemler = eylemler;
    }
    if (once >= 0)
        update(visualRect(m_model->index(once)));
    if (m_acikSatir >= 0)
        update(visualRect(m_model->index(m_acikSatir)));
    viewport()->update();
}

void QwModelListesi::kapat()
{
    if (m_acikSatir >= 0 || m_taraf != Taraf::Kapali)
        ac(-1, Taraf::Kapali);
}

QRect QwModelListesi::eylemAlani(int k) const
{
    if (m_acikSatir < 0 || k < 0 || k >= m_eylemler.size())
        return {};
    const QRect r = visualRect(m_model->index(m_acikSatir));
    const int yarim = r.width() / 2;
    const int n = int(m_eylemler.size());
    const int x0 = m_taraf == Taraf::Bas ? r.x() : r.x() + r.width() - yarim;
    const int bas = x0 + yarim * k / n;
    const int son = x0 + yarim * (k + 1) / n;
    return QRect(bas, r.y(), son - bas, r.height());
}

void QwModelListesi::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QListView::mousePressEvent(e);
        return;
    }
    m_basili = true;
    m_kaydi = false;
    m_surukleme = 0;
    m_basilan = e->position().toPoint();
    m_basilanSatir = satirAt(m_basilan);
    e->accept();
}

void QwModelListesi::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_basili || m_basilanSatir < 0) {
        QListView::mouseMoveEvent(e);
        return;
    }
    const QPoint fark = e->position().toPoint() - m_basilan;
    if (!m_kaydi && std::abs(fark.x()) > QApplication::startDragDistance() && std::abs(fark.x()) > std::abs(fark.y()))
        m_kaydi = true;
    if (m_kaydi) {
        const QRect r = visualRect(m_model->index(m_basilanSatir));
        m_surukleme = std::clamp(fark.x(), -r.width() / 2, r.width() / 2);
        viewport()->update(r);
    }
    e->accept();
}

void QwModelListesi::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_basili) {
        QListView::mouseReleaseEvent(e);
        return;
    }
    m_basili = false;
    const QPoint nokta = e->position().toPoint();
    e->accept();
    if (m_kaydi) {
        m_kaydi = false;
        const int satir = m_basilanSatir;
        const int kayma = m_surukleme;
        m_surukleme = 0;
        const QRect r = visualRect(m_model->index(satir));
        // Past a quarter of the row the side opens; a drag back closes it.
        if (kayma > r.width() / 4)
            ac(satir, Taraf::Bas);
        else if (kayma < -r.width() / 4)
            ac(satir, Taraf::Son);
        else
            kapat();
        viewport()->update();
        return;
    }
    if (m_acikSatir >= 0) {
        for (int k = 0; k < m_eylemler.size(); ++k)
            if (eylemAlani(k).contains(nokta)) {
                const int satir = m_acikSatir;
                const QString id = m_eylemler[k].buttonID;
                kapat();
                const auto cb = m_s.onButton;
                if (cb)
                    cb(satir, id);
                return;
            }
        kapat();
        return;
    }
    const int satir = satirAt(nokta);
    if (satir < 0 || satir != m_basilanSatir)
        return;
    const QRect r = visualRect(m_model->index(satir));
    const auto cb = m_s.onTap;
    if (cb)
        cb(satir, nokta - r.topLeft());
}

void QwModelListesi::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A second click is a second tap.
    mousePressEvent(e);
}

// ---- The widget over a row ---------------------------------------------------------------

void QwModelListesi::ustuneKoy(int satir, QWidget *w, const QRect &alan)
{
    if (w && w == m_ustteki) {
        // The same widget moves to (or stays over) the row.
        m_ustSatir = satir;
        m_ustAlan = alan;
        usttekiniYerlestir();
        w->show();
        return;
    }
    usttekiniKaldir();
    if (!w)
        return;
    m_ustteki = w;
    m_ustSatir = satir;
    m_ustAlan = alan;
    w->setParent(viewport());
    usttekiniYerlestir();
    w->show();
    w->raise();
}

void QwModelListesi::usttekiniKaldir()
{
    if (m_ustteki) {
        QWidget *w = m_ustteki;
        m_ustteki = nullptr;
        w->hide();
        w->deleteLater();
    }
    m_ustSatir = -1;
}

void QwModelListesi::usttekiniYerlestir()
{
    if (!m_ustteki)
        return;
    const QRect r = visualRect(m_model->index(m_ustSatir));
    if (!r.isEmpty())
        m_ustteki->setGeometry(m_ustAlan.translated(r.topLeft()));
    m_ustteki->setVisible(!r.isEmpty());
}

void QwModelListesi::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    usttekiniYerlestir();
}
