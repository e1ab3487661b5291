#pragma once
// A map application for tests: it opens nothing and records what it was asked to show, a
// position as "<latitude>,<longitude>", a search as "?<query>".
#include "platform/maplauncher.h"

#include <QStringList>

struct KayitliHarita final : MapLauncher
{
    QStringList acilan;
    bool showCoordinates(double enlem, double boylam, const QString &) override
    {
        acilan << QStringLiteral("%1,%2").arg(enlem).arg(boylam);
        return true;
    }
    bool showQuery(const QString &q) override
    {
        acilan << QStringLiteral("?") + q;
        return true;
    }
};
