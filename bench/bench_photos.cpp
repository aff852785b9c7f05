// Opening a folder of large photographs: the time until every thumbnail is
// filled, beside decoding the same files at full size one after the other
// in the same run, and the longest stall of the GUI event loop while the
// thumbnails load (opening itself, which lists the folder and hands the
// picked photograph to its decoding thread, is timed apart).
//
// Then, with ten 24 megapixel (6000 x 4000) photographs: the longest stall of
// the GUI event loop while stepping through them and while re-entering the
// photograph mode, beside decoding one of them on the GUI thread; and the GUI
// thread's share of one core while one of them is shown idle and while a
// freehand line is drawn over it, beside re-running the picture's whole
// pipeline on every refresh and a memcpy of the picture on every refresh.
//
// DAZUZERU_BENCH_PHOTOS sets the number of 4000 x 3000 photographs (default 200).
#include "HorizontalSlider.h"
#include "ImageCanvas.h"
#include "PhotographSource.h"
#include "ThumbnailButton.h"
#include "ThumbnailWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchmarkMain.h"
#include "StallProbe.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>

namespace {

QTemporaryDir *s_folder = nullptr;
QTemporaryDir *s_large = nullptr;
constexpr int kLargeCount = 10;
const QSize kLargeSize(6000, 4000);

QString largePath(int i)
{
    return s_large->filePath(QStringLiteral("BIG_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
}

void makeLargePhotographs()
{
    QImage photo(kLargeSize, QImage::Format_RGB32);
    for (int i = 0; i < kLargeCount; ++i) {
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), QColor::fromHsv((i * 53) % 360, 100, 230));
        painter.setPen(QPen(Qt::black, 60));
        for (int k = 0; k < 6; ++k)
            painter.drawEllipse(QRect(300 + i * 40 + k * 500, 300 + k * 300, 2500, 2500));
        painter.end();
        photo.save(largePath(i), "JPEG", 90);
    }
}

// CPU time of the calling thread, in seconds.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the event loop until done() holds (checked every 10 ms) or 60 s pass.
void runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
}

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct LargeFolder
{
    ImageCanvas canvas;
    PhotographSource source{ &canvas };
    HorizontalSlider scrollBar{ QImage() };
    ThumbnailWidget strip{ &source, &scrollBar, &canvas };
    LargeFolder()
    {
        canvas.resize(1024, 640);
        strip.setFixedSize(800, 60);
    }
    bool shows(int index) const
    {
        return source.currentIndex() == index && canvas.frameSize() == kLargeSize;
    }
    bool allLoaded() const
    {
        for (ThumbnailButton *button : strip.buttons())
            if (!button->isLoaded())
                return false;
        return true;
    }
};

// A user stepping on every 300 ms through the ten pictures.
void stepThroughLarge(benchmark::State &state)
{
    for (auto _ : state) {
        LargeFolder folder;
        StallProbe probe;
        probe.start();
        folder.source.openDirectory(QDir(s_large->path()), QFileInfo(largePath(0)).fileName());
        runUntil([&] { return folder.shows(0) && folder.allLoaded(); });
        probe.stop();
        probe.start();
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (folder.source.currentIndex() < kLargeCount - 1)
                folder.source.next();
        });
        stepper.start(300);
        runUntil([&] { return folder.shows(kLargeCount - 1); });
        stepper.stop();
        state.counters["longest_gui_stall_stepping_ms"] = double(probe.stop());
    }
}

// Leaving and entering the mode again while the thumbnails still load.
void reenterLarge(benchmark::State &state)
{
    for (auto _ : state) {
        LargeFolder folder;
        folder.source.openDirectory(QDir(s_large->path()), QFileInfo(largePath(4)).fileName());
        runUntil([&] { return folder.shows(4); });
        runFor(100);
        StallProbe probe;
        probe.start();
        folder.source.pauseCapture();
        runFor(50);
        folder.source.resumeCapture();
        runUntil([&] { return folder.shows(4); });
        runFor(200);
        state.counters["longest_gui_stall_reentering_ms"] = double(probe.stop());
    }
}

void decodeLargeOnGuiThread(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QImage full(largePath(3));
        benchmark::DoNotOptimize(full.width());
        state.counters["decode_24mp_ms"] = double(clock.elapsed());
    }
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The GUI thread's share of one core over three seconds with one 24 MP
// picture shown and refreshed, idle or under a freehand line moved every 16 ms.
void guiShare(benchmark::State &state, bool drawing)
{
    const QImage photo(largePath(2));
    for (auto _ : state) {
        ImageCanvas canvas;
        canvas.resize(1024, 640);
        canvas.show();
        canvas.processImage(photo);
        canvas.setTool(ImageCanvas::Freehand);
        canvas.startAutoRefresh();
        runFor(300);
        QTimer mover;
        int step = 0;
        QObject::connect(&mover, &QTimer::timeout, [&] {
            const QPoint at(100 + (step * 7) % 800, 100 + (step * 3) % 400);
            sendMouse(&canvas, step == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, at);
            ++step;
        });
        if (drawing)
            mover.start(16);
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadSeconds();
        runFor(3000);
        const double share = (threadSeconds() - cpu) / (wall.elapsed() / 1000.0);
        mover.stop();
        state.counters["gui_share_percent"] = share * 100.0;
    }
}

// What a refresh every 40 ms costs when it redoes the whole picture, and
// when it only copies it once.
void refreshReferences(benchmark::State &state)
{
    const QImage photo(largePath(2));
    for (auto _ : state) {
        ImageCanvas canvas;
        canvas.resize(1024, 640);
        QElapsedTimer clock;
        clock.start();
        constexpr int kRuns = 10;
        for (int i = 0; i < kRuns; ++i)
            canvas.processImage(photo);
        const double rerun = clock.nsecsElapsed() / 1e6 / kRuns;
        QImage copy(photo.size(), photo.format());
        clock.restart();
        for (int i = 0; i < kRuns; ++i)
            std::memcpy(copy.bits(), photo.constBits(), size_t(photo.sizeInBytes()));
        benchmark::DoNotOptimize(copy.bits());
        const double memcpyMs = clock.nsecsElapsed() / 1e6 / kRuns;
        state.counters["rerun_every_40ms_percent"] = rerun / 40.0 * 100.0;
        state.counters["memcpy_every_40ms_percent"] = memcpyMs / 40.0 * 100.0;
    }
}

int photographs()
{
    const int value = qEnvironmentVariableIntValue("DAZUZERU_BENCH_PHOTOS");
    return value > 0 ? value : 200;
}

void makePhotographs()
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int i = 0; i < photographs(); ++i) {
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), QColor::fromHsv((i * 37) % 360, 120, 220));
        painter.setPen(QPen(Qt::black, 40));
        painter.drawEllipse(QRect(500 + i * 7, 400, 2000, 2000));
        painter.end();
        photo.save(s_folder->filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), "JPEG", 90);
    }
}

void thumbnails(benchmark::State &state)
{
    for (auto _ : state) {
        ImageCanvas canvas;
        PhotographSource source(&canvas);
        HorizontalSlider scrollBar{ QImage() };
        ThumbnailWidget strip(&source, &scrollBar, &canvas);
        strip.setFixedSize(800, 60);

        // The GUI thread's longest gap between two 5 ms ticks while loading.
        QElapsedTimer sinceTick;
        qint64 longestStall = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, sinceTick.restart());
        });

        QElapsedTimer clock;
        clock.start();
        // Opening lists the folder; the picked photograph decodes on its own thread.
        source.openDirectory(QDir(s_folder->path()), QStringLiteral("IMG_0000.jpg"));
        const double openSeconds = clock.elapsed() / 1000.0;
        sinceTick.start();
        ticker.start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (ThumbnailButton *button : strip.buttons())
                if (!button->isLoaded())
                    return;
            loop.quit();
        });
        poll.start(10);
        loop.exec();
        const double seconds = clock.elapsed() / 1000.0;
        ticker.stop();
        state.SetIterationTime(seconds);
        state.counters["all_thumbnails_s"] = seconds;
        state.counters["open_with_first_photo_s"] = openSeconds;
        state.counters["longest_gui_stall_while_loading_ms"] = double(longestStall);
    }
}

void fullDecode(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < photographs(); ++i) {
            const QImage full(s_folder->filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
            benchmark::DoNotOptimize(full.width());
        }
        state.SetIterationTime(clock.elapsed() / 1000.0);
        state.counters["all_decoded_s"] = clock.elapsed() / 1000.0;
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        static QTemporaryDir folder;
        s_folder = &folder;
        makePhotographs();
        static QTemporaryDir large;
        s_large = &large;
        makeLargePhotographs();

        benchmark::RegisterBenchmark("photographs/thumbnail_strip", thumbnails)
                ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("photographs/reference_full_decode", fullDecode)
                ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("photographs_24mp/step_through_ten", stepThroughLarge)->Iterations(1);
        benchmark::RegisterBenchmark("photographs_24mp/reenter_mode", reenterLarge)->Iterations(1);
        benchmark::RegisterBenchmark("photographs_24mp/reference_decode_on_gui_thread", decodeLargeOnGuiThread)
                ->Iterations(3);
        benchmark::RegisterBenchmark("photographs_24mp/gui_share_idle", guiShare, false)->Iterations(1);
        benchmark::RegisterBenchmark("photographs_24mp/gui_share_drawing", guiShare, true)->Iterations(1);
        benchmark::RegisterBenchmark("photographs_24mp/reference_refresh_costs", refreshReferences)->Iterations(1);
    });
}
