#include "SnapshotWriter.h"

#include "FileNames.h"
#include "FreeSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

Q_LOGGING_CATEGORY(lcSnapshots, "dazuzeru.snapshots")

SnapshotWriter::SnapshotWriter(QObject *parent)
    : QObject(parent)
    , m_encoder(&SnapshotWriter::encodeJpeg)
    , m_thread([this] { run(); })
{
}

SnapshotWriter::~SnapshotWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SnapshotWriter::setEncoder(Encoder encoder)
{
    std::lock_guard lock(m_mutex);
    m_encoder = std::move(encoder);
}

void SnapshotWriter::post(Shot shot)
{
    {
        std::lock_guard lock(m_mutex);
        // A series' picture not yet begun gives way to its newer one.
        if (shot.series != 0 && !m_shots.empty() && m_shots.back().series == shot.series)
            m_shots.back() = std::move(shot);
        else
            m_shots.push_back(std::move(shot));
    }
    m_wake.notify_one();
}

void SnapshotWriter::finish()
{
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_shots.empty() && !m_busy; });
    }
    deliver();
}

void SnapshotWriter::deliver()
{
    for (const Result &result : m_results.take())
        Q_EMIT finished(result);
}

void SnapshotWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_shots.empty(); });
        if (m_shots.empty())
            return; // quitting with nothing left to write
        const Shot shot = std::move(m_shots.front());
        m_shots.pop_front();
        m_busy = true;
        lock.unlock();
        const Result result = write(shot);
        const bool first = m_results.put(result);
        if (first)
            QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
        lock.lock();
        m_busy = false;
        if (m_shots.empty())
            m_idle.notify_all();
    }
}

SnapshotWriter::Result SnapshotWriter::write(const Shot &shot)
{
    Result result;
    result.series = shot.series;
    if (shot.series != 0 && shot.series == m_stoppedSeries) {
        result.kind = Result::SeriesStopped;
        result.tell = false;
        return result;
    }
    // A series stops while there is room left, and says why, instead of
    // failing write after write on a full disk.
    if (shot.series != 0) {
        const FreeSpace::Volume volume = FreeSpace::of(shot.folder);
        if (volume.isLow()) {
            m_stoppedSeries = shot.series;
            result.kind = Result::SeriesStopped;
            result.text = tr("the disk is almost full (%1 MB left)").arg(volume.megabytesLeft());
            return result;
        }
    }
    // Shots of one second are all kept: a shot written in full takes the
    // first free name, a taken one getting a suffix. Only a series shooting
    // more than once a second replaces its own file of that second, so that
    // one a second is kept.
    const QString replacing = shot.onePerSecond && shot.stamp == m_secondStamp && QFileInfo::exists(m_secondFile)
            ? m_secondFile
            : QString();
    QString failure;
    const QString file = writeFile(shot, replacing, &failure);
    m_secondStamp = shot.stamp;
    m_secondFile = file;
    // A failure is told once per run of failures; the next success ends the run.
    result.tell = !file.isEmpty() || !m_failing;
    m_failing = file.isEmpty();
    result.kind = file.isEmpty() ? Result::Failed : Result::Written;
    result.text = file.isEmpty() ? failure : file;
    return result;
}

bool SnapshotWriter::encodeJpeg(QIODevice *file, const QImage &picture, QString *error)
{
    QImageWriter writer(file, "jpg"); // the writer's default quality
    if (writer.write(picture))
        return true;
    *error = writer.errorString();
    return false;
}

// Written to a temporary file in the folder, then given its name in one
// step: a failed write leaves no damaged file, nobody sees a half-written
// one, and no other file is replaced (but `replacing`, when given).
QString SnapshotWriter::writeFile(const Shot &shot, const QString &replacing, QString *failure)
{
    Encoder encode;
    {
        std::lock_guard lock(m_mutex);
        encode = m_encoder;
    }
    QTemporaryFile file(QDir(shot.folder).filePath(QStringLiteral(".snapshot-XXXXXX.jpg")));
    QString error;
    QString fileName;
    if (!file.open()) {
        error = file.errorString();
    } else if (::fchmod(file.handle(), mode_t(FileNames::newFileMode())) != 0) {
        // The temporary file is private; the snapshot is for whoever may read the folder.
        error = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!encode(&file, shot.picture, &error)) {
        if (error.isEmpty())
            error = file.errorString();
    } else if (!file.flush()) {
        error = file.errorString();
    } else if (!replacing.isEmpty()) {
        file.close();
        if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(replacing).constData()) == 0) {
            file.setAutoRemove(false);
            fileName = replacing;
        } else {
            error = QString::fromLocal8Bit(std::strerror(errno));
        }
    } else {
        file.close();
        fileName = FileNames::claim(shot.folder, shot.stamp, QStringLiteral(".jpg"),
                                    [&file, &error](const QString &path, bool *stop) {
                                        return FileNames::moveExclusively(file.fileName(), path, stop, &error);
                                    });
        if (!fileName.isEmpty())
            file.setAutoRemove(false);
        else if (error.isEmpty())
            error = tr("every file name of this second is taken");
    }
    if (!fileName.isEmpty())
        return fileName;
    qCWarning(lcSnapshots) << "cannot write snapshot" << shot.stamp << "in" << shot.folder << ":" << error;
    *failure = error;
    return QString();
}
