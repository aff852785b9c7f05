// The end of a recording is written for as long as data still moves towards
// the file, and given up only when nothing has moved for a while.

#include "PipelineFinisher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <gst/gst.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

// The frames that ffprobe counts in the header of an AVI file's video
// stream; 0 when the file has no end (its header is never filled in).
int framesInHeader(const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                                                QStringLiteral("json"), QStringLiteral("-show_streams"), file });
    if (!ffprobe.waitForFinished(60000))
        return -1;
    const QJsonArray streams =
            QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
    return streams.isEmpty() ? -1 : streams.first().toObject().value(QStringLiteral("nb_frames")).toString().toInt();
}

// A recording pipeline whose encoder takes perFrame for each frame, with
// queued frames waiting for it.
struct SlowRecording
{
    GstElement *pipeline = nullptr;
    PipelineFinisher::Job job;

    SlowRecording(const QString &file, int perFrameMicroseconds, int queued)
    {
        const QString description =
                QStringLiteral("videotestsrc name=camera ! video/x-raw,width=160,height=120,framerate=25/1 "
                               "! queue name=encodequeue max-size-buffers=%1 max-size-bytes=0 max-size-time=0 "
                               "! identity sleep-time=%2 ! jpegenc ! avimux ! filesink name=file location=\"%3\"")
                        .arg(queued)
                        .arg(perFrameMicroseconds)
                        .arg(file);
        pipeline = gst_parse_launch(description.toUtf8().constData(), nullptr);
        job.pipeline = GstElementHandle::adopt(pipeline);
        GstElement *camera = gst_bin_get_by_name(GST_BIN(pipeline), "camera");
        job.sources.push_back(GstElementHandle::adopt(camera));
        for (const auto &[element, pad] : { std::pair("encodequeue", "src"), std::pair("file", "sink") }) {
            GstElement *found = gst_bin_get_by_name(GST_BIN(pipeline), element);
            job.progress.push_back(GstPadHandle::adopt(gst_element_get_static_pad(found, pad)));
            gst_object_unref(found);
        }
    }

    // Plays until the queue in front of the encoder is full.
    bool fill(int queued)
    {
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstState state = GST_STATE_NULL;
        if (gst_element_get_state(pipeline, &state, nullptr, 30 * GST_SECOND) == GST_STATE_CHANGE_FAILURE
            || state != GST_STATE_PLAYING)
            return false;
        GstElement *queue = gst_bin_get_by_name(GST_BIN(pipeline), "encodequeue");
        QDeadlineTimer deadline(30000);
        guint level = 0;
        while (!deadline.hasExpired()) {
            g_object_get(queue, "current-level-buffers", &level, nullptr);
            if (int(level) >= queued)
                break;
            QTest::qWait(20);
        }
        gst_object_unref(queue);
        return int(level) >= queued;
    }
};

} // namespace

class TestPipelineFinisher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { gst_init(nullptr, nullptr); }

    // The encoder needs three seconds for the frames still queued, far more
    // than the pauses allowed without progress: frames keep moving, so the
    // end is waited for and written; the file counts every frame. An encoder
    // that stops moving (a frame every two seconds against a pause of half a
    // second) is given up on, and the file is reported without its end.
    void endWaitsWhileDataMoves_data()
    {
        QTest::addColumn<int>("perFrameMicroseconds");
        QTest::addColumn<bool>("complete");
        QTest::newRow("slow but moving") << 50000 << true;
        QTest::newRow("stalled") << 2000000 << false;
    }

    void endWaitsWhileDataMoves()
    {
        QFETCH(int, perFrameMicroseconds);
        QFETCH(bool, complete);
        constexpr int kQueued = 60;
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("slow.avi"));
        SlowRecording recording(file, perFrameMicroseconds, kQueued);
        QVERIFY(recording.fill(kQueued));

        std::atomic<int> reported{ -1 };
        recording.job.done = [&reported](bool written) { reported = written ? 1 : 0; };
        QElapsedTimer took;
        took.start();
        {
            PipelineFinisher finisher(PipelineFinisher::Waits{ 500ms, 1000ms, 60s });
            finisher.finish(std::move(recording.job));
            finisher.waitForAll();
        }
        QCOMPARE(reported.load(), complete ? 1 : 0);
        if (complete) {
            QVERIFY2(took.elapsed() > 2000, "the queued frames were all encoded");
            QVERIFY(framesInHeader(file) >= kQueued);
        } else {
            QVERIFY(took.elapsed() < 20000);
            QCOMPARE(framesInHeader(file), 0);
        }
    }
};

QTEST_MAIN(TestPipelineFinisher)
#include "tst_pipeline_finisher.moc"
