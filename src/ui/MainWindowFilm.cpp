// The film bar: opening a video file and its transport controls.

#include "MainWindow.h"

#include "Config.h"
#include "FilmSource.h"
#include "HorizontalSlider.h"
#include "ImageButton.h"
#include "Slider.h"
#include "UserDialogs.h"

#include <QDir>
#include <QFileInfo>

void MainWindow::filmOpenFile()
{
    closeToolWindow();
    // Every film the installed GStreamer can play first, in either case of
    // the extension; then the AVI and WMV filters, and every file.
    QStringList patterns;
    for (const QString &extension : FilmSource::fileExtensions())
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    const QString file = UserDialogs::instance().openFileName(
            this, QString(), Config::instance()->recordPath(),
            tr("Video files (%1)").arg(patterns.join(QLatin1Char(' '))) + QStringLiteral(";;")
                    + tr("AVI Files (*.avi);;WMV Files (*.wmv)") + QStringLiteral(";;") + tr("All Files (*)"));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // What came of it is said once its first picture is decoded (filmOpened).
    if (!m_filmSource->open(file))
        filmOpened(false);
}

void MainWindow::filmOpened(bool playing)
{
    if (!playing) {
        showError(tr("The film %1 could not be opened.").arg(QDir::toNativeSeparators(m_filmSource->path())));
        return;
    }
    // A new film plays at the volume the slider shows.
    m_filmSource->setVolume(m_volumeSlider->value());
}

void MainWindow::filmPlay()
{
    closeToolWindow();
    m_filmSource->play();
}

void MainWindow::filmPause()
{
    closeToolWindow();
    m_filmSource->pause();
}

void MainWindow::filmStop()
{
    closeToolWindow();
    m_filmSource->stop();
}

void MainWindow::filmBackward()
{
    closeToolWindow();
    m_filmSource->backward();
}

void MainWindow::filmForward()
{
    closeToolWindow();
    m_filmSource->forward();
}

void MainWindow::filmVolume()
{
    closeToolWindow();
    m_volumeSlider->setVisible(m_filmVolumeButton->isChecked());
    m_volumeSlider->raise();
}

void MainWindow::filmTick()
{
    // The handle stays under the pointer while it is dragged.
    if (!m_filmPosition->isDragged())
        m_filmPosition->setValue(m_filmSource->position());
}
