#include "Effects.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "RecordingRepair.h"
#include "SimulatedCamera.h"
#include "SimulatedProfiles.h"

#include "AverageColour.h"
#include "DecodeErrors.h"
#include "FrameShades.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QtTest>

#include <atomic>
#include <mutex>

namespace {

// Hands frames to the canvas and counts them by size.
struct CountingConsumer : ICaptureCB
{
    ImageCanvas canvas;
    std::mutex mutex;
    QMap<QString, int> framesBySize;

    void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override
    {
        canvas.processFrame(pixels, width, height, bytesPerLine, bottomUp, fourBytesPerPixel);
        std::lock_guard lock(mutex);
        ++framesBySize[QStringLiteral("%1x%2").arg(width).arg(height)];
    }
    void processFrame(const HandedFrame &frame) override
    {
        canvas.processFrame(frame);
        std::lock_guard lock(mutex);
        ++framesBySize[QStringLiteral("%1x%2").arg(frame.width).arg(frame.height)];
    }
    void releaseFrames() override { canvas.releaseFrames(); }
    void processImage(const QImage &image) override { canvas.processImage(image); }
    void startAutoRefresh() override { canvas.startAutoRefresh(); }
    void stopAutoRefresh() override { canvas.stopAutoRefresh(); }

    int frames(int width, int height)
    {
        std::lock_guard lock(mutex);
        return framesBySize.value(QStringLiteral("%1x%2").arg(width).arg(height));
    }
};

// A clock on which the first sighting is long past at the second poll.
std::function<qint64()> hurriedClock()
{
    auto now = std::make_shared<qint64>(0);
    return [now] { return *now += 3000; };
}

QJsonObject probe(const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                               QStringLiteral("-print_format"), QStringLiteral("json"),
                                               QStringLiteral("-show_streams"), QStringLiteral("-show_format"), file });
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

QJsonObject stream(const QJsonObject &probed, const QString &type)
{
    for (const QJsonValue &value : probed.value(QStringLiteral("streams")).toArray())
        if (value.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return value.toObject();
    return QJsonObject();
}

// One decoded frame as RGB.
QImage decodedFrame(const QString &file, int index, QSize size)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-vf"),
                   QStringLiteral("select=eq(n\\,%1)").arg(index), QStringLiteral("-vframes"), QStringLiteral("1"),
                   QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                   QStringLiteral("-") });
    if (!ffmpeg.waitForFinished(60000))
        return QImage();
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    if (bytes.size() != size.width() * size.height() * 3)
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(bytes.constData()), size.width(), size.height(), size.width() * 3,
                  QImage::Format_RGB888)
            .copy();
}

// How long a recording's sound lasts, decoded (AVI gives no duration of its own).
double soundSeconds(const QString &file)
{
    constexpr int kRate = 8000;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                             QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-ac"), QStringLiteral("1"),
                                             QStringLiteral("-ar"), QString::number(kRate), QStringLiteral("-f"),
                                             QStringLiteral("s16le"), QStringLiteral("-") });
    if (!ffmpeg.waitForFinished(120000))
        return 0;
    return ffmpeg.readAllStandardOutput().size() / 2.0 / kRate;
}

} // namespace

class TestLiveSource : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        gst_init(nullptr, nullptr);
        SimulatedCamera::registerDevices();
    }

    void cleanup()
    {
        SimulatedCamera::setProfile(*SimulatedProfiles::profile(QStringLiteral("1")));
        SimulatedCamera::setOnlySize(QSize());
        SimulatedCamera::setMicrophoneOffered(true);
        SimulatedCamera::setDisconnected(false);
    }

    // Each profile lists one real camera's modes and refuses every other:
    // the program asks for the chosen mode, and frames of its size reach the
    // canvas.
    void realCameras_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("frames");
        QTest::newRow("4K camera, MJPEG only, named without USB")
                << "document-4k" << QSize(1280, 720) << "MJPEG 1280x720 at 30/1" << QSize(1280, 720);
        QTest::newRow("webcam, a size it lacks") << "webcam-1080p" << QSize(1024, 768) << "MJPEG 960x720 at 30/1"
                                                 << QSize(960, 720);
        QTest::newRow("H.264 webcam, raw reaches 25") << "h264-webcam" << QSize(640, 480) << "YUY2 640x480 at 30/1"
                                                      << QSize(640, 480);
        QTest::newRow("only slow raw") << "slow-raw" << QSize(1024, 768) << "YUY2 1600x1200 at 5/1" << QSize(1600, 1200);
        QTest::newRow("simulated document camera") << "1" << QSize(320, 240) << "BGRx 320x240 at 25/1" << QSize(320, 240);
    }

    void realCameras()
    {
        QFETCH(QString, profile);
        QFETCH(QSize, asked);
        QFETCH(QString, mode);
        QFETCH(QSize, frames);
        SimulatedCamera::setProfile(*SimulatedProfiles::profile(profile));
        CountingConsumer consumer;
        LiveSource source(&consumer, asked.width(), asked.height(), 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QCOMPARE(source.cameraName(), SimulatedProfiles::profile(profile)->displayName);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(frames.width(), frames.height()) >= 3, 30000);
        QVERIFY(source.currentMode().has_value());
        QCOMPARE(source.currentMode()->describe(), mode);
        QTRY_VERIFY_WITH_TIMEOUT(source.notice().isEmpty(), 10000);
    }

    // Every mode refused, the camera's own format too: the view says so once,
    // and the pipeline is not built again and again.
    void cameraWithNoShowableFormat()
    {
        SimulatedProfiles::Profile h264Only = *SimulatedProfiles::profile(QStringLiteral("h264-webcam"));
        h264Only.formats = QStringLiteral("H264 1920x1080 30\nH264 1280x720 30");
        SimulatedCamera::setProfile(h264Only); // the simulated camera encodes no H.264
        CountingConsumer consumer;
        LiveSource source(&consumer, 1280, 720, 320, 240, nullptr, hurriedClock());
        QTRY_COMPARE_WITH_TIMEOUT(source.notice(),
                                  QStringLiteral("The camera sends its picture in no format this program can show."), 30000);
        QSignalSpy started(&source, &LiveSource::pipelineStarted);
        QSignalSpy notices(&source, &LiveSource::noticeChanged);
        QTest::qWait(1500);
        QCOMPARE(notices.count(), 0);
        QCOMPARE(consumer.frames(1280, 720), 0);
    }

    // A capture card (not on USB) whose name passes no test is not taken.
    void captureCardIsNotTaken()
    {
        SimulatedCamera::setProfile(*SimulatedProfiles::parse(QStringLiteral("budget-document,name=HDMI Capture,bus=pci")));
        CountingConsumer consumer;
        qint64 now = 0;
        LiveSource source(&consumer, 320, 240, 320, 240, nullptr, [&now] { return now; });
        QTRY_VERIFY_WITH_TIMEOUT(source.cameraNames().contains(QStringLiteral("HDMI Capture")), 10000);
        now += 5000;
        source.checkExistance();
        now += 5000;
        source.checkExistance();
        QVERIFY(!source.isCameraPresent());
        QCOMPARE(source.notice(), QStringLiteral("No camera"));
        // Chosen in the settings, it is taken.
        source.setPreferredCamera(QStringLiteral("HDMI Capture"));
        source.checkExistance(); // first seen
        now += 5000;
        source.checkExistance();
        QVERIFY(source.isCameraPresent());
    }

    // Another program holds the camera: the view says so and the camera is
    // tried every two seconds until it is free.
    void busyCameraIsRetriedUntilFree()
    {
        SimulatedCamera::setProfile(*SimulatedProfiles::parse(QStringLiteral("budget-document,busy")));
        CountingConsumer consumer;
        LiveSource source(&consumer, 640, 480, 320, 240, nullptr, hurriedClock());
        QTRY_COMPARE_WITH_TIMEOUT(source.notice(), QStringLiteral("The camera is in use by another program."), 20000);
        QCOMPARE(consumer.frames(640, 480), 0);
        SimulatedCamera::setBusy(false);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(640, 480) >= 3, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(source.notice().isEmpty(), 10000);
    }

    // A node the user may not open: the view says so and how to mend it.
    void deniedCameraSaysHowToFixIt()
    {
        SimulatedCamera::setProfile(*SimulatedProfiles::parse(QStringLiteral("webcam-1080p,denied")));
        CountingConsumer consumer;
        LiveSource source(&consumer, 640, 480, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.notice().contains(QStringLiteral("permission denied")), 20000);
        QVERIFY(source.notice().contains(QStringLiteral("\"video\" group")));
        QVERIFY(!source.isCameraPresent());
    }

    // A stream that fails while the camera stays listed is built again after
    // a pause, with a notice meanwhile.
    void failingStreamIsRebuilt()
    {
        SimulatedCamera::setProfile(*SimulatedProfiles::parse(QStringLiteral("document-4k,fail-after=10")));
        CountingConsumer consumer;
        LiveSource source(&consumer, 640, 480, 320, 240, nullptr, hurriedClock());
        QSignalSpy started(&source, &LiveSource::pipelineStarted);
        QSignalSpy notices(&source, &LiveSource::noticeChanged);
        QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 2, 30000);
        bool stopped = false;
        for (const QList<QVariant> &notice : notices)
            stopped = stopped || notice.at(0).toString().startsWith(QStringLiteral("The camera stopped sending pictures"));
        QVERIFY(stopped);
        QVERIFY(source.isCameraPresent());
    }

    // The camera is the device itself: one pulled and another plugged in
    // under the same node between two polls is noticed, and taken afresh.
    void replacedCameraIsNoticed()
    {
        CountingConsumer consumer;
        LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QSignalSpy presence(&source, &LiveSource::cameraPresenceChanged);
        SimulatedCamera::setProfile(*SimulatedProfiles::profile(QStringLiteral("document-4k")));
        QTRY_VERIFY_WITH_TIMEOUT(!presence.isEmpty(), 10000);
        QCOMPARE(presence.first().at(0).toBool(), false);
        QTRY_COMPARE_WITH_TIMEOUT(source.cameraName(), QStringLiteral("4K Visualizer"), 20000);
    }

    void withoutCameraNothingStarts()
    {
        CountingConsumer consumer;
        qint64 now = 0;
        LiveSource source(&consumer, 160, 120, 160, 120, nullptr, [&now] { return now; }); // time stands still
        source.checkExistance();
        QVERIFY(!source.isCameraPresent());
        QVERIFY(!source.startRecording(m_folder.filePath(QStringLiteral("never.avi"))));
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("never.avi"))));
        source.setResolution(320, 240); // only stored
        QCOMPARE(source.previewSize(), QSize(320, 240));
        QVERIFY(source.notice().isEmpty());
        SimulatedCamera::setDisconnected(true);
        QTRY_VERIFY(source.cameraNames().isEmpty());
        source.checkExistance();
        QVERIFY(source.notice().isEmpty()); // not yet: a camera may still come
        now += LiveSource::kNoCameraMilliseconds;
        source.checkExistance();
        QCOMPARE(source.notice(), QStringLiteral("No camera"));
    }

    void previewReachesTheCanvasAndRebuildsOnlyForANewSize()
    {
        CountingConsumer consumer;
        LiveSource source(&consumer, 320, 240, 640, 480, nullptr, hurriedClock());
        QSignalSpy started(&source, &LiveSource::pipelineStarted);
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) >= 5, 30000);
        QCOMPARE(consumer.canvas.frameSize(), QSize(320, 240));
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 10000);
        QCOMPARE(started.at(0).at(0).toBool(), false);

        source.setResolution(320, 240);
        QCOMPARE(started.count(), 1);
        source.setResolution(352, 288);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(352, 288) >= 5, 30000);
    }

    // A size the camera does not offer: it keeps its own format rather than
    // showing nothing.
    void refusedSizeKeepsTheCamerasFormat()
    {
        CountingConsumer consumer;
        LiveSource source(&consumer, 8000, 6000, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!consumer.canvas.frameSize().isEmpty() && consumer.canvas.frameSize() != QSize(800, 600),
                                 30000);
        QVERIFY(consumer.canvas.frameSize().width() < 8000);
    }

    // A camera that refused one size is asked again for the next one.
    void refusedFormatIsForgottenForANewSize()
    {
        SimulatedCamera::setOnlySize(QSize(320, 240));
        CountingConsumer consumer;
        LiveSource source(&consumer, 640, 480, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) >= 5, 30000); // its own format
        QCOMPARE(consumer.frames(640, 480), 0);
        SimulatedCamera::setOnlySize(QSize());
        source.setResolution(352, 288);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(352, 288) >= 5, 30000);
    }

    // The commands reach the camera's registers through the source's own
    // channel, and the readings come back from them.
    void registersThroughTheSource()
    {
        SimulatedCamera::RegisterBank &bank = SimulatedCamera::RegisterBank::shared();
        bank.reset();
        CountingConsumer consumer;
        LiveSource source(&consumer, 160, 120, 160, 120, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        const int level = source.brightnessLevel();
        QCOMPARE(level, int(bank.read(LiveSourceBase::BrightnessLevelRegister)));
        source.brightnessUp();
        QCOMPARE(source.brightnessLevel(), level + 1);
        QCOMPARE(source.brightnessMaximum(), bank.read(LiveSourceBase::BrightnessMaximumRegister));
        source.zoomInStart();
        QCOMPARE(bank.read(LiveSourceBase::ZoomInRegister), 1u);
        QTRY_VERIFY_WITH_TIMEOUT(source.zoomPosition() > 0, 10000);
        source.zoomInStop();
        QCOMPARE(bank.read(LiveSourceBase::ZoomInRegister), 0u);
        QVERIFY(source.zoomFactor() > 1.0);
        source.zoomReset();
        QCOMPARE(source.zoomPosition(), 0.0);
        QCOMPARE(source.zoomFactor(), 1.0);
        bank.reset();
    }

    // Without a microphone the recording holds the picture alone.
    void recordingWithoutMicrophone()
    {
        SimulatedCamera::setMicrophoneOffered(false);
        const QString file = m_folder.filePath(QStringLiteral("silent.avi"));
        {
            CountingConsumer consumer;
            LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
            QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
            QVERIFY(source.startRecording(file));
            QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) >= 25, 30000);
            source.stopRecording();
        }
        SimulatedCamera::setMicrophoneOffered(true);
        const QJsonObject probed = probe(file);
        QVERIFY(!stream(probed, QStringLiteral("video")).isEmpty());
        QVERIFY(stream(probed, QStringLiteral("audio")).isEmpty());
        QCOMPARE(decodeErrors(file), QByteArray());
    }

    // A camera that captures into four buffers of its own, as a V4L2
    // driver: the canvas and the queues of the preview and of a recording say
    // how many frames they keep, the camera sets that many more aside, and it
    // never waits for a buffer (a real one would lose the frame).
    void cameraWithFewBuffersNeverRunsDry()
    {
        SimulatedCamera::setProfile(*SimulatedProfiles::parse(QStringLiteral("1,buffers=4")));
        const QString file = m_folder.filePath(QStringLiteral("few-buffers.avi"));
        CountingConsumer consumer;
        LiveSource source(&consumer, 640, 480, 640, 480, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(640, 480) >= 3, 30000);
        SimulatedCamera::resetFramesWithoutBuffer();
        const int previewed = consumer.frames(640, 480);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(640, 480) >= previewed + 25, 30000);
        QCOMPARE(SimulatedCamera::framesWithoutBuffer(), 0);

        QSignalSpy finished(&source, &LiveSource::recordingFinished);
        QVERIFY(source.startRecording(file));
        const int recorded = consumer.frames(640, 480);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(640, 480) >= recorded + 50, 30000);
        source.stopRecording();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(SimulatedCamera::framesWithoutBuffer(), 0);
        QCOMPARE(decodeErrors(file), QByteArray());
    }

    // Starts, stops, new sizes and recordings started over running ones, in a
    // seeded random order: every file left behind is complete.
    void randomSequencesLeaveCompleteFiles()
    {
        QTemporaryDir folder;
        QRandomGenerator random(20261213);
        const QSize sizes[] = { QSize(320, 240), QSize(352, 288) };
        int files = 0;
        {
            CountingConsumer consumer;
            LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
            QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
            for (int step = 0; step < 24; ++step) {
                switch (random.bounded(4)) {
                case 0:
                case 1:
                    if (source.startRecording(folder.filePath(QStringLiteral("%1.avi").arg(files))))
                        ++files;
                    break;
                case 2:
                    source.stopRecording();
                    break;
                default: {
                    const QSize size = sizes[random.bounded(2)];
                    source.setResolution(size.width(), size.height());
                    break;
                }
                }
                // Some frames flow before the next step.
                const int frames = consumer.frames(320, 240) + consumer.frames(352, 288);
                QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) + consumer.frames(352, 288) >= frames + 3, 30000);
            }
            source.stopRecording();
        }
        QVERIFY(files >= 5);
        for (int i = 0; i < files; ++i) {
            const QString file = folder.filePath(QStringLiteral("%1.avi").arg(i));
            QVERIFY2(QFile::exists(file), qPrintable(file));
            QVERIFY2(decodeErrors(file).isEmpty(), qPrintable(file + QLatin1Char(' ') + decodeErrors(file)));
            // The index is there: the number of frames is known without decoding.
            QVERIFY2(stream(probe(file), QStringLiteral("video")).value(QStringLiteral("nb_frames")).toString().toInt() > 0,
                     qPrintable(file));
        }
    }

    // A few seconds recorded with the negative effect, in either format: at
    // the recording size, 25 frames a second, with sound, clean to decode,
    // as long as its frames say, and inverted.
    void recordingHoldsWhatIsShown_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("soundCodec");
        QTest::newRow("AVI (MJPEG)") << int(RecordingFormat::AviMjpeg) << "negative.avi" << "mjpeg" << "pcm_s16le";
        QTest::newRow("MP4 (H.264)") << int(RecordingFormat::Mp4H264) << "negative.mp4" << "h264" << "aac";
    }

    void recordingHoldsWhatIsShown()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(QString, videoCodec);
        QFETCH(QString, soundCodec);
        const QString file = m_folder.filePath(name);
        {
            CountingConsumer consumer;
            consumer.canvas.state().setEffect(Effects::Negative);
            LiveSource source(&consumer, 320, 240, 640, 480, nullptr, hurriedClock());
            source.setRecordingFormat(RecordingFormat(format));
            QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
            QVERIFY(source.startRecording(file));
            QVERIFY(source.isRecording());
            QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(640, 480) >= 75, 60000);
            source.stopRecording();
            QVERIFY(!source.isRecording());
        }
        const QJsonObject probed = probe(file);
        const QJsonObject video = stream(probed, QStringLiteral("video"));
        QCOMPARE(video.value(QStringLiteral("codec_name")).toString(), videoCodec);
        QCOMPARE(video.value(QStringLiteral("width")).toInt(), 640);
        QCOMPARE(video.value(QStringLiteral("height")).toInt(), 480);
        QCOMPARE(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("25/1"));
        const int frames = video.value(QStringLiteral("nb_read_frames")).toString().toInt();
        QVERIFY2(frames >= 60, qPrintable(QString::number(frames)));
        const double duration = probed.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
        QVERIFY2(qAbs(duration - frames / 25.0) < 0.25, qPrintable(QStringLiteral("%1 s, %2 frames").arg(duration).arg(frames)));
        QCOMPARE(stream(probed, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(), soundCodec);
        QCOMPARE(decodeErrors(file), QByteArray());

        // The simulated camera shows a light sheet on a brown desk; inverted,
        // the sheet is dark and the desk blue.
        const QImage frame = decodedFrame(file, 10, QSize(640, 480));
        QVERIFY(!frame.isNull());
        const QColor sheet = average(frame, QRect(220, 100, 200, 300));
        QVERIFY2(sheet.red() < 100 && sheet.green() < 100 && sheet.blue() < 100, qPrintable(sheet.name()));
        const QColor desk = average(frame, QRect(10, 40, 60, 60));
        QVERIFY2(desk.blue() > desk.red() + 40, qPrintable(desk.name()));
    }

    // A new preview size during a recording ends it: the file is complete.
    void sizeChangeEndsTheRecording()
    {
        const QString file = m_folder.filePath(QStringLiteral("ended.avi"));
        CountingConsumer consumer;
        LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QVERIFY(source.startRecording(file));
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) >= 20, 60000);
        QSignalSpy started(&source, &LiveSource::pipelineStarted);
        QSignalSpy finished(&source, &LiveSource::recordingFinished);
        source.setResolution(176, 144);
        QVERIFY(!source.isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
        // The camera's pipeline runs again at the new size (its answer may
        // come before or after the file's end).
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty() && !started.last().at(0).toBool(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(176, 144) >= 3, 30000);
        QCOMPARE(decodeErrors(file), QByteArray());
        QCOMPARE(stream(probe(file), QStringLiteral("video")).value(QStringLiteral("width")).toInt(), 320);
    }

    // Stopping a recording hands its end to a thread of its own: the call
    // returns before the end is written, the camera's picture goes on as it
    // was (the preview has the recording's size), the file is complete when
    // recordingFinished() says so, and a recording started at once runs
    // while the one before is still being ended.
    void stoppingLeavesTheEndToAThread()
    {
        const QString file = m_folder.filePath(QStringLiteral("stopped.avi"));
        CountingConsumer consumer;
        LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QVERIFY(source.startRecording(file));
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) >= 20, 60000);
        QSignalSpy finished(&source, &LiveSource::recordingFinished);
        QSignalSpy started(&source, &LiveSource::pipelineStarted);
        source.stopRecording();
        QVERIFY(!source.isRecording());
        QVERIFY(finished.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), file);
        QCOMPARE(decodeErrors(file), QByteArray());
        QVERIFY(stream(probe(file), QStringLiteral("video")).value(QStringLiteral("nb_frames")).toString().toInt() > 0);
        const int before = consumer.frames(320, 240);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) > before + 5, 30000);
        for (const QList<QVariant> &pipeline : std::as_const(started))
            QVERIFY(pipeline.at(0).toBool()); // no camera pipeline was built again

        PipelineFinisher::Waits slow;
        slow.heldBack = std::chrono::milliseconds(1500);
        source.setEndWaits(slow);
        QVERIFY(source.startRecording(m_folder.filePath(QStringLiteral("again.avi"))));
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty() && started.last().at(0).toBool(), 30000);
        source.stopRecording();
        QVERIFY(source.startRecording(m_folder.filePath(QStringLiteral("third.avi"))));
        QVERIFY(source.isRecording());
        QVERIFY(source.isFinishing());
        started.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty() && started.last().at(0).toBool(), 30000);
        QVERIFY(source.isFinishing()); // it ran while the one before was still ending
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 2, 30000);
        source.setEndWaits(PipelineFinisher::Waits{});
        source.stopRecording();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 3, 30000);
        for (const char *name : { "again.avi", "third.avi" })
            QCOMPARE(decodeErrors(m_folder.filePath(QLatin1String(name))), QByteArray());
    }

    // Closing the program during a recording still completes the file.
    void destructionCompletesTheRecording()
    {
        const QString file = m_folder.filePath(QStringLiteral("closed.avi"));
        CountingConsumer consumer;
        {
            LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
            QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
            QVERIFY(source.startRecording(file));
            QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) >= 20, 60000);
        }
        QCOMPARE(decodeErrors(file), QByteArray());
        QVERIFY(stream(probe(file), QStringLiteral("video")).value(QStringLiteral("nb_frames")).toString().toInt() > 0);
    }

    // A minute's recording during which the camera's stream fails twice (a
    // loose cable) and the camera is unplugged for five seconds: one file at
    // a constant 25 frames per second, as long as the wall clock says, every
    // frame clean; while the camera is away the still picture (the last one,
    // dimmed), and after each gap the camera's picture again; the sound
    // throughout. In either format.
    void recordingOutlivesTheCamera_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("AVI (MJPEG)") << int(RecordingFormat::AviMjpeg) << "outlives.avi";
        QTest::newRow("MP4 (H.264)") << int(RecordingFormat::Mp4H264) << "outlives.mp4";
    }

    void recordingOutlivesTheCamera()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        const QString file = m_folder.filePath(name);
        // The stream fails after 16 s each time it starts.
        SimulatedCamera::setProfile(*SimulatedProfiles::parse(QStringLiteral("1,fail-after=400")));
        CountingConsumer consumer;
        LiveSource source(&consumer, 320, 240, 320, 240);
        source.setRecordingFormat(RecordingFormat(format));
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QSignalSpy notices(&source, &LiveSource::noticeChanged);
        QSignalSpy failed(&source, &LiveSource::recordingFailed);
        QVERIFY(source.startRecording(file));
        QElapsedTimer wall;
        wall.start();
        const auto recordUntil = [&](qint64 milliseconds) {
            while (wall.elapsed() < milliseconds && source.isRecording())
                QTest::qWait(50);
        };
        recordUntil(24000); // the first failure at about 16 s
        SimulatedCamera::setDisconnected(true);
        auto plugBack = qScopeGuard([] { SimulatedCamera::setDisconnected(false); });
        recordUntil(29000);
        SimulatedCamera::setDisconnected(false);
        recordUntil(60000); // back at about 31 s, the second failure at about 47 s
        QVERIFY(source.isRecording());
        QSignalSpy finished(&source, &LiveSource::recordingFinished);
        source.stopRecording();
        const double seconds = wall.elapsed() / 1000.0;
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
        QVERIFY(failed.isEmpty());
        int streamFailures = 0;
        int unplugged = 0;
        for (const QList<QVariant> &notice : std::as_const(notices)) {
            streamFailures += notice.at(0).toString().startsWith(QStringLiteral("The camera stopped sending pictures"));
            unplugged += notice.at(0).toString() == QStringLiteral("No camera");
        }
        QCOMPARE(unplugged, 1);
        QVERIFY2(streamFailures >= 2, qPrintable(QString::number(streamFailures)));

        const QJsonObject probed = probe(file);
        const QJsonObject video = stream(probed, QStringLiteral("video"));
        QCOMPARE(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("25/1"));
        QCOMPARE(video.value(QStringLiteral("avg_frame_rate")).toString(), QStringLiteral("25/1"));
        const int frames = video.value(QStringLiteral("nb_read_frames")).toString().toInt();
        const double duration = probed.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
        qInfo("%.2f s on the wall clock; the file: %.2f s, %d frames", seconds, duration, frames);
        QVERIFY2(qAbs(duration - seconds) <= 1.0, qPrintable(QStringLiteral("%1 s against %2 s").arg(duration).arg(seconds)));
        QVERIFY2(qAbs(frames / 25.0 - duration) <= 0.2, qPrintable(QStringLiteral("%1 frames in %2 s").arg(frames).arg(duration)));
        QVERIFY(!stream(probed, QStringLiteral("audio")).isEmpty());
        const double heard = soundSeconds(file);
        QVERIFY2(heard >= duration - 0.5, qPrintable(QStringLiteral("sound %1 s of %2 s").arg(heard).arg(duration)));
        QCOMPARE(decodeErrors(file), QByteArray());

        // Each frame's brightness above and below the still picture's line:
        // the camera's sheet is light, the still picture its dimmed copy.
        const QList<int> shades = frameShades(file);
        QCOMPARE(shades.size(), frames);
        QList<int> sorted = shades;
        std::sort(sorted.begin(), sorted.end());
        const int lit = sorted.at(sorted.size() * 3 / 4);
        enum Kind { Dark, Still, Camera };
        QList<Kind> kinds;
        for (int shade : shades)
            kinds.append(shade < 8 ? Dark : shade < lit * 7 / 10 ? Still : Camera);
        // Runs of one kind: a dark start at most a second long (the camera
        // opening at the recording's size), then the camera's picture and
        // the gaps, each followed by the camera's picture again.
        QList<std::pair<Kind, int>> runs;
        for (Kind kind : std::as_const(kinds)) {
            if (runs.isEmpty() || runs.last().first != kind)
                runs.append({ kind, 0 });
            ++runs.last().second;
        }
        QString described;
        for (const auto &[kind, length] : std::as_const(runs))
            described += QStringLiteral("%1x%2 ").arg(QLatin1String(kind == Dark ? "dark" : kind == Still ? "still" : "camera")).arg(length);
        if (runs.first().first == Dark) {
            QVERIFY2(runs.first().second <= 25, qPrintable(described));
            runs.removeFirst();
        }
        QVERIFY2(runs.first().first == Camera && runs.last().first == Camera, qPrintable(described));
        int gaps = 0;
        int longest = 0;
        for (const auto &[kind, length] : std::as_const(runs)) {
            QVERIFY2(kind != Dark, qPrintable(described));
            if (kind == Still && length >= 10) {
                ++gaps;
                longest = std::max(longest, length);
            }
        }
        QVERIFY2(gaps >= 3, qPrintable(described));
        QVERIFY2(longest >= 5 * 25, qPrintable(described)); // the camera unplugged for five seconds
    }

    // Another camera chosen in the settings while recording: the recording
    // goes on into the same file, and takes the new camera's picture, fitted
    // to the recording's size.
    void cameraSwitchedWhileRecording()
    {
        const QString file = m_folder.filePath(QStringLiteral("switched.avi"));
        CountingConsumer consumer;
        LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QSignalSpy failed(&source, &LiveSource::recordingFailed);
        QVERIFY(source.startRecording(file));
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) >= 25, 30000);
        // The document camera is swapped for a 4K one, which is chosen.
        SimulatedCamera::setProfile(*SimulatedProfiles::profile(QStringLiteral("document-4k")));
        source.setPreferredCamera(QStringLiteral("4K Visualizer"));
        QTRY_COMPARE_WITH_TIMEOUT(source.cameraName(), QStringLiteral("4K Visualizer"), 20000);
        QVERIFY(source.isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(source.currentMode().has_value() && source.notice().isEmpty(), 20000);
        const QSize fourK = source.currentMode()->size;
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(fourK.width(), fourK.height()) >= 50, 30000);
        QSignalSpy finished(&source, &LiveSource::recordingFinished);
        source.stopRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
        QVERIFY(failed.isEmpty());
        const QJsonObject video = stream(probe(file), QStringLiteral("video"));
        QCOMPARE(video.value(QStringLiteral("width")).toInt(), 320);
        QCOMPARE(video.value(QStringLiteral("height")).toInt(), 240);
        QCOMPARE(decodeErrors(file), QByteArray());
        // The last frames are the new camera's picture, not the still one.
        const QList<int> shades = frameShades(file);
        QVERIFY2(shades.size() > 25, qPrintable(QString::number(shades.size())));
        QVERIFY2(shades.last() > shades.at(10) * 7 / 10,
                 qPrintable(QStringLiteral("%1 at the end, %2 at first").arg(shades.last()).arg(shades.at(10))));
        source.setPreferredCamera(QString());
    }

    // A recording that cannot be written (a full disk) ends, says why, and
    // the preview comes back.
    void failedRecordingIsReported()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this machine");
        CountingConsumer consumer;
        LiveSource source(&consumer, 320, 240, 320, 240, nullptr, hurriedClock());
        QTRY_VERIFY_WITH_TIMEOUT(source.isCameraPresent(), 20000);
        QSignalSpy failed(&source, &LiveSource::recordingFailed);
        QSignalSpy started(&source, &LiveSource::pipelineStarted);
        const bool running = source.startRecording(QStringLiteral("/dev/full"));
        if (running) {
            QTRY_VERIFY_WITH_TIMEOUT(failed.count() == 1, 30000);
            QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        }
        QVERIFY(!source.isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty() && !started.last().at(0).toBool(), 30000);
        const int before = consumer.frames(320, 240);
        QTRY_VERIFY_WITH_TIMEOUT(consumer.frames(320, 240) > before + 5, 30000);
    }
};

QTEST_MAIN(TestLiveSource)
#include "tst_live_source.moc"
