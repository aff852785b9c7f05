// The main window's commands without a camera: snapshots, printing, the film
// and photograph bars, the view commands over still pictures, recording that
// cannot start, and the settings and about windows. Driven with the mouse and
// keyboard on the real widgets; results read where the user meets them.

#include "MainWindowHarness.h"

#include "CutOffRecording.h"
#include "FilmSource.h"
#include "FreeSpace.h"
#include "HorizontalSlider.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "MirrorToolWindow.h"
#include "PhotographSource.h"
#include "RecordingRepair.h"
#include "SettingsToolWindow.h"
#include "ThumbnailWidget.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTextEdit>

#include <memory>

using namespace Harness;

namespace {

// Whether a colour is near another, within a JPEG's or a printer's rounding.
bool near(QRgb colour, QColor expected, int tolerance = 40)
{
    return qAbs(qRed(colour) - expected.red()) <= tolerance && qAbs(qGreen(colour) - expected.green()) <= tolerance
            && qAbs(qBlue(colour) - expected.blue()) <= tolerance;
}

// The smallest rectangle around every pixel that is not (nearly) white.
QRect inkBox(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!near(page.pixel(x, y), Qt::white, 30))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestMainCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QTemporaryDir m_media; // pictures and films made for the tests
    std::unique_ptr<AnsweringDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    QString m_snapshots;

    MainWindow &window() { return *m_window; }
    void switchTo(const char *modeButton) { click(button(m_window.get(), modeButton)); }
    QString media(const QString &name) const { return m_media.filePath(name); }

    // Opens a picture of the media folder through the photograph bar.
    // Opens a picture through the open button; unless told otherwise, waits
    // until it has been decoded and handed to the canvas.
    void openPicture(const QString &name, bool waitShown = true)
    {
        switchTo("photoButton");
        m_dialogs->fileAnswer = media(QStringLiteral("photos/") + name);
        QSignalSpy shown(window().photoSource(), &PhotographSource::photographShown);
        click(button(&window(), "photoOpenButton"));
        // Decoded on the source's thread.
        if (waitShown)
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
    }

    // A key pressed and let go where the keyboard is: the focused control,
    // else the window; what no control takes goes up to the window.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window(), Qt::Key(key), modifiers);
    }

    SettingsToolWindow *openSettings()
    {
        click(button(&window(), "settingsButton"));
        return qobject_cast<SettingsToolWindow *>(window().toolWindow());
    }

private Q_SLOTS:
    void initTestCase()
    {
        start(m_home);
        QDir(m_media.path()).mkpath(QStringLiteral("photos"));
        // Left half red, right half blue: shows turns and sides.
        QImage halves(400, 200, QImage::Format_RGB32);
        halves.fill(Qt::blue);
        QPainter(&halves).fillRect(0, 0, 200, 200, Qt::red);
        QVERIFY(halves.save(media(QStringLiteral("photos/a.png"))));
        QImage green(320, 240, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(media(QStringLiteral("photos/b.png"))));
        QVERIFY(green.save(media(QStringLiteral("photos/c.jpg"))));
        QFile notes(media(QStringLiteral("photos/notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not a picture") > 0);
        notes.close();
        QFile broken(media(QStringLiteral("broken/d.jpg")));
        QDir(m_media.path()).mkpath(QStringLiteral("broken"));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("no JPEG inside") > 0);
        broken.close();
        QFile textFilm(media(QStringLiteral("notes.avi")));
        QVERIFY(textFilm.open(QIODevice::WriteOnly) && textFilm.write("this is text") > 0);
        textFilm.close();
        // Two seconds of picture and sound, made by GStreamer's own elements.
        const QString film = QStringLiteral(
                "gst-launch-1.0 -q -e videotestsrc num-buffers=50 ! video/x-raw,width=320,height=240,framerate=25/1 "
                "! jpegenc ! avimux name=mux ! filesink location=%1 audiotestsrc num-buffers=100 "
                "samplesperbuffer=441 ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! mux.");
        QProcess maker;
        maker.startCommand(film.arg(media(QStringLiteral("film.avi"))));
        QVERIFY(maker.waitForFinished(60000) && maker.exitCode() == 0);
        m_snapshots = m_home.path() + QStringLiteral("/snapshots");
        QVERIFY(QDir().mkpath(m_snapshots));
    }

    void init()
    {
        Config *config = Config::instance();
        config->setSnapshotMode(0);
        config->setSnapshotInterval(1);
        config->setSnapshotPath(m_snapshots);
        config->setRecordPath(m_home.path());
        config->setResolution(1);
        config->setRecordingResolution(1);
        for (const QString &file : filesIn(m_snapshots, QStringLiteral("*")))
            QFile::remove(m_snapshots + QLatin1Char('/') + file);
        m_dialogs = std::make_unique<AnsweringDialogs>();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
    }

    // A snapshot holds exactly what is shown: here the whiteboard's page
    // turned a quarter, between black margins.
    void singleSnapshot()
    {
        switchTo("whiteboardButton");
        click(button(&window(), "rotateButton"));
        QCOMPARE(window().currentCanvas()->rotation(), 1);
        click(button(&window(), "snapshotButton"));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(m_snapshots, QStringLiteral("*.jpg")).size(), 1, 10000);
        const QString name = filesIn(m_snapshots, QStringLiteral("*.jpg")).constFirst();
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.jpg$")).match(name).hasMatch());
        const QImage shot = decodeJpeg(m_snapshots + QLatin1Char('/') + name);
        QCOMPARE(shot.size(), QSize(1280, 720));
        QVERIFY(near(shot.pixel(20, 360), Qt::black));
        QVERIFY(near(shot.pixel(640, 360), Qt::white));
        QVERIFY(!button(&window(), "snapshotButton")->isCheckable());
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    void missingSnapshotFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("   ");
        QTest::newRow("gone") << QStringLiteral("/no/such/folder");
    }

    // A folder that is not there (an empty name included, which would mean
    // the working folder) says so and starts nothing.
    void missingSnapshotFolder()
    {
        QFETCH(QString, folder);
        Config::instance()->setSnapshotPath(folder);
        Config::instance()->setSnapshotMode(1);
        switchTo("whiteboardButton");
        click(button(&window(), "snapshotButton"));
        QCOMPARE(m_dialogs->errors, QStringList{ QStringLiteral("Please select a folder first.") });
        QCOMPARE(m_dialogs->errorTitles, QStringList{ QStringLiteral("Error") });
        QVERIFY(!window().currentCanvas()->isSnapshotArmed());
        QVERIFY(!button(&window(), "snapshotButton")->isChecked());
    }

    // A series belongs to the view it was started on: the click that ends
    // it ends that view's series, whichever view is shown.
    void continuousSeriesEndsWhereItStarted()
    {
        Config::instance()->setSnapshotMode(1);
        switchTo("whiteboardButton");
        ImageCanvas *whiteboard = window().currentCanvas();
        ImageButton *snapshot = button(&window(), "snapshotButton");
        click(snapshot);
        QVERIFY(snapshot->isCheckable());
        QVERIFY(snapshot->isChecked());
        QVERIFY(whiteboard->isSnapshotArmed());
        QTRY_VERIFY_WITH_TIMEOUT(!filesIn(m_snapshots, QStringLiteral("*.jpg")).isEmpty(), 10000);

        // Out of sight the series goes on writing, its button down.
        switchTo("photoButton");
        const qsizetype written = filesIn(m_snapshots, QStringLiteral("*.jpg")).size();
        QTRY_VERIFY_WITH_TIMEOUT(filesIn(m_snapshots, QStringLiteral("*.jpg")).size() >= written + 2, 10000);
        QVERIFY(snapshot->isChecked());
        click(snapshot);
        QVERIFY(!snapshot->isChecked());
        QVERIFY(!whiteboard->isSnapshotArmed());
        QVERIFY(!window().currentCanvas()->isSnapshotArmed());

        // A later click starts a series on the view shown.
        click(snapshot);
        QVERIFY(snapshot->isChecked());
        QVERIFY(window().currentCanvas()->isSnapshotArmed());
        QVERIFY(!whiteboard->isSnapshotArmed());
    }

    // A recording cut off earlier (a pipeline stopped without its end, as a
    // kill leaves it) is repaired after start-up, and the user is told.
    void cutOffRecordingIsRepairedAtStart()
    {
        const QString cut = m_home.filePath(QStringLiteral("2026-12-13_08-00-00.avi"));
        QVERIFY(writeCutOffRecording(cut, 100000));
        QVERIFY(RecordingRepair::isUnfinished(cut));
        m_window.reset();
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs->informations.isEmpty(), 30000);
        QVERIFY(m_dialogs->informations.first().contains(QDir::toNativeSeparators(cut)));
        QVERIFY(!RecordingRepair::isUnfinished(cut));
        QVERIFY(!run(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                   QStringLiteral("format=duration"), cut })
                         .contains("N/A"));
        QFile::remove(cut);
    }

    // A series that stops on a nearly full disk puts its button back up;
    // the next click starts a new one.
    void seriesStoppedByAFullDiskUnchecksTheButton()
    {
        std::atomic<qint64> available{ qint64(10) * 1024 * 1024 * 1024 };
        FreeSpace::setProbe([&available](const QString &) {
            return FreeSpace::Volume{ available.load(), qint64(100) * 1024 * 1024 * 1024 };
        });
        auto restore = qScopeGuard([] { FreeSpace::setProbe({}); });
        Config::instance()->setSnapshotMode(1);
        switchTo("whiteboardButton");
        ImageButton *snapshot = button(&window(), "snapshotButton");
        click(snapshot);
        QVERIFY(snapshot->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(!filesIn(m_snapshots, QStringLiteral("*.jpg")).isEmpty(), 10000);
        available = qint64(10) * 1024 * 1024;
        QTRY_VERIFY_WITH_TIMEOUT(!snapshot->isChecked(), 10000);
        QVERIFY(!window().currentCanvas()->isSnapshotArmed());
        QVERIFY(m_dialogs->errors.isEmpty()); // told on the display, not in a box
        available = qint64(10) * 1024 * 1024 * 1024;
        click(snapshot);
        QVERIFY(snapshot->isChecked());
        QVERIFY(window().currentCanvas()->isSnapshotArmed());
    }

    // A series whose folder went away still stops at the next click.
    void seriesStopsWithoutItsFolder()
    {
        Config::instance()->setSnapshotMode(1);
        switchTo("whiteboardButton");
        ImageButton *snapshot = button(&window(), "snapshotButton");
        click(snapshot);
        QVERIFY(window().currentCanvas()->isSnapshotArmed());
        Config::instance()->setSnapshotPath(QStringLiteral("/no/such/folder"));
        click(snapshot);
        QVERIFY(!window().currentCanvas()->isSnapshotArmed());
        QVERIFY(!snapshot->isChecked());
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // Switched to single shots while a series runs: the next click ends the
    // series, takes one snapshot and leaves the button up.
    void singleAfterSeries()
    {
        Config::instance()->setSnapshotMode(1);
        switchTo("whiteboardButton");
        ImageButton *snapshot = button(&window(), "snapshotButton");
        click(snapshot);
        QVERIFY(window().currentCanvas()->isSnapshotArmed());
        Config::instance()->setSnapshotMode(0);
        click(snapshot);
        QVERIFY(!snapshot->isCheckable());
        QVERIFY(!snapshot->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(!window().currentCanvas()->isSnapshotArmed(), 10000);
    }

    void print_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("turned");
        QTest::newRow("portrait page: turned") << int(QPageLayout::Portrait) << true;
        QTest::newRow("landscape page: as it is") << int(QPageLayout::Landscape) << false;
    }

    // The picture fills the page as far as its aspect ratio allows, centred,
    // turned a quarter clockwise on a portrait page.
    void print()
    {
        QFETCH(int, orientation);
        QFETCH(bool, turned);
        openPicture(QStringLiteral("a.png"));
        m_dialogs->orientation = QPageLayout::Orientation(orientation);
        m_dialogs->pdfFile = m_home.filePath(QStringLiteral("page.pdf"));
        QFile::remove(m_dialogs->pdfFile);
        click(button(&window(), "printButton"));
        QCOMPARE(m_dialogs->printDialogs, 1);
        const QImage page = renderPdf(m_dialogs->pdfFile);
        QVERIFY(!page.isNull());
        QCOMPARE(page.width() < page.height(), turned);
        const QRect box = inkBox(page);
        // 2:1 picture, 1:2 when turned.
        const double aspect = double(box.width()) / box.height();
        QVERIFY2(qAbs(aspect - (turned ? 0.5 : 2.0)) < 0.05, qPrintable(QString::number(aspect)));
        QVERIFY(qAbs(box.center().x() - page.width() / 2) <= 3);
        QVERIFY(qAbs(box.center().y() - page.height() / 2) <= 3);
        // Scaled to fit: the picture reaches the printable area on one axis.
        QVERIFY(box.width() > page.width() * 0.8 || box.height() > page.height() * 0.8);
        const QPoint first = turned ? QPoint(box.center().x(), box.top() + box.height() / 4)
                                    : QPoint(box.left() + box.width() / 4, box.center().y());
        const QPoint second = turned ? QPoint(box.center().x(), box.bottom() - box.height() / 4)
                                     : QPoint(box.right() - box.width() / 4, box.center().y());
        QVERIFY(near(page.pixel(first), Qt::red));
        QVERIFY(near(page.pixel(second), Qt::blue));
    }

    void printRefused_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("printers");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("error");
        QTest::newRow("no printer") << "a.png" << false << true << "No printers found on this system.";
        QTest::newRow("dialog cancelled") << "a.png" << true << false << "";
        QTest::newRow("a photograph that does not decode")
                << "../broken/d.jpg" << true << true << "There is no picture to print.";
    }

    void printRefused()
    {
        QFETCH(QString, picture);
        QFETCH(bool, printers);
        QFETCH(bool, accept);
        QFETCH(QString, error);
        openPicture(picture);
        m_dialogs->printers = printers;
        m_dialogs->acceptPrint = accept;
        m_dialogs->pdfFile = m_home.filePath(QStringLiteral("refused.pdf"));
        QFile::remove(m_dialogs->pdfFile);
        click(button(&window(), "printButton"));
        QStringList errors = m_dialogs->errors;
        if (picture.contains(QStringLiteral("broken"))) {
            // Opening it has told the user already.
            QVERIFY(!errors.isEmpty());
            QVERIFY2(errors.takeFirst().endsWith(QStringLiteral("d.jpg cannot be shown. It is not a picture that this program can open.")),
                     qPrintable(m_dialogs->errors.join(QLatin1Char('|'))));
        }
        QCOMPARE(errors, error.isEmpty() ? QStringList() : QStringList{ error });
        QVERIFY(!QFile::exists(m_dialogs->pdfFile));
    }

    // A picture that cannot be opened is told once; opening it again from
    // the file dialog tells again.
    void unreadablePictureIsToldOnce()
    {
        openPicture(QStringLiteral("../broken/d.jpg"));
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_dialogs->errors.first().endsWith(
                QStringLiteral("d.jpg cannot be shown. It is not a picture that this program can open.")));
        QSignalSpy shown(window().photoSource(), &PhotographSource::photographShown);
        click(button(&window(), "photoNextButton")); // the same, last picture once more
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
        QCOMPARE(m_dialogs->errors.size(), 1);
        openPicture(QStringLiteral("../broken/d.jpg"));
        QCOMPARE(m_dialogs->errors.size(), 2);
    }

    // Over still pictures each press of a zoom button is one step of the view.
    void zoomAndRotateStillPictures()
    {
        openPicture(QStringLiteral("a.png"));
        ImageCanvas *canvas = window().currentCanvas();
        QCOMPARE(canvas->zoom(), 1.0);
        click(button(&window(), "zoomInButton"));
        QCOMPARE(canvas->zoom(), 2.0);
        click(button(&window(), "zoomInButton"));
        QCOMPARE(canvas->zoom(), 3.0);
        click(button(&window(), "zoomOutButton"));
        QCOMPARE(canvas->zoom(), 2.0);
        click(button(&window(), "zoomResetButton"));
        QCOMPARE(canvas->zoom(), 1.0);
        click(button(&window(), "rotateButton"));
        QCOMPARE(canvas->rotation(), 1);
    }

    // The view's keys press the panel's buttons: Space freezes and thaws,
    // + and - zoom a step, 0 fits the picture, R turns it; a held key's
    // repeats are not more steps.
    void viewKeys()
    {
        ImageCanvas *live = window().currentCanvas();
        ImageButton *freeze = button(&window(), "freezeButton");
        key(Qt::Key_Space);
        QVERIFY(freeze->isChecked());
        QVERIFY(live->state().isFrozen());
        key(Qt::Key_Space);
        QVERIFY(!live->state().isFrozen());

        openPicture(QStringLiteral("a.png"));
        ImageCanvas *canvas = window().currentCanvas();

        key(Qt::Key_Plus);
        QCOMPARE(canvas->zoom(), 2.0);
        key(Qt::Key_Equal); // + without Shift
        QCOMPARE(canvas->zoom(), 3.0);
        QTest::keyPress(&window(), Qt::Key_Minus);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), true);
            QCoreApplication::sendEvent(&window(), &repeat);
        }
        QTest::keyRelease(&window(), Qt::Key_Minus);
        QCOMPARE(canvas->zoom(), 2.0);
        key(Qt::Key_0);
        QCOMPARE(canvas->zoom(), 1.0);
        key(Qt::Key_R);
        QCOMPARE(canvas->rotation(), 1);
        QVERIFY(button(&window(), "freezeButton")->toolTip().endsWith(QStringLiteral("(Space)")));
    }

    // Ctrl+1 to Ctrl+4 choose the modes, Ctrl+S takes a snapshot, Ctrl+R
    // records as the button does (here: no camera, and the user is told), F1
    // opens the about window.
    void commandKeys()
    {
        key(Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(window().mode(), int(MainWindow::Whiteboard));
        key(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(window().mode(), int(MainWindow::Film));
        key(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(window().mode(), int(MainWindow::Photograph));
        key(Qt::Key_4, Qt::ControlModifier);
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(m_snapshots, QStringLiteral("*.jpg")).size(), 1, 10000);
        key(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(window().mode(), int(MainWindow::Live));
        key(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(m_dialogs->errors,
                 QStringList{ QStringLiteral("The recording could not start. Check that the camera is connected.") });
        QVERIFY(!window().isRecording());
        key(Qt::Key_F1);
        QVERIFY(window().toolWindow() && window().toolWindow()->isVisible());
        QCOMPARE(window().toolWindow()->metaObject()->className(), "AboutToolWindow");
    }

    // A presenter remote's Page Up and Page Down, and the arrow keys, go
    // through the photographs; F5 starts and stops the slideshow.
    void photographKeys()
    {
        openPicture(QStringLiteral("a.png"));
        PhotographSource *photos = window().photoSource();
        const int first = photos->currentIndex();
        QSignalSpy shown(photos, &PhotographSource::photographShown);
        key(Qt::Key_PageDown);
        QCOMPARE(photos->currentIndex(), first + 1);
        key(Qt::Key_Right);
        QCOMPARE(photos->currentIndex(), first + 2);
        key(Qt::Key_PageUp);
        key(Qt::Key_Left);
        QCOMPARE(photos->currentIndex(), first);
        ImageButton *slideshow = button(&window(), "slideshowButton");
        key(Qt::Key_F5);
        QVERIFY(slideshow->isChecked());
        QVERIFY(photos->isPlaying());
        key(Qt::Key_F5);
        QVERIFY(!photos->isPlaying());
    }

    // In a film the same keys step five seconds back and forward, never past
    // either end.
    void filmKeys()
    {
        switchTo("filmButton");
        m_dialogs->fileAnswer = media(QStringLiteral("film.avi"));
        click(button(&window(), "filmOpenButton"));
        FilmSource *film = window().filmSource();
        QTRY_VERIFY_WITH_TIMEOUT(film->isLoaded(), 20000);
        click(button(&window(), "filmStopButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!film->isSeeking() && film->position() == 0, 20000);
        key(Qt::Key_PageDown);
        QTRY_VERIFY_WITH_TIMEOUT(!film->isSeeking(), 20000);
        QVERIFY2(film->position() >= 90, qPrintable(QString::number(film->position())));
        key(Qt::Key_Left);
        QTRY_VERIFY_WITH_TIMEOUT(!film->isSeeking(), 20000);
        QCOMPARE(film->position(), 0);
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // B (or ".", as a presenter remote sends it) blacks the view out until
    // the next key; a snapshot taken meanwhile holds the picture.
    void blackScreen_data()
    {
        QTest::addColumn<int>("curtainKey");
        QTest::newRow("B") << int(Qt::Key_B);
        QTest::newRow("period") << int(Qt::Key_Period);
    }

    void blackScreen()
    {
        QFETCH(int, curtainKey);
        switchTo("whiteboardButton");
        ImageCanvas *board = window().currentCanvas();
        const QPoint middle(board->width() / 2, board->height() / 2);
        QCOMPARE(QColor(board->grab().toImage().pixel(middle)), QColor(Qt::white));
        key(curtainKey);
        QCOMPARE(QColor(board->grab().toImage().pixel(middle)), QColor(Qt::black));
        click(button(&window(), "snapshotButton"));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(m_snapshots, QStringLiteral("*.jpg")).size(), 1, 10000);
        const QImage shot = decodeJpeg(m_snapshots + QLatin1Char('/') + filesIn(m_snapshots, QStringLiteral("*.jpg")).constFirst());
        QVERIFY(near(shot.pixel(shot.width() / 2, shot.height() / 2), Qt::white));
        // The key that lifts the curtain does nothing else.
        key(Qt::Key_R);
        QCOMPARE(QColor(board->grab().toImage().pixel(middle)), QColor(Qt::white));
        QCOMPARE(board->rotation(), 0);
    }

    // Keys never act while a text is typed: Space and R go into the text
    // box of the text tool, the picture stays as it is.
    void keysWhileTyping()
    {
        switchTo("whiteboardButton");
        click(button(&window(), "textButton"));
        ImageCanvas *canvas = window().currentCanvas();
        const QPoint at(canvas->width() / 2, canvas->height() / 2);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        auto *box = canvas->findChild<QTextEdit *>();
        QVERIFY(box && box->isVisible());
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        key(Qt::Key_R);
        key(Qt::Key_Space);
        key(Qt::Key_1, Qt::ControlModifier);
        key(Qt::Key_F1);
        QCOMPARE(box->toPlainText(), QStringLiteral("r "));
        QCOMPARE(canvas->rotation(), 0);
        QCOMPARE(window().mode(), int(MainWindow::Whiteboard));
        QVERIFY(!window().toolWindow() || !window().toolWindow()->isVisible());
    }

    // Tab reaches the panel's buttons, a ring shows which one has the
    // keyboard, and Space presses that one instead of freezing.
    void tabReachesTheButtons()
    {
        QApplication::setActiveWindow(&window());
        ImageButton *rotate = button(&window(), "rotateButton");
        QVERIFY(rotate->focusPolicy() & Qt::TabFocus);
        const QImage unfocused = rotate->grab().toImage();
        for (int i = 0; i < 80 && QApplication::focusWidget() != rotate; ++i)
            key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rotate);
        QVERIFY(rotate->grab().toImage() != unfocused);
        key(Qt::Key_Space);
        QCOMPARE(window().currentCanvas()->rotation(), 1);
        QVERIFY(!window().currentCanvas()->state().isFrozen());
        // A click leaves the keyboard where it was.
        click(button(&window(), "zoomInButton"));
        QCOMPARE(QApplication::focusWidget(), rotate);
    }

    // Holding Rotate opens the mirror picker (no turn); its toggles mirror
    // and flip the picture of the current view, on screen and in a
    // snapshot, and show what the view they follow has.
    void mirrorAndFlip()
    {
        openPicture(QStringLiteral("a.png"));
        ImageCanvas *photo = window().currentCanvas();
        QVERIFY(hold(button(&window(), "rotateButton")));
        auto *picker = qobject_cast<MirrorToolWindow *>(window().toolWindow());
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(photo->rotation(), 0);
        ImageButton *mirror = button(picker, "mirrorButton");
        ImageButton *flip = button(picker, "flipButton");
        QVERIFY(!mirror->isChecked() && !flip->isChecked());

        click(mirror);
        QVERIFY(mirror->isChecked() && photo->isMirrored());
        const int y = photo->height() / 2;
        auto shownAt = [photo, y](int quarter) { return photo->grab().toImage().pixel(photo->width() * quarter / 4, y); };
        QTRY_VERIFY(near(shownAt(1), Qt::blue));
        QVERIFY(near(shownAt(3), Qt::red));
        click(button(&window(), "snapshotButton"));
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(m_snapshots, QStringLiteral("*.jpg")).size(), 1, 10000);
        const QImage shot = decodeJpeg(m_snapshots + QLatin1Char('/') + filesIn(m_snapshots, QStringLiteral("*.jpg")).constFirst());
        QVERIFY(near(shot.pixel(shot.width() / 4, shot.height() / 2), Qt::blue));
        QVERIFY(near(shot.pixel(shot.width() * 3 / 4, shot.height() / 2), Qt::red));

        // Another view has its own; the toggles follow the view shown.
        QVERIFY(hold(button(&window(), "rotateButton")));
        picker = qobject_cast<MirrorToolWindow *>(window().toolWindow());
        QVERIFY(picker);
        click(button(picker, "flipButton"));
        QVERIFY(photo->isFlipped() && photo->isMirrored());
        key(Qt::Key_4, Qt::ControlModifier);
        QVERIFY(!window().currentCanvas()->isMirrored() && !window().currentCanvas()->isFlipped());
        QVERIFY(hold(button(&window(), "rotateButton")));
        picker = qobject_cast<MirrorToolWindow *>(window().toolWindow());
        QVERIFY(picker && !button(picker, "mirrorButton")->isChecked() && !button(picker, "flipButton")->isChecked());
        key(Qt::Key_3, Qt::ControlModifier);
        // Mirror off again: the picture is only flipped.
        QVERIFY(hold(button(&window(), "rotateButton")));
        picker = qobject_cast<MirrorToolWindow *>(window().toolWindow());
        QVERIFY(picker && button(picker, "mirrorButton")->isChecked() && button(picker, "flipButton")->isChecked());
        click(button(picker, "mirrorButton"));
        QTRY_VERIFY(near(shownAt(1), Qt::red));
        QVERIFY(near(shownAt(3), Qt::blue));
        QVERIFY(photo->isFlipped() && !photo->isMirrored());
    }

    // F11 fills the screen with the view; the pointer at the top edge calls
    // the mode bar, at the left edge the side panel, each gone again once
    // the pointer has left it; Escape or F11 gives the window back as it was.
    void fullScreen_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("leaveKey");
        QTest::newRow("window, Escape") << false << int(Qt::Key_Escape);
        QTest::newRow("maximized, F11") << true << int(Qt::Key_F11);
    }

    void fullScreen()
    {
        QFETCH(bool, maximized);
        QFETCH(int, leaveKey);
        window().setChromeHideDelay(300);
        window().move(60, 40);
        if (maximized)
            click(button(&window(), "maximizeButton"));
        if (maximized)
            QTRY_COMPARE(window().geometry(), window().screen()->availableGeometry());
        const QRect before = window().geometry();
        const Qt::WindowStates stateBefore = window().windowState();
        ImageButton *photo = button(&window(), "photoButton");
        ImageButton *snapshot = button(&window(), "snapshotButton");
        QWidget *recordBox = button(&window(), "liveRecordButton")->parentWidget();
        QVERIFY(photo->isVisible() && snapshot->isVisible() && recordBox->isVisible());

        key(Qt::Key_F11);
        const QRect screen = window().screen()->geometry();
        QTRY_COMPARE(window().geometry(), screen);
        QVERIFY(window().isFullScreenView());
        QCOMPARE(window().currentCanvas()->size(), screen.size());
        for (QWidget *chrome : { static_cast<QWidget *>(photo), static_cast<QWidget *>(snapshot), recordBox,
                                 static_cast<QWidget *>(button(&window(), "closeButton")) })
            QVERIFY2(!chrome->isVisible(), qPrintable(chrome->objectName()));
        // Another mode's bar stays hidden too.
        key(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(window().mode(), int(MainWindow::Photograph));
        QVERIFY(!button(&window(), "photoNextButton")->isVisible());

        const QPoint middle = window().mapToGlobal(window().rect().center());
        QCursor::setPos(window().mapToGlobal(QPoint(screen.width() / 2, 0)));
        QTRY_VERIFY(photo->isVisible());
        QVERIFY(!snapshot->isVisible());
        // The bar stays while the pointer is on it, and its buttons work.
        ImageButton *live = button(&window(), "liveButton");
        QCursor::setPos(live->mapToGlobal(live->rect().center()));
        QTest::qWait(600);
        QVERIFY(live->isVisible());
        click(live);
        QCOMPARE(window().mode(), int(MainWindow::Live));
        QVERIFY(!recordBox->isVisible());
        QCursor::setPos(middle);
        QTRY_VERIFY(!live->isVisible());

        QCursor::setPos(window().mapToGlobal(QPoint(0, screen.height() / 2)));
        QTRY_VERIFY(snapshot->isVisible());
        QVERIFY(!photo->isVisible());
        QCursor::setPos(middle);
        QTRY_VERIFY(!snapshot->isVisible());

        key(leaveKey);
        QTRY_COMPARE(window().geometry(), before);
        QCOMPARE(window().windowState(), stateBefore);
        QVERIFY(!window().isFullScreenView());
        QVERIFY(photo->isVisible() && snapshot->isVisible() && recordBox->isVisible());
        QVERIFY(!button(&window(), "photoNextButton")->isVisible());
        QCOMPARE(window().currentCanvas()->mapTo(&window(), QPoint(0, 0)), QPoint(36 + 138, 25));
    }

    // On the second of two screens, full screen fills that screen (run with
    // two screens by the test "tst_main_commands_two_screens").
    void fullScreenOnTheWindowsScreen()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.size() < 2)
            QSKIP("one screen");
        const QRect second = screens.at(1)->geometry();
        window().move(second.topLeft() + QPoint(50, 40));
        QTRY_COMPARE(window().screen(), screens.at(1));
        const QRect before = window().geometry();
        key(Qt::Key_F11);
        QTRY_COMPARE(window().geometry(), second);
        QCOMPARE(window().currentCanvas()->size(), second.size());
        key(Qt::Key_Escape);
        QTRY_COMPARE(window().geometry(), before);
    }

    // Without a camera a recording cannot start: the user is told, nothing
    // looks as if it records.
    void recordingWithoutCamera_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("error");
        const QString cannot = QStringLiteral("The recording could not start. Check that the camera is connected.");
        QTest::newRow("side panel") << "home" << "recordButton" << cannot;
        QTest::newRow("record box") << "home" << "liveRecordButton" << cannot;
        QTest::newRow("empty folder name") << "" << "recordButton" << "Please select a folder first.";
        QTest::newRow("folder gone") << "/no/such/folder" << "liveRecordButton" << "Please select a folder first.";
    }

    void recordingWithoutCamera()
    {
        QFETCH(QString, folder);
        QFETCH(QString, button);
        QFETCH(QString, error);
        Config::instance()->setRecordPath(folder == QLatin1String("home") ? m_home.path() : folder);
        ImageCanvas *live = window().currentCanvas();
        const QImage before = live->grab().toImage();
        click(Harness::button(&window(), button.toLatin1().constData()));
        QCOMPARE(m_dialogs->errors, QStringList{ error });
        QVERIFY(!window().isRecording());
        QVERIFY(!Harness::button(&window(), "recordButton")->isChecked());
        QVERIFY(!Harness::button(&window(), "liveRecordButton")->isChecked());
        QVERIFY(filesIn(m_home.path(), QStringLiteral("*.avi")).isEmpty());
        // No recording time is shown.
        QCOMPARE(live->grab().toImage(), before);
    }

    // The film bar opens a film at the volume the slider shows; a file that
    // is no film says so.
    void film()
    {
        switchTo("filmButton");
        ImageButton *volume = button(&window(), "filmVolumeButton");
        auto *slider = find<QSlider>(&window(), "volumeSlider");
        QVERIFY(!slider->isVisible());
        click(volume);
        QVERIFY(slider->isVisible());
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(slider, Qt::Key_PageDown);
        QCOMPARE(slider->value(), 50);

        m_dialogs->fileAnswer = QString(); // cancelled
        click(button(&window(), "filmOpenButton"));
        QCOMPARE(m_dialogs->fileFolder, Config::instance()->recordPath());
        // Every container first, in both cases; then AVI, WMV and every file.
        const QStringList filters = m_dialogs->fileFilter.split(QStringLiteral(";;"));
        QCOMPARE(filters.mid(1), (QStringList{ QStringLiteral("AVI Files (*.avi)"), QStringLiteral("WMV Files (*.wmv)"),
                                              QStringLiteral("All Files (*)") }));
        QVERIFY(filters.constFirst().startsWith(QStringLiteral("Video files (")));
        for (const char *extension : { "avi", "wmv", "mp4", "m4v", "mov", "mkv", "webm", "mpg", "mpeg", "mts", "m2ts",
                                       "ogv", "3gp", "MP4", "MTS" })
            QVERIFY2(filters.constFirst().contains(QStringLiteral("*.%1 ").arg(QLatin1String(extension)))
                             || filters.constFirst().contains(QStringLiteral("*.%1)").arg(QLatin1String(extension))),
                     extension);
        QVERIFY(!window().filmSource()->isLoaded());

        m_dialogs->fileAnswer = media(QStringLiteral("notes.avi"));
        click(button(&window(), "filmOpenButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->errors.size(), 1, 20000);
        QVERIFY(m_dialogs->errors.constFirst().contains(QStringLiteral("notes.avi")));
        QVERIFY(!window().filmSource()->isLoaded());

        m_dialogs->fileAnswer = media(QStringLiteral("film.avi"));
        click(button(&window(), "filmOpenButton"));
        QTRY_VERIFY_WITH_TIMEOUT(window().filmSource()->isLoaded(), 20000);
        QCOMPARE(window().filmSource()->volumeHundredthsDb(), -5000);
        // The position bar follows the film.
        auto *position = find<HorizontalSlider>(&window(), "filmPosition");
        QVERIFY(position->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(position->value() > 0, 20000);
        click(button(&window(), "filmForwardButton"));
        QCOMPARE(window().filmSource()->speed(), 2);
        click(button(&window(), "filmBackwardButton"));
        QCOMPARE(window().filmSource()->speed(), 1);
        click(button(&window(), "filmPauseButton"));
        click(button(&window(), "filmPlayButton"));
        QCOMPARE(window().filmSource()->speed(), 1);
        // Stop goes back to the start, and so does the position bar.
        click(button(&window(), "filmStopButton"));
        QCOMPARE(position->value(), 0);
        // Dragged: the handle stays under the pointer while the film follows,
        // and the film stands where the bar is let go.
        click(button(&window(), "filmPlayButton"));
        const int y = position->height() / 2;
        const int from = 6 + (position->width() - 12) / 5;
        const int to = 6 + (position->width() - 12) * 3 / 5;
        QTest::mousePress(position, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(position, QPoint(to, y));
        const int dragged = position->value();
        QVERIFY(dragged > 50);
        QSignalSpy ticks(window().filmSource(), &FilmSource::tick);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 10000); // the film runs on meanwhile
        QCOMPARE(position->value(), dragged);
        QTest::mouseRelease(position, Qt::LeftButton, {}, QPoint(to, y));
        QTRY_VERIFY_WITH_TIMEOUT(!window().filmSource()->isSeeking(), 10000);
        QVERIFY2(qAbs(window().filmSource()->position() - position->valueAt(to)) <= 5,
                 qPrintable(QString::number(window().filmSource()->position())));
        click(button(&window(), "filmStopButton"));

        // Leaving the film view puts the volume away.
        switchTo("liveButton");
        QVERIFY(!volume->isChecked());
        switchTo("filmButton");
        QVERIFY(!slider->isVisible());
    }

    // The counter, previous and next, the strip and the interval; the
    // slideshow button always shows whether the slideshow runs.
    void photographs()
    {
        openPicture(QStringLiteral("b.png"));
        QVERIFY(m_dialogs->fileFilter.contains(QStringLiteral("*.png")));
        QCOMPARE(m_dialogs->fileFolder, m_snapshots);
        auto *counter = find<QLabel>(&window(), "counterLabel");
        QCOMPARE(counter->text(), QStringLiteral("2/3"));
        QCOMPARE(window().currentCanvas()->currentImage().size(), QSize(320, 240));
        click(button(&window(), "photoNextButton"));
        QCOMPARE(counter->text(), QStringLiteral("3/3"));
        click(button(&window(), "photoPreviousButton"));
        click(button(&window(), "photoPreviousButton"));
        QCOMPARE(counter->text(), QStringLiteral("1/3"));

        ImageButton *slideshow = button(&window(), "slideshowButton");
        PhotographSource *source = window().photoSource();
        const char *stoppers[] = { "photoNextButton", "photoPreviousButton", "photoOpenButton" };
        for (const char *stopper : stoppers) {
            click(slideshow);
            QVERIFY(source->isPlaying());
            click(button(&window(), stopper));
            QVERIFY2(!source->isPlaying(), stopper);
            QVERIFY2(!slideshow->isChecked(), stopper);
        }
        click(slideshow);
        click(slideshow);
        QVERIFY(!source->isPlaying());
        // Leaving the view ends the slideshow.
        click(slideshow);
        switchTo("whiteboardButton");
        QVERIFY(!source->isPlaying());
        QVERIFY(!slideshow->isChecked());
        switchTo("photoButton");

        ImageButton *thumbnails = button(&window(), "thumbnailButton");
        click(thumbnails);
        QVERIFY(window().thumbnails()->isVisible());
        QVERIFY(find<QWidget>(&window(), "photoScrollBar")->isVisible());
        QCOMPARE(window().thumbnails()->buttons().size(), 3);
        click(thumbnails);
        QVERIFY(!window().thumbnails()->isVisible());

        ImageButton *interval = button(&window(), "intervalButton");
        auto *intervalSlider = find<QSlider>(&window(), "intervalSlider");
        click(interval);
        QVERIFY(intervalSlider->isVisible());
        QVERIFY(find<QWidget>(&window(), "intervalLabel")->isVisible());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(intervalSlider, Qt::Key_Right);
        QCOMPARE(source->interval(), 10000);
        QTest::keyClick(intervalSlider, Qt::Key_End);
        QCOMPARE(source->interval(), 30000);
        switchTo("liveButton");
        QVERIFY(!interval->isChecked());
        QVERIFY(!intervalSlider->isVisible());
    }

    // A slideshow whose pictures vanish (the folder deleted, its drive
    // pulled out, or the pictures deleted): it waits while an error box is
    // open, says once that the folder is gone, and shows 0/0 and an empty
    // strip instead of the old pictures.
    void slideshowOverVanishingPictures_data()
    {
        QTest::addColumn<bool>("wholeFolder");
        QTest::newRow("folder deleted") << true;
        QTest::newRow("pictures deleted") << false;
    }

    void slideshowOverVanishingPictures()
    {
        QFETCH(bool, wholeFolder);
        const QString folder = media(QStringLiteral("vanishing"));
        QVERIFY(QDir().mkpath(folder));
        QImage picture(320, 240, QImage::Format_RGB32);
        for (int i = 1; i <= 5; ++i) {
            picture.fill(QColor(40 * i, 100, 100));
            QVERIFY(picture.save(QStringLiteral("%1/%2.png").arg(folder).arg(i)));
        }
        QFile broken(folder + QStringLiteral("/3.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate) && broken.write("not a PNG") > 0);
        broken.close();
        switchTo("photoButton");
        m_dialogs->fileAnswer = folder + QStringLiteral("/1.png");
        click(button(&window(), "photoOpenButton"));
        auto *counter = find<QLabel>(&window(), "counterLabel");
        QCOMPARE(counter->text(), QStringLiteral("1/5"));
        ImageButton *slideshow = button(&window(), "slideshowButton");
        // An error box stays open three slideshow steps long.
        m_dialogs->errorBoxMilliseconds = 3000;
        auto closeAtOnce = qScopeGuard([this] { m_dialogs->errorBoxMilliseconds = 0; });
        click(slideshow);
        // The damaged picture: one box, and the slideshow waits under it.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->errors.size(), 1, 10000);
        QCOMPARE(m_dialogs->mostErrorBoxesOpen, 1);
        QCOMPARE(counter->text(), QStringLiteral("3/5"));
        QVERIFY(slideshow->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QStringLiteral("4/5"), 10000);

        if (wholeFolder)
            QVERIFY(QDir(folder).removeRecursively());
        else
            for (int i = 1; i <= 5; ++i)
                QVERIFY(QFile::remove(QStringLiteral("%1/%2.png").arg(folder).arg(i)));
        QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QStringLiteral("0/0"), 10000);
        QVERIFY(!slideshow->isChecked());
        QVERIFY(!window().photoSource()->isPlaying());
        QCOMPARE(window().thumbnails()->buttons().size(), 0);
        QVERIFY(window().currentCanvas()->currentImage().isNull());
        QCOMPARE(m_dialogs->mostErrorBoxesOpen, 1);
        QCOMPARE(m_dialogs->errors.size(), wholeFolder ? 2 : 1);
        if (wholeFolder)
            QVERIFY(m_dialogs->errors.last().contains(QStringLiteral("can no longer be read")));
        // Back to the mode later: still nothing, and nothing said again.
        switchTo("liveButton");
        switchTo("photoButton");
        QCOMPARE(counter->text(), QStringLiteral("0/0"));
        QCOMPARE(m_dialogs->errors.size(), wholeFolder ? 2 : 1);
        QDir(folder).removeRecursively();
    }

    void pickedFileIsNoPicture()
    {
        openPicture(QStringLiteral("b.png"));
        openPicture(QStringLiteral("notes.txt"), false);
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_dialogs->errors.constFirst().contains(QStringLiteral("notes.txt")));
        QCOMPARE(find<QLabel>(&window(), "counterLabel")->text(), QStringLiteral("2/3"));
        m_dialogs->fileAnswer = QString(); // cancelled: nothing at all
        click(button(&window(), "photoOpenButton"));
        QCOMPARE(m_dialogs->errors.size(), 1);
    }

    // OK stores every field in the settings file and hands the sizes to
    // the camera; with the first start's interval 0 the box shows 1 sec.
    void settingsOk()
    {
        Config::instance()->setSnapshotInterval(0);
        Config::instance()->setResolution(7); // written by hand: the largest size
        SettingsToolWindow *settings = openSettings();
        QVERIFY(settings && settings->isVisible());
        auto *interval = find<QComboBox>(settings, "intervalBox");
        QCOMPARE(interval->currentText(), QStringLiteral("1 sec"));
        auto *resolution = find<QComboBox>(settings, "resolutionBox");
        QCOMPARE(resolution->currentText(), QStringLiteral("FHD 1920 x 1080"));
        QCOMPARE(find<QLineEdit>(settings, "snapshotPathEdit")->text(), m_snapshots);

        QTest::keyClick(find<QComboBox>(settings, "modeBox"), Qt::Key_Down);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(interval, Qt::Key_Down);
        QCOMPARE(interval->currentText(), QStringLiteral("1 min"));
        QTest::keyClick(resolution, Qt::Key_Home);
        m_dialogs->directoryAnswer = m_home.filePath(QStringLiteral("chosen"));
        click(button(settings, "snapshotBrowseButton"));
        QLineEdit *recordPath = find<QLineEdit>(settings, "recordPathEdit");
        recordPath->selectAll();
        QTest::keyClicks(recordPath, QStringLiteral("/typed/by/hand"));
        click(button(settings, "okButton"));
        QVERIFY(!settings->isVisible());
        QVERIFY(m_dialogs->questions.isEmpty()); // the preview size asks nothing

        QSettings file(settingsFile(m_home), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("snapshotMode")).toInt(), 1);
        QCOMPARE(file.value(QStringLiteral("snapshotInterval")).toULongLong(), 60ULL);
        QCOMPARE(file.value(QStringLiteral("snapshotPath")).toString(), m_home.filePath(QStringLiteral("chosen")));
        QCOMPARE(file.value(QStringLiteral("recordPath")).toString(), QStringLiteral("/typed/by/hand"));
        QCOMPARE(file.value(QStringLiteral("resolution")).toInt(), 0);
        QCOMPARE(file.value(QStringLiteral("recordingResolution")).toInt(), 1);
        QCOMPARE(window().liveSource()->previewSize(), QSize(1024, 768));
        QCOMPARE(window().liveSource()->recordingSize(), QSize(1280, 720));
    }

    void settingsLargestRecordingSize_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("kept");
        QTest::newRow("no: back to HD") << false << "HD 1280 x 720";
        QTest::newRow("yes: FHD") << true << "FHD 1920 x 1080";
    }

    void settingsLargestRecordingSize()
    {
        QFETCH(bool, yes);
        QFETCH(QString, kept);
        m_dialogs->answerYes = yes;
        SettingsToolWindow *settings = openSettings();
        auto *recording = find<QComboBox>(settings, "recordingResolutionBox");
        QTest::keyClick(recording, Qt::Key_End);
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(recording->currentText(), kept);
        click(button(settings, "okButton"));
        QCOMPARE(window().liveSource()->recordingSize(), yes ? QSize(1920, 1080) : QSize(1280, 720));
    }

    // Cancel forgets the edits.
    void settingsCancel()
    {
        SettingsToolWindow *settings = openSettings();
        QTest::keyClick(find<QComboBox>(settings, "modeBox"), Qt::Key_Down);
        find<QLineEdit>(settings, "recordPathEdit")->setText(QStringLiteral("/elsewhere"));
        click(button(settings, "cancelButton"));
        QVERIFY(!settings->isVisible());
        QSettings file(settingsFile(m_home), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("snapshotMode")).toInt(), 0);
        QCOMPARE(file.value(QStringLiteral("recordPath")).toString(), m_home.path());
    }

    // Settings that cannot be saved still apply, and the user is told once.
    void settingsThatCannotBeSaved()
    {
        const QString store = settingsFile(m_home);
        QFile::remove(store);
        QVERIFY(QDir().mkpath(store)); // a folder where the file should be
        SettingsToolWindow *settings = openSettings();
        QTest::keyClick(find<QComboBox>(settings, "modeBox"), Qt::Key_Down);
        click(button(settings, "okButton"));
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_dialogs->errors.constFirst().contains(QStringLiteral("could not be saved")));
        QCOMPARE(Config::instance()->snapshotMode(), 1);
        settings = openSettings();
        click(button(settings, "okButton"));
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(QDir(store).removeRecursively());
    }

    void about()
    {
        click(button(&window(), "logoButton"));
        ToolWindow *about = window().toolWindow();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->size(), QSize(300, 240));
        bool mailLink = false;
        for (QLabel *label : about->findChildren<QLabel *>())
            mailLink = mailLink || (label->openExternalLinks() && label->text().contains(QStringLiteral("href=\"mailto:")));
        QVERIFY(mailLink);
        click(button(about, "okButton"));
        QVERIFY(!about->isVisible());
    }
};

QTEST_MAIN(TestMainCommands)
#include "tst_main_commands.moc"
