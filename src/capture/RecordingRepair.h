#pragma once

#include <QString>
#include <QStringList>

// Recordings cut off by a crash, a kill or a power loss have no index. An
// AVI's header still says no frames and its RIFF size does not match the
// file, so ordinary players refuse to seek or show nothing; an MP4 written in
// fragments plays, but ends inside a fragment and without the fragments'
// index. GStreamer's AVI demuxer scans a cut-off AVI; its streams, muxed
// again into a new file beside it, make a complete recording that replaces
// the damaged one. Of a cut-off MP4 the new file keeps every whole fragment.
// Either way the new file is checked to play before it takes the damaged
// one's place.
//
// A recording being written holds a lock file beside it; a folder repair
// never touches a file whose lock a running program still holds.
namespace RecordingRepair {

// The lock a recording holds while it is written.
QString lockFileFor(const QString &path);

// True when path is an AVI or MP4 recording that was never finished.
bool isUnfinished(const QString &path);

// Muxes the streams of an unfinished AVI again beside it, checks that the
// new file plays, then puts it in the damaged file's place. False, with the
// reason in failure and the original untouched, when anything fails.
bool repair(const QString &path, QString *failure = nullptr);

// Repairs the unfinished recordings of a folder that no running program is
// still writing; returns the paths repaired. Blocks: call it off the GUI thread.
QStringList repairFolder(const QString &folder);

} // namespace RecordingRepair
