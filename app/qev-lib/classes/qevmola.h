#pragma once
// Long work on the window's thread gives the event loop a turn now and then, so the
// window keeps drawing and answering while it runs.
#include <QElapsedTimer>
#include <qcorotask.h>

class QevMola
{
public:
    // At most `aralikMs` of work between two turns.
    explicit QevMola(int aralikMs = 20);
    // The interval has passed: the work should give the loop its turn now.
    bool vakti() const { return m_sure.elapsed() >= m_aralikMs; }
    // Completes at once while the interval has not passed; else after one turn of the
    // event loop (the interval then starts again).
    QCoro::Task<void> gerekirse();

private:
    QElapsedTimer m_sure;
    int m_aralikMs;
};
