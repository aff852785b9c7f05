#pragma once

#include <QImage>
#include <QString>

// Images of the skin, all from the embedded resources.
namespace SkinImage {

// Loads a resource image; a path without an extension means its ".png" file.
// A missing image is a null image, which paints nothing and measures 0 x 0.
// On a screen of a higher scale the image drawn at twice the size
// ("name@2x.png") comes instead where there is one, with its device pixel
// ratio, so that it paints as sharp as the screen allows.
QImage load(const QString &path);
// An image's size in widget pixels, whatever its device pixel ratio.
QSize sizeOf(const QImage &image);
// A piece of the skin stretched to width x height widget pixels, at its own
// device pixel ratio.
QImage stretched(const QImage &piece, int width, int height);

// The three images of a skinned button name: ":/icons/Normal/<name>.png",
// ":/icons/Click/<name>.png" and ":/icons/Over/<name>.png".
QString normalPath(const QString &name);
QString clickPath(const QString &name);
QString overPath(const QString &name);

} // namespace SkinImage
