#pragma once

#include <QString>
#include <QStringList>

#include <gst/gst.h>

#include <vector>

// How recordings are written. AVI with MJPEG pictures and PCM sound is the
// default: every player and editor opens it, each frame stands alone, and
// it costs little processor. MP4 with H.264 pictures and AAC sound takes a
// small part of the room; it is written in fragments of a second, so that a
// file cut off by a crash or a pulled cord plays up to its last fragment.
enum class RecordingFormat { AviMjpeg = 0, Mp4H264 = 1 };

namespace RecordingFormats {

// The stored setting's value; anything else is the default.
RecordingFormat fromIndex(int index);
// ".avi" or ".mp4".
QString extension(RecordingFormat format);
// The file name patterns of recordings of every format ("*.avi", "*.mp4").
QStringList filePatterns();
// Whether GStreamer here has what the format needs.
bool isAvailable(RecordingFormat format);

// The elements of a format, each null when GStreamer lacks it (the
// caller adds them to its bin):
// - pictures: from raw video to the muxer, first to last;
// - sound: from raw audio to the muxer;
// - the muxer itself.
struct Elements
{
    std::vector<GstElement *> pictures;
    std::vector<GstElement *> sound;
    GstElement *mux = nullptr;
};
Elements make(RecordingFormat format);

} // namespace RecordingFormats
