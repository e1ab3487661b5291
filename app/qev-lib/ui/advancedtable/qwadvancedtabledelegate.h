#pragma once
// Draws the cells of the advanced table's view as the table cell does: the line's ground,
// the text padded by 8 (cut with an ellipsis), or what the column's cell builder makes.
#include <QStyledItemDelegate>

class QwAdvancedTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
