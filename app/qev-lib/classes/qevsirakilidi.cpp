#include "qevsirakilidi.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <coroutine>
#include <deque>

namespace {
struct Bekleyen;
}

struct QevSiraKilidi::Durum
{
    bool tutuluyor = false;
    std::deque<Bekleyen *> bekleyenler;
    void serbestBirak();
};

namespace {

// One waiting step; it lives in the waiting coroutine's frame.
struct Bekleyen
{
    std::shared_ptr<QevSiraKilidi::Durum> durum;
    std::coroutine_handle<> devam;
    // Set when the turn was handed to this step and its resumption is scheduled.
    std::shared_ptr<bool> sirasiGeldi;

    bool await_ready() noexcept
    {
        if (durum->tutuluyor)
            return false;
        durum->tutuluyor = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> h)
    {
        devam = h;
        durum->bekleyenler.push_back(this);
    }
    void await_resume() noexcept { sirasiGeldi.reset(); }

    explicit Bekleyen(std::shared_ptr<QevSiraKilidi::Durum> d) : durum(std::move(d)) {}
    Bekleyen(const Bekleyen &) = delete;
    ~Bekleyen()
    {
        if (sirasiGeldi) {
            // Dropped after the turn came to it: the turn goes on to the next.
            *sirasiGeldi = false;
            durum->serbestBirak();
            return;
        }
        auto &q = durum->bekleyenler;
        q.erase(std::remove(q.begin(), q.end(), this), q.end());
    }
};

// What the coroutine awaits: the waiting entry itself stays a local of the coroutine,
// so its destructor runs whenever the coroutine is dropped.
struct Bekleme
{
    Bekleyen *b;
    bool await_ready() noexcept { return b->await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { b->await_suspend(h); }
    void await_resume() noexcept { b->await_resume(); }
};

} // namespace

void QevSiraKilidi::Durum::serbestBirak()
{
    if (bekleyenler.empty()) {
        tutuluyor = false;
        return;
    }
    // The guard passes straight to the first waiting step, so nothing slips in between;
    // it goes on in the next turn of the event loop, not inside the step that let go.
    Bekleyen *sonraki = bekleyenler.front();
    bekleyenler.pop_front();
    auto canli = std::make_shared<bool>(true);
    sonraki->sirasiGeldi = canli;
    const std::coroutine_handle<> h = sonraki->devam;
    QTimer::singleShot(0, QCoreApplication::instance(), [canli, h] {
        if (*canli)
            h.resume();
    });
}

QevSiraKilidi::QevSiraKilidi() : m_durum(std::make_shared<Durum>()) {}

QevSiraKilidi::Bilet &QevSiraKilidi::Bilet::operator=(Bilet &&o) noexcept
{
    if (this != &o) {
        birak();
        m_durum = std::move(o.m_durum);
    }
    return *this;
}

void QevSiraKilidi::Bilet::birak()
{
    if (!m_durum)
        return;
    std::shared_ptr<Durum> d = std::move(m_durum);
    m_durum.reset();
    d->serbestBirak();
}

QCoro::Task<QevSiraKilidi::Bilet> QevSiraKilidi::sirayaGir()
{
    std::shared_ptr<Durum> durum = m_durum;
    Bekleyen bekleyen(durum);
    Bekleme bekleme{&bekleyen};
    co_await bekleme;
    co_return Bilet(durum);
}

bool QevSiraKilidi::tutuluyor() const { return m_durum->tutuluyor; }
int QevSiraKilidi::bekleyenSayisi() const { return int(m_durum->bekleyenler.size()); }
