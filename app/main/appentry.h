#pragma once
// App's entry: the start-up step that runs once the runner has registered its plug-ins.
#include <QString>
#include <memory>
#include <qcorotask.h>

#include "lumar.h"

namespace App {
// Runs the start-up chain with the device's language and, when it chose a first screen,
// makes the root component `Lumar` (its home screen the login or the first set-up) for
// the caller to place. Null when the chain stopped; `hata` (when given) then says why.
QCoro::Task<std::unique_ptr<Lumar>> init(QString *hata = nullptr);
// The same with a given device language code (tests, and a runner that knows better).
QCoro::Task<std::unique_ptr<Lumar>> init(QString cihazDili, QString *hata);
} // namespace App
