#pragma once
// The native SQLite library as a plug-in of its own. It is registered, but App reaches
// SQLite through the database access facility; nothing calls this one.
#include <QString>
#include <memory>

class SqliteLibrary
{
public:
    virtual ~SqliteLibrary() = default;
    virtual QString version() const = 0;
    static std::shared_ptr<SqliteLibrary> desktopDefault();
};
