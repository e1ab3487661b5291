/*
 * Shows one column title as a bold label with a sort button, and turns a left press on the cell
 * into either a menu or a drag. The press notes its place, movement past the drag distance makes
 * it a drag shown through the table, and the release drops the column or opens its menu. Sorting,
 * dropping and the menu are all handed to the table.
 */
#include "qwadvheadercell.h"

#include "qwadvancedtable.h"
#include "ui/qwekranikonu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTransform>

QwAdvHeaderCell::QwAdvHeaderCell(QwAdvancedTable *table, int column, const QString &header, QWidget *parent)
    : QFrame(parent), m_tablo(table), m_sutun(column), m_baslik(header)
{
    // Its look comes from the header row's style sheet (`stilSayfasi`), read once for all cells.
    setObjectName(QStringLiteral("QwAdvHeaderCell"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(8, 0, 4, 0);
    l->setSpacing(2);
    m_etiket = new QLabel(header);
    m_etiket->setMinimumWidth(0);
    // Ignored lets the column become narrower than the text; metniKes then shortens what is shown.
    m_etiket->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = m_etiket->font();
    f.setBold(true);
    m_etiket->setFont(f);
    l->addWidget(m_etiket, 1);
    m_sirala = new QToolButton;
    m_sirala->setObjectName(QStringLiteral("sirala"));
    m_sirala->setToolTip(QString::fromUtf8("Sırala"));
    m_sirala->setAutoRaise(true);
    m_sirala->setIconSize(QSize(16, 16));
    l->addWidget(m_sirala);
    setSiralama(Qt::gray, false);
    m_sirala->setVisible(!m_tablo->sade());
    connect(m_sirala, &QToolButton::clicked, this, [this] {
        // The field is looked up at the click by the column's place, not stored in the cell.
        const QString alan = m_tablo->columns()->at(size_t(m_sutun)).dataField;
        m_tablo->setTBSort(alan);
    });
}

void QwAdvHeaderCell::setSiralama(const QColor &renk, bool ters)
{
    m_renk = renk;
    m_ters = ters;
    QPixmap pm = QwEkranIkonu::ikon(QStringLiteral("sort"), renk, 16).pixmap(16, 16);
    // The reversed order uses the same picture mirrored top to bottom.
    if (ters)
        pm = pm.transformed(QTransform().scale(1, -1));
    m_sirala->setIcon(QIcon(pm));
}

void QwAdvHeaderCell::metniKes()
{
    // Cut from the full title and not from the text shown, so a widened column gets its letters
    // back.
    m_etiket->setText(m_etiket->fontMetrics().elidedText(m_baslik, Qt::ElideRight, qMax(0, m_etiket->width())));
}

void QwAdvHeaderCell::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    metniKes();
}

void QwAdvHeaderCell::mousePressEvent(QMouseEvent *e)
{
    // A plain table's headers neither sort, group, hide nor open a menu.
    if (e->button() != Qt::LeftButton || m_tablo->sade())
        return QFrame::mousePressEvent(e);
    m_basili = true;
    m_surukleniyor = false;
    m_basilanYer = e->position().toPoint();
    e->accept();
}

void QwAdvHeaderCell::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_basili)
        return QFrame::mouseMoveEvent(e);
    // With a drag distance of 10, a move of 6 across and 3 down (9) is still a click, and 6 and 4
    // (10) starts the drag. Once started it stays a drag, even when the mouse comes back.
    if (!m_surukleniyor
        && (e->position().toPoint() - m_basilanYer).manhattanLength() >= QApplication::startDragDistance())
        m_surukleniyor = true;
    if (m_surukleniyor)
        m_tablo->surukleGoster(m_baslik, mapToGlobal(e->position().toPoint()));
    e->accept();
}

void QwAdvHeaderCell::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_basili || e->button() != Qt::LeftButton)
        return QFrame::mouseReleaseEvent(e);
    m_basili = false;
    const bool surukleme = m_surukleniyor;
    m_surukleniyor = false;
    // Taken before the table is called, while the cell can still map the point.
    const QPoint yer = mapToGlobal(e->position().toPoint());
    e->accept();
    // The table redraws its header on a drop or a menu: this cell may go with it.
    QwAdvancedTable *tablo = m_tablo;
    const int sutun = m_sutun;
    if (surukleme) {
        tablo->surukleGoster(QString(), std::nullopt);
        tablo->basligiBirak(sutun, yer);
    } else if (rect().contains(e->position().toPoint())) {
        tablo->sutunMenusuAc(sutun);
    }
}
