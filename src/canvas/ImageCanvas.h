#pragma once

#include "FrameOps.h"
#include "ICaptureCB.h"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// The view of every mode and the pipeline that every picture passes: freeze,
// rotation, the annotation layer, the colour effect, the zoom and pan crop,
// the mask, fitting back to the frame size, the snapshot. The processed
// picture is written back into the caller's frame (so that a recording holds
// what is shown) and painted, scaled to fit.
//
// Coordinate spaces: the frame (as delivered), the rotated frame (turned by
// rotation quarter turns), magnified pixels (the rotated frame times zoom,
// where the view offset lives), the display image (the processed picture,
// frame-sized) and the widget.
//
// Threads: processFrame() runs on a streaming thread for the live and film
// canvases and on the GUI thread for still pictures; everything else runs on
// the GUI thread. One mutex guards the images, the frame size and the view
// state; the pipeline holds it for a whole run.
class ImageCanvas : public QWidget, public ICaptureCB
{
    Q_OBJECT

public:
    explicit ImageCanvas(QWidget *parent = nullptr);
    ~ImageCanvas() override;

    using ICaptureCB::processFrame;
    void processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                      bool fourBytesPerPixel) override;
    void processImage(const QImage &image) override;
    void startAutoRefresh() override;
    void stopAutoRefresh() override;

    // Magnification steps: the minimum (best fit), then whole numbers up to 6.
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // A quarter turn clockwise / counter-clockwise; drawings turn with the picture.
    void rotate();
    void rotateRev();
    // Moves the view window; x, y in magnified pixels, clamped to the picture.
    void setViewOffset(int x, int y);
    void setWhiteboard(bool whiteboard);

    // The last processed picture (for printing).
    QImage currentImage() const;
    // A widget point in display-image pixels; (0, 0) while there is no picture.
    QPoint widgetToFrame(const QPoint &point) const;

    // View state, read under the mutex.
    double zoom() const;
    double minimumZoom() const;
    int rotation() const;
    QPoint viewOffset() const;
    QSize frameSize() const;
    bool isAutoRefreshing() const { return m_refreshTimer.isActive(); }

    // Written directly by the main window and the pickers; each pipeline run
    // reads them once. Effect and mask ids: see Effects.
    std::atomic<int> effect{ 0 };
    std::atomic<int> mask{ 0 };
    // While set, new frames are dropped and the stored frame is processed instead.
    std::atomic<bool> frozen{ false };

public Q_SLOTS:
    // Re-runs the pipeline on the stored frame (every 40 ms while no frames come).
    void autoRefresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    // A repaint asked for on a streaming thread, run on the GUI thread.
    void repaintRequested();

private:
    // The functions below expect m_mutex to be held.
    QSize rotatedSize() const;
    double minimumZoomLocked() const;
    // The centre of the view, in rotated-frame pixels.
    QPointF viewCentre() const;
    // Magnification max(z, minimum) around a centre in rotated-frame pixels.
    void setZoom(const QPointF &centre, int z);
    void setViewOffsetLocked(int x, int y);
    void turn(int quarterTurns);
    // Writes the processed picture into the caller's frame, in its size and layout.
    void writeBack(const QImage &result, uchar *pixels, int width, int height, qsizetype bytesPerLine,
                   bool bottomUp, bool fourBytesPerPixel);
    // Asks for a repaint; from a streaming thread through the GUI thread's queue.
    void requestRepaint();

    mutable std::mutex m_mutex;
    QImage m_sourceFrame;      // the last input frame, upright; kept while frozen
    QImage m_printImage;       // the last processed picture
    QImage m_displayImage;     // the same, painted and used for mouse mapping
    QImage m_annotationLayer;  // ARGB32_Premultiplied, frame-sized
    bool m_layerDirty = false; // the layer holds drawings to burn into each frame
    int m_frameWidth = -1;     // size of the last input frame before rotation
    int m_frameHeight = -1;
    int m_rotation = 0;        // quarter turns clockwise, 0..3
    double m_zoom = 1.0;       // magnification of the rotated frame
    int m_viewOffsetX = 0;     // top-left of the view window, magnified pixels
    int m_viewOffsetY = 0;
    bool m_whiteboard = false;
    ImagePool m_pool;

    QTimer m_refreshTimer;
    std::vector<uchar> m_stillBuffer; // processImage()'s packed copy, GUI thread only
    std::thread::id m_guiThread;
    std::atomic<bool> m_repaintPending{ false };
};
