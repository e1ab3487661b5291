#pragma once
// Opens the system map at coordinates or for an address query.
#include <QString>
#include <memory>

class MapLauncher
{
public:
    virtual ~MapLauncher() = default;
    virtual bool showCoordinates(double latitude, double longitude, const QString &title) = 0;
    virtual bool showQuery(const QString &query) = 0;
    static std::shared_ptr<MapLauncher> desktopDefault();
};
