#pragma once
// What the line windows share (the variant chooser, the quantity and price window, the
// line detail and the unit-price calculator): the title bar, how a window closes with its
// result, the amount shown in a field and the single permissions of the stored tree.
#include "classes/qevjson.h"
#include "models/m_clcard.h"

#include <QString>
#include <optional>

class QToolButton;
class QWidget;

namespace SatirPenceresi {

// An amount as a field shows it: rounded to the decimal places of the settings, with the
// decimal comma of the lists and no thousands points ("1325,00"), so that reading the text
// back gives the same number. A value that is no finite number shows as 0.
QString sayiMetni(double deger);

// A number that a window hands back: a value that is no finite number becomes 0.
double sonlu(double deger);

// The title bar in the application colour: a back arrow ("geriButonu") that closes the
// window without a result, the title (object name "baslik") and, when `onay` is given,
// that button at its end (the bar takes it).
QWidget *baslikCubugu(QWidget *pencere, const QString &baslik, QToolButton *onay = nullptr);
// A white check button for the title bar, or the round floating one in the application
// colour (`yuzen`).
QToolButton *onayButonu(const QString &nesneAdi, bool yuzen);

// Closes the window with its result: the modal route it stands in, else its route on the
// navigator that holds it. A window in neither is only hidden.
void kapat(QWidget *pencere, const Json &sonuc);

// The customer of a window's arguments: none for null or a map that is no customer card
// (the reason goes to the debug log).
std::optional<M_CLCARD> cari(const Json &harita);

// A permission of the stored tree, YETKI_ROOT -> `bolum` -> `anahtar`: granted only when
// its value equals 1.
bool izinVar(const char *bolum, const char *anahtar);

} // namespace SatirPenceresi
