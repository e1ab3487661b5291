#pragma once
#include <memory>

class LocationService;
class PluginRegistrar;
class QGeoPositionInfoSource;

// Location through Qt Positioning.
class QtLocationPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);

    // The location service over `kaynak`: without a source, or with one that can locate
    // by no method, every request answers at once with no position; otherwise a request
    // ends with the first position, the source's first error, or after `sureMs` with no
    // position.
    static std::shared_ptr<LocationService> hizmet(std::unique_ptr<QGeoPositionInfoSource> kaynak, int sureMs);
    // The longest a request waits for the machine's source.
    static constexpr int kBeklemeSuresiMs = 12000;
};
