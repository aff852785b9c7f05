#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class ImageCanvas;
class LiveSourceBase;
class QPainter;

// The on-screen display of one canvas: short notices painted over its
// picture (mask, effect, brightness scale, zoom, rotation, autofocus, freeze,
// macro, recording time, snapshot flash, clip outline). A timed notice shows
// while less than its time has passed since its operation; it goes at the
// first repaint after that. GUI thread only.
class OSDProcessor : public QObject
{
    Q_OBJECT

public:
    // clock: milliseconds on a monotonic scale (tests inject their own).
    OSDProcessor(QObject *parent, ImageCanvas *canvas, std::function<qint64()> clock = {});

    // Where the camera readings come from (brightness, zoom): the values the
    // camera object keeps, so that painting sends no request to the camera.
    // None reads 0.
    void setCamera(LiveSourceBase *camera) { m_camera = camera; }

    // The display follows the canvas's state: a mask coming into force, a
    // new effect and the freeze call these by themselves.
    void showMask();
    void showEffect();
    void showBrightness();
    void showZoomIn();
    void showZoomOut();
    void startCameraZoom();
    void stopCameraZoom();
    void showRotation();
    // The mirror (leftRight) or the flip turned on or off, where the turn is told.
    void showReflection(bool leftRight, bool on);
    void showAutoFocus();
    void showFreeze();
    void setMacro(bool on);
    // What the live view says instead of a picture ("No camera", a busy
    // camera ...), in the middle of the display; empty shows nothing.
    void setCameraNotice(const QString &notice);
    // While a notice stands, the picture under it is the lesson's last one,
    // shown dimmed.
    void setPictureDimmed(bool dimmed);
    bool isPictureDimmed() const { return m_pictureDimmed; }
    const QString &cameraNotice() const { return m_cameraNotice; }
    void startRecordingTime();
    void stopRecordingTime();
    // Called by the canvas after each snapshot file (queued from a streaming thread).
    Q_INVOKABLE void showSnapshot();
    // Called by the canvas when a snapshot could not be written: "Snapshot
    // failed" and the reason, for kNoticeTime.
    Q_INVOKABLE void showSnapshotFailed(const QString &reason);

    // What the canvas shows besides the notices, handed to paint().
    struct CanvasView
    {
        QSize size;            // of the widget
        bool frozen = false;
        QRectF clipSelection;  // widget pixels; null while none is dragged
    };
    // Draws the notices; painter paints the canvas widget. Called by the
    // canvas's paintEvent().
    void paint(QPainter *painter, const CanvasView &view);
    // True while a repaint would change what the display shows: a notice
    // was started or changed since the last paint, a timed one is running,
    // or the last paint drew one that has run out since.
    bool wantsRepaint() const;

    // The zoom label of a magnification: "1x", "2x", "4x" ... (2 to the
    // power zoom - 1), or "Best fit" below 1.
    static QString zoomLabel(double zoom);
    // hh:mm:ss of whole seconds (hours may have more digits).
    static QString recordingTime(qint64 milliseconds);

    // Display times, in milliseconds.
    static constexpr qint64 kNoticeTime = 1000;
    static constexpr qint64 kSnapshotTime = 500;
    static constexpr qint64 kClipBlinkTime = 900;

private:
    using Clock = std::optional<qint64>; // when the notice was last started; none before
    bool running(const Clock &clock, qint64 duration) const;
    bool timedNoticeRunning() const;
    void drawIconWithCaption(QPainter *painter, int x, int y, const QImage &icon, const QString &text);

    ImageCanvas *m_canvas;
    LiveSourceBase *m_camera = nullptr;
    std::function<qint64()> m_now;

    QImage m_maskIcon;
    QImage m_effectIcon;
    QImage m_zoomIcon;
    QImage m_rotateIcon;
    QImage m_autoFocusIcon;
    QImage m_freezeIcon;
    QImage m_macroIcon;
    QString m_effectName;
    QString m_zoomText;
    QString m_rotateText;
    QImage m_brightnessMinImage;
    QImage m_brightnessMaxImage;
    QImage m_brightnessShortImage;
    QImage m_brightnessLongImage;
    QImage m_brightnessBarImage;
    QImage m_brightnessBarCenterImage;
    QImage m_timeIcon;
    QImage m_snapshotIcon;
    bool m_cameraZooming = false;
    Clock m_maskClock;
    Clock m_effectClock;
    Clock m_brightnessClock;
    Clock m_zoomClock;
    Clock m_rotateClock;
    Clock m_clipClock;
    Clock m_autoFocusClock;
    Clock m_recordClock;
    Clock m_snapshotClock;
    Clock m_snapshotFailedClock;
    QString m_snapshotFailure;
    bool m_macroOn = false;
    QString m_cameraNotice;
    bool m_pictureDimmed = false;
    QRectF m_clipOutline; // widget pixels
    bool m_changed = true;      // a notice started or stopped since the last paint
    bool m_timedShown = false;  // the last paint drew a timed notice
};
