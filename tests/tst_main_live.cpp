// The main window with the simulated camera: recording from the panel and the
// record box, recordings that end by themselves, the camera commands and a
// live snapshot. One window for the whole run: the camera is taken into use
// once it has been present for two seconds.

#include "MainWindowHarness.h"
#include "../bench/StallProbe.h"
#include "AverageColour.h"
#include "LiveGstObjects.h"
#include "SmallVolume.h"

#include "FilmSource.h"
#include "FreeSpace.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "OSDProcessor.h"
#include "RecordingRepair.h"
#include "SettingsToolWindow.h"
#include "SimulatedCamera.h"

#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Harness;

namespace {

// Takes the free space of a volume at once, as a program writing a big file
// would.
bool takeAllSpace(const SmallVolume &volume)
{
    const QByteArray path = QFile::encodeName(volume.path() + QStringLiteral("/other-program"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    // The recording goes on writing meanwhile: ever smaller pieces, until
    // not a block is left.
    off_t end = 0;
    for (const off_t piece : { off_t(volume.available()), off_t(1024 * 1024), off_t(4096) })
        while (piece > 0 && ::posix_fallocate(fd, end, piece) == 0)
            end += piece;
    ::close(fd);
    return end > 0;
}

// One frame of a recording, decoded by ffmpeg.
QImage recordedFrame(const QString &file, int index)
{
    return QImage::fromData(run(QStringLiteral("ffmpeg"),
                                { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                  QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,%1)").arg(index),
                                  QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                                  QStringLiteral("image2pipe"), QStringLiteral("-c:v"), QStringLiteral("ppm"),
                                  QStringLiteral("-") }),
                            "PPM");
}

// The middle of what is drawn on a layer; null when nothing is.
QPoint middleOfDrawing(const QImage &layer)
{
    QRect drawn;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(layer.pixel(x, y)) == 255)
                drawn |= QRect(x, y, 1, 1);
    return drawn.isNull() ? QPoint() : drawn.center();
}

} // namespace

class TestMainLive : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_videos;
    std::unique_ptr<AnsweringDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;

    MainWindow &window() { return *m_window; }
    QStringList recordings() const
    {
        QStringList files = filesIn(m_videos, QStringLiteral("*.avi")) + filesIn(m_videos, QStringLiteral("*.mp4"));
        files.sort();
        return files;
    }

    // Starts a recording from the side panel and waits until the file has
    // pictures. A recording started in the same second as the one before
    // replaces it: the newest name is this recording's.
    QString startRecording()
    {
        const qsizetype before = recordings().size();
        click(button(&window(), "recordButton"));
        // The camera may still be held by the recording before, ending.
        QDeadlineTimer deadline(30000);
        while (window().isRecording() && recordings().size() == before && !deadline.hasExpired())
            QTest::qWait(50);
        if (!window().isRecording() || recordings().size() == before)
            return QString();
        const QString file = m_videos + QLatin1Char('/') + recordings().constLast();
        while (QFileInfo(file).size() < 100000 && !deadline.hasExpired())
            QTest::qWait(50);
        return QFileInfo(file).size() < 100000 ? QString() : file;
    }

    // Recordings end off the GUI thread: waits until every file is complete
    // and what the window says about it has been said.
    void waitForEndedRecordings()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!window().liveSource()->isFinishing(), 30000);
    }

    // Records into another folder until the guard goes.
    auto recordInto(const QString &folder)
    {
        const QString before = m_videos;
        m_videos = folder;
        Config::instance()->setRecordPath(folder);
        return qScopeGuard([this, before] {
            if (window().isRecording())
                click(button(&window(), "recordButton"));
            waitForEndedRecordings();
            m_videos = before;
            Config::instance()->setRecordPath(before);
        });
    }

    void removeRecordings()
    {
        for (const QString &file : recordings())
            QFile::remove(m_videos + QLatin1Char('/') + file);
    }

private Q_SLOTS:
    void initTestCase()
    {
        LiveGstObjects::watch("GstPipeline,GstJpegEnc,GstAviMux");
        SmallVolume::enterOwnNamespace(); // before the window's threads
        start(m_home);
        m_videos = m_home.filePath(QStringLiteral("videos"));
        QVERIFY(QDir().mkpath(m_videos));
        Config::instance()->setRecordPath(m_videos);
        Config::instance()->setSnapshotPath(m_home.path());
        m_dialogs = std::make_unique<AnsweringDialogs>();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(window().liveSource()->isCameraPresent(), 30000);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_dialogs.reset();
    }

    void init()
    {
        if (window().isRecording())
            click(button(&window(), "recordButton"));
        waitForEndedRecordings();
        m_dialogs->errors.clear();
        removeRecordings();
    }

    // Recording starts from the panel and stops from the record box; every
    // view shows the running time; the file is a complete MJPEG AVI at the
    // recording size.
    void recordAndStop()
    {
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        QVERIFY(QRegularExpression(QStringLiteral("/\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.avi$")).match(file).hasMatch());
        QVERIFY(button(&window(), "recordButton")->isChecked());
        QVERIFY(button(&window(), "liveRecordButton")->isChecked());
        // The film view shows the recording time too.
        click(button(&window(), "filmButton"));
        const QImage filmWhileRecording = window().currentCanvas()->grab().toImage();
        QVERIFY(window().isRecording());
        click(button(&window(), "liveButton"));

        click(button(&window(), "liveRecordButton"));
        QVERIFY(!window().isRecording());
        QVERIFY(!button(&window(), "recordButton")->isChecked());
        QVERIFY(!button(&window(), "liveRecordButton")->isChecked());
        click(button(&window(), "filmButton"));
        QVERIFY(window().currentCanvas()->grab().toImage() != filmWhileRecording);
        click(button(&window(), "liveButton"));

        waitForEndedRecordings();
        const QJsonObject video = videoStream(file);
        QCOMPARE(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mjpeg"));
        QCOMPARE(video.value(QStringLiteral("width")).toInt(), 1280);
        QCOMPARE(video.value(QStringLiteral("height")).toInt(), 720);
        QCOMPARE(decodeErrors(file), QByteArray());
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // MP4 (H.264) chosen in the settings: it is stored, and the next
    // recording is an H.264 MP4 with AAC sound that decodes cleanly; AVI
    // chosen again, the next is an AVI.
    void recordingFormatFromTheSettings()
    {
        auto backToAvi = qScopeGuard([] { Config::instance()->setRecordingFormat(0); });
        auto choose = [this](Qt::Key key) {
            click(button(&window(), "settingsButton"));
            ToolWindow *settings = window().toolWindow();
            auto *box = find<QComboBox>(settings, "recordingFormatBox");
            QTest::keyClick(box, key);
            const QString chosen = box->currentText();
            click(button(settings, "okButton"));
            return chosen;
        };
        QCOMPARE(choose(Qt::Key_End), QStringLiteral("MP4 (H.264)"));
        QCOMPARE(QSettings(Config::instance()->storeFile(), QSettings::IniFormat).value(QStringLiteral("recordingFormat")).toInt(), 1);
        const QString mp4 = startRecording();
        QVERIFY2(mp4.endsWith(QStringLiteral(".mp4")), qPrintable(mp4));
        click(button(&window(), "liveRecordButton"));
        waitForEndedRecordings();
        QCOMPARE(videoStream(mp4).value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
        QCOMPARE(decodeErrors(mp4), QByteArray());
        QVERIFY(!QFileInfo::exists(RecordingRepair::lockFileFor(mp4)));

        QCOMPARE(choose(Qt::Key_Home), QStringLiteral("AVI (MJPEG)"));
        const QString avi = startRecording();
        QVERIFY2(avi.endsWith(QStringLiteral(".avi")), qPrintable(avi));
        click(button(&window(), "liveRecordButton"));
        waitForEndedRecordings();
        QCOMPARE(videoStream(avi).value(QStringLiteral("codec_name")).toString(), QStringLiteral("mjpeg"));
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // A day of lessons: twenty recordings from the record button leave only
    // the preview's pipeline alive, and no encoder or muxer.
    void recordingsLeaveNoPipelines()
    {
        QVERIFY(LiveGstObjects::tracing());
        for (int round = 0; round < 20; ++round) {
            QVERIFY(!startRecording().isEmpty());
            click(button(&window(), "recordButton"));
            QVERIFY(!window().isRecording());
        }
        waitForEndedRecordings();
        const QMap<QString, int> alive = LiveGstObjects::count();
        QVERIFY2(alive == (QMap<QString, int>{ { QStringLiteral("GstPipeline"), 1 } }),
                 qPrintable(LiveGstObjects::describe()));
    }

    // A recording needs room for its index: none starts on a nearly full
    // disk, and a running one stops, complete, when the disk fills up.
    void recordingWatchesFreeSpace()
    {
        std::atomic<qint64> available{ qint64(150) * 1024 * 1024 };
        FreeSpace::setProbe([&available](const QString &) {
            return FreeSpace::Volume{ available.load(), qint64(500) * 1024 * 1024 * 1024 };
        });
        auto restore = qScopeGuard([] { FreeSpace::setProbe({}); });

        click(button(&window(), "recordButton"));
        QVERIFY(!window().isRecording());
        QVERIFY(!button(&window(), "recordButton")->isChecked());
        QVERIFY(recordings().isEmpty());
        QCOMPARE(m_dialogs->errors, QStringList{ QStringLiteral("There is not enough free space to record in %1: 150 MB left.")
                                                         .arg(QDir::toNativeSeparators(m_videos)) });

        available = qint64(20) * 1024 * 1024 * 1024;
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        QTest::qWait(1000);
        QVERIFY(window().isRecording());
        available = qint64(120) * 1024 * 1024;
        QTRY_VERIFY_WITH_TIMEOUT(!window().isRecording(), 3 * MainWindow::kSpaceCheckInterval + 2000);
        waitForEndedRecordings();
        QVERIFY(!button(&window(), "recordButton")->isChecked());
        QVERIFY(!button(&window(), "liveRecordButton")->isChecked());
        QCOMPARE(m_dialogs->errors.size(), 2);
        QCOMPARE(m_dialogs->errors.last(),
                 QStringLiteral("The recording stopped: the disk is almost full (120 MB left).\n"
                                "What was recorded until then is kept in %1.")
                         .arg(QDir::toNativeSeparators(file)));
        QCOMPARE(videoStream(file).value(QStringLiteral("codec_name")).toString(), QStringLiteral("mjpeg"));
        QCOMPARE(decodeErrors(file), QByteArray());
    }

    // Recordings started in the same second, and a name another instance
    // holds, each get a file of their own: none replaces another.
    void sameSecondRecordingsAreAllKept()
    {
        const QDateTime moment(QDate(2026, 12, 13), QTime(9, 30, 5));
        window().setWallClock([moment] { return moment; });
        auto restore = qScopeGuard([this] { window().setWallClock([] { return QDateTime::currentDateTime(); }); });
        const QString stem = m_videos + QStringLiteral("/2026-12-13_09-30-05");
        // Another instance writes the third name.
        QLockFile other(RecordingRepair::lockFileFor(stem + QStringLiteral("_3.avi")));
        QVERIFY(other.tryLock(0));
        QStringList files;
        for (int round = 0; round < 3; ++round) {
            files.append(startRecording());
            click(button(&window(), "recordButton"));
        }
        waitForEndedRecordings();
        QCOMPARE(files, (QStringList{ stem + QStringLiteral(".avi"), stem + QStringLiteral("_2.avi"),
                                      stem + QStringLiteral("_4.avi") }));
        for (const QString &file : std::as_const(files)) {
            QVERIFY2(videoStream(file).value(QStringLiteral("nb_frames")).toString().toInt() > 0, qPrintable(file));
            QCOMPARE(decodeErrors(file), QByteArray());
        }
        QVERIFY(!QFile::exists(stem + QStringLiteral("_3.avi")));
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // Twenty snapshots in one second are twenty files.
    void sameSecondSnapshotsAreAllKept()
    {
        const QDateTime moment(QDate(2026, 12, 13), QTime(9, 31, 0));
        window().setWallClock([moment] { return moment; });
        auto restore = qScopeGuard([this] { window().setWallClock([] { return QDateTime::currentDateTime(); }); });
        Config::instance()->setSnapshotMode(0);
        const QString folder = m_home.filePath(QStringLiteral("same-second"));
        QVERIFY(QDir().mkpath(folder));
        Config::instance()->setSnapshotPath(folder);
        for (int shot = 1; shot <= 20; ++shot) {
            click(button(&window(), "snapshotButton"));
            QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder, QStringLiteral("*.jpg")).size(), shot, 10000);
        }
        const QStringList shots = filesIn(folder, QStringLiteral("*.jpg"));
        QVERIFY(shots.contains(QStringLiteral("2026-12-13_09-31-00.jpg")));
        QVERIFY(shots.contains(QStringLiteral("2026-12-13_09-31-00_20.jpg")));
        for (const QString &shot : shots)
            QCOMPARE(decodeJpeg(folder + QLatin1Char('/') + shot).size(), QSize(1280, 720));
    }

    // A small volume: a recording that would fill it does not start; one
    // that runs stops, complete, while thirty seconds and its index still fit.
    void recordingKeepsRoomForItsIndex()
    {
        {
            SmallVolume stick(m_home.filePath(QStringLiteral("stick100")), qint64(100) * 1024 * 1024);
            if (!stick.isMounted())
                QSKIP(qPrintable(stick.why()));
            QVERIFY(stick.fillUntil(qint64(22) * 1024 * 1024));
            auto restore = recordInto(stick.path());
            click(button(&window(), "recordButton"));
            QVERIFY(!window().isRecording());
            QVERIFY(recordings().isEmpty());
            QCOMPARE(m_dialogs->errors.size(), 1);
            QVERIFY(m_dialogs->errors.constFirst().startsWith(QStringLiteral("There is not enough free space")));
        }
        m_dialogs->errors.clear();
        SmallVolume stick(m_home.filePath(QStringLiteral("stick400")), qint64(400) * 1024 * 1024);
        QVERIFY(stick.isMounted());
        auto restore = recordInto(stick.path());
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        // Another program leaves less than the volume's least reserve.
        QVERIFY(stick.fillUntil(qint64(90) * 1024 * 1024));
        QTRY_VERIFY_WITH_TIMEOUT(!window().isRecording(), 3 * MainWindow::kSpaceCheckInterval);
        waitForEndedRecordings();
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY2(m_dialogs->errors.constFirst().contains(QStringLiteral("almost full")), qPrintable(m_dialogs->errors.constFirst()));
        QVERIFY(m_dialogs->errors.constFirst().contains(QStringLiteral("is kept in %1").arg(file)));
        QVERIFY(videoStream(file).value(QStringLiteral("nb_frames")).toString().toInt() > 0);
        QCOMPARE(decodeErrors(file), QByteArray());
    }

    // Another program takes all the room at once: the recording stops, the
    // user learns why and where the file is, and the file, which could not
    // be finished, is repaired once there is room.
    void diskFilledAtOnce()
    {
        SmallVolume stick(m_home.filePath(QStringLiteral("stick-full")), qint64(400) * 1024 * 1024);
        if (!stick.isMounted())
            QSKIP(qPrintable(stick.why()));
        auto restore = recordInto(stick.path());
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        QVERIFY(takeAllSpace(stick));
        QTRY_VERIFY_WITH_TIMEOUT(!window().isRecording(), 10000);
        waitForEndedRecordings();
        QVERIFY(!button(&window(), "recordButton")->isChecked());
        QCOMPARE(m_dialogs->errors.size(), 1);
        const QString error = m_dialogs->errors.constFirst();
        QVERIFY2(error.contains(QStringLiteral("the disk is full")) || error.contains(QStringLiteral("almost full (0 MB left)")),
                 qPrintable(error));
        QVERIFY2(error.contains(file), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("being repaired")), qPrintable(error));
        // The next start repairs it, once there is room.
        QFile::remove(stick.path() + QStringLiteral("/other-program"));
        QTRY_VERIFY_WITH_TIMEOUT(!RecordingRepair::isUnfinished(file)
                                         || RecordingRepair::repairFolder(stick.path()).contains(file),
                                 30000);
        QVERIFY(videoStream(file).value(QStringLiteral("nb_frames")).toString().toInt() > 0);
        QCOMPARE(decodeErrors(file), QByteArray());
    }

    // The recording folder deleted, or its drive pulled out, while a
    // recording runs: it stops within seconds and says so.
    void recordingFolderVanishes_data()
    {
        QTest::addColumn<bool>("pulled");
        QTest::newRow("folder deleted") << false;
        QTest::newRow("drive pulled out") << true;
    }

    void recordingFolderVanishes()
    {
        QFETCH(bool, pulled);
        const QString folder = m_home.filePath(QStringLiteral("vanishing"));
        std::unique_ptr<SmallVolume> stick;
        if (pulled) {
            stick = std::make_unique<SmallVolume>(folder, qint64(400) * 1024 * 1024);
            if (!stick->isMounted())
                QSKIP(qPrintable(stick->why()));
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        auto restore = recordInto(folder);
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        if (pulled)
            stick->pull();
        else
            QVERIFY(QDir(folder).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(!window().isRecording(), 3 * MainWindow::kSpaceCheckInterval);
        waitForEndedRecordings();
        QVERIFY(!button(&window(), "liveRecordButton")->isChecked());
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY2(m_dialogs->errors.constFirst().contains(QStringLiteral("is no longer there")),
                 qPrintable(m_dialogs->errors.constFirst()));
        QVERIFY(m_dialogs->errors.constFirst().contains(QStringLiteral("could not be kept")));
    }

    // A folder that cannot be written says so, not that the camera is missing.
    void readOnlyRecordingFolder()
    {
        SmallVolume stick(m_home.filePath(QStringLiteral("read-only")), qint64(400) * 1024 * 1024);
        if (!stick.isMounted())
            QSKIP(qPrintable(stick.why()));
        QVERIFY(stick.makeReadOnly());
        auto restore = recordInto(stick.path());
        click(button(&window(), "recordButton"));
        QVERIFY(!window().isRecording());
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY2(m_dialogs->errors.constFirst().contains(QStringLiteral("cannot be written to")),
                 qPrintable(m_dialogs->errors.constFirst()));
    }

    // A drawing over the live picture is in a recording made at another
    // size, and is still there after it and after the camera was away.
    void drawingOutlivesSizesAndUnplugging()
    {
        auto *live = find<ImageCanvas>(&window(), "liveCanvas");
        live->setTool(ImageCanvas::Freehand);
        live->state().setLineColor(Qt::red);
        live->state().setLineWidth(12);
        auto cleanUp = qScopeGuard([this, live] {
            live->eraseAll();
            live->state().setLineColor(Qt::black);
            live->state().setLineWidth(2);
            window().liveSource()->setRecordingResolution(1280, 720);
        });
        const QPoint middle(live->width() / 2, live->height() / 2);
        QTest::mousePress(live, Qt::LeftButton, {}, middle - QPoint(100, 0));
        QTest::mouseMove(live, middle);
        QTest::mouseMove(live, middle + QPoint(100, 0));
        QTest::mouseRelease(live, Qt::LeftButton, {}, middle + QPoint(100, 0));
        const QImage drawn = live->annotationLayer();
        const QPoint centre = middleOfDrawing(drawn);
        QVERIFY(!centre.isNull());

        window().liveSource()->setRecordingResolution(1920, 1080);
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        click(button(&window(), "recordButton"));
        waitForEndedRecordings();
        const QImage frame = recordedFrame(file, 10);
        QCOMPARE(frame.size(), QSize(1920, 1080));
        const QColor recorded = frame.pixelColor(centre * 1.5);
        QVERIFY2(recorded.red() > 180 && recorded.green() < 90 && recorded.blue() < 90, qPrintable(recorded.name()));
        QTRY_COMPARE_WITH_TIMEOUT(live->frameSize(), QSize(1280, 720), 10000);
        QCOMPARE(live->annotationLayer(), drawn);

        SimulatedCamera::setDisconnected(true);
        auto plugBack = qScopeGuard([] { SimulatedCamera::setDisconnected(false); });
        QTRY_VERIFY_WITH_TIMEOUT(window().osdOf(live)->isPictureDimmed(), 10000); // the last picture stays
        QCOMPARE(live->frameSize(), QSize(1280, 720));
        QCOMPARE(live->annotationLayer(), drawn);
        SimulatedCamera::setDisconnected(false);
        QTRY_COMPARE_WITH_TIMEOUT(live->frameSize(), QSize(1280, 720), 20000);
        QCOMPARE(live->annotationLayer(), drawn);
    }

    // Freeze holds the moving picture where the user sees it, and on the
    // snapshot; letting go moves it again.
    void freezeHoldsThePicture()
    {
        ImageCanvas *canvas = window().currentCanvas();
        const QImage moving = canvas->currentImage().copy();
        QTRY_VERIFY_WITH_TIMEOUT(canvas->currentImage() != moving, 10000);
        click(button(&window(), "freezeButton"));
        QTest::qWait(200); // the frame in flight
        const QImage held = canvas->currentImage().copy();
        const quint64 runs = canvas->processedCount();
        QTRY_VERIFY_WITH_TIMEOUT(canvas->processedCount() > runs + 10, 10000); // frames keep coming
        QCOMPARE(canvas->currentImage(), held);
        QCOMPARE(canvas->grab().toImage(), canvas->grab().toImage());
        click(button(&window(), "freezeButton"));
        QTRY_VERIFY_WITH_TIMEOUT(canvas->currentImage() != held, 10000);
    }

    // A recording takes the moving picture: a frozen one thaws.
    void recordingThawsAFrozenPicture()
    {
        click(button(&window(), "freezeButton"));
        QVERIFY(window().currentCanvas()->state().isFrozen());
        QVERIFY(!startRecording().isEmpty());
        QVERIFY(!window().currentCanvas()->state().isFrozen());
        QVERIFY(!button(&window(), "freezeButton")->isChecked());
        click(button(&window(), "recordButton"));
        QVERIFY(!window().isRecording());
    }

    // Zoom in held over the live picture zooms the camera until it is let go.
    void cameraCommands()
    {
        SimulatedCamera::RegisterBank &bank = SimulatedCamera::RegisterBank::shared();
        ImageButton *zoomIn = button(&window(), "zoomInButton");
        QTest::mousePress(zoomIn, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(bank.read(LiveSourceBase::ZoomInRegister), 1u);
        QTRY_VERIFY_WITH_TIMEOUT(bank.read(LiveSourceBase::ZoomPositionRegister) > 0, 10000);
        QTest::mouseRelease(zoomIn, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(bank.read(LiveSourceBase::ZoomInRegister), 0u);
        QCOMPARE(window().currentCanvas()->zoom(), 1.0); // the camera zoomed, not the view

        const quint32 level = bank.read(LiveSourceBase::BrightnessLevelRegister);
        click(button(&window(), "brightnessDownButton"));
        QCOMPARE(bank.read(LiveSourceBase::BrightnessLevelRegister), level - 1);
        click(button(&window(), "brightnessUpButton"));
        QCOMPARE(bank.read(LiveSourceBase::BrightnessLevelRegister), level);
    }

    // A snapshot of the live view is a frame of the preview size.
    void liveSnapshot()
    {
        Config::instance()->setSnapshotMode(0);
        const QString folder = m_home.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(folder));
        Config::instance()->setSnapshotPath(folder);
        click(button(&window(), "snapshotButton"));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder, QStringLiteral("*.jpg")).size(), 1, 10000);
        const QImage shot = decodeJpeg(folder + QLatin1Char('/') + filesIn(folder, QStringLiteral("*.jpg")).constFirst());
        QCOMPARE(shot.size(), QSize(1280, 720));
    }

    // Stopped and started again at once on a machine slow to end the first:
    // the second runs while the first is still being ended; neither is taken
    // for a vanished file, and both files are complete.
    void recordAgainWhileTheLastEnds()
    {
        using namespace std::chrono_literals;
        auto restore = qScopeGuard([this] { window().liveSource()->setEndWaits(PipelineFinisher::Waits{}); });
        PipelineFinisher::Waits slow;
        slow.heldBack = 2500ms;
        window().liveSource()->setEndWaits(slow);
        const QString first = startRecording();
        QVERIFY(!first.isEmpty());
        click(button(&window(), "recordButton"));
        const QString second = startRecording(); // clicks at once, waits for the file
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        QVERIFY(window().isRecording());
        QVERIFY(window().liveSource()->isFinishing()); // the first is still being ended
        // The window checks the second's file every second meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!window().liveSource()->isFinishing(), 30000);
        QVERIFY(window().isRecording());
        QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join(QLatin1Char('\n'))));
        click(button(&window(), "recordButton"));
        waitForEndedRecordings();
        QVERIFY(m_dialogs->errors.isEmpty());
        for (const QString &file : { first, second }) {
            QVERIFY(videoStream(file).value(QStringLiteral("nb_frames")).toString().toInt() > 0);
            QCOMPARE(decodeErrors(file), QByteArray());
        }
    }

    // Snapshots and recordings get the mode the user's umask gives, as every
    // program's new files do: a shared class folder or a colleague may read
    // them (or, under 077, nobody else).
    void filesFollowTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("022") << 022;
        QTest::newRow("077") << 077;
    }

    void filesFollowTheUmask()
    {
        QFETCH(int, mask);
        const mode_t before = ::umask(mode_t(mask));
        auto restore = qScopeGuard([before] { ::umask(before); });
        const auto modeOf = [](const QString &file) {
            struct stat status {};
            return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
        };

        Config::instance()->setSnapshotMode(0);
        QTemporaryDir shots;
        Config::instance()->setSnapshotPath(shots.path());
        click(button(&window(), "snapshotButton"));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(shots.path(), QStringLiteral("*.jpg")).size(), 1, 10000);
        const QString shot = shots.filePath(filesIn(shots.path(), QStringLiteral("*.jpg")).constFirst());
        QCOMPARE(modeOf(shot), 0666 & ~mask);
        Config::instance()->setSnapshotPath(m_home.path());

        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        click(button(&window(), "recordButton"));
        waitForEndedRecordings();
        QCOMPARE(modeOf(file), 0666 & ~mask);
    }

    // OK without a new preview size leaves the camera's pipeline alone.
    void settingsKeepThePipeline()
    {
        QSignalSpy started(window().liveSource(), &LiveSource::pipelineStarted);
        click(button(&window(), "settingsButton"));
        click(button(window().toolWindow(), "okButton"));
        QCOMPARE(started.count(), 0);
    }

    // A new preview size ends a running recording the way every recording
    // ends: the file complete, the buttons up, the user told.
    void newPreviewSizeEndsTheRecording()
    {
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        click(button(&window(), "settingsButton"));
        ToolWindow *settings = window().toolWindow();
        QTest::keyClick(find<QComboBox>(settings, "resolutionBox"), Qt::Key_Home);
        click(button(settings, "okButton"));
        QVERIFY(!window().isRecording());
        QVERIFY(!button(&window(), "recordButton")->isChecked());
        QVERIFY(!button(&window(), "liveRecordButton")->isChecked());
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_dialogs->errors.constFirst().contains(QStringLiteral("preview size")));
        QCOMPARE(window().liveSource()->previewSize(), QSize(1024, 768));
        waitForEndedRecordings();
        QCOMPARE(decodeErrors(file), QByteArray());
        // The next recording starts as usual.
        QVERIFY(!startRecording().isEmpty());
        click(button(&window(), "recordButton"));
        QVERIFY(!window().isRecording());
    }

    // A recording stopped by the user whose end never comes out (a machine
    // too busy to write it): the user is told where the file is, and it is
    // repaired at once, whole and playable.
    void unfinishedEndIsSaidAndRepaired()
    {
        using namespace std::chrono_literals;
        auto restore = qScopeGuard([this] { window().liveSource()->setEndWaits(PipelineFinisher::Waits{}); });
        window().liveSource()->setEndWaits(PipelineFinisher::Waits{ 0ms, 0ms, 0ms });
        m_dialogs->informations.clear();
        const QString file = startRecording();
        QVERIFY(!file.isEmpty());
        click(button(&window(), "recordButton"));
        waitForEndedRecordings();
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->errors.size(), 1, 10000);
        QVERIFY(m_dialogs->errors.constFirst().startsWith(QStringLiteral("The recording could not be finished.")));
        QVERIFY(m_dialogs->errors.constFirst().contains(QDir::toNativeSeparators(file)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs->informations.isEmpty(), 60000);
        QVERIFY(m_dialogs->informations.constFirst().contains(QDir::toNativeSeparators(file)));
        QVERIFY(videoStream(file).value(QStringLiteral("nb_frames")).toString().toInt() > 0);
        QCOMPARE(decodeErrors(file), QByteArray());
        m_dialogs->informations.clear();
    }

    // Nothing waits on a pipeline's state on the GUI thread: with a camera
    // that takes long to start streaming, starting a recording (which opens
    // the camera at the recording's size) and opening a film whose sound
    // comes slowly, the window answers within 50 ms throughout. Run alone,
    // with such a camera (its own CTest entry).
    void guiAnswersWhilePipelinesStart()
    {
        if (SimulatedCamera::currentProfile().startMilliseconds < 1000)
            QSKIP("needs a camera slow to start (DAZUZERU_SIMULATED_CAMERA=1,slow-start=1500)");
        StallProbe probe;
        QSignalSpy started(window().liveSource(), &LiveSource::pipelineStarted);
        probe.start();
        click(button(&window(), "recordButton"));
        QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 2, 30000); // the camera, then the recording
        QVERIFY(window().isRecording());
        const QString file = m_videos + QLatin1Char('/') + recordings().constLast();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 100000, 30000);
        const qint64 recordingStall = probe.stop();
        click(button(&window(), "recordButton"));
        waitForEndedRecordings();
        QCOMPARE(decodeErrors(file), QByteArray());

        const QString film = m_home.filePath(QStringLiteral("slow-sound.avi"));
        run(QStringLiteral("ffmpeg"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                                        QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=25"),
                                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                        QStringLiteral("sine=frequency=440"), QStringLiteral("-t"), QStringLiteral("3"),
                                        QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-c:a"),
                                        QStringLiteral("pcm_s16le"), film });
        QVERIFY(QFileInfo::exists(film));
        // The sound's first buffer takes 1.5 s to reach its output: the film
        // has its first picture only then.
        qputenv("DAZUZERU_AUDIO_SINK", "identity sleep-time=1500000 ! fakesink sync=true");
        auto sound = qScopeGuard([] { qunsetenv("DAZUZERU_AUDIO_SINK"); });
        click(button(&window(), "filmButton"));
        m_dialogs->fileAnswer = film;
        QElapsedTimer opening;
        opening.start();
        probe.start();
        click(button(&window(), "filmOpenButton"));
        QTRY_VERIFY_WITH_TIMEOUT(window().filmSource()->isLoaded(), 30000);
        const qint64 filmStall = probe.stop();
        const qint64 opened = opening.elapsed();
        click(button(&window(), "liveButton"));
        qInfo("longest wait of the window: %lld ms while a recording started, %lld ms while a film opened (in %lld ms)",
              recordingStall, filmStall, opened);
        QVERIFY(opened >= 1400); // the film did open slowly
        // Built for the sanitizers the window's own work takes several times
        // longer than the bound: there the run checks the rest only.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        QVERIFY2(recordingStall < 50, qPrintable(QString::number(recordingStall)));
        QVERIFY2(filmStall < 50, qPrintable(QString::number(filmStall)));
#endif
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // The camera unplugged and plugged back, twice: a recording running at
    // that moment goes on, the still picture in its file while the camera is
    // away and the camera's picture after; the live view keeps the lesson's
    // last picture, dimmed, under "No camera", never the start-up picture;
    // once the camera has settled again its picture returns by itself, also
    // when another view was shown.
    void cameraUnpluggedAndBack_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("while recording") << true << false;
        QTest::newRow("back while the whiteboard is shown") << false << true;
    }

    void cameraUnpluggedAndBack()
    {
        QFETCH(bool, recording);
        QFETCH(bool, elsewhere);
        auto *live = find<ImageCanvas>(&window(), "liveCanvas");
        QString file;
        QElapsedTimer recorded;
        if (recording) {
            file = startRecording();
            QVERIFY(!file.isEmpty());
            recorded.start();
        }
        // The top of the view, away from where a notice stands.
        const auto topOfView = [live] {
            const QImage shown = live->grab().toImage();
            return qGray(average(shown, QRect(0, 0, shown.width(), shown.height() / 5)).rgb());
        };
        const QSize lastPicture =
                recording ? window().liveSource()->recordingSize() : window().liveSource()->previewSize();
        QTRY_COMPARE_WITH_TIMEOUT(live->frameSize(), lastPicture, 10000);
        const int lit = topOfView();
        SimulatedCamera::setDisconnected(true);
        const double unpluggedAt = recording ? recorded.elapsed() / 1000.0 : 0;
        auto plugBack = qScopeGuard([] { SimulatedCamera::setDisconnected(false); });
        QTRY_VERIFY_WITH_TIMEOUT(!window().liveSource()->isCameraPresent(), 10000);
        QCOMPARE(window().isRecording(), recording);
        QCOMPARE(button(&window(), "recordButton")->isChecked(), recording);
        QCOMPARE(button(&window(), "liveRecordButton")->isChecked(), recording);
        // The lesson's last picture stays, dimmed, never the start-up picture;
        // "No camera": white letters on a dark band across the middle.
        QTRY_VERIFY(window().osdOf(live)->isPictureDimmed());
        QCOMPARE(live->frameSize(), lastPicture);
        QVERIFY2(topOfView() < lit * 3 / 4, qPrintable(QStringLiteral("%1 against %2 lit").arg(topOfView()).arg(lit)));
        const QImage shown = live->grab().toImage();
        int white = 0;
        for (int x = 0; x < shown.width(); ++x)
            white += qGray(shown.pixel(x, shown.height() / 2)) > 230;
        QVERIFY(white > 5);
        if (!recording) {
            // Nothing to record without a camera.
            click(button(&window(), "recordButton"));
            QVERIFY(!window().isRecording());
            QCOMPARE(m_dialogs->errors.size(), 1);
            m_dialogs->errors.clear();
        }

        if (elsewhere)
            click(button(&window(), "whiteboardButton"));
        SimulatedCamera::setDisconnected(false);
        QTRY_VERIFY_WITH_TIMEOUT(window().liveSource()->isCameraPresent(), 10000);
        if (elsewhere)
            click(button(&window(), "liveButton"));
        QTRY_COMPARE_WITH_TIMEOUT(live->frameSize(), lastPicture, 10000);
        const QImage moving = live->currentImage().copy();
        QTRY_VERIFY_WITH_TIMEOUT(live->currentImage() != moving, 10000);
        // Said once the camera's pipeline reports that it runs.
        QTRY_VERIFY_WITH_TIMEOUT(window().osdOf(live)->cameraNotice().isEmpty(), 10000);
        QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join(QLatin1Char('\n'))));
        if (recording) {
            QVERIFY(window().isRecording());
            // A second or so of the camera's picture again.
            const qint64 size = QFileInfo(file).size();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > size + 10 * 1024 * 1024, 20000);
            click(button(&window(), "recordButton"));
            waitForEndedRecordings();
            QVERIFY(m_dialogs->errors.isEmpty());
            QCOMPARE(decodeErrors(file), QByteArray());
            // A second into the gap the file holds the still picture; at its
            // end the camera's picture again.
            const int frames = videoStream(file).value(QStringLiteral("nb_frames")).toString().toInt();
            const auto topOf = [](const QImage &frame) {
                return qGray(average(frame, QRect(0, 0, frame.width(), frame.height() / 5)).rgb());
            };
            const int gap = topOf(recordedFrame(file, int((unpluggedAt + 1.0) * 25)));
            const int end = topOf(recordedFrame(file, frames - 3));
            QVERIFY2(gap > 8 && gap < end * 3 / 4, qPrintable(QStringLiteral("%1 in the gap, %2 at the end").arg(gap).arg(end)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(live->frameSize(), Config::instance()->resolution(), 10000);
        QVERIFY(!startRecording().isEmpty());
        click(button(&window(), "recordButton"));
    }
};

QTEST_MAIN(TestMainLive)
#include "tst_main_live.moc"
