#pragma once
// The grouped body of the advanced table: the groups one under another, each a title line
// (the arrow at its start, the title in bold, "# " and the count at its end, a thin line
// under it) inset 8 × (depth + 1) and 12 from the right, collapsed at first. A press on a
// line (or Space on the focused line) opens or closes it; an opened group shows the groups
// of the next grouping column under it, or, for the last column, its rows in a box.
//
// The lines are painted rather than made of components each, so a grouping of hundreds of
// values costs the pass over the rows and not hundreds of components. Real components are
// only the title a column's title builder made (placed in its line, and shown while its line
// is in sight; a release on it opens and closes the line as on the line itself) and the row
// boxes of opened groups. A title the body draws itself may carry an icon before it and a
// link before the count (a press on the link runs its action, as Enter on the focused line
// does; a press elsewhere opens and closes the line). A title is made when its line first comes in sight (a report of
// thousands of batches makes the few titles shown, not thousands): a line not made yet
// stands as high as the first title made at its depth, and the lines move when a title
// made later is of another height. Tab and Shift+Tab go from line to line as they went
// from arrow to arrow.
#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

// One group line and what is under it.
struct QwAdvGrup
{
    QString baslik;                   // drawn in bold when no title component is given
    QString anahtar;                  // the value the rows share, as text ("null" when missing)
    QPointer<QWidget> baslikBileseni; // the title builder's component (the body takes it)
    // Makes the title component when the line first comes in sight (the body takes it).
    // It may give no component and set the parts the body draws instead.
    std::function<QWidget *(QwAdvGrup &)> baslikYapici;
    // A drawn title's icon and link (none: the title alone).
    QIcon ikon;
    QString baglanti;
    QColor baglantiRengi;
    std::function<void()> baglantiEylemi;
    // A drawn summary at the right end, and whether the title is bold.
    QString ozet;
    int ozetKalinligi = 600;
    bool baslikKalin = true;
    int sayi = 0;
    int derinlik = 0;
    bool yaprak = false;              // its rows are shown, not further groups
    std::vector<int> satirlar;        // places in the caller's list, in order
    bool acik = false;
    // Made at the first opening.
    bool kuruldu = false;
    std::vector<QwAdvGrup> altGruplar;
    QPointer<QWidget> kutu;
};

class QwAdvGrupGovdesi : public QWidget
{
    Q_OBJECT
public:
    struct Kaynak
    {
        // The groups of the rows by the grouping column of the depth.
        std::function<std::vector<QwAdvGrup>(const std::vector<int> &satirlar, int derinlik)> altGruplar;
        // The box of a last-level group's rows (the body takes it).
        std::function<QWidget *(const std::vector<int> &satirlar)> satirKutusu;
    };

    static constexpr int sagBosluk = 12;
    static int solBosluk(int derinlik) { return 8 * (derinlik + 1); }

    QwAdvGrupGovdesi(Kaynak kaynak, std::vector<QwAdvGrup> gruplar, QWidget *parent = nullptr);

    // The group lines shown (under open lines only), top to bottom.
    std::vector<const QwAdvGrup *> gorunenGruplar() const;
    // The title line of a line shown (without the thin line under it), and its arrow.
    QRect satirAlani(const QwAdvGrup *grup) const;
    QRect okAlani(const QwAdvGrup *grup) const;
    QRect sayiAlani(const QwAdvGrup *grup) const;
    // The link of a drawn title (empty when the line has none).
    QRect baglantiAlani(const QwAdvGrup *grup) const;
    const QFont &baslikYazisi() const { return m_kalin; }
    static QString sayiMetni(const QwAdvGrup &grup) { return QStringLiteral("# ") + QString::number(grup.sayi); }
    void setAcik(const QwAdvGrup *grup, bool acik);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    struct Cizgi
    {
        QwAdvGrup *grup;
        int y;
        int yukseklik; // of the title line
    };

    void bilesenleriAl(std::vector<QwAdvGrup> &gruplar);
    // Makes the line's title component with its maker; whether one was made.
    bool baslikYap(QwAdvGrup &g);
    // Where a line's title component stands, the line at y and h high.
    QRect baslikGeometrisi(const QwAdvGrup &g, int y, int h) const;
    void yerlestir();
    void yerlestir(std::vector<QwAdvGrup> &gruplar, int &y, bool gorunur);
    void gizle(std::vector<QwAdvGrup> &gruplar);
    // The part of the body in sight (its scroll area's viewport), and the title
    // components of the lines there shown, the others hidden.
    QRect gorunenAlan() const;
    void basliklariGoster();
    int satirYuksekligi(const QwAdvGrup &g) const;
    int cizgiAt(const QPoint &p) const;
    int cizgiYeri(const QwAdvGrup *grup) const;
    void odakla(int cizgi);
    // Runs the link of the line; whether it had one.
    bool baglantiyiCalistir(const QwAdvGrup *grup);

    Kaynak m_kaynak;
    std::vector<QwAdvGrup> m_gruplar;
    std::vector<Cizgi> m_cizgiler;
    int m_yukseklik = 0;
    int m_uzerinde = -1;  // the line under the mouse
    int m_odak = -1;      // the line with the keyboard focus
    QFont m_kalin;
    // The height of a line whose title is not made yet, by depth (the first title made there).
    std::vector<int> m_tahmin;
    bool m_gosteriyor = false;
    QPointer<QWidget> m_ust; // the parent watched for its size
};
