#include "PhotographSource.h"

#include "ICaptureCB.h"
#include "PictureReader.h"

#include <QImage>

namespace {

QStringList listPictures(const QDir &directory)
{
    return directory.entryList({ QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                 QStringLiteral("*.png"), QStringLiteral("*.gif") },
                               QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

PhotographSource::PhotographSource(ICaptureCB *canvas, QObject *parent)
    : QObject(parent)
    , m_directory(QString())
    , m_canvas(canvas)
{
    connect(&m_slideshowTimer, &QTimer::timeout, this, &PhotographSource::nextPhotograph);
}

bool PhotographSource::openDirectory(const QDir &directory, const QString &fileName)
{
    const QStringList files = listPictures(directory);
    const int index = files.indexOf(fileName);
    if (index < 0)
        return false;
    m_slideshowTimer.stop();
    m_opened = true;
    m_directory = directory;
    m_openedName = fileName;
    m_files = files;
    Q_EMIT filesChanged();
    selectPhotograph(index);
    return true;
}

void PhotographSource::setInterval(int milliseconds)
{
    m_interval = milliseconds;
}

QStringList PhotographSource::filePaths() const
{
    QStringList paths;
    for (const QString &name : m_files)
        paths.append(m_directory.filePath(name));
    return paths;
}

void PhotographSource::selectPhotograph(int id)
{
    if (id < 0 || id >= m_files.size())
        return;
    m_currentIndex = id;
    const unsigned long long choice = ++m_choice;
    const QString path = m_directory.filePath(m_files.at(id));
    m_decoder.post([this, choice, id, path](const BackgroundWorker::Superseded &superseded) {
        // The format is detected from the content.
        QString failure;
        QImage picture = PictureReader::readPhotograph(path, &failure);
        if (superseded())
            return;
        if (m_decoded.put({ choice, id, path, std::move(picture), failure }))
            QMetaObject::invokeMethod(this, "showDecoded", Qt::QueuedConnection);
    });
    Q_EMIT photographChanged(id);
}

void PhotographSource::showDecoded()
{
    std::vector<Decoded> decoded = m_decoded.take();
    if (decoded.empty() || decoded.back().choice != m_choice)
        return;
    const Decoded &last = decoded.back();
    // An undecodable file is an empty picture: nothing of the one before stays.
    m_canvas->processImage(last.picture);
    if (last.picture.isNull())
        Q_EMIT photographFailed(last.path, last.failure);
    Q_EMIT photographShown(last.id);
}

void PhotographSource::previous()
{
    m_slideshowTimer.stop();
    selectPhotograph(std::max(m_currentIndex - 1, 0));
}

void PhotographSource::next()
{
    m_slideshowTimer.stop();
    selectPhotograph(std::min(m_currentIndex + 1, int(m_files.size()) - 1));
}

void PhotographSource::play()
{
    m_slideshowTimer.setInterval(m_interval);
    m_slideshowTimer.start();
}

void PhotographSource::stop()
{
    m_slideshowTimer.stop();
    Q_EMIT playDone();
}

void PhotographSource::nextPhotograph()
{
    if (!m_files.isEmpty())
        selectPhotograph((m_currentIndex + 1) % int(m_files.size()));
}

void PhotographSource::pauseCapture()
{
    m_canvas->stopAutoRefresh();
}

void PhotographSource::resumeCapture()
{
    if (m_opened && m_directory.exists())
        openDirectory(m_directory, m_openedName);
    m_canvas->startAutoRefresh();
}
