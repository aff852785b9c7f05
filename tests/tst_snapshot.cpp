#include "Effects.h"
#include "FreeSpace.h"
#include "ImageCanvas.h"
#include "OSDProcessor.h"

#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A canvas with a 1280 x 720 picture and the snapshot writer on clocks the
// test turns: elapsed milliseconds and the wall clock that names the files.
struct Camera
{
    qint64 elapsed = 0;
    QDateTime now = QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9));
    QTemporaryDir folder;
    ImageCanvas canvas;
    OSDProcessor osd{ nullptr, &canvas, [this] { return elapsed; } };

    Camera()
    {
        canvas.setSnapshotClocks([this] { return elapsed; }, [this] { return now; });
        canvas.setSnapshotPath(folder.path());
        canvas.resize(640, 360);
        canvas.osd = &osd;
        show(QColor(200, 100, 50));
    }

    void show(const QColor &color)
    {
        QImage picture(1280, 720, QImage::Format_RGB888);
        picture.fill(color);
        canvas.processImage(picture);
    }

    // One more processed frame, and the files it was due to write.
    void refresh()
    {
        canvas.autoRefresh();
        canvas.finishSnapshots();
    }

    // One second later, one more processed frame.
    void tick()
    {
        elapsed += 1000;
        now = now.addSecs(1);
        refresh();
    }

    QStringList files() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The failure notice: a dark band at the top left, below the flash's place.
    bool failureShown()
    {
        QImage image(canvas.size(), QImage::Format_ARGB32);
        canvas.render(&image);
        const QColor shown = image.pixelColor(14, 54);
        return shown.red() < 120 && shown.green() < 60;
    }

    bool flashShown()
    {
        QImage image(canvas.size(), QImage::Format_ARGB32);
        canvas.render(&image);
        const QImage plain = canvas.currentImage().scaled(canvas.size()).convertToFormat(QImage::Format_ARGB32);
        // The flash icon sits at (10, 10); the picture there is plain.
        return image.pixel(27, 27) != plain.pixel(27, 27);
    }
};

QString nameAt(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".jpg");
}

} // namespace

class TestSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void singleShot()
    {
        Camera camera;
        camera.canvas.setSnapshotMode(0);
        camera.canvas.startSnapshot();
        QVERIFY(camera.canvas.isSnapshotArmed());
        QVERIFY(!camera.flashShown());
        camera.refresh();
        QCOMPARE(camera.files(), QStringList{ QStringLiteral("2026-03-03_14-05-09.jpg") });
        QVERIFY(!camera.canvas.isSnapshotArmed());
        QVERIFY(camera.flashShown());
        camera.elapsed += 500; // the flash lasts 500 ms
        QVERIFY(!camera.flashShown());
        camera.tick();
        QCOMPARE(camera.files().size(), 1);
    }

    // Two clicks in one second, and a name that a folder holds: each shot
    // is a file of its own, the later one with a suffix.
    void shotsOfOneSecondAreAllKept()
    {
        Camera camera;
        camera.canvas.startSnapshot();
        camera.refresh();
        camera.show(QColor(20, 220, 40));
        camera.canvas.startSnapshot();
        camera.refresh();
        QVERIFY(QDir(camera.folder.path()).mkdir(nameAt(camera.now).replace(QStringLiteral(".jpg"), QStringLiteral("_3.jpg"))));
        camera.canvas.startSnapshot();
        camera.refresh();
        const QString stem = nameAt(camera.now).chopped(4);
        QCOMPARE(camera.files(), (QStringList{ stem + QStringLiteral(".jpg"), stem + QStringLiteral("_2.jpg"),
                                               stem + QStringLiteral("_3.jpg"), stem + QStringLiteral("_4.jpg") }));
        const QImage first(QDir(camera.folder.path()).filePath(stem + QStringLiteral(".jpg")));
        const QImage later(QDir(camera.folder.path()).filePath(stem + QStringLiteral("_2.jpg")));
        QVERIFY(qGreen(first.pixel(640, 360)) < 200);
        QVERIFY(qGreen(later.pixel(640, 360)) > 200);
        QVERIFY(!QImage(QDir(camera.folder.path()).filePath(stem + QStringLiteral("_4.jpg"))).isNull());
    }

    void continuous_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("seconds"); // after the start, with a file
        QTest::newRow("every 5 s") << 5 << QList<int>{ 5, 10, 15 };
        QTest::newRow("every 3 s") << 3 << QList<int>{ 3, 6, 9, 12, 15 };
    }

    void continuous()
    {
        QFETCH(int, interval);
        QFETCH(QList<int>, seconds);
        Camera camera;
        const QDateTime start = camera.now;
        camera.canvas.setSnapshotMode(1);
        camera.canvas.setSnapshotInterval(quint64(interval));
        camera.canvas.setSnapshotLimit(~quint64(0));
        camera.canvas.startSnapshot();
        camera.refresh(); // at 0: nothing yet
        QVERIFY(camera.files().isEmpty());
        for (int i = 0; i < 16; ++i)
            camera.tick();
        QStringList expected;
        for (int s : seconds)
            expected.append(nameAt(start.addSecs(s)));
        QCOMPARE(camera.files(), expected);

        camera.canvas.stopSnapshot(); // off: nothing more
        for (int i = 0; i < 6; ++i)
            camera.tick();
        QCOMPARE(camera.files(), expected);
    }

    // Interval 0: a file on every frame, each second's last one kept.
    void intervalZeroKeepsOnePerSecond()
    {
        Camera camera;
        camera.canvas.setSnapshotMode(1);
        camera.canvas.setSnapshotInterval(0);
        camera.canvas.setSnapshotLimit(~quint64(0));
        camera.canvas.startSnapshot();
        for (int second = 0; second < 3; ++second) {
            for (int frame = 0; frame < 4; ++frame) {
                camera.elapsed += 40;
                camera.refresh();
            }
            camera.now = camera.now.addSecs(1);
        }
        QCOMPARE(camera.files().size(), 3);
    }

    // A series stops on a nearly full disk with a notice and a signal,
    // instead of failing write after write.
    void seriesStopsOnANearlyFullDisk()
    {
        std::atomic<qint64> available{ qint64(10) * 1024 * 1024 * 1024 };
        FreeSpace::setProbe([&available](const QString &) {
            return FreeSpace::Volume{ available.load(), qint64(100) * 1024 * 1024 * 1024 };
        });
        auto restore = qScopeGuard([] { FreeSpace::setProbe({}); });
        Camera camera;
        QSignalSpy stopped(&camera.canvas, &ImageCanvas::snapshotSeriesStopped);
        camera.canvas.setSnapshotMode(1);
        camera.canvas.setSnapshotInterval(1);
        camera.canvas.setSnapshotLimit(~quint64(0));
        camera.canvas.startSnapshot();
        camera.tick();
        camera.tick();
        QCOMPARE(camera.files().size(), 2);
        available = qint64(50) * 1024 * 1024;
        camera.tick();
        QCOMPARE(camera.files().size(), 2);
        QVERIFY(!camera.canvas.isSnapshotArmed());
        QVERIFY(stopped.wait(5000));
        QTRY_VERIFY(camera.failureShown());
        camera.tick();
        QCOMPARE(stopped.count(), 1);
    }

    void limitDisarms()
    {
        Camera camera;
        camera.canvas.setSnapshotMode(1);
        camera.canvas.setSnapshotInterval(1);
        camera.canvas.setSnapshotLimit(3);
        camera.canvas.startSnapshot();
        for (int i = 0; i < 6; ++i)
            camera.tick();
        QCOMPARE(camera.files().size(), 3);
        QVERIFY(!camera.canvas.isSnapshotArmed());
    }

    void missingFolderDoesNotArm()
    {
        Camera camera;
        camera.canvas.setSnapshotPath(camera.folder.filePath(QStringLiteral("gone")));
        camera.canvas.startSnapshot();
        QVERIFY(!camera.canvas.isSnapshotArmed());
    }

    // The file is a JPEG that an independent decoder reads, of the frame's
    // size whatever the widget's, with drawing, effect and mask in it.
    void fileHoldsWhatIsShown()
    {
        Camera camera;
        camera.canvas.state().setEffect(Effects::Negative);
        camera.canvas.state().setMask(Effects::LeftCurtain);
        camera.canvas.setTool(ImageCanvas::Line);
        camera.canvas.state().setLineColor(Qt::white);
        camera.canvas.state().setLineWidth(12);
        camera.canvas.resize(1280, 720); // widget pixels are frame pixels for the drag
        for (const auto &[type, at] : { std::pair{ QEvent::MouseButtonPress, QPoint(800, 100) },
                                        std::pair{ QEvent::MouseMove, QPoint(1200, 100) } }) {
            QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&camera.canvas, &event);
        }
        camera.canvas.resize(333, 200);
        camera.canvas.startSnapshot();
        camera.refresh();
        QCOMPARE(camera.files().size(), 1);
        const QString file = QDir(camera.folder.path()).filePath(camera.files().first());

        QProcess djpeg;
        djpeg.start(QStringLiteral("djpeg"), { QStringLiteral("-pnm"), file });
        QVERIFY(djpeg.waitForFinished(30000));
        QCOMPARE(djpeg.exitCode(), 0);
        const QImage decoded = QImage::fromData(djpeg.readAllStandardOutput(), "PPM");
        QCOMPARE(decoded.size(), QSize(1280, 720));
        const QRgb curtain = decoded.pixel(300, 400);
        QVERIFY(qRed(curtain) < 16 && qGreen(curtain) < 16 && qBlue(curtain) < 16);
        const QRgb inverted = decoded.pixel(1000, 400); // (200, 100, 50) inverted
        QVERIFY(qAbs(qRed(inverted) - 55) < 12 && qAbs(qGreen(inverted) - 155) < 12 && qAbs(qBlue(inverted) - 205) < 12);
        const QRgb line = decoded.pixel(1000, 100); // a white line, inverted
        QVERIFY(qRed(line) < 30 && qGreen(line) < 30 && qBlue(line) < 30);
    }

    // An empty or blank folder name is no folder: nothing is armed, nothing
    // lands in the working folder.
    void emptyFolderArmsNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
    }

    void emptyFolderArmsNothing()
    {
        QFETCH(QString, folder);
        Camera camera;
        camera.canvas.setSnapshotPath(folder);
        camera.canvas.setSnapshotMode(0);
        camera.canvas.startSnapshot();
        QVERIFY(!camera.canvas.isSnapshotArmed());
        QTemporaryDir working;
        const QString before = QDir::currentPath();
        QDir::setCurrent(working.path());
        camera.tick();
        QDir::setCurrent(before);
        QVERIFY(QDir(working.path()).entryList(QDir::Files).isEmpty());
    }

    // A failed write says so on the display, once for a run of failures;
    // after a success the next failure is told again.
    void failureNoticeOncePerRun()
    {
        Camera camera;
        camera.canvas.setSnapshotMode(1);
        camera.canvas.setSnapshotInterval(1);
        camera.canvas.setSnapshotLimit(100);
        // A folder that takes no files, even from root, on a volume said to have room.
        const QString unwritable = QStringLiteral("/proc");
        FreeSpace::setProbe([](const QString &) { return FreeSpace::Volume{ qint64(1) << 40, qint64(1) << 41 }; });
        auto restore = qScopeGuard([] { FreeSpace::setProbe({}); });
        camera.canvas.setSnapshotPath(unwritable);
        camera.canvas.startSnapshot();
        camera.tick(); // 1: fails
        QVERIFY(camera.failureShown());
        camera.tick(); // 2: fails again, not told again; the first notice is over
        QVERIFY(!camera.failureShown());
        camera.tick(); // 3: likewise
        QVERIFY(!camera.failureShown());
        camera.canvas.setSnapshotPath(camera.folder.path());
        camera.tick(); // 4: written
        QVERIFY(camera.flashShown());
        QVERIFY(!camera.failureShown());
        camera.canvas.setSnapshotPath(unwritable);
        camera.tick(); // 5: a new failure is told
        QVERIFY(camera.failureShown());
    }

    // A disk that takes long to write holds up nothing: while the writer
    // is stuck in a file, the canvas goes on processing frames, and of a
    // series at most one more picture waits for the writer.
    void slowDiskHoldsUpNoFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mostWrites");
        QTest::newRow("single shot") << 0 << 1;
        QTest::newRow("a series of every frame") << 1 << 2;
    }

    void slowDiskHoldsUpNoFrame()
    {
        QFETCH(int, mode);
        QFETCH(int, mostWrites);
        Camera camera;
        QSemaphore diskDone;
        std::atomic<int> writes{ 0 };
        std::atomic<bool> writing{ false };
        camera.canvas.snapshotWriter().setEncoder([&](QIODevice *file, const QImage &picture, QString *error) {
            ++writes;
            writing = true;
            diskDone.tryAcquire(1, 30000); // the disk answers when the test says so
            writing = false;
            return SnapshotWriter::encodeJpeg(file, picture, error);
        });
        camera.canvas.setSnapshotMode(mode);
        camera.canvas.setSnapshotInterval(0);
        camera.canvas.setSnapshotLimit(~quint64(0));
        camera.canvas.startSnapshot();

        QImage frame(1280, 720, QImage::Format_RGB888);
        frame.fill(QColor(30, 90, 200));
        const quint64 before = camera.canvas.processedCount();
        camera.canvas.processFrame(frame.bits(), frame.width(), frame.height(), frame.bytesPerLine(), false, false);
        QTRY_VERIFY(writing);
        for (int i = 0; i < 25; ++i) {
            camera.elapsed += 40;
            camera.canvas.processFrame(frame.bits(), frame.width(), frame.height(), frame.bytesPerLine(), false, false);
        }
        QCOMPARE(camera.canvas.processedCount(), before + 26);
        QVERIFY(writing); // all of them while the file was being written

        camera.canvas.stopSnapshot();
        diskDone.release(mostWrites);
        camera.canvas.finishSnapshots();
        QVERIFY2(writes <= mostWrites, qPrintable(QString::number(writes)));
        QCOMPARE(camera.files().size(), 1);
        const QImage written(QDir(camera.folder.path()).filePath(camera.files().first()));
        QVERIFY(qBlue(written.pixel(640, 360)) > 150);
        QVERIFY(camera.flashShown());
    }

    // A write that cannot be done leaves no file behind and shows no flash.
    void failedWriteLeavesNothing()
    {
        Camera camera;
        const QString folder = QStringLiteral("/proc");
        camera.canvas.setSnapshotPath(folder);
        camera.canvas.startSnapshot();
        camera.refresh();
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(nameAt(camera.now))));
        QVERIFY(!camera.flashShown());
    }
};

QTEST_MAIN(TestSnapshot)
#include "tst_snapshot.moc"
