#pragma once
// Every stored row of every table of the creation list read back as its record: the
// refusals (at most `sinir`, "TABLE: reason") and how many were read.
#include "classes/qevrecord.h"
#include "classes/qevrecordcatalog.h"
#include "classes/qevsqlite.h"

#include <QStringList>

struct SatirOkuma
{
    qint64 okunan = 0;
    QStringList reddedilen;
};

inline SatirOkuma butunSatirlariOku(int sinir = 10)
{
    SatirOkuma o;
    for (const std::string &tablo : QevSqlite::creationOrder()) {
        const RecordSchema *sema = RecordCatalog::find(tablo);
        if (!sema)
            continue;
        const auto satirlar = QevSqlite::query("SELECT * FROM " + QevSqlite::quoteName(tablo));
        if (!satirlar) {
            o.reddedilen << QStringLiteral("%1: %2").arg(toQString(tablo), satirlar.error());
            continue;
        }
        for (const Json &satir : *satirlar) {
            Record kayit(*sema);
            QString neden;
            if (kayit.readJson(satir, &neden))
                ++o.okunan;
            else if (o.reddedilen.size() < sinir)
                o.reddedilen << QStringLiteral("%1: %2").arg(toQString(tablo), neden);
        }
    }
    return o;
}
