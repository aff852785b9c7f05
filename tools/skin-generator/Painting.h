#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <functional>

// Drawing helpers of the skin generator: one dark presenter theme with one
// accent colour.
namespace Skin {

namespace Colors {
inline const QColor interior(0x12, 0x15, 0x1a);
inline const QColor frameDark(0x1a, 0x1e, 0x25);
inline const QColor frameLight(0x23, 0x28, 0x31);
inline const QColor edge(0x0b, 0x0d, 0x10);
inline const QColor edgeHighlight(0x3a, 0x42, 0x4f);
inline const QColor plateTop(0x2b, 0x31, 0x3b);
inline const QColor plateBottom(0x21, 0x26, 0x2e);
inline const QColor plateBorder(0x3a, 0x42, 0x4f);
inline const QColor hoverTop(0x35, 0x3d, 0x4a);
inline const QColor hoverBottom(0x2a, 0x31, 0x3b);
inline const QColor hoverBorder(0x5a, 0x68, 0x7c);
inline const QColor accent(0x2f, 0x9b, 0xe6);
inline const QColor accentDark(0x1c, 0x6f, 0xb4);
inline const QColor accentLight(0x8c, 0xd2, 0xff);
inline const QColor ink(0xdd, 0xe3, 0xea);
inline const QColor inkBright(0xff, 0xff, 0xff);
inline const QColor dim(0x8a, 0x94, 0xa6);
inline const QColor record(0xe5, 0x48, 0x4d);
inline const QColor recordDark(0xa8, 0x24, 0x2a);
} // namespace Colors

enum class State { Normal, Over, Click };

// A transparent ARGB image to paint on.
QImage blank(int width, int height);
// How many device pixels each pixel of the skin has: 1, or 2 for the
// images of screens of a higher scale ("name@2x.png"). Every image is drawn
// in its own size's coordinates; blank() and canvas() make it this many
// times larger, with the matching device pixel ratio.
void setScale(int scale);
int scale();
// An image of width x height (skin pixels) in format, not filled.
QImage canvas(int width, int height, QImage::Format format = QImage::Format_ARGB32);
// A part of an image, in skin pixels.
QImage part(const QImage &image, const QRect &rect);
// An image's width and height in skin pixels.
QSize skinSize(const QImage &image);

// Paints in a 24 x 24 design grid mapped onto box.
using Glyph = std::function<void(QPainter &painter, const QColor &ink)>;
void drawGlyph(QPainter &painter, const QRectF &box, const QColor &ink, const Glyph &glyph);

// A round-capped pen of the given width in grid units.
QPen strokePen(const QColor &color, qreal width = 2.0);

// The rounded plate under a button in a state. pressedColor replaces the
// accent for buttons whose pressed state means something else (recording).
void drawPlate(QPainter &painter, const QRectF &rect, qreal radius, State state,
               const QColor &pressedColor = Colors::accent);

// The ink of a glyph on a plate in a state.
QColor inkFor(State state);

// The small colourful scene that effect and mask previews are made from.
QImage previewScene(int width, int height);
// The scene with an effect (0 colour, 1 black and white, 2 negative, 3 mosaic)
// or a mask (1 circle, 2 rectangle, 3 left, 4 top) applied as the canvas does.
QImage withEffect(const QImage &scene, int effect, int mosaicBlock);
QImage withMask(const QImage &scene, int mask);

} // namespace Skin
