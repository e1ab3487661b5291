#pragma once
// The rows of the simple keyed table as Qt's views read them, and its header: each
// section shows the title (cut with an ellipsis) and a small sort button at its end;
// a press on the button asks for the sort, elsewhere for the column menu.
#include "classes/qevjson.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QStringList>
#include <memory>
#include <vector>

class QevSatirDeposu;

// The shown texts of a table's rows, made once for all of them: the texts of row i are
// metin[i * sutun] … metin[i * sutun + sutun - 1], each with the sum of its characters'
// advances in the table's font (what sizing its column needs).
struct QwTableMetinleri
{
    int sutun = 0;
    std::vector<QString> metin;
    std::vector<int> genislik;
    QFont yazi; // the font of the advances
    const QString &at(uint32_t satir, int column) const { return metin[size_t(satir) * size_t(sutun) + size_t(column)]; }
};

class QwTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The cell reference of a cell (and of a header: the column part + "1").
    static constexpr int ReferansRolu = Qt::UserRole + 1;

    QwTableModel(QStringList titles, QStringList keys, QObject *parent = nullptr);
    // The rows and the sheet row number of the first one.
    void kur(std::shared_ptr<const std::vector<Json>> satirlar, int ilkSatirNo = 2);
    // The rows named by sira, in its order, with their texts made beforehand.
    void kur(std::shared_ptr<const std::vector<Json>> satirlar, std::shared_ptr<const QwTableMetinleri> metinler,
             std::shared_ptr<const std::vector<uint32_t>> sira);
    // The same over the rows of a row store.
    void kur(std::shared_ptr<const QevSatirDeposu> depo, std::shared_ptr<const QwTableMetinleri> metinler,
             std::shared_ptr<const std::vector<uint32_t>> sira);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A row over maps.
    const Json &satir(int row) const { return m_satirlar->at(kaynak(row)); }
    // A row as a map, over maps or a store.
    Json satirHaritasi(int row) const;
    QString metin(int row, int column) const;
    // With texts made beforehand and sized in the font given: the shown text of a cell and
    // the sum of its characters' advances; else -1 (and the text made as `metin` makes it).
    int metinGenisligi(int row, int column, const QFont &font) const;
    const QString &metinRef(int row, int column) const;

private:
    size_t kaynak(int row) const { return m_sira ? size_t((*m_sira)[size_t(row)]) : size_t(row); }

    QStringList m_basliklar;
    QStringList m_anahtarlar;
    std::shared_ptr<const std::vector<Json>> m_satirlar = std::make_shared<const std::vector<Json>>();
    std::shared_ptr<const QevSatirDeposu> m_depo;
    std::shared_ptr<const QwTableMetinleri> m_hazir;
    std::shared_ptr<const std::vector<uint32_t>> m_sira;
    int m_ilk = 2;
    mutable std::vector<QStringList> m_metinler;
};

class QwTableHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit QwTableHeader(QWidget *parent = nullptr);
    static constexpr int ikonBoyu = 16;
    // Where the sort button of a section is drawn, in the header's coordinates.
    QRect siralamaAlani(int section) const;

Q_SIGNALS:
    void siralamaIstendi(int section);
    void menuIstendi(int section);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *e) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
