#include "appentry.h"

namespace App {

QCoro::Task<void> init()
{
    // 1. culture from the key-value store, 2. translation map "assets/i18n/<culture>.json",
    // 3. the database. Each step is wired in here as its service lands.
    co_return;
}

} // namespace App
