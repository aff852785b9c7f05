#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

// Where a canvas looks at its picture: the frame's size, the quarter turns,
// the magnification and the view window's place, and the maps between the
// coordinate spaces.
//
// Spaces: the frame (as delivered), the rotated frame (mirrored left to
// right when `mirrored` is set, then turned by `rotation` quarter turns
// clockwise), magnified pixels (the rotated frame times
// `zoom`, where the view offset lives), the display image (the processed
// picture, frame-sized) and the widget. The layer of drawings lies over the
// rotated frame.
//
// A plain value: the canvas keeps one under its lock.
struct ViewGeometry
{
    // The magnification never goes beyond this.
    static constexpr double kMaximumZoom = 6.0;

    int frameWidth = -1;  // the last input frame before rotation
    int frameHeight = -1;
    int rotation = 0;     // quarter turns clockwise, 0..3
    bool mirrored = false; // the frame mirrored left to right before the turn
    double zoom = 1.0;    // magnification of the rotated frame
    int offsetX = 0;      // top-left of the view window, magnified pixels
    int offsetY = 0;

    QSize frameSize() const { return QSize(frameWidth, frameHeight); }
    QSize rotatedSize() const;
    // Best fit: 1, or below 1 for a turned frame, so that it fits whole.
    double minimumZoom() const;
    // The centre of the view, in rotated-frame pixels.
    QPointF viewCentre() const;

    // Magnification max(z, minimum) around a centre in rotated-frame pixels.
    void setZoom(const QPointF &centre, int z);
    // x, y in magnified pixels, clamped to the picture.
    void setViewOffset(int x, int y);
    // A new frame size: the view keeps its centre and magnification step.
    void setFrameSize(QSize size);
    // The magnification steps: the minimum (best fit), then whole numbers
    // up to kMaximumZoom. zoomIn() is false at the maximum.
    bool zoomIn();
    void zoomOut();
    void zoomReset();
    // One quarter turn clockwise (1) or counter-clockwise (3), keeping the
    // centre of the view on the same picture point; a view at best fit
    // stays at best fit.
    void turn(int quarterTurns);
    // The picture as shown mirrored left to right, or else flipped top to
    // bottom; the view shows the same part of the picture, reflected.
    void reflect(bool leftRight);

    // The part of the rotated frame that the view shows; empty without a frame.
    QRect viewWindow() const;
    // A display-image point in layer pixels (the margins of a turned frame
    // below magnification 1 taken off); display is the display image's size,
    // layer the layer's.
    QPoint layerPoint(const QPoint &displayPoint, QSize display, QSize layer) const;

    // Where a picture of size image is painted in a widget: its scale and
    // its rectangle in widget pixels, centred.
    struct Placement
    {
        double scale;
        QRect target;
    };
    static Placement place(QSize widget, QSize image);
    // A widget point in image pixels; far outside the picture it is held at
    // a distance that later arithmetic cannot overflow.
    static QPoint widgetToImage(const QPoint &point, const Placement &placement);
    // A rectangle of image pixels, corners inclusive, in widget pixels.
    static QRectF imageToWidget(const QRect &rect, const Placement &placement);
};
