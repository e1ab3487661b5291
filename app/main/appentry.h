#pragma once
// App's entry: the start-up step that runs once the runner has registered its plug-ins.
#include <QString>
#include <qcorotask.h>

class Lumar;

namespace App {
// Runs the start-up chain with the device's language and, when it chose a first screen,
// makes the root component `Lumar` (its home screen the login or the first set-up).
// Null when the chain stopped; `hata` (when given) then says why.
QCoro::Task<Lumar *> init(QString *hata = nullptr);
// The same with a given device language code (tests, and a runner that knows better).
QCoro::Task<Lumar *> init(QString cihazDili, QString *hata);
} // namespace App
