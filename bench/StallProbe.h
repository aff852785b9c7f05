#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The GUI thread's longest gap between two 5 ms ticks while it runs.
struct StallProbe
{
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    StallProbe()
    {
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [this] { longest = std::max(longest, sinceTick.restart()); });
    }
    void start()
    {
        longest = 0;
        sinceTick.start();
        ticker.start();
    }
    // The stall that ends the probe counts too.
    qint64 stop()
    {
        longest = std::max(longest, sinceTick.elapsed());
        ticker.stop();
        return longest;
    }
};
