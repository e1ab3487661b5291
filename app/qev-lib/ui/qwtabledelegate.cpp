#include "qwtabledelegate.h"

#include "qwtablemodel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

void QwTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *m = qobject_cast<const QwTableModel *>(index.model());
    const int genislik = m ? m->metinGenisligi(index.row(), index.column(), option.font) : -1;
    const QRect r = option.rect;
    // A little room is left for the kerning the sum does not take off.
    if (genislik < 0 || genislik + 2 * metinPayi + 2 > r.width() || (option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(r, Qt::white);
    painter->setPen(cizgiRengi());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // Placed as the style places a line of text: its height (whole pixels, rounded up) centred in the cell
    // above the line, the text from the cell's left edge after the margin.
    const QRect alan = r.adjusted(metinPayi, 0, -metinPayi, -1);
    const QFontMetricsF fm(option.font);
    const int y = alan.y() + (alan.height() - qCeil(fm.ascent() + fm.descent())) / 2;
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    painter->drawText(QPointF(alan.x(), y + fm.ascent()), m->metinRef(index.row(), index.column()));
}
