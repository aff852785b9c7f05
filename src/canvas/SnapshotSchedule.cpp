/*
 * Arms on start(), then turns processed pictures into shots through due(): single mode yields the
 * first picture and disarms, continuous mode yields one per interval of whole seconds, under the
 * series' number.
 */
#include "SnapshotSchedule.h"

#include "FileNames.h"
#include "MonotonicClock.h"

#include <QDir>

namespace {

// An empty or blank folder name would mean the working folder: it is no folder.
bool folderPresent(const QString &folder)
{
    return !folder.trimmed().isEmpty() && QDir(folder).exists();
}

} // namespace

SnapshotSchedule::SnapshotSchedule()
    : elapsed(monotonicMilliseconds)
    , now([] { return QDateTime::currentDateTime(); })
{
}

void SnapshotSchedule::start()
{
    if (!folderPresent(folder))
        return;
    m_armed = true;
    if (mode == 1)
        ++m_series;
    m_start = elapsed();
    m_lastShotSecond = 0;
}

void SnapshotSchedule::seriesStopped(quint64 series)
{
    // An older series that ran out of room leaves a newer one armed.
    if (series == m_series)
        m_armed = false;
}

std::optional<SnapshotWriter::Shot> SnapshotSchedule::due(const QImage &picture)
{
    if (!m_armed)
        return std::nullopt;
    if (!folderPresent(folder))
        return std::nullopt; // stays armed: writes once the folder is back
    bool isDue = false;
    if (mode == 0) {
        m_armed = false;
        isDue = true;
    } else {
        // With interval 5 the first shot comes once 5 whole seconds have passed, the next at 10 or
        // later; interval 0 makes every picture due.
        const qint64 t = (elapsed() - m_start) / 1000;
        if (quint64(t - m_lastShotSecond) >= interval) {
            isDue = true;
            m_lastShotSecond = t;
        }
        // The picture that reaches the limit is still shot when due.
        if (quint64(t) >= limit)
            m_armed = false;
    }
    if (!isDue)
        return std::nullopt;
    SnapshotWriter::Shot shot;
    shot.picture = picture;
    shot.folder = folder;
    shot.stamp = FileNames::stamp(now());
    if (mode == 1) {
        shot.series = m_series;
        shot.onePerSecond = interval == 0;
    }
    return shot;
}
