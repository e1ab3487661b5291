/*
 * Turns coordinates or free text into a Google Maps search address and hands it to the desktop's
 * browser.
 */
#include "qtmaplauncherplugin.h"

#include "platform/maplauncher.h"
#include "platform/pluginregistry.h"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

namespace {
struct QtMapLauncher final : MapLauncher
{
    static bool openQuery(const QString &q)
    {
        QUrl url(QStringLiteral("https://www.google.com/maps/search/"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("api"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("query"), q);
        url.setQuery(query);
        return QDesktopServices::openUrl(url);
    }
    bool showCoordinates(double lat, double lon, const QString &) override
    {
        // QString::number writes a point whatever the locale, so the comma only separates the two:
        // 39.9 and 32.85 become "39.9000000,32.8500000". The label is not used.
        return openQuery(QString::number(lat, 'f', 7) + QLatin1Char(',') + QString::number(lon, 'f', 7));
    }
    bool showQuery(const QString &q) override { return openQuery(q); }
};
} // namespace

void QtMapLauncherPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<MapLauncher>(std::make_shared<QtMapLauncher>()); }
