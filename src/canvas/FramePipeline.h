#pragma once

#include "FrameOps.h"
#include "ICaptureCB.h"
#include "ViewGeometry.h"

#include <QImage>
#include <QTransform>

// The steps every picture of a canvas passes: freeze (the stored frame
// stays), rotation, the layer of drawings, the colour effect, the zoom and
// pan crop, the mask, and fitting back to the frame size; the result is
// written back into the caller's frame, so that a recording holds what is
// shown. No widget: the canvas owns one, holds its lock around every call,
// and shows, prints and snapshots the result.
class FramePipeline
{
public:
    // The caller's frame that the processed picture is written back into.
    struct FrameBuffer
    {
        uchar *pixels;
        int width;
        int height;
        qsizetype bytesPerLine;
        bool bottomUp;
        bool fourBytesPerPixel;
        bool holdsSourceFrame; // the stored frame was copied from it, unchanged
    };

    // Takes a frame in as the stored frame (upright, opaque), or none for an
    // empty one; true when a frame was taken.
    bool intake(uchar *pixels, int width, int height, qsizetype bytesPerLine, bool bottomUp,
                bool fourBytesPerPixel);
    // Holds a handed frame as the stored frame, its own pixels without a
    // copy, or none for an empty one; true when a frame was taken. The
    // previous stored frame is let go. Its fourth bytes are set to 255 once
    // a step or a copy reads them, unless the frame says they are 255
    // already: the screen paints the frame in its opaque format, and what
    // follows the canvas takes the frame as BGRx, whose fourth byte nothing
    // reads, so a picture that no step changes leaves them as they came.
    bool hold(const HandedFrame &frame);
    // The call that handed the held frame is over: its pixels are the
    // camera's to pass on, no longer ours to write.
    void handedFrameGone() { m_heldWritable = nullptr; }
    // Stores a still picture as it is.
    void store(const QImage &picture)
    {
        source = picture;
        m_heldPixels = nullptr;
        m_heldWritable = nullptr;
        m_heldUnchecked = false;
    }
    // The stored frame is a handed frame's own pixels.
    bool holdsHandedFrame() const { return m_heldPixels != nullptr && source.constBits() == m_heldPixels; }
    // The image shows the handed frame's own pixels (as the stored frame or
    // as a picture that no step changed).
    bool isHandedFrame(const QImage &image) const
    {
        return holdsHandedFrame() && !image.isNull() && image.constBits() == m_heldPixels;
    }
    // A stored handed frame becomes a copy of its own, so that its buffer can
    // go back to the camera (a frozen picture, a source that stops). Whoever
    // else holds the handed frame's image must let go of it too.
    void keepOwnCopy();
    // A copy of the rectangle of a picture (the whole of it when the
    // rectangle is null), opaque where the picture is a handed frame whose
    // fourth bytes were not set yet.
    QImage copyOf(const QImage &picture, const QRect &rect = QRect()) const;
    // Runs the steps on the stored frame; writes the result back when asked.
    // The result stays valid until the next intake() or run().
    QImage run(int effect, int mask, const FrameBuffer *writeBackTo);

    // Kept out of the source file of the steps, whose loops the compiler
    // lays out differently (measurably slower) with more code beside them.
    // A quarter turn of the view; the drawings turn with the picture.
    void turn(int quarterTurns)
    {
        view.turn(quarterTurns);
        const QTransform turned = QTransform().rotate(quarterTurns * 90);
        if (!layer.isNull())
            layer = layer.transformed(turned, Qt::FastTransformation);
        if (!drawnLayer.isNull())
            drawnLayer = drawnLayer.transformed(turned, Qt::FastTransformation);
    }
    // The view mirrored left to right or flipped top to bottom as it is
    // shown; the drawings go over with the picture.
    void reflect(bool leftRight)
    {
        view.reflect(leftRight);
        if (!layer.isNull())
            layer = layer.mirrored(leftRight, !leftRight);
        if (!drawnLayer.isNull())
            drawnLayer = drawnLayer.mirrored(leftRight, !leftRight);
    }
    // Clears every drawing.
    void eraseDrawings()
    {
        layer.fill(0);
        layerDirty = false;
        drawnLayer = QImage();
    }
    // The layer was drawn on at its present size; with addsDrawings it holds
    // drawings to burn into each picture.
    void layerDrawn(bool addsDrawings)
    {
        if (addsDrawings)
            layerDirty = true;
        drawnLayer = QImage(); // drawn at this size now
    }

    QImage source;        // the stored frame, upright; kept while frozen
    ViewGeometry view;
    QImage layer;         // the drawings, ARGB32_Premultiplied, over the rotated frame
    QImage drawnLayer;    // the layer at the size it was drawn, while it is shown scaled
    bool keepDrawings = false;
    bool layerDirty = false; // the layer holds drawings to burn into each picture

private:
    // Writes the processed picture into the caller's frame, in its size and
    // layout; picture, when not null, is where a result on black shows it.
    void writeBack(const QImage &result, const QRect &picture, const FrameBuffer &frame);

    LayerCells m_layerCells; // where on the layer the drawings are
    ImagePool m_pool;
    // The held frame's fourth bytes made 255: in place while the call that
    // handed it lasts, else in a copy of its own.
    void makeHeldOpaque();

    const uchar *m_heldPixels = nullptr; // of the handed frame held as the stored frame
    uchar *m_heldWritable = nullptr;     // the same, while the call that handed it lasts
    bool m_heldUnchecked = false;        // its fourth bytes are as they came
    QImage m_ownCopy;                    // what keepOwnCopy() last copied into
};
