/*
 * Frames come in from the camera's streaming thread through frameShown, which swaps the newest
 * picture under the mutex. A thread started by the constructor waits for start(), then wakes on
 * each 40 ms slot of the pipeline's clock. At each slot it pushes pictureNow's choice into the
 * appsrc, stamped with that slot's time. pictureNow chooses the newest frame, a black picture
 * before any came, or a dimmed still once the camera is away or silent for kStillAfter. stop()
 * breaks the thread's wait and loop, and the destructor joins it.
 */
#include "RecordingFeed.h"

#include "CaptureLogging.h"
#include "ICaptureCB.h"

#include <QFont>
#include <QPainter>

#include <gst/app/gstappsrc.h>
#include <gst/video/video.h>

// m_latestAt starts at base, so the still's timeout counts from the recording's start when no
// frame ever comes; m_thread is the last member, so everything run() reads is set before it
// starts.
RecordingFeed::RecordingFeed(GstElementHandle source, GstClockHandle clock, GstClockTime base, QSize size,
                             QString awayLine)
    : m_source(std::move(source))
    , m_clock(std::move(clock))
    , m_base(base)
    , m_size(size)
    , m_awayLine(std::move(awayLine))
    , m_latestAt(base)
    , m_thread([this] { run(); })
{
}

RecordingFeed::~RecordingFeed()
{
    // Without stop(), a thread still waiting for start() or for a clock slot would never return
    // and join would block.
    stop();
    m_thread.join();
}

void RecordingFeed::frameShown(const HandedFrame &frame)
{
    Picture picture{ frame.pixels, frame.width, frame.height, frame.bytesPerLine, frame.owner };
    // Without an owner the pixels belong to the caller only for this call.
    if (!picture.owner) {
        // Valid only now: kept as a copy.
        picture = wrap(QImage(frame.pixels, frame.width, frame.height, frame.bytesPerLine, QImage::Format_RGB32).copy());
    }
    const GstClockTime now = gst_clock_get_time(m_clock.get());
    Picture previous;
    Picture still;
    {
        std::lock_guard lock(m_mutex);
        if (m_away)
            qCDebug(lcCapture) << "the camera's picture is recorded again";
        previous = std::exchange(m_latest, std::move(picture));
        // A frame ends the gap; clearing m_still makes the next gap draw a new still from the
        // frame newest then.
        still = std::exchange(m_still, {});
        // Restarts the kStillAfter countdown that pictureNow checks.
        m_latestAt = now;
        m_away = false;
    }
    // Whatever the last owners free goes outside the lock.
}

void RecordingFeed::cameraAway()
{
    std::lock_guard lock(m_mutex);
    m_away = true;
}

void RecordingFeed::start()
{
    {
        std::lock_guard lock(m_mutex);
        m_running = true;
    }
    m_started.notify_all();
}

void RecordingFeed::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Wakes the feed's thread from gst_clock_id_wait at once; m_waiting is only set and
        // cleared under the mutex, so the id is not unreferenced while this runs.
        if (m_waiting)
            gst_clock_id_unschedule(m_waiting);
    }
    m_started.notify_all();
}

RecordingFeed::Picture RecordingFeed::wrap(QImage image)
{
    auto kept = std::make_shared<QImage>(std::move(image));
    Picture picture;
    // The pixel pointer is taken from the shared copy, so it stays valid while any holder of owner
    // lives.
    picture.pixels = kept->bits();
    picture.width = kept->width();
    picture.height = kept->height();
    picture.bytesPerLine = kept->bytesPerLine();
    picture.owner = std::move(kept);
    return picture;
}

QImage RecordingFeed::stillPicture(const QImage &last, QSize size, const QString &line)
{
    // With no last frame the still has the recording's size, otherwise the frame's own; push
    // changes the caps to match either way.
    QImage still(last.isNull() ? size : last.size(), QImage::Format_RGB32);
    still.fill(Qt::black);
    QPainter painter(&still);
    if (!last.isNull()) {
        painter.drawImage(0, 0, last);
        painter.fillRect(still.rect(), QColor(0, 0, 0, 150));
    }
    QFont font = painter.font();
    font.setPixelSize(std::max(12, still.height() / 18));
    painter.setFont(font);
    const QRect band(0, still.height() / 2 - font.pixelSize(), still.width(), font.pixelSize() * 2);
    painter.fillRect(band, QColor(0, 0, 0, 170));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, line);
    painter.end();
    return still;
}

RecordingFeed::Picture RecordingFeed::pictureNow(GstClockTime now)
{
    Picture last;
    {
        std::lock_guard lock(m_mutex);
        // For example, with the last frame at 10.0 s, the slot at 11.0 s is a gap.
        const bool gap = m_away || now >= m_latestAt + kStillAfter;
        if (!gap && m_latest)
            return m_latest;
        if (!gap) {
            // No frame yet (the camera is being opened at the recording's size).
            if (!m_black) {
                QImage black(m_size, QImage::Format_RGB32);
                black.fill(Qt::black);
                m_black = wrap(std::move(black));
            }
            return m_black;
        }
        if (m_still)
            return m_still;
        // Marks the gap so that frameShown can tell whether a frame arrived while the still was
        // being drawn.
        m_away = true;
        last = m_latest;
    }
    // Made once a gap, outside the lock: the camera's thread never waits for it.
    qCDebug(lcCapture) << "the camera is away: the recording writes the still picture";
    const QImage lastImage = last ? QImage(last.pixels, last.width, last.height, last.bytesPerLine, QImage::Format_RGB32)
                                  : QImage();
    Picture still = wrap(stillPicture(lastImage, m_size, m_awayLine));
    std::lock_guard lock(m_mutex);
    // frameShown cleared m_away meanwhile, so the still is not kept.
    if (!m_away)
        return m_latest ? m_latest : still; // a frame came meanwhile
    m_still = still;
    return still;
}

bool RecordingFeed::push(const Picture &picture, guint64 slot)
{
    GstAppSrc *source = GST_APP_SRC(m_source.get());
    const QSize size(picture.width, picture.height);
    // Caps change only with the size, such as when a camera of another resolution replaces the
    // first.
    if (size != m_capsSize) {
        const GstCapsHandle caps = GstCapsHandle::adopt(gst_caps_new_simple(
                "video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, picture.width, "height", G_TYPE_INT,
                picture.height, "framerate", GST_TYPE_FRACTION, 25, 1, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1,
                nullptr));
        gst_app_src_set_caps(source, caps.get());
        m_capsSize = size;
    }
    const gsize bytes = gsize(picture.bytesPerLine) * gsize(picture.height);
    // The pixels are shared, never copied: the buffer keeps their owner.
    auto *owner = new std::shared_ptr<void>(picture.owner);
    GstBuffer *buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, picture.pixels, bytes, 0, bytes, owner,
                                                    [](gpointer kept) { delete static_cast<std::shared_ptr<void> *>(kept); });
    gsize offsets[GST_VIDEO_MAX_PLANES] = { 0 };
    gint strides[GST_VIDEO_MAX_PLANES] = { gint(picture.bytesPerLine) };
    gst_buffer_add_video_meta_full(buffer, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_FORMAT_BGRx, guint(picture.width),
                                   guint(picture.height), 1, offsets, strides);
    // For example, slot 50 gets PTS 2 s.
    GST_BUFFER_PTS(buffer) = slot * kFrameTime;
    GST_BUFFER_DURATION(buffer) = kFrameTime;
    return gst_app_src_push_buffer(source, buffer) == GST_FLOW_OK;
}

void RecordingFeed::run()
{
    {
        std::unique_lock lock(m_mutex);
        // A stop() before start() ends the thread without pushing anything.
        m_started.wait(lock, [this] { return m_running || m_stop; });
        if (m_stop)
            return;
    }
    guint64 slot = 0;
    for (;;) {
        // Slot targets are absolute on the pipeline's clock, so time spent pushing never shifts
        // later slots.
        GstClockID waiting = gst_clock_new_single_shot_id(m_clock.get(), m_base + slot * kFrameTime);
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) {
                gst_clock_id_unref(waiting);
                return;
            }
            m_waiting = waiting;
        }
        gst_clock_id_wait(waiting, nullptr);
        {
            std::lock_guard lock(m_mutex);
            m_waiting = nullptr;
        }
        gst_clock_id_unref(waiting);
        const GstClockTime now = gst_clock_get_time(m_clock.get());
        {
            std::lock_guard lock(m_mutex);
            // A stop() that woke the wait means nothing more is pushed.
            if (m_stop)
                return;
        }
        // Every slot that is due gets a picture: after a wait longer than a
        // frame (a busy machine) the same picture fills them, so the file's
        // time stays the clock's.
        const guint64 due = now > m_base ? (now - m_base) / kFrameTime : 0;
        const Picture picture = pictureNow(now);
        // For example, at slot 10 with now minus base at 520 ms, due is 13: slots 10 to 13 get
        // this picture, and the next wait targets slot 14.
        for (; slot <= due; ++slot) {
            if (!push(picture, slot)) {
                qCDebug(lcCapture) << "the recording takes no more pictures";
                return;
            }
        }
    }
}
