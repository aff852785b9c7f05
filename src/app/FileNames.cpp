#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileNames {

namespace {
constexpr int kMostSuffixes = 1000;
}

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
}

QString claim(const QString &folder, const QString &stem, const QString &extension,
              const std::function<bool(const QString &path, bool *stop)> &take)
{
    const QDir dir(folder);
    for (int number = 1; number <= kMostSuffixes; ++number) {
        const QString name =
                number == 1 ? stem + extension : QStringLiteral("%1_%2%3").arg(stem).arg(number).arg(extension);
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path))
            continue;
        bool stop = false;
        if (take(path, &stop))
            return path;
        if (stop)
            break;
    }
    return QString();
}

bool createExclusively(const QString &path, bool *stop, QString *failure)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    // Taken in the meantime: the next name will do.
    if (QFileInfo::exists(path))
        return false;
    *stop = true;
    if (failure)
        *failure = file.errorString();
    return false;
}

} // namespace FileNames
