#pragma once
// Draws the cells of the advanced table's view as the table cell does: the line's ground,
// the text padded by 8 (cut with an ellipsis), or, under a builder's live component, the
// ground alone (a cell with no component standing gets a picture of what the builder makes).
#include <QPointer>
#include <QStyledItemDelegate>

class QwAdvCanliHucreler;

class QwAdvancedTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    QwAdvancedTableDelegate(QwAdvCanliHucreler *canli, QObject *parent) : QStyledItemDelegate(parent), m_canli(canli) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<QwAdvCanliHucreler> m_canli;
};
