#pragma once
// The cell of the advanced table: the value of one column in one row.
//
//   - money: the common money form (ONDALIK_HANE_SAYISI decimals; a missing value or a
//     text that is no number shows 0); the column's pattern does not apply on screen;
//   - dateTime: the ISO text (a missing value counts as "1970-01-01") in the column's
//     pattern, else "dd/MM/yyyy"; a text that is no date shows as it stands;
//   - string and numeric: the plain text (12.5 as 12.5, a missing value empty).
// A column's text function replaces the text of its type, and its cell builder wins over
// every type; a text is always shown as plain text. The content is padded by 8 and the cell
// is exactly as wide as the column's drawn width.
#include "classes/qevjson.h"
#include "classes/staticenums.h"

#include <QFrame>

struct QwCell;
class QLabel;

class QwAdvancedTableCell : public QFrame
{
    Q_OBJECT
public:
    QwAdvancedTableCell(const QwCell &column, const Json &row, QWidget *parent = nullptr);

    static constexpr int dolgu = 8;

    // The default pattern of a type: the first of the pattern table ("" for string and
    // numeric).
    static QString getCellFormat(EnmCellType type);
    // The column's pattern, else the default of its type.
    static QString desen(const QwCell &column);
    // An ISO 8601 date or date-time written with the pattern; another text as it stands.
    static QString tarihMetni(const QString &iso, const QString &pattern);
    // The same for a row's value: its text (none: "1970-01-01"), read from its own bytes
    // when nothing about its ends needs trimming.
    static QString tarihMetni(const Json &deger, const QString &pattern);
    // The text the cell shows for the row (also without a widget, for the table's view).
    static QString metin(const QwCell &column, const Json &row);

    // The text label (null when the column's builder made the content).
    QLabel *label() const { return m_etiket; }
    QWidget *content() const { return m_icerik; }

private:
    QLabel *m_etiket = nullptr;
    QWidget *m_icerik = nullptr;
};
