#pragma once

#include <QImage>
#include <QString>

class QImageReader;

// Reading photographs from disk, for the canvas and for thumbnails. Real
// camera pictures of a hundred megapixels and more open; a file whose header
// claims more pixels than any photograph has (a decompression bomb) is
// refused before anything is allocated. Safe on any thread.
namespace PictureReader {

// Pictures with a longer side than this are decoded scaled down to it: the
// canvas cannot show more, and the pipeline would pay for every pixel.
constexpr int kMaximumSide = 8192;
// More pixels than this in a header is refused unread.
constexpr qint64 kMaximumPixels = 250'000'000;

// Checks the header behind reader (size known, within kMaximumPixels) and
// lifts Qt's allocation limit to what such a picture needs. False, with the
// reason for the user in failure, when the picture is not to be read.
bool prepare(QImageReader &reader, QString *failure);

// Why reading a prepared picture failed, for the user.
QString readFailure(const QImageReader &reader);

// The photograph at path for the canvas: RGB888, upright as stored, its
// longer side at most kMaximumSide. Null, with the reason in failure, when it
// cannot be opened.
QImage readPhotograph(const QString &path, QString *failure);

} // namespace PictureReader
