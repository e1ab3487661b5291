#include "senkronkilidi.h"

#include <coroutine>
#include <deque>
#include <QPointer>
#include <QTimer>
#include <QCoreApplication>

namespace {

struct Durum
{
    bool calisiyor = false;
    int tutma = 0;
    std::deque<std::coroutine_handle<>> bekleyenler;
};

Durum &durum()
{
    static Durum d;
    return d;
}

} // namespace

struct SenkronKilidi::Bekleme
{
    bool await_ready() const noexcept
    {
        if (durum().calisiyor)
            return false;
        durum().calisiyor = true;
        return true;
    }
    // A waiting run is resumed with the guard already handed to it (see serbestBirak).
    void await_suspend(std::coroutine_handle<> h) { durum().bekleyenler.push_back(h); }
    void await_resume() const noexcept {}
};

SenkronKilidi::Bilet &SenkronKilidi::Bilet::operator=(Bilet &&o) noexcept
{
    if (this != &o) {
        birak();
        m_gecerli = o.m_gecerli;
        o.m_gecerli = false;
    }
    return *this;
}

void SenkronKilidi::Bilet::birak()
{
    if (!m_gecerli)
        return;
    m_gecerli = false;
    SenkronKilidi::serbestBirak();
}

SenkronKilidi::Tutma::Tutma() { ++durum().tutma; }
SenkronKilidi::Tutma::~Tutma()
{
    if (durum().tutma > 0)
        --durum().tutma;
}

QCoro::Task<SenkronKilidi::Bilet> SenkronKilidi::sirayaGir()
{
    co_await Bekleme{};
    co_return Bilet(true);
}

SenkronKilidi::Bilet SenkronKilidi::hemenAl()
{
    Durum &d = durum();
    if (d.calisiyor || d.tutma > 0)
        return Bilet(false);
    d.calisiyor = true;
    return Bilet(true);
}

bool SenkronKilidi::calisiyor() { return durum().calisiyor; }
bool SenkronKilidi::tutuluyor() { return durum().tutma > 0; }
int SenkronKilidi::bekleyenSayisi() { return int(durum().bekleyenler.size()); }

void SenkronKilidi::unut()
{
    Durum &d = durum();
    d.calisiyor = false;
    d.tutma = 0;
    d.bekleyenler.clear();
}

void SenkronKilidi::serbestBirak()
{
    Durum &d = durum();
    if (d.bekleyenler.empty()) {
        d.calisiyor = false;
        return;
    }
    // The guard passes straight to the first waiting run, so nothing slips in between;
    // it goes on in the next turn of the event loop, not inside the run that let go.
    const std::coroutine_handle<> sonraki = d.bekleyenler.front();
    d.bekleyenler.pop_front();
    QTimer::singleShot(0, QCoreApplication::instance(), [sonraki] { sonraki.resume(); });
}
