#include "Effects.h"
#include "FrameGrabber.h"
#include "ImageCanvas.h"
#include "SimulatedCamera.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <limits>

namespace {

// Hands frames to the canvas and counts them once the canvas is done with
// each; reading the count after the pipeline stopped orders everything the
// streaming thread did before the canvas goes away.
struct CountingConsumer : ICaptureCB
{
    ImageCanvas *canvas = nullptr;
    std::atomic<int> frames{ 0 };

    void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override
    {
        canvas->processFrame(pixels, width, height, bytesPerLine, bottomUp, fourBytesPerPixel);
        frames.fetch_add(1, std::memory_order_release);
    }
    void processFrame(const HandedFrame &frame) override
    {
        canvas->processFrame(frame);
        frames.fetch_add(1, std::memory_order_release);
    }
    void releaseFrames() override { canvas->releaseFrames(); }
    void processImage(const QImage &image) override { canvas->processImage(image); }
    void startAutoRefresh() override { }
    void stopAutoRefresh() override { }
};

// With a recording the canvas writes into the frames; a preview only reads them.
void addPictureGoesOnRows()
{
    QTest::addColumn<bool>("pictureGoesOn");
    QTest::newRow("recording") << true;
    QTest::newRow("preview") << false;
}

} // namespace

// Frames flow through a real pipeline into a canvas on the streaming thread
// while the GUI thread keeps changing effect, mask, zoom, rotation and
// freeze, and paints. Built and run once more under ThreadSanitizer.
class TestCanvasStress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
    }

    void settingsChangeWhileFramesFlow_data() { addPictureGoesOnRows(); }

    void settingsChangeWhileFramesFlow()
    {
        QFETCH(bool, pictureGoesOn);
        QTemporaryDir folder;
        ImageCanvas canvas;
        canvas.setSnapshotPath(folder.path());
        canvas.resize(320, 240);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));

        GError *error = nullptr;
        GstElementHandle pipeline = GstElementHandle::adopt(gst_parse_launch(
                "videotestsrc pattern=ball ! video/x-raw,width=320,height=180,framerate=25/1 ! videoconvert ! "
                "video/x-raw,format=BGRx ! identity name=before ! fakesink name=sink sync=false",
                &error));
        QVERIFY2(pipeline, error ? error->message : "");
        GstElementHandle before = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "before"));
        GstElementHandle sink = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
        CountingConsumer consumer;
        consumer.canvas = &canvas;
        std::atomic<int> &frames = consumer.frames;
        GstElementHandle grabber = FrameGrabber::create(&consumer, false);
        FrameGrabber::setPictureGoesOn(grabber.get(), pictureGoesOn);
        gst_element_unlink(before.get(), sink.get());
        gst_bin_add(GST_BIN(pipeline.get()), grabber.get());
        QVERIFY(gst_element_link_many(before.get(), grabber.get(), sink.get(), nullptr));

        QVERIFY(gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE);
        QElapsedTimer clock;
        clock.start();
        int round = 0;
        // At least 400 rounds and 400 frames, bounded in time for slow (sanitised) builds.
        while ((round < 400 || frames.load() < 400) && clock.elapsed() < 120000) {
            canvas.state().setEffect(round % 4);
            canvas.state().setMask((round / 3) % 5);
            canvas.state().setFrozen(round % 17 == 0);
            switch (round % 6) {
            case 0: canvas.zoomIn(); break;
            case 1: canvas.rotate(); break;
            case 2: canvas.zoomOut(); break;
            case 3: canvas.setViewOffset(round * 7, round * 3); break;
            case 4: canvas.rotateRev(); break;
            default: canvas.zoomReset(); break;
            }
            if (round % 10 == 0)
                canvas.repaint();
            // Shots and prints take the picture while the next frame comes.
            if (round % 25 == 0)
                canvas.startSnapshot();
            if (round % 25 == 12)
                QVERIFY(!canvas.currentImage().isNull());
            QCoreApplication::processEvents();
            ++round;
        }
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        const int delivered = frames.load(std::memory_order_acquire);
        QVERIFY2(delivered >= 400, qPrintable(QString::number(delivered)));
        QVERIFY(round >= 400);
        QCOMPARE(canvas.currentImage().size(), QSize(320, 180));
        canvas.finishSnapshots();
    }

    // A camera captures into a few buffers of its own and waits while the
    // program holds all of them. The canvas holds at most the frame it shows;
    // a frozen picture is a copy, and the camera keeps streaming at its
    // rate through a long freeze; after it every frame reaches the view.
    void frozenPictureLeavesTheCameraItsBuffers_data() { addPictureGoesOnRows(); }

    void frozenPictureLeavesTheCameraItsBuffers()
    {
        QFETCH(bool, pictureGoesOn);
        SimulatedCamera::registerDevices();
        ImageCanvas canvas;
        GError *error = nullptr;
        // The fake sink gives each frame back at once: what stays out is the canvas's.
        GstElementHandle pipeline = GstElementHandle::adopt(gst_parse_launch(
                "dazuzerusimulatedcamerasrc name=camera pool-size=4 ! "
                "video/x-raw,format=BGRx,width=640,height=360,framerate=25/1 ! identity name=before ! "
                "fakesink name=sink sync=false enable-last-sample=false",
                &error));
        QVERIFY2(pipeline, error ? error->message : "");
        GstElementHandle camera = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "camera"));
        GstElementHandle before = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "before"));
        GstElementHandle sink = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
        CountingConsumer consumer;
        consumer.canvas = &canvas;
        GstElementHandle grabber = FrameGrabber::create(&consumer, false);
        FrameGrabber::setPictureGoesOn(grabber.get(), pictureGoesOn);
        gst_element_unlink(before.get(), sink.get());
        gst_bin_add(GST_BIN(pipeline.get()), grabber.get());
        QVERIFY(gst_element_link_many(before.get(), grabber.get(), sink.get(), nullptr));
        // Every frame the camera sends on.
        std::atomic<int> sent{ 0 };
        const GstPadHandle cameraPad = GstPadHandle::adopt(gst_element_get_static_pad(camera.get(), "src"));
        gst_pad_add_probe(
                cameraPad.get(), GST_PAD_PROBE_TYPE_BUFFER,
                [](GstPad *, GstPadProbeInfo *, gpointer counter) {
                    static_cast<std::atomic<int> *>(counter)->fetch_add(1);
                    return GST_PAD_PROBE_OK;
                },
                &sent, nullptr);
        auto mostBuffersOut = [&] {
            guint most = 0;
            g_object_get(camera.get(), "most-buffers-out", &most, nullptr);
            return most;
        };

        QVERIFY(gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames.load() >= 25, 20000);
        // Streaming: the frame shown and the one being captured.
        QCOMPARE(mostBuffersOut(), 2u);

        canvas.state().setFrozen(true);
        const int atFreeze = consumer.frames.load();
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames.load() >= atFreeze + 2, 10000);
        const QImage frozen = canvas.currentImage();
        g_object_set(camera.get(), "most-buffers-out", 0u, nullptr);
        QElapsedTimer held;
        held.start();
        int previous = consumer.frames.load();
        int slowestSecond = std::numeric_limits<int>::max();
        while (held.elapsed() < 10000) {
            QTest::qWait(1000);
            const int now = consumer.frames.load();
            slowestSecond = std::min(slowestSecond, now - previous);
            previous = now;
        }
        // Nothing but the buffer being captured was out during the freeze,
        // and the camera kept its pace (25 a second; a loaded machine may
        // drop a few).
        QCOMPARE(mostBuffersOut(), 1u);
        QVERIFY2(slowestSecond >= 12, qPrintable(QString::number(slowestSecond)));
        QCOMPARE(canvas.currentImage(), frozen);

        canvas.state().setFrozen(false);
        QTRY_VERIFY_WITH_TIMEOUT(canvas.currentImage() != frozen, 10000);
        const int thawedAt = consumer.frames.load();
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames.load() >= thawedAt + 25, 10000);
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        // Every frame the camera sent reached the canvas.
        QCOMPARE(consumer.frames.load(std::memory_order_acquire), sent.load());
        QCOMPARE(mostBuffersOut(), 2u);
    }
};

QTEST_MAIN(TestCanvasStress)
#include "tst_canvas_stress.moc"
