// The main window: the time from process start to its first paint, from the
// live camera's pipeline starting to the first live frame painted, and the
// longest stall of the GUI event loop while switching through the four modes
// with the live camera running. Each beside a reference measured in the same
// run: a plain widget of the same size started the same way, the same
// simulated camera through GStreamer alone to a fakesink, and the event loop
// with the camera running and no switching.
//
// The program also runs as its own child (--first-paint main|plain), so that
// start-up is measured from a new process.
#include "Config.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "MainWindow.h"
#include "PhotographSource.h"
#include "SimulatedCamera.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void runEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Calls done once, right after the watched widget's first paint has finished
// and it has painted a picture that picture() accepts.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget *widget, std::function<bool()> picture, std::function<void()> done)
        : m_picture(std::move(picture))
        , m_done(std::move(done))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && (!m_picture || m_picture())) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] { m_done(); });
        }
        return false;
    }

private:
    std::function<bool()> m_picture;
    std::function<void()> m_done;
    bool m_seen = false;
};

// The child: starts like the program does and says when its window has painted.
int firstPaint(int argc, char **argv, bool mainWindow)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Calvetrix"));
    QCoreApplication::setApplicationName(QStringLiteral("Dazuzeru Vovuva"));
    std::unique_ptr<QWidget> window;
    if (mainWindow) {
        gst_init(nullptr, nullptr);
        Config::instance();
        window = std::make_unique<MainWindow>();
    } else {
        window = std::make_unique<QWidget>();
        window->resize(938, 768);
    }
    PaintWatcher watcher(window.get(), {}, [] {
        std::printf("painted\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    window->show();
    return QApplication::exec();
}

// Process start to first paint, in milliseconds, of the child of a kind.
void startToFirstPaint(benchmark::State &state, const char *kind)
{
    double total = 0;
    for (auto _ : state) {
        QTemporaryDir home; // default settings; the registry cache stays the parent's
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        QProcess child;
        child.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-paint"), QLatin1String(kind) });
        while (!child.canReadLine() && child.waitForReadyRead(30000)) { }
        const double milliseconds = clock.nsecsElapsed() / 1e6;
        if (!child.readLine().startsWith("painted")) {
            state.SkipWithError("the child did not paint");
            return;
        }
        child.waitForFinished(30000);
        total += milliseconds;
    }
    state.counters["ms_to_first_paint"] = total / double(state.iterations());
}

// From the preview pipeline starting to the first camera frame painted in the live view.
void firstLiveFrame(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        MainWindow window;
        ImageCanvas *live = window.currentCanvas();
        const QSize preview = window.liveSource()->previewSize();
        QElapsedTimer clock;
        qint64 started = -1;
        qint64 painted = -1;
        QEventLoop loop;
        QObject::connect(window.liveSource(), &LiveSource::pipelineStarted, &window, [&](bool recording) {
            if (!recording && started < 0)
                started = clock.nsecsElapsed();
        });
        PaintWatcher watcher(
                live, [&] { return started >= 0 && live->frameSize() == preview; },
                [&] {
                    painted = clock.nsecsElapsed();
                    loop.quit();
                });
        clock.start();
        window.show();
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        if (painted < 0) {
            state.SkipWithError("no live frame was painted");
            return;
        }
        total += (painted - started) / 1e6;
    }
    state.counters["ms_to_first_frame"] = total / double(state.iterations());
}

// The same camera through GStreamer alone: from PLAYING to the first frame at the sink.
void referenceFirstFrame(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        GstDeviceMonitor *monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
        GList *devices = gst_device_monitor_get_devices(monitor);
        GstDevice *camera = nullptr;
        for (GList *item = devices; item; item = item->next) {
            gchar *name = gst_device_get_display_name(GST_DEVICE(item->data));
            if (g_str_equal(name, SimulatedCamera::kCameraName))
                camera = GST_DEVICE(item->data);
            g_free(name);
        }
        if (!camera) {
            state.SkipWithError("no simulated camera");
            return;
        }
        GstElement *pipeline = gst_pipeline_new("reference");
        GstElement *source = gst_device_create_element(camera, "camera");
        GError *error = nullptr;
        GstElement *rest = gst_parse_bin_from_description(
                "capsfilter caps=\"video/x-raw,width=1280,height=720,framerate=25/1\" ! videoconvert ! "
                "video/x-raw,format=BGRx ! fakesink name=sink sync=true",
                TRUE, &error);
        gst_bin_add_many(GST_BIN(pipeline), source, rest, nullptr);
        gst_element_link(source, rest);
        std::atomic<qint64> arrived{ -1 };
        QElapsedTimer clock;
        struct Probe
        {
            std::atomic<qint64> *arrived;
            QElapsedTimer *clock;
        } probe{ &arrived, &clock };
        GstElement *sink = gst_bin_get_by_name(GST_BIN(rest), "sink");
        GstPad *pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(
                pad, GST_PAD_PROBE_TYPE_BUFFER,
                [](GstPad *, GstPadProbeInfo *, gpointer data) {
                    auto *probe = static_cast<Probe *>(data);
                    qint64 none = -1;
                    probe->arrived->compare_exchange_strong(none, probe->clock->nsecsElapsed());
                    return GST_PAD_PROBE_OK;
                },
                &probe, nullptr);
        clock.start();
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        QElapsedTimer limit;
        limit.start();
        while (arrived < 0 && limit.elapsed() < 30000)
            runEventLoop(1);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pad);
        gst_object_unref(sink);
        gst_object_unref(pipeline);
        g_list_free_full(devices, gst_object_unref);
        gst_object_unref(monitor);
        if (arrived < 0) {
            state.SkipWithError("no frame arrived");
            return;
        }
        total += arrived / 1e6;
    }
    state.counters["ms_to_first_frame"] = total / double(state.iterations());
}

// The longest gap between two runs of a 1 ms timer while the live camera runs,
// switching through Film, Photograph, Whiteboard and Live every 250 ms (or not
// switching at all, the reference).
void longestStall(benchmark::State &state, bool switching)
{
    QTemporaryDir photos;
    for (int i = 0; i < 10; ++i) {
        QImage photo(1920, 1080, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 36, 200, 220));
        QPainter(&photo).drawEllipse(200 + i * 50, 200, 600, 600);
        photo.save(photos.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    }
    for (auto _ : state) {
        MainWindow window;
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (!window.liveSource()->isCameraPresent() && waited.elapsed() < 30000)
            runEventLoop(50);
        // A folder of photographs is open, as in a lesson.
        window.findChild<ImageButton *>(QStringLiteral("photoButton"))->click();
        window.photoSource()->openDirectory(QDir(photos.path()), QStringLiteral("photo00.jpg"));
        window.findChild<ImageButton *>(QStringLiteral("liveButton"))->click();
        runEventLoop(1000);

        const char *modes[] = { "filmButton", "photoButton", "whiteboardButton", "liveButton" };
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        int step = 0;
        QTimer switcher;
        switcher.setInterval(250);
        QObject::connect(&switcher, &QTimer::timeout, [&] {
            if (switching)
                window.findChild<ImageButton *>(QLatin1String(modes[step++ % 4]))->click();
        });
        last = clock.nsecsElapsed();
        probe.start();
        switcher.start();
        runEventLoop(4 * 4 * 250); // four rounds of the four modes
        state.counters["longest_stall_ms"] = longest / 1e6;
        state.counters["switches"] = step;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--first-paint") == 0)
        return firstPaint(argc, argv, std::strcmp(argv[2], "main") == 0);

    // The benchmark's own settings and media folders, as at a first start.
    // GStreamer's plug-in registry is built once, here, and kept by the
    // children: a start measured with a registry to rebuild would measure
    // the first start after an installation.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    return runBenchmarks(argc, argv, [] {
        QCoreApplication::setOrganizationName(QStringLiteral("Calvetrix"));
        QCoreApplication::setApplicationName(QStringLiteral("Dazuzeru Vovuva"));
        SimulatedCamera::registerDevices();
        benchmark::RegisterBenchmark("start_to_first_paint/reference_plain_widget", startToFirstPaint, "plain")
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("start_to_first_paint/main_window", startToFirstPaint, "main")
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("first_frame/reference_gstreamer", referenceFirstFrame)
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("first_frame/live_view", firstLiveFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("gui_stall/reference_no_switching", longestStall, false)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("gui_stall/switching_modes", longestStall, true)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    });
}
