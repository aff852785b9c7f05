#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <gst/gst.h>

// Writes an MJPEG AVI of at least `bytes` bytes and stops its pipeline
// without an end of stream, as a kill leaves a recording: no index, header
// counts of zero. False when it could not be written within 20 s.
inline bool writeCutOffRecording(const QString &path, qint64 bytes)
{
    GstElement *pipeline = gst_parse_launch(
            "videotestsrc is-live=true ! video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! avimux "
            "! filesink name=sink",
            nullptr);
    if (!pipeline)
        return false;
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const bool written = QTest::qWaitFor([&] { return QFileInfo(path).size() > bytes; }, 20000);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return written;
}
