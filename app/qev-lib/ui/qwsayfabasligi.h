#pragma once
// The title of the page a component stands on: the text of the nearest title bar
// (`QwUI::sayfaBasligi`) among its ancestors' own children; empty when there is none.
// The tables' exports head their PDF with it.
#include <QString>

class QWidget;

QString qwSayfaBasligiMetni(const QWidget *w);
