#pragma once
// Database access: opens the local database file with the system's SQLite library.
#include <QString>
#include <memory>

struct sqlite3;

class SqliteAccess
{
public:
    virtual ~SqliteAccess() = default;
    // Opens (creating when missing) the file; nullptr and the reason in *error on failure.
    virtual sqlite3 *open(const QString &path, QString *error) = 0;
    static std::shared_ptr<SqliteAccess> desktopDefault();
};
