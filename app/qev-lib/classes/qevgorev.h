#pragma once
// Starts a step of a screen and lets it run on by itself: the task runs to its first wait at
// once and finishes on the event loop; nobody awaits its result.
#include <qcorotask.h>

#include <utility>

namespace QevGorev {

template <class T>
void baslat(QCoro::Task<T> &&t)
{
    [[maybe_unused]] auto gorev = std::move(t);
}

} // namespace QevGorev
