#include "ImageCanvas.h"

#include "OSDProcessor.h"
#include "SkinImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

ImageCanvas::ImageCanvas(QWidget *parent)
    : QWidget(parent)
    , m_currentTool(CanvasTool::make(Hand))
    , m_snapshotWriter(new SnapshotWriter(this))
    , m_guiThread(std::this_thread::get_id())
{
    setFont(QFont(QStringLiteral("Arial"), 18));
    m_textBox = std::make_unique<TextBox>(this);
    showStartUpPicture();
    m_refreshTimer.setInterval(40);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ImageCanvas::autoRefresh);
    connect(m_snapshotWriter, &SnapshotWriter::finished, this, &ImageCanvas::snapshotDone);
    connect(&m_state, &CanvasState::toolChanged, this, &ImageCanvas::toolChanged);
    connect(&m_state, &CanvasState::effectChanged, this, &ImageCanvas::markStale);
    connect(&m_state, &CanvasState::maskChanged, this, &ImageCanvas::markStale);
    connect(&m_state, &CanvasState::frozenChanged, this, &ImageCanvas::markStale);
}

ImageCanvas::~ImageCanvas() = default;

void ImageCanvas::processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                               bool fourBytesPerPixel)
{
    const bool frozenNow = m_state.isFrozen();
    bool shown = false; // a hidden canvas is painted when it is shown, not woken for every frame
    {
        std::lock_guard lock(m_mutex);
        // The new frame, or the stored frame while frozen.
        bool tookFrame = false;
        if (!frozenNow || m_pipeline.source.isNull())
            tookFrame = m_pipeline.intake(pixels, width, height, bytesPerLine, bottomUp, fourBytesPerPixel);
        const bool hasFrame = pixels != nullptr && width > 0 && height > 0;
        if (hasFrame)
            m_showsFrames = true;
        const FramePipeline::FrameBuffer frame{ pixels,   width,    height,   bytesPerLine,
                                                bottomUp, fourBytesPerPixel, tookFrame };
        runPipelineLocked(hasFrame ? &frame : nullptr);
        shown = !m_viewSize.isEmpty();
    }
    if (shown)
        requestRepaint();
}

void ImageCanvas::processFrame(const HandedFrame &frame)
{
    const bool frozenNow = m_state.isFrozen();
    bool shown = false;
    {
        std::lock_guard lock(m_mutex);
        // The last picture lets go of the previous frame before the next is
        // held: never two of the camera's buffers.
        m_displayImage = QImage();
        m_printImage = QImage();
        bool tookFrame = false;
        if (!frozenNow || m_pipeline.source.isNull())
            tookFrame = m_pipeline.hold(frame);
        else
            m_pipeline.keepOwnCopy(); // a frozen picture is a copy: the camera gets its buffer back
        m_showsFrames = true;
        const bool hasFrame = frame.pixels != nullptr && frame.width > 0 && frame.height > 0;
        const FramePipeline::FrameBuffer buffer{ frame.pixels, frame.width, frame.height, frame.bytesPerLine,
                                                 false,        true,        tookFrame };
        runPipelineLocked(hasFrame && frame.pictureGoesOn ? &buffer : nullptr);
        m_pipeline.handedFrameGone();
        shown = !m_viewSize.isEmpty();
    }
    if (shown)
        requestRepaint();
}

void ImageCanvas::releaseFrames()
{
    std::lock_guard lock(m_mutex);
    if (!m_pipeline.holdsHandedFrame())
        return;
    const bool shown = m_pipeline.isHandedFrame(m_displayImage);
    const bool printed = m_pipeline.isHandedFrame(m_printImage);
    m_pipeline.keepOwnCopy();
    if (shown)
        m_displayImage = m_pipeline.source;
    if (printed)
        m_printImage = m_pipeline.source;
}

// The pipeline on the stored frame, then the snapshot step. The mutex is held.
void ImageCanvas::runPipelineLocked(const FramePipeline::FrameBuffer *writeBackTo)
{
    ++m_processedCount;
    const QImage result = m_pipeline.run(m_state.effect(), m_state.mask(), writeBackTo);
    if (!result.isNull()) {
        if (std::optional<SnapshotWriter::Shot> shot = m_snapshots.due(result)) {
            // The writer may still hold it when the camera needs its buffer back.
            if (m_pipeline.isHandedFrame(shot->picture))
                shot->picture = m_pipeline.copyOf(shot->picture);
            m_snapshotWriter->post(std::move(*shot));
        }
    }
    m_printImage = result;
    m_displayImage = result;
    fitToViewLocked();
    m_stale = false;
}

// A picture larger than the view is fitted to it where it was made, so that
// painting it is a plain copy: scaled while painting, a 4K frame held the
// GUI thread for 7 to 11 ms, longer than the scaling takes here.
void ImageCanvas::fitToViewLocked()
{
    m_viewImage = QImage();
    const QImage::Format format = m_displayImage.format();
    if (m_displayImage.isNull() || m_viewSize.isEmpty()
        || (format != QImage::Format_ARGB32 && format != QImage::Format_RGB888))
        return;
    const QSize fitted = ViewGeometry::place(m_viewSize, m_displayImage.size()).target.size();
    if (fitted.isEmpty() || (fitted.width() >= m_displayImage.width() && fitted.height() >= m_displayImage.height()))
        return;
    m_viewPool.release();
    QImage &view = m_viewPool.acquire(fitted, format);
    FrameOps::scale(m_displayImage, m_displayImage.rect(), view, view.rect());
    m_viewImage = view;
}

// A still picture is kept as it is (shared, never written to): nothing is
// copied in and nothing written back.
void ImageCanvas::processImage(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    {
        std::lock_guard lock(m_mutex);
        if (!m_state.isFrozen() || m_pipeline.source.isNull()) {
            m_pipeline.store(rgb);
            m_showsFrames = false;
        }
        runPipelineLocked(nullptr);
    }
    requestRepaint();
}

void ImageCanvas::showStartUpPicture()
{
    processImage(SkinImage::load(QStringLiteral(":/icons/Background/MAIN_WINDOWS.png")));
}

void ImageCanvas::startAutoRefresh()
{
    m_refreshTimer.start();
}

void ImageCanvas::stopAutoRefresh()
{
    m_refreshTimer.stop();
}

// The stored frame goes through the pipeline again only when something the
// picture depends on has changed since the last run (or a snapshot waits for
// it); otherwise the display alone is repainted while it shows a timed notice.
void ImageCanvas::autoRefresh()
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        changed = m_stale || m_snapshots.isArmed();
        if (changed)
            runPipelineLocked(nullptr);
    }
    if (changed || (osd && osd->wantsRepaint()))
        requestRepaint();
}

void ImageCanvas::setViewOffset(int x, int y)
{
    changeView([&] { m_pipeline.view.setViewOffset(x, y); });
}

void ImageCanvas::zoomIn()
{
    changeView([this] { return m_pipeline.view.zoomIn(); });
}

void ImageCanvas::zoomOut()
{
    changeView([this] { m_pipeline.view.zoomOut(); });
}

void ImageCanvas::zoomReset()
{
    changeView([this] { m_pipeline.view.zoomReset(); });
}

void ImageCanvas::rotate()
{
    changeView([this] { m_pipeline.turn(1); });
}

void ImageCanvas::rotateRev()
{
    changeView([this] { m_pipeline.turn(3); });
}

void ImageCanvas::setMirrored(bool mirrored)
{
    if (std::exchange(m_mirrored, mirrored) != mirrored)
        changeView([this] { m_pipeline.reflect(true); });
}

void ImageCanvas::setFlipped(bool flipped)
{
    if (std::exchange(m_flipped, flipped) != flipped)
        changeView([this] { m_pipeline.reflect(false); });
}

ImageCanvas::Placement ImageCanvas::placement() const
{
    return ViewGeometry::place(size(), m_displayImage.size());
}

QPoint ImageCanvas::widgetToFrameLocked(const QPoint &point) const
{
    if (m_displayImage.isNull())
        return QPoint();
    return ViewGeometry::widgetToImage(point, placement());
}

bool ImageCanvas::viewHasAreaLocked() const
{
    return m_displayImage.isNull() || !placement().target.isEmpty();
}

void ImageCanvas::requestRepaint()
{
    if (std::this_thread::get_id() == m_guiThread) {
        update();
        return;
    }
    // One request in the queue at a time: a slow GUI thread is not flooded.
    // The queued call is made and run inside Qt, which hands it to the GUI
    // thread: by name, since a call by method pointer allocates its slot
    // object here and frees it there, through locks of Qt's own that
    // ThreadSanitizer cannot follow.
    if (!m_repaintPending.exchange(true))
        QMetaObject::invokeMethod(this, "repaintRequested", Qt::QueuedConnection);
}

void ImageCanvas::repaintRequested()
{
    m_repaintPending = false;
    update();
}

// The pipeline's four-byte pictures hold opaque pixels and, where a view
// shows nothing (outside a turned or moved picture), pixels of all zeros.
// Over the black of the view those are painted as the picture's own
// opaque format, in which they are black: a copy into the window where Qt
// would otherwise blend every pixel (and convert the whole picture first
// when it is scaled). Elsewhere the same bytes are the premultiplied format
// as they stand.
static QImage paintable(const QImage &picture, bool overBlack)
{
    if (picture.format() != QImage::Format_ARGB32)
        return picture;
    return QImage(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                  overBlack ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

void ImageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    OSDProcessor::CanvasView view{ size(), m_state.isFrozen(), QRectF() };
    {
        std::lock_guard lock(m_mutex);
        if (!m_whiteboard)
            painter.fillRect(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)), Qt::black);
        const QRect target = m_displayImage.isNull() ? QRect() : placement().target;
        if (!m_viewImage.isNull() && m_viewImage.size() == target.size())
            painter.drawImage(target.topLeft(), paintable(m_viewImage, !m_whiteboard));
        else if (!m_displayImage.isNull())
            painter.drawImage(target, paintable(m_displayImage, !m_whiteboard));
        const QRect &selection = m_clipSelection;
        if (selection.left() <= selection.right() && selection.top() <= selection.bottom())
            view.clipSelection = clipSelectionRectLocked();
    }
    if (osd)
        osd->paint(&painter, view);
    if (m_curtain)
        painter.fillRect(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)), Qt::black);
    QPen border(QColor(QStringLiteral("#484848")), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
}

void ImageCanvas::showEvent(QShowEvent *event)
{
    locked([this] { m_viewSize = size(); });
    QWidget::showEvent(event);
}

void ImageCanvas::hideEvent(QHideEvent *event)
{
    locked([this] {
        m_viewSize = QSize();
        m_viewImage = QImage();
    });
    QWidget::hideEvent(event);
}

void ImageCanvas::resizeEvent(QResizeEvent *event)
{
    {
        std::lock_guard lock(m_mutex);
        if (isVisible())
            m_viewSize = event->size();
        m_pipeline.view.setZoom(m_pipeline.view.viewCentre(), int(m_pipeline.view.zoom));
        m_stale = true;
    }
    QWidget::resizeEvent(event);
}

// ---- drawing ----------------------------------------------------------------

QPoint ImageCanvas::layerPoint(const QPoint &p) const
{
    return m_pipeline.view.layerPoint(p, m_displayImage.size(), m_pipeline.layer.size());
}

void ImageCanvas::setTool(int tool)
{
    m_state.setTool(tool);
}

void ImageCanvas::toolChanged(int tool)
{
    if (tool != Text)
        commitText();
    std::lock_guard lock(m_mutex);
    m_currentTool = CanvasTool::make(tool);
}

void ImageCanvas::markStale()
{
    std::lock_guard lock(m_mutex);
    m_stale = true;
}

void ImageCanvas::eraseAll()
{
    locked([this] {
        m_pipeline.eraseDrawings();
        m_stale = true;
    });
}

void ImageCanvas::fillBackground(const QColor &color)
{
    QImage page(1280, 720, QImage::Format_RGB888);
    page.fill(color);
    processImage(page);
}

// Draws the text box's contents into the layer at the size it had on screen.
void ImageCanvas::commitText()
{
    if (!m_textBox->isOpen())
        return;
    m_textBox->close();
    std::lock_guard lock(m_mutex);
    if (m_pipeline.layer.isNull() || m_displayImage.isNull() || width() <= 0 || height() <= 0)
        return;
    // Layer pixels per widget pixel: the view shows `zoom` display pixels per
    // layer pixel (as layerPoint maps them), fitted into the widget.
    m_textBox->drawInto(m_pipeline.layer, m_textAnchor, 1.0 / (m_pipeline.view.zoom * placement().scale));
    m_pipeline.layerDrawn(true);
    m_stale = true;
}

QRectF ImageCanvas::clipSelectionRectLocked() const
{
    return m_displayImage.isNull() ? QRectF() : ViewGeometry::imageToWidget(m_clipSelection, placement());
}

void ImageCanvas::mousePressEvent(QMouseEvent *event)
{
    std::lock_guard lock(m_mutex);
    // A view squeezed to nothing (a window manager that ignores the
    // minimum size) maps no pointer: nothing is drawn until it has room again.
    if (!viewHasAreaLocked())
        return;
    m_stale = true;
    m_currentTool->press(*this, widgetToFrameLocked(event->position().toPoint()));
}

void ImageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    std::lock_guard lock(m_mutex);
    if (!viewHasAreaLocked())
        return;
    m_stale = true;
    m_currentTool->move(*this, widgetToFrameLocked(event->position().toPoint()));
}

void ImageCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_state.tool() == Text) {
        editText(event->position().toPoint());
        return;
    }
    QImage clipped;
    {
        std::lock_guard lock(m_mutex);
        clipped = m_currentTool->release(*this);
        if (m_state.tool() == Clip)
            m_stale = true;
    }
    if (!clipped.isNull()) {
        QGuiApplication::clipboard()->setPixmap(QPixmap::fromImage(clipped), QClipboard::Clipboard);
        Q_EMIT clipDone();
    }
}

// A release with the text tool draws in the text being typed, or opens the
// text box where the pointer is.
void ImageCanvas::editText(const QPoint &position)
{
    if (m_textBox->isOpen()) {
        commitText();
        return;
    }
    QPoint p;
    {
        std::lock_guard lock(m_mutex);
        p = widgetToFrameLocked(position);
    }
    m_textBox->open(position, size());
    std::lock_guard lock(m_mutex);
    m_textAnchor = layerPoint(p);
}

// ---- snapshots --------------------------------------------------------------

void ImageCanvas::finishSnapshots()
{
    m_snapshotWriter->finish();
}

void ImageCanvas::snapshotDone(const SnapshotWriter::Result &result)
{
    if (result.kind == SnapshotWriter::Result::SeriesStopped) {
        if (!result.tell)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_snapshots.seriesStopped(result.series);
        }
        if (osd)
            osd->showSnapshotFailed(result.text);
        QMetaObject::invokeMethod(this, "snapshotSeriesStopped", Qt::QueuedConnection);
        return;
    }
    if (!result.tell || !osd)
        return;
    if (result.kind == SnapshotWriter::Result::Written)
        osd->showSnapshot();
    else
        osd->showSnapshotFailed(result.text);
}
