#include "SkinImage.h"

#include <QFileInfo>

namespace SkinImage {

QImage load(const QString &path)
{
    if (QFileInfo(path).suffix().isEmpty())
        return QImage(path + QStringLiteral(".png"));
    return QImage(path);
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
