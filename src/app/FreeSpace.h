#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// Room left on the volume of a folder, and whether it is enough to go on
// writing: a recording or a snapshot series stops while its index, and a
// margin, still fit. Safe on any thread.
namespace FreeSpace {

struct Volume
{
    qint64 available = -1; // bytes the user may still write; -1 when unknown
    qint64 total = -1;
};

// What a recording keeps free: 200 MB, or a twentieth of a smaller volume.
constexpr qint64 kReserve = 200LL * 1024 * 1024;
qint64 reserveFor(const Volume &volume);

using Probe = std::function<Volume(const QString &folder)>;
// Replaces how volumes are measured (tests); an empty probe restores QStorageInfo.
void setProbe(Probe probe);

Volume of(const QString &folder);
// True when the folder's volume is known to have less than its reserve left.
bool isLow(const QString &folder);
// The room left, in whole megabytes, for messages.
qint64 megabytesLeft(const QString &folder);

} // namespace FreeSpace
