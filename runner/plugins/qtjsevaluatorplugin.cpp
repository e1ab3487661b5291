#include "qtjsevaluatorplugin.h"

#include "platform/jsevaluator.h"
#include "platform/pluginregistry.h"

#include <QJSEngine>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// The formulas come from the server: each one runs in a fresh engine with no host
// objects and no extensions, and a watchdog interrupts it after a short limit: a
// campaign runs one formula per row on the window's thread, so a looping formula may
// hold the window only a tenth of a second.
struct QtJsEvaluator final : JsEvaluator
{
    static constexpr auto limit = std::chrono::milliseconds(100);

    QString evaluate(const QString &script) override
    {
        QJSEngine engine;
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(m);
            if (!cv.wait_for(lock, limit, [&] { return done; }))
                engine.setInterrupted(true);
        });
        QStringList trace;
        QJSValue v = engine.evaluate(script, QString(), 1, &trace);
        {
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_one();
        watchdog.join();
        if (engine.isInterrupted())
            return QStringLiteral("Error: interrupted");
        if (v.isError() || !trace.isEmpty())
            return QStringLiteral("Error: ") + v.toString();
        return v.toString();
    }
};
} // namespace

void QtJsEvaluatorPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<JsEvaluator>(std::make_shared<QtJsEvaluator>()); }
