// Recording, snapshots and printing: what leaves the window as a file or a page.

#include "MainWindow.h"

#include "Config.h"
#include "FileNames.h"
#include "FreeSpace.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "MonotonicClock.h"
#include "OSDProcessor.h"
#include "PrintLayout.h"
#include "RecordingFormat.h"
#include "RecordingRepair.h"
#include "UserDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <limits>

namespace {

// An empty or blank folder name would mean the working folder: it counts as missing.
bool folderPresent(const QString &path)
{
    return !path.trimmed().isEmpty() && QDir(path).exists();
}

} // namespace

void MainWindow::setRecordButtonsChecked(bool checked)
{
    m_recordButton->setChecked(checked);
    m_liveRecordButton->setChecked(checked);
}

void MainWindow::recordingStopped()
{
    m_spaceTimer.stop();
    // Every view shows the recording time while a recording runs.
    for (OSDProcessor *osd : std::as_const(m_osdOf))
        osd->stopRecordingTime();
    setRecordButtonsChecked(false);
    m_recording = false;
}

void MainWindow::repairRecordings(const QString &folder)
{
    const QString where = folder.isEmpty() ? Config::instance()->recordPath() : folder;
    m_repairWorker.post([this, where](const BackgroundWorker::Superseded &) {
        const QStringList repaired = RecordingRepair::repairFolder(where);
        if (!repaired.isEmpty() && m_repaired.put(repaired))
            QMetaObject::invokeMethod(this, "recordingsRepaired", Qt::QueuedConnection);
    });
}

void MainWindow::recordingsRepaired()
{
    QStringList names;
    for (const QStringList &repaired : m_repaired.take())
        for (const QString &path : repaired)
            names.append(QDir::toNativeSeparators(path));
    UserDialogs::instance().information(
            this, tr("Recordings repaired"),
            tr("These recordings had been cut off (the program or the computer stopped while they ran) and "
               "have been repaired:\n%1")
                    .arg(names.join(QLatin1Char('\n'))));
}

void MainWindow::setWallClock(std::function<QDateTime()> clock)
{
    m_wallClock = std::move(clock);
    for (ImageCanvas *canvas : m_osdOf.keys())
        canvas->setSnapshotClocks(monotonicMilliseconds, m_wallClock);
}

// While a recording runs, every second: its folder is still there, and it
// stops, complete, while its index and thirty seconds more still fit.
void MainWindow::checkRecordingSpace()
{
    if (!m_recording)
        return;
    const QString folder = QDir::toNativeSeparators(m_recordFolder);
    const QFileInfo file(m_recordFile);
    m_recordFileSeen = m_recordFileSeen || file.exists();
    if (!QDir(m_recordFolder).exists() || (m_recordFileSeen && !file.exists())) {
        recordingStoppedBecause(tr("its folder %1 is no longer there (was its drive removed?).").arg(folder));
        return;
    }
    const FreeSpace::Volume volume = FreeSpace::of(m_recordFolder);
    if (volume.available < 0) {
        recordingStoppedBecause(tr("its folder %1 can no longer be reached.").arg(folder));
        return;
    }
    const qint64 now = m_recordClock.elapsed();
    const qint64 size = file.size();
    if (now > m_recordCheckedAt && size > m_recordedBytes)
        m_recordRate = (size - m_recordedBytes) * 1000 / (now - m_recordCheckedAt);
    m_recordCheckedAt = now;
    m_recordedBytes = size;
    if (volume.available >= FreeSpace::recordingReserve(volume, m_recordRate, FreeSpace::indexSize(now / 1000)))
        return;
    recordingStoppedBecause(tr("the disk is almost full (%1 MB left).").arg(volume.megabytesLeft()));
}

QString MainWindow::failureCause(const QString &reason) const
{
    if (!m_recording || m_recordFolder.isEmpty())
        return reason;
    if (!QDir(m_recordFolder).exists() || !QFileInfo::exists(m_recordFile))
        return tr("its folder %1 is no longer there (was its drive removed?).")
                .arg(QDir::toNativeSeparators(m_recordFolder));
    // Another program filled the disk faster than the check could see.
    constexpr qint64 kFull = 4 * 1024 * 1024;
    const FreeSpace::Volume volume = FreeSpace::of(m_recordFolder);
    if (volume.available >= 0 && volume.available < kFull)
        return tr("the disk is full.");
    return reason;
}

void MainWindow::recordingStoppedBecause(const QString &cause)
{
    if (!m_recording)
        return;
    recordingStopped();
    // What became of the file is told once its end is written.
    finishRecordingFile([this, cause](const QString &file) {
        showError(tr("The recording stopped: %1").arg(cause) + QLatin1Char('\n') + recordingFate(file));
    });
}

void MainWindow::finishRecordingFile(std::function<void(const QString &file)> then)
{
    const QString file = m_recordFile;
    EndingRecording ending{ std::move(m_recordLock), std::move(then) };
    if (!m_liveSource->isRecording()) {
        // Ended by the source itself, which says so once the file is complete.
        ending.lock.reset();
        if (ending.then)
            ending.then(file);
        return;
    }
    m_endingRecordings.insert(file, std::move(ending));
    m_liveSource->stopRecording();
}

void MainWindow::recordingFileFinished(const QString &file)
{
    // A recording the source ended itself is told of through its failure.
    const bool stoppedHere = m_endingRecordings.contains(file);
    EndingRecording ending = m_endingRecordings.take(file);
    ending.lock.reset();
    if (ending.then) {
        ending.then(file);
        return;
    }
    // Stopped as usual, but its end was never written (the machine stopped
    // writing it): the user hears of it, and the file is repaired.
    if (stoppedHere && RecordingRepair::isUnfinished(file))
        showError(tr("The recording could not be finished.") + QLatin1Char('\n') + recordingFate(file));
}

QString MainWindow::recordingFate(const QString &file)
{
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo::exists(file))
        return tr("The file %1 could not be kept.").arg(shown);
    if (RecordingRepair::isUnfinished(file)) {
        // Without its index: repaired now where there is room for that, or
        // by the next start's repair.
        repairRecordings(QFileInfo(file).absolutePath());
        return tr("What was recorded until then is in %1. The file could not be finished: it is being repaired, "
                  "or, if there is no room for that now, the next time the program starts.")
                .arg(shown);
    }
    return tr("What was recorded until then is kept in %1.").arg(shown);
}

void MainWindow::endRecording(const QString &reason)
{
    if (!m_recording)
        return;
    recordingStopped();
    finishRecordingFile();
    if (!reason.isEmpty())
        showError(reason);
}

void MainWindow::record()
{
    closeToolWindow();
    if (m_recording) {
        recordingStopped();
        finishRecordingFile();
        return;
    }
    const QString folder = Config::instance()->recordPath();
    if (!folderPresent(folder)) {
        setRecordButtonsChecked(false);
        showError(tr("Please select a folder first."));
        return;
    }
    // A recording needs room for thirty seconds and its index before it starts.
    const RecordingFormat format = RecordingFormats::fromIndex(Config::instance()->recordingFormat());
    if (format == RecordingFormat::Mp4H264 && !RecordingFormats::isAvailable(format)) {
        setRecordButtonsChecked(false);
        showError(tr("The recording could not start: this system cannot write MP4 (H.264). Choose AVI (MJPEG) in "
                     "the settings, or install GStreamer's H.264 encoder."));
        return;
    }
    m_liveSource->setRecordingFormat(format);
    const QSize size = m_liveSource->recordingSize();
    const qint64 rate = FreeSpace::expectedRecordingRate(size.width(), size.height(), format == RecordingFormat::Mp4H264);
    if (const FreeSpace::Volume volume = FreeSpace::of(folder);
        volume.available >= 0 && volume.available < FreeSpace::recordingReserve(volume, rate, FreeSpace::indexSize(0))) {
        setRecordButtonsChecked(false);
        showError(tr("There is not enough free space to record in %1: %2 MB left.")
                          .arg(QDir::toNativeSeparators(folder))
                          .arg(volume.megabytesLeft()));
        return;
    }
    // The name is claimed by its lock: a name taken in the same second, here
    // or by another instance, gets a suffix instead of replacing a file.
    std::unique_ptr<QLockFile> lock;
    bool writable = true;
    const QString path = FileNames::claim(
            folder, FileNames::stamp(m_wallClock()), RecordingFormats::extension(format),
            [&](const QString &candidate, bool *stop) {
                auto taken = std::make_unique<QLockFile>(RecordingRepair::lockFileFor(candidate));
                taken->setStaleLockTime(0);
                if (!taken->tryLock(0)) {
                    writable = taken->error() == QLockFile::LockFailedError;
                    *stop = !writable;
                    return false;
                }
                if (QFileInfo::exists(candidate))
                    return false;
                lock = std::move(taken);
                return true;
            });
    if (path.isEmpty()) {
        setRecordButtonsChecked(false);
        showError(writable ? tr("The recording could not start: every name for a recording of this second is taken in %1.")
                                     .arg(QDir::toNativeSeparators(folder))
                           : tr("The recording could not start: the folder %1 cannot be written to. Choose another "
                                "folder in the settings, or ask for permission to write there.")
                                     .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    m_recordLock = std::move(lock);
    if (!m_liveSource->startRecording(path)) {
        m_recordLock.reset();
        QFile::remove(path);
        setRecordButtonsChecked(false);
        showError(tr("The recording could not start. Check that the camera is connected."));
        return;
    }
    for (OSDProcessor *osd : std::as_const(m_osdOf))
        osd->startRecordingTime();
    m_recording = true;
    m_recordFolder = folder;
    m_recordFile = path;
    m_recordClock.start();
    m_recordCheckedAt = 0;
    m_recordedBytes = 0;
    // Made at once, unless the recording waits for the one before to end.
    m_recordFileSeen = QFileInfo::exists(path);
    m_recordRate = rate;
    m_spaceTimer.start();
    m_currentCanvas->state().setFrozen(false);
    setRecordButtonsChecked(true);
}

void MainWindow::snapshot()
{
    closeToolWindow();
    Config *config = Config::instance();
    const bool continuous = config->snapshotMode() == 1;
    // A click that unchecks the button stops the series on the canvas it was
    // started on, whichever view is shown, and needs no folder.
    if (continuous && m_snapshotButton->isCheckable() && !m_snapshotButton->isChecked()) {
        if (m_snapshotCanvas)
            m_snapshotCanvas->stopSnapshot();
        endSeriesRefresh();
        return;
    }
    const QString folder = config->snapshotPath();
    if (!folderPresent(folder)) {
        // No series starts: a button this click checked goes back up.
        if (m_snapshotButton->isCheckable())
            m_snapshotButton->setChecked(false);
        showError(tr("Please select a folder first."));
        return;
    }
    m_currentCanvas->setSnapshotPath(folder);
    if (!continuous) {
        // Switched to single shots while a series ran: this click ends the series.
        if (m_snapshotCanvas)
            m_snapshotCanvas->stopSnapshot();
        endSeriesRefresh();
        m_currentCanvas->setSnapshotMode(0);
        m_currentCanvas->stopSnapshot();
        m_currentCanvas->startSnapshot();
        m_snapshotButton->setCheckable(false);
        return;
    }
    if (!m_snapshotButton->isCheckable()) {
        // The first click of a series: a button that was not checkable did not toggle.
        m_snapshotButton->setCheckable(true);
        m_snapshotButton->setChecked(true);
    }
    m_currentCanvas->setSnapshotMode(1);
    m_currentCanvas->setSnapshotInterval(config->snapshotInterval());
    m_currentCanvas->setSnapshotLimit(std::numeric_limits<quint64>::max());
    m_currentCanvas->startSnapshot();
    m_snapshotCanvas = m_currentCanvas;
}

void MainWindow::print()
{
    closeToolWindow();
    const QImage image = m_currentCanvas->currentImage();
    UserDialogs &dialogs = UserDialogs::instance();
    if (!dialogs.canPrint()) {
        showError(tr("No printers found on this system."));
        return;
    }
    if (image.isNull()) {
        showError(tr("There is no picture to print."));
        return;
    }
    QPrinter printer(QPrinter::ScreenResolution);
    if (!dialogs.setUpPrinter(printer, this))
        return;
    PrintLayout::print(printer, image);
}
