// The live camera at 1920 x 1080 with the simulated camera: CPU time per
// second of video for preview and for recording, and frames recorded
// against frames offered. Each is measured beside a plain GStreamer pipeline
// from the same simulated camera doing the same job without the canvas
// (fakesink; jpegenc ! avimux, or x264enc ! mp4mux, with the simulated
// microphone's sound as the program records it), in the same run; a
// recording also reports its megabytes a minute.
//
// The simulated camera's picture is measured the same way beside the bare
// live source it is drawn into.
//
// Each camera profile (the format lists of real cameras) is measured at
// 1920 x 1080: frames per second reaching the canvas and CPU per second of
// preview, beside the same camera's bare pipeline (camera ! GStreamer's
// decoder ! fakesink, in the mode the program chooses) run just before it.
//
// Memory across a day of recordings: the resident size after the first and
// after the fiftieth short 1080p recording, beside a plain GStreamer
// recording pipeline built and taken down as often in the same process.
//
// DAZUZERU_BENCH_SECONDS sets the length of each run (default 60).
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "LiveSourceBase.h"
#include "CameraMode.h"
#include "SimulatedCamera.h"
#include "SimulatedProfiles.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <memory>

namespace {

int seconds()
{
    const int value = qEnvironmentVariableIntValue("DAZUZERU_BENCH_SECONDS");
    return value > 0 ? value : 60;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// What a run does: show the camera, or record it in one of the formats.
enum class Job { Preview, RecordAvi, RecordMp4 };

const char *extensionOf(Job job)
{
    return job == Job::RecordMp4 ? ".mp4" : ".avi";
}

int recordedFrames(const QString &file)
{
    // Counted one by one: an MP4 in fragments says no number of frames.
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                               QStringLiteral("-print_format"), QStringLiteral("json"),
                                               QStringLiteral("-show_streams"), file });
    ffprobe.waitForFinished(120000);
    const QJsonArray streams = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
    for (const QJsonValue &stream : streams)
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String("video"))
            return stream.toObject().value(QStringLiteral("nb_read_frames")).toString().toInt();
    return 0;
}

// Stops a recording and waits until its file is complete (its end is
// written on a thread of its own).
void stopRecordingAndWait(LiveSource &source)
{
    QEventLoop finished;
    QObject::connect(&source, &LiveSource::recordingFinished, &finished, &QEventLoop::quit);
    QTimer::singleShot(60000, &finished, &QEventLoop::quit);
    source.stopRecording();
    finished.exec();
}

struct CountingCanvas : ICaptureCB
{
    ImageCanvas canvas;
    std::atomic<int> frames{ 0 };
    void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override
    {
        canvas.processFrame(pixels, width, height, bytesPerLine, bottomUp, fourBytesPerPixel);
        ++frames;
    }
    void processFrame(const HandedFrame &frame) override
    {
        canvas.processFrame(frame);
        ++frames;
    }
    void releaseFrames() override { canvas.releaseFrames(); }
    void processImage(const QImage &image) override { canvas.processImage(image); }
    void startAutoRefresh() override { }
    void stopAutoRefresh() override { }
};

// recorded: frames in the file, or -1 without a recording; file: its path,
// whose size gives the megabytes a minute.
void report(benchmark::State &state, double cpu, int offered, int recorded, const QString &file = QString())
{
    const int duration = seconds();
    state.counters["cpu_per_video_second"] = cpu / duration;
    if (!file.isEmpty())
        state.counters["mb_per_minute"] = QFileInfo(file).size() / 1e6 * 60.0 / duration;
    state.counters["frames_offered"] = offered;
    state.counters["frames_expected"] = 25.0 * duration;
    if (recorded >= 0) {
        state.counters["frames_recorded"] = recorded;
        state.counters["frames_lost"] = std::max(0, offered - recorded);
    }
}

// The preview and the recording are measured with a camera that captures
// into four buffers, as a V4L2 driver does, for the program and its
// reference alike: a new buffer for every frame would measure how the C
// library hands out 8 MB blocks to frames that live a little longer in the
// program (the canvas holds the frame it shows) than in the reference.
void useDriverBuffers(bool on)
{
    SimulatedCamera::setProfile(*SimulatedProfiles::parse(on ? QStringLiteral("1,buffers=4") : QStringLiteral("1")));
    runEventLoop(300); // the device list follows the profile
}

void liveSource(benchmark::State &state, Job job)
{
    const bool record = job != Job::Preview;
    useDriverBuffers(true);
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("bench") + QLatin1String(extensionOf(job)));
        CountingCanvas consumer;
        auto now = std::make_shared<qint64>(0);
        LiveSource source(&consumer, 1920, 1080, 1920, 1080, nullptr, [now] { return *now += 3000; });
        source.setRecordingFormat(job == Job::RecordMp4 ? RecordingFormat::Mp4H264 : RecordingFormat::AviMjpeg);
        runEventLoop(1500); // taken into use, preview running
        runEventLoop(1000); // settle
        // Every frame offered while recording is counted against the file.
        consumer.frames = 0;
        const double cpu = cpuSeconds();
        if (record && !source.startRecording(file)) {
            state.SkipWithError("the recording did not start");
            return;
        }
        runEventLoop(seconds() * 1000);
        if (record)
            stopRecordingAndWait(source);
        const int offered = consumer.frames;
        report(state, cpuSeconds() - cpu, offered, record ? recordedFrames(file) : -1, record ? file : QString());
    }
    useDriverBuffers(false);
}

// The simulated devices as the device monitor lists them.
struct SimulatedDevices
{
    SimulatedDevices()
    {
        monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
        gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
        devices = gst_device_monitor_get_devices(monitor);
        for (GList *item = devices; item; item = item->next) {
            gchar *name = gst_device_get_display_name(GST_DEVICE(item->data));
            if (g_str_equal(name, SimulatedCamera::kCameraName))
                camera = GST_DEVICE(item->data);
            if (g_str_equal(name, SimulatedCamera::kMicrophoneName))
                microphone = GST_DEVICE(item->data);
            g_free(name);
        }
    }
    ~SimulatedDevices()
    {
        g_list_free_full(devices, gst_object_unref);
        gst_object_unref(monitor);
    }
    GstDeviceMonitor *monitor = nullptr;
    GList *devices = nullptr;
    GstDevice *camera = nullptr;
    GstDevice *microphone = nullptr;
};

// Counts the buffers that leave the element named "count" of a bin.
struct FrameCounter
{
    FrameCounter(GstElement *bin)
    {
        count = gst_bin_get_by_name(GST_BIN(bin), "count");
        pad = gst_element_get_static_pad(count, "src");
        gst_pad_add_probe(
                pad, GST_PAD_PROBE_TYPE_BUFFER,
                [](GstPad *, GstPadProbeInfo *, gpointer data) {
                    ++*static_cast<std::atomic<int> *>(data);
                    return GST_PAD_PROBE_OK;
                },
                &frames, nullptr);
    }
    ~FrameCounter()
    {
        gst_object_unref(pad);
        gst_object_unref(count);
    }
    GstElement *count;
    GstPad *pad;
    std::atomic<int> frames{ 0 };
};

// The recording's cost while the camera is away: the camera unplugged once
// the recording runs, the still picture written at 25 frames a second with
// the sound, in AVI.
void liveSourceCameraAway(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("away.avi"));
        CountingCanvas consumer;
        auto now = std::make_shared<qint64>(0);
        LiveSource source(&consumer, 1920, 1080, 1920, 1080, nullptr, [now] { return *now += 3000; });
        runEventLoop(2500); // taken into use, preview running
        if (!source.startRecording(file)) {
            state.SkipWithError("the recording did not start");
            return;
        }
        runEventLoop(1000);
        SimulatedCamera::setDisconnected(true);
        runEventLoop(1500); // the still picture stands
        const double cpu = cpuSeconds();
        runEventLoop(seconds() * 1000);
        const double used = cpuSeconds() - cpu;
        stopRecordingAndWait(source);
        SimulatedCamera::setDisconnected(false);
        report(state, used, 25 * seconds(), -1);
        // The whole file: a second of the camera, then the still picture.
        state.counters["frames_in_file"] = recordedFrames(file);
    }
    runEventLoop(3000); // the camera listed again
}

// GStreamer encoding a 1080p picture at 25 frames a second, with the same
// sound: a live test pattern into jpegenc ! avimux.
void referenceStill(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("still.avi"));
        SimulatedDevices found;
        const QString description =
                QStringLiteral("videotestsrc is-live=true pattern=smpte ! "
                               "video/x-raw,format=BGRx,width=1920,height=1080,framerate=25/1 ! identity name=count ! "
                               "jpegenc ! avimux name=mux ! filesink location=\"%1\"")
                        .arg(file);
        GError *error = nullptr;
        GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
        if (!pipeline) {
            state.SkipWithError(error ? error->message : "no pipeline");
            g_clear_error(&error);
            return;
        }
        if (found.microphone) {
            GstElement *mux = gst_bin_get_by_name(GST_BIN(pipeline), "mux");
            GstElement *sound = gst_parse_bin_from_description("audioconvert ! audioresample ! audio/x-raw,format=S16LE ! queue",
                                                               TRUE, &error);
            GstElement *mic = gst_device_create_element(found.microphone, "microphone");
            gst_bin_add_many(GST_BIN(pipeline), mic, sound, nullptr);
            gst_element_link_many(mic, sound, mux, nullptr);
            gst_object_unref(mux);
        }
        FrameCounter counter(pipeline);
        const double cpu = cpuSeconds();
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        runEventLoop(seconds() * 1000);
        const double used = cpuSeconds() - cpu;
        const int offered = counter.frames;
        gst_element_send_event(pipeline, gst_event_new_eos());
        GstBus *bus = gst_element_get_bus(pipeline);
        GstMessage *end = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (end)
            gst_message_unref(end);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        report(state, used, offered, recordedFrames(file), file);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }
}

// The simulated camera's own cost: its picture at 1080p into a fake sink,
// beside the bare live source it draws into and the television test
// pattern it replaced, and while its zoom moves all the time (the still part
// of the picture is drawn again for every frame then).
enum class CameraPicture { BareSource, TestPattern, Scene, SceneZooming };

void simulatedCamera(benchmark::State &state, CameraPicture picture)
{
    for (auto _ : state) {
        SimulatedDevices found;
        const char *caps = "video/x-raw,format=BGRx,width=1920,height=1080,framerate=25/1";
        const char *sink = "identity name=count ! fakesink sync=true";
        GstElement *pipeline = gst_pipeline_new("camera");
        GError *error = nullptr;
        GstElement *source = nullptr;
        if (picture == CameraPicture::BareSource || picture == CameraPicture::TestPattern) {
            const QString description = QStringLiteral("videotestsrc is-live=true pattern=%1")
                                                .arg(picture == CameraPicture::BareSource ? "black" : "smpte");
            source = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &error);
        } else if (found.camera) {
            source = gst_device_create_element(found.camera, "camera");
        }
        if (!source) {
            state.SkipWithError("no simulated camera");
            gst_object_unref(pipeline);
            return;
        }
        GstElement *rest = gst_parse_bin_from_description(
                QStringLiteral("capsfilter caps=\"%1\" ! %2").arg(caps, sink).toUtf8().constData(), TRUE, &error);
        gst_bin_add_many(GST_BIN(pipeline), source, rest, nullptr);
        gst_element_link(source, rest);
        FrameCounter counter(rest);
        SimulatedCamera::RegisterBank &bank = SimulatedCamera::RegisterBank::shared();
        bank.reset();
        // Zoom in and out over the whole range, four seconds each way.
        QTimer zoom;
        bool zoomingIn = false;
        const auto turnZoom = [&] {
            zoomingIn = !zoomingIn;
            bank.write(zoomingIn ? LiveSourceBase::ZoomOutRegister : LiveSourceBase::ZoomInRegister, 0);
            bank.write(zoomingIn ? LiveSourceBase::ZoomInRegister : LiveSourceBase::ZoomOutRegister, 1);
        };
        QObject::connect(&zoom, &QTimer::timeout, turnZoom);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        runEventLoop(2000); // running, the first still part drawn
        counter.frames = 0;
        if (picture == CameraPicture::SceneZooming) {
            zoom.start(1000 * SimulatedCamera::RegisterBank::kMaximumPosition / SimulatedCamera::RegisterBank::kZoomSpeed);
            turnZoom();
        }
        const double cpu = cpuSeconds();
        runEventLoop(seconds() * 1000);
        const double used = cpuSeconds() - cpu;
        const int offered = counter.frames;
        zoom.stop();
        bank.reset();
        gst_element_set_state(pipeline, GST_STATE_NULL);
        report(state, used, offered, -1);
        gst_object_unref(pipeline);
    }
}

// The same camera through GStreamer alone.
void reference(benchmark::State &state, Job job)
{
    const bool record = job != Job::Preview;
    // The encoder as the program sets it up.
    const QString encoding = job == Job::RecordMp4
            ? QStringLiteral("video/x-raw,format=I420 ! x264enc speed-preset=superfast tune=zerolatency pass=qual "
                             "quantizer=23 key-int-max=50 ! h264parse ! mp4mux fragment-duration=1000 name=mux")
            : QStringLiteral("jpegenc ! avimux name=mux");
    const char *soundEncoding = job == Job::RecordMp4 ? "audioconvert ! audioresample ! avenc_aac ! queue"
                                                      : "audioconvert ! audioresample ! audio/x-raw,format=S16LE ! queue";
    useDriverBuffers(true);
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("reference") + QLatin1String(extensionOf(job)));
        SimulatedDevices found;
        GstDevice *camera = found.camera;
        GstDevice *microphone = found.microphone;
        if (!camera) {
            state.SkipWithError("no simulated camera");
            return;
        }
        GstElement *pipeline = gst_pipeline_new("reference");
        GstElement *source = gst_device_create_element(camera, "camera");
        const QString tail = record
                ? QStringLiteral("capsfilter caps=\"video/x-raw,width=1920,height=1080,framerate=25/1\" ! videoconvert ! "
                                 "video/x-raw,format=BGRx ! identity name=count ! queue max-size-buffers=10 "
                                 "max-size-bytes=0 max-size-time=0 ! videorate ! video/x-raw,framerate=25/1 ! "
                                 "videoconvert ! %1 ! filesink location=\"%2\"")
                          .arg(encoding, file)
                : QStringLiteral("capsfilter caps=\"video/x-raw,width=1920,height=1080,framerate=25/1\" ! videoconvert ! "
                                 "video/x-raw,format=BGRx ! identity name=count ! fakesink sync=true");
        GError *error = nullptr;
        GstElement *rest = gst_parse_bin_from_description(tail.toUtf8().constData(), TRUE, &error);
        gst_bin_add_many(GST_BIN(pipeline), source, rest, nullptr);
        gst_element_link(source, rest);
        if (record && microphone) {
            // The sound the program records beside the picture, the same way.
            GstElement *mux = gst_bin_get_by_name(GST_BIN(rest), "mux");
            GstElement *sound = gst_parse_bin_from_description(soundEncoding, TRUE, &error);
            GstElement *mic = gst_device_create_element(microphone, "microphone");
            gst_bin_add_many(GST_BIN(pipeline), mic, sound, nullptr);
            gst_element_link_many(mic, sound, mux, nullptr);
            gst_object_unref(mux);
        }
        FrameCounter counter(rest);
        // Counted from the start, as the file is written from the start.
        const double cpu = cpuSeconds();
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        runEventLoop(seconds() * 1000);
        const int offered = counter.frames;
        gst_element_send_event(pipeline, gst_event_new_eos());
        GstBus *bus = gst_element_get_bus(pipeline);
        GstMessage *end = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_ERROR) {
            GError *failure = nullptr;
            gst_message_parse_error(end, &failure, nullptr);
            state.SkipWithError(failure->message);
            g_clear_error(&failure);
        }
        if (end)
            gst_message_unref(end);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        report(state, cpuSeconds() - cpu, offered, record ? recordedFrames(file) : -1, record ? file : QString());
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }
    useDriverBuffers(false);
}

// The resident set size of this process in megabytes.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

constexpr int kRecordings = 50;

void reportResident(benchmark::State &state, double afterFirst, double afterLast)
{
    state.counters["rss_after_1_mb"] = afterFirst;
    state.counters["rss_after_50_mb"] = afterLast;
    state.counters["growth_per_recording_mb"] = (afterLast - afterFirst) / (kRecordings - 1);
}

// Fifty recordings of about a second each through the program's live source.
void recordingsResident(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        CountingCanvas consumer;
        auto now = std::make_shared<qint64>(0);
        LiveSource source(&consumer, 1920, 1080, 1920, 1080, nullptr, [now] { return *now += 3000; });
        runEventLoop(2500);
        double afterFirst = 0;
        for (int round = 1; round <= kRecordings; ++round) {
            if (!source.startRecording(folder.filePath(QStringLiteral("%1.avi").arg(round)))) {
                state.SkipWithError("the recording did not start");
                return;
            }
            runEventLoop(1000);
            stopRecordingAndWait(source);
            QFile::remove(folder.filePath(QStringLiteral("%1.avi").arg(round)));
            if (round == 1)
                afterFirst = residentMegabytes();
        }
        reportResident(state, afterFirst, residentMegabytes());
    }
}

// The same fifty recordings with a plain pipeline: camera ! jpegenc ! avimux.
void referenceRecordingsResident(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        SimulatedDevices found;
        if (!found.camera) {
            state.SkipWithError("no simulated camera");
            return;
        }
        double afterFirst = 0;
        for (int round = 1; round <= kRecordings; ++round) {
            const QString file = folder.filePath(QStringLiteral("%1.avi").arg(round));
            GstElement *pipeline = gst_pipeline_new("reference");
            GstElement *camera = gst_device_create_element(found.camera, "camera");
            GError *error = nullptr;
            GstElement *rest = gst_parse_bin_from_description(
                    QStringLiteral("capsfilter caps=\"video/x-raw,width=1920,height=1080,framerate=25/1\" ! videoconvert "
                                   "! jpegenc ! avimux ! filesink location=\"%1\"")
                            .arg(file)
                            .toUtf8()
                            .constData(),
                    TRUE, &error);
            gst_bin_add_many(GST_BIN(pipeline), camera, rest, nullptr);
            gst_element_link(camera, rest);
            gst_element_set_state(pipeline, GST_STATE_PLAYING);
            runEventLoop(1000);
            gst_element_send_event(pipeline, gst_event_new_eos());
            GstBus *bus = gst_element_get_bus(pipeline);
            if (GstMessage *end = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                              GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
                gst_message_unref(end);
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(bus);
            gst_object_unref(pipeline);
            QFile::remove(file);
            if (round == 1)
                afterFirst = residentMegabytes();
        }
        reportResident(state, afterFirst, residentMegabytes());
    }
}

// One profile: its bare pipeline, then the program's preview, each for the
// run's length; frames per second and CPU per second of each, and the ratio.
void profile(benchmark::State &state, const QString &name)
{
    for (auto _ : state) {
        SimulatedCamera::setProfile(*SimulatedProfiles::profile(name));
        runEventLoop(300); // the device list follows the profile
        double bareCpu = 0;
        int bareFrames = 0;
        QString chosen;
        {
            SimulatedDevices found;
            GstDevice *camera = nullptr;
            for (GList *item = found.devices; item && !camera; item = item->next)
                if (gst_device_has_classes(GST_DEVICE(item->data), "Video/Source"))
                    camera = GST_DEVICE(item->data);
            if (!camera) {
                state.SkipWithError("no simulated camera");
                return;
            }
            GstCaps *offered = gst_device_get_caps(camera);
            const std::vector<CameraMode> modes = CameraMode::choose(offered, QSize(1920, 1080));
            gst_caps_unref(offered);
            const CameraMode &mode = modes.front();
            chosen = mode.describe();
            GstElement *pipeline = gst_pipeline_new("bare");
            GstElement *source = gst_device_create_element(camera, "camera");
            GstElement *caps = gst_element_factory_make("capsfilter", nullptr);
            const GstCapsHandle fixed = mode.caps();
            g_object_set(caps, "caps", fixed.get(), nullptr);
            // GStreamer's own decoder (jpegdec for MJPEG), not the program's.
            const QString decoder = mode.encoding == CameraMode::Encoding::Jpeg ? QStringLiteral("jpegdec")
                    : mode.decoderFactory().isEmpty()                          ? QStringLiteral("identity")
                                                                               : mode.decoderFactory();
            GError *error = nullptr;
            GstElement *rest = gst_parse_bin_from_description(
                    (decoder + QStringLiteral(" ! identity name=count ! fakesink sync=true")).toUtf8().constData(), TRUE,
                    &error);
            gst_bin_add_many(GST_BIN(pipeline), source, caps, rest, nullptr);
            gst_element_link_many(source, caps, rest, nullptr);
            FrameCounter counter(rest);
            gst_element_set_state(pipeline, GST_STATE_PLAYING);
            runEventLoop(2000);
            counter.frames = 0;
            const double cpu = cpuSeconds();
            runEventLoop(seconds() * 1000);
            bareCpu = cpuSeconds() - cpu;
            bareFrames = counter.frames;
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        CountingCanvas consumer;
        auto now = std::make_shared<qint64>(0);
        {
            LiveSource source(&consumer, 1920, 1080, 1920, 1080, nullptr, [now] { return *now += 3000; });
            runEventLoop(1500);
            runEventLoop(1500);
            consumer.frames = 0;
            const double cpu = cpuSeconds();
            runEventLoop(seconds() * 1000);
            const double used = cpuSeconds() - cpu;
            const int frames = consumer.frames;
            const double duration = seconds();
            state.counters["canvas_fps"] = frames / duration;
            state.counters["cpu_per_second"] = used / duration;
            state.counters["bare_fps"] = bareFrames / duration;
            state.counters["bare_cpu_per_second"] = bareCpu / duration;
            state.counters["cpu_ratio"] = bareCpu > 0 ? used / bareCpu : 0;
            state.SetLabel((chosen + QStringLiteral(" -> ") +
                            (source.currentMode() ? source.currentMode()->describe() : QStringLiteral("own format")))
                                   .toStdString());
        }
        SimulatedCamera::setProfile(*SimulatedProfiles::profile(QStringLiteral("1")));
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        SimulatedCamera::registerDevices();

        for (const auto &[name, picture] : { std::pair{ "bare_live_source", CameraPicture::BareSource },
                                             std::pair{ "test_pattern", CameraPicture::TestPattern },
                                             std::pair{ "document_scene", CameraPicture::Scene },
                                             std::pair{ "document_scene_zooming", CameraPicture::SceneZooming } })
            benchmark::RegisterBenchmark((std::string("simulated_camera_1080p/") + name).c_str(), simulatedCamera, picture)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);

        for (const QString &name : SimulatedProfiles::names())
            benchmark::RegisterBenchmark(("camera_profile_1080p/" + name.toStdString()).c_str(), profile, name)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);

        benchmark::RegisterBenchmark("reference_gstreamer/still_picture_recording_1080p", referenceStill)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("live_source/recording_1080p_camera_away", liveSourceCameraAway)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);

        benchmark::RegisterBenchmark("resident_after_recordings/reference_gstreamer", referenceRecordingsResident)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("resident_after_recordings/live_source", recordingsResident)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);

        for (const auto &[name, job] : { std::pair{ "preview_1080p", Job::Preview },
                                         std::pair{ "recording_1080p", Job::RecordAvi },
                                         std::pair{ "recording_mp4_1080p", Job::RecordMp4 } }) {
            benchmark::RegisterBenchmark((std::string("reference_gstreamer/") + name).c_str(), reference, job)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark((std::string("live_source/") + name).c_str(), liveSource, job)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
        }
    });
}
