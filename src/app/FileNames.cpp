#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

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

bool moveExclusively(const QString &from, const QString &to, bool *stop, QString *failure)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system that cannot promise it: looked at, then renamed.
        if (QFileInfo::exists(to))
            return false;
        if (std::rename(source.constData(), target.constData()) == 0)
            return true;
    }
    *stop = true;
    if (failure)
        *failure = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

unsigned int newFileMode()
{
    // The umask read without changing it (umask() would, for every thread,
    // for a moment): Linux tells it in the process's status.
    unsigned int mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    // Read whole: the file says it is empty until it is read.
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const unsigned int read = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                mask = read;
            break;
        }
    }
    return 0666 & ~mask;
}

} // namespace FileNames
