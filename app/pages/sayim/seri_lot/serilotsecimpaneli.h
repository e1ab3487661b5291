#pragma once
// The small choice dialog of the serial/lot counting screen: a title, a message, one
// button per choice and the kit's "tamam". Each choice button closes the dialog with its
// value; "tamam" and the choices valued 0 close it with null (no choice). Shown with
// `showPageInModal`.
#include <QFrame>
#include <vector>

#include "serilotsayimback.h"

class QPushButton;

class SeriLotSecimPaneli : public QFrame
{
    Q_OBJECT
public:
    SeriLotSecimPaneli(const QString &baslik, const QString &mesaj, std::vector<SeriLotSayimBack::Secenek> secenekler,
                       QWidget *parent = nullptr);

    QList<QPushButton *> dugmeler() const { return m_dugmeler; }
    QPushButton *tamam() const { return m_tamam; }

private:
    void kapat(int deger);

    QList<QPushButton *> m_dugmeler;
    QPushButton *m_tamam = nullptr;
};
