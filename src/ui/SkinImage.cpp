/*
 * Loads skin images, taking double-size variants on high-density screens, and measures and
 * stretches them in widget pixels, so callers never handle device pixel ratios themselves.
 */
#include "SkinImage.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace SkinImage {

QImage load(const QString &path)
{
    const QString file = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".png") : path;
    // Without a graphical application (a tool, a test) there is no screen.
    const auto *application = qobject_cast<const QGuiApplication *>(QCoreApplication::instance());
    if (application && application->devicePixelRatio() > 1.0) {
        // Qt reads the ratio from the name.
        QImage sharp(file.chopped(4) + QStringLiteral("@2x.png"));
        if (!sharp.isNull())
            return sharp;
    }
    return QImage(file);
}

QSize sizeOf(const QImage &image)
{
    return image.deviceIndependentSize().toSize();
}

QImage stretched(const QImage &piece, int width, int height)
{
    if (piece.isNull() || width <= 0 || height <= 0)
        return QImage();
    const qreal ratio = piece.devicePixelRatio();
    // The target size is in device pixels: a width of 40 at ratio 2 scales to 80 pixels, and
    // setting the ratio back makes the result measure 40 again.
    QImage result = piece.scaled(qRound(width * ratio), qRound(height * ratio), Qt::IgnoreAspectRatio,
                                 Qt::FastTransformation);
    result.setDevicePixelRatio(ratio);
    return result;
}

QString normalPath(const QString &name)
{
    return QStringLiteral(":/icons/Normal/%1.png").arg(name);
}

QString clickPath(const QString &name)
{
    return QStringLiteral(":/icons/Click/%1.png").arg(name);
}

QString overPath(const QString &name)
{
    return QStringLiteral(":/icons/Over/%1.png").arg(name);
}

} // namespace SkinImage
