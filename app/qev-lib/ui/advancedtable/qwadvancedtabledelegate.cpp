/*
 * Paints one cell in layers: first the ground colour from the model, then whatever the column
 * calls for. A column with a builder shows its live component if one stands there, else a picture
 * rendered from a temporary cell; a column with a painter draws itself; the rest get the model's
 * text. Sizes come from the model, so the delegate keeps no state beyond a guarded pointer to the
 * live components.
 */
#include "qwadvancedtabledelegate.h"

#include "qwadvancedtablecell.h"
#include "qwadvancedtablemodel.h"
#include "qwadvcanlihucreler.h"

#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <memory>

void QwAdvancedTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
    const auto *model = qobject_cast<const QwAdvancedTableModel *>(index.model());
    // Under a model of another type there is no column, so the cell falls through to the plain
    // text branch; the branches that read a row run only with a column found.
    const QwCell *c = model ? model->sutun(index.column()) : nullptr;
    if (c && c->cellBuilder && m_canli && m_canli->hucre(index.row(), index.column())) {
        // The live component stands over the ground.
    } else if (c && c->cellBuilder) {
        // A builder's component is drawn as it would stand in the cell.
        std::unique_ptr<QWidget> w(new QwAdvancedTableCell(*c, model->satir(index.row())));
        w->setAttribute(Qt::WA_DontShowOnScreen);
        w->resize(option.rect.size());
        // The widget is not shown, so its layout must be run by hand or the children would not be
        // in place when rendered.
        if (QLayout *l = w->layout())
            l->activate();
        // Drawn into a picture of the cell first: the component's own children then stand
        // where its layout put them, whatever transform the view's painter carries.
        const qreal olcek = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The picture is made in device pixels: a 120 by 45 cell at ratio 2 gets 240 by 90, and
        // still covers 120 by 45 when drawn.
        QPixmap resim(option.rect.size() * olcek);
        resim.setDevicePixelRatio(olcek);
        resim.fill(Qt::transparent);
        // Leaving out the window background keeps the line's ground visible around the children.
        w->render(&resim, QPoint(), QRegion(), QWidget::DrawChildren);
        painter->drawPixmap(option.rect.topLeft(), resim);
    } else if (c && c->cellPainter) {
        // The clip covers the whole cell while the painter is handed the padded area; restore
        // lifts it before the next cell.
        painter->setClipRect(option.rect);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        const int p = QwAdvancedTableCell::dolgu;
        c->cellPainter(*painter, option.rect.adjusted(p, p, -p, -p), model->satir(index.row()));
    } else {
        const int p = QwAdvancedTableCell::dolgu;
        const QRect r = option.rect.adjusted(p, p, -p, -p);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        const QString t = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        r.width());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, t);
    }
    painter->restore();
}

QSize QwAdvancedTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return index.data(Qt::SizeHintRole).toSize();
}
