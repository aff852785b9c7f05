#include "Effects.h"
#include "FrameGrabber.h"
#include "ImageCanvas.h"

#include <QtTest>

#include <atomic>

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
    void processImage(const QImage &image) override { canvas->processImage(image); }
    void startAutoRefresh() override { }
    void stopAutoRefresh() override { }
};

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

    void settingsChangeWhileFramesFlow()
    {
        ImageCanvas canvas;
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
            QCoreApplication::processEvents();
            ++round;
        }
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        const int delivered = frames.load(std::memory_order_acquire);
        QVERIFY2(delivered >= 400, qPrintable(QString::number(delivered)));
        QVERIFY(round >= 400);
        QCOMPARE(canvas.currentImage().size(), QSize(320, 180));
    }
};

QTEST_MAIN(TestCanvasStress)
#include "tst_canvas_stress.moc"
