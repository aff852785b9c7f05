#include "ImageCanvas.h"

#include "Effects.h"
#include "FileNames.h"
#include "MonotonicClock.h"
#include "OSDProcessor.h"
#include "SkinImage.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTransform>

#include <algorithm>

namespace {

QImage::Format formatFor(bool fourBytesPerPixel)
{
    return fourBytesPerPixel ? QImage::Format_ARGB32 : QImage::Format_RGB888;
}

} // namespace

ImageCanvas::ImageCanvas(QWidget *parent)
    : QWidget(parent)
    , m_textBox(new QTextEdit(this))
    , m_currentTool(CanvasTool::make(Hand))
    , m_snapshotWriter(new SnapshotWriter(this))
    , m_snapshotElapsed(monotonicMilliseconds)
    , m_snapshotNow([] { return QDateTime::currentDateTime(); })
    , m_guiThread(std::this_thread::get_id())
{
    setFont(QFont(QStringLiteral("Arial"), 18));
    m_textFamily = font().family();
    m_textSize = font().pointSize();
    m_textBox->hide();
    m_textBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_textBox->setStyleSheet(QStringLiteral("border: none;"));
    showStartUpPicture();
    m_refreshTimer.setInterval(40);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ImageCanvas::autoRefresh);
    connect(m_snapshotWriter, &SnapshotWriter::finished, this, &ImageCanvas::snapshotDone);
}

ImageCanvas::~ImageCanvas() = default;

void ImageCanvas::processFrame(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                               bool fourBytesPerPixel)
{
    const bool frozenNow = frozen.load(std::memory_order_relaxed);
    const bool hasFrame = pixels != nullptr && width > 0 && height > 0;
    {
        std::lock_guard lock(m_mutex);
        m_pool.release();

        // Intake (upright, opaque), or the stored frame while frozen.
        bool tookFrame = false;
        if (!frozenNow || m_sourceFrame.isNull()) {
            if (hasFrame) {
                QImage &intake = m_pool.acquire(QSize(width, height), formatFor(fourBytesPerPixel));
                FrameOps::copyIn(pixels, bytesPerLine, bottomUp, intake);
                m_sourceFrame = intake;
                tookFrame = true;
            } else {
                m_sourceFrame = QImage();
            }
        }
        const FrameBuffer frame{ pixels, width, height, bytesPerLine, bottomUp, fourBytesPerPixel, tookFrame };
        runPipelineLocked(hasFrame ? &frame : nullptr);
    }
    requestRepaint();
}

// The pipeline on the stored frame. The mutex is held; the pool was released.
void ImageCanvas::runPipelineLocked(const FrameBuffer *writeBackTo)
{
    const int effectId = effect.load(std::memory_order_relaxed);
    const int maskId = mask.load(std::memory_order_relaxed);
    m_lastRun = { effectId, maskId, frozen.load(std::memory_order_relaxed) };
    ++m_processedCount;
    // The picture so far; `own` is set when it is a pool image that nothing
    // else holds, so the next step may work on it in place.
    const QImage *current = &m_sourceFrame;
    QImage *own = nullptr;
    auto makeOwn = [&]() -> QImage & {
        if (!own) {
            QImage &copy = m_pool.acquire(current->size(), current->format());
            FrameOps::crop(*current, current->rect(), copy);
            own = &copy;
            current = own;
        }
        return *own;
    };

    if (current->size() != m_view.frameSize()) {
        m_view.setFrameSize(current->size());
        // Where drawings stay across sizes, they are scaled from the layer
        // as it was drawn, so that a detour through another size loses nothing.
        const QImage drawn = m_layerDirty && m_drawnLayer.isNull() ? m_annotationLayer : m_drawnLayer;
        m_annotationLayer = QImage();
        m_layerDirty = false;
        m_drawnLayer = QImage();
        if (!current->isNull()) {
            // The layer lies over the turned picture.
            const QSize size = m_view.rotatedSize();
            if (m_keepDrawings && !drawn.isNull()) {
                m_annotationLayer = drawn.size() == size
                        ? drawn.copy()
                        : drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                m_layerDirty = true;
            } else {
                m_annotationLayer = QImage(size, QImage::Format_ARGB32_Premultiplied);
                m_annotationLayer.fill(Qt::transparent);
            }
        }
        if (m_keepDrawings)
            m_drawnLayer = drawn;
    }

    // The view window, in rotated-frame pixels.
    const int rotation = m_view.rotation;
    const QSize frame = m_view.frameSize();
    const QSize turned = m_view.rotatedSize();
    QRect crop = current->isNull() ? QRect() : m_view.viewWindow();

    // Rotation, drawings and effect change only what the view window
    // shows: they work on that region of the turned picture alone (for the
    // mosaic, widened to whole blocks of the picture's grid).
    const bool mosaic = effectId == Effects::Mosaic;
    // A turned view that nothing else changes and that is scaled to fit is
    // turned while it is fitted: only the pixels shown are turned.
    const bool turnWhileFitting = rotation != 0 && !m_layerDirty && !Effects::changesPicture(effectId)
            && !Effects::masksPicture(maskId) && !crop.isEmpty() && crop.size() != frame;
    const QRect turnedPicture = crop.intersected(QRect(QPoint(0, 0), turned));
    const bool reworked = !turnWhileFitting && (rotation != 0 || m_layerDirty || Effects::changesPicture(effectId));
    if (reworked && !crop.isEmpty()) {
        QRect region = turnedPicture;
        if (mosaic) {
            constexpr int kBlock = Effects::kMosaicBlock;
            region.setCoords(region.left() / kBlock * kBlock, region.top() / kBlock * kBlock,
                             (region.right() / kBlock + 1) * kBlock - 1, (region.bottom() / kBlock + 1) * kBlock - 1);
            region = region.intersected(QRect(QPoint(0, 0), turned));
        }
        QImage &work = m_pool.acquire(region.size(), current->format());
        if (rotation == 0 && !m_layerDirty) {
            // The effect alone: one pass from the frame into the region.
            Effects::applyEffect(*current, region, work, effectId);
        } else {
            // Drawings and the effect go over each part of the turned region
            // while it is in the cache. The mosaic's blocks are whole in
            // every part, which starts on the region's grid.
            if (m_layerDirty)
                m_layerCells.update(m_annotationLayer);
            FrameOps::rotateRegion(*current, rotation, region, work, [&](const QRect &part) {
                if (m_layerDirty)
                    FrameOps::drawLayer(m_annotationLayer, part.translated(region.topLeft()), work, part.topLeft(),
                                        &m_layerCells);
                Effects::applyEffectInPlace(work, part, effectId);
            });
        }
        current = own = &work;
        crop.translate(-region.topLeft());
    }

    if (Effects::masksPicture(maskId) && !crop.isEmpty()) {
        if (crop == current->rect()) {
            Effects::applyMask(makeOwn(), maskId);
        } else {
            QImage &cropped = m_pool.acquire(crop.size(), current->format());
            FrameOps::crop(*current, crop, cropped);
            Effects::applyMask(cropped, maskId);
            current = own = &cropped;
            crop = cropped.rect();
        }
    }

    // Fit the view window back to the frame size.
    const QImage *result = &m_sourceFrame;
    QRect picture; // of a result on black, where the picture lies
    QImage empty;
    if (crop.isEmpty() || frame.isEmpty()) {
        result = &empty;
    } else if (crop.size() == frame) {
        if (crop == current->rect()) {
            result = current;
        } else {
            QImage &cropped = m_pool.acquire(crop.size(), current->format());
            FrameOps::crop(*current, crop, cropped);
            result = &cropped;
        }
    } else {
        const double s = std::min(double(frame.width()) / crop.width(), double(frame.height()) / crop.height());
        const QSize scaled = crop.size().scaled(int(crop.width() * s), int(crop.height() * s), Qt::KeepAspectRatio);
        auto fit = [&](QImage &fitted, const QRect &target) {
            if (turnWhileFitting)
                FrameOps::scaleTurned(*current, rotation, crop, turnedPicture, fitted, target);
            else
                FrameOps::scale(*current, crop, fitted, target);
        };
        if (scaled.width() >= frame.width() && scaled.height() >= frame.height()) {
            QImage &fitted = m_pool.acquire(scaled, current->format());
            fit(fitted, fitted.rect());
            result = &fitted;
        } else {
            // The picture centred on black.
            const QRect target(QPoint((frame.width() - scaled.width()) / 2, (frame.height() - scaled.height()) / 2),
                               scaled);
            QImage &fitted = m_pool.acquireFramed(frame, current->format(), target);
            fit(fitted, target);
            result = &fitted;
            picture = target;
        }
    }

    if (!result->isNull())
        takeSnapshot(*result);
    m_printImage = *result;
    m_displayImage = *result;

    // A picture that no step changed is in the caller's frame already.
    const bool unchanged = writeBackTo && writeBackTo->holdsSourceFrame && result->constBits() == m_sourceFrame.constBits();
    if (writeBackTo && !result->isNull() && !unchanged)
        writeBack(*result, picture, *writeBackTo);
    m_stale = false;
}

void ImageCanvas::writeBack(const QImage &result, const QRect &picture, const FrameBuffer &frame)
{
    const QImage::Format format = formatFor(frame.fourBytesPerPixel);
    if (result.format() == format && result.size() == QSize(frame.width, frame.height)) {
        FrameOps::copyOut(result, frame.bottomUp, frame.pixels, frame.bytesPerLine, picture);
        return;
    }
    // A frozen picture of another size or layout than the frame that came in:
    // fitted into the caller's frame, which keeps its own size and layout.
    QImage fitted(frame.width, frame.height, format);
    fitted.fill(Qt::black);
    const QSize scaled = result.size().scaled(frame.width, frame.height, Qt::KeepAspectRatio);
    QPainter painter(&fitted);
    painter.drawImage(QRect(QPoint((frame.width - scaled.width()) / 2, (frame.height - scaled.height()) / 2), scaled),
                      result);
    painter.end();
    FrameOps::copyOut(fitted, frame.bottomUp, frame.pixels, frame.bytesPerLine);
}

// A still picture is kept as it is (shared, never written to): nothing is
// copied in and nothing written back.
void ImageCanvas::processImage(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    {
        std::lock_guard lock(m_mutex);
        m_pool.release();
        if (!frozen.load(std::memory_order_relaxed) || m_sourceFrame.isNull())
            m_sourceFrame = rgb;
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
        const Inputs now{ effect.load(std::memory_order_relaxed), mask.load(std::memory_order_relaxed),
                          frozen.load(std::memory_order_relaxed) };
        changed = m_stale || m_snapshotArmed || now != m_lastRun;
        if (changed) {
            m_pool.release();
            runPipelineLocked(nullptr);
        }
    }
    if (changed || (osd && osd->wantsRepaint()))
        requestRepaint();
}

quint64 ImageCanvas::processedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_processedCount;
}

void ImageCanvas::setViewOffset(int x, int y)
{
    {
        std::lock_guard lock(m_mutex);
        m_view.setViewOffset(x, y);
        m_stale = true;
    }
    update();
}

void ImageCanvas::zoomIn()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_view.zoomIn())
            return;
        m_stale = true;
    }
    update();
}

void ImageCanvas::zoomOut()
{
    {
        std::lock_guard lock(m_mutex);
        m_view.zoomOut();
        m_stale = true;
    }
    update();
}

void ImageCanvas::zoomReset()
{
    {
        std::lock_guard lock(m_mutex);
        m_view.zoomReset();
        m_stale = true;
    }
    update();
}

void ImageCanvas::rotate()
{
    {
        std::lock_guard lock(m_mutex);
        turn(1);
    }
    update();
}

void ImageCanvas::rotateRev()
{
    {
        std::lock_guard lock(m_mutex);
        turn(3);
    }
    update();
}

// One quarter turn; drawings turn with the picture.
void ImageCanvas::turn(int quarterTurns)
{
    m_stale = true;
    m_view.turn(quarterTurns);
    if (!m_annotationLayer.isNull())
        m_annotationLayer = m_annotationLayer.transformed(QTransform().rotate(quarterTurns * 90), Qt::FastTransformation);
    if (!m_drawnLayer.isNull())
        m_drawnLayer = m_drawnLayer.transformed(QTransform().rotate(quarterTurns * 90), Qt::FastTransformation);
}

void ImageCanvas::setKeepDrawings(bool keep)
{
    std::lock_guard lock(m_mutex);
    m_keepDrawings = keep;
}

void ImageCanvas::setWhiteboard(bool whiteboard)
{
    std::lock_guard lock(m_mutex);
    m_whiteboard = whiteboard;
    m_stale = true;
}

QImage ImageCanvas::currentImage() const
{
    std::lock_guard lock(m_mutex);
    return m_printImage;
}

double ImageCanvas::zoom() const
{
    std::lock_guard lock(m_mutex);
    return m_view.zoom;
}

double ImageCanvas::minimumZoom() const
{
    std::lock_guard lock(m_mutex);
    return m_view.minimumZoom();
}

int ImageCanvas::rotation() const
{
    std::lock_guard lock(m_mutex);
    return m_view.rotation;
}

QPoint ImageCanvas::viewOffset() const
{
    std::lock_guard lock(m_mutex);
    return QPoint(m_view.offsetX, m_view.offsetY);
}

QSize ImageCanvas::frameSize() const
{
    std::lock_guard lock(m_mutex);
    return m_view.frameSize();
}

QPoint ImageCanvas::widgetToFrame(const QPoint &point) const
{
    std::lock_guard lock(m_mutex);
    return widgetToFrameLocked(point);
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
    // The queued call is made and run inside Qt, which hands it to the GUI thread.
    if (!m_repaintPending.exchange(true))
        QMetaObject::invokeMethod(this, "repaintRequested", Qt::QueuedConnection);
}

void ImageCanvas::repaintRequested()
{
    m_repaintPending = false;
    update();
}

void ImageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    OSDProcessor::CanvasView view{ size(), frozen.load(std::memory_order_relaxed), QRectF() };
    {
        std::lock_guard lock(m_mutex);
        if (!m_whiteboard)
            painter.fillRect(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)), Qt::black);
        if (!m_displayImage.isNull())
            painter.drawImage(placement().target, m_displayImage);
        const QRect &selection = m_clipSelection;
        if (selection.left() <= selection.right() && selection.top() <= selection.bottom())
            view.clipSelection = clipSelectionRectLocked();
    }
    if (osd)
        osd->paint(&painter, view);
    QPen border(QColor(QStringLiteral("#484848")), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
}

void ImageCanvas::resizeEvent(QResizeEvent *event)
{
    {
        std::lock_guard lock(m_mutex);
        m_view.setZoom(m_view.viewCentre(), int(m_view.zoom));
        m_stale = true;
    }
    QWidget::resizeEvent(event);
}

// ---- drawing ----------------------------------------------------------------

QPoint ImageCanvas::layerPoint(const QPoint &p) const
{
    return m_view.layerPoint(p, m_displayImage.size(), m_annotationLayer.size());
}

void ImageCanvas::setTool(int tool)
{
    if (tool != Text)
        commitText();
    std::lock_guard lock(m_mutex);
    m_tool = tool;
    m_currentTool = CanvasTool::make(tool);
}

void ImageCanvas::layerDrawn(bool addsDrawings)
{
    if (addsDrawings)
        m_layerDirty = true;
    m_drawnLayer = QImage(); // drawn at this size now
}

void ImageCanvas::eraseAll()
{
    std::lock_guard lock(m_mutex);
    m_annotationLayer.fill(0);
    m_layerDirty = false;
    m_drawnLayer = QImage();
    m_stale = true;
}

void ImageCanvas::fillBackground(const QColor &color)
{
    QImage page(1280, 720, QImage::Format_RGB888);
    page.fill(color);
    processImage(page);
}

void ImageCanvas::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyTextFormat();
}

void ImageCanvas::setTextFont(const QString &family)
{
    m_textFamily = family;
    applyTextFormat();
}

void ImageCanvas::setTextSize(int points)
{
    m_textSize = points;
    applyTextFormat();
}

void ImageCanvas::applyTextFormat()
{
    QTextCursor cursor = m_textBox->textCursor();
    QTextCharFormat format = cursor.charFormat();
    format.setFont(QFont(m_textFamily, m_textSize));
    format.setForeground(QBrush(m_textColor));
    cursor.setCharFormat(format);
    m_textBox->setTextCursor(cursor);
}

// Draws the text box's contents into the layer at the size it had on screen.
void ImageCanvas::commitText()
{
    if (!m_textBox->isVisible())
        return;
    m_textBox->hide();
    QTextCursor cursor = m_textBox->textCursor();
    cursor.setPosition(0);
    m_textBox->setTextCursor(cursor);
    std::lock_guard lock(m_mutex);
    if (m_annotationLayer.isNull() || m_displayImage.isNull() || width() <= 0 || height() <= 0)
        return;
    // Layer pixels per widget pixel: the view shows `zoom` display pixels per
    // layer pixel (as layerPoint maps them), fitted into the widget.
    const double k = 1.0 / (m_view.zoom * placement().scale);
    QPainter painter(&m_annotationLayer);
    painter.translate(m_textAnchor);
    painter.scale(k, k);
    m_textBox->document()->drawContents(&painter);
    m_layerDirty = true;
    m_drawnLayer = QImage(); // drawn at this size now
    m_stale = true;
}

QRect ImageCanvas::clipSelection() const
{
    std::lock_guard lock(m_mutex);
    return m_clipSelection;
}

QRectF ImageCanvas::clipSelectionRect() const
{
    std::lock_guard lock(m_mutex);
    return clipSelectionRectLocked();
}

QRectF ImageCanvas::clipSelectionRectLocked() const
{
    if (m_displayImage.isNull())
        return QRectF();
    const Placement place = placement();
    const QRect &c = m_clipSelection;
    return QRectF(place.target.x() + c.left() * place.scale, place.target.y() + c.top() * place.scale,
                  (c.right() - c.left() + 1) * place.scale, (c.bottom() - c.top() + 1) * place.scale);
}

QImage ImageCanvas::annotationLayer() const
{
    std::lock_guard lock(m_mutex);
    return m_annotationLayer.copy();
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
    if (m_tool == Text) {
        editText(event->position().toPoint());
        return;
    }
    QImage clipped;
    {
        std::lock_guard lock(m_mutex);
        clipped = m_currentTool->release(*this);
        if (m_tool == Clip)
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
    if (m_textBox->isVisible()) {
        commitText();
        return;
    }
    QPoint p;
    {
        std::lock_guard lock(m_mutex);
        p = widgetToFrameLocked(position);
    }
    m_textBox->move(position);
    m_textBox->resize(std::min(300, width() - position.x() - 5), std::min(300, height() - position.y() - 5));
    m_textBox->clear();
    m_textBox->show();
    m_textBox->setFocus(Qt::OtherFocusReason);
    applyTextFormat();
    std::lock_guard lock(m_mutex);
    m_textAnchor = layerPoint(p);
}

// ---- snapshots --------------------------------------------------------------

void ImageCanvas::setSnapshotPath(const QString &folder)
{
    std::lock_guard lock(m_mutex);
    m_snapshotPath = folder;
}

void ImageCanvas::setSnapshotMode(int mode)
{
    std::lock_guard lock(m_mutex);
    m_snapshotMode = mode;
}

void ImageCanvas::setSnapshotInterval(quint64 seconds)
{
    std::lock_guard lock(m_mutex);
    m_snapshotInterval = seconds;
}

void ImageCanvas::setSnapshotLimit(quint64 seconds)
{
    std::lock_guard lock(m_mutex);
    m_snapshotLimit = seconds;
}

void ImageCanvas::setSnapshotClocks(std::function<qint64()> elapsed, std::function<QDateTime()> now)
{
    std::lock_guard lock(m_mutex);
    m_snapshotElapsed = std::move(elapsed);
    m_snapshotNow = std::move(now);
}

// An empty or blank folder name would mean the working folder: it is no folder.
static bool snapshotFolderPresent(const QString &folder)
{
    return !folder.trimmed().isEmpty() && QDir(folder).exists();
}

void ImageCanvas::startSnapshot()
{
    std::lock_guard lock(m_mutex);
    if (!snapshotFolderPresent(m_snapshotPath))
        return;
    m_snapshotArmed = true;
    if (m_snapshotMode == 1)
        ++m_series;
    m_snapshotStart = m_snapshotElapsed();
    m_lastShotSecond = 0;
}

void ImageCanvas::stopSnapshot()
{
    std::lock_guard lock(m_mutex);
    m_snapshotArmed = false;
}

bool ImageCanvas::isSnapshotArmed() const
{
    std::lock_guard lock(m_mutex);
    return m_snapshotArmed;
}

void ImageCanvas::takeSnapshot(const QImage &result)
{
    if (!m_snapshotArmed)
        return;
    if (!snapshotFolderPresent(m_snapshotPath))
        return; // stays armed: writes once the folder is back
    bool due = false;
    if (m_snapshotMode == 0) {
        m_snapshotArmed = false;
        due = true;
    } else {
        const qint64 t = (m_snapshotElapsed() - m_snapshotStart) / 1000;
        if (quint64(t - m_lastShotSecond) >= m_snapshotInterval) {
            due = true;
            m_lastShotSecond = t;
        }
        if (quint64(t) >= m_snapshotLimit)
            m_snapshotArmed = false;
    }
    if (!due)
        return;
    SnapshotWriter::Shot shot;
    shot.picture = result; // shared: the pool does not reuse it while the writer holds it
    shot.folder = m_snapshotPath;
    shot.stamp = FileNames::stamp(m_snapshotNow());
    if (m_snapshotMode == 1) {
        shot.series = m_series;
        shot.onePerSecond = m_snapshotInterval == 0;
    }
    m_snapshotWriter->post(std::move(shot));
}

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
            if (result.series == m_series)
                m_snapshotArmed = false;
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
