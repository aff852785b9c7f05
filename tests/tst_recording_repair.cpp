// Recordings cut off by a kill: a child process records from the simulated
// camera and is killed with SIGKILL; the repair gives back a complete file
// with what was recorded, and leaves alone a recording that a running program
// still writes.
//
// The test runs itself as that child: tst_recording_repair --record <file>.

#include "CutOffRecording.h"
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

#include <cstdio>
#include <cstring>

namespace {

constexpr int kRecordMilliseconds = 4000;

// The child: records until it is killed; says "recording" once the file grows.
int recordUntilKilled(int argc, char **argv, const QString &path)
{
    qputenv("DAZUZERU_SIMULATED_CAMERA", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gst_init(nullptr, nullptr);
    ImageCanvas canvas;
    LiveSource source(&canvas, 1280, 720, 1280, 720);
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

// ffprobe's duration (seconds) and counted video frames; -1 when it knows none.
QPair<double, int> probe(const QString &path)
{
    const QByteArray json = run(QStringLiteral("ffprobe"),
                                { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                  QStringLiteral("-print_format"), QStringLiteral("json"),
                                  QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path });
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    bool ok = false;
    double duration = root.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble(&ok);
    if (!ok)
        duration = -1;
    int frames = -1;
    for (const QJsonValue &stream : root.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String("video"))
            frames = stream.toObject().value(QStringLiteral("nb_read_frames")).toString().toInt();
    return { duration, frames };
}

} // namespace

class TestRecordingRepair : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { gst_init(nullptr, nullptr); }

    void killedRecordingIsRepaired()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("2026-12-13_09-00-00.avi"));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--record"), path });
        QVERIFY(child.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("recording"), 30000);
        QElapsedTimer recorded;
        recorded.start();
        QTest::qWait(kRecordMilliseconds);
        child.kill(); // SIGKILL: no end of stream, no index
        QVERIFY(child.waitForFinished(10000));
        const double seconds = recorded.elapsed() / 1000.0;

        QVERIFY(RecordingRepair::isUnfinished(path));
        const auto [unknownDuration, written] = probe(path);
        QCOMPARE(unknownDuration, -1.0); // players know no duration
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
        const auto [duration, frames] = probe(path);
        qInfo("recorded for %.2f s before the kill; repaired: %.2f s, %d frames", seconds, duration, frames);
        // Every frame written is kept (a loaded machine writes fewer than the
        // wall clock allows, never more).
        QVERIFY2(qAbs(frames - written) <= 2, qPrintable(QStringLiteral("%1 of %2").arg(frames).arg(written)));
        QVERIFY2(duration <= seconds + 1.0, qPrintable(QString::number(duration)));
        QVERIFY(qAbs(frames - duration * 25) <= 25);
        QByteArray errors;
        run(QStringLiteral("ffmpeg"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                        QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-") },
            &errors);
        QCOMPARE(errors, QByteArray());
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

    // What is not a cut-off recording is never touched.
    void notUnfinished_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("no video here at all, just some words to fill the header space....");
        QTest::newRow("short header") << QByteArray("RIFF\x10\x00\x00\x00" "AVI ", 12);
    }

    void notUnfinished()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("other.avi"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QVERIFY(!RecordingRepair::isUnfinished(path));
        QVERIFY(RecordingRepair::repairFolder(folder.path()).isEmpty());
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), content);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0)
        return recordUntilKilled(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestRecordingRepair test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recording_repair.moc"
