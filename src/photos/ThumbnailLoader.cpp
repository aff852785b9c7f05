#include "ThumbnailLoader.h"

#include "PictureReader.h"
#include "ThumbnailButton.h"

#include <QImageReader>

ThumbnailLoader::ThumbnailLoader(QObject *parent)
    : QObject(parent)
{
}

ThumbnailLoader::~ThumbnailLoader() = default;

void ThumbnailLoader::startLoading(const QStringList &paths)
{
    const unsigned long long load = ++m_load;
    m_worker.post([this, load, paths](const BackgroundWorker::Superseded &superseded) {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (superseded())
                return;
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
    ++m_load;
    m_worker.cancel();
}

QImage ThumbnailLoader::makeThumbnail(const QString &path)
{
    const QSize box(ThumbnailButton::kWidth, ThumbnailButton::kHeight);
    QImageReader reader(path);
    QString failure;
    if (!PictureReader::prepare(reader, &failure))
        return QImage();
    const QSize full = reader.size();
    // Twice the box: the decoder does the coarse work, the smooth fit the rest.
    if (full.width() > 2 * box.width() && full.height() > 2 * box.height())
        reader.setScaledSize(full.scaled(2 * box, Qt::KeepAspectRatioByExpanding));
    const QImage picture = reader.read();
    if (picture.isNull())
        return QImage();
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
