#include "PictureReader.h"

#include <QCoreApplication>
#include <QImageReader>

#include <mutex>

namespace PictureReader {

namespace {

// Qt refuses images above 128 MB by default; a photograph at the largest
// size we read needs 4 bytes a pixel while it is decoded.
void liftAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const qint64 megabytes = kMaximumPixels * 4 / (1024 * 1024) + 1;
        QImageReader::setAllocationLimit(int(megabytes));
    });
}

} // namespace

bool prepare(QImageReader &reader, QString *failure)
{
    liftAllocationLimit();
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid()) {
        *failure = readFailure(reader);
        return false;
    }
    if (qint64(size.width()) * size.height() > kMaximumPixels) {
        *failure = QCoreApplication::translate("PictureReader", "Its header claims %1 x %2 pixels, more than any photograph has.")
                           .arg(size.width())
                           .arg(size.height());
        return false;
    }
    return true;
}

QString readFailure(const QImageReader &reader)
{
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
        return QCoreApplication::translate("PictureReader", "The file cannot be read.");
    case QImageReader::UnsupportedFormatError:
        return QCoreApplication::translate("PictureReader", "It is not a picture that this program can open.");
    default:
        return QCoreApplication::translate("PictureReader", "The picture is damaged, or too large to open.");
    }
}

QImage readPhotograph(const QString &path, QString *failure)
{
    QImageReader reader(path);
    if (!prepare(reader, failure))
        return QImage();
    const QSize size = reader.size();
    if (std::max(size.width(), size.height()) > kMaximumSide)
        reader.setScaledSize(size.scaled(kMaximumSide, kMaximumSide, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (picture.isNull()) {
        *failure = readFailure(reader);
        return QImage();
    }
    // The canvas keeps still pictures as RGB888; converting here spares the GUI thread.
    picture.convertTo(QImage::Format_RGB888);
    if (picture.isNull())
        *failure = QCoreApplication::translate("PictureReader", "There is not enough memory to open the picture.");
    return picture;
}

} // namespace PictureReader
