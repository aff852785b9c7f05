// Per-frame cost of the canvas pipeline on BGRx frames of 1920 x 1080 and
// 3840 x 2160, as a streaming thread sees it (ms_per_frame, a median): each
// frame handed over as the frame grabber hands a camera's buffer, for the
// preview and (the _recording rows) with the picture written into it. Each
// figure is also given as a multiple of a memcpy of the same frame
// (vs_memcpy) and, where a GStreamer element does comparable work, of that
// element on the same frame (vs_videoflip, vs_videobalance). The references
// run in the same iterations, in short runs alternating with the canvas, and
// the ratios are of medians per frame: timings on a shared machine drift,
// and alternating keeps all of them under the same load.
#include "Effects.h"
#include "ImageCanvas.h"
#include "VectorPaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWindow>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct FrameSize
{
    const char *name;
    int width;
    int height;
    size_t bytes() const { return size_t(width) * size_t(height) * 4; }
};
constexpr FrameSize kSizes[] = { { "1080p", 1920, 1080 }, { "4k", 3840, 2160 } };

double s_memcpySeconds[2] = {}; // one frame of each size, measured before the benchmarks
double s_jpegencSeconds = 0;    // jpegenc encoding one 1080p frame, likewise

std::vector<uchar> makeFrame(const FrameSize &size)
{
    std::vector<uchar> frame(size.bytes());
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uchar((i * 2654435761u) >> 24);
    return frame;
}

// A frame as the frame grabber hands a camera's buffer to the canvas.
HandedFrame handOver(std::vector<uchar> &frame, const FrameSize &size, bool pictureGoesOn)
{
    HandedFrame handed;
    handed.pixels = frame.data();
    handed.width = size.width;
    handed.height = size.height;
    handed.bytesPerLine = qsizetype(size.width) * 4;
    handed.pictureGoesOn = pictureGoesOn;
    return handed;
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.empty() ? 0 : runs[runs.size() / 2];
}

template<typename Body>
double seconds(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double measureMemcpy(const FrameSize &size)
{
    std::vector<uchar> from = makeFrame(size);
    std::vector<uchar> to(size.bytes());
    std::vector<double> runs;
    for (int i = 0; i < 50; ++i)
        runs.push_back(seconds([&] { std::memcpy(to.data(), from.data(), size.bytes()); }));
    return median(runs);
}

// Times the body per iteration and reports it against the memcpy.
template<typename Body>
void timed(benchmark::State &state, int size, Body body)
{
    double total = 0;
    for (auto _ : state)
        total += seconds(body);
    state.counters["vs_memcpy"] = total / double(state.iterations()) / s_memcpySeconds[size];
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSizes[size].bytes()));
}

// A GStreamer element fed the same frame again and again. An in-place
// element gets back the buffer it gave out, so that it is writable without
// a copy; any other element reads the same input buffer each time and its
// output is dropped.
class Element
{
public:
    Element(const char *description, bool inPlace, const FrameSize &size, const std::vector<uchar> &pixels)
        : m_harness(gst_harness_new_parse(description))
        , m_inPlace(inPlace)
    {
        const std::string caps = "video/x-raw,format=BGRx,width=" + std::to_string(size.width)
                + ",height=" + std::to_string(size.height) + ",framerate=25/1";
        gst_harness_set_src_caps_str(m_harness, caps.c_str());
        m_buffer = gst_buffer_new_allocate(nullptr, pixels.size(), nullptr);
        gst_buffer_fill(m_buffer, 0, pixels.data(), pixels.size());
    }
    ~Element()
    {
        gst_buffer_unref(m_buffer);
        gst_harness_teardown(m_harness);
    }
    void run()
    {
        if (m_inPlace) {
            gst_harness_push(m_harness, m_buffer);
            m_buffer = gst_harness_pull(m_harness);
        } else {
            gst_harness_push(m_harness, gst_buffer_ref(m_buffer));
            gst_buffer_unref(gst_harness_pull(m_harness));
        }
    }

private:
    GstHarness *m_harness;
    GstBuffer *m_buffer;
    bool m_inPlace;
};

void memcpyFrame(benchmark::State &state, int size)
{
    std::vector<uchar> from = makeFrame(kSizes[size]);
    std::vector<uchar> to(kSizes[size].bytes());
    timed(state, size, [&] { std::memcpy(to.data(), from.data(), kSizes[size].bytes()); });
}

struct View
{
    int effect = 0;
    int mask = 0;
    int turns = 0;
    int zoomSteps = 0;
    bool drawing = false;
    bool recording = false; // the picture goes on in the frame, as to a recording
    bool mirrored = false;  // left to right, as shown
    bool flipped = false;   // top to bottom, as shown
};

// A GStreamer element that does comparable work on the same frames.
struct Peer
{
    const char *counter = nullptr; // vs_<name>
    const char *description = nullptr;
    bool inPlace = false;
};

// A freehand stroke across the canvas, so that the layer is burnt into frames.
void drawStroke(ImageCanvas &canvas)
{
    canvas.resize(1920, 1080);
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

void canvasFrame(benchmark::State &state, int size, View view, Peer peer)
{
    const FrameSize &frameSize = kSizes[size];
    ImageCanvas canvas;
    std::vector<uchar> frame = makeFrame(frameSize);
    const HandedFrame handed = handOver(frame, frameSize, view.recording);
    auto feed = [&] { canvas.processFrame(handed); };
    feed();
    for (int i = 0; i < view.turns; ++i)
        canvas.rotate();
    for (int i = 0; i < view.zoomSteps; ++i)
        canvas.zoomIn();
    canvas.setMirrored(view.mirrored);
    canvas.setFlipped(view.flipped);
    canvas.state().setEffect(view.effect);
    canvas.state().setMask(view.mask);
    if (view.drawing)
        drawStroke(canvas);
    // Each iteration runs a few frames through the canvas, then as many
    // memcpys of the frame and as many runs of the element, each warm, so
    // that all see the same drift of a shared machine.
    constexpr int kBlock = 8;
    std::vector<uchar> copy(frameSize.bytes());
    std::optional<Element> element;
    if (peer.description)
        element.emplace(peer.description, peer.inPlace, frameSize, frame);
    std::vector<double> ours;
    std::vector<double> memcpys;
    std::vector<double> theirs;
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i)
            ours.push_back(seconds(feed));
        for (int i = 0; i < kBlock; ++i)
            memcpys.push_back(seconds([&] { std::memcpy(copy.data(), frame.data(), copy.size()); }));
        for (int i = 0; element && i < kBlock; ++i)
            theirs.push_back(seconds([&] { element->run(); }));
    }
    state.counters["ms_per_frame"] = median(ours) * 1e3;
    state.counters["vs_memcpy"] = median(ours) / median(memcpys);
    if (element)
        state.counters[std::string("vs_") + peer.counter] = median(ours) / median(theirs);
}

void gstreamerElement(benchmark::State &state, int size, const char *description, bool inPlace)
{
    std::vector<uchar> pixels = makeFrame(kSizes[size]);
    Element element(description, inPlace, kSizes[size], pixels);
    timed(state, size, [&] { element.run(); });
}

// One snapshot written on every frame (continuous, interval 0), the frame
// waiting for its file: the figure against jpegenc encoding the same frame.
// With streamingOnly the frame does not wait: what the streaming thread
// pays while the writer works on a thread of its own.
void canvasSnapshot(benchmark::State &state, bool streamingOnly)
{
    QTemporaryDir folder;
    ImageCanvas canvas;
    std::vector<uchar> frame = makeFrame(kSizes[0]);
    canvas.setSnapshotPath(folder.path());
    canvas.setSnapshotMode(1);
    canvas.setSnapshotInterval(0);
    canvas.setSnapshotLimit(~quint64(0));
    canvas.startSnapshot();
    timed(state, 0, [&] {
        canvas.processFrame(frame.data(), kSizes[0].width, kSizes[0].height, false, true);
        if (!streamingOnly)
            canvas.finishSnapshots();
    });
    if (!streamingOnly)
        state.counters["vs_jpegenc"] = state.counters["vs_memcpy"] * s_memcpySeconds[0] / s_jpegencSeconds;
    canvas.finishSnapshots();
}

// What the GUI thread pays to paint a frame into the view: a 4K frame (and
// a 1080p one) handed to a canvas of 1920 x 1080, each paint after a new
// frame, against QPainter drawing the same picture into an image of that
// size (the work Qt does for any widget showing it). ms_per_paint is the
// median, longest_ms the longest paint.
void canvasPaint(benchmark::State &state, int size)
{
    const FrameSize &frameSize = kSizes[size];
    ImageCanvas canvas;
    canvas.resize(1920, 1080);
    canvas.show();
    // Painted only once the window is exposed.
    QElapsedTimer exposing;
    exposing.start();
    while (!(canvas.windowHandle() && canvas.windowHandle()->isExposed()) && exposing.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::vector<uchar> frame = makeFrame(frameSize);
    const HandedFrame handed = handOver(frame, frameSize, false);
    canvas.processFrame(handed);
    canvas.repaint(); // the first paint makes the window's buffers
    const QImage picture = canvas.currentImage();
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    const QSize fitted = picture.size().scaled(canvas.size() - QSize(4, 4), Qt::KeepAspectRatio);
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state) {
        canvas.processFrame(handed);
        ours.push_back(seconds([&] { canvas.repaint(); }));
        theirs.push_back(seconds([&] {
            QPainter painter(&target);
            painter.drawImage(QRect(QPoint(2, 2), fitted), picture);
        }));
    }
    state.counters["ms_per_paint"] = median(ours) * 1e3;
    state.counters["longest_ms"] = *std::max_element(ours.begin(), ours.end()) * 1e3;
    state.counters["vs_qpainter"] = median(ours) / median(theirs);
}

double measureJpegenc()
{
    std::vector<uchar> pixels = makeFrame(kSizes[0]);
    Element element("jpegenc", false, kSizes[0], pixels);
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i)
        runs.push_back(seconds([&] { element.run(); }));
    return median(runs);
}

void registerAll()
{
    // videoflip's "method" property is deprecated and no longer turns the
    // picture in GStreamer 1.22; "video-direction=90r" is the same clockwise turn.
    const Peer videoflip{ "videoflip", "videoflip video-direction=90r", false };
    const Peer videobalance{ "videobalance", "videobalance saturation=0", true };
    const Peer mirror{ "videoflip", "videoflip video-direction=horiz", false };
    const Peer flip{ "videoflip", "videoflip video-direction=vert", false };
    const std::vector<std::tuple<const char *, View, Peer>> views = {
        { "plain", {}, {} },
        { "rotate90_best_fit", { 0, 0, 1, 0 }, videoflip },
        { "mirror", { 0, 0, 0, 0, false, false, true }, mirror },
        { "flip", { 0, 0, 0, 0, false, false, false, true }, flip },
        { "mirror_rotate90_best_fit", { 0, 0, 1, 0, false, false, true }, videoflip },
        { "zoom2", { 0, 0, 0, 1 }, {} },
        { "effect_bw", { Effects::BlackAndWhite, 0, 0, 0 }, videobalance },
        { "effect_negative", { Effects::Negative, 0, 0, 0 }, {} },
        { "effect_mosaic", { Effects::Mosaic, 0, 0, 0 }, {} },
        { "mask_circle", { 0, Effects::CircleSpotlight, 0, 0 }, {} },
        { "mask_rectangle", { 0, Effects::RectangleSpotlight, 0, 0 }, {} },
        { "mask_left", { 0, Effects::LeftCurtain, 0, 0 }, {} },
        { "mask_top", { 0, Effects::TopCurtain, 0, 0 }, {} },
        { "drawing_burnt_in", { 0, 0, 0, 0, true }, {} },
        { "all_together", { Effects::Mosaic, Effects::CircleSpotlight, 1, 1, true }, {} },
        { "plain_recording", { 0, 0, 0, 0, false, true }, {} },
        { "effect_negative_recording", { Effects::Negative, 0, 0, 0, false, true }, {} },
    };
    for (int size = 0; size < 2; ++size) {
        const std::string suffix = std::string("/") + kSizes[size].name;
        benchmark::RegisterBenchmark(("memcpy_frame" + suffix).c_str(), memcpyFrame, size);
        for (const auto &[name, view, peer] : views)
            benchmark::RegisterBenchmark(("canvas/" + std::string(name) + suffix).c_str(), canvasFrame, size, view, peer)
                    ->Unit(benchmark::kMillisecond);
        for (const Peer &peer : { videoflip, videobalance, mirror, flip })
            benchmark::RegisterBenchmark(("gstreamer/" + std::string(peer.description) + suffix).c_str(),
                                         gstreamerElement, size, peer.description, peer.inPlace)
                    ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("canvas/snapshot_every_frame/1080p", canvasSnapshot, false)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("canvas/snapshot_every_frame_streaming_thread/1080p", canvasSnapshot, true)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gstreamer/jpegenc/1080p", gstreamerElement, 0, "jpegenc", false)
            ->Unit(benchmark::kMillisecond);
    for (int size = 0; size < 2; ++size)
        benchmark::RegisterBenchmark((std::string("paint_into_view/") + kSizes[size].name).c_str(), canvasPaint, size)
                ->Iterations(100)
                ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        // Intake, write-back, the turn, the fit, the drawings, the effects and
        // the masks all run the same version of their loops.
        benchmark::AddCustomContext("pixel loops", FrameOps::vectorPath());
        for (int size = 0; size < 2; ++size)
            s_memcpySeconds[size] = measureMemcpy(kSizes[size]);
        s_jpegencSeconds = measureJpegenc();
        registerAll();
    });
}
