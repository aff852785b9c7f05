/*
 * Builds and drives the main window: four picture modes (live camera, film, photographs,
 * whiteboard), each an ImageCanvas in one stacked widget and chosen by an exclusive row of mode
 * buttons, plus a side panel of drawing and adjustment tools that acts on whichever canvas is
 * current. The constructor builds the side panel and then the four views, and points m_current at
 * the live canvas, so the tool, mask, effect and freeze buttons follow that canvas's state through
 * CurrentCanvas signals. switchMode goes through leaveMode to hide the old mode's bars and pause
 * its source, then through enterMode to show the new mode's, and enables the panel buttons that
 * apply. relayout places every piece of chrome from the window size and the side panel's state,
 * and expand toggles that panel, growing or shrinking the window by its width.
 */
#include "MainWindow.h"

#include "Config.h"
#include "Effects.h"
#include "FilmSource.h"
#include "HorizontalSlider.h"
#include "ImageButton.h"
#include "ImageCanvas.h"
#include "ImageWidget.h"
#include "LiveSource.h"
#include "OSDProcessor.h"
#include "Panel.h"
#include "PhotographSource.h"
#include "SkinImage.h"
#include "Slider.h"
#include "SliderScale.h"
#include "ThumbnailWidget.h"
#include "ToolWindow.h"
#include "UserDialogs.h"

#include <QButtonGroup>
#include <QDir>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>

namespace {

// How much wider the window is while the side panel is open.
constexpr int kSidePanelWidth = 138;
// In full screen: how often the pointer is looked at, and how long the mode
// bar and the side panel stay once it has left them.
constexpr int kPointerWatchInterval = 100;
constexpr int kChromeHideDelay = 3000;

} // namespace

// Builds the window in a fixed order: mode buttons, side panel, the four views (each adding its
// canvas to the stack), then the links from CurrentCanvas, the key hints and the full-screen
// timers. The last step opens the side panel.
MainWindow::MainWindow(QWidget *parent)
    : StyleWindow(parent)
    , m_aboutImage(SkinImage::load(QStringLiteral(":/icons/Background/POP_BK_ABOUT_Varnelo.png")))
{
    // These labels are translated once here and kept in members.
    m_widthLabel = tr("Width");
    m_lineWidthLabel = tr("Line Width");
    m_lineColorLabel = tr("Line Color");
    m_fillColorLabel = tr("Fill Color");
    setWindowTitle(QStringLiteral("Dazuzeru Vovuva"));
    setWindowIcon(QIcon(QStringLiteral(":/app/dazuzeru-vovuva.png")));

    // The minimum and the start size are both 800 by 768. The expand call at the end widens the
    // window by kSidePanelWidth, to 938.
    setMinimumSize(800, 768);
    resize(800, 768);

    // addCanvas adds every canvas to this stack, so the stack must exist before any view is built.
    m_stack = new QStackedWidget(this);

    // Mode buttons are created at 0,0. relayout places them along the top, 107 pixels apart.
    m_liveButton = modeButton(QStringLiteral("MAIN_BUTTON"), tr("Live"), "liveButton");
    m_filmButton = modeButton(QStringLiteral("MAIN_BUTTON"), tr("Film"), "filmButton");
    m_photoButton = modeButton(QStringLiteral("MAIN_BUTTON"), tr("Photograph"), "photoButton");
    m_whiteboardButton = modeButton(QStringLiteral("MAIN_BUTTON_LONG"), tr("Whiteboard"), "whiteboardButton");
    // The live button starts checked, matching the live canvas that the stack shows further down.
    m_liveButton->setChecked(true);
    // Placed 55 pixels above the bottom edge. relayout moves it there again on every layout.
    m_logoButton = new ImageButton(m_logoName, this, QPoint(m_logoX, height() - 55));
    m_logoButton->setAccessibleName(tr("About"));
    m_logoButton->setObjectName(QStringLiteral("logoButton"));
    connect(m_logoButton, &ImageButton::clicked, this, &MainWindow::About);
    // Exclusive, so at most one mode button is checked. switchMode takes the new mode from the
    // first checked button.
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    for (ImageButton *button : { m_liveButton, m_filmButton, m_photoButton, m_whiteboardButton })
        m_modeGroup->addButton(button);

    // Toggles the side panel through expand, which swaps this button's image between open and
    // close.
    m_sideButton = new ImageButton(QStringLiteral("BUTTON_SIDE_OPEN"), this, QPoint(4, 50));
    m_sideButton->setAccessibleName(tr("Show or hide the tools"));
    m_sideButton->setObjectName(QStringLiteral("sideButton"));
    connect(m_sideButton, &ImageButton::clicked, this, &MainWindow::expand);

    // The order matters: buildSidePanel creates m_freezeButton, which the frozenChanged link below
    // needs.
    buildSidePanel();
    buildLiveView();
    buildFilmView();
    buildPhotographView();
    // The recording-space timer gets its interval and target here but is not started.
    m_spaceTimer.setInterval(kSpaceCheckInterval);
    connect(&m_spaceTimer, &QTimer::timeout, this, &MainWindow::checkRecordingSpace);
    // Once the window is up: the first picture never waits for a repair.
    QTimer::singleShot(0, this, [this] { repairRecordings(); });
    // The wall clock is read through this stored function, which gives the current local date and
    // time.
    m_wallClock = [] { return QDateTime::currentDateTime(); };
    buildWhiteboard();

    // These links keep the panel's tool, mask, effect and freeze buttons in step with whichever
    // canvas m_current points at.
    connect(&m_current, &CurrentCanvas::toolChanged, this, &MainWindow::showTool);
    connect(&m_current, &CurrentCanvas::maskChanged, this, &MainWindow::showMask);
    connect(&m_current, &CurrentCanvas::effectChanged, this, &MainWindow::showEffect);
    connect(&m_current, &CurrentCanvas::frozenChanged, m_freezeButton, &ImageButton::setChecked);
    // The current-canvas pointer and m_current both start on the live canvas. switchMode sets the
    // two together afterwards.
    m_currentCanvas = m_liveCanvas;
    m_current.setCanvas(m_liveCanvas);
    // Freehand is the starting tool, as the freehand button that buildSidePanel leaves checked
    // shows.
    m_liveCanvas->setTool(ImageCanvas::Freehand);
    m_stack->setCurrentWidget(m_liveCanvas);
    // The picture has the keyboard at the start and again after a click on
    // it: no button is pressed by Space until Tab reaches it.
    m_stack->setFocusPolicy(Qt::ClickFocus);
    m_stack->setFocus();

    // The keys (MainWindowKeys.cpp), told in the tool tips.
    auto keyInToolTip = [this](const char *name, const QKeySequence &key) {
        if (auto *button = findChild<ImageButton *>(QLatin1String(name)))
            button->setToolTip(button->accessibleName() + QStringLiteral(" (")
                               + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    };
    // Each object name here must match the name given to its button when it was built, or that tip
    // is left as it was.
    keyInToolTip("freezeButton", QKeySequence(Qt::Key_Space));
    keyInToolTip("zoomInButton", QKeySequence(Qt::Key_Plus));
    keyInToolTip("zoomOutButton", QKeySequence(Qt::Key_Minus));
    keyInToolTip("zoomResetButton", QKeySequence(Qt::Key_0));
    keyInToolTip("rotateButton", QKeySequence(Qt::Key_R));
    keyInToolTip("snapshotButton", QKeySequence(Qt::CTRL | Qt::Key_S));
    keyInToolTip("recordButton", QKeySequence(Qt::CTRL | Qt::Key_R));
    keyInToolTip("photoPreviousButton", QKeySequence(Qt::Key_PageUp));
    keyInToolTip("photoNextButton", QKeySequence(Qt::Key_PageDown));
    keyInToolTip("slideshowButton", QKeySequence(Qt::Key_F5));

    // Only the setup happens here: watchPointer runs at each interval once the watch is started,
    // and hideRevealedChrome runs once for each start of the single-shot timer.
    m_pointerWatch.setInterval(kPointerWatchInterval);
    connect(&m_pointerWatch, &QTimer::timeout, this, &MainWindow::watchPointer);
    m_chromeHideTimer.setSingleShot(true);
    m_chromeHideTimer.setInterval(kChromeHideDelay);
    connect(&m_chromeHideTimer, &QTimer::timeout, this, &MainWindow::hideRevealedChrome);

    // Set to false so that expand toggles it to true. The window opens with the side panel shown
    // and widened by its width.
    m_sidePanelOpen = false;
    expand();
}

// The tool window goes first. A recording still running is stopped while its source still exists;
// then each source is deleted and its pointer cleared.
MainWindow::~MainWindow()
{
    closeToolWindow();
    if (m_recording)
        m_liveSource->stopRecording();
    delete m_liveSource;
    m_liveSource = nullptr;
    delete m_filmSource;
    m_filmSource = nullptr;
    delete m_photoSource;
    m_photoSource = nullptr;
}

// Builds a checkable mode button with white 11-point text. Every mode button calls switchMode,
// which reads which button is checked rather than which one sent the click.
ImageButton *MainWindow::modeButton(const QString &image, const QString &text, const char *name)
{
    auto *button = new ImageButton(image, this, QPoint(0, 0));
    button->setObjectName(QLatin1String(name));
    button->setFont(QFont(QStringLiteral("Arial"), 11));
    button->setTextColor(Qt::white);
    button->setText(text);
    button->setCheckable(true);
    connect(button, &ImageButton::clicked, this, &MainWindow::switchMode);
    return button;
}

// Uses the parentless constructor because the side panel adopts the button through addButton, in
// the order the buttons are made.
ImageButton *MainWindow::panelButton(const QString &image, const QString &toolTip, const char *name)
{
    auto *button = new ImageButton(image, toolTip, QPoint(0, 0));
    button->setObjectName(QLatin1String(name));
    m_sidePanel->addButton(button);
    return button;
}

// Adds the buttons in panel order, each group after its title.
void MainWindow::buildSidePanel()
{
    m_sidePanel = new Panel(this);
    // Exclusive, so checking one drawing tool unchecks the others. showTool relies on this when it
    // shows the canvas's tool.
    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);

    // A drawing tool: in the exclusive tool group, a click selects it, a hold
    // opens its style pop-up.
    auto tool = [this](const QString &image, const QString &toolTip, const char *name, void (MainWindow::*click)(),
                       void (MainWindow::*hold)()) {
        ImageButton *button = panelButton(image, toolTip, name);
        button->setCheckable(true);
        m_toolGroup->addButton(button);
        connect(button, &ImageButton::clicked, this, click);
        // A null hold leaves the hold signal unconnected. Per ImageButton, a long press on such a
        // button still ends in an ordinary click.
        if (hold)
            connect(button, &ImageButton::hold, this, hold);
        return button;
    };
    // A plain button is in no group and is not checkable unless made so afterwards. A null click
    // leaves clicked unconnected, for buttons driven by press, release or hold.
    auto plain = [this](const QString &image, const QString &toolTip, const char *name, void (MainWindow::*click)()) {
        ImageButton *button = panelButton(image, toolTip, name);
        if (click)
            connect(button, &ImageButton::clicked, this, click);
        return button;
    };

    m_sidePanel->addGroup(tr("Annotate"));
    m_lineButton = tool(QStringLiteral("ICON_LINE"), tr("Line"), "lineButton", &MainWindow::line, &MainWindow::lineHold);
    m_rectangleButton = tool(QStringLiteral("ICON_RETANGLE"), tr("Rectangle"), "rectangleButton",
                             &MainWindow::rectangle, &MainWindow::rectangleHold);
    m_freehandButton = tool(QStringLiteral("ICON_FREEHAND"), tr("Freehand"), "freehandButton", &MainWindow::freehand,
                            &MainWindow::freehandHold);
    m_circleButton = tool(QStringLiteral("ICON_CIRCLE"), tr("Circle"), "circleButton", &MainWindow::circle,
                          &MainWindow::circleHold);
    m_arrowButton = tool(QStringLiteral("ICON_ARROW"), tr("Arrow"), "arrowButton", &MainWindow::arrow,
                         &MainWindow::arrowHold);
    m_triangleButton = tool(QStringLiteral("ICON_TRIANGLE"), tr("Triangle"), "triangleButton", &MainWindow::triangle,
                            &MainWindow::triangleHold);
    m_eraseButton = tool(QStringLiteral("ICON_ERASE"), tr("Eraser"), "eraseButton", &MainWindow::erase,
                         &MainWindow::eraseHold);
    m_textButton = tool(QStringLiteral("ICON_TEXT"), tr("Text"), "textButton", &MainWindow::text, &MainWindow::textHold);
    m_eraseAllButton = plain(QStringLiteral("ICON_ERASE_ALL"), tr("Erase all"), "eraseAllButton", &MainWindow::eraseAll);
    m_clipButton = tool(QStringLiteral("ICON_COPY"), tr("Clip image"), "clipButton", &MainWindow::clip, nullptr);
    m_handButton = tool(QStringLiteral("ICON_HAND"), tr("Hand"), "handButton", &MainWindow::hand, nullptr);
    m_fillButton = tool(QStringLiteral("ICON_FILL"), tr("Fill background"), "fillButton", &MainWindow::fillBackground,
                        &MainWindow::fillBackgroundHold);
    // The mask that the mask button brings back starts as the circle spotlight, matching its
    // ICON_MASK_CIRCLE image.
    m_lastMask = Effects::CircleSpotlight;
    // Fill background only opens its pop-up: it never stays down.
    m_fillButton->setCheckable(false);
    // Hand and fill start hidden and disabled. switchMode enables hand outside Live and fill only
    // on the whiteboard, then calls the panel's showEnabledOnly.
    m_handButton->hide();
    m_handButton->setEnabled(false);
    m_fillButton->hide();
    m_fillButton->setEnabled(false);
    // Checked at the start to match the freehand tool set on the live canvas in the constructor.
    m_freehandButton->setChecked(true);

    m_sidePanel->addGroup(tr("Mask", "the side panel's group title"));
    m_maskButton = plain(QStringLiteral("ICON_MASK_CIRCLE"), tr("Mask"), "maskButton", &MainWindow::mask);
    // Made checkable so showMask can show whether a mask is in force. A click runs mask; a hold
    // runs maskHold.
    m_maskButton->setCheckable(true);
    connect(m_maskButton, &ImageButton::hold, this, &MainWindow::maskHold);
    // No click action: only a hold, which reaches effectHold. The button's image follows the
    // canvas's effect through showEffect.
    m_effectButton = plain(QStringLiteral("ICON_EFFECT_COLOR"), tr("Effect"), "effectButton", nullptr);
    connect(m_effectButton, &ImageButton::hold, this, &MainWindow::effectHold);

    m_sidePanel->addGroup(tr("Adjust"));
    // Zooming is split into press and release: zoomOutStart runs on press and zoomOutStop on
    // release, and the same holds for zoom in.
    m_zoomOutButton = plain(QStringLiteral("ICON_ZOOM_OUT"), tr("Zoom out"), "zoomOutButton", nullptr);
    connect(m_zoomOutButton, &ImageButton::pressed, this, &MainWindow::zoomOutStart);
    connect(m_zoomOutButton, &ImageButton::released, this, &MainWindow::zoomOutStop);
    m_zoomInButton = plain(QStringLiteral("ICON_ZOOM_IN"), tr("Zoom in"), "zoomInButton", nullptr);
    connect(m_zoomInButton, &ImageButton::pressed, this, &MainWindow::zoomInStart);
    connect(m_zoomInButton, &ImageButton::released, this, &MainWindow::zoomInStop);
    m_zoomResetButton = plain(QStringLiteral("ICON_ZOOM_RESET"), tr("Reset zoom"), "zoomResetButton",
                              &MainWindow::zoomReset);
    m_autoFocusButton = plain(QStringLiteral("ICON_AUTOFOCUS"), tr("Auto focus"), "autoFocusButton",
                              &MainWindow::autoFocus);
    m_brightnessDownButton = plain(QStringLiteral("ICON_BRIGHTNESS_REDUCE"), tr("Brightness down"),
                                   "brightnessDownButton", &MainWindow::brightnessDown);
    m_brightnessUpButton = plain(QStringLiteral("ICON_BRIGHTNESS_INCREASE"), tr("Brightness up"),
                                 "brightnessUpButton", &MainWindow::brightnessUp);
    m_rotateButton = plain(QStringLiteral("ICON_ROTATE"), tr("Rotate"), "rotateButton", &MainWindow::rotate);
    // Rotate does two things: a click runs rotate and a hold runs rotateHold.
    connect(m_rotateButton, &ImageButton::hold, this, &MainWindow::rotateHold);
    m_freezeButton = plain(QStringLiteral("ICON_FREEZE"), tr("Freeze"), "freezeButton", &MainWindow::freeze);
    // Checkable so it can show the canvas's frozen state, which the frozenChanged link in the
    // constructor keeps up to date.
    m_freezeButton->setCheckable(true);

    m_sidePanel->addGroup(tr("Record"));
    m_recordButton = plain(QStringLiteral("ICON_RECORDING"), tr("Record video"), "recordButton", &MainWindow::record);
    // Checkable, like the live record button, since both call record.
    m_recordButton->setCheckable(true);
    m_snapshotButton = plain(QStringLiteral("ICON_CAPTURE"), tr("Take snapshot"), "snapshotButton",
                             &MainWindow::snapshot);
    m_settingsButton = plain(QStringLiteral("ICON_SETTING"), tr("Settings"), "settingsButton", &MainWindow::settings);
    m_printButton = plain(QStringLiteral("ICON_PRINT"), tr("Print"), "printButton", &MainWindow::print);
    m_sidePanel->addStretch();
}

// Creates a canvas with its own OSD processor, stores the pair in m_osdOf and on the canvas
// itself, and adds the canvas to the stack. The caller keeps the returned pointer.
ImageCanvas *MainWindow::addCanvas(const char *name, const QString &label)
{
    auto *canvas = new ImageCanvas(this);
    canvas->setObjectName(QLatin1String(name));
    canvas->setAccessibleName(label);
    auto *osd = new OSDProcessor(this, canvas);
    m_osdOf.insert(canvas, osd);
    canvas->osd = osd;
    m_stack->addWidget(canvas);
    // A series that stopped by itself puts the snapshot button back up.
    connect(canvas, &ImageCanvas::snapshotSeriesStopped, this, [this, canvas] {
        // Only the canvas the series runs on counts. A stop signal from any other canvas is
        // ignored.
        if (canvas != m_snapshotCanvas)
            return;
        // The refresh held for the series ends before the button is put back.
        endSeriesRefresh();
        m_snapshotButton->setChecked(false);
    });
    return canvas;
}

void MainWindow::buildLiveView()
{
    m_liveCanvas = addCanvas("liveCanvas", tr("Live picture"));
    // A drawing over the camera picture outlives a recording at another size
    // and the camera being away for a moment.
    m_liveCanvas->setKeepDrawings(true);
    // The camera source gets both the preview and the recording resolution from the settings, then
    // the preferred camera and microphone.
    Config *config = Config::instance();
    m_liveSource = new LiveSource(m_liveCanvas, config->resolution().width(), config->resolution().height(),
                                  config->recordingResolution().width(), config->recordingResolution().height(),
                                  this);
    m_liveSource->setPreferredCamera(config->camera());
    m_liveSource->setPreferredMicrophone(config->microphone());
    m_osdOf.value(m_liveCanvas)->setCamera(m_liveSource);
    // While the camera cannot show a picture (none, gone, busy, failing) the
    // live view shows the start-up picture and says why; once its frames
    // come, they take over again.
    connect(m_liveSource, &LiveSource::noticeChanged, this, [this](const QString &notice) {
        OSDProcessor *osd = osdOf(m_liveCanvas);
        osd->setCameraNotice(notice);
        // An empty notice means frames are coming again. The dimming is lifted and the refresh
        // that kept the still picture drawn is stopped.
        if (notice.isEmpty()) {
            osd->setPictureDimmed(false);
            m_liveCanvas->stopAutoRefresh();
            return;
        }
        // The lesson's last picture stays, dimmed under the notice; the
        // start-up picture only until a camera has given one.
        const bool lastPicture = m_liveCanvas->showsFrames();
        if (!lastPicture)
            m_liveCanvas->showStartUpPicture();
        osd->setPictureDimmed(lastPicture);
        // With a notice showing and no frames arriving, the canvas is redrawn by its own refresh
        // instead.
        m_liveCanvas->startAutoRefresh();
    });
    // The live canvas is the link's context, so the link ends with it. New camera readings repaint
    // it and may change whether autofocus applies.
    connect(m_liveSource, &LiveSource::readingsChanged, m_liveCanvas, [this] {
        m_liveCanvas->update();
        showAutoFocusButton();
    });
    // A recording failure is turned into a cause by failureCause and handled by
    // recordingStoppedBecause, the same path as other stops.
    connect(m_liveSource, &LiveSource::recordingFailed, this, [this](const QString &reason) {
        recordingStoppedBecause(failureCause(reason));
    });
    connect(m_liveSource, &LiveSource::recordingFinished, this, &MainWindow::recordingFileFinished);

    // A 60 by 37 box holding the live record button. relayout centres it under the picture with
    // the other bars, and only Live mode shows it.
    m_recordBox = new QWidget(this);
    m_recordBox->setObjectName(QStringLiteral("recordBox"));
    m_recordBox->setFixedSize(60, 37);
    m_liveRecordButton = new ImageButton(QStringLiteral("ICON_LIVE_RECORDING"), m_recordBox, QPoint(20, 5));
    m_liveRecordButton->setObjectName(QStringLiteral("liveRecordButton"));
    m_liveRecordButton->setAccessibleName(tr("Record video"));
    m_liveRecordButton->setCheckable(true);
    // Both this button and the side panel's record button call record, so both start and stop the
    // same recording.
    connect(m_liveRecordButton, &ImageButton::clicked, this, &MainWindow::record);
}

void MainWindow::buildFilmView()
{
    m_filmCanvas = addCanvas("filmCanvas", tr("Video picture"));
    m_filmSource = new FilmSource(m_filmCanvas, this);

    m_filmBar = new ImageWidget(SkinImage::load(QStringLiteral(":/icons/Background/FILM_CONTROL_BK.png")), this);
    m_filmBar->setObjectName(QStringLiteral("filmBar"));
    // Each bar button sits 5 pixels down inside its bar at the given x. The buttons below are 40
    // pixels apart, from x = 20.
    auto barButton = [this](QWidget *bar, const char *image, int x, const char *name, const QString &label,
                            void (MainWindow::*slot)()) {
        auto *button = new ImageButton(QLatin1String(image), bar, QPoint(x, 5));
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(label);
        connect(button, &ImageButton::clicked, this, slot);
        return button;
    };
    barButton(m_filmBar, "ICON_FILM_OPEN", 20, "filmOpenButton", tr("Open video"), &MainWindow::filmOpenFile);
    barButton(m_filmBar, "ICON_FILM_PLAY", 60, "filmPlayButton", tr("Play"), &MainWindow::filmPlay);
    barButton(m_filmBar, "ICON_FILM_PAUSE", 100, "filmPauseButton", tr("Pause"), &MainWindow::filmPause);
    barButton(m_filmBar, "ICON_FILM_STOP", 140, "filmStopButton", tr("Stop"), &MainWindow::filmStop);
    barButton(m_filmBar, "ICON_FILM_BACKWARD", 180, "filmBackwardButton", tr("Slower"), &MainWindow::filmBackward);
    barButton(m_filmBar, "ICON_FILM_FORWARD", 220, "filmForwardButton", tr("Faster"), &MainWindow::filmForward);
    m_filmVolumeButton = barButton(m_filmBar, "ICON_FILM_VOLUME", 260, "filmVolumeButton", tr("Volume"),
                                   &MainWindow::filmVolume);
    // Checkable so it can show whether the volume slider is open. leaveMode unchecks it and hides
    // the slider.
    m_filmVolumeButton->setCheckable(true);
    m_filmBar->hide();

    m_volumeSlider = new Slider(Qt::Vertical, this);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setAccessibleName(tr("Volume"));
    m_volumeSlider->setFixedSize(SkinImage::sizeOf(SkinImage::load(QStringLiteral(":/icons/Background/POP_VOL_BK.png"))));
    // Values run from 1 to 100 and start at 100. Each change goes straight to the film source's
    // setVolume.
    m_volumeSlider->setRange(1, 100);
    m_volumeSlider->setValue(100);
    connect(m_volumeSlider, &Slider::valueChanged, m_filmSource, &FilmSource::setVolume);
    m_volumeSlider->hide();

    m_filmPosition = new HorizontalSlider(SkinImage::load(QStringLiteral(":/icons/Background/FILM_SCROLL_BAR.png")), this);
    m_filmPosition->setObjectName(QStringLiteral("filmPosition"));
    m_filmPosition->setAccessibleName(tr("Position in the video"));
    m_filmPosition->setHandleWidth(22);
    m_filmPosition->setRange(0, 100);
    // While the handle is dragged the picture follows from key frame to key
    // frame; where it is let go, the film seeks exactly.
    connect(m_filmPosition, &HorizontalSlider::valueChanged, this, [this](int value) {
        if (m_filmPosition->isDragged())
            m_filmSource->followPosition(value);
        else
            m_filmSource->setPosition(value);
    });
    m_filmPosition->hide();
    // The film source reports progress through tick and a newly opened film through opened. A
    // failure ends in an error box with its reason.
    connect(m_filmSource, &FilmSource::tick, this, &MainWindow::filmTick);
    connect(m_filmSource, &FilmSource::opened, this, &MainWindow::filmOpened);
    connect(m_filmSource, &FilmSource::failed, this,
            [this](const QString &reason) { showError(tr("The film stopped: %1").arg(reason)); });
}

void MainWindow::buildPhotographView()
{
    m_photoCanvas = addCanvas("photoCanvas", tr("Photograph picture"));
    m_photoSource = new PhotographSource(m_photoCanvas, this);
    // One picture per second, the same as the interval slider's first step, which its scale labels
    // 1.
    m_photoSource->setInterval(1000);
    connect(m_photoSource, &PhotographSource::playDone, this, &MainWindow::photographPlayDone);
    connect(m_photoSource, &PhotographSource::photographFailed, this, &MainWindow::photographFailed);
    // A folder that can no longer be read is reported with its path in native separators.
    connect(m_photoSource, &PhotographSource::folderLost, this, [this](const QString &folder) {
        showError(tr("The folder %1 can no longer be read (was its drive removed?).").arg(QDir::toNativeSeparators(folder)));
    });

    m_photoBar = new ImageWidget(SkinImage::load(QStringLiteral(":/icons/Background/PHOTO_CONTROL_BK.png")), this);
    m_photoBar->setObjectName(QStringLiteral("photoBar"));
    // The same as the film bar's builder, except that every button goes on the photo bar.
    auto barButton = [this](const char *image, int x, const char *name, const QString &label,
                            void (MainWindow::*slot)()) {
        auto *button = new ImageButton(QLatin1String(image), m_photoBar, QPoint(x, 5));
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(label);
        connect(button, &ImageButton::clicked, this, slot);
        return button;
    };
    barButton("ICON_PHOTO_OPEN", 20, "photoOpenButton", tr("Open pictures"), &MainWindow::photographOpenDirectory);
    barButton("ICON_PHOTO_BACKWARD", 60, "photoPreviousButton", tr("Previous picture"), &MainWindow::photographPrevious);
    m_slideshowButton = barButton("ICON_PHOTO_SLIDE", 100, "slideshowButton", tr("Slideshow"),
                                  &MainWindow::photographPlay);
    m_slideshowButton->setCheckable(true);
    barButton("ICON_PHOTO_FORWARD", 140, "photoNextButton", tr("Next picture"), &MainWindow::photographNext);
    m_thumbnailButton = barButton("ICON_PHOTO_THUMBNIL", 180, "thumbnailButton", tr("Thumbnails"),
                                  &MainWindow::photographPreview);
    m_thumbnailButton->setCheckable(true);
    m_intervalButton = barButton("ICON_PHOTO_TIME", 220, "intervalButton", tr("Slideshow interval"),
                                 &MainWindow::photographPlayInterval);
    m_intervalButton->setCheckable(true);
    m_photoBar->hide();

    // The slider's values are step numbers, not seconds: 0 to 5, with a page step of one.
    m_intervalSlider = new Slider(Qt::Horizontal, this);
    m_intervalSlider->setObjectName(QStringLiteral("intervalSlider"));
    m_intervalSlider->setAccessibleName(tr("Slideshow interval"));
    m_intervalSlider->setTickPosition(QSlider::TicksBelow);
    m_intervalSlider->setFixedWidth(160);
    m_intervalSlider->setPageStep(1);
    m_intervalSlider->setRange(0, 5);
    m_intervalSlider->setValue(0);
    connect(m_intervalSlider, &Slider::valueChanged, this, &MainWindow::photographPlayIntervalChanged);
    m_intervalSlider->hide();

    // The seconds of the slider's six steps under its ticks, and their unit.
    m_intervalLabel = new SliderScale(m_intervalSlider, { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                                                          QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30") },
                                      tr("sec.", "the unit of the slideshow interval's scale"), this);
    m_intervalLabel->setObjectName(QStringLiteral("intervalLabel"));
    // The scale is 40 pixels wider than its slider. relayout places it just under the slider, to
    // the right of the photo bar.
    m_intervalLabel->setFixedSize(200, 10);
    QFont scaleFont(QStringLiteral("Arial"));
    scaleFont.setPixelSize(9);
    m_intervalLabel->setFont(scaleFont);
    QPalette scalePalette = m_intervalLabel->palette();
    scalePalette.setColor(QPalette::WindowText, Qt::gray);
    m_intervalLabel->setPalette(scalePalette);
    m_intervalLabel->hide();

    // Starts as 0/0 and is shown only in Photograph mode. relayout puts it in the bottom right
    // corner.
    m_counterLabel = new QLabel(QStringLiteral("0/0"), this);
    m_counterLabel->setObjectName(QStringLiteral("counterLabel"));
    m_counterLabel->setFont(QFont(QStringLiteral("Arial"), 15));
    m_counterLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_counterLabel->hide();
    connect(m_photoSource, &PhotographSource::photographChanged, this, &MainWindow::photographIdChange);

    m_photoScrollBar = new HorizontalSlider(SkinImage::load(QStringLiteral(":/icons/Background/PHOTO_SCROLL_BAR.png")),
                                            this);
    m_photoScrollBar->setObjectName(QStringLiteral("photoScrollBar"));
    m_photoScrollBar->setAccessibleName(tr("Thumbnails"));
    m_photoScrollBar->hide();
    // The thumbnail strip reads from the photograph source and works with the photo scroll bar.
    // Both start hidden.
    m_thumbnails = new ThumbnailWidget(m_photoSource, m_photoScrollBar, m_photoCanvas);
    m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
    m_thumbnails->hide();
}

void MainWindow::buildWhiteboard()
{
    m_whiteboardCanvas = addCanvas("whiteboardCanvas", tr("Whiteboard page"));
    // Marked as a whiteboard and filled white, so the mode opens on an empty page.
    m_whiteboardCanvas->setWhiteboard(true);
    m_whiteboardCanvas->fillBackground(Qt::white);
}

// Places all chrome from the window size. With the side panel open, everything to the right of the
// side button moves right by kSidePanelWidth. Example: at 938 by 768 with the panel open, the
// stack is at (174, 25) and measures 745 by 668.
void MainWindow::relayout()
{
    if (!m_stack)
        return; // the chrome is still being built
    const int w = width();
    const int h = height();
    const int off = m_sidePanelOpen ? kSidePanelWidth : 0;

    m_sidePanel->resize(m_sidePanel->width(), h - 100);
    m_logoButton->move(34, h - 55);
    m_sideButton->move(4, 50);
    m_liveButton->move(off + 40, 5);
    m_filmButton->move(off + 147, 5);
    m_photoButton->move(off + 254, 5);
    m_whiteboardButton->move(off + 361, 5);
    m_stack->setGeometry(off + 36, 25, w - 55 - off, h - 100);
    // Each bar is centred in the width to the right of the offset and sits 60 pixels above the
    // bottom. Example: the 60-wide record box at width 938 with the panel open lands at x = 138 +
    // (800 - 60) / 2 = 508.
    for (QWidget *bar : { m_recordBox, static_cast<QWidget *>(m_filmBar), static_cast<QWidget *>(m_photoBar) })
        bar->move(off + (w - off - bar->width()) / 2, h - 60);
    // The volume slider stands just to the right of the film bar, with the bottom edges of the two
    // aligned.
    m_volumeSlider->move(m_filmBar->x() + m_filmBar->width(),
                         m_filmBar->y() + m_filmBar->height() - m_volumeSlider->height());
    // Both scroll bars span the stack's width plus 2 pixels and lie right under it.
    for (HorizontalSlider *slider : { m_filmPosition, m_photoScrollBar }) {
        slider->setFixedSize(m_stack->width() + 2, 10);
        slider->move(m_stack->x(), m_stack->y() + m_stack->height());
    }
    m_intervalSlider->move(m_photoBar->x() + m_photoBar->width() + 10, h - 50);
    m_intervalLabel->move(m_photoBar->x() + m_photoBar->width() + 12, h - 30);
    m_counterLabel->setFixedSize(70, 30);
    m_counterLabel->move(w - 70, h - 60);
    // This branch comes after the general placement, so in full screen it overrides the stack,
    // mode bar and side panel positions set above.
    if (m_fullScreen) {
        // The view fills the screen; the mode bar and the side panel lie
        // over it when the pointer calls them.
        m_stack->setGeometry(rect());
        const QList<QWidget *> bar = modeBar();
        // The mode buttons go 107 pixels apart from x = 40, with no side panel offset.
        for (int i = 0; i < bar.size(); ++i)
            bar[i]->move(40 + 107 * i, 5);
        m_sidePanel->move(0, 30);
    } else if (m_sidePanelOpen) {
        m_sidePanel->move(40, 30);
    }
    // Set after the full-screen branch so the strip follows the final stack size. It sits 67
    // pixels above the stack's bottom.
    m_thumbnails->setFixedSize(m_stack->width(), 60);
    m_thumbnails->move(0, m_stack->height() - 67);
}

// Toggles the side panel. A maximized or full-screen window keeps its size. Example: a visible
// window at x = 300 and 938 wide closes the panel and is resized to 800, then moved to x = 300 +
// 938 - 800 = 438.
void MainWindow::expand()
{
    m_sidePanelOpen = !m_sidePanelOpen;
    const bool keepsSize = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!keepsSize) {
        // The right edge stays where it is; a window at its minimum width
        // cannot give up the panel's width, so it moves by what it gave up.
        const int before = width();
        resize(before + (m_sidePanelOpen ? kSidePanelWidth : -kSidePanelWidth), height());
        // Before the window is shown, only its size changes, so the constructor's call moves
        // nothing.
        if (isVisible())
            move(x() + before - width(), y());
    }
    if (m_sidePanelOpen) {
        m_sideButton->setImage(QStringLiteral("BUTTON_SIDE_CLOSE"));
        m_sidePanel->move(40, 30);
        m_sidePanel->show();
    } else {
        m_sideButton->setImage(QStringLiteral("BUTTON_SIDE_OPEN"));
        m_sidePanel->hide();
        // Closing the panel also deletes any open tool window.
        closeToolWindow();
    }
    relayout();
}

// Clears m_snapshotCanvas. When no series canvas is set, that is all it does.
void MainWindow::endSeriesRefresh()
{
    // A canvas out of sight refreshed only for the series; the live one is
    // driven by the camera.
    if (m_snapshotCanvas && m_snapshotCanvas != m_currentCanvas && m_snapshotCanvas != m_liveCanvas)
        m_snapshotCanvas->stopAutoRefresh();
    m_snapshotCanvas = nullptr;
}

// Takes the new mode from the checked mode button. With none checked it returns before anything
// changes.
void MainWindow::switchMode()
{
    const ImageButton *buttons[] = { m_liveButton, m_filmButton, m_photoButton, m_whiteboardButton };
    ImageCanvas *canvases[] = { m_liveCanvas, m_filmCanvas, m_photoCanvas, m_whiteboardCanvas };
    int newMode = -1;
    for (int i = 0; i < 4 && newMode < 0; ++i)
        if (buttons[i]->isChecked())
            newMode = i;
    if (newMode < 0)
        return;
    // In full screen the new mode's bars stay hidden with the rest.
    if (m_fullScreen)
        showChrome();
    // The guard hides the chrome again on every return below, including the early return for the
    // same mode.
    const auto hideAgain = qScopeGuard([this] {
        if (m_fullScreen)
            hideChrome();
    });
    m_currentCanvas->setCurtain(false); // the black screen is lifted by a change of mode too
    m_currentCanvas = canvases[newMode];
    m_current.setCanvas(m_currentCanvas);
    m_stack->setCurrentWidget(m_currentCanvas);
    // Clicking the mode that is already active only re-selects its canvas. It returns before
    // leaveMode and enterMode.
    if (newMode == m_mode)
        return;

    leaveMode(m_mode);
    enterMode(newMode);
    m_mode = newMode;
    // A continuous series goes on writing out of sight: its still picture
    // (a photograph, the whiteboard, a paused film) keeps being refreshed.
    if (m_snapshotCanvas && m_snapshotCanvas != m_liveCanvas && m_snapshotCanvas->isSnapshotArmed())
        m_snapshotCanvas->startAutoRefresh();

    // Hand works in every mode but Live, fill only on the whiteboard, and the camera controls only
    // in Live. Snapshot is enabled in every mode.
    m_handButton->setEnabled(m_mode != Live);
    m_fillButton->setEnabled(m_mode == Whiteboard);
    for (ImageButton *button : { m_autoFocusButton, m_brightnessDownButton, m_brightnessUpButton, m_freezeButton,
                                 m_recordButton, m_settingsButton })
        button->setEnabled(m_mode == Live);
    m_snapshotButton->setEnabled(true);
    // Runs after the loop, which enabled autofocus for Live without asking the camera. This call
    // can disable it again.
    showAutoFocusButton();

    // Shows the new canvas's tool, mask, effect and freeze state. It then closes any tool window,
    // has the panel redo which buttons it shows, and signals the change.
    showCanvasState();
    closeToolWindow();
    m_sidePanel->showEnabledOnly();
    Q_EMIT modeChanged();
}

// A camera that cannot focus has no autofocus button.
void MainWindow::showAutoFocusButton()
{
    // Example: in Live with no camera present the button stays enabled, while a present camera
    // that cannot focus disables it. The early return means the panel is redone only when the
    // state changes.
    const LiveSourceBase::Readings &camera = m_liveSource->readings();
    const bool enabled = m_mode == Live && (!camera.present || camera.hasFocus);
    if (enabled == m_autoFocusButton->isEnabled())
        return;
    m_autoFocusButton->setEnabled(enabled);
    m_sidePanel->showEnabledOnly();
}

// Hides the bars and sliders of the mode being left and unchecks their toggles, so they start
// closed next time. A mode outside the four cases does nothing.
void MainWindow::leaveMode(int mode)
{
    switch (mode) {
    case Live:
        // The camera keeps running (and recording).
        m_recordBox->hide();
        break;
    case Film:
        m_filmBar->hide();
        m_filmVolumeButton->setChecked(false);
        m_volumeSlider->hide();
        m_filmPosition->hide();
        m_filmSource->deactivate();
        break;
    case Photograph:
        // A slideshow does not go on out of sight; its button follows.
        if (m_photoSource->isPlaying())
            m_photoSource->stop();
        m_photoBar->hide();
        m_intervalButton->setChecked(false);
        m_thumbnailButton->setChecked(false);
        m_intervalSlider->hide();
        m_intervalLabel->hide();
        m_thumbnails->hide();
        m_photoScrollBar->hide();
        m_counterLabel->hide();
        // Capture is paused here and resumed by enterMode when Photograph mode comes back.
        m_photoSource->pauseCapture();
        break;
    case Whiteboard:
        m_whiteboardCanvas->stopAutoRefresh();
        break;
    }
}

// Shows the new mode's bars, raises them over the stack and wakes its source. The whiteboard
// instead starts refreshing its canvas, and leaveMode stops that refresh again.
void MainWindow::enterMode(int mode)
{
    switch (mode) {
    case Live:
        m_recordBox->show();
        m_recordBox->raise();
        m_liveSource->activate();
        break;
    case Film:
        m_filmBar->show();
        m_filmBar->raise();
        m_filmPosition->show();
        m_filmSource->activate();
        break;
    case Photograph:
        m_photoBar->show();
        m_photoBar->raise();
        m_counterLabel->show();
        m_photoSource->resumeCapture();
        break;
    case Whiteboard:
        m_whiteboardCanvas->startAutoRefresh();
        break;
    }
}

// Brings the whole panel in line with the current canvas's state in one go. switchMode calls it
// after the canvas changes.
void MainWindow::showCanvasState()
{
    const CanvasState &state = m_current.state();
    showTool(state.tool());
    showMask(state.mask());
    // With no mask, showMask leaves the button's image as it was, so the circle image is set here
    // for the newly shown canvas.
    if (state.mask() == Effects::NoMask)
        m_maskButton->setImage(QStringLiteral("ICON_MASK_CIRCLE"));
    showEffect(state.effect());
    m_freezeButton->setChecked(state.isFrozen());
}

// The array is indexed by tool number, with hand at 0, so its order has to follow the tool
// numbering the canvas reports. A number out of range changes nothing.
void MainWindow::showTool(int tool)
{
    ImageButton *toolButtons[] = { m_handButton,   m_freehandButton, m_lineButton,  m_arrowButton, m_rectangleButton,
                                   m_circleButton, m_triangleButton, m_eraseButton, m_clipButton,  m_textButton };
    if (tool >= 0 && tool < int(std::size(toolButtons)))
        toolButtons[tool]->setChecked(true);
}

// The mask button is on while a mask is in force and shows it; switched
// off, it keeps the image of the mask it brings back.
void MainWindow::showMask(int mask)
{
    // On whenever a mask is in force.
    m_maskButton->setChecked(mask != Effects::NoMask);
    // A mask with no key keeps the current image. Otherwise the image name is ICON_MASK_ followed
    // by the key.
    if (mask != Effects::NoMask && !Effects::maskKey(mask).isEmpty())
        m_maskButton->setImage(QStringLiteral("ICON_MASK_%1").arg(Effects::maskKey(mask)));
}

void MainWindow::showEffect(int effect)
{
    // An effect with no key leaves the button's image as it was.
    const QString key = Effects::effectKey(effect);
    if (!key.isEmpty())
        m_effectButton->setImage(QStringLiteral("ICON_EFFECT_%1").arg(key));
}

void MainWindow::closeToolWindow()
{
    // The pointer is cleared after the delete, so a second call does nothing.
    if (!m_toolWindow)
        return;
    delete m_toolWindow;
    m_toolWindow = nullptr;
}

void MainWindow::openToolWindow(ToolWindow *window)
{
    // The window is kept so closeToolWindow can delete it later.
    m_toolWindow = window;
    window->show();
}

void MainWindow::showError(const QString &text)
{
    // A running slideshow waits while the box is open, instead of going on
    // underneath it and piling up boxes of its own.
    if (m_photoSource)
        m_photoSource->holdSlideshow();
    // The box is modal through UserDialogs, so the hold lasts until it closes.
    UserDialogs::instance().critical(this, tr("Error"), text);
    // Both calls are skipped while the photograph source does not exist: before it is built, and
    // after the destructor has cleared it.
    if (m_photoSource)
        m_photoSource->releaseSlideshow();
}
