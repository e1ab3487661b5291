/*
 * Times the work since the last turn and yields to the event loop through a zero-length timer
 * sleep.
 */
#include "qevmola.h"

#include <QCoroTimer>
#include <chrono>

QevMola::QevMola(int aralikMs) : m_aralikMs(aralikMs) { m_sure.start(); }

QCoro::Task<void> QevMola::gerekirse()
{
    if (!vakti())
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    m_sure.restart();
}
