#include "FramePipeline.h"

#include "Effects.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

QImage::Format formatFor(bool fourBytesPerPixel)
{
    return fourBytesPerPixel ? QImage::Format_ARGB32 : QImage::Format_RGB888;
}

} // namespace

bool FramePipeline::intake(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                           bool fourBytesPerPixel)
{
    m_pool.release();
    if (pixels == nullptr || width <= 0 || height <= 0) {
        source = QImage();
        return false;
    }
    QImage &taken = m_pool.acquire(QSize(width, height), formatFor(fourBytesPerPixel));
    FrameOps::copyIn(pixels, bytesPerLine, bottomUp, taken);
    store(taken);
    return true;
}

namespace {

// The rectangle of an image as an image of its own over the same pixels,
// valid while the image is.
QImage subImage(QImage &image, const QRect &rect)
{
    const int bytes = FrameOps::pixelBytes(image);
    return QImage(image.bits() + qsizetype(rect.y()) * image.bytesPerLine() + qsizetype(rect.x()) * bytes,
                  rect.width(), rect.height(), image.bytesPerLine(), image.format());
}

void releaseOwner(void *owner)
{
    delete static_cast<std::shared_ptr<void> *>(owner);
}

} // namespace

bool FramePipeline::hold(const HandedFrame &frame)
{
    m_pool.release();
    store(QImage());
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0)
        return false;
    // Read-only for QImage: a step that wrote into it would get a copy, never
    // the camera's buffer.
    const uchar *pixels = frame.pixels;
    source = QImage(pixels, frame.width, frame.height, frame.bytesPerLine, QImage::Format_ARGB32, releaseOwner,
                    new std::shared_ptr<void>(frame.owner));
    m_heldPixels = pixels;
    m_heldWritable = frame.pixels;
    m_heldUnchecked = !frame.opaque;
    return true;
}

void FramePipeline::makeHeldOpaque()
{
    if (!holdsHandedFrame() || !m_heldUnchecked)
        return;
    if (m_heldWritable) {
        FrameOps::makeOpaque(m_heldWritable, source.width(), source.height(), source.bytesPerLine());
        m_heldUnchecked = false;
    } else {
        keepOwnCopy();
    }
}

QImage FramePipeline::copyOf(const QImage &picture, const QRect &rect) const
{
    QImage copy = picture.copy(rect);
    if (m_heldUnchecked && isHandedFrame(picture))
        FrameOps::makeOpaque(copy.bits(), copy.width(), copy.height(), copy.bytesPerLine());
    return copy;
}

void FramePipeline::keepOwnCopy()
{
    if (!holdsHandedFrame())
        return;
    const QImage held = std::exchange(source, QImage());
    m_heldPixels = nullptr;
    m_heldWritable = nullptr;
    if (m_ownCopy.size() != held.size() || m_ownCopy.format() != held.format() || !m_ownCopy.isDetached())
        m_ownCopy = QImage(held.size(), held.format());
    FrameOps::crop(held, held.rect(), m_ownCopy);
    if (std::exchange(m_heldUnchecked, false))
        FrameOps::makeOpaque(m_ownCopy.bits(), m_ownCopy.width(), m_ownCopy.height(), m_ownCopy.bytesPerLine());
    source = m_ownCopy;
}

QImage FramePipeline::run(int effectId, int maskId, const FrameBuffer *writeBackTo)
{
    m_pool.release();
    // The picture so far; `own` is set when it is a pool image that nothing
    // else holds, so the next step may work on it in place.
    const QImage *current = &source;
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

    if (current->size() != view.frameSize()) {
        view.setFrameSize(current->size());
        // Where drawings stay across sizes, they are scaled from the layer
        // as it was drawn, so that a detour through another size loses nothing.
        const QImage drawn = layerDirty && drawnLayer.isNull() ? layer : drawnLayer;
        layer = QImage();
        layerDirty = false;
        drawnLayer = QImage();
        if (!current->isNull()) {
            // The layer lies over the turned picture.
            const QSize size = view.rotatedSize();
            if (keepDrawings && !drawn.isNull()) {
                layer = drawn.size() == size
                        ? drawn.copy()
                        : drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                layerDirty = true;
            } else {
                layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
                layer.fill(Qt::transparent);
            }
        }
        if (keepDrawings)
            drawnLayer = drawn;
    }

    // The view window, in rotated-frame pixels.
    const Orientation orientation(view.rotation, view.mirrored);
    const bool turns = !orientation.isUpright();
    const QSize frame = view.frameSize();
    const QSize turned = view.rotatedSize();
    QRect crop = current->isNull() ? QRect() : view.viewWindow();
    // Only the plain picture, shown as it came, leaves the fourth bytes unread.
    if (m_heldUnchecked
        && (turns || layerDirty || Effects::changesPicture(effectId) || Effects::masksPicture(maskId)
            || crop != current->rect()))
        makeHeldOpaque();

    // Rotation, drawings and effect change only what the view window
    // shows: they work on that region of the turned picture alone (for the
    // mosaic, widened to whole blocks of the picture's grid).
    const bool mosaic = effectId == Effects::Mosaic;
    // A turned view that nothing else changes and that is scaled to fit is
    // turned while it is fitted: only the pixels shown are turned.
    const bool turnWhileFitting = turns && !layerDirty && !Effects::changesPicture(effectId)
            && !Effects::masksPicture(maskId) && !crop.isEmpty() && crop.size() != frame;
    const QRect turnedPicture = crop.intersected(QRect(QPoint(0, 0), turned));
    const bool reworked = !turnWhileFitting && (turns || layerDirty || Effects::changesPicture(effectId));
    // The result when the steps write straight into it, and where the view
    // window lies in it.
    QImage *final = nullptr;
    QRect finalTarget;
    bool finalOnBlack = false;
    QImage inPlace;
    QImage finalWindow;
    if (reworked && !crop.isEmpty()) {
        QRect region = turnedPicture;
        if (mosaic) {
            constexpr int kBlock = Effects::kMosaicBlock;
            region.setCoords(region.left() / kBlock * kBlock, region.top() / kBlock * kBlock,
                             (region.right() / kBlock + 1) * kBlock - 1, (region.bottom() / kBlock + 1) * kBlock - 1);
            region = region.intersected(QRect(QPoint(0, 0), turned));
        }
        // A view window that the fit leaves at its size (the frame's size,
        // or one side of it, centred on black: a turned picture at
        // magnification 1) and that holds the whole region: the steps write
        // straight into the result, which holds zeros where the window shows
        // nothing inside it, as the crop would make there.
        const QRect placed = region.translated(-crop.topLeft());
        const QRect cropRect(QPoint(0, 0), crop.size());
        const bool fillsFrame = crop.size() == frame;
        const bool onBlack = !fillsFrame
                && ((crop.width() == frame.width() && crop.height() < frame.height())
                    || (crop.height() == frame.height() && crop.width() < frame.width()));
        if ((fillsFrame && cropRect.contains(placed) && placed != cropRect) || (onBlack && placed == cropRect)) {
            const QRect target(QPoint((frame.width() - crop.width()) / 2, (frame.height() - crop.height()) / 2),
                               crop.size());
            final = fillsFrame ? &m_pool.acquireFramed(frame, current->format(), placed, true)
                               : &m_pool.acquireFramed(frame, current->format(), target);
            finalTarget = target;
            finalOnBlack = onBlack;
            inPlace = subImage(*final, placed.translated(target.topLeft()));
        }
        QImage &work = final ? inPlace : m_pool.acquire(region.size(), current->format());
        if (!turns && !layerDirty) {
            // The effect alone: one pass from the frame into the region.
            Effects::applyEffect(*current, region, work, effectId);
        } else {
            // Drawings and the effect go over each part of the turned region
            // while it is in the cache. The mosaic's blocks are whole in
            // every part, which starts on the region's grid.
            if (layerDirty)
                m_layerCells.update(layer);
            FrameOps::rotateRegion(*current, orientation, region, work, [&](const QRect &part) {
                if (layerDirty)
                    FrameOps::drawLayer(layer, part.translated(region.topLeft()), work, part.topLeft(),
                                        &m_layerCells);
                Effects::applyEffectInPlace(work, part, effectId);
            });
        }
        if (final) {
            // What follows works on the window's place in the result.
            finalWindow = subImage(*final, finalTarget);
            current = own = &finalWindow;
            crop = finalWindow.rect();
        } else {
            current = own = &work;
            crop.translate(-region.topLeft());
        }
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
    const QImage *result = &source;
    QRect picture; // of a result on black, where the picture lies
    QImage empty;
    if (final) {
        result = final;
        if (finalOnBlack)
            picture = finalTarget;
    } else if (crop.isEmpty() || frame.isEmpty()) {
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
                FrameOps::scaleTurned(*current, orientation, crop, turnedPicture, fitted, target);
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


    // A picture that no step changed is in the caller's frame already.
    const bool unchanged = writeBackTo && writeBackTo->holdsSourceFrame && result->constBits() == source.constBits();
    if (writeBackTo && !result->isNull() && !unchanged) {
        // Writing into the handed frame would overwrite the stored frame
        // that a later run (a freeze, a changed view) starts from.
        if (writeBackTo->pixels == m_heldPixels)
            keepOwnCopy();
        writeBack(*result, picture, *writeBackTo);
    }
    return *result;
}

void FramePipeline::writeBack(const QImage &result, const QRect &picture, const FrameBuffer &frame)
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

