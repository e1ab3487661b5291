#pragma once
// The choice of one of several stored server addresses: the centred title of the
// translation key "servis_adresi_seciniz", a divider, one line per address (a network
// icon, the address's `ServisTanimi` as title, its `Adres` on one line cut with an
// ellipsis as subtitle) with dividers between them, and one "kapat" button. A tapped line
// closes the dialog with that line's `Adres`; "kapat", Escape and a click outside close it
// with null.
#include "qwmodalroute.h"

#include <QList>

class QLabel;
class QPushButton;

class QwServisAdresSecim : public QwModalRoute
{
    Q_OBJECT
public:
    explicit QwServisAdresSecim(const Json &rows, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_baslik; }
    // The tappable lines, in the order of the rows.
    QList<QWidget *> lines() const { return m_satirlar; }
    QPushButton *closeButton() const { return m_kapat; }

    // The network icon that leads every line.
    static QPixmap agIkonu(int boyut, const QColor &renk);

private:
    QLabel *m_baslik = nullptr;
    QList<QWidget *> m_satirlar;
    QPushButton *m_kapat = nullptr;
};
