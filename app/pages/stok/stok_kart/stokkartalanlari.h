#pragma once
// What the stock card's pages share: the labelled text field that writes every edit back
// at once, the select that redraws itself with the value chosen, and the layout of
// fields in rows on a wide window.
#include "classes/qevjson.h"
#include "ui/qwgirdikutusu.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class QwInputField;
class QwSelectBox;

namespace StokKartAlanlari {

// The longest text of a single-line field.
constexpr int kMetinSiniri = 123;

struct MetinAlani
{
    QString etiket;
    QString deger;
    std::function<void(const QString &)> degisti; // the whole text after each edit
    QWidget *trailing = nullptr;                   // a button at the end (the field takes it)
    bool passible = true;                          // false: read-only
    std::optional<QwKlavyeTuru> keyboardType;
    QString nesneAdi;
};
// A labelled text field (`listTileTextField`); its text holder belongs to the field.
QwInputField *listTileTextField(const MetinAlani &a);

// A labelled select over the rows that shows `deger` and, once a choice was made, hands
// it to `degisti` and shows it.
QwSelectBox *listTileSelectBox(const QString &etiket, const Json &rows, const Json &deger, const QString &valueKey,
                               const QString &textKey, std::function<void(const Json &)> degisti,
                               bool active = true, const QString &nesneAdi = QString());

// The fields in rows of `divide` when the width given is above 800, otherwise one under
// the other.
QWidget *screenResolutionCheck(int width, const QList<QWidget *> &alanlar, int divide = 3);

// The plain number text of a value: a real always with its fraction ("1.0", "12.5").
QString sayiMetni(const Json &v);

// A heading line of a form section in semi-bold.
QWidget *baslik(const QString &metin);

} // namespace StokKartAlanlari
