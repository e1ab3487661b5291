#pragma once
// One group of rows of the advanced table, handed to the columns' group-title builders:
// the value the rows share (its plain text; "null" when missing), the grouping column,
// the number of rows and the rows in their order (filled when the column has a
// group-title builder, the one reader of them).
#include "classes/qevjson.h"

#include <QString>
#include <vector>

struct QwCell;

struct GroupItemModel
{
    QString key;
    const QwCell *column = nullptr;
    int count = 0;
    std::vector<Json> rows;

    // The group key of a row under a field: the value's plain text, "null" when missing.
    static QString anahtar(const Json &row, const QString &field);
    // The group key of a value read from a row.
    static QString degerAnahtari(const Json &value);
};
