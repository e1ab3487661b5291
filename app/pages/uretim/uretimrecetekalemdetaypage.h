#pragma once
// One line of a recipe: its kind, quantity, scrap rate, description and special code. The
// line is edited as it is typed (`degisti` carries it after every change, so the editor
// keeps what was typed even when the window is dismissed); the check closes the window
// with the line.
#include "classes/qevjson.h"

#include <QWidget>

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
};
