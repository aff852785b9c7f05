#pragma once

// Recordings made the way the program makes them, finished or cut off.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <gst/gst.h>

// Runs a pipeline description ending in "filesink name=sink" into path
// until the file has more than `bytes` bytes, then stops it: without an end
// of stream, as a kill leaves a recording, unless finish is set. False when
// it could not be written within 20 s.
inline bool writeRecording(const char *description, const QString &path, qint64 bytes, bool finish = false)
{
    GstElement *pipeline = gst_parse_launch(description, nullptr);
    if (!pipeline)
        return false;
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    bool written = QTest::qWaitFor([&] { return QFileInfo(path).size() > bytes; }, 20000);
    if (finish) {
        gst_element_send_event(pipeline, gst_event_new_eos());
        GstBus *bus = gst_element_get_bus(pipeline);
        GstMessage *end = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        written = written && end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
        if (end)
            gst_message_unref(end);
        gst_object_unref(bus);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return written;
}

// An MJPEG AVI as the program records it, cut off: no index, header counts
// of zero.
inline bool writeCutOffRecording(const QString &path, qint64 bytes)
{
    return writeRecording("videotestsrc is-live=true ! video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc "
                          "! avimux ! filesink name=sink",
                          path, bytes);
}

// An H.264 MP4 with AAC sound in fragments of a second, as the program
// records it; cut off (no fragment index at its end) unless finish is set.
inline bool writeMp4Recording(const QString &path, qint64 bytes, bool finish = false)
{
    return writeRecording("videotestsrc is-live=true ! video/x-raw,width=320,height=240,framerate=25/1 "
                          "! x264enc tune=zerolatency key-int-max=50 ! h264parse ! mp4mux fragment-duration=1000 "
                          "name=mux ! filesink name=sink audiotestsrc is-live=true ! audioconvert ! avenc_aac "
                          "! mux.",
                          path, bytes, finish);
}
