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
    if (!storage.isValid() || !storage.isReady())
        return {};
    return { storage.bytesAvailable(), storage.bytesTotal() };
}

} // namespace

qint64 reserveFor(const Volume &volume)
{
    if (volume.total > 0)
        return std::min(kReserve, volume.total / 20);
    return kReserve;
}

void setProbe(Probe probe)
{
    std::lock_guard lock(s_mutex);
    s_probe = std::move(probe);
}

Volume of(const QString &folder)
{
    Probe probe;
    {
        std::lock_guard lock(s_mutex);
        probe = s_probe;
    }
    return probe ? probe(folder) : measure(folder);
}

bool isLow(const QString &folder)
{
    const Volume volume = of(folder);
    return volume.available >= 0 && volume.available < reserveFor(volume);
}

qint64 megabytesLeft(const QString &folder)
{
    return std::max<qint64>(of(folder).available, 0) / (1024 * 1024);
}

} // namespace FreeSpace
