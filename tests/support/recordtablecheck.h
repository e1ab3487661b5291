#pragma once
// Shared checks of the data-driven record tables: a record's table text, and the keys
// its writer emits (count, first, last and one named position).
#include "classes/qevjson.h"
#include "classes/qevrecord.h"
#include "classes/qevrecordcatalog.h"

#include <QStringList>
#include <QTest>
#include <string>


inline QStringList keysOf(const Json &map)
{
    QStringList k;
    for (const auto &kv : map.items())
        k << QString::fromStdString(kv.key());
    return k;
}

// The columns of a row: table, text, keyCount (−1: no fields), firstKey, lastKey,
// namedKey, namedPosition. Call it as the last statement of the test function.
inline void checkRecordTableRow()
{
    QFETCH(QString, table);
    QFETCH(std::string, text);
    QFETCH(int, keyCount);
    QFETCH(QString, firstKey);
    QFETCH(QString, lastKey);
    QFETCH(QString, namedKey);
    QFETCH(int, namedPosition);

    const RecordSchema *schema = RecordCatalog::find(table.toStdString());
    QVERIFY2(schema, "record not registered");
    QVERIFY2(schema->declarationErrors().isEmpty(), qPrintable(schema->declarationErrors().join("; ")));
    QCOMPARE(schema->tableText(), text);
    if (keyCount < 0) {
        QVERIFY(schema->fields().empty());
        return;
    }
    const QStringList keys = keysOf(Record(*schema).writeJson());
    QCOMPARE(keys.size(), keyCount);
    QCOMPARE(keys.first(), firstKey);
    QCOMPARE(keys.last(), lastKey);
    QCOMPARE(keys.indexOf(namedKey), namedPosition);
}
