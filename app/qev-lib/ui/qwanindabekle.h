#pragma once
// Awaits one emission of a signal and resumes the waiting coroutine right inside that
// emission (not on a later turn of the event loop), so a caller waiting on a dialog has
// its answer as soon as the button is pressed, and an object that emits while it is
// being destroyed still wakes its waiter.
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <optional>
#include <qcorotask.h>

class QwAnindaBekle
{
public:
    QwAnindaBekle() = delete;

    // Completes with the signal's single argument.
    template<typename Obj, typename Arg>
    static QCoro::Task<std::decay_t<Arg>> tek(Obj *obj, void (Obj::*signal)(Arg))
    {
        using T = std::decay_t<Arg>;
        struct Bekleyici
        {
            Obj *o;
            void (Obj::*s)(Arg);
            std::optional<T> deger;
            QMetaObject::Connection baglanti;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h)
            {
                baglanti = QObject::connect(o, s, o, [this, h](Arg a) {
                    QObject::disconnect(baglanti);
                    deger = a;
                    h.resume();
                }, Qt::DirectConnection);
            }
            T await_resume() { return deger ? std::move(*deger) : T(); }
        };
        co_return co_await Bekleyici{obj, signal, std::nullopt, {}};
    }

    // Completes when the signal (without arguments) is emitted.
    template<typename Obj>
    static QCoro::Task<void> bos(Obj *obj, void (Obj::*signal)())
    {
        struct Bekleyici
        {
            Obj *o;
            void (Obj::*s)();
            QMetaObject::Connection baglanti;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h)
            {
                baglanti = QObject::connect(o, s, o, [this, h]() {
                    QObject::disconnect(baglanti);
                    h.resume();
                }, Qt::DirectConnection);
            }
            void await_resume() {}
        };
        co_await Bekleyici{obj, signal, {}};
    }
};
