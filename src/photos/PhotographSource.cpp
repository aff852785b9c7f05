/*
 * Keeps the list of one folder's pictures and the current index, and decodes the chosen picture
 * away from the GUI thread. selectPhotograph() raises m_choice and posts a decode job; the job
 * hands its result over through m_decoded and queues showDecoded(), which shows only the result of
 * the latest choice. When a chosen file has gone, listAgain() lists the folder again and keeps the
 * current name where it can. Nested holds of the slideshow are counted, and only the last release
 * restarts it.
 */
#include "PhotographSource.h"

#include "ICaptureCB.h"
#include "PictureReader.h"

#include <QFileInfo>
#include <QImage>

namespace {

QStringList listPictures(const QDir &directory)
{
    // Every format the program reads, in any case of the extension.
    return directory.entryList(PictureReader::namePatterns(), QDir::Files | QDir::Readable | QDir::NoDotAndDotDot,
                               QDir::Name);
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
    // fileName must equal one of the listed names exactly.
    const int index = files.indexOf(fileName);
    if (index < 0)
        return false;
    m_slideshowTimer.stop();
    m_opened = true;
    m_folderLost = false;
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
    // Ids out of range are ignored, including the -1 that next() computes for an empty list.
    if (id < 0 || id >= m_files.size())
        return;
    m_currentIndex = id;
    // Raised before the job is posted; the job keeps its own value so its result can be matched
    // later.
    const unsigned long long choice = ++m_choice;
    const QString path = m_directory.filePath(m_files.at(id));
    // The job runs on the decoder thread and uses only the copies it captured; superseded() drops
    // a result a newer post has made obsolete.
    m_decoder.post([this, choice, id, path](const BackgroundWorker::Superseded &superseded) {
        // The format is detected from the content.
        QString failure;
        QImage picture = PictureReader::readPhotograph(path, &failure);
        if (superseded())
            return;
        // showDecoded() is queued on this object's thread, so the canvas is only touched there.
        if (m_decoded.put({ choice, id, path, std::move(picture), failure }))
            QMetaObject::invokeMethod(this, "showDecoded", Qt::QueuedConnection);
    });
    // Emitted at once; the canvas gets the picture only later, in showDecoded().
    Q_EMIT photographChanged(id);
}

void PhotographSource::showDecoded()
{
    // take() drains every result that has arrived; only the last one can match the current choice.
    std::vector<Decoded> decoded = m_decoded.take();
    // A stale result is dropped: if choice 5 finishes after choice 6 was posted, m_choice is 6 and
    // nothing is shown.
    if (decoded.empty() || decoded.back().choice != m_choice)
        return;
    const Decoded &last = decoded.back();
    if (last.picture.isNull() && !QFileInfo::exists(last.path)) {
        // Gone since the folder was listed (deleted, or the whole folder with
        // its drive): the list follows the folder instead of failing on
        // every picture in turn.
        listAgain();
        return;
    }
    // An undecodable file is an empty picture: nothing of the one before stays.
    m_canvas->processImage(last.picture);
    if (last.picture.isNull())
        Q_EMIT photographFailed(last.path, last.failure);
    Q_EMIT photographShown(last.id);
}

void PhotographSource::listAgain()
{
    // The current name is remembered before the list is replaced; the index is checked because the
    // list may have shrunk.
    const QString current = m_currentIndex < m_files.size() ? m_files.at(m_currentIndex) : QString();
    const bool readable = m_directory.exists() && QFileInfo(m_directory.absolutePath()).isReadable();
    const QStringList files = readable ? listPictures(m_directory) : QStringList();
    // An unchanged list needs no work, but an empty one always goes on, so the canvas is cleared.
    if (files == m_files && !files.isEmpty())
        return;
    m_files = files;
    Q_EMIT filesChanged();
    if (m_files.isEmpty()) {
        const bool playing = m_slideshowTimer.isActive() || m_heldPlaying;
        m_slideshowTimer.stop();
        m_heldPlaying = false;
        if (playing)
            Q_EMIT playDone(); // nothing left to show: the slideshow button goes up
        m_currentIndex = 0;
        ++m_choice; // a picture still being decoded is not shown
        m_canvas->processImage(QImage());
        Q_EMIT photographChanged(-1);
        // m_folderLost limits the signal to once until openDirectory() clears it.
        if (!readable && !m_folderLost) {
            m_folderLost = true;
            Q_EMIT folderLost(m_directory.absolutePath());
        }
        return;
    }
    const int kept = int(m_files.indexOf(current));
    // When the name is gone, the index is clamped: index 5 in a list shrunk to 3 pictures becomes
    // 2.
    selectPhotograph(kept >= 0 ? kept : std::min(m_currentIndex, int(m_files.size()) - 1));
}

void PhotographSource::holdSlideshow()
{
    // Only the first hold records whether the slideshow ran and stops it; later holds just count.
    if (m_held++ == 0) {
        m_heldPlaying = m_slideshowTimer.isActive();
        m_slideshowTimer.stop();
    }
}

void PhotographSource::releaseSlideshow()
{
    // A release without a hold is ignored, and only the release that brings the count to 0 goes
    // on.
    if (m_held == 0 || --m_held > 0)
        return;
    if (m_heldPlaying && !m_files.isEmpty())
        m_slideshowTimer.start();
    m_heldPlaying = false;
}

void PhotographSource::previous()
{
    m_slideshowTimer.stop();
    // Stays at the first picture rather than wrapping.
    selectPhotograph(std::max(m_currentIndex - 1, 0));
}

void PhotographSource::next()
{
    m_slideshowTimer.stop();
    selectPhotograph(std::min(m_currentIndex + 1, int(m_files.size()) - 1));
}

void PhotographSource::play()
{
    // The interval takes effect only here, so setInterval() waits for the next play().
    m_slideshowTimer.setInterval(m_interval);
    m_slideshowTimer.start();
}

void PhotographSource::stop()
{
    m_slideshowTimer.stop();
    // playDone is emitted even when no slideshow was running.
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
    // Reopening by the opened name gives a fresh list and clears m_folderLost; when the folder or
    // that name is gone, listAgain() follows the folder instead.
    if (m_opened && !(m_directory.exists() && openDirectory(m_directory, m_openedName)))
        listAgain();
    m_canvas->startAutoRefresh();
}
