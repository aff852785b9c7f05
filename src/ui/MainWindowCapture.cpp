// Recording, snapshots and printing: what leaves the window as a file or a page.

#include "MainWindow.h"

#include "Config.h"
#include "FreeSpace.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "OSDProcessor.h"
#include "PrintLayout.h"
#include "RecordingRepair.h"
#include "UserDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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
    m_recordLock.reset();
    // Every view shows the recording time while a recording runs.
    for (OSDProcessor *osd : std::as_const(m_osdOf))
        osd->stopRecordingTime();
    setRecordButtonsChecked(false);
    m_recording = false;
}

void MainWindow::repairRecordings()
{
    const QString folder = Config::instance()->recordPath();
    m_repairWorker.post([this, folder](const BackgroundWorker::Superseded &) {
        const QStringList repaired = RecordingRepair::repairFolder(folder);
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

// While a recording runs: stopped, complete, before the disk is full.
void MainWindow::checkRecordingSpace()
{
    if (!m_recording)
        return;
    const FreeSpace::Volume volume = FreeSpace::of(m_recordFolder);
    if (!volume.isLow())
        return;
    recordingStoppedBecause(tr("the disk is almost full (%1 MB left).").arg(volume.megabytesLeft()));
}

void MainWindow::recordingStoppedBecause(const QString &cause)
{
    endRecording(tr("The recording stopped: %1\nWhat was recorded until then is kept.").arg(cause));
}

void MainWindow::endRecording(const QString &reason)
{
    if (!m_recording)
        return;
    if (m_liveSource->isRecording())
        m_liveSource->stopRecording();
    recordingStopped();
    if (!reason.isEmpty())
        showError(reason);
}

void MainWindow::record()
{
    closeToolWindow();
    if (m_recording) {
        m_liveSource->stopRecording();
        recordingStopped();
        return;
    }
    const QString folder = Config::instance()->recordPath();
    if (!folderPresent(folder)) {
        setRecordButtonsChecked(false);
        showError(tr("Please select a folder first."));
        return;
    }
    // A recording needs room for its index at the end.
    if (const FreeSpace::Volume volume = FreeSpace::of(folder); volume.isLow()) {
        setRecordButtonsChecked(false);
        showError(tr("There is not enough free space to record in %1: %2 MB left.")
                          .arg(QDir::toNativeSeparators(folder))
                          .arg(volume.megabytesLeft()));
        return;
    }
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".avi");
    // A recording started within the same second replaces the earlier one.
    if (QFile::exists(path))
        QFile::remove(path);
    m_recordLock = std::make_unique<QLockFile>(RecordingRepair::lockFileFor(path));
    m_recordLock->tryLock(0);
    if (!m_liveSource->startRecording(path)) {
        m_recordLock.reset();
        setRecordButtonsChecked(false);
        showError(tr("The recording could not start. Check that the camera is connected."));
        return;
    }
    for (OSDProcessor *osd : std::as_const(m_osdOf))
        osd->startRecordingTime();
    m_recording = true;
    m_recordFolder = folder;
    m_spaceTimer.start();
    if (m_currentCanvas->frozen) {
        m_currentCanvas->frozen = false;
        m_freezeButton->setChecked(false);
    }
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
        m_snapshotCanvas = nullptr;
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
        m_snapshotCanvas = nullptr;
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
