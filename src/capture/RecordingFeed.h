#pragma once

#include "FrameGrabber.h"
#include "GstHandle.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Feeds a recording's pictures, 25 a second on the recording's clock, into
// its pipeline's source (an appsrc): the newest frame the live view showed,
// by reference, without copying its pixels; the same frame again while the
// camera is slower than that. While no frame comes (the camera failed, was
// unplugged, or another one is being opened) it keeps the last picture for
// a moment and then writes a still picture instead: the last one, dimmed,
// with a line saying that the camera is away. A frame from the camera ends
// the still at once. So the file has one picture for every 40 ms of the
// recording's clock, whatever the camera did.
class RecordingFeed final : public FrameSink
{
public:
    // source: the recording's appsrc; clock and base: the pipeline's clock
    // and base time; size: the recording's picture size, for the still
    // picture before any frame came; awayLine: what the still picture says.
    RecordingFeed(GstElementHandle source, GstClockHandle clock, GstClockTime base, QSize size, QString awayLine);
    ~RecordingFeed() override;

    // The live view showed a frame (streaming thread).
    void frameShown(const HandedFrame &frame) override;
    // The camera's stream ended: the still picture from now on (any thread).
    void cameraAway();
    // Starts writing, from the recording's start (once its source takes
    // buffers). Any thread.
    void start();
    // No picture is written any more, once a push under way returns (it
    // waits while the source's queue is full: stopping the pipeline ends
    // that). Any thread; the destructor waits for the feed's thread, so the
    // last owner lets it go once the pipeline stopped.
    void stop();

    // How long frames may fail to come before the still picture stands in.
    static constexpr GstClockTime kStillAfter = 1 * GST_SECOND;
    static constexpr GstClockTime kFrameTime = GST_SECOND / 25;
    // Pictures waiting in the source for the encoder; the feed waits while
    // they are this many. With the newest frame and the one being pushed,
    // the feed keeps at most kKeptFrames of the camera's frames.
    static constexpr guint kQueuedPictures = 10;
    static constexpr guint kKeptFrames = kQueuedPictures + 2;

    // The still picture for a gap: the picture dimmed (black when there is
    // none), the line across its middle.
    static QImage stillPicture(const QImage &last, QSize size, const QString &line);

private:
    // A picture to write: pixels kept by their owner.
    struct Picture
    {
        uchar *pixels = nullptr;
        int width = 0;
        int height = 0;
        qsizetype bytesPerLine = 0;
        std::shared_ptr<void> owner;
        explicit operator bool() const { return pixels != nullptr; }
    };
    void run();
    // The picture of the slot due now.
    Picture pictureNow(GstClockTime now);
    // False when the source takes no more (flushing, ended).
    bool push(const Picture &picture, guint64 slot);
    static Picture wrap(QImage image);

    GstElementHandle m_source;
    GstClockHandle m_clock;
    const GstClockTime m_base;
    const QSize m_size;
    const QString m_awayLine;

    std::mutex m_mutex;
    std::condition_variable m_started;
    Picture m_latest;          // the newest frame shown
    GstClockTime m_latestAt;   // when it came, on m_clock (the start while none came)
    bool m_away = false;       // told the camera is away, or it stayed away too long
    Picture m_still;           // the still picture of this gap, made once
    Picture m_black;           // before the first frame
    GstClockID m_waiting = nullptr;
    bool m_running = false;
    bool m_stop = false;
    QSize m_capsSize;          // feed's thread only: the size the source's caps say
    std::thread m_thread;
};
