/*
 * Shared painting state and helpers for the skin images: a process-wide scale, images created at
 * that scale with a matching device pixel ratio, the glyph grid transform, button plates, and a
 * small preview scene with its effect and mask filters. Set the scale with setScale() before
 * calling canvas() or blank(). Painters on the resulting images then use skin-pixel coordinates
 * while the images hold scale times as many device pixels.
 */
#include "Painting.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace Skin {

namespace {
// Device pixels per skin pixel for every image created from now on. Starts at 1.
int s_scale = 1;
} // namespace

void setScale(int scale)
{
    s_scale = scale;
}

int scale()
{
    return s_scale;
}

// Allocates width x height skin pixels as scale times as many device pixels and sets the matching
// ratio, so a QPainter on the image takes skin-pixel coordinates. At scale 2, canvas(60, 40) is
// 120 x 80 pixels. The pixels are not cleared; callers must fill or cover them.
QImage canvas(int width, int height, QImage::Format format)
{
    QImage image(width * s_scale, height * s_scale, format);
    image.setDevicePixelRatio(s_scale);
    return image;
}

// Converts rect from skin pixels to device pixels with the image's own ratio before copying. At
// ratio 2, QRect(0, 20, 135, 1) copies device pixels (0, 40, 270, 2). The copy gets the same
// ratio, so it is still measured in skin pixels.
QImage part(const QImage &image, const QRect &rect)
{
    const qreal ratio = image.devicePixelRatio();
    QImage copy = image.copy(QRect(rect.topLeft() * ratio, rect.size() * ratio));
    copy.setDevicePixelRatio(ratio);
    return copy;
}

// The device-independent size: 88 x 56 pixels at ratio 2 give 44 x 28.
QSize skinSize(const QImage &image)
{
    return image.deviceIndependentSize().toSize();
}

QImage blank(int width, int height)
{
    // Premultiplied ARGB cleared to transparent, so anything left unpainted stays see-through.
    // main's save() converts images to plain ARGB32 when writing them.
    QImage image = canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void drawGlyph(QPainter &painter, const QRectF &box, const QColor &ink, const Glyph &glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Maps the 24-unit grid onto box. A 26 x 26 box gives a factor of 26 / 24, about 1.08, and pen
    // widths set in grid units grow with it. save() and restore() give the caller back its
    // transform, pen, brush and hints after the glyph has changed them.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    glyph(painter, ink);
    painter.restore();
}

QPen strokePen(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawPlate(QPainter &painter, const QRectF &rect, qreal radius, State state, const QColor &pressedColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Insets by half a pixel so the 1-pixel border is centred on whole pixel rows and columns
    // inside rect, not half outside it.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor border;
    switch (state) {
    case State::Normal:
        fill.setColorAt(0, Colors::plateTop);
        fill.setColorAt(1, Colors::plateBottom);
        border = Colors::plateBorder;
        break;
    case State::Over:
        fill.setColorAt(0, Colors::hoverTop);
        fill.setColorAt(1, Colors::hoverBottom);
        border = Colors::hoverBorder;
        break;
    // A pressed plate is derived from pressedColor alone: lighter(115) at the top of the gradient,
    // darker(140) at the bottom, and a lighter(170) border.
    case State::Click:
        fill.setColorAt(0, pressedColor.lighter(115));
        fill.setColorAt(1, pressedColor.darker(140));
        border = pressedColor.lighter(170);
        break;
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(r, radius, radius);
    // A faint top highlight gives the plate some depth.
    painter.setPen(QPen(QColor(255, 255, 255, state == State::Click ? 70 : 22), 1));
    // The highlight runs one pixel below the top edge and is shortened by radius at each end, so
    // it stays clear of the rounded corners.
    painter.drawLine(QPointF(r.left() + radius, r.top() + 1), QPointF(r.right() - radius, r.top() + 1));
    painter.restore();
}

QColor inkFor(State state)
{
    // Only the Normal state uses the softer ink; Over and Click both use inkBright.
    return state == State::Normal ? Colors::ink : Colors::inkBright;
}

QImage previewScene(int width, int height)
{
    // Drawn in skin-pixel coordinates on a canvas at the current scale. Every position follows
    // width and height, while the sun's radius and the roof's height follow the height only.
    QImage scene = canvas(width, height);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x4d, 0xb2, 0xf5));
    sky.setColorAt(1, QColor(0xb8, 0xe4, 0xff));
    painter.fillRect(QRect(0, 0, width, height), sky);
    const qreal w = width;
    const qreal h = height;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xd4, 0x3b));
    painter.drawEllipse(QPointF(w * 0.78, h * 0.26), h * 0.16, h * 0.16);
    QPainterPath hill;
    hill.moveTo(0, h * 0.72);
    hill.cubicTo(w * 0.3, h * 0.5, w * 0.6, h * 0.62, w, h * 0.58);
    hill.lineTo(w, h);
    hill.lineTo(0, h);
    hill.closeSubpath();
    painter.setBrush(QColor(0x3f, 0xae, 0x5a));
    painter.drawPath(hill);
    // A house: white walls, red roof.
    const QRectF walls(w * 0.2, h * 0.52, w * 0.22, h * 0.26);
    painter.setBrush(QColor(0xf4, 0xf1, 0xea));
    painter.drawRect(walls);
    QPolygonF roof;
    roof << QPointF(walls.left() - w * 0.03, walls.top()) << QPointF(walls.center().x(), walls.top() - h * 0.2)
         << QPointF(walls.right() + w * 0.03, walls.top());
    painter.setBrush(QColor(0xe5, 0x48, 0x4d));
    painter.drawPolygon(roof);
    painter.setBrush(QColor(0x6b, 0x3e, 0x26));
    painter.drawRect(QRectF(walls.center().x() - w * 0.03, walls.bottom() - h * 0.14, w * 0.06, h * 0.14));
    return scene;
}

QImage withEffect(const QImage &scene, int effect, int mosaicBlock)
{
    // Works on the device pixels of a plain ARGB32 copy. Effect 0, or any number not listed below,
    // returns the copy unchanged.
    QImage out = scene.convertToFormat(QImage::Format_ARGB32);
    switch (effect) {
    case 1:
        for (int y = 0; y < out.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                // The grey level is a truncated weighted sum of red, green and blue: pure red
                // (255, 0, 0) gives int(76.2) = 76. Alpha is kept.
                const int g = int(0.2989 * qRed(row[x]) + 0.587 * qGreen(row[x]) + 0.114 * qBlue(row[x]));
                row[x] = qRgba(g, g, g, qAlpha(row[x]));
            }
        }
        break;
    case 2:
        out.invertPixels(QImage::InvertRgb);
        break;
    case 3:
        // Tiles the image into squares of mosaicBlock device pixels, clipped at the right and
        // bottom edges, and sets each block to its mean colour. The result is opaque because qRgb
        // carries full alpha. A 44 x 28 scene at scale 2 with block 8 gives 11 x 7 blocks.
        for (int by = 0; by < out.height(); by += mosaicBlock) {
            for (int bx = 0; bx < out.width(); bx += mosaicBlock) {
                const int ey = std::min(by + mosaicBlock, out.height());
                const int ex = std::min(bx + mosaicBlock, out.width());
                long r = 0, g = 0, b = 0, n = 0;
                for (int y = by; y < ey; ++y)
                    for (int x = bx; x < ex; ++x) {
                        const QRgb p = out.pixel(x, y);
                        r += qRed(p);
                        g += qGreen(p);
                        b += qBlue(p);
                        ++n;
                    }
                for (int y = by; y < ey; ++y)
                    for (int x = bx; x < ex; ++x)
                        out.setPixel(x, y, qRgb(int(r / n), int(g / n), int(b / n)));
            }
        }
        break;
    default:
        break;
    }
    return out;
}

QImage withMask(const QImage &scene, int mask)
{
    // Paints everything outside the kept region black, in the device pixels of a plain ARGB32
    // copy. Mask 0, or any value not listed, returns the copy unchanged.
    QImage out = scene.convertToFormat(QImage::Format_ARGB32);
    const int cw = out.width();
    const int ch = out.height();
    const int cx = cw / 2;
    const int cy = ch / 2;
    if (mask == 1) {
        // Keeps a circle whose radius is 48% of the shorter side. A 44 x 28 scene at scale 1 keeps
        // radius int(13.44) = 13 around (22, 14).
        const int r = int(std::min(cw, ch) * 0.48);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if ((cx - x) * (cx - x) + (cy - y) * (cy - y) > r * r)
                    out.setPixel(x, y, qRgb(0, 0, 0));
    } else if (mask == 2) {
        // Keeps a rectangle reaching 30% of the width and of the height to each side of the
        // centre, so 60% of each dimension in all.
        const int hw = int(cw * 0.3);
        const int hh = int(ch * 0.3);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                if (std::abs(y - cy) > hh || std::abs(x - cx) > hw)
                    out.setPixel(x, y, qRgb(0, 0, 0));
    } else if (mask == 3) {
        QPainter(&out).fillRect(0, 0, cw / 2, ch, Qt::black);
    } else if (mask == 4) {
        QPainter(&out).fillRect(0, 0, cw, ch / 2, Qt::black);
    }
    return out;
}

} // namespace Skin
