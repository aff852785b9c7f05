// Recordings cut off by a kill: a child process records from the simulated
// camera and is killed with SIGKILL; the repair gives back a complete file
// with what was recorded, and leaves alone a recording that a running program
// still writes.
//
// The test runs itself as that child: tst_recording_repair --record <file>.

#include "CutOffRecording.h"
#include "FrameShades.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "RecordingRepair.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRecordMilliseconds = 4000;

// The child: records until it is killed; says "recording" once the file grows.
int recordUntilKilled(int argc, char **argv, const QString &path, RecordingFormat format)
{
    qputenv("DAZUZERU_SIMULATED_CAMERA", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gst_init(nullptr, nullptr);
    ImageCanvas canvas;
    LiveSource source(&canvas, 1280, 720, 1280, 720);
    source.setRecordingFormat(format);
    source.activate();
    bool told = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!source.isRecording())
            source.startRecording(path);
        if (!told && source.isRecording() && QFileInfo(path).size() > 0) {
            told = true;
            std::puts("recording");
            std::fflush(stdout);
        }
    });
    poll.start(100);
    return app.exec();
}

QByteArray run(const QString &program, const QStringList &arguments, QByteArray *errors = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// What ffprobe finds in a file: its duration and that of its pictures
// (seconds, -1 when it knows none), and the pictures counted one by one.
struct Probed
{
    double file = -1;
    double pictures = -1;
    int frames = -1;
};

Probed probe(const QString &path)
{
    const QByteArray json = run(QStringLiteral("ffprobe"),
                                { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                  QStringLiteral("-print_format"), QStringLiteral("json"),
                                  QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path });
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    Probed probed;
    bool ok = false;
    const double file = root.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble(&ok);
    if (ok)
        probed.file = file;
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream.value(QStringLiteral("codec_type")).toString() != QLatin1String("video"))
            continue;
        probed.frames = stream.value(QStringLiteral("nb_read_frames")).toString().toInt();
        const double pictures = stream.value(QStringLiteral("duration")).toString().toDouble(&ok);
        probed.pictures = ok ? pictures : probed.file;
    }
    return probed;
}

} // namespace

class TestRecordingRepair : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { gst_init(nullptr, nullptr); }

    // Either format: AVI, whose cut-off file players cannot measure, and MP4,
    // whose fragments play up to the one the kill cut.
    // Killed while the camera is away, the recording holds the still
    // picture up to the kill, and is repaired the same way.
    void killedRecordingIsRepaired_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("cameraAway");
        QTest::newRow("AVI") << QStringLiteral(".avi") << false;
        QTest::newRow("MP4") << QStringLiteral(".mp4") << false;
        QTest::newRow("AVI, killed while the camera is away") << QStringLiteral(".avi") << true;
        QTest::newRow("MP4, killed while the camera is away") << QStringLiteral(".mp4") << true;
    }

    void killedRecordingIsRepaired()
    {
        QFETCH(QString, extension);
        QFETCH(bool, cameraAway);
        const bool mp4 = extension == QLatin1String(".mp4");
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString path = folder.filePath(QStringLiteral("2026-12-13_09-00-00") + extension);
        // While this file exists the child's camera is unplugged.
        const QString unplugged = elsewhere.filePath(QStringLiteral("unplugged"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DAZUZERU_SIMULATED_CAMERA_UNPLUGGED"), unplugged);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    { QStringLiteral("--record"), path, mp4 ? QStringLiteral("mp4") : QStringLiteral("avi") });
        QVERIFY(child.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("recording"), 30000);
        QElapsedTimer recorded;
        recorded.start();
        if (cameraAway) {
            QTest::qWait(kRecordMilliseconds / 2);
            QFile gone(unplugged);
            QVERIFY(gone.open(QIODevice::WriteOnly));
            QTest::qWait(kRecordMilliseconds);
        } else {
            QTest::qWait(kRecordMilliseconds);
        }
        child.kill(); // SIGKILL: no end of stream, no index
        QVERIFY(child.waitForFinished(10000));
        const double seconds = recorded.elapsed() / 1000.0;

        QVERIFY(RecordingRepair::isUnfinished(path));
        const Probed cut = probe(path);
        const int written = cut.frames;
        if (mp4)
            QVERIFY(cut.file > 0); // its fragments play as they are
        else
            QCOMPARE(cut.file, -1.0); // players know no duration
        QVERIFY(written > 0);            // the frames are there, counted one by one

        // A running program's lock keeps the repair away from the file.
        {
            QLockFile lock(RecordingRepair::lockFileFor(path));
            QVERIFY(lock.tryLock(0));
            const qint64 size = QFileInfo(path).size();
            QVERIFY(RecordingRepair::repairFolder(folder.path()).isEmpty());
            QCOMPARE(QFileInfo(path).size(), size);
        }

        QCOMPARE(RecordingRepair::repairFolder(folder.path()), QStringList{ path });
        QVERIFY(!RecordingRepair::isUnfinished(path));
        const Probed repaired = probe(path);
        const double duration = repaired.pictures;
        const int frames = repaired.frames;
        qInfo("recorded for %.2f s before the kill; repaired: %.2f s, %d frames", seconds, duration, frames);
        // Every frame written is kept (a loaded machine writes fewer than the
        // wall clock allows, never more); of an MP4, every whole fragment.
        QVERIFY2(qAbs(frames - written) <= (mp4 ? 25 : 2), qPrintable(QStringLiteral("%1 of %2").arg(frames).arg(written)));
        QVERIFY2(duration <= seconds + 1.0, qPrintable(QString::number(duration)));
        QVERIFY(qAbs(frames - duration * 25) <= 25);
        QByteArray errors;
        run(QStringLiteral("ffmpeg"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                        QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-") },
            &errors);
        QCOMPARE(errors, QByteArray());
        if (cameraAway) {
            // The camera's picture first; at the end the still picture, its dimmed copy.
            // (A slow machine may begin with dark frames while the camera opens.)
            const QList<int> shades = frameShades(path);
            QVERIFY(!shades.isEmpty());
            const int lit = *std::max_element(shades.begin(), shades.end());
            const int last = shades.constLast();
            QVERIFY2(last > 8 && last < lit * 7 / 10, qPrintable(QStringLiteral("%1 at the end, %2 lit").arg(last).arg(lit)));
        }
        // Nothing is left beside it: no half-made file, no lock.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{ QFileInfo(path).fileName() });
        // A second start finds nothing to do.
        QVERIFY(RecordingRepair::repairFolder(folder.path()).isEmpty());
    }

    // A cut-off recording that cannot be repaired (its header and nothing
    // after it) stays as it was, and nothing is left beside it.
    void failedRepairKeepsTheOriginal()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("2026-12-13_10-00-00.avi"));
        QVERIFY(writeCutOffRecording(path, 50000));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(2048)); // the headers, no frame
        file.seek(0);
        const QByteArray original = file.readAll();
        file.close();
        QVERIFY(RecordingRepair::isUnfinished(path));

        QString failure;
        QVERIFY(!RecordingRepair::repair(path, &failure));
        QVERIFY(!failure.isEmpty());
        QVERIFY(RecordingRepair::repairFolder(folder.path()).isEmpty());
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), original);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{ QFileInfo(path).fileName() });
    }

    // An MP4 cut off with sound: both streams come back, in a file that ends
    // with its fragments' index.
    void cutOffMp4WithSoundIsRepaired()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("2026-12-13_11-00-00.mp4"));
        QVERIFY(writeMp4Recording(path, 150000));
        // Cut inside its last fragment, as a kill leaves what was being written.
        QFile file(path);
        QVERIFY(file.resize(file.size() - 300));
        QVERIFY(RecordingRepair::isUnfinished(path));
        QCOMPARE(RecordingRepair::repairFolder(folder.path()), QStringList{ path });
        QVERIFY(!RecordingRepair::isUnfinished(path));
        const QByteArray streams = run(QStringLiteral("ffprobe"),
                                       { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                         QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                                         QStringLiteral("csv=p=0"), path });
        QCOMPARE(streams.split('\n').mid(0, 2), (QList<QByteArray>{ "h264", "aac" }));
        const Probed repaired = probe(path);
        const double duration = repaired.pictures;
        const int frames = repaired.frames;
        QVERIFY(duration > 0.5);
        // Every picture decodes, from the first on.
        QVERIFY2(qAbs(frames - duration * 25) <= 3, qPrintable(QStringLiteral("%1 frames in %2 s").arg(frames).arg(duration)));
    }

    // What is not a cut-off recording is never touched: neither other
    // files nor finished recordings, nor a phone's MP4 (in one piece).
    void notUnfinished_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("made"); // 0 the content, 1 a finished recording, 2 a phone's video
        const QString avi = QStringLiteral("other.avi");
        const QString mp4 = QStringLiteral("other.mp4");
        QTest::newRow("empty") << QByteArray() << avi << 0;
        QTest::newRow("text") << QByteArray("no video here at all, just some words to fill the header space....") << avi << 0;
        QTest::newRow("short header") << QByteArray("RIFF\x10\x00\x00\x00" "AVI ", 12) << avi << 0;
        QTest::newRow("empty MP4") << QByteArray() << mp4 << 0;
        QTest::newRow("text as MP4") << QByteArray("\x00\x00\x00\x10" "ftypisom but nothing else", 29) << mp4 << 0;
        QTest::newRow("finished MP4 recording") << QByteArray() << mp4 << 1;
        QTest::newRow("phone's MP4") << QByteArray() << mp4 << 2;
    }

    void notUnfinished()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(int, made);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (made == 1) {
            QVERIFY(writeMp4Recording(path, 50000, true));
        } else if (made == 2) {
            // In one piece, its index written at the end.
            QVERIFY(writeRecording("videotestsrc is-live=true ! video/x-raw,width=320,height=240,framerate=25/1 "
                                   "! x264enc ! h264parse ! mp4mux ! filesink name=sink",
                                   path, 50000, true));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
        }
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        content = written.readAll();
        written.close();
        QVERIFY(!RecordingRepair::isUnfinished(path));
        QVERIFY(RecordingRepair::repairFolder(folder.path()).isEmpty());
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), content);
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--record") == 0)
        return recordUntilKilled(argc, argv, QString::fromLocal8Bit(argv[2]),
                                 std::strcmp(argv[3], "mp4") == 0 ? RecordingFormat::Mp4H264 : RecordingFormat::AviMjpeg);
    QCoreApplication app(argc, argv);
    TestRecordingRepair test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recording_repair.moc"
