#pragma once

#include "CanvasTools.h"
#include "FramePipeline.h"
#include "ICaptureCB.h"
#include "SnapshotSchedule.h"
#include "SnapshotWriter.h"
#include "TextBox.h"
#include "ViewGeometry.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

// The view of every mode. Every picture passes its FramePipeline (freeze,
// rotation, the drawings, the colour effect, the zoom and pan crop, the mask,
// fitting back to the frame size; the result written back into the caller's
// frame, so that a recording holds what is shown); the canvas shows the
// result scaled to fit, hands it to its SnapshotWriter when a snapshot is
// due, and passes the pointer to the current drawing tool (CanvasTools).
//
// Coordinate spaces: see ViewGeometry.
//
// Threads: processFrame() runs on a streaming thread (the live camera, a
// film); still pictures come through processImage() on the GUI thread, as
// does everything else; snapshot files are written on the writer's own
// thread. One mutex guards the pipeline (images, layer, view) and the
// snapshot schedule; a pipeline run holds it throughout.
class OSDProcessor;

class ImageCanvas : public QWidget, public ICaptureCB, private ToolHost
{
    Q_OBJECT

public:
    // Drawing tools.
    enum Tool {
        Hand = CanvasTool::Hand,
        Freehand = CanvasTool::Freehand,
        Line = CanvasTool::Line,
        Arrow = CanvasTool::Arrow,
        Rectangle = CanvasTool::Rectangle,
        Circle = CanvasTool::Circle,
        Triangle = CanvasTool::Triangle,
        Eraser = CanvasTool::Eraser,
        Clip = CanvasTool::Clip,
        Text = CanvasTool::Text
    };

    explicit ImageCanvas(QWidget *parent = nullptr);
    ~ImageCanvas() override;

    using ICaptureCB::processFrame;
    void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override;
    // A handed frame is held, not copied, while no step changes it; the
    // canvas holds at most one and copies what it must keep longer.
    void processFrame(const HandedFrame &frame) override;
    void releaseFrames() override;
    void processImage(const QImage &image) override;
    void startAutoRefresh() override;
    // The picture a canvas shows before any other (and the live view without a camera).
    void showStartUpPicture();
    // The picture came from a source's frames (a camera, a film), not from
    // a still picture.
    bool showsFrames() const { return m_showsFrames.load(); }
    void stopAutoRefresh() override;

    // Magnification steps: the minimum (best fit), then whole numbers up to 6.
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // A quarter turn clockwise / counter-clockwise; drawings turn with the picture.
    void rotate();
    void rotateRev();
    // The picture as shown mirrored left to right / flipped top to bottom,
    // and back; drawings go over with the picture.
    void setMirrored(bool mirrored);
    void setFlipped(bool flipped);
    bool isMirrored() const { return m_mirrored; }
    bool isFlipped() const { return m_flipped; }
    // Moves the view window; x, y in magnified pixels, clamped to the picture.
    void setViewOffset(int x, int y);
    // A curtain over the view: the screen shows black, the picture goes on
    // being made (snapshots, recordings and print keep it). GUI thread.
    void setCurtain(bool closed)
    {
        m_curtain = closed;
        update();
    }
    bool hasCurtain() const { return m_curtain; }
    void setWhiteboard(bool whiteboard)
    {
        locked([&] { m_whiteboard = whiteboard, m_stale = true; });
    }
    // Drawings stay when the picture changes size (the live camera rebuilt
    // for a recording, the start-up picture while the camera is away),
    // scaled with it; elsewhere a picture of another size starts a new layer.
    void setKeepDrawings(bool keep)
    {
        locked([&] { m_pipeline.keepDrawings = keep; });
    }

    // The last processed picture (for printing).
    QImage currentImage() const
    {
        return locked([this] { return m_pipeline.isHandedFrame(m_printImage) ? m_pipeline.copyOf(m_printImage) : m_printImage; });
    }
    // A widget point in display-image pixels; (0, 0) while there is no picture.
    QPoint widgetToFrame(const QPoint &point) const
    {
        return locked([&] { return widgetToFrameLocked(point); });
    }

    // The drawing tool; any tool but the text tool first draws in pending text.
    void setTool(int tool);
    int tool() const { return m_state.tool(); }
    // Clears every drawing.
    void eraseAll();
    // A blank 1280 x 720 page of a colour as the picture (the whiteboard).
    void fillBackground(const QColor &color);
    // Text style: applied to what is typed next in the text box.
    void setTextColor(const QColor &color) { m_textBox->setColor(color); }
    void setTextFont(const QString &family) { m_textBox->setFamily(family); }
    void setTextSize(int points) { m_textBox->setSize(points); }
    QColor textColor() const { return m_textBox->color(); }
    QString textFamily() const { return m_textBox->family(); }
    int textSize() const { return m_textBox->size(); }
    // The clip selection being dragged, display-image pixels, corners
    // inclusive; the null rectangle (0, 0)-(-1, -1) when there is none.
    QRect clipSelection() const
    {
        return locked([this] { return m_clipSelection; });
    }
    // The same in widget pixels, for the on-screen display.
    QRectF clipSelectionRect() const
    {
        return locked([this] { return clipSelectionRectLocked(); });
    }
    // A copy of the drawing layer (rotated-frame pixels).
    QImage annotationLayer() const
    {
        return locked([this] { return m_pipeline.layer.copy(); });
    }

    // The snapshot writer: the next processed picture (single mode 0), or one
    // every interval seconds (continuous mode 1), as "yyyy-MM-dd_hh-mm-ss.jpg"
    // in the folder. Written by the main window before startSnapshot().
    void setSnapshotPath(const QString &folder)
    {
        locked([&] { m_snapshots.folder = folder; });
    }
    void setSnapshotMode(int mode)
    {
        locked([&] { m_snapshots.mode = mode; });
    }
    void setSnapshotInterval(quint64 seconds)
    {
        locked([&] { m_snapshots.interval = seconds; });
    }
    void setSnapshotLimit(quint64 seconds)
    {
        locked([&] { m_snapshots.limit = seconds; });
    }
    // Arms the writer when the folder exists (an empty or blank name is no
    // folder); the clock restarts.
    void startSnapshot()
    {
        locked([this] { m_snapshots.start(); });
    }
    void stopSnapshot()
    {
        locked([this] { m_snapshots.stop(); });
    }
    bool isSnapshotArmed() const
    {
        return locked([this] { return m_snapshots.isArmed(); });
    }
    // The writer's clocks: elapsed milliseconds and the wall clock that names
    // the files (tests inject their own).
    void setSnapshotClocks(std::function<qint64()> elapsed, std::function<QDateTime()> now)
    {
        locked([&] { m_snapshots.elapsed = std::move(elapsed), m_snapshots.now = std::move(now); });
    }
    // The files are written on a thread of their own; this waits for those
    // due so far and shows their notices (tests).
    void finishSnapshots();
    SnapshotWriter &snapshotWriter() { return *m_snapshotWriter; }

    // View state, read under the mutex.
    double zoom() const
    {
        return locked([this] { return m_pipeline.view.zoom; });
    }
    double minimumZoom() const
    {
        return locked([this] { return m_pipeline.view.minimumZoom(); });
    }
    int rotation() const
    {
        return locked([this] { return m_pipeline.view.rotation; });
    }
    QPoint viewOffset() const
    {
        return locked([this] { return QPoint(m_pipeline.view.offsetX, m_pipeline.view.offsetY); });
    }
    QSize frameSize() const
    {
        return locked([this] { return m_pipeline.view.frameSize(); });
    }
    bool isAutoRefreshing() const { return m_refreshTimer.isActive(); }
    // How many pictures the pipeline has produced (diagnostics).
    quint64 processedCount() const
    {
        return locked([this] { return m_processedCount; });
    }

    // The tool, the effect, the mask, the freeze and the stroke style; the
    // canvas follows their changes, as do its display, the panel and the pickers.
    CanvasState &state() { return m_state; }
    const CanvasState &state() const { return m_state; }

    // The canvas's on-screen display, set by its owner; none is fine.
    OSDProcessor *osd = nullptr;

Q_SIGNALS:
    // A clipped region is on the clipboard.
    void clipDone();
    // A continuous snapshot series stopped by itself (its disk almost full).
    void snapshotSeriesStopped();

public Q_SLOTS:
    // Every 40 ms while no frames come: re-runs the pipeline on the stored
    // frame when anything it depends on has changed.
    void autoRefresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private Q_SLOTS:
    // A repaint asked for on a streaming thread, run on the GUI thread.
    void repaintRequested();
    // What became of a snapshot: its notice, and the end of a series that
    // ran out of room.
    void snapshotDone(const SnapshotWriter::Result &result);
    void toolChanged(int tool);
    void markStale();

private:
    // Runs read (or a change) with m_mutex held.
    template<typename Read>
    std::invoke_result_t<Read> locked(Read read) const
    {
        std::lock_guard lock(m_mutex);
        return read();
    }
    // Changes the view with m_mutex held; a change that answers false
    // changed nothing. The picture follows at the next pipeline run.
    template<typename Change>
    void changeView(Change change)
    {
        {
            std::lock_guard lock(m_mutex);
            if constexpr (std::is_same_v<decltype(change()), bool>) {
                if (!change())
                    return;
            } else {
                change();
            }
            m_stale = true;
        }
        update();
    }

    // The functions below expect m_mutex to be held.
    // Runs the pipeline on the stored frame; writes the result back when asked.
    void runPipelineLocked(const FramePipeline::FrameBuffer *writeBackTo);
    // The picture shown, fitted to the view where it is larger.
    void fitToViewLocked();
    // Asks for a repaint; from a streaming thread through the GUI thread's queue.
    void requestRepaint();
    // A display-image point in layer pixels (turned frame, margins of a
    // turned frame below magnification 1 taken off).
    QPoint layerPoint(const QPoint &displayPoint) const;
    // Where the display image is painted: its scale and its rectangle in
    // widget pixels. Needs a display image.
    using Placement = ViewGeometry::Placement;
    // What the drawing tools work on (the mutex held).
    QImage &layer() override { return m_pipeline.layer; }
    void layerDrawn(bool addsDrawings) override { m_pipeline.layerDrawn(addsDrawings); }
    QPoint toLayer(const QPoint &displayPoint) const override { return layerPoint(displayPoint); }
    ViewGeometry &view() override { return m_pipeline.view; }
    QRect &selection() override { return m_clipSelection; }
    QImage copyOfShown(const QRect &rect) const override { return m_pipeline.copyOf(m_displayImage, rect); }
    StrokeStyle strokeStyle() const override { return m_state.strokeStyle(); }

    // The view shows the picture at least a pixel high and wide (or there is
    // no picture to show).
    bool viewHasAreaLocked() const;
    Placement placement() const;
    QPoint widgetToFrameLocked(const QPoint &point) const;
    QRectF clipSelectionRectLocked() const;
    void commitText();
    void editText(const QPoint &widgetPoint);

    mutable std::mutex m_mutex;
    FramePipeline m_pipeline;
    QImage m_printImage;       // the last processed picture
    QImage m_displayImage;     // the same, painted and used for mouse mapping
    QImage m_viewImage;        // the same fitted to the view, when it is larger; else null
    QSize m_viewSize;          // the widget's size while it is shown, for the streaming thread
    ImagePool m_viewPool;
    bool m_whiteboard = false;
    bool m_curtain = false;
    // What the mirror and flip toggles show (GUI thread).
    bool m_mirrored = false;
    bool m_flipped = false;

    CanvasState m_state;
    // Drawing (GUI thread; the layer under the mutex).
    std::unique_ptr<CanvasTool> m_currentTool;
    QRect m_clipSelection{ QPoint(0, 0), QPoint(-1, -1) };
    QPoint m_textAnchor;            // layer pixels
    std::unique_ptr<TextBox> m_textBox;

    SnapshotSchedule m_snapshots; // under the mutex

    // Anything that changes the picture or the view marks the last run stale.
    bool m_stale = true;
    quint64 m_processedCount = 0;

    SnapshotWriter *m_snapshotWriter;

    QTimer m_refreshTimer;
    std::thread::id m_guiThread;
    std::atomic<bool> m_repaintPending{ false };
    std::atomic<bool> m_showsFrames{ false };
};
