#include "qwtabledelegate.h"

#include "qwtablemodel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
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
    // Placed as the style places a line of text: its height (whole pixels, rounded up)
    // centred in the cell above the line, the text from the cell's left edge after the margin.
    const QRect alan = r.adjusted(metinPayi, 0, -metinPayi, -1);
    const QFontMetricsF fm(option.font);
    const int y = alan.y() + (alan.height() - qCeil(fm.ascent() + fm.descent())) / 2;
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    // The texts of the rows in sight are laid out once and drawn from their glyphs while
    // they stay in sight (a sort or a tick draws many of them again).
    if (option.font != m_hazirYazi || m_hazir.size() > 4096) {
        m_hazir.clear();
        m_hazirYazi = option.font;
    }
    const QString &metin = m->metinRef(index.row(), index.column());
    auto it = m_hazir.find(metin);
    if (it == m_hazir.end()) {
        QStaticText st(metin);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), option.font);
        it = m_hazir.insert(metin, st);
    }
    painter->drawStaticText(QPointF(alan.x(), y), *it);
}
