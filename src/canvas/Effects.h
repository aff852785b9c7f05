#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Colour effects and masks of the canvas pipeline, and the tables that name
// them. Images are QImage::Format_ARGB32 / Format_RGB32 (bytes blue, green,
// red, alpha) or Format_RGB888 (red, green, blue); the alpha byte is never
// changed except by the curtains, which paint opaque black.
namespace Effects {

enum EffectId { Color = 0, BlackAndWhite = 1, Negative = 2, Mosaic = 3 };
// The mosaic's blocks are this many pixels square, from (0, 0) of the picture.
constexpr int kMosaicBlock = 8;

enum MaskId { NoMask = 0, CircleSpotlight = 1, RectangleSpotlight = 2, LeftCurtain = 3, TopCurtain = 4 };

// The effect ids in picker order, [0, 1, 2, 3], and the mask ids, [0 .. 4].
const QList<int> &effectIds();
const QList<int> &maskIds();
// Resource key of an effect ("COLOR", "BW", "NEGATIVE", "MOSAIC") and of a
// mask ("", "CIRCLE", "RECTANGLE", "LEFT", "TOP"); empty for an unknown id.
QString effectKey(int effect);
QString maskKey(int mask);
// Untranslated display name of an effect ("Color", "B & W", ...); the
// on-screen display translates it in its own context.
const char *effectName(int effect);

// True for the ids that change pixels (effects 1..3, masks 1..4); every
// other id leaves the picture as it is.
bool changesPicture(int effect);
bool masksPicture(int mask);

// Applies an effect to source, writing into destination, which has the same
// size and format and may be the same image (in place).
void applyEffect(const QImage &source, QImage &destination, int effect);
// The same for the rectangle `from` of source (inside it); destination has
// the rectangle's size. The mosaic's blocks start at the rectangle's corner.
void applyEffect(const QImage &source, const QRect &from, QImage &destination, int effect);
// The same in place, on the rectangle rect of image (inside it); the
// mosaic's blocks start at the rectangle's corner.
void applyEffectInPlace(QImage &image, const QRect &rect, int effect);
// Applies a mask in place.
void applyMask(QImage &image, int mask);

} // namespace Effects
