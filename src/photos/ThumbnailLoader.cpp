/*
 * Runs one posted job per load on the background worker, making thumbnails path by path and
 * queueing finished ones back to the GUI thread. Each load takes a number from m_load. handOver
 * emits only entries whose number is still current, so after stopLoading or a newer start,
 * whatever an older load still delivers is dropped.
 */
#include "ThumbnailLoader.h"

#include "PictureReader.h"
#include "ThumbnailButton.h"


ThumbnailLoader::ThumbnailLoader(QObject *parent)
    : QObject(parent)
{
}

ThumbnailLoader::~ThumbnailLoader() = default;

void ThumbnailLoader::startLoading(const QStringList &paths)
{
    // The job captures its own number, so m_load itself is only touched on the GUI thread.
    const unsigned long long load = ++m_load;
    m_worker.post([this, load, paths](const BackgroundWorker::Superseded &superseded) {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Checked before each picture, so a cancelled load stops after the picture being
            // decoded.
            if (superseded())
                return;
            // A handOver is queued only when put returns true; handOver then takes every waiting
            // entry at once.
            if (m_finished.put({ load, int(i), makeThumbnail(paths.at(i)) }))
                QMetaObject::invokeMethod(this, "handOver", Qt::QueuedConnection);
        }
    });
}

void ThumbnailLoader::handOver()
{
    // A later load's number has replaced a stopped one's.
    for (const Finished &one : m_finished.take())
        if (one.load == m_load)
            Q_EMIT loaded(one.index, one.thumbnail);
}

void ThumbnailLoader::stopLoading()
{
    // Bumping the number drops this load's entries already waiting in m_finished or queued.
    ++m_load;
    m_worker.cancel();
}

QImage ThumbnailLoader::makeThumbnail(const QString &path)
{
    return PictureReader::readThumbnail(path, QSize(ThumbnailButton::kWidth, ThumbnailButton::kHeight));
}
