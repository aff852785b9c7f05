#pragma once

#include "BackgroundWorker.h"
#include "CurrentCanvas.h"
#include "StyleWindow.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QLockFile>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class FilmSource;
class HorizontalSlider;
class ImageButton;
class ImageCanvas;
class ImageWidget;
class LiveSource;
class OSDProcessor;
class Panel;
class PhotographSource;
class QButtonGroup;
class QLabel;
class QStackedWidget;
class Slider;
class SliderScale;
class ThumbnailWidget;
class ToolWindow;

// The application's one window: four views (Live, Film, Photograph,
// Whiteboard) in a stack under the mode buttons, the side panel of tool,
// mask, adjust and record buttons, and the control bar of the current mode.
// It owns the views, their on-screen displays and the three picture sources,
// and routes every button to the current view or source. GUI thread only.
//
// The slots live in files by concern: MainWindow.cpp (building, layout,
// modes), MainWindowTools.cpp (drawing tools and pop-ups),
// MainWindowView.cpp (camera and view commands), MainWindowCapture.cpp
// (recording, snapshots, printing), MainWindowFilm.cpp and
// MainWindowPhotographs.cpp (the two control bars), MainWindowKeys.cpp (the
// keyboard) and MainWindowFullScreen.cpp.
class MainWindow : public StyleWindow
{
    Q_OBJECT

public:
    enum Mode { Live = 0, Film = 1, Photograph = 2, Whiteboard = 3 };
    // How often a running recording checks its folder and the room left there.
    static constexpr int kSpaceCheckInterval = 1000;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    int mode() const { return m_mode; }
    bool isSidePanelOpen() const { return m_sidePanelOpen; }
    bool isRecording() const { return m_recording; }
    ImageCanvas *currentCanvas() const { return m_currentCanvas; }
    OSDProcessor *osdOf(ImageCanvas *canvas) const { return m_osdOf.value(canvas); }
    LiveSource *liveSource() const { return m_liveSource; }
    FilmSource *filmSource() const { return m_filmSource; }
    PhotographSource *photoSource() const { return m_photoSource; }
    ThumbnailWidget *thumbnails() const { return m_thumbnails; }
    // The open pop-up, if any (it may be hidden by its own close button).
    ToolWindow *toolWindow() const { return m_toolWindow; }

    // Whether the view fills the screen (F11).
    bool isFullScreenView() const { return m_fullScreen; }
    // How long the mode bar and the side panel stay in full screen once the
    // pointer has left them (tests set their own).
    void setChromeHideDelay(int milliseconds);

    // The clock that names recordings and snapshots (tests set their own).
    void setWallClock(std::function<QDateTime()> clock);

    // Ends a running recording (a full disk, a vanished camera, a new preview
    // size): the file is completed, the buttons and the displays follow, and
    // reason, when there is one, is shown in an error box.
    void endRecording(const QString &reason);

Q_SIGNALS:
    // A mode switch took effect: the current canvas may be another.
    void modeChanged();

protected:
    void relayout() override;
    // The keyboard and a presenter remote: keys that no focused control took
    // press the buttons they stand for (MainWindowKeys.cpp).
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void expand();
    void switchMode();
    void About();
    void line();
    void lineHold();
    void rectangle();
    void rectangleHold();
    void freehand();
    void freehandHold();
    void circle();
    void circleHold();
    void arrow();
    void arrowHold();
    void triangle();
    void triangleHold();
    void erase();
    void eraseHold();
    void eraseAll();
    void text();
    void textHold();
    void clip();
    void fillBackground();
    void fillBackgroundHold();
    void hand();
    void mask();
    void maskHold();
    void effectHold();
    void zoomInStart();
    void zoomInStop();
    void zoomOutStart();
    void zoomOutStop();
    void zoomReset();
    void autoFocus();
    void brightnessDown();
    void brightnessUp();
    void rotate();
    void rotateRev();
    // The mirror picker.
    void rotateHold();
    void macro();
    void freeze();
    void record();
    void snapshot();
    void settings();
    void print();
    void filmOpenFile();
    // The film asked for plays, or could not be opened.
    void filmOpened(bool playing);
    void filmPlay();
    void filmPause();
    void filmStop();
    void filmBackward();
    void filmForward();
    void filmVolume();
    void filmTick();
    void photographOpenDirectory();
    void photographPrevious();
    void photographPlay();
    void photographPlayDone();
    void photographNext();
    void photographPreview();
    void photographPlayInterval();
    void photographPlayIntervalChanged(int value);
    void photographIdChange(int id);
    void photographFailed(const QString &path, const QString &reason);

private:
    // The zoom buttons drive the camera's own zoom (the live view of a camera
    // that has one) rather than the canvas's.
    bool cameraZooms() const;
    // Building (MainWindow.cpp).
    ImageButton *modeButton(const QString &image, const QString &text, const char *name);
    ImageButton *panelButton(const QString &image, const QString &toolTip, const char *name);
    void buildSidePanel();
    ImageCanvas *addCanvas(const char *name, const QString &label);
    void buildLiveView();
    void buildFilmView();
    void buildPhotographView();
    void buildWhiteboard();
    void leaveMode(int mode);
    void showAutoFocusButton();
    void enterMode(int mode);
    // The side panel shows the current canvas's state: all of it at a mode
    // switch, then each change as it comes.
    void showCanvasState();
    void showTool(int tool);
    void showMask(int mask);
    void showEffect(int effect);

    // Deletes the open pop-up, if any.
    void closeToolWindow();
    // Opens a pop-up beside its button, after closing the open one.
    void openToolWindow(ToolWindow *window);
    // Sets the tool of the current canvas and checks its button; the pop-up
    // stays open only when it belongs to that button.
    void selectTool(int tool, ImageButton *button);
    // The shape pickers: the tool, its button checked, its style pop-up.
    void openColorPicker(int tool, ImageButton *button, const QString &title, const QString &widthCaption,
                         const QString &lineColorCaption, const QString &fillColorCaption);
    // The stop side of recording: state, buttons and recording times.
    void recordingStopped();
    // Stops the live source's recording, if it still runs; its file's lock
    // is let go, and then runs, once the file is complete.
    void finishRecordingFile(std::function<void(const QString &file)> then = {});
    void recordingFileFinished(const QString &file);
    void checkRecordingSpace();
    // Ends the recording that stopped by itself, telling the cause and what
    // became of its file.
    void recordingStoppedBecause(const QString &cause);
    // Why a recording failed while it was written, in the user's terms.
    QString failureCause(const QString &reason) const;
    // Where what was recorded is: kept, being repaired, or lost with its folder.
    QString recordingFate(const QString &file);
    // Starts repairing a folder's cut-off recordings (the recording folder's
    // when none is given).
    void repairRecordings(const QString &folder = QString());
    // Tells which recordings were repaired.
    Q_INVOKABLE void recordingsRepaired();
    void setRecordButtonsChecked(bool checked);
    // The continuous series is over: its canvas stops refreshing unless it is shown.
    void endSeriesRefresh();
    void showError(const QString &text);

    // Full screen (MainWindowFullScreen.cpp).
    void setFullScreenView(bool on);
    // Hides every part of the window but the view, and shows it again.
    void hideChrome();
    void showChrome();
    QList<QWidget *> modeBar() const;
    // Shows the mode bar or the side panel while the pointer is at their edge.
    void watchPointer();
    void hideRevealedChrome();

    // State.
    int m_mode = Live;
    bool m_sidePanelOpen = false;
    bool m_recording = false;
    // The running recording's folder and file, checked every second: the
    // folder still there, room left for thirty seconds more at the rate the
    // file grows, and its index.
    QString m_recordFolder;
    QString m_recordFile;
    QElapsedTimer m_recordClock;
    qint64 m_recordCheckedAt = 0;
    qint64 m_recordedBytes = 0;
    // The recording's file has been made (a recording that waits for the
    // one before to end makes it later).
    bool m_recordFileSeen = false;
    qint64 m_recordRate = 0; // bytes a second
    std::function<QDateTime()> m_wallClock;
    QTimer m_spaceTimer;
    // Held while a recording is written, so that a repair elsewhere leaves it alone.
    std::unique_ptr<QLockFile> m_recordLock;
    // Recordings whose end is being written: their locks, and what follows.
    struct EndingRecording
    {
        std::shared_ptr<QLockFile> lock;
        std::function<void(const QString &file)> then;
    };
    QHash<QString, EndingRecording> m_endingRecordings;
    // Recordings cut off earlier, repaired after start-up off the GUI thread.
    HandOver<QStringList> m_repaired;
    BackgroundWorker m_repairWorker;
    int m_lastMask = 1;
    ImageCanvas *m_currentCanvas = nullptr;
    CurrentCanvas m_current; // follows m_currentCanvas
    // The canvas whose continuous snapshot series the snapshot button stops.
    ImageCanvas *m_snapshotCanvas = nullptr;
    ToolWindow *m_toolWindow = nullptr;
    bool m_fullScreen = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    QRect m_geometryBeforeFullScreen;
    // What full screen hid (shown again when it ends), and what the pointer
    // has called back for a while.
    QList<QPointer<QWidget>> m_chromeHidden;
    QList<QWidget *> m_revealed;
    QTimer m_pointerWatch;
    QTimer m_chromeHideTimer;
    QHash<ImageCanvas *, OSDProcessor *> m_osdOf;
    int m_logoX = 34;
    QString m_logoName = QStringLiteral("LogoButton");
    QImage m_aboutImage;
    // Captions shared by the style pop-ups, translated once.
    QString m_widthLabel;
    QString m_lineWidthLabel;
    QString m_lineColorLabel;
    QString m_fillColorLabel;

    // Views and sources.
    QStackedWidget *m_stack = nullptr;
    ImageCanvas *m_liveCanvas = nullptr;
    ImageCanvas *m_filmCanvas = nullptr;
    ImageCanvas *m_photoCanvas = nullptr;
    ImageCanvas *m_whiteboardCanvas = nullptr;
    LiveSource *m_liveSource = nullptr;
    FilmSource *m_filmSource = nullptr;
    PhotographSource *m_photoSource = nullptr;
    ThumbnailWidget *m_thumbnails = nullptr;

    // Top bar and side.
    ImageButton *m_liveButton = nullptr;
    ImageButton *m_filmButton = nullptr;
    ImageButton *m_photoButton = nullptr;
    ImageButton *m_whiteboardButton = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    ImageButton *m_logoButton = nullptr;
    ImageButton *m_sideButton = nullptr;
    Panel *m_sidePanel = nullptr;

    // Side panel buttons.
    QButtonGroup *m_toolGroup = nullptr;
    ImageButton *m_lineButton = nullptr;
    ImageButton *m_rectangleButton = nullptr;
    ImageButton *m_freehandButton = nullptr;
    ImageButton *m_circleButton = nullptr;
    ImageButton *m_arrowButton = nullptr;
    ImageButton *m_triangleButton = nullptr;
    ImageButton *m_eraseButton = nullptr;
    ImageButton *m_textButton = nullptr;
    ImageButton *m_eraseAllButton = nullptr;
    ImageButton *m_clipButton = nullptr;
    ImageButton *m_handButton = nullptr;
    ImageButton *m_fillButton = nullptr;
    ImageButton *m_maskButton = nullptr;
    ImageButton *m_effectButton = nullptr;
    ImageButton *m_zoomOutButton = nullptr;
    ImageButton *m_zoomInButton = nullptr;
    ImageButton *m_zoomResetButton = nullptr;
    ImageButton *m_autoFocusButton = nullptr;
    ImageButton *m_brightnessDownButton = nullptr;
    ImageButton *m_brightnessUpButton = nullptr;
    ImageButton *m_rotateButton = nullptr;
    ImageButton *m_freezeButton = nullptr;
    ImageButton *m_recordButton = nullptr;
    ImageButton *m_snapshotButton = nullptr;
    ImageButton *m_settingsButton = nullptr;
    ImageButton *m_printButton = nullptr;

    // Live bar.
    QWidget *m_recordBox = nullptr;
    ImageButton *m_liveRecordButton = nullptr;

    // Film bar.
    ImageWidget *m_filmBar = nullptr;
    ImageButton *m_filmVolumeButton = nullptr;
    Slider *m_volumeSlider = nullptr;
    HorizontalSlider *m_filmPosition = nullptr;

    // Photograph bar.
    ImageWidget *m_photoBar = nullptr;
    ImageButton *m_slideshowButton = nullptr;
    ImageButton *m_thumbnailButton = nullptr;
    ImageButton *m_intervalButton = nullptr;
    Slider *m_intervalSlider = nullptr;
    SliderScale *m_intervalLabel = nullptr;
    QLabel *m_counterLabel = nullptr;
    // Pictures of the opened folder that could not be shown and were told of.
    QSet<QString> m_reportedPictures;
    HorizontalSlider *m_photoScrollBar = nullptr;
};
