#pragma once
// The standard directories: application support (database folder, exports), documents
// (the key-value store's file) and temporary files.
#include <QString>
#include <memory>

class StandardDirectories
{
public:
    virtual ~StandardDirectories() = default;
    virtual QString applicationSupport() const = 0;
    virtual QString documents() const = 0;
    virtual QString temporary() const = 0;
    static std::shared_ptr<StandardDirectories> desktopDefault();
};
