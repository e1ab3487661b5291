#pragma once
// One column of the advanced report table and the process-wide table of display patterns.
//
// The caller makes the column records and hands the list to the table as a shared list;
// the table keeps that very list and changes, in place, the visible flag, the drawn and
// minimum widths and the format pattern, so a caller that keeps it sees the changes.
#include "classes/qevjson.h"
#include "classes/staticenums.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QRect;
class QWidget;
struct GroupItemModel;

// Builds the title line of the groups made by a column.
struct QwGroupTitleBuilder
{
    std::function<QWidget *(const GroupItemModel &)> builder;
    // The builder reads only the group's first row: the model holds that row alone (a
    // group of a hundred thousand rows is not copied for its title).
    bool ilkSatirYeter = false;
};

// A group's title line drawn by the table itself, with no component: an icon before the
// title, the title in bold, and a link before the count that runs its action when pressed
// (a press elsewhere on the line opens and closes it as ever).
struct QwGrupBasligi
{
    QIcon ikon;
    QString metin;
    QString baglanti;
    QColor baglantiRengi;
    std::function<void()> eylem;
    // A summary drawn at the line's right end (before the link and the count), in its
    // weight; a summary line's title is drawn in the plain weight when metinKalin is off.
    QString ozet;
    int ozetKalinligi = 600;
    bool metinKalin = true;
};

struct QwCell
{
    QString header;
    QString dataField;
    // When given, the cell shows what it returns for the row instead of the text.
    std::function<QWidget *(const Json &row)> cellBuilder{};
    // When given (and no builder is), the cell shows this plain text for the row in place
    // of its type's text; like that text it is made once, when the cell is first shown.
    // Search, sort, grouping and the exports keep reading the row's own value.
    std::function<QString(const Json &row)> cellText{};
    // When given (and no builder is), the cell is drawn by it in place of its text, with no
    // component made: the painter, the cell's room inside its padding (as a builder's
    // component stands) and the row. Search, sort, grouping
    // and the exports read the row's own value, as for a builder's cell.
    std::function<void(QPainter &, const QRect &, const Json &row)> cellPainter{};
    // When given, a press on the cell runs it with the row instead of the table's row
    // action (a button drawn by the builder).
    std::function<void(const Json &row)> onTap{};
    // The pattern chosen in the header menu; none: the default of the type.
    std::optional<QString> format{};
    EnmCellType cellType = EnmCellType::string;
    bool visible = true;
    // A fixed drawn width; columns without one share the free width.
    std::optional<double> width{};
    bool groupedAtStart = false;
    double minWidth = 100;
    std::optional<QwGroupTitleBuilder> groupTitleBuilder{};
    // In place of a title builder: the parts of the title line the table draws for a group,
    // given the group with its first row alone (a grouping of hundreds of values makes no
    // component per line). Asked when the line first comes in sight.
    std::function<QwGrupBasligi(const GroupItemModel &)> groupTitleParts{};
    // Set by the table at every layout.
    double drawnWidth = 100;

    // A column of a field under a title.
    static QwCell sutun(const QString &baslik, const char *alan, EnmCellType tur = EnmCellType::string)
    {
        QwCell c;
        c.header = baslik;
        c.dataField = QString::fromLatin1(alan);
        c.cellType = tur;
        return c;
    }
};

using QwCellList = std::shared_ptr<std::vector<QwCell>>;
// The caller's rows; the table sorts this very list.
using QwRowList = std::shared_ptr<std::vector<Json>>;

// One entry of the pattern table; its name is the pattern itself.
struct CellFormat
{
    QString name;
    QString format;
    EnmCellType type;
};

// The seven patterns: money ",##0.##", ",##0.#", ",##0.###"; dateTime "dd/MM/yyyy",
// "dd/MM/yyyy HH:mm", "dd/MM/yy HH:mm", "dd/MM". Made once, never changed.
const std::vector<CellFormat> &cellFormats();
