#pragma once
// Icons of the screens and tables by name: a glyph of the
// application's icon set when it has one (":/assets/icons/<name>.png"), else a simple
// drawn one, in the colour asked for. An unknown name gives the generic page icon.
#include <QColor>
#include <QIcon>
#include <QString>

class QwEkranIkonu
{
public:
    QwEkranIkonu() = delete;

    // Names drawn here: person, person_outline, password, lock, folder_special, phone,
    // login, help, delete_sweep, language, wifi, wifi_off, app_registration, receipt,
    // dynamic_feed, video, chat, mail, close, pages, category, home_work, camera,
    // cameraswitch, flash_on, flash_off, flash_auto, highlight, exposure,
    // filter_center_focus, screen_rotation, screen_lock_rotation, cancel, edit, and those of the
    // tables: pdf, excel, columns, sort, tree, filter, expand, format; the icon set adds
    // its own.
    static QIcon ikon(const QString &ad, const QColor &renk, int boyut = 24);
    // True when the name is drawn here or is a glyph of the icon set.
    static bool bilinir(const QString &ad);
};
