#pragma once

#include <QElapsedTimer>

// Milliseconds on a monotonic scale, from the first call on: the default
// clock of what measures time in the capture code (tests inject their own).
inline qint64 monotonicMilliseconds()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}
