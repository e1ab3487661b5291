#pragma once
// One header cell of the advanced table: the header text (cut with an ellipsis when it
// does not fit) and a small sort button. Pressing the cell elsewhere opens the column
// menu; dragging it carries the header text (black, size 20) to the grouping bar or the
// hidden-columns panel. The drag is the cell's own mouse handling.
#include <QFrame>

class QLabel;
class QToolButton;
class QwAdvancedTable;

class QwAdvHeaderCell : public QFrame
{
    Q_OBJECT
public:
    QwAdvHeaderCell(QwAdvancedTable *table, int column, const QString &header, QWidget *parent = nullptr);
    // The cells' look, set once on the row that holds them.
    static QString stilSayfasi()
    {
        return QStringLiteral("QFrame#QwAdvHeaderCell{border-bottom:1px solid #E0E0E0;background:white;}");
    }

    int column() const { return m_sutun; }
    QString header() const { return m_baslik; }
    QLabel *label() const { return m_etiket; }
    QToolButton *sortButton() const { return m_sirala; }
    // The sort icon's look: its colour and whether it is drawn upside down.
    void setSiralama(const QColor &renk, bool ters);
    QColor siralamaRengi() const { return m_renk; }
    bool ters() const { return m_ters; }
    bool surukleniyor() const { return m_surukleniyor; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void metniKes();

    QwAdvancedTable *m_tablo;
    int m_sutun;
    QString m_baslik;
    QLabel *m_etiket;
    QToolButton *m_sirala;
    QColor m_renk;
    bool m_ters = false;
    bool m_basili = false;
    bool m_surukleniyor = false;
    QPoint m_basilanYer;
};
