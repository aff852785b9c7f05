#include "PictureReader.h"

#include "HeifReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <functional>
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

// size scaled to fit within box, keeping its shape, but never below one
// pixel a side; a size that fits stays as it is.
QSize fitWithin(QSize size, QSize box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Transparent parts over white, like a picture on paper; 32 bits a pixel,
// which every later step scales and converts cleanly (palette and 1-bit
// pictures included).
QImage onPaper(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage paper(picture.size(), QImage::Format_RGB32);
    if (paper.isNull())
        return paper;
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, picture);
    return paper;
}

// The picture at path, upright, decoded at the size that wanted() asks for
// its upright size (the decoder scales where it can), over white.
QImage readUpright(const QString &path, const std::function<QSize(QSize upright)> &wanted, QString *failure)
{
    if (HeifReader::isHeif(path)) {
        QImage picture = HeifReader::read(path, kMaximumPixels, failure);
        if (picture.isNull())
            return picture;
        const QSize size = wanted(picture.size());
        if (size != picture.size())
            picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return onPaper(picture);
    }
    QImageReader reader(path);
    if (!prepare(reader, failure))
        return QImage();
    reader.setAutoTransform(true);
    // The decoder scales the picture as stored; the orientation turns it after.
    const QSize stored = reader.size();
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    const QSize size = wanted(upright);
    if (size != upright)
        reader.setScaledSize(turned ? size.transposed() : size);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        *failure = readFailure(reader);
        return picture;
    }
    return onPaper(picture);
}

} // namespace

QStringList namePatterns()
{
    static const QStringList patterns = [] {
        QStringList found;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            found.append(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
        for (const QString &extension : HeifReader::extensions())
            found.append(QStringLiteral("*.") + extension);
        found.removeDuplicates();
        found.sort();
        return found;
    }();
    return patterns;
}

bool prepare(QImageReader &reader, QString *failure)
{
    liftAllocationLimit();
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
    QImage picture = readUpright(
            path, [](QSize upright) { return fitWithin(upright, QSize(kMaximumSide, kMaximumSide)); }, failure);
    if (picture.isNull())
        return picture;
    // The canvas keeps still pictures as RGB888; converting here spares the GUI thread.
    picture.convertTo(QImage::Format_RGB888);
    if (picture.isNull())
        *failure = QCoreApplication::translate("PictureReader", "There is not enough memory to open the picture.");
    return picture;
}

QImage readThumbnail(const QString &path, QSize box)
{
    QString failure;
    // Twice the box: the decoder does the coarse work, the smooth fit the rest.
    const QImage picture = readUpright(
            path,
            [box](QSize upright) {
                return upright.width() > 2 * box.width() && upright.height() > 2 * box.height()
                        ? upright.scaled(2 * box, Qt::KeepAspectRatioByExpanding)
                        : upright;
            },
            &failure);
    if (picture.isNull())
        return picture;
    return picture.scaled(picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace PictureReader
