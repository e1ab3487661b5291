#pragma once
// The exports of the advanced table: what it shows (the rows shown, the visible columns
// in column order) as a spreadsheet or as a PDF rendered by the server.
//
// Spreadsheet: row 1 empty, the headers in row 2 from column A, the k-th row in row k + 2;
// texts as texts, money and numeric cells as numbers, dates as texts in the column's
// pattern. The file is <application support>/1111_excel-(z).xlsx, replaced by each export.
// PDF: the headers in the head, one body row per row; values and headers are written as
// text of the page (the caller's fragments before and after stay HTML).
#include "classes/qevjson.h"
#include "classes/staticenums.h"

#include <QString>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevHttp;
class QevSatirDeposu;
struct QwCell;

// One exported cell: its reference, its text and the column's type.
struct ExcelModel
{
    QString wKey;
    QString wValue;
    EnmCellType cellType = EnmCellType::string;
};

class QwAdvTableBack
{
public:
    QwAdvTableBack();
    ~QwAdvTableBack();

    static QString dosyaAdi() { return QStringLiteral("1111_excel-(z).xlsx"); }

    // Column letters of the index and the row number + 2 ("A2" for (0, 0)).
    static QString getKeyValue(int column, int row);
    // For each row (k from 1) one element per column, at getKeyValue(i, k).
    static std::vector<std::vector<ExcelModel>> getERows(const std::vector<Json> &rows,
                                                         const std::vector<QwCell> &columns);
    // The exported text of one value of a column.
    static QString aktarimMetni(const QwCell &column, const Json &row);
    // The number a money or numeric cell gets in the spreadsheet: its text read back as a
    // number, rounded to ONDALIK_HANE_SAYISI decimals.
    static double aktarimSayisi(const QwCell &column, const Json &row);
    // The whole PDF page (as it goes to the server).
    static QString pdfSayfasi(const std::vector<Json> &rows, const std::vector<QwCell> &columns,
                              const QString &textAfter, const QString &textBefore);

    // Writes and shares the spreadsheet; true when it was handed over.
    QCoro::Task<bool> setExcel(std::vector<Json> rows, std::vector<QwCell> columns);
    // Has the PDF rendered and shares it; true when it was handed over. The text after
    // the table comes first.
    QCoro::Task<bool> setPDF(std::vector<Json> rows, std::vector<QwCell> columns, QString textAfter,
                             QString textBefore);

    // The same over the rows of a row store at the places given, in their order: a row
    // becomes a map only while its cells are written, one row at a time.
    static QString pdfSayfasi(const QevSatirDeposu &depo, const std::vector<int> &places,
                              const std::vector<QwCell> &columns, const QString &textAfter, const QString &textBefore);
    QCoro::Task<bool> setExcel(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> places,
                               std::vector<QwCell> columns);
    QCoro::Task<bool> setPDF(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> places,
                             std::vector<QwCell> columns, QString textAfter, QString textBefore);

private:
    std::unique_ptr<QevHttp> m_http;
};
