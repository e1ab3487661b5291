#pragma once
// The rows of the advanced table as Qt's view reads them: some rows of the caller's list
// (by their place in it, in order) under the visible columns. A cell's text is made once,
// when the view first asks for it, and kept until the rows or columns change. Lines 0, 2,
// 4, ... are light grey, the others white.
#include "qwcell.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QevSatirDeposu;

class QwAdvancedTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int satirYuksekligi = 45;
    // The place of the row in the caller's list.
    static constexpr int SatirRolu = Qt::UserRole + 1;

    explicit QwAdvancedTableModel(QObject *parent = nullptr);

    // The caller's list, the places of the rows shown and the visible columns.
    // With a row store the rows are read from it, and a row is made a map only when its
    // texts are first made or it is tapped.
    void kur(QwRowList rows, std::vector<int> satirlar, std::vector<const QwCell *> sutunlar,
             std::shared_ptr<const QevSatirDeposu> depo = nullptr);
    // A row's background instead of the alternation (none: the alternation); kept per line
    // with its texts.
    void setSatirRengi(std::function<std::optional<QColor>(const Json &row)> renk) { m_renk = std::move(renk); }
    // The texts are made again (a column's pattern changed).
    void metinleriYenile();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row of a line as a map (from a store: made for the call, valid until the next).
    const Json &satir(int row) const;
    const QwCell *sutun(int column) const { return m_sutunlar.at(size_t(column)); }
    const std::vector<int> &satirlar() const { return m_satirlar; }

private:
    QwRowList m_rows;
    std::shared_ptr<const QevSatirDeposu> m_depo;
    // The last row made a map from the store (the view asks for a row's cells together).
    mutable int m_haritaSatiri = -1;
    mutable Json m_harita;
    std::vector<int> m_satirlar;
    std::vector<const QwCell *> m_sutunlar;
    // The texts of the rows the view has asked for, by their line: a view shows a few
    // dozen lines of a hundred thousand, and a new list of rows clears only these.
    mutable std::unordered_map<int, QStringList> m_metinler;
    std::function<std::optional<QColor>(const Json &row)> m_renk;
    mutable std::unordered_map<int, QColor> m_renkler;
};
