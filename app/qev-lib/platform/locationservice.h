#pragma once
// Location permission and the current position.
#include <optional>
#include <memory>
#include <qcorotask.h>

struct GeoPosition
{
    double latitude = 0.0;
    double longitude = 0.0;
    double accuracy = 0.0;
};

class LocationService
{
public:
    enum class Permission { Denied, DeniedForever, WhileInUse, Always };
    virtual ~LocationService() = default;
    virtual bool serviceEnabled() = 0;
    virtual QCoro::Task<Permission> checkPermission() = 0;
    virtual QCoro::Task<Permission> requestPermission() = 0;
    // The current position, or nothing when none can be had.
    virtual QCoro::Task<std::optional<GeoPosition>> currentPosition() = 0;
    static std::shared_ptr<LocationService> desktopDefault();
};
