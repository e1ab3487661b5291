#pragma once
// The search-option button beside the item search fields: a settings icon in the main
// colour; pressing it opens, 50 points below it, a menu of six rows (a title and a check
// box each): item name, item code, barcode, quantity factor, serial/lot and variant
// search, and clearing the search after a pick. Ticking a box writes the value into the
// screen's option map, redraws the row while the menu stays open and calls `onChanged`.
//
// The cylinder searches have the same button with a search icon and their own rows,
// each followed by a divider.
//
// Loading the component kit registers this button as the one the item repository and
// the cylinder-card repository hand out (BllViewStokKarti::aramaParametre,
// BllTupKimlikKarti::aramaParametre).
#include "classes/qevjson.h"

#include <QIcon>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

class QFrame;

class QwAramaParametreButonu : public QToolButton
{
    Q_OBJECT
public:
    // One row of the menu: the option key, its title, whether a divider follows, and
    // whether the box is ticked while the map lacks the key.
    struct Satir
    {
        std::string anahtar;
        QString baslik;
        bool ayrac = true;
        bool eksikseIsaretli = false;
    };

    // The item searches' button. The map must outlive the button (the screen holds both).
    QwAramaParametreButonu(Json &aramaParametreleri, std::function<void()> onChanged, QWidget *parent = nullptr);
    // A button with these rows and this icon.
    QwAramaParametreButonu(Json &aramaParametreleri, std::vector<Satir> satirlar, const QIcon &ikon,
                           std::function<void()> onChanged, QWidget *parent = nullptr);

    // The rows of the menu: the option key and the language key of its title (the last
    // row's title is a fixed text).
    static const std::vector<std::pair<const char *, const char *>> &satirlar();

    // The menu while it is open, else null.
    QFrame *menu() const { return m_menu; }
    void menuAc();

private:
    static std::vector<Satir> urunSatirlari();

    std::vector<Satir> m_satirlar;
    Json *m_parametreler;
    std::function<void()> m_onChanged;
    QPointer<QFrame> m_menu;
};
