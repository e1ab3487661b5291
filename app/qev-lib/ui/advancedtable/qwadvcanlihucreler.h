#pragma once
// The cells of the advanced table's builder columns as live components over the lines in
// sight: a check box ticks, a button presses and a field takes typing where it is drawn.
//
//   - The components of the lines in sight (and two more above and below) stand on the
//     view's viewport at their cells; lines that leave the sight let theirs go (a line
//     whose component holds the focus keeps it until the rows change). New rows, a sort, a
//     new grouping, other columns or the rows' values changed make them again from the rows.
//   - A press, release or double click that reaches the viewport itself where a component
//     stands (as a test's click on the viewport does) is passed to the component under the
//     point, which takes the focus as a click gives it; what the component leaves (a label,
//     an empty box) goes on to the view, so a tap on it still runs the column's or the
//     table's action. A label of formatted text without links leaves its presses too.
//   - Tab walks the components (the view takes no Tab of its own).
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <unordered_map>

class QTableView;
class QWidget;
class QMouseEvent;

class QwAdvCanliHucreler : public QObject
{
    Q_OBJECT
public:
    explicit QwAdvCanliHucreler(QTableView *view);

    // The live component of a cell (null: none stands there).
    QWidget *hucre(int row, int column) const;
    // The components made so far and standing (for the tests' counts).
    int sayi() const { return int(m_hucreler.size()); }
    // Makes the components of the lines in sight now and lets the others go.
    void esitle();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void modelBagla();
    void hepsiniBirak();
    void ertele();
    bool ilet(QMouseEvent *e, QWidget *hedef);
    static quint64 anahtar(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    QTableView *m_view;
    // The viewport the filter watches, known without asking the view: the viewport is
    // deleted (and still sends its last events) while the view is half destroyed.
    QWidget *m_vp;
    QPointer<QObject> m_model;
    std::unordered_map<quint64, QPointer<QWidget>> m_hucreler;
    bool m_kirli = true;
    bool m_bekliyor = false;
    // The component a passed press went to: its release goes there too.
    QPointer<QWidget> m_basilan;
};
