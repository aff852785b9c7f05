/*
 * Keeps one view's frame size, turns, mirroring, magnification and offset; every zoom change goes
 * through setZoom(), which turns a rotated-frame centre into an offset for setViewOffset() to
 * clamp, while viewCentre() does the reverse so that steps and turns keep the centre.
 */
#include "ViewGeometry.h"

#include <algorithm>

QSize ViewGeometry::rotatedSize() const
{
    return rotation % 2 ? QSize(frameHeight, frameWidth) : QSize(frameWidth, frameHeight);
}

double ViewGeometry::minimumZoom() const
{
    // A turned 1920x1080 frame gives min(0.5625, 1.78) = 0.5625: the 1080x1920 rotated frame shows
    // as 607x1080.
    if (rotation % 2 == 0 || frameWidth <= 0 || frameHeight <= 0)
        return 1.0;
    return std::min(double(frameHeight) / frameWidth, double(frameWidth) / frameHeight);
}

QPointF ViewGeometry::viewCentre() const
{
    const double m = std::min(zoom, 1.0);
    const QSize rotated = rotatedSize();
    // Frame 640 wide at zoom 2: visible 640, so offset 0 puts the centre at (0 + 320) / 2 = 160.
    const int visibleWidth = std::min(int(rotated.width() * zoom), frameWidth);
    const int visibleHeight = std::min(int(rotated.height() * zoom), frameHeight);
    return QPointF((offsetX + visibleWidth * m * 0.5) / zoom, (offsetY + visibleHeight * m * 0.5) / zoom);
}

void ViewGeometry::setZoom(const QPointF &centre, int z)
{
    // z is a whole step; 0 or anything below the minimum gives best fit.
    zoom = std::max(double(z), minimumZoom());
    const double m = std::min(zoom, 1.0);
    setViewOffset(int(zoom * centre.x() - frameWidth * m * 0.5), int(zoom * centre.y() - frameHeight * m * 0.5));
}

void ViewGeometry::setViewOffset(int x, int y)
{
    const QSize rotated = rotatedSize();
    // Frame 640 wide at zoom 2 allows offsets 0..639; a picture no wider than the frame pins the
    // offset at 0.
    const int maxX = int(rotated.width() * zoom) - frameWidth - 1;
    const int maxY = int(rotated.height() * zoom) - frameHeight - 1;
    offsetX = std::clamp(x, 0, std::max(maxX, 0));
    offsetY = std::clamp(y, 0, std::max(maxY, 0));
}

void ViewGeometry::setFrameSize(QSize size)
{
    frameWidth = size.width();
    frameHeight = size.height();
    // The new size is already in place when the centre is read, and int() drops a fractional best
    // fit to 0, the new size's minimum.
    setZoom(viewCentre(), int(zoom));
}

bool ViewGeometry::zoomIn()
{
    // From 6 no step is taken; from best fit 0.5625, int(1.5625) steps to 1.
    if (zoom + 1.0 > kMaximumZoom)
        return false;
    setZoom(viewCentre(), int(zoom + 1.0));
    return true;
}

void ViewGeometry::zoomOut()
{
    // Truncating after dividing by 1.1 steps a whole zoom down by one (3 gives 2.7, then 2); 1 or
    // best fit gives 0, the minimum.
    setZoom(viewCentre(), int(zoom / 1.1));
}

void ViewGeometry::zoomReset()
{
    setZoom(viewCentre(), 0);
}

void ViewGeometry::turn(int quarterTurns)
{
    const double z = zoom;
    const QPointF centre = viewCentre();
    rotation = (rotation + quarterTurns) % 4;
    // The magnified extent of the axis that the turn reverses: the new width
    // for a clockwise turn, the new height for a counter-clockwise one.
    const QSize rotated = rotatedSize();
    const QPointF turned = quarterTurns == 1
            ? QPointF((int(rotated.width() * zoom) - z * centre.y() - 1) / z, centre.x())
            : QPointF(centre.y(), (int(rotated.height() * zoom) - z * centre.x() - 1) / z);
    // zoom is still the old one: a view at 1 takes the turned minimum, one below 1 truncates to 0,
    // the new rotation's minimum.
    if (qFuzzyCompare(zoom, 1.0))
        setZoom(turned, int(minimumZoom()));
    else
        setZoom(turned, int(zoom));
}

void ViewGeometry::reflect(bool leftRight)
{
    // Reflected after r quarter turns is mirrored before r turns back, and
    // flipped top to bottom is mirrored and turned half around as well.
    rotation = ((leftRight ? 4 : 6) - rotation) % 4;
    mirrored = !mirrored;
    const QSize rotated = rotatedSize();
    if (leftRight)
        setViewOffset(int(rotated.width() * zoom) - frameWidth - offsetX, offsetY);
    else
        setViewOffset(offsetX, int(rotated.height() * zoom) - frameHeight - offsetY);
}

QRect ViewGeometry::viewWindow() const
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return QRect();
    const QSize turned = rotatedSize();
    return QRect(int(offsetX / zoom), int(offsetY / zoom), std::min(turned.width(), int(frameWidth / zoom)),
                 std::min(turned.height(), int(frameHeight / zoom)));
}

QPoint ViewGeometry::layerPoint(const QPoint &p, QSize display, QSize layer) const
{
    // A display 1920 wide and a layer 1080 wide at zoom 0.5625 leave (1920 - 607.5) / 2 = 656
    // pixels of margin.
    const int dx0 = std::max(int((display.width() - layer.width() * zoom) * 0.5), 0);
    const int dy0 = std::max(int((display.height() - layer.height() * zoom) * 0.5), 0);
    return QPoint(int((p.x() + offsetX - dx0) / zoom), int((p.y() + offsetY - dy0) / zoom));
}

ViewGeometry::Placement ViewGeometry::place(QSize widget, QSize image)
{
    // Widget 800x600, image 1920x1080: scale 0.4167, an 800x450 target at y 75.
    const double s = std::min(double(widget.height()) / image.height(), double(widget.width()) / image.width());
    const int dw = int(image.width() * s);
    const int dh = int(image.height() * s);
    return { s, QRect((widget.width() - dw) / 2, (widget.height() - dh) / 2, dw, dh) };
}

QPoint ViewGeometry::widgetToImage(const QPoint &point, const Placement &placement)
{
    // A zero, negative or NaN scale, as an empty image gives, yields the origin.
    if (!(placement.scale > 0))
        return QPoint();
    constexpr double kFar = 1 << 20;
    return QPoint(int(std::clamp((point.x() - placement.target.x()) / placement.scale, -kFar, kFar)),
                  int(std::clamp((point.y() - placement.target.y()) / placement.scale, -kFar, kFar)));
}

QRectF ViewGeometry::imageToWidget(const QRect &rect, const Placement &placement)
{
    const double scale = placement.scale;
    // Corners inclusive, so a one-pixel rectangle is scale wide.
    return QRectF(placement.target.x() + rect.left() * scale, placement.target.y() + rect.top() * scale,
                  (rect.right() - rect.left() + 1) * scale, (rect.bottom() - rect.top() + 1) * scale);
}
