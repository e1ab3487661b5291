#pragma once
// The one guard of the process over synchronisation work.
//
// A run (the background run of the timer, a send started from a list, the full receive
// of the demo set-up, a data reset) holds the guard from start to end; another run that
// wants it waits its turn, first come first served, so the same waiting documents are
// never uploaded by two runs at once and no table is dropped under a running download.
// The background run never waits: while the guard is held, or while a screen holds the
// synchronisation off (the synchronisation screen, the server settings form), it gives
// up its turn at once.
//
// A screen's hold is counted, so two screens that hold it at the same time keep it held
// until both have let go.
#include <memory>
#include <qcorotask.h>

class SenkronKilidi
{
public:
    // A held turn; letting it go (or dropping the ticket) hands the guard to the next run
    // that waits for it.
    class Bilet
    {
    public:
        Bilet() = default;
        Bilet(Bilet &&o) noexcept : m_gecerli(o.m_gecerli) { o.m_gecerli = false; }
        Bilet &operator=(Bilet &&o) noexcept;
        ~Bilet() { birak(); }
        Bilet(const Bilet &) = delete;
        Bilet &operator=(const Bilet &) = delete;

        bool gecerli() const { return m_gecerli; }
        void birak();

    private:
        friend class SenkronKilidi;
        explicit Bilet(bool gecerli) : m_gecerli(gecerli) {}
        bool m_gecerli = false;
    };

    // A screen's hold on the background run; dropping it lets go.
    class Tutma
    {
    public:
        Tutma();
        ~Tutma();
        Tutma(const Tutma &) = delete;
        Tutma &operator=(const Tutma &) = delete;
    };

    // Waits until the guard is free and takes it.
    static QCoro::Task<Bilet> sirayaGir();
    // Takes the guard when it is free and no screen holds the synchronisation off; an
    // invalid ticket otherwise.
    static Bilet hemenAl();

    static bool calisiyor();
    static bool tutuluyor();
    static int bekleyenSayisi();

    // Forgets every turn and hold (between tests).
    static void unut();

private:
    struct Bekleme;
    static void serbestBirak();
};
