#pragma once
// The simple keyed table: rows shown under columns given by field names and titles,
// with value filters, grouping and sort from each column's header, a row tap, and
// "Excel" and "PDF" exports of what is shown.
//
//   - A column key that begins and ends with "!" shows its field unformatted; other
//     values that read as an ISO 8601 date (also the compact yyyyMMdd) show as
//     dd/MM/yyyy, numbers in the money form, anything else as it stands.
//   - Ticking values of a column keeps the caller's rows whose text in that column is
//     one of the ticked values (one list of values for the whole table); no match or
//     no value shows all rows.
//   - Ticking "Grup" groups by the column; the key ticked last is the outermost; while
//     the user has ticked none, the default group keys apply.
//   - The sort button: one flag for every column (first descending, then ascending...).
//   - Exports: the texts as shown, Turkish letters made plain; a grouped table exports
//     every shown row once, in group order, under the header.
// Rows are drawn by views over a model (no widget per cell).
// The rows come as maps (`rows`) or as a row store (`depo`, a server list read from the
// reply's bytes): over a store no map per row is kept; the texts, filters, groups, sorts
// and exports read its columns, and a tapped row (or a group's first row for its title
// line) becomes a map of its own.
#include "classes/qevjson.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QFrame;
class QLabel;
class QevSatirDeposu;
class QPushButton;
class QScrollArea;
class QTableView;
class QVBoxLayout;
class QwTableModel;
struct QwTableMetinleri;

using QwTableRows = std::shared_ptr<std::vector<Json>>;

struct QwTableSecenekler
{
    QStringList titles;                 // column titles
    QStringList keys;                   // column keys ("!" marks raw columns)
    QwTableRows rows;
    // The rows as a row store instead of `rows` (taken when given).
    std::shared_ptr<const QevSatirDeposu> depo;
    QStringList defaultGroupKeys;
    // Group key → the component shown on each group's title line of that key, built
    // from the group's first row.
    std::vector<std::pair<QString, std::function<QWidget *(const Json &firstRow)>>> trailingItems;
    QMap<int, double> columnWidths;     // column index → fixed width
    std::function<void(const Json &row)> onRowTap;
    QString pdfTitle;                   // HTML before the table in the PDF
    QString pdfFooter;                  // HTML after it
};

class QwTable : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwTableSecenekler;

    // One group of rows.
    struct GroupItemModel
    {
        QString wKey;
        QString wGKey;
        std::vector<Json> wItems;
        int wCount = 0;
    };
    // One exported cell.
    struct ExcelModel
    {
        QString wKey;
        QString wValue;
    };

    explicit QwTable(const Secenekler &secenekler, QWidget *parent = nullptr);
    ~QwTable() override;

    static QString dosyaAdi() { return QStringLiteral("excel-(z).xlsx"); }

    // New rows from the caller.
    void setRows(QwTableRows rows);
    // New rows as a row store (none: no rows).
    void setDepo(std::shared_ptr<const QevSatirDeposu> depo);
    // The row store shown; null while the rows are maps.
    const std::shared_ptr<const QevSatirDeposu> &depo() const { return m_depo; }
    // The number of the caller's rows, and one of them as a map (by its place among them).
    size_t satirSayisi() const;
    Json satirHaritasi(size_t satir) const;

    // The A1 name of the column, followed by the row number when one is given.
    static QString getKeyValue(int column, std::optional<int> j = std::nullopt);
    // What a cell shows for a value (raw: as it stands).
    static QString typeFC(const Json &value, bool raw);
    static QString alanAdi(const QString &key);
    static bool hamSutun(const QString &key);
    // The Turkish letters made plain; none gives the empty text.
    static QString getTTECharacters(const std::optional<QString> &text);

    // The shown rows in their order: the filtered ones when a filter is in force, else
    // the caller's.
    std::vector<Json> getItems() const;
    QStringList getGroupKeys() const;
    // The distinct shown texts of a column among the rows shown, first occurrence first.
    QStringList getTElements(int column) const;
    const QStringList &seciliDegerler() const { return m_secili; }
    // The groups of rows by a field, in the order their values first occur.
    static std::vector<GroupItemModel> gruplar(const std::vector<Json> &rows, const QString &field);
    // Every shown cell with its reference: the header row, then each shown row once.
    std::vector<ExcelModel> getERows() const;

    // The column menu's actions.
    void setGroupKey(int column, bool ticked);
    void setTBItemsFilter(int column, const QString &text, bool ticked);
    void setTBSort(int column);

    QCoro::Task<bool> setExcel();
    QCoro::Task<bool> setPDF();
    QString pdfSayfasi() const;

    // Opens the column menu under the header.
    void sutunMenusuAc(int column);

    // ---- parts, for the screens' tests ---------------------------------------------
    QPushButton *excelButonu() const { return m_excel; }
    QPushButton *pdfButonu() const { return m_pdf; }
    // The views of the last drawing, in drawing order (the header table first).
    QList<QTableView *> tablolar() const;
    QWidget *govde() const { return m_govde; }
    QFrame *sutunMenusu() const { return m_menu; }
    int sutunGenisligi(int column) const;

private:
    using Sira = std::shared_ptr<const std::vector<uint32_t>>;

    void ciz();
    // The widths of the columns given to a view, and its least width.
    void genislikleriVer(QTableView &v) const;
    QTableView *tabloKur(bool addHeader, const std::function<void(QwTableModel &)> &doldur);
    struct MetinYapimi;
    // The shown texts of the caller's rows, made at their first use (waiting for those
    // being made).
    const QwTableMetinleri &metinler() const;
    bool metinlerGecerli() const;
    // Starts making the texts on the pool's threads unless they are made or being made.
    void metinleriBaslat() const;
    // Sets the widths of the shown texts unless they are set.
    void genislikleriGuncelle();
    // The caller's rows shown, by their place in the caller's list, in the order shown.
    const std::vector<uint32_t> &gorunenSira() const;
    // The shown rows as the exports take them: the header texts, then every row once.
    std::vector<QStringList> aktarimSatirlari() const;
    // The shown rows in the order the exports take them (group order when grouped).
    std::vector<uint32_t> aktarimSirasi() const;
    // The rows by the text of a field, groups in the order their values first occur.
    std::vector<std::pair<QString, std::vector<uint32_t>>> grupla(const std::vector<uint32_t> &rows,
                                                                  const QString &field) const;
    QWidget *createGroupTItems(const std::vector<uint32_t> &rows, QStringList keys, int index, bool rtm);
    void genislikleriHesapla();
    void satirlariTopla(const std::vector<uint32_t> &rows, QStringList keys, std::vector<uint32_t> &out) const;

    Secenekler m_s;
    std::shared_ptr<const QevSatirDeposu> m_depo;
    QStringList m_secili;
    QStringList m_grupAnahtarlari;
    mutable std::shared_ptr<const QwTableMetinleri> m_metinler;
    mutable std::shared_ptr<MetinYapimi> m_yapim;   // texts being made
    mutable Sira m_tumSira;                     // every caller's row in its order (0, 1, 2 …)
    Sira m_filtre;                      // the rows the ticked values keep; none: no filter
    bool m_siralama = false;
    std::vector<double> m_genislikler;
    bool m_genislikGecerli = false;
    QHash<QString, int> m_cizilenGenislik;   // a text's width as drawn, once measured

    QPushButton *m_excel = nullptr;
    QPushButton *m_pdf = nullptr;
    QScrollArea *m_alan = nullptr;
    QWidget *m_govde = nullptr;
    QList<QPointer<QTableView>> m_tablolar;
    // The one view of a table without groups, kept while the rows are filtered and sorted.
    QPointer<QTableView> m_duzTablo;
    QPointer<QFrame> m_menu;
};
