#pragma once
// The parts the customer report screens share: a title bar with the customer's title on
// a smaller, lighter line under the screen's title, and the lines of totals cards of a
// statement.
#include "classes/qevjson.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

class MusteriRaporParcalari
{
public:
    MusteriRaporParcalari() = delete;

    // The pushed page's title bar (back button, title) with `alt` under the title (object
    // name "altBaslik"). `satir` receives the bar's row, where a screen adds its actions.
    static QWidget *baslik(QWidget *sayfa, const QString &metin, const QString &alt, QHBoxLayout **satir = nullptr);

    // One line of three tiles per `Toplamlar` entry, in list order: the debit in green,
    // the credit in red and the balance with its "(A)"/"(B)" mark in the application
    // colour, each labelled with the translated "borc", "alacak" or "bakiye" and the
    // currency symbol in brackets. Lines are named "toplamSatiri".
    static QWidget *toplamKartlari(const Json &toplamlar);
};
