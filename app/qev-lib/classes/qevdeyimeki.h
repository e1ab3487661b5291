#pragma once
// What a caller works out from a cached statement's columns (which field of a record each
// column fills, say), kept with the statement in the database's cache until SQLite
// prepares it again, so a statement run at every scan does not look its columns up anew.
#include <memory>

struct sqlite3_stmt;

class QevDeyimEki
{
public:
    // The one kept for `st`, a cached statement in use on the opening thread; none the
    // first time, after a new preparation, or for any other statement.
    static std::shared_ptr<const void> oku(sqlite3_stmt *st);
    // Keeps `ek` for `st` (nothing for a statement outside the cache).
    static void koy(sqlite3_stmt *st, std::shared_ptr<const void> ek);
};
