#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QImageReader;

// Reading photographs from disk, for the canvas and for thumbnails, the way
// the phone or camera that made them meant them to be seen: upright (the
// EXIF orientation, or a HEIF container's rotation, applied), transparent
// parts over white like paper. Real camera pictures of a hundred megapixels
// and more open; a file whose header claims more pixels than any photograph
// has (a decompression bomb) is refused before anything is allocated. Qt's
// image readers serve most formats, libheif HEIC and AVIF. Safe on any thread.
namespace PictureReader {

// Pictures with a longer side than this are decoded scaled down to it: the
// canvas cannot show more, and the pipeline would pay for every pixel.
constexpr int kMaximumSide = 8192;
// More pixels than this in a header is refused unread.
constexpr qint64 kMaximumPixels = 250'000'000;

// The file name patterns of every format the program reads ("*.jpg", ...),
// found from the installed readers.
QStringList namePatterns();

// Checks the header behind reader (size known, within kMaximumPixels) and
// lifts Qt's allocation limit to what such a picture needs. False, with the
// reason for the user in failure, when the picture is not to be read.
bool prepare(QImageReader &reader, QString *failure);

// Why reading a prepared picture failed, for the user.
QString readFailure(const QImageReader &reader);

// The photograph at path for the canvas: RGB888, upright, its longer side at
// most kMaximumSide and neither side below one pixel. Null, with the reason in
// failure, when it cannot be opened.
QImage readPhotograph(const QString &path, QString *failure);

// The photograph at path fitted into box for a thumbnail: upright, over
// white, smoothly scaled, neither side below one pixel. Null when it cannot
// be opened.
QImage readThumbnail(const QString &path, QSize box);

} // namespace PictureReader
