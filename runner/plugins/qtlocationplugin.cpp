#include "qtlocationplugin.h"

#include "platform/locationservice.h"
#include "platform/pluginregistry.h"

#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>
#include <qcorosignal.h>

namespace {
struct QtLocation final : LocationService
{
    std::unique_ptr<QGeoPositionInfoSource> source{QGeoPositionInfoSource::createDefaultSource(nullptr)};

    bool serviceEnabled() override { return source != nullptr; }
    QCoro::Task<Permission> checkPermission() override
    {
        co_return source ? Permission::WhileInUse : Permission::Denied;
    }
    QCoro::Task<Permission> requestPermission() override { co_return co_await checkPermission(); }
    QCoro::Task<std::optional<GeoPosition>> currentPosition() override
    {
        if (!source)
            co_return std::nullopt;
        QPointer<QGeoPositionInfoSource> src(source.get());
        src->requestUpdate(10000);
        auto info = co_await qCoro(src.data(), &QGeoPositionInfoSource::positionUpdated, std::chrono::seconds(12));
        if (!info || !info->isValid())
            co_return std::nullopt;
        GeoPosition p;
        p.latitude = info->coordinate().latitude();
        p.longitude = info->coordinate().longitude();
        if (info->hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
            p.accuracy = info->attribute(QGeoPositionInfo::HorizontalAccuracy);
        co_return p;
    }
};
} // namespace

void QtLocationPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<LocationService>(std::make_shared<QtLocation>()); }
