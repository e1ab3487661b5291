#pragma once
// The search-option button beside the item search fields: a settings icon in the main
// colour; pressing it opens, 50 points below it, a menu of six rows (a title and a check
// box each): item name, item code, barcode, quantity factor, serial/lot and variant
// search, and clearing the search after a pick. Ticking a box writes the value into the
// screen's option map, redraws the row while the menu stays open and calls `onChanged`.
//
// Loading the component kit registers this button as the one the item repository hands
// out (BllViewStokKarti::aramaParametre).
#include "classes/qevjson.h"

#include <QPointer>
#include <QToolButton>
#include <functional>

class QFrame;

class QwAramaParametreButonu : public QToolButton
{
    Q_OBJECT
public:
    // The map must outlive the button (the screen holds both).
    QwAramaParametreButonu(Json &aramaParametreleri, std::function<void()> onChanged, QWidget *parent = nullptr);

    // The rows of the menu: the option key and the language key of its title (the last
    // row's title is a fixed text).
    static const std::vector<std::pair<const char *, const char *>> &satirlar();

    // The menu while it is open, else null.
    QFrame *menu() const { return m_menu; }
    void menuAc();

private:
    Json *m_parametreler;
    std::function<void()> m_onChanged;
    QPointer<QFrame> m_menu;
};
