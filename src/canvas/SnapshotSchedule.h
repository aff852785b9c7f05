#pragma once

#include "SnapshotWriter.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// When a canvas's pictures become snapshots: the next processed picture
// (single mode 0), or one every `interval` seconds (continuous mode 1) until
// `limit` seconds have passed, into `folder`. A plain value: the canvas keeps
// one under its lock; the pipeline asks it for the shot due with each picture.
class SnapshotSchedule
{
public:
    SnapshotSchedule();

    QString folder;
    int mode = 0;
    quint64 interval = 60000; // seconds between the shots of a series
    quint64 limit = 3600000;  // seconds after which a series ends
    // Elapsed milliseconds, and the wall clock that names the files.
    std::function<qint64()> elapsed;
    std::function<QDateTime()> now;

    // Arms the schedule when the folder exists (an empty or blank name is no
    // folder); the clock restarts, and a series gets a number of its own.
    void start();
    void stop() { m_armed = false; }
    bool isArmed() const { return m_armed; }
    // A series that ran out of room ends, unless another one has started since.
    void seriesStopped(quint64 series);

    // The shot due with a processed picture (shared, not copied), if any.
    std::optional<SnapshotWriter::Shot> due(const QImage &picture);

private:
    bool m_armed = false;
    qint64 m_start = 0;
    qint64 m_lastShotSecond = 0;
    quint64 m_series = 0;
};
