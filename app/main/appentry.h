#pragma once
// App's entry: the start-up step that runs once the runner has registered its plug-ins.
#include <qcorotask.h>

namespace App {
// Chooses the culture, loads its translation map and only then opens the database.
QCoro::Task<void> init();
}
