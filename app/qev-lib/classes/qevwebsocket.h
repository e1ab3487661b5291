#pragma once
// The web-socket connections to the local device service, one per device, each kept in
// a process-wide slot from which the callers send and receive:
//
//   device                   operation              host (device setting)         port  path
//   customer display         wsConnectMusteriEkrani YAZICI_SERVIS_ADRESI          3010  ekran
//   weighing scale           wsConnectTerazi        YAZICI_SERVIS_ADRESI          3010  terazi
//   printer                  wsConnectYazici        YAZICI_SERVIS_ADRESI          3010  yazici
//   fiscal cash register     wsConnectYazarkasa     YAZICI_SERVIS_ADRESI          3001  yazarkasa
//   cylinder label printer   wsConnectTupBarkodu    NIVRO_BARKOD_YAZICI_ADRESI    3420  tupBarkod
//
// The address is "ws://" + host + ":" + port + "/" + path + "?kb=" + the standard base64
// (with padding, not percent-encoded) of the UTF-8 JSON text of `kullaniciBilgisiGetir`.
// It carries the user's password, which the service relies on: it is never logged.
//
// One channel per path: while the slot holds a connection to the same place (host, port
// and path) that is open or still opening and not closing, a connect operation keeps it,
// so every part of the program that needs the device uses that one connection and no part
// closes a connection another one sends on or listens to (the point of sale listens for
// the register's reply where the print dispatcher sends the sale). Otherwise it opens a
// new connection without waiting for the handshake (frames sent meanwhile are queued, see
// QevWsKanal) and puts it into the slot; the ended or misplaced connection the slot held
// is closed once its queued frames are written. There is no reconnection, keep-alive or
// retry: a caller that finds the slot empty or its connection ended connects again; one
// that needs a fresh connection empties the slot first. An unreachable service shows
// only on the connection's own stream. UI thread only.
#include "ortak.h"
#include "qevjson.h"
#include "qevlocalstorage.h"

#include <QString>
#include <QUrl>
#include <qcorotask.h>

class QevWsKanal;

class QevWebSocket
{
public:
    enum class Kanal { MusteriEkrani, Terazi, Yazici, Yazarkasa, TupBarkodu };

    QevWebSocket();

    // Each answers false, opening nothing, when its host setting is not a text.
    bool wsConnectMusteriEkrani();
    // Completes once the new connection is in its slot (not when the handshake is done).
    QCoro::Task<bool> wsConnectTerazi();
    bool wsConnectYazici();
    bool wsConnectYazarkasa();
    bool wsConnectTupBarkodu();
    bool wsConnect(Kanal kanal);

    // The signed-in user as the address carries it: ID (-1 when no user is stored),
    // KULLANICI_ADI, SIFRE (as stored), UNIQ_ID (the user name again), GIRIS_TARIHI
    // (today, "dd.MM.yyyy"); a field the user lacks is null.
    Json kullaniciBilgisiGetir() const;
    // The address of the device's connection; nullopt when its host setting is not a text.
    std::optional<QUrl> adres(Kanal kanal) const;

    static const char *hostAyari(Kanal kanal);
    static int port(Kanal kanal);
    // The port of a device, moved off its standard one (a test's device double listens
    // where the system put it); 0 gives back the standard port.
    static void portDegistir(Kanal kanal, int port);
    static const char *yol(Kanal kanal);

    // The slot's connection; null when the slot is empty. A caller that keeps it beyond
    // the current step holds it in a QPointer: a replaced or emptied connection deletes
    // itself once it has ended.
    static QevWsKanal *kanal(Kanal kanal);
    // Empties the slot; its connection is closed once its queued frames are written.
    static void kanalBosalt(Kanal kanal);
    // Drops every connection at once (end of the program, tests).
    static void unut();

private:
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
