#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <functional>

// Room left on the volume of a folder, and whether it is enough to go on
// writing: a recording or a snapshot series stops while its index, and a
// margin, still fit. Safe on any thread.
namespace FreeSpace {

// What a recording keeps free: 200 MB, or a twentieth of a smaller volume.
constexpr qint64 kReserve = 200LL * 1024 * 1024;

struct Volume
{
    qint64 available = -1; // bytes the user may still write; -1 when unknown
    qint64 total = -1;

    qint64 reserve() const { return total > 0 ? std::min(kReserve, total / 20) : kReserve; }
    // Known to have less than its reserve left.
    bool isLow() const { return available >= 0 && available < reserve(); }
    // The room left, in whole megabytes, for messages.
    qint64 megabytesLeft() const { return std::max<qint64>(available, 0) / (1024 * 1024); }
};

// What a running recording keeps free: thirty seconds more of its data and
// its index, and never less than 200 MB where the volume allows it (a
// quarter of a smaller volume).
qint64 recordingReserve(const Volume &volume, qint64 bytesPerSecond, qint64 indexBytes);
// The data rate to expect of a recording of width x height at 25 frames
// per second before it has been measured: about 1.6 bits a pixel for MJPEG,
// a tenth of that for H.264 (whose busy pictures cost more than a still page).
constexpr qint64 expectedRecordingRate(int width, int height, bool h264 = false)
{
    return qint64(width) * height * 25 / (h264 ? 50 : 5);
}
// The AVI index of a recording that has run this long: 16 bytes for each
// video frame and each block of sound, and room for its headers.
constexpr qint64 indexSize(qint64 seconds)
{
    return seconds * (25 + 50) * 16 + 64 * 1024;
}

using Probe = std::function<Volume(const QString &folder)>;
// Replaces how volumes are measured (tests); an empty probe restores QStorageInfo.
void setProbe(Probe probe);

// The volume of a folder, measured now.
Volume of(const QString &folder);

} // namespace FreeSpace
