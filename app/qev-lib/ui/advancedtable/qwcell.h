#pragma once
// One column of the advanced report table and the process-wide table of display patterns.
//
// The caller makes the column records and hands the list to the table as a shared list;
// the table keeps that very list and changes, in place, the visible flag, the drawn and
// minimum widths and the format pattern, so a caller that keeps it sees the changes.
#include "classes/qevjson.h"
#include "classes/staticenums.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

struct QwCell
{
    QString header;
    QString dataField;
    // When given, the cell shows what it returns for the row instead of the text.
    std::function<QWidget *(const Json &row)> cellBuilder;
    // When given (and no builder is), the cell shows this plain text for the row in place
    // of its type's text; like that text it is made once, when the cell is first shown.
    // Search, sort, grouping and the exports keep reading the row's own value.
    std::function<QString(const Json &row)> cellText;
    // When given, a press on the cell runs it with the row instead of the table's row
    // action (a button drawn by the builder).
    std::function<void(const Json &row)> onTap;
    // The pattern chosen in the header menu; none: the default of the type.
    std::optional<QString> format;
    EnmCellType cellType = EnmCellType::string;
    bool visible = true;
    // A fixed drawn width; columns without one share the free width.
    std::optional<double> width;
    bool groupedAtStart = false;
    double minWidth = 100;
    std::optional<QwGroupTitleBuilder> groupTitleBuilder;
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
