#pragma once
// Reads the rows of a SELECT straight into records of one schema: each column goes to the
// field of its name by the reader's rules, as `fromJson` of the row's map would set it,
// with no map made between (a wide table of hundreds of rows reads in a fraction of the
// time). Columns that are no field are passed over; a null column, like a null key,
// leaves the field empty (or at its default when the field keeps it on read); of two
// columns of one name the later wins. A value of the wrong kind refuses the read with the
// reason `fromJson` gives: the table, the field and what was expected.
#include "dbresult.h"
#include "qevjson.h"
#include "qevsqlite.h"

#include <functional>
#include <string>

class Record;
class RecordSchema;

class QevKayitOkuyucu
{
public:
    // `yeni` gives the record each row goes into: one made with
    // `Record::SkipDefaultsForRead` alive, so no default is computed for it.
    static DbStatus oku(const std::string &sql, const DbParams &params, const RecordSchema &schema,
                        const std::function<Record &()> &yeni);
};
