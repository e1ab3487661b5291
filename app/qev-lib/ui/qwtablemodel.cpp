/*
 * Serves a table's rows and header titles to Qt's views and turns header presses into sort or menu
 * requests. Each kur call swaps the whole row source inside a model reset, and later reads map a
 * view row to a source row through m_sira when there is one. Cell texts come from the set made
 * beforehand in m_hazir or, without it, are built per row on first read and kept in m_metinler.
 * The header paints its own sections and only emits signals; it neither sorts nor opens a menu
 * itself.
 */
#include "qwtablemodel.h"

#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "qwtable.h"
#include "qwekranikonu.h"

#include <QMouseEvent>
#include <QPainter>

QwTableModel::QwTableModel(QStringList titles, QStringList keys, QObject *parent)
    : QAbstractTableModel(parent), m_basliklar(std::move(titles)), m_anahtarlar(std::move(keys))
{
}

// Without m_sira and m_hazir a view row is its own source row, and texts are made as they are
// read.
void QwTableModel::kur(std::shared_ptr<const std::vector<Json>> satirlar, int ilkSatirNo)
{
    beginResetModel();
    m_satirlar = satirlar ? std::move(satirlar) : std::make_shared<const std::vector<Json>>();
    m_depo.reset();
    m_hazir.reset();
    m_sira.reset();
    m_ilk = ilkSatirNo;
    // One empty list per row marks its texts as not made yet. The size is taken from the member
    // because the parameter may have been moved from.
    m_metinler.assign(m_satirlar->size(), QStringList());
    endResetModel();
}

// The metinler are needed here: m_metinler is emptied, so metin has no slots to fill on its own.
void QwTableModel::kur(std::shared_ptr<const std::vector<Json>> satirlar, std::shared_ptr<const QwTableMetinleri> metinler,
                       std::shared_ptr<const std::vector<uint32_t>> sira)
{
    beginResetModel();
    m_satirlar = satirlar ? std::move(satirlar) : std::make_shared<const std::vector<Json>>();
    m_depo.reset();
    m_hazir = std::move(metinler);
    // A null order shows no rows, not all of them, since rowCount follows m_sira once it is set.
    m_sira = sira ? std::move(sira) : std::make_shared<const std::vector<uint32_t>>();
    m_ilk = 2;
    m_metinler.clear();
    endResetModel();
}

void QwTableModel::kur(std::shared_ptr<const QevSatirDeposu> depo, std::shared_ptr<const QwTableMetinleri> metinler,
                       std::shared_ptr<const std::vector<uint32_t>> sira)
{
    beginResetModel();
    // Over a store the map list stays empty, so a row can be had only through satirHaritasi, not
    // satir.
    m_satirlar = std::make_shared<const std::vector<Json>>();
    m_depo = std::move(depo);
    m_hazir = std::move(metinler);
    m_sira = sira ? std::move(sira) : std::make_shared<const std::vector<uint32_t>>();
    m_ilk = 2;
    m_metinler.clear();
    endResetModel();
}

Json QwTableModel::satirHaritasi(int row) const
{
    if (row < 0 || row >= rowCount())
        return Json::object();
    if (m_depo)
        return m_depo->satir(kaynak(row));
    return m_satirlar->at(kaynak(row));
}

int QwTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_sira ? m_sira->size() : m_satirlar->size());
}

int QwTableModel::columnCount(const QModelIndex &parent) const
{
    // The shorter list decides, so a column in range has both a title and a key.
    return parent.isValid() ? 0 : int(std::min(m_basliklar.size(), m_anahtarlar.size()));
}

QString QwTableModel::metin(int row, int column) const
{
    if (m_hazir)
        return m_hazir->at(uint32_t(kaynak(row)), column);
    QStringList &m = m_metinler[size_t(row)];
    // The first cell read of a row makes the texts of all its columns.
    if (m.isEmpty()) {
        const Json &r = (*m_satirlar)[size_t(row)];
        const int n = columnCount();
        m.reserve(n);
        for (int j = 0; j < n; ++j) {
            const Json &v = QevAlan::deger(r, toStd(QwTable::alanAdi(m_anahtarlar[j])));
            m << QwTable::typeFC(v, QwTable::hamSutun(m_anahtarlar[j]));
        }
    }
    return m.at(column);
}

int QwTableModel::metinGenisligi(int row, int column, const QFont &font) const
{
    if (!m_hazir || row < 0 || row >= rowCount() || column < 0 || column >= columnCount() || font != m_hazir->yazi)
        return -1;
    // The index uses the source row, not the view row: with m_sira {4, 0} and 3 columns, view row
    // 0, column 1 reads 4 * 3 + 1 = 13.
    return m_hazir->genislik[kaynak(row) * size_t(m_hazir->sutun) + size_t(column)];
}

const QString &QwTableModel::metinRef(int row, int column) const
{
    if (m_hazir)
        return m_hazir->at(uint32_t(kaynak(row)), column);
    // Called to fill the row's cached list; the reference returned points into it and holds until
    // the next kur.
    metin(row, column);
    return m_metinler[size_t(row)].at(column);
}

QVariant QwTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return metin(index.row(), index.column());
    if (role == ReferansRolu)
        return QwTable::getKeyValue(index.column(), m_ilk + index.row());
    if (role == Qt::BackgroundRole)
        return QColor(Qt::white);
    return {};
}

QVariant QwTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_basliklar.at(section);
    if (role == ReferansRolu)
        return QwTable::getKeyValue(section, 1);
    return {};
}

QwTableHeader::QwTableHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QRect QwTableHeader::siralamaAlani(int section) const
{
    // A section at 100, 120 wide, puts the button at 100 + 120 - 16 - 6 = 198.
    const int x = sectionViewportPosition(section) + sectionSize(section) - ikonBoyu - 6;
    return QRect(x, (height() - ikonBoyu) / 2, ikonBoyu, ikonBoyu);
}

void QwTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, Qt::white);
    painter->setPen(QColor(0xE0, 0xE0, 0xE0));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QString t = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    QFont f = font();
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(Qt::black);
    const QRect metinAlani = rect.adjusted(8, 0, -(ikonBoyu + 10), 0);
    painter->drawText(metinAlani, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(f).elidedText(t, Qt::ElideRight, metinAlani.width()));
    // QRect::right() is the last pixel inside, so 5 here gives the same place as the 6 in
    // siralamaAlani; the two must change together or presses miss the drawn icon.
    const QRect ikon(rect.right() - ikonBoyu - 5, rect.top() + (rect.height() - ikonBoyu) / 2, ikonBoyu, ikonBoyu);
    QwEkranIkonu::ikon(QStringLiteral("sort"), QColor(0x75, 0x75, 0x75), ikonBoyu).paint(painter, ikon);
    painter->restore();
}

QSize QwTableHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    s.setWidth(s.width() + ikonBoyu + 16);
    return s;
}

void QwTableHeader::mousePressEvent(QMouseEvent *e)
{
    const int s = logicalIndexAt(e->position().toPoint());
    // Left presses on a section do not reach QHeaderView, so its own press handling, such as
    // resizing by drag, does not start.
    if (e->button() != Qt::LeftButton || s < 0)
        return QHeaderView::mousePressEvent(e);
    e->accept();
    // The button takes presses up to 2 pixels around its icon.
    if (siralamaAlani(s).adjusted(-2, -2, 2, 2).contains(e->position().toPoint()))
        Q_EMIT siralamaIstendi(s);
    else
        Q_EMIT menuIstendi(s);
}
