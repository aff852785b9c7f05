/*
 * Measures a folder's volume with QStorageInfo, or with a probe set through setProbe that one
 * mutex guards, and sizes the room a running recording keeps free.
 */
#include "FreeSpace.h"

#include <QStorageInfo>

#include <mutex>

namespace FreeSpace {

namespace {

std::mutex s_mutex;
Probe s_probe;

Volume measure(const QString &folder)
{
    const QStorageInfo storage(folder);
    // A missing or unmounted volume gives the default Volume, -1 for both sizes, which isLow()
    // never treats as low.
    if (!storage.isValid() || !storage.isReady())
        return {};
    return { storage.bytesAvailable(), storage.bytesTotal() };
}

} // namespace

void setProbe(Probe probe)
{
    std::lock_guard lock(s_mutex);
    s_probe = std::move(probe);
}

qint64 recordingReserve(const Volume &volume, qint64 bytesPerSecond, qint64 indexBytes)
{
    constexpr qint64 kSeconds = 30;
    // At 1 MB/s with a 64 KB index, thirty seconds need about 30 MB, so on a 1 GB volume the 200
    // MB floor wins.
    const qint64 floor = volume.total > 0 ? std::min(kReserve, volume.total / 4) : kReserve;
    return std::max(floor, kSeconds * bytesPerSecond + indexBytes);
}

Volume of(const QString &folder)
{
    Probe probe;
    {
        std::lock_guard lock(s_mutex);
        // The probe is copied under the lock and called after it, so a slow probe never holds the
        // mutex.
        probe = s_probe;
    }
    return probe ? probe(folder) : measure(folder);
}

} // namespace FreeSpace
