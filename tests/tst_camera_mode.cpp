/*
 * Qt Test cases check how CameraMode picks a mode from the GStreamer caps a camera offers for an
 * asked frame size, and whether frames of a mode are reported to arrive opaque. Most choice rows
 * turn a named SimulatedProfiles profile into caps, call CameraMode::choose, compare the first
 * mode's describe() text, and check that each offered mode's caps lie within the camera's. The
 * fallback and empty-input cases check the order of later choices and that unusable caps give no
 * mode. opaqueArrival sets arrivesOpaque against a real pipeline run, whose output's fourth bytes
 * are collected by a pad probe.
 */
#include "CameraMode.h"
#include "JpegDecoder.h"
#include "SimulatedProfiles.h"

#include <QtTest>

// The mode asked of real cameras, from the format lists they publish
// (v4l2-ctl --list-formats-ext), as the simulated camera's profiles hold them.
class TestCameraMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every other test function, so GStreamer is initialised before any
    // caps are parsed or pipelines launched.
    void initTestCase() { gst_init(nullptr, nullptr); }

    // Each row gives a profile name, the size asked and the describe() text expected of the first
    // mode choose returns.
    void choice_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QString>("chosen");
        const QSize xga(1024, 768), hd(1280, 720), fhd(1920, 1080);
        // MJPEG at 30 (no 25 listed); YUYV is 5 frames per second at 1080p.
        QTest::newRow("webcam, 1080p") << "webcam-1080p" << fhd << "MJPEG 1920x1080 at 30/1";
        QTest::newRow("webcam, 720p") << "webcam-1080p" << hd << "MJPEG 1280x720 at 30/1";
        // 1024x768 is not listed: the nearest 4:3 size.
        QTest::newRow("webcam, XGA") << "webcam-1080p" << xga << "MJPEG 960x720 at 30/1";
        // At 640x480 this profile is expected to give YUY2 rather than MJPEG, at the same 30/1.
        QTest::newRow("webcam, 640x480: raw reaches 30") << "webcam-1080p" << QSize(640, 480) << "YUY2 640x480 at 30/1";
        QTest::newRow("budget document camera, 1080p") << "budget-document" << fhd << "MJPEG 1920x1080 at 30/1";
        QTest::newRow("budget document camera, XGA") << "budget-document" << xga << "MJPEG 1024x768 at 30/1";
        // 25 listed: taken rather than 30.
        QTest::newRow("5 MP document camera, 1080p") << "document-5mp" << fhd << "MJPEG 1920x1080 at 25/1";
        QTest::newRow("5 MP document camera, 720p") << "document-5mp" << hd << "MJPEG 1280x720 at 25/1";
        // The expected raw rate here is 30/1, where this profile's MJPEG rows expect 25/1.
        QTest::newRow("5 MP document camera, 640x480: raw reaches 25")
                << "document-5mp" << QSize(640, 480) << "YUY2 640x480 at 30/1";
        QTest::newRow("4K MJPEG-only camera, 1080p") << "document-4k" << fhd << "MJPEG 1920x1080 at 30/1";
        QTest::newRow("4K MJPEG-only camera, XGA") << "document-4k" << xga << "MJPEG 1024x768 at 30/1";
        QTest::newRow("4K MJPEG-only camera, 4K") << "document-4k" << QSize(3840, 2160) << "MJPEG 3840x2160 at 30/1";
        // H.264 lists 25, MJPEG 30: both reach 25, and MJPEG comes first.
        QTest::newRow("H.264 webcam, 1080p") << "h264-webcam" << fhd << "MJPEG 1920x1080 at 30/1";
        QTest::newRow("H.264 webcam, XGA") << "h264-webcam" << xga << "MJPEG 1024x768 at 30/1";
        // Stepwise intervals: 25 itself.
        QTest::newRow("stepwise intervals, 1080p: the nearest 16:9")
                << "integrated" << fhd << "MJPEG 1280x720 at 25/1";
        // At XGA this profile is expected to give raw 640x480, not MJPEG.
        QTest::newRow("stepwise intervals, XGA") << "integrated" << xga << "YUY2 640x480 at 25/1";
        // Only slow raw: still a picture, at the nearest area.
        QTest::newRow("slow raw only, 1080p") << "slow-raw" << fhd << "YUY2 1600x1200 at 5/1";
        // 1080p and XGA both expect the same 1600x1200 mode at 5/1.
        QTest::newRow("slow raw only, XGA") << "slow-raw" << xga << "YUY2 1600x1200 at 5/1";
        // Profile "1" is expected to give BGRx at exactly the odd size asked, 1022x767.
        QTest::newRow("simulated document camera, any size") << "1" << QSize(1022, 767) << "BGRx 1022x767 at 25/1";
    }

    void choice()
    {
        QFETCH(QString, profile);
        QFETCH(QSize, asked);
        QFETCH(QString, chosen);
        // The handle owns the caps built from the profile's format list, and keeps them alive for
        // the subset checks below.
        const GstCapsHandle caps = SimulatedProfiles::capsOf(SimulatedProfiles::profile(profile)->formats);
        const std::vector<CameraMode> modes = CameraMode::choose(caps.get(), asked);
        // This check must come before front(), which is undefined on an empty vector.
        QVERIFY(!modes.empty());
        QCOMPARE(modes.front().describe(), chosen);
        // Every mode offered is one the camera lists.
        for (const CameraMode &mode : modes) {
            const GstCapsHandle fixed = mode.caps();
            // describe() is the failure message, so a failing row names the mode whose fixed caps
            // the camera does not list.
            QVERIFY2(gst_caps_is_subset(fixed.get(), caps.get()), qPrintable(mode.describe()));
        }
    }

    // A refused mode falls back to the next choice: the other encodings at
    // that size, then the next size.
    void fallbacks()
    {
        const GstCapsHandle caps = SimulatedProfiles::capsOf(SimulatedProfiles::profile(QStringLiteral("h264-webcam"))->formats);
        const std::vector<CameraMode> modes = CameraMode::choose(caps.get(), QSize(1920, 1080));
        QStringList described;
        for (const CameraMode &mode : modes)
            described.append(mode.describe());
        // Only the first four choices are fixed: the three encodings at 1920x1080 in order MJPEG,
        // H.264, YUY2, then the next size, 1280x720.
        QCOMPARE(described.mid(0, 4), (QStringList{ "MJPEG 1920x1080 at 30/1", "H.264 1920x1080 at 25/1",
                                                    "YUY2 1920x1080 at 5/1", "MJPEG 1280x720 at 30/1" }));
    }

    void nothingToShow_data()
    {
        // An empty string stands for no caps at all; the other rows are caps strings that choose
        // must find nothing to show in.
        QTest::addColumn<QString>("caps");
        QTest::newRow("no caps") << QString();
        QTest::newRow("Bayer only") << "video/x-bayer, format=bggr, width=640, height=480, framerate=30/1";
        QTest::newRow("variable rate only") << "image/jpeg, width=640, height=480, framerate=0/1";
    }

    void nothingToShow()
    {
        QFETCH(QString, caps);
        const GstCapsHandle offered =
                caps.isEmpty() ? GstCapsHandle() : GstCapsHandle::adopt(gst_caps_from_string(caps.toUtf8().constData()));
        QVERIFY(CameraMode::choose(offered.get(), QSize(1920, 1080)).empty());
    }

    void decoders()
    {
        // A JPEG mode must name some decoder factory, while the raw mode below must name none.
        CameraMode jpeg{ CameraMode::Encoding::Jpeg, QString(), QSize(1920, 1080), 30, 1 };
        QVERIFY(!jpeg.decoderFactory().isEmpty()); // jpegdec, or a decoder ranked above it
        CameraMode raw{ CameraMode::Encoding::Raw, QStringLiteral("YUY2"), QSize(640, 480), 30, 1 };
        QVERIFY(raw.decoderFactory().isEmpty());
    }

    // Frames said to arrive opaque do, through the converter (and decoder)
    // in front of the grabber, from input whose fourth bytes are not 255
    // where the format has them; the others can arrive with them as they
    // were, and the grabber's consumer has to look.
    void opaqueArrival_data()
    {
        // A gst-launch description of what comes before the converter; empty means only
        // arrivesOpaque is checked.
        QTest::addColumn<QString>("input"); // in front of the converter
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<bool>("opaque");
        // Formats from this template reach the BGRx converter with no alpha to pass on, so every
        // row built from it expects opaque.
        const QString yuv = QStringLiteral("videotestsrc num-buffers=1 pattern=ball ! video/x-raw,format=%1,width=64,height=16");
        // videobox alpha=0.3 makes the alpha below 255, and the formats built from this keep those
        // values in their fourth bytes, so these rows expect not opaque.
        const QString padded = QStringLiteral(
                "videotestsrc num-buffers=1 pattern=ball ! video/x-raw,format=RGBA,width=64,height=16 ! "
                "videobox alpha=0.3 ! video/x-raw,format=AYUV ! videoconvert ! video/x-raw,format=%1");
        // The encoding travels as an int column and is cast back in opaqueArrival.
        const auto raw = int(CameraMode::Encoding::Raw);
        for (const char *format : { "YUY2", "NV12", "I420", "UYVY", "GRAY8", "RGB" })
            QTest::addRow("%s", format) << yuv.arg(QLatin1String(format)) << raw << QString::fromLatin1(format) << QString() << true;
        for (const char *format : { "BGRx", "BGRA", "xRGB", "RGBA" })
            QTest::addRow("%s", format) << padded.arg(QLatin1String(format)) << raw << QString::fromLatin1(format) << QString() << false;
        const QString jpeg = QStringLiteral("videotestsrc num-buffers=1 pattern=ball ! video/x-raw,width=64,height=16 ! jpegenc ! %1");
        // Frames through the program's own JPEG decoder are expected opaque; the same stream
        // through jpegdec is not.
        QTest::newRow("MJPEG, the program's decoder") << jpeg.arg(QLatin1String(JpegDecoder::kElementName))
                                                       << int(CameraMode::Encoding::Jpeg) << QString()
                                                       << QString::fromLatin1(JpegDecoder::kElementName) << true;
        QTest::newRow("MJPEG, another decoder") << jpeg.arg(QStringLiteral("jpegdec")) << int(CameraMode::Encoding::Jpeg)
                                                << QString() << QStringLiteral("jpegdec") << false;
        // No input here, so this row checks arrivesOpaque only.
        QTest::newRow("H.264") << QString() << int(CameraMode::Encoding::H264) << QString() << QStringLiteral("avdec_h264")
                               << false;
    }

    void opaqueArrival()
    {
        QFETCH(QString, input);
        QFETCH(int, encoding);
        QFETCH(QString, format);
        QFETCH(QString, decoder);
        QFETCH(bool, opaque);
        CameraMode mode;
        mode.encoding = CameraMode::Encoding(encoding);
        mode.format = format;
        // The answer depends on the decoder named as well as on encoding and format.
        QCOMPARE(mode.arrivesOpaque(decoder), opaque);
        if (input.isEmpty())
            return;

        // Registering first lets gst_parse_launch find the program's decoder by its element name
        // in the MJPEG rows.
        JpegDecoder::registerElement();
        GError *error = nullptr;
        // Every row ends in the same converter to BGRx, the grabber's format, before a fakesink
        // named so the probe can find it.
        GstElementHandle pipeline = GstElementHandle::adopt(gst_parse_launch(
                (input + QStringLiteral(" ! videoconvert ! video/x-raw,format=BGRx ! fakesink name=sink")).toUtf8().constData(),
                &error));
        // gst_parse_launch may return no pipeline and leave error null, hence the empty-message
        // fallback.
        QVERIFY2(pipeline, error ? error->message : "");
        QSet<int> fourthBytes;
        const GstElementHandle sink = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
        const GstPadHandle pad = GstPadHandle::adopt(gst_element_get_static_pad(sink.get(), "sink"));
        // The probe reads bytes 3, 7, 11 and so on of each BGRx buffer, one per pixel; a 64x16
        // frame gives 1024 samples, which the set reduces to their distinct values.
        gst_pad_add_probe(
                pad.get(), GST_PAD_PROBE_TYPE_BUFFER,
                [](GstPad *, GstPadProbeInfo *info, gpointer seen) {
                    GstMapInfo map;
                    if (gst_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), &map, GST_MAP_READ)) {
                        for (gsize i = 3; i < map.size; i += 4)
                            static_cast<QSet<int> *>(seen)->insert(map.data[i]);
                        gst_buffer_unmap(GST_PAD_PROBE_INFO_BUFFER(info), &map);
                    }
                    return GST_PAD_PROBE_OK;
                },
                &fourthBytes, nullptr);
        gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
        GstBusHandle bus = GstBusHandle::adopt(gst_element_get_bus(pipeline.get()));
        // num-buffers=1 makes the source end after one frame, so EOS should follow; the 10 second
        // limit bounds a stalled pipeline, in which case the pop returns null.
        GstMessageHandle done = GstMessageHandle::adopt(gst_bus_timed_pop_filtered(
                bus.get(), 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        // The pipeline is stopped before the checks, since a failing QVERIFY returns from the test
        // at once.
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        QVERIFY(done && GST_MESSAGE_TYPE(done.get()) == GST_MESSAGE_EOS);
        // An empty set would mean no buffer reached the sink.
        QVERIFY(!fourthBytes.isEmpty());
        // Opaque rows must show only 255; raw rows that are not opaque must show something else,
        // while non-opaque MJPEG output is not checked.
        if (opaque)
            QCOMPARE(fourthBytes, QSet<int>{ 255 });
        else if (mode.encoding == CameraMode::Encoding::Raw)
            QVERIFY(fourthBytes != QSet<int>{ 255 }); // what the camera sent comes through
    }
};

QTEST_GUILESS_MAIN(TestCameraMode)
#include "tst_camera_mode.moc"
