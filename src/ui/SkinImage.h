#pragma once

#include <QImage>
#include <QString>

// Images of the skin, all from the embedded resources.
namespace SkinImage {

// Loads a resource image; a path without an extension means its ".png" file.
// A missing image is a null image, which paints nothing and measures 0 x 0.
QImage load(const QString &path);

// The three images of a skinned button name: ":/icons/Normal/<name>.png",
// ":/icons/Click/<name>.png" and ":/icons/Over/<name>.png".
QString normalPath(const QString &name);
QString clickPath(const QString &name);
QString overPath(const QString &name);

} // namespace SkinImage
