#pragma once
// The alert and question dialog: an optional title line, a body that scrolls when it
// is taller than the window (a message and/or components), and a row of buttons, each
// closing the dialog with its own value.
#include "qwmodalroute.h"

#include <QMargins>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

class QwAlertDialog : public QwModalRoute
{
    Q_OBJECT
public:
    struct Buton
    {
        QString anahtar; // translation key, also the button's object name
        QString metin;
        Json deger;
    };

    // A text title (the empty text: no title line) and a text message with an optional
    // component under it.
    QwAlertDialog(const QString &title, const QString &message, QWidget *customDesing,
                  std::vector<Buton> buttons, const std::optional<QMargins> &padding = std::nullopt,
                  QWidget *parent = nullptr);
    // A title line and a body given as components.
    QwAlertDialog(QWidget *titleWidget, QWidget *body, std::vector<Buton> buttons,
                  QWidget *parent = nullptr);

    static constexpr QMargins varsayilanIcBosluk{24, 20, 24, 24};

    QLabel *titleLabel() const { return m_baslik; }
    QLabel *messageLabel() const { return m_mesaj; }
    QWidget *titleWidget() const { return m_baslikBileseni; }
    QWidget *body() const { return m_govde; }
    QList<QPushButton *> buttons() const { return m_dugmeler; }
    QPushButton *button(const QString &anahtar) const;
    // The button Enter presses: the one that answers true (yes, OK), else the first.
    QPushButton *defaultButton() const;
    // The button Escape presses: the one that answers false (no), when there is one.
    QPushButton *cancelButton() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *panelKur(QWidget *baslikBileseni, QWidget *govdeIcerik, const QMargins &icBosluk,
                      std::vector<Buton> buttons);

    QLabel *m_baslik = nullptr;
    QLabel *m_mesaj = nullptr;
    QWidget *m_baslikBileseni = nullptr;
    QWidget *m_govde = nullptr;
    QList<QPushButton *> m_dugmeler;
    std::vector<Json> m_degerler; // the value of each button, in order
};
