#pragma once
// The at-rest key of this installation: it enciphers the tokens and passwords that are
// kept on the computer (qevyerelsifre.h).
//
// Where it comes from, the first that has one:
//   1. the deployment's `YEREL_DEPO_ANAHTARI` (an override for managed installations);
//   2. the desktop's secret service (QtKeychain), under the application's name;
//   3. the key file "yerel-depo.key" in the application-support directory, readable and
//      writable by its owner only.
// When none has one (the first start), a new random key is made and kept in the secret
// service, or, where no secret service runs (a bare machine, CI), in a new key file.
// `hazirla` looks at the secret service, so start-up awaits it before the local store is
// first read; without it (tools, tests) only the override and the key file are used.
#include <QByteArray>
#include <QString>
#include <qcorotask.h>

class QevDepoAnahtari
{
public:
    enum class Kaynak { Yok, Dagitim, AnahtarZinciri, AnahtarDosyasi };

    static QCoro::Task<Kaynak> hazirla();
    // The 32 bytes of the key; empty when none could be had (secrets are then kept for
    // the session only).
    static QByteArray anahtar();
    // Where the key in use comes from.
    static Kaynak kaynak();
    static QString dosyaYolu();

    // The secret service's entry of this installation.
    static QString servisAdi();
    static QString girdiAdi() { return QStringLiteral("yerel-depo-anahtari"); }

    // Forgets the key found so far (tests); the next use looks again.
    static void unut();
};
