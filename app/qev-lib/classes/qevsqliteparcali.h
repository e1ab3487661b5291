#pragma once
// A worker query's rows as the JSON text of `QevSqlite::isciSorgusuJsonMetni`, handed over
// in pieces as they are written: a caller that encodes the text further (a form body of a
// hundred megabytes) never holds the whole text as well.
#include "qevsqlite.h"

#include <functional>
#include <string>
#include <string_view>

namespace QevSqliteParcali {

// `parca` gets the text in order, in pieces of about `parcaBoyu` bytes; joined they are
// what isciSorgusuJsonMetni answers. On a failure the pieces given so far are incomplete.
DbStatus isciSorgusuJsonParcalari(const std::string &sql, const DbParams &params,
                                  const std::function<void(std::string_view)> &parca, size_t parcaBoyu = 64 * 1024);

} // namespace QevSqliteParcali
