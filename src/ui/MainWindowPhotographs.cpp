// The photograph bar: opening a folder, previous and next, the slideshow, the
// thumbnail strip and the counter.

#include "MainWindow.h"

#include "Config.h"
#include "HorizontalSlider.h"
#include "ImageButton.h"
#include "PhotographSource.h"
#include "PictureReader.h"
#include "Slider.h"
#include "SliderScale.h"
#include "ThumbnailWidget.h"
#include "UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

void MainWindow::photographOpenDirectory()
{
    closeToolWindow();
    // Every format the program reads first, in either case of the extension.
    QStringList patterns;
    // Each pattern is listed twice, as given and in upper case, so that for example a "*.jpg"
    // pattern also offers "*.JPG" where file names are case-sensitive.
    for (const QString &pattern : PictureReader::namePatterns())
        patterns << pattern << pattern.toUpper();
    const QString file = UserDialogs::instance().openFileName(
            this, QString(), Config::instance()->snapshotPath(),
            tr("All pictures (%1)").arg(patterns.join(QLatin1Char(' '))) + QStringLiteral(";;")
                    + tr("Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF);;All Files (*)"));
    if (file.isEmpty())
        return;
    const QFileInfo picked(file);
    const QDir folder = picked.absoluteDir();
    if (!folder.exists())
        return;
    // Cleared before opening, so that a picture of the new folder that cannot be shown is
    // reported, even if its path was reported for an earlier folder.
    m_reportedPictures.clear();
    // A successful open unchecks the slideshow button. A failure reports only the file that was
    // picked.
    if (m_photoSource->openDirectory(folder, picked.fileName()))
        m_slideshowButton->setChecked(false);
    else
        showError(tr("%1 is not a picture that can be shown.").arg(QDir::toNativeSeparators(file)));
}

void MainWindow::photographPrevious()
{
    closeToolWindow();
    m_photoSource->previous();
    // The button is set from the source after the step, so it shows whatever playing state the
    // source reports then.
    m_slideshowButton->setChecked(m_photoSource->isPlaying());
}

void MainWindow::photographPlay()
{
    closeToolWindow();
    if (m_slideshowButton->isChecked())
        m_photoSource->play();
    else
        m_photoSource->stop();
}

void MainWindow::photographPlayDone()
{
    m_slideshowButton->setChecked(false);
}

void MainWindow::photographNext()
{
    closeToolWindow();
    m_photoSource->next();
    m_slideshowButton->setChecked(m_photoSource->isPlaying());
}

void MainWindow::photographPreview()
{
    closeToolWindow();
    const bool shown = m_thumbnailButton->isChecked();
    m_thumbnails->setVisible(shown);
    m_photoScrollBar->setVisible(shown);
}

void MainWindow::photographPlayInterval()
{
    closeToolWindow();
    const bool shown = m_intervalButton->isChecked();
    m_intervalSlider->setVisible(shown);
    m_intervalLabel->setVisible(shown);
}

void MainWindow::photographPlayIntervalChanged(int value)
{
    // The slider's position indexes this table. Position 3 gives 10 seconds, passed on as 10000
    // milliseconds. A position outside 0 to 5 is ignored and the interval stays as it was.
    static constexpr int kSeconds[] = { 1, 2, 5, 10, 15, 30 };
    if (value >= 0 && value < int(std::size(kSeconds)))
        m_photoSource->setInterval(kSeconds[value] * 1000);
}

void MainWindow::photographIdChange(int id)
{
    // The id counts from zero and the counter from one, so id 0 of 12 pictures reads "1/12".
    m_counterLabel->setText(QStringLiteral("%1/%2").arg(id + 1).arg(m_photoSource->count()));
}

// Told once per picture of an opened folder: a slideshow that comes round to
// it again, or a return to the mode, does not ask again.
void MainWindow::photographFailed(const QString &path, const QString &reason)
{
    if (m_reportedPictures.contains(path))
        return;
    m_reportedPictures.insert(path);
    showError(tr("%1 cannot be shown. %2").arg(QDir::toNativeSeparators(path), reason));
}
