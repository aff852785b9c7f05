#include "Effects.h"
#include "FrameGrabber.h"
#include "ICaptureCB.h"
#include "ImageCanvas.h"

#include <QtTest>

#include <gst/check/gstharness.h>
#include <gst/video/video.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr GstClockTime kFrame = 40 * GST_MSECOND;

// Records what the grabber hands over; optionally inverts every byte of the
// frame, so that what it wrote can be found downstream.
struct RecordingConsumer : ICaptureCB
{
    struct Call
    {
        int width;
        int height;
        qsizetype bytesPerLine;
        bool bottomUp;
        bool fourBytes;
        std::vector<uchar> pixels;
    };
    std::mutex mutex;
    std::vector<Call> calls;
    bool invert = false;
    int released = 0;

    void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override
    {
        std::lock_guard lock(mutex);
        calls.push_back({ width, height, bytesPerLine, bottomUp, fourBytesPerPixel,
                          std::vector<uchar>(pixels, pixels + bytesPerLine * height) });
        if (invert) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width * 4; ++x)
                    pixels[y * bytesPerLine + x] ^= 0xff;
        }
    }
    void releaseFrames() override { ++released; }
    void processImage(const QImage &) override { }
    void startAutoRefresh() override { }
    void stopAutoRefresh() override { }
};

// Forwards to a canvas and notes whether any frame came on the GUI thread.
struct ThreadCheckingConsumer : ICaptureCB
{
    ImageCanvas *canvas = nullptr;
    std::thread::id guiThread = std::this_thread::get_id();
    std::atomic<int> onGuiThread{ 0 };
    std::atomic<int> frames{ 0 };

    void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override
    {
        if (std::this_thread::get_id() == guiThread)
            ++onGuiThread;
        ++frames;
        canvas->processFrame(pixels, width, height, bytesPerLine, bottomUp, fourBytesPerPixel);
    }
    void processImage(const QImage &image) override { canvas->processImage(image); }
    void startAutoRefresh() override { }
    void stopAutoRefresh() override { }
};

// A BGRx buffer of 4 x 3 whose rows are filled with 10, 20, 30.
GstBuffer *makeBuffer(GstClockTime pts, GstClockTime duration = kFrame, bool discontinuity = false)
{
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, 4 * 3 * 4, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    for (int y = 0; y < 3; ++y)
        std::memset(map.data + y * 16, 10 * (y + 1), 16);
    gst_buffer_unmap(buffer, &map);
    GST_BUFFER_PTS(buffer) = pts;
    GST_BUFFER_DURATION(buffer) = duration;
    if (discontinuity)
        GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
    return buffer;
}

// A harness around a grabber that receives 4 x 3 BGRx frames.
struct Harness
{
    GstElementHandle grabber;
    GstHarness *harness = nullptr;

    Harness(ICaptureCB *consumer, bool dropLateSamples, bool withClock = true)
        : grabber(FrameGrabber::create(consumer, dropLateSamples))
    {
        harness = gst_harness_new_with_element(grabber.get(), "sink", "src");
        if (withClock)
            gst_harness_use_testclock(harness);
        gst_harness_set_src_caps_str(harness, "video/x-raw,format=BGRx,width=4,height=3,framerate=25/1");
    }
    ~Harness() { gst_harness_teardown(harness); }

    // Sets the element's running time.
    void setNow(GstClockTime runningTime)
    {
        gst_harness_set_time(harness, gst_element_get_base_time(grabber.get()) + runningTime);
    }

    // Pushes buffers and returns the presentation times that came out.
    QList<GstClockTime> deliveredTimes()
    {
        QList<GstClockTime> times;
        while (gst_harness_buffers_in_queue(harness) > 0) {
            GstBuffer *buffer = gst_harness_pull(harness);
            times.append(GST_BUFFER_PTS(buffer));
            gst_buffer_unref(buffer);
        }
        return times;
    }
};

std::vector<uchar> bufferBytes(GstBuffer *buffer)
{
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_READ);
    std::vector<uchar> bytes(map.data, map.data + map.size);
    gst_buffer_unmap(buffer, &map);
    return bytes;
}

// Plays a pipeline until it ends or fails (a minute at most), then stops it:
// how it ended, or GST_MESSAGE_UNKNOWN when it did neither.
GstMessageType playToTheEnd(GstElement *pipeline)
{
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return GST_MESSAGE_ERROR;
    GstBusHandle bus = GstBusHandle::adopt(gst_element_get_bus(pipeline));
    GstMessageHandle message = GstMessageHandle::adopt(
            gst_bus_timed_pop_filtered(bus.get(), 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return message ? GST_MESSAGE_TYPE(message.get()) : GST_MESSAGE_UNKNOWN;
}

} // namespace

class TestFrameGrabber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
        FrameGrabber::registerElement();
    }

    void refusesOtherFormats_data()
    {
        QTest::addColumn<QString>("caps");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("BGRx") << "video/x-raw,format=BGRx,width=4,height=3,framerate=25/1" << true;
        QTest::newRow("24-bit RGB") << "video/x-raw,format=RGB,width=4,height=3,framerate=25/1" << false;
        QTest::newRow("BGR") << "video/x-raw,format=BGR,width=4,height=3,framerate=25/1" << false;
        QTest::newRow("BGRA") << "video/x-raw,format=BGRA,width=4,height=3,framerate=25/1" << false;
        QTest::newRow("YUV") << "video/x-raw,format=I420,width=4,height=4,framerate=25/1" << false;
        QTest::newRow("MJPEG") << "image/jpeg,width=4,height=3,framerate=25/1" << false;
    }

    void refusesOtherFormats()
    {
        QFETCH(QString, caps);
        QFETCH(bool, accepted);
        RecordingConsumer consumer;
        GstElementHandle grabber = FrameGrabber::create(&consumer, false);
        GstPadHandle sink = GstPadHandle::adopt(gst_element_get_static_pad(grabber.get(), "sink"));
        GstCapsHandle offered = GstCapsHandle::adopt(gst_caps_from_string(qPrintable(caps)));
        QCOMPARE(bool(gst_pad_query_accept_caps(sink.get(), offered.get())), accepted);
    }

    void refusedFormatFailsNegotiation()
    {
        RecordingConsumer consumer;
        GstElementHandle grabber = FrameGrabber::create(&consumer, false);
        GstHarness *harness = gst_harness_new_with_element(grabber.get(), "sink", "src");
        gst_harness_set_src_caps_str(harness, "video/x-raw,format=RGB,width=4,height=3,framerate=25/1");
        GstBuffer *buffer = gst_buffer_new_allocate(nullptr, 4 * 3 * 3 + 3, nullptr);
        QCOMPARE(gst_harness_push(harness, buffer), GST_FLOW_NOT_NEGOTIATED);
        QVERIFY(consumer.calls.empty());
        gst_harness_teardown(harness);
    }

    // The consumer sees the frame in place, top-down, four bytes a pixel, with
    // its bottom row a copy of the row above; what it writes goes downstream.
    void handsTheFrameOverInPlace()
    {
        RecordingConsumer consumer;
        consumer.invert = true;
        Harness h(&consumer, false);
        QCOMPARE(gst_harness_push(h.harness, makeBuffer(0)), GST_FLOW_OK);
        QCOMPARE(consumer.calls.size(), size_t(1));
        const RecordingConsumer::Call &call = consumer.calls.front();
        QCOMPARE(call.width, 4);
        QCOMPARE(call.height, 3);
        QCOMPARE(call.bytesPerLine, qsizetype(16));
        QVERIFY(!call.bottomUp);
        QVERIFY(call.fourBytes);
        QCOMPARE(call.pixels[0], uchar(10));
        QCOMPARE(call.pixels[16], uchar(20));
        QCOMPARE(call.pixels[32], uchar(20)); // the bottom row repeats the row above

        GstBuffer *out = gst_harness_pull(h.harness);
        const std::vector<uchar> bytes = bufferBytes(out);
        gst_buffer_unref(out);
        QCOMPARE(bytes[0], uchar(10 ^ 0xff));
        QCOMPARE(bytes[47], uchar(20 ^ 0xff));
    }

    // A detached grabber lets the consumer go first and hands it nothing
    // more; the frames still pass.
    void detachedGrabberHandsNothingMore()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, false);
        QCOMPARE(gst_harness_push(h.harness, makeBuffer(0)), GST_FLOW_OK);
        FrameGrabber::detach(h.grabber.get());
        QCOMPARE(consumer.released, 1);
        QCOMPARE(gst_harness_push(h.harness, makeBuffer(kFrame)), GST_FLOW_OK);
        QCOMPARE(consumer.calls.size(), size_t(1));
        QCOMPARE(gst_harness_buffers_in_queue(h.harness), 2u);
    }

    // Rows padded by the producer arrive with their own stride.
    void honoursTheStride()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, false);
        GstBuffer *buffer = gst_buffer_new_allocate(nullptr, 32 * 3, nullptr);
        gst_buffer_memset(buffer, 0, 0, 32 * 3);
        gsize offsets[GST_VIDEO_MAX_PLANES] = { 0 };
        gint strides[GST_VIDEO_MAX_PLANES] = { 32 };
        gst_buffer_add_video_meta_full(buffer, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_FORMAT_BGRx, 4, 3, 1,
                                       offsets, strides);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        std::memset(map.data + 32, 7, 16); // row 1
        gst_buffer_unmap(buffer, &map);
        QCOMPARE(gst_harness_push(h.harness, buffer), GST_FLOW_OK);
        QCOMPARE(consumer.calls.size(), size_t(1));
        QCOMPARE(consumer.calls.front().bytesPerLine, qsizetype(32));
        QCOMPARE(consumer.calls.front().pixels[64], uchar(7)); // the bottom row took row 1, not the padding
        QCOMPARE(consumer.calls.front().pixels[64 + 16], uchar(0));
    }

    // Five late frames in a row are dropped; the sixth re-anchors and goes through.
    void sixthLateFrameIsDelivered()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, true);
        h.setNow(0);
        gst_harness_push(h.harness, makeBuffer(0)); // anchors the offset: on time
        h.setNow(GST_SECOND);                        // everything after is a second late
        for (int i = 1; i <= 7; ++i)
            gst_harness_push(h.harness, makeBuffer(i * kFrame));
        QCOMPARE(h.deliveredTimes(), (QList<GstClockTime>{ 0, 6 * kFrame, 7 * kFrame }));
        QCOMPARE(consumer.calls.size(), size_t(3));
    }

    // A frame that comes a little later than the anchoring one, but by less
    // than a frame's time, is on time: delivery jitter drops nothing.
    void jitterIsNoLateness()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, true);
        h.setNow(0);
        gst_harness_push(h.harness, makeBuffer(0)); // anchors: no delay
        for (int i = 1; i <= 10; ++i) {
            h.setNow(i * kFrame + (i % 2 ? 39 : 5) * GST_MSECOND); // 5 to 39 ms of delay
            gst_harness_push(h.harness, makeBuffer(i * kFrame));
        }
        h.setNow(11 * kFrame + 41 * GST_MSECOND); // more than a frame late
        gst_harness_push(h.harness, makeBuffer(11 * kFrame));
        QCOMPARE(h.deliveredTimes().size(), 11);
    }

    void discontinuityReanchors()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, true);
        h.setNow(0);
        gst_harness_push(h.harness, makeBuffer(0));
        h.setNow(GST_SECOND);
        gst_harness_push(h.harness, makeBuffer(kFrame));
        gst_harness_push(h.harness, makeBuffer(2 * kFrame, kFrame, true));
        gst_harness_push(h.harness, makeBuffer(3 * kFrame));
        QCOMPARE(h.deliveredTimes(), (QList<GstClockTime>{ 0, 2 * kFrame, 3 * kFrame }));
    }

    void filmNeverDrops()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, false);
        h.setNow(0);
        gst_harness_push(h.harness, makeBuffer(0));
        h.setNow(10 * GST_SECOND);
        for (int i = 1; i <= 7; ++i)
            gst_harness_push(h.harness, makeBuffer(i * kFrame));
        QCOMPARE(h.deliveredTimes().size(), 8);
    }

    // Playing backwards, a frame's end comes before its start in running
    // time: such a frame is never delivered, and counts as no drop.
    void startAfterEndIsNeverDelivered()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, true);
        GstSegment segment;
        gst_segment_init(&segment, GST_FORMAT_TIME);
        segment.rate = -1.0;
        segment.stop = 10 * GST_SECOND;
        QVERIFY(gst_harness_push_event(h.harness, gst_event_new_segment(&segment)));
        h.setNow(0);
        for (int i = 0; i < 8; ++i)
            gst_harness_push(h.harness, makeBuffer(GST_SECOND + i * kFrame));
        QCOMPARE(h.deliveredTimes().size(), 0);
        QVERIFY(consumer.calls.empty());
    }

    void withoutClockEveryFrameIsDelivered()
    {
        RecordingConsumer consumer;
        Harness h(&consumer, true, false);
        gst_element_set_clock(h.grabber.get(), nullptr);
        QVERIFY(!GstClockHandle::adopt(gst_element_get_clock(h.grabber.get())));
        for (int i = 0; i < 8; ++i)
            gst_harness_push(h.harness, makeBuffer(i * kFrame));
        QCOMPARE(h.deliveredTimes().size(), 8);
    }

    // A real pipeline into a canvas: frames come on a streaming thread, and
    // the buffers that reach the sink carry what the canvas made of them, in
    // the producer's size.
    void realPipelineCarriesTheCanvasPicture_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("zoomSteps");
        QTest::newRow("negative") << int(Effects::Negative) << 0 << 0;
        QTest::newRow("quarter turn") << int(Effects::Color) << 1 << 0;
        QTest::newRow("three quarter turns, zoom 2") << int(Effects::Color) << 3 << 2;
        QTest::newRow("half turn, zoom 3") << int(Effects::Color) << 2 << 2;
    }

    void realPipelineCarriesTheCanvasPicture()
    {
        QFETCH(int, effect);
        QFETCH(int, turns);
        QFETCH(int, zoomSteps);
        constexpr int kWidth = 64;
        constexpr int kHeight = 48;
        ImageCanvas canvas;
        ThreadCheckingConsumer consumer;
        consumer.canvas = &canvas;

        GError *error = nullptr;
        GstElementHandle pipeline = GstElementHandle::adopt(gst_parse_launch(
                "videotestsrc num-buffers=12 pattern=smpte ! video/x-raw,width=64,height=48,framerate=25/1 ! "
                "videoconvert ! video/x-raw,format=BGRx ! identity name=before ! fakesink name=sink sync=false",
                &error));
        QVERIFY2(pipeline, error ? error->message : "");
        GstElementHandle before = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "before"));
        GstElementHandle sink = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
        GstElementHandle grabber = FrameGrabber::create(&consumer, false);
        gst_element_unlink(before.get(), sink.get());
        gst_bin_add(GST_BIN(pipeline.get()), grabber.get()); // the bin takes a reference of its own
        QVERIFY(gst_element_link_many(before.get(), grabber.get(), sink.get(), nullptr));

        // The frames before and after the grabber, in order.
        struct Captured
        {
            std::mutex mutex;
            std::vector<std::vector<uchar>> in;
            std::vector<std::vector<uchar>> out;
        } captured;
        auto capture = [](GstPad *, GstPadProbeInfo *info, gpointer data) {
            auto *list = static_cast<std::vector<std::vector<uchar>> *>(data);
            list->push_back(bufferBytes(GST_PAD_PROBE_INFO_BUFFER(info)));
            return GST_PAD_PROBE_OK;
        };
        GstPadHandle grabberSink = GstPadHandle::adopt(gst_element_get_static_pad(grabber.get(), "sink"));
        GstPadHandle sinkPad = GstPadHandle::adopt(gst_element_get_static_pad(sink.get(), "sink"));
        gst_pad_add_probe(grabberSink.get(), GST_PAD_PROBE_TYPE_BUFFER, capture, &captured.in, nullptr);
        gst_pad_add_probe(sinkPad.get(), GST_PAD_PROBE_TYPE_BUFFER, capture, &captured.out, nullptr);

        canvas.state().setEffect(effect);
        {
            // The view settles on the producer's size before the turns.
            std::vector<uchar> first(kWidth * kHeight * 4, 0);
            canvas.processFrame(first.data(), kWidth, kHeight, false, true);
        }
        for (int i = 0; i < turns; ++i)
            canvas.rotate();
        for (int i = 0; i < zoomSteps; ++i)
            canvas.zoomIn();

        QCOMPARE(playToTheEnd(pipeline.get()), GST_MESSAGE_EOS);

        QCOMPARE(consumer.frames.load(), 12);
        QCOMPARE(consumer.onGuiThread.load(), 0);
        QCOMPARE(captured.out.size(), size_t(12));
        const size_t frameBytes = size_t(kWidth) * kHeight * 4;
        for (size_t i = 0; i < captured.out.size(); ++i) {
            const std::vector<uchar> &in = captured.in[i];
            const std::vector<uchar> &out = captured.out[i];
            QCOMPARE(out.size(), frameBytes);
            // The canvas's picture of this frame is what went downstream.
            if (i + 1 == captured.out.size()) {
                const QImage shown = canvas.currentImage().convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(shown.size(), QSize(kWidth, kHeight));
                QVERIFY(std::memcmp(shown.constBits(), out.data(), frameBytes) == 0);
            }
            if (effect == Effects::Negative) {
                // Every colour byte inverted; the last row is the row above it, inverted.
                for (int y = 0; y < kHeight; ++y) {
                    const int sourceRow = y == kHeight - 1 ? y - 1 : y;
                    for (int x = 0; x < kWidth; ++x)
                        for (int c = 0; c < 3; ++c)
                            QCOMPARE(out[size_t((y * kWidth + x) * 4 + c)],
                                     uchar(in[size_t((sourceRow * kWidth + x) * 4 + c)] ^ 0xff));
                }
            }
            if (turns % 2 == 1 && zoomSteps == 0) {
                // The turned picture stands on black bars left and right.
                QCOMPARE(out[0] | out[1] | out[2], 0);
                QCOMPARE(out[size_t(kWidth - 1) * 4] | out[size_t(kWidth - 1) * 4 + 1], 0);
            }
        }
    }

    // The canvas holds each frame it was handed while the frame goes on to
    // the recording, whose rate element makes its own buffer of it: that
    // buffer shares the frame's memory, never a copy of the frame.
    void recordedFramesShareTheHeldFrame()
    {
        ImageCanvas canvas;
        GError *error = nullptr;
        GstElementHandle pipeline = GstElementHandle::adopt(gst_parse_launch(
                "videotestsrc num-buffers=12 ! video/x-raw,width=64,height=48,framerate=25/1 ! videoconvert ! "
                "video/x-raw,format=BGRx ! identity name=before ! queue ! videorate ! video/x-raw,framerate=25/1 ! "
                "fakesink name=sink sync=false",
                &error));
        QVERIFY2(pipeline, error ? error->message : "");
        GstElementHandle before = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "before"));
        GstElementHandle grabber = FrameGrabber::create(&canvas, false);
        GstPadHandle beforeSource = GstPadHandle::adopt(gst_element_get_static_pad(before.get(), "src"));
        GstPadHandle queueSink = GstPadHandle::adopt(gst_pad_get_peer(beforeSource.get()));
        GstElementHandle queue = GstElementHandle::adopt(gst_pad_get_parent_element(queueSink.get()));
        gst_element_unlink(before.get(), queue.get());
        gst_bin_add(GST_BIN(pipeline.get()), grabber.get()); // the bin takes a reference of its own
        QVERIFY(gst_element_link_many(before.get(), grabber.get(), queue.get(), nullptr));

        // Where each frame's pixels lie as it enters the grabber and the sink.
        struct Places
        {
            std::mutex mutex;
            std::vector<const void *> list;
        } handed, recorded;
        auto note = [](GstPad *, GstPadProbeInfo *info, gpointer data) {
            auto *places = static_cast<Places *>(data);
            GstMapInfo map;
            gst_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), &map, GST_MAP_READ);
            {
                std::lock_guard lock(places->mutex);
                places->list.push_back(map.data);
            }
            gst_buffer_unmap(GST_PAD_PROBE_INFO_BUFFER(info), &map);
            return GST_PAD_PROBE_OK;
        };
        GstPadHandle grabberSink = GstPadHandle::adopt(gst_element_get_static_pad(grabber.get(), "sink"));
        GstElementHandle sink = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
        GstPadHandle sinkPad = GstPadHandle::adopt(gst_element_get_static_pad(sink.get(), "sink"));
        gst_pad_add_probe(grabberSink.get(), GST_PAD_PROBE_TYPE_BUFFER, note, &handed, nullptr);
        gst_pad_add_probe(sinkPad.get(), GST_PAD_PROBE_TYPE_BUFFER, note, &recorded, nullptr);

        QCOMPARE(playToTheEnd(pipeline.get()), GST_MESSAGE_EOS);
        QCOMPARE(recorded.list.size(), size_t(12));
        QCOMPARE(recorded.list, handed.list);
    }
};

QTEST_MAIN(TestFrameGrabber)
#include "tst_frame_grabber.moc"
