#pragma once
// Draws the cells of the simple keyed table. A text that fits its cell on one line (known
// from the sum of its characters' advances, kept with the texts) is drawn straight: the
// white cell, its bottom line and the text left and centred, as the table's style draws
// them, each text laid out once while it stays in sight. Any other cell (a text too wide,
// which the style wraps and cuts, or a cell of rows whose texts were not made beforehand)
// is drawn by the style itself.
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class QwTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The space the style leaves on either side of a cell's text.
    static constexpr int metinPayi = 3;
    // The colour of the line under each row.
    static QColor cizgiRengi() { return QColor(0xE0, 0xE0, 0xE0); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    mutable QHash<QString, QStaticText> m_hazir; // laid-out texts, in m_hazirYazi
    mutable QFont m_hazirYazi;
};
