#pragma once
// A turn-taking guard for asynchronous steps that must not overlap: each step waits for
// the ones started before it, first come first served.
//
//   QevSiraKilidi::Bilet bilet = co_await m_sira.sirayaGir();
//   ... (the guard is held until `bilet` is dropped)
//
// A step that is dropped while it waits leaves the queue; one dropped after its turn came
// but before it went on hands the turn to the next. A ticket may outlive its guard.
#include <memory>
#include <qcorotask.h>

class QevSiraKilidi
{
public:
    struct Durum;

    class Bilet
    {
    public:
        Bilet() = default;
        Bilet(Bilet &&o) noexcept : m_durum(std::move(o.m_durum)) {}
        Bilet &operator=(Bilet &&o) noexcept;
        ~Bilet() { birak(); }
        Bilet(const Bilet &) = delete;
        Bilet &operator=(const Bilet &) = delete;

        bool gecerli() const { return m_durum != nullptr; }
        void birak();

    private:
        friend class QevSiraKilidi;
        explicit Bilet(std::shared_ptr<Durum> durum) : m_durum(std::move(durum)) {}
        std::shared_ptr<Durum> m_durum;
    };

    QevSiraKilidi();

    // Waits until every step that asked before has let go, and takes the guard.
    QCoro::Task<Bilet> sirayaGir();

    bool tutuluyor() const;
    int bekleyenSayisi() const;

private:
    std::shared_ptr<Durum> m_durum;
};
