#pragma once
// The start-up chain from the process entry to the first screen, without the screen
// itself: the culture and its translation map, the database with its views, settings,
// company and page list, and the choice of the first screen.
//
// The first screen is the login when the server-address, user and page tables each hold
// a row; only then are the push registration and the location permission started, and
// neither is waited for. Otherwise the first-set-up flag is set and the first screen is
// the first set-up.
#include <QString>
#include <optional>
#include <qcorotask.h>

class OrtakNative;
class QLocale;

class Baslangic
{
public:
    enum class IlkEkran { Giris, IlkKurulum };

    struct Sonuc
    {
        // None when the chain stopped (no translation file could be read, or the
        // database could not be opened); `hata` then says why.
        std::optional<IlkEkran> ilkEkran;
        QString kultur;
        QString hata;
    };

    // Runs the chain with the language code of the device's first preferred locale.
    static QCoro::Task<Sonuc> calistir(QString cihazDili);

    // The language code of the first of the device's preferred locales ("de" for "de-AT").
    // A locale that names no language (the C or POSIX locale of a bare machine) gives
    // "tr": the program's own language.
    static QString cihazDili();
    static QString cihazDili(const QLocale &sistem);

    // Set when start-up found one of the three start-up tables empty; the root component
    // chooses its home screen by it. Nothing else sets it.
    static bool &ilkKurulum();

    // The process's one native-services object, made at its first use.
    static OrtakNative &ortakNative();

    // Forgets the flag and the native-services object (tests).
    static void unut();
};
