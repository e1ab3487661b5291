#pragma once
// A long list whose rows are painted, not built: the list holds only a count, and the
// screen paints a row when it comes into view (and tells its height). A list of thousands
// of rows costs no more to show than the rows on screen, and a new content is one reset.
//
// It does what the kit's sliding rows do: a sideways drag opens a row's start actions (on
// the left) or end actions (on the right), an open side takes half the row's width, its
// buttons share it in order, each its icon over its label, white on its colour; a button
// closes the side and calls the button action; a tap elsewhere only closes it, and
// scrolling closes it. A tap on a closed row calls the tap action with the point in the
// row. As a grid, the rows are cells of one height, as many to a line as asked. A right
// click on a row offers its actions in a menu, for those who do not drag.
//
// One widget can stand over part of a row (an editor for the tapped row only): it follows
// the row when the list scrolls, and goes when the content changes.
#include "qwslidablelistview.h"

#include <QListView>
#include <QPointer>
#include <functional>
#include <unordered_map>
#include <vector>

class QPainter;

struct QwModelListesiSecenekler
{
    // Paints the row into `alan` (the row's rectangle in the painter's coordinates).
    std::function<void(QPainter &p, const QRect &alan, int satir)> ciz;
    // The row's height at the list's width (in a list; a grid's cells share one height).
    std::function<int(int satir, int genislik)> yukseklik;
    // A tap on a closed row, with the point in the row's coordinates.
    std::function<void(int satir, const QPoint &nokta)> onTap;
    // The actions of a row's start side (bas) or end side; none: that side does not open.
    std::function<QList<QwSlidableAction>(int satir, bool bas)> eylemler;
    std::function<void(int satir, const QString &buttonID)> onButton;
    // Shown in place of the rows once a content without rows was set (an empty list, a
    // search that found nothing); the empty text shows nothing.
    QString bosNot = QString::fromUtf8("Kayıt bulunamadı.");
    // `ciz` fills its row's whole rectangle itself: the list fills only what the rows leave
    // (below the last one), so a list painted again is filled once, not twice.
    bool satirZeminiCizilir = false;
};

class QwModelListesi : public QListView
{
    Q_OBJECT
public:
    using Secenekler = QwModelListesiSecenekler;
    using Taraf = QwSlidableListView::Taraf;

    explicit QwModelListesi(Secenekler secenekler, QWidget *parent = nullptr);
    ~QwModelListesi() override;

    // A new content of this many rows (an open side and the widget over a row go).
    void setSatirSayisi(int n);
    int satirSayisi() const;
    // The rows from `ilk` to `son` (-1: the last) are painted again, with their heights.
    void satirlariYenile(int ilk = 0, int son = -1);
    // A content told by one key a row (what the row shows, e.g. a hash of its texts):
    // against the keys given last, only the rows that differ change. The rows before and
    // after the changed span stay as they are, the span's rows are painted again, and rows
    // added or dropped there are inserted or removed in place, so a list where one line
    // was added or changed lays out and paints that line, not the others. An open side or
    // the widget over a row stays unless its row changes. The first call is a new content.
    void setSatirAnahtarlari(std::vector<size_t> anahtarlar);

    // Cells of this height, `sutun` to a line; 0 columns: one row to a line.
    void setIzgara(int sutun, int hucreYuksekligi);
    int sutunSayisi() const { return m_sutun; }

    // The row's rectangle in the viewport (empty when there is no such row). Scrolls the
    // row into view when asked.
    QRect satirAlani(int satir, bool gorunsun = false);

    // ---- Sliding rows ------------------------------------------------------------------
    void ac(int satir, Taraf taraf);
    void kapat();
    int acikSatir() const { return m_acikSatir; }
    Taraf acikTaraf() const { return m_taraf; }
    QList<QwSlidableAction> acikEylemler() const { return m_eylemler; }
    // The k-th button of the open side, in the viewport; empty when none.
    QRect eylemAlani(int k) const;

    // ---- A widget over a row -----------------------------------------------------------
    // Takes `w` and places it over `alan` (in the row's coordinates) of the row; the one
    // there before goes (the same widget only moves).
    void ustuneKoy(int satir, QWidget *w, const QRect &alan);
    QWidget *ustteki() const { return m_ustteki; }
    int usttekiSatir() const { return m_ustSatir; }
    void usttekiniKaldir();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dataChanged(const QModelIndex &ilk, const QModelIndex &son, const QList<int> &roller = QList<int>()) override;
    void timerEvent(QTimerEvent *e) override;

public:
    void doItemsLayout() override;

private:
    class Model;
    class Cizici;
    friend class Cizici;
    int satirAt(const QPoint &p) const;
    void usttekiniYerlestir();
    void izgarayiOlc();
    int hucreGenisligi() const;
    // A row's height in a list (not a grid), as the screen tells it.
    int satirYuksekligi(int satir) const;
    // Whether a row of a list was laid out with another height than it has now; false for
    // a row not laid out yet.
    bool baskaYukseklikte(int satir) const;
    // The heights the last layout gave the rows of a list (-1: not laid out yet), and
    // whether a layout is under way (the heights asked for meanwhile are its own).
    std::vector<int> m_yukseklikler;
    bool m_yerlesiyor = false;
    // Where the rows of a list were painted while the view stood as it stands (its layout
    // step `m_yerlesim`, its scroll offset): a row changed in place is painted again
    // there, and after a paint of the whole view a row not among them is out of view. The
    // view's own rectangle of a row costs as much as a small paint.
    std::unordered_map<int, QRect> m_boyananlar;
    quint64 m_yerlesim = 0;
    quint64 m_boyananYerlesim = ~quint64(0);
    int m_boyananKayma = 0;
    bool m_hepsiBoyandi = false;
    void yerlesimDegisti() { ++m_yerlesim; }

    Secenekler m_s;
    Model *m_model;
    int m_sutun = 0;
    int m_hucreYuksekligi = 0;
    bool m_izgaraKuruldu = false;
    bool m_icerikKondu = false;
    // The keys of the rows (setSatirAnahtarlari); empty after setSatirSayisi.
    std::vector<size_t> m_anahtarlar;
    bool m_anahtarli = false;
    // The open side.
    int m_acikSatir = -1;
    Taraf m_taraf = Taraf::Kapali;
    QList<QwSlidableAction> m_eylemler;
    // A press in progress.
    bool m_basili = false;
    bool m_kaydi = false;
    int m_basilanSatir = -1;
    QPoint m_basilan;
    int m_surukleme = 0; // the dragged row's sideways offset while dragging
    // The widget over a row.
    QPointer<QWidget> m_ustteki;
    int m_ustSatir = -1;
    QRect m_ustAlan;
};
