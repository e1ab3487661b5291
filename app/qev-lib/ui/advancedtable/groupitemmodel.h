#pragma once
// One group of rows of the advanced table, handed to the columns' group-title builders:
// the value the rows share (its plain text; "null" when missing), the grouping column,
// the number of rows and the rows in their order (filled when the column has a
// group-title builder, the one reader of them). A table over a row store also hands the
// store and the group's places in it, so a builder that reads every row of a group (a sum)
// can take its first row only as a map and the rest from the store's cells.
#include "classes/qevjson.h"

#include <QString>
#include <vector>

class QevSatirDeposu;
struct QwCell;

struct GroupItemModel
{
    QString key;
    const QwCell *column = nullptr;
    int count = 0;
    std::vector<Json> rows;
    const QevSatirDeposu *depo = nullptr;
    std::vector<int> yerler{};

    // The group key of a row under a field: the value's plain text, "null" when missing.
    static QString anahtar(const Json &row, const QString &field);
    // The group key of a value read from a row.
    static QString degerAnahtari(const Json &value);
};
