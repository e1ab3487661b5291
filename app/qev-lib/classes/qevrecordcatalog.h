#pragma once
// The records that have a table, by table name: QevSqlite takes each table text from
// here when it creates the tables. A record's .cpp registers itself once:
//   QEV_REGISTER_RECORD(M_USER)
#include "qevrecordschema.h"

#include <string>
#include <vector>

class RecordCatalog
{
public:
    using SchemaFn = const RecordSchema &(*)();
    static bool add(SchemaFn fn);
    // The schema of the record that owns `table`, or nullptr when none is registered.
    static const RecordSchema *find(const std::string &table);
    static std::vector<const RecordSchema *> all();
};

#define QEV_REGISTER_RECORD(Cls) \
    static const bool qevRecordRegistered_##Cls = RecordCatalog::add(&Cls::schema);
