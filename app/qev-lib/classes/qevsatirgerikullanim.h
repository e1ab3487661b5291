#pragma once
// Rows of maps no longer needed (a screen's rows of the step before), used again or freed
// in a fraction of the time of making and freeing them anew.
//
// A statement's rows read into the room of earlier rows of the same columns (in the same
// order) keep those rows' keys and places and take the new values: the rows are the ones
// `QevSqlite::query` gives. An earlier row of other columns is not used.
//
// Freeing: the JSON library frees every map through a list of its values made on the
// heap, to be safe for values nested without end; a row's values are plain (a number, a
// text, null), so each map is emptied first and its values are freed at once. Nested
// values are freed as ever.
#include "dbresult.h"
#include "qevjson.h"
#include "qevsqlite.h"

#include <string>
#include <vector>

class QevSatirGeriKullanim
{
public:
    QevSatirGeriKullanim() = delete;
    // `QevSqlite::query` of the statement, its rows made in the room of `bos` in order;
    // `bos` is left empty (what was not used is freed).
    static DbResult<Rows> oku(const std::string &sql, const DbParams &params, Rows &bos);
    // Frees the rows; `rows` is left empty.
    static void birak(std::vector<Json> &rows);
};
