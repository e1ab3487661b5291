#pragma once
// The settings tables: the stored system settings (`M_SETTINGS_SISTEM`) and device
// settings (`M_SETTINGS`), each one JSON text in one row, laid over the built-in defaults
// of `Static`.
#include "bllsistemayarlari.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"

#include <qcorotask.h>

class BllAyarlar : public BaseRepository
{
public:
    BllAyarlar();

    // Merges the stored system settings, then the stored device settings, over the maps
    // in place (an empty `KATALOG_TASARIM` is then filled from the catalogue asset). A
    // stored text that is not JSON fails the load and leaves both maps as they were.
    QCoro::Task<bool> ayarlariHazirla();
    // Stores the device settings map as the one row of `M_SETTINGS` (emptied and written
    // in one transaction); the write's outcome.
    QCoro::Task<DbStatus> ayarKaydet();

    // The asset that fills an empty catalogue template.
    static QString katalogSablonuYolu() { return QStringLiteral(":/assets/static/tasarim_katalog.html"); }

private:
    BllSistemAyarlari m_sistemAyarlari;
    Ortak m_ortak;
};
