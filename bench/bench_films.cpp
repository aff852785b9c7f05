// Seeking and stepping in films whose key frames are far apart (H.264, one
// key frame every 250 frames, as cameras and screen recorders write them), at
// 1080p and 4K: the longest stall of the GUI event loop while the film is
// sought to six places one after the other, and while it is stepped at x2 and
// at x-2, beside the time that the same exact seek takes in a bare playbin
// (which waits for it) in the same run. Also the time until a sought picture
// reaches the canvas.
#include "FilmSource.h"
#include "ICaptureCB.h"
#include "ImageCanvas.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "BenchmarkMain.h"
#include "StallProbe.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>

namespace {

QTemporaryDir *s_folder = nullptr;

QString filmOf(const char *name)
{
    return s_folder->filePath(QString::fromLatin1(name) + QStringLiteral(".mp4"));
}

bool makeFilm(const char *name, const char *size)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 { "-v", "error", "-y", "-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1:rate=25").arg(QLatin1String(size)),
                   "-t", "12", "-c:v", "libx264", "-preset", "ultrafast", "-g", "250", "-keyint_min", "250",
                   "-sc_threshold", "0", "-pix_fmt", "yuv420p", filmOf(name) });
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

struct Screen : ICaptureCB
{
    ImageCanvas canvas;
    std::atomic<int> frames{ 0 };
    void processFrame(uchar *pixels, int w, int h, qsizetype bytesPerLine, bool bottomUp, bool fourBytes) override
    {
        canvas.processFrame(pixels, w, h, bytesPerLine, bottomUp, fourBytes);
        ++frames;
    }
    void processImage(const QImage &image) override { canvas.processImage(image); }
    void startAutoRefresh() override { }
    void stopAutoRefresh() override { }
};

// Runs the event loop until done() holds (checked every 5 ms) or the time is up.
bool runUntil(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

void runFor(int milliseconds)
{
    runUntil([] { return false; }, milliseconds);
}

constexpr int kPlaces[] = { 75, 30, 90, 45, 60, 15 };

// Six exact seeks in a bare playbin, each waited for: milliseconds per seek.
double bareSeekMilliseconds(const QString &path)
{
    GstElement *playbin = gst_element_factory_make("playbin", nullptr);
    GstElement *video = gst_element_factory_make("fakesink", nullptr);
    g_object_set(playbin, "uri", QUrl::fromLocalFile(path).toEncoded().constData(), "video-sink", video, nullptr);
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    gst_element_get_state(playbin, nullptr, nullptr, 30 * GST_SECOND);
    gint64 length = 0;
    gst_element_query_duration(playbin, GST_FORMAT_TIME, &length);
    QElapsedTimer clock;
    clock.start();
    for (const int place : kPlaces) {
        gst_element_seek_simple(playbin, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                length / 100 * place);
        gst_element_get_state(playbin, nullptr, nullptr, 30 * GST_SECOND);
    }
    const double each = double(clock.elapsed()) / std::size(kPlaces);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return each;
}

enum class Job { Seek, StepForward, StepBackward };

void film(benchmark::State &state, const char *name, Job job)
{
    const QString path = filmOf(name);
    for (auto _ : state) {
        Screen screen;
        FilmSource source(&screen);
        bool plays = false;
        QEventLoop opening;
        QObject::connect(&source, &FilmSource::opened, &opening, [&](bool playing) {
            plays = playing;
            opening.quit();
        });
        if (source.open(path))
            opening.exec();
        if (!plays) {
            state.SkipWithError("the film does not open");
            return;
        }
        runUntil([&screen] { return screen.frames > 0; }, 10000);
        qint64 longest = 0;
        double seekToPicture = 0;
        if (job == Job::Seek) {
            source.pause();
            runFor(300);
            StallProbe probe;
            probe.start();
            for (const int place : kPlaces) {
                const int before = screen.frames;
                QElapsedTimer clock;
                clock.start();
                source.setPosition(place);
                runUntil([&screen, before] { return screen.frames > before; }, 10000);
                seekToPicture += double(clock.elapsed());
                runFor(100);
            }
            longest = probe.stop();
            state.counters["seek_to_picture_ms"] = seekToPicture / std::size(kPlaces);
        } else {
            source.setPosition(job == Job::StepForward ? 5 : 80);
            runFor(1000);
            StallProbe probe;
            probe.start();
            if (job == Job::StepForward)
                source.forward(); // x2
            else
                source.backward(); // x-2
            const int before = screen.frames;
            runFor(4000);
            longest = probe.stop();
            state.counters["pictures_while_stepping"] = screen.frames - before;
        }
        state.counters["longest_gui_stall_ms"] = double(longest);
        state.counters["bare_playbin_exact_seek_ms"] = bareSeekMilliseconds(path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The films have no sound; no sound device is opened.
    qputenv("DAZUZERU_AUDIO_SINK", "fakesink sync=true");
    QTemporaryDir folder;
    s_folder = &folder;
    return runBenchmarks(argc, argv, [] {
        for (const auto &[name, size] : { std::pair{ "1080p", "1920x1080" }, std::pair{ "4k", "3840x2160" } }) {
            if (!makeFilm(name, size)) {
                qWarning("cannot make the %s film", name);
                continue;
            }
            for (const auto &[job, label] : { std::pair{ Job::Seek, "seek" }, std::pair{ Job::StepForward, "step_x2" },
                                               std::pair{ Job::StepBackward, "step_x-2" } })
                benchmark::RegisterBenchmark((std::string("film_") + name + "/" + label).c_str(), film, name, job)
                        ->Iterations(1)
                        ->Unit(benchmark::kMillisecond);
        }
    });
}
