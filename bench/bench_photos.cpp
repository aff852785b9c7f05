// Opening a folder of large photographs: the time until every thumbnail is
// filled, beside decoding the same files at full size one after the other
// in the same run, and the longest stall of the GUI event loop while the
// thumbnails load (opening itself shows the picked photograph, decoded on the
// GUI thread, and is timed apart).
//
// DAZUZERU_BENCH_PHOTOS sets the number of 4000 x 3000 photographs (default 200).
#include "HorizontalSlider.h"
#include "ImageCanvas.h"
#include "PhotographSource.h"
#include "ThumbnailButton.h"
#include "ThumbnailWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *s_folder = nullptr;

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
        // Opening shows the picked photograph at once: decoded, full size, here.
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

        benchmark::RegisterBenchmark("photographs/thumbnail_strip", thumbnails)
                ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("photographs/reference_full_decode", fullDecode)
                ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    });
}
