#include "ThumbnailLoader.h"

#include "ThumbnailButton.h"

#include <QImageReader>

ThumbnailLoader::ThumbnailLoader(QObject *parent)
    : QThread(parent)
{
    m_idle.release();
}

ThumbnailLoader::~ThumbnailLoader()
{
    stopLoading();
    wait();
}

void ThumbnailLoader::stopLoading()
{
    m_stopRequested = true;
    m_idle.acquire();
    m_idle.release();
    wait(); // the thread itself has finished too
}

void ThumbnailLoader::startLoading(const QStringList &paths, const QList<ThumbnailButton *> &buttons)
{
    m_idle.acquire();
    m_paths = paths;
    m_buttons = buttons;
    m_stopRequested = false;
    start();
}

QImage ThumbnailLoader::makeThumbnail(const QString &path)
{
    const QSize box(ThumbnailButton::kWidth, ThumbnailButton::kHeight);
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QSize full = reader.size();
    // Twice the box: the decoder does the coarse work, the smooth fit the rest.
    if (full.isValid() && full.width() > 2 * box.width() && full.height() > 2 * box.height())
        reader.setScaledSize(full.scaled(2 * box, Qt::KeepAspectRatioByExpanding));
    const QImage picture = reader.read();
    if (picture.isNull())
        return QImage();
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ThumbnailLoader::run()
{
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (m_stopRequested)
            break;
        const QImage thumbnail = makeThumbnail(m_paths.at(i));
        // Queued: the button paints on the GUI thread. Buttons are deleted
        // only after a stop request has ended the load.
        QMetaObject::invokeMethod(m_buttons.at(i), "setThumbnail", Qt::QueuedConnection, Q_ARG(QImage, thumbnail));
    }
    m_idle.release();
}
