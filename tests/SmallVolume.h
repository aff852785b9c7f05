#pragma once

// A small volume of its own for the tests of full disks, vanished folders
// and read-only folders: a tmpfs of a given size, mounted in a mount
// namespace of this process (so nothing outside sees it, and it goes with
// the process). Needs the right to mount (root, as in CI); where that is
// missing, isMounted() is false and why() says so.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

class SmallVolume
{
public:
    SmallVolume(const QString &path, qint64 bytes) : m_path(path)
    {
        QDir().mkpath(path);
        if (!enterOwnNamespace()) {
            m_why = QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) != 0) {
            m_why = QStringLiteral("cannot mount a small volume: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallVolume() { unmount(); }

    // Gives the process a mount namespace of its own, once. A thread keeps
    // the namespace it was started in: call this before the program starts
    // threads that open files (the pipelines' state thread, GStreamer's
    // streaming threads), so that they see the small volumes too.
    static bool enterOwnNamespace()
    {
        static const bool entered = [] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }();
        return entered;
    }
    SmallVolume(const SmallVolume &) = delete;
    SmallVolume &operator=(const SmallVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_path; }

    // Writes a file of filler until only `left` bytes are free (or none, when left is 0).
    bool fillUntil(qint64 left, const QString &name = QStringLiteral("filler"))
    {
        QFile filler(m_path + QLatin1Char('/') + name);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray block(1024 * 1024, 'x');
        for (;;) {
            const qint64 free = available();
            if (free <= left)
                return true;
            const qint64 chunk = std::min<qint64>(block.size(), free - left);
            if (filler.write(block.constData(), chunk) != chunk || !filler.flush())
                return left == 0;
        }
    }
    void removeFiller(const QString &name = QStringLiteral("filler")) { QFile::remove(m_path + QLatin1Char('/') + name); }

    qint64 available() const
    {
        return QStorageInfo(m_path).bytesAvailable();
    }

    // The drive pulled out: the mount goes at once, open files or not.
    void pull()
    {
        if (m_mounted && ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH) == 0)
            m_mounted = false;
    }
    bool makeReadOnly()
    {
        return m_mounted
                && ::mount("tmpfs", QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    void unmount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        m_mounted = false;
    }

    QString m_path;
    QString m_why;
    bool m_mounted = false;
};
