#pragma once
// Icons of the screens and tables by name: a glyph of the
// application's icon set when it has one (":/assets/icons/<name>.svg" or ".png"), else a
// simple drawn one, in the colour asked for. An unknown name gives the generic page icon
// and one warning in the log.
#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

class QwEkranIkonu
{
public:
    QwEkranIkonu() = delete;

    // Names drawn here: person, person_outline, password, lock, folder_special, phone,
    // login, help, delete_sweep, language, wifi, wifi_off, app_registration, receipt,
    // dynamic_feed, video, chat, mail, close, pages, category, home_work, camera,
    // cameraswitch, flash_on, flash_off, flash_auto, highlight, exposure,
    // filter_center_focus, screen_rotation, screen_lock_rotation, cancel, edit, those of the
    // tables: pdf, excel, columns, sort, tree, filter, expand, format, and those of the
    // settings: business, home, smartphone, image, fax, abc; the icon set adds its own.
    static QIcon ikon(const QString &ad, const QColor &renk, int boyut = 24);
    // True when the name is drawn here or is a glyph of the icon set.
    static bool bilinir(const QString &ad);
    // True for the stand-in of an unknown name: a button then shows its text instead.
    static bool yedekMi(const QIcon &ikon);
    // The names asked for so far that neither the set nor the drawings have.
    static QStringList bilinmeyenler();
};
