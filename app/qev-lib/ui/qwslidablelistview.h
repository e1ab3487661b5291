#pragma once
// One list row that slides sideways (a mouse drag) to reveal action buttons: the start
// actions on the left, the end actions on the right; a side without actions does not
// open. An open side takes half the row's width, its buttons share it in order, each
// its icon over its label (4 apart), white on its colour, square. A button closes the
// side and calls the button action with (rows[index], its "buttonID"); a tap calls the
// tap action with rows[index] (nothing without one). Scrolling the enclosing list closes
// an open side. A right click (or the context-menu key on a row that has the focus)
// offers the same actions in a menu, for those who do not drag.
#include "classes/qevjson.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;

struct QwSlidableAction
{
    QString buttonID;
    QString label;
    QIcon icon;
    QColor color;
};

struct QwSlidableListViewSecenekler
{
    std::vector<Json> rows;
    int index = 0;
    QWidget *child = nullptr; // the row (taken)
    QList<QwSlidableAction> startActions;
    QList<QwSlidableAction> endActions;
    std::function<void(const Json &row)> onTap;
    std::function<void(const Json &row, const QString &buttonID)> onButton;
};

class QwSlidableListView : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwSlidableListViewSecenekler;
    enum class Taraf { Kapali, Bas, Son };

    explicit QwSlidableListView(Secenekler secenekler, QWidget *parent = nullptr);

    Taraf acikTaraf() const { return m_taraf; }
    void kapat();
    void ac(Taraf taraf);
    QWidget *child() const { return m_s.child; }
    const std::vector<Json> &rows() const { return m_s.rows; }
    QList<QPushButton *> startButtons() const { return m_basDugmeleri; }
    QList<QPushButton *> endButtons() const { return m_sonDugmeleri; }
    QSize sizeHint() const override;
    // As tall as its row at that width (a row of wrapping texts).
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void yerlestir();
    QPushButton *dugme(const QwSlidableAction &a);
    const Json &satir() const;

    Secenekler m_s;
    QWidget *m_kap = nullptr; // holds the row, moved sideways
    QList<QPushButton *> m_basDugmeleri;
    QList<QPushButton *> m_sonDugmeleri;
    Taraf m_taraf = Taraf::Kapali;
    int m_kayma = 0;
    bool m_basili = false;
    bool m_kaydi = false;
    QPoint m_basilan;
    int m_basKayma = 0;
};
