/*
 * Answers a position request with whichever ending comes first: an update of the Qt source, its
 * error or a timer. currentPosition connects all three to a shared KonumIstegi, starts the source
 * and waits on the future that bitir fulfils. The same test of the source that lets a request
 * start also decides the service and permission answers.
 */
#include "qtlocationplugin.h"

#include "platform/locationservice.h"
#include "platform/pluginregistry.h"

#include <QFuture>
#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <qcorofuture.h>

namespace {

// One request's end: the first of a position, an error of the source and the time limit.
struct KonumIstegi
{
    QPromise<std::optional<GeoPosition>> sonuc;
    bool bitti = false;

    void bitir(std::optional<GeoPosition> konum)
    {
        if (bitti)
            return;
        // Set before the result goes out, so that an ending arriving later returns above and the
        // promise is fulfilled once.
        bitti = true;
        sonuc.addResult(konum);
        sonuc.finish();
    }
};

struct QtLocation final : LocationService
{
    std::unique_ptr<QGeoPositionInfoSource> source;
    int sureMs;

    QtLocation(std::unique_ptr<QGeoPositionInfoSource> kaynak, int sure) : source(std::move(kaynak)), sureMs(sure) {}

    // A source that exists and names at least one way to locate.
    bool kullanilabilir() const
    {
        return source && source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
    }

    bool serviceEnabled() override { return kullanilabilir(); }
    QCoro::Task<Permission> checkPermission() override
    {
        // The user is not prompted: a usable source counts as permission, and requestPermission
        // only repeats this check.
        co_return kullanilabilir() ? Permission::WhileInUse : Permission::Denied;
    }
    QCoro::Task<Permission> requestPermission() override { co_return co_await checkPermission(); }
    QCoro::Task<std::optional<GeoPosition>> currentPosition() override
    {
        // No source on this machine: "not available" at once, not after the time limit.
        if (!kullanilabilir())
            co_return std::nullopt;
        QPointer<QGeoPositionInfoSource> src(source.get());
        // Each handler below holds a share, so the promise lives as long as one of them can still
        // run.
        auto istek = std::make_shared<KonumIstegi>();
        istek->sonuc.start();
        QFuture<std::optional<GeoPosition>> gelecek = istek->sonuc.future();
        // The context of both connections and the timer: deleting it after the answer cuts them
        // all, so nothing of this request stays on the source.
        auto *baglam = new QObject;
        QObject::connect(src.data(), &QGeoPositionInfoSource::positionUpdated, baglam, [istek](const QGeoPositionInfo &info) {
            if (!info.isValid()) {
                istek->bitir(std::nullopt);
                return;
            }
            GeoPosition p;
            p.latitude = info.coordinate().latitude();
            p.longitude = info.coordinate().longitude();
            if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
                p.accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
            istek->bitir(p);
        });
        QObject::connect(src.data(), &QGeoPositionInfoSource::errorOccurred, baglam,
                         [istek](QGeoPositionInfoSource::Error) { istek->bitir(std::nullopt); });
        QTimer::singleShot(sureMs, baglam, [istek] { istek->bitir(std::nullopt); });
        // Asked for only after the handlers are connected, as a source may report its error from
        // inside this call.
        src->requestUpdate(sureMs);
        // A source that refuses the request at once (no service behind it) says so now.
        if (src && src->error() != QGeoPositionInfoSource::NoError && src->error() != QGeoPositionInfoSource::UpdateTimeoutError)
            istek->bitir(std::nullopt);
        const std::optional<GeoPosition> konum = co_await gelecek;
        delete baglam;
        co_return konum;
    }
};
} // namespace

std::shared_ptr<LocationService> QtLocationPlugin::hizmet(std::unique_ptr<QGeoPositionInfoSource> kaynak, int sureMs)
{
    return std::make_shared<QtLocation>(std::move(kaynak), sureMs);
}

void QtLocationPlugin::registerWithRegistrar(PluginRegistrar *r)
{
    r->publish<LocationService>(
        hizmet(std::unique_ptr<QGeoPositionInfoSource>(QGeoPositionInfoSource::createDefaultSource(nullptr)), kBeklemeSuresiMs));
}
