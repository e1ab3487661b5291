#pragma once
// One line of a recipe: its kind, quantity, scrap rate, description and special code. The
// line is edited as it is typed (`degisti` carries it after every change, so the editor
// keeps what was typed even when the window is dismissed); the check closes the window
// with the line. A quantity or scrap rate that is no sensible number (letters, a quantity
// of 0 or below or beyond a billion, a scrap rate outside 0 to 100) is kept out of the
// line, and the check says why instead of closing.
#include "classes/qevjson.h"

#include <QWidget>
#include <map>
#include <string>

class QwInputField;
class QwSelectBox;

class UretimReceteKalemDetayPage : public QWidget
{
    Q_OBJECT
public:
    explicit UretimReceteKalemDetayPage(Json satir, QWidget *parent = nullptr);

    const Json &satir() const { return m_satir; }
    // Closes the window with the line.
    void onayla();
    // The kind chosen (an `ID` of `URETIM_DETAY_TURLERI`).
    void satirTuruSec(const Json &id);

Q_SIGNALS:
    void degisti(const Json &satir);

private:
    void turuCiz();
    QwInputField *alan(const char *nesne, const QString &etiket, const QString &deger,
                       std::function<void(const QString &)> degisince);

    Json m_satir;
    QwSelectBox *m_tur = nullptr;
    // The fields whose typed text is no number of their rule, with the reason.
    std::map<std::string, QString> m_hatalar;
};
