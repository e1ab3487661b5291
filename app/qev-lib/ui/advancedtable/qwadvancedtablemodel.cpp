/*
 * Feeds the view from a list of row places and column pointers set by kur, with rows read from the
 * caller's list or a row store. data makes texts and colours on demand and keeps them by line, and
 * satir keeps one store row as a map so that neighbouring cells share it. kur drops all of this
 * inside a model reset.
 */
#include "qwadvancedtablemodel.h"

#include "qwadvancedtablecell.h"

#include "classes/qevsatirdeposu.h"

#include <QColor>
#include <QSize>
#include <cmath>

QwAdvancedTableModel::QwAdvancedTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void QwAdvancedTableModel::kur(QwRowList rows, std::vector<int> satirlar, std::vector<const QwCell *> sutunlar,
                               std::shared_ptr<const QevSatirDeposu> depo)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_depo = std::move(depo);
    // The kept map is known only by its line number, which may now mean another row.
    m_haritaSatiri = -1;
    m_harita = Json();
    m_satirlar = std::move(satirlar);
    // The columns are plain pointers, not owned: they must stay alive until the next kur.
    m_sutunlar = std::move(sutunlar);
    m_metinler.clear();
    m_renkler.clear();
    endResetModel();
}

void QwAdvancedTableModel::metinleriYenile()
{
    // The texts go before the signal, since the view reads them again because of it; row colours
    // stay.
    m_metinler.clear();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int QwAdvancedTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_satirlar.size());
}

int QwAdvancedTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sutunlar.size());
}

const Json &QwAdvancedTableModel::satir(int row) const
{
    const size_t yer = size_t(m_satirlar.at(size_t(row)));
    if (!m_depo)
        return m_rows->at(yer);
    // Asking for another line overwrites the map, and with it any reference returned earlier.
    if (m_haritaSatiri != row) {
        m_harita = m_depo->satir(yer);
        m_haritaSatiri = row;
    }
    return m_harita;
}

QVariant QwAdvancedTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        QStringList &m = m_metinler[index.row()];
        // An empty list means not made yet. One request fills every column, and builder and
        // painter columns get an empty text so that positions match the column numbers.
        if (m.isEmpty()) {
            const Json &r = satir(index.row());
            m.reserve(qsizetype(m_sutunlar.size()));
            for (const QwCell *c : m_sutunlar)
                m << (c->cellBuilder || c->cellPainter ? QString() : QwAdvancedTableCell::metin(*c, r));
        }
        return m.at(index.column());
    }
    case Qt::BackgroundRole:
        if (m_renk) {
            auto it = m_renkler.find(index.row());
            if (it == m_renkler.end()) {
                const std::optional<QColor> r = m_renk(satir(index.row()));
                // An invalid colour records that the row has none of its own, so the function is
                // not asked again.
                it = m_renkler.emplace(index.row(), r ? *r : QColor()).first;
            }
            if (it->second.isValid())
                return it->second;
        }
        return index.row() % 2 == 0 ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white);
    case Qt::SizeHintRole:
        return QSize(int(std::lround(m_sutunlar[size_t(index.column())]->drawnWidth)), satirYuksekligi);
    case SatirRolu:
        return m_satirlar[size_t(index.row())];
    default: return {};
    }
}
