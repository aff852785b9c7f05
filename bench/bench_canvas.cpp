// Per-frame cost of the canvas pipeline on 1920 x 1080 BGRx frames, as a
// streaming thread sees it: each figure is also given as a multiple of a
// memcpy of the same frame (vs_memcpy), measured in the same run. GStreamer
// elements doing comparable work run on the same frames for comparison.
#include "Effects.h"
#include "ImageCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

double s_memcpySeconds = 0; // one frame, measured before the benchmarks
double s_jpegencSeconds = 0;  // jpegenc encoding one frame, likewise

std::vector<uchar> makeFrame()
{
    std::vector<uchar> frame(kFrameBytes);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uchar((i * 2654435761u) >> 24);
    return frame;
}

double measureMemcpy()
{
    std::vector<uchar> from = makeFrame();
    std::vector<uchar> to(kFrameBytes);
    std::vector<double> runs;
    for (int i = 0; i < 50; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::ClobberMemory();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Times the body per iteration and reports it against the memcpy.
template<typename Body>
void timed(benchmark::State &state, Body body)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["vs_memcpy"] = total / double(state.iterations()) / s_memcpySeconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}

void memcpyFrame(benchmark::State &state)
{
    std::vector<uchar> from = makeFrame();
    std::vector<uchar> to(kFrameBytes);
    timed(state, [&] { std::memcpy(to.data(), from.data(), kFrameBytes); });
}

struct View
{
    int effect = 0;
    int mask = 0;
    int turns = 0;
    int zoomSteps = 0;
    bool drawing = false;
};

// A freehand stroke across the canvas, so that the layer is burnt into frames.
void drawStroke(ImageCanvas &canvas)
{
    canvas.resize(kWidth, kHeight);
    canvas.setTool(ImageCanvas::Freehand);
    for (const auto &[type, at] : { std::pair{ QEvent::MouseButtonPress, QPoint(100, 100) },
                                    std::pair{ QEvent::MouseMove, QPoint(900, 500) },
                                    std::pair{ QEvent::MouseMove, QPoint(1700, 200) },
                                    std::pair{ QEvent::MouseButtonRelease, QPoint(1700, 200) } }) {
        QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    }
}

void canvasFrame(benchmark::State &state, View view)
{
    ImageCanvas canvas;
    std::vector<uchar> frame = makeFrame();
    canvas.processFrame(frame.data(), kWidth, kHeight, false, true);
    for (int i = 0; i < view.turns; ++i)
        canvas.rotate();
    for (int i = 0; i < view.zoomSteps; ++i)
        canvas.zoomIn();
    canvas.effect = view.effect;
    canvas.mask = view.mask;
    if (view.drawing)
        drawStroke(canvas);
    timed(state, [&] { canvas.processFrame(frame.data(), kWidth, kHeight, false, true); });
}

// A GStreamer element on the same frames. An in-place element gets back the
// buffer it gave out, so that it is writable without a copy; any other
// element reads the same input buffer each time and its output is dropped.
void gstreamerElement(benchmark::State &state, const char *description, bool inPlace)
{
    GstHarness *harness = gst_harness_new_parse(description);
    gst_harness_set_src_caps_str(harness, "video/x-raw,format=BGRx,width=1920,height=1080,framerate=25/1");
    std::vector<uchar> pixels = makeFrame();
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, kFrameBytes, nullptr);
    gst_buffer_fill(buffer, 0, pixels.data(), kFrameBytes);
    timed(state, [&] {
        if (inPlace) {
            gst_harness_push(harness, buffer);
            buffer = gst_harness_pull(harness);
        } else {
            gst_harness_push(harness, gst_buffer_ref(buffer));
            gst_buffer_unref(gst_harness_pull(harness));
        }
    });
    gst_buffer_unref(buffer);
    gst_harness_teardown(harness);
}

// One snapshot written on every frame (continuous, interval 0): the
// figure against jpegenc encoding the same frame.
void canvasSnapshot(benchmark::State &state)
{
    QTemporaryDir folder;
    ImageCanvas canvas;
    std::vector<uchar> frame = makeFrame();
    canvas.setSnapshotPath(folder.path());
    canvas.setSnapshotMode(1);
    canvas.setSnapshotInterval(0);
    canvas.setSnapshotLimit(~quint64(0));
    canvas.startSnapshot();
    timed(state, [&] { canvas.processFrame(frame.data(), kWidth, kHeight, false, true); });
    state.counters["vs_jpegenc"] = state.counters["vs_memcpy"] * s_memcpySeconds / s_jpegencSeconds;
}

double measureJpegenc()
{
    GstHarness *harness = gst_harness_new_parse("jpegenc");
    gst_harness_set_src_caps_str(harness, "video/x-raw,format=BGRx,width=1920,height=1080,framerate=25/1");
    std::vector<uchar> pixels = makeFrame();
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, kFrameBytes, nullptr);
    gst_buffer_fill(buffer, 0, pixels.data(), kFrameBytes);
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        gst_harness_push(harness, gst_buffer_ref(buffer));
        gst_buffer_unref(gst_harness_pull(harness));
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    gst_buffer_unref(buffer);
    gst_harness_teardown(harness);
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void registerAll()
{
    benchmark::RegisterBenchmark("memcpy_frame", memcpyFrame);
    const std::vector<std::pair<const char *, View>> views = {
        { "canvas/plain", {} },
        { "canvas/rotate90_best_fit", { 0, 0, 1, 0 } },
        { "canvas/zoom2", { 0, 0, 0, 1 } },
        { "canvas/effect_bw", { Effects::BlackAndWhite, 0, 0, 0 } },
        { "canvas/effect_negative", { Effects::Negative, 0, 0, 0 } },
        { "canvas/effect_mosaic", { Effects::Mosaic, 0, 0, 0 } },
        { "canvas/mask_circle", { 0, Effects::CircleSpotlight, 0, 0 } },
        { "canvas/mask_rectangle", { 0, Effects::RectangleSpotlight, 0, 0 } },
        { "canvas/mask_left", { 0, Effects::LeftCurtain, 0, 0 } },
        { "canvas/mask_top", { 0, Effects::TopCurtain, 0, 0 } },
        { "canvas/drawing_burnt_in", { 0, 0, 0, 0, true } },
        { "canvas/all_together", { Effects::Mosaic, Effects::CircleSpotlight, 1, 1, true } },
    };
    for (const auto &[name, view] : views)
        benchmark::RegisterBenchmark(name, canvasFrame, view)->Unit(benchmark::kMillisecond);
    // videoflip's "method" property is deprecated and no longer turns the
    // picture in GStreamer 1.22; "video-direction=90r" is the same clockwise turn.
    benchmark::RegisterBenchmark("gstreamer/videoflip_clockwise", gstreamerElement, "videoflip video-direction=90r",
                                 false)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("canvas/snapshot_every_frame", canvasSnapshot)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gstreamer/jpegenc", gstreamerElement, "jpegenc", false)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gstreamer/videobalance_saturation0", gstreamerElement,
                                 "videobalance saturation=0", true)
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        s_memcpySeconds = measureMemcpy();
        s_jpegencSeconds = measureJpegenc();
        registerAll();
    });
}
