#pragma once
// The demo's local device service on loopback: the point of sale's customer display
// ("/ekran"), scale ("/terazi") and receipt printer ("/yazici") on one port (3010 in the
// program), the fiscal cash register ("/yazarkasa") on another (3001).
//
//   /yazarkasa  a sale message (ISLEM 1) is rung up: {"Mesaj":"1","JsonObj":"{\"retModel\":
//               {\"ZNo\":Z,\"FNo\":F}}"}, the receipt number F counting up from 1 within Z
//               report 1; the register buttons (ISLEM 2, 3) are acknowledged with nothing.
//   /yazici     every message is acknowledged with {"Mesaj":"1"}.
//   /ekran      what the display receives is written to the console (its grand total
//               and line count).
//   /terazi     listened to, never weighs.
// What comes in is written to the console by its operation only: the connection's
// address carries the user's password and the messages the customer's data.
#include <QObject>
#include <QString>
#include <memory>

class DemoCihaz : public QObject
{
    Q_OBJECT
public:
    explicit DemoCihaz(QObject *parent = nullptr);
    ~DemoCihaz() override;

    // Port 0 lets the system choose. False (with the reason) when either cannot listen.
    bool baslat(quint16 servisPortu, quint16 yazarkasaPortu, QString *hata = nullptr);
    quint16 servisPortu() const;
    quint16 yazarkasaPortu() const;
    // The receipt number of the last ring-up (0 before the first).
    int sonFisNo() const;

Q_SIGNALS:
    void yazildi(const QString &satir); // one console line

private:
    struct Private;
    std::unique_ptr<Private> d;
};
