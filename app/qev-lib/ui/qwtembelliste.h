#pragma once
// A column of lines whose components are made when the lines first come in sight: the list
// knows how many lines it holds and asks for a line's component only when the line stands
// in the height its view shows (a scroll area's viewport, the window), or when Tab goes to
// it from the line before or after it (it then scrolls into view). A list of thousands of
// cards costs the cards on screen, not thousands of components. Nothing is made before the
// list is shown.
//
// The lines stand one under another, `bosluk` apart and as wide as the list, each as high
// as it asks at that width (a text that wraps makes its line higher). A line not made yet
// stands as high as the first line made, and the lines under it move when a line made
// later is of another height, the view keeping the line the user looks at (or the end of
// the list) where it stood. A made line is kept; out of sight it is hidden (thousands of
// shown siblings make every move and paint of one of them cost a pass over the others),
// unless the focus is in it. Tab goes from line to line in their order, the lines made
// later included. A list beside its view (scrolled sideways out of it) makes its lines
// once the window has been painted, so the lines in sight are painted first.
//
//     auto *l = new QwTembelListe(adet, [this](qsizetype i, QWidget *liste) { return kart(liste, i); }, 6);
//     qwListeIcerigiKoy(liste, icerik, l);
//     l->doldur(); // the cards in sight are there at once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QScrollBar;

class QwTembelListe : public QWidget
{
    Q_OBJECT
public:
    // `yap` makes the component of the line, best as a child of the list it is given (a
    // component made elsewhere is taken into the list, and takes its style anew).
    QwTembelListe(qsizetype adet, std::function<QWidget *(qsizetype, QWidget *)> yap, int bosluk = 0, QWidget *parent = nullptr);
    ~QwTembelListe() override;

    qsizetype adet() const { return qsizetype(m_satirlar.size()); }
    // The lines made so far, top to bottom.
    QList<QWidget *> yapilanlar() const;
    // The component of the line, null while it is not made.
    QWidget *satir(qsizetype i) const;

    // Lays the list out in its parent now and makes the lines in sight, for a caller that
    // reads them before the event loop turns (the list does it by itself as it is laid out,
    // shown and scrolled).
    void doldur();
    // Makes the lines in the height of the view now, also when the list stands beside it.
    void yandaysaDaYap();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;

private:
    void yerlestir();
    void yap(qsizetype i);
    int yukseklik(qsizetype i) const;
    int olc(QWidget *w) const;
    // The part of the list's height that its view shows, in its coordinates.
    QRect gorunenAlan() const;
    void izle();
    void kaydir();
    void odakSirasinaKoy(qsizetype i);

    std::function<QWidget *(qsizetype, QWidget *)> m_yap;
    int m_bosluk;
    std::vector<QWidget *> m_satirlar;
    std::vector<int> m_yukseklikler; // of the made lines at m_genislik
    // The first and last widget of a made line that Tab stops at.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_duraklar;
    int m_tahmin = 0;                // the height of a line not made yet
    int m_genislik = -1;
    int m_toplam = 0;
    int m_enGenis = 0, m_enDar = 0; // the widths the made lines ask for
    bool m_yerlestiriyor = false;
    std::vector<QPointer<QWidget>> m_izlenen; // the ancestors whose move or size changes the sight
    QWidget *m_yeniOdak = nullptr;            // the line Tab is going to, shown though out of sight
    // The view's scroll bar, and the move it owes once it has taken the list's new height:
    // by what the lines above the one in sight grew, or to the end.
    QPointer<QScrollBar> m_cubuk;
    int m_kayma = 0;
    int m_kaymaYeri = 0; // the scroll bar's value the move was reckoned at
    bool m_sondaKal = false;
    bool m_kaydiriyor = false;
    bool m_yandaDa = false;     // the lines are made though the list stands beside its view
    bool m_yandaBorclu = false; // the list stood beside its view and owes its lines
};
