#pragma once
// How long the event loop was held: the longest gap between two ticks of a 10 ms timer,
// from construction until `durdur()`. The interval from the last tick to the stop counts
// as a gap too, so a freeze at the end of the measured step is not lost.
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

class BoslukOlcer
{
public:
    BoslukOlcer()
    {
        m_son = std::chrono::steady_clock::now();
        QObject::connect(&m_tik, &QTimer::timeout, [this] { aralikBitti(); });
        m_tik.start(10);
    }
    // Stops the timer; the longest gap in milliseconds, the one before the stop included.
    double durdur()
    {
        if (m_tik.isActive()) {
            m_tik.stop();
            aralikBitti();
        }
        return m_enUzunMs;
    }

private:
    void aralikBitti()
    {
        const auto simdi = std::chrono::steady_clock::now();
        m_enUzunMs = std::max(m_enUzunMs, std::chrono::duration<double, std::milli>(simdi - m_son).count());
        m_son = simdi;
    }

    QTimer m_tik;
    std::chrono::steady_clock::time_point m_son;
    double m_enUzunMs = 0;
};
