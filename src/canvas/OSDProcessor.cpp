/*
 * Draws the canvas's on-screen display. Each show or set call marks the display changed, loads its
 * icons and, for a timed notice, stores a start time from the injected clock. paint() draws every
 * notice whose time has not run out, plus the lasting markers: freeze, macro, recording time,
 * camera notice, camera zoom and the clip outline. It then clears the changed flag and records
 * whether timed notices remain, which wantsRepaint() reports. The constructor ties the effect,
 * mask and freeze notices to the canvas state's signals, so the canvas must outlive this object.
 */
#include "OSDProcessor.h"

#include "Effects.h"
#include "ImageCanvas.h"
#include "LiveSourceBase.h"
#include "MonotonicClock.h"
#include "SkinImage.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

QImage osdImage(const QString &name)
{
    // Icons come from the skin's OSD folder; name is the file name within it.
    return SkinImage::load(QStringLiteral(":/icons/OSD/") + name);
}

// Widths and heights in the view's pixels, whatever the icon's pixel ratio.
int widthOf(const QImage &image)
{
    return SkinImage::sizeOf(image).width();
}

int heightOf(const QImage &image)
{
    return SkinImage::sizeOf(image).height();
}

} // namespace

// Without a clock the display uses monotonicMilliseconds; tests pass their own so notice times can
// be stepped.
OSDProcessor::OSDProcessor(QObject *parent, ImageCanvas *canvas, std::function<qint64()> clock)
    : QObject(parent)
    , m_canvas(canvas)
    , m_now(clock ? std::move(clock) : std::function<qint64()>(monotonicMilliseconds))
{
    // A chosen effect or mask is announced; the freeze marker follows the state.
    const CanvasState &state = canvas->state();
    connect(&state, &CanvasState::effectChanged, this, &OSDProcessor::showEffect);
    // Switching the mask off announces nothing; only a chosen mask shows its icon.
    connect(&state, &CanvasState::maskChanged, this, [this](int mask) {
        if (mask != Effects::NoMask)
            showMask();
    });
    connect(&state, &CanvasState::frozenChanged, this, &OSDProcessor::showFreeze);
}

bool OSDProcessor::running(const Clock &clock, qint64 duration) const
{
    // A notice that was never started (empty clock) is not running; otherwise it runs for duration
    // milliseconds after its start.
    return clock && m_now() - *clock < duration;
}

bool OSDProcessor::timedNoticeRunning() const
{
    // Each clock is tested with its own length; camera zoom and recording count as long as they
    // are on, because neither has an end time.
    return running(m_maskClock, kNoticeTime) || running(m_effectClock, kNoticeTime)
            || running(m_brightnessClock, kNoticeTime) || running(m_zoomClock, kNoticeTime)
            || running(m_rotateClock, kNoticeTime) || running(m_autoFocusClock, kNoticeTime)
            || running(m_snapshotClock, kSnapshotTime) || running(m_snapshotFailedClock, kNoticeTime)
            || running(m_clipClock, kClipBlinkTime) || m_cameraZooming || m_recordClock.has_value();
}

bool OSDProcessor::wantsRepaint() const
{
    // m_timedShown holds what the last paint showed, so one more repaint follows after the last
    // notice expires, and that repaint erases it.
    return m_changed || m_timedShown || timedNoticeRunning();
}

QString OSDProcessor::zoomLabel(double zoom)
{
    // Truncation turns every zoom below 1 into best fit, and each whole step doubles the label.
    // For example 0.5 gives "Best fit" and 3 gives 1 << 2, "4x"; the cap of 62 keeps the shift
    // within qint64.
    const int whole = int(zoom);
    if (whole < 1)
        return tr("Best fit");
    return QStringLiteral("%1x").arg(qint64(1) << std::min(whole - 1, 62));
}

QString OSDProcessor::recordingTime(qint64 milliseconds)
{
    // For example 3725000 ms is 3725 s: 1 hour, (3725 - 3600) / 60 = 2 minutes and 5 seconds,
    // giving "01:02:05". Hours are not wrapped, so 100 hours prints three digits.
    const qint64 s = milliseconds / 1000;
    const qint64 hours = s / 3600;
    const qint64 minutes = (s - hours * 3600) / 60;
    const qint64 seconds = s % 60;
    auto twoDigits = [](qint64 value) {
        return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
    };
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

void OSDProcessor::showMask()
{
    m_changed = true;
    m_maskClock = m_now();
    m_maskIcon = osdImage(QStringLiteral("OSD_MASK_%1.png").arg(Effects::maskKey(m_canvas->state().mask())));
}

void OSDProcessor::showEffect()
{
    m_changed = true;
    m_effectClock = m_now();
    const int effect = m_canvas->state().effect();
    m_effectIcon = osdImage(QStringLiteral("OSD_COLOR_%1.png").arg(Effects::effectKey(effect)));
    m_effectName = tr(Effects::effectName(effect));
}

void OSDProcessor::showBrightness()
{
    m_changed = true;
    m_brightnessClock = m_now();
    m_brightnessMinImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_MIN.png"));
    m_brightnessMaxImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_MAX.png"));
    m_brightnessShortImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_SHORT.png"));
    m_brightnessLongImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_LONG.png"));
    m_brightnessBarImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BAR.png"));
    m_brightnessBarCenterImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BAR_CENTER.png"));
}

void OSDProcessor::showZoomIn()
{
    m_changed = true;
    m_zoomClock = m_now();
    m_zoomIcon = osdImage(QStringLiteral("OSD_ZOOM_IN.png"));
    m_zoomText = zoomLabel(m_canvas->zoom());
}

void OSDProcessor::showZoomOut()
{
    m_changed = true;
    m_zoomClock = m_now();
    m_zoomIcon = osdImage(QStringLiteral("OSD_ZOOM_OUT.png"));
    m_zoomText = zoomLabel(m_canvas->zoom());
}

void OSDProcessor::startCameraZoom()
{
    m_changed = true;
    m_zoomText.clear();
    m_cameraZooming = true;
}

void OSDProcessor::stopCameraZoom()
{
    m_changed = true;
    m_cameraZooming = false;
}

void OSDProcessor::showRotation()
{
    m_changed = true;
    m_rotateClock = m_now();
    m_rotateIcon = osdImage(QStringLiteral("OSD_ROTATE.png"));
    // The canvas's rotation counts quarter turns, so 3 reads "270".
    m_rotateText = QStringLiteral("%1").arg(m_canvas->rotation() * 90);
}

void OSDProcessor::showReflection(bool leftRight, bool on)
{
    m_changed = true;
    // Mirror and flip share the rotation notice's clock, icon and text, so a reflection notice
    // replaces a rotation notice still on screen.
    m_rotateClock = m_now();
    m_rotateIcon = osdImage(leftRight ? QStringLiteral("OSD_MIRROR.png") : QStringLiteral("OSD_FLIP.png"));
    m_rotateText = on ? tr("On") : tr("Off");
}

void OSDProcessor::showAutoFocus()
{
    m_changed = true;
    m_autoFocusClock = m_now();
    m_autoFocusIcon = osdImage(QStringLiteral("OSD_AUTOFOCUS.png"));
}

void OSDProcessor::showFreeze()
{
    m_changed = true;
    // No clock: the freeze icon is drawn whenever the view reports frozen, and this only loads it
    // and asks for a repaint.
    m_freezeIcon = osdImage(QStringLiteral("OSD_FREEZE.png"));
}

void OSDProcessor::setMacro(bool on)
{
    m_changed = true;
    m_macroOn = on;
    m_macroIcon = osdImage(QStringLiteral("OSD_MACRO.png"));
}

void OSDProcessor::setCameraNotice(const QString &notice)
{
    // Unlike the show functions, these two ask the canvas for a repaint themselves, and skip both
    // when the value is unchanged.
    if (notice == m_cameraNotice)
        return;
    m_changed = true;
    m_cameraNotice = notice;
    m_canvas->update();
}

void OSDProcessor::setPictureDimmed(bool dimmed)
{
    if (dimmed == m_pictureDimmed)
        return;
    m_changed = true;
    m_pictureDimmed = dimmed;
    m_canvas->update();
}

void OSDProcessor::startRecordingTime()
{
    m_changed = true;
    m_recordClock = m_now();
    m_timeIcon = osdImage(QStringLiteral("OSD_TIME.png"));
}

void OSDProcessor::stopRecordingTime()
{
    m_changed = true;
    m_recordClock.reset();
}

void OSDProcessor::showSnapshot()
{
    m_changed = true;
    m_snapshotClock = m_now();
    m_snapshotIcon = osdImage(QStringLiteral("OSD_SNAPSHOT.png"));
}

void OSDProcessor::showSnapshotFailed(const QString &reason)
{
    m_changed = true;
    m_snapshotFailedClock = m_now();
    m_snapshotFailure = reason;
    m_canvas->update();
}

// The caption is centred in the part of the icon right of its first 38 pixels.
void OSDProcessor::drawIconWithCaption(QPainter *painter, int x, int y, const QImage &icon, const QString &text)
{
    painter->drawImage(x, y, icon);
    painter->setPen(Qt::white);
    const QFont font(QStringLiteral("Arial"), 11);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(text);
    const int fh = metrics.height();
    // The baseline sits at half the sum of text and icon heights, which centres the text line
    // vertically. For example a 120-pixel icon and 40-pixel text start the text at x + 38 + (120 -
    // 38 - 40) / 2 = x + 59.
    painter->drawText(x + 38 + (widthOf(icon) - 38 - tw) / 2, y + (fh + heightOf(icon)) / 2, text);
}

void OSDProcessor::paint(QPainter *painter, const CanvasView &view)
{
    const int w = view.size.width();
    const int h = view.size.height();
    // Saved so the fonts, pens and brushes set below do not leak into the canvas's own painting.
    painter->save();

    // The last picture of a camera that is away, under everything else.
    if (m_pictureDimmed && !m_cameraNotice.isEmpty())
        painter->fillRect(QRect(0, 0, w, h), QColor(0, 0, 0, 120));

    if (running(m_maskClock, kNoticeTime))
        painter->drawImage(30, h - 50, m_maskIcon);
    if (running(m_effectClock, kNoticeTime))
        drawIconWithCaption(painter, 75, h - 50, m_effectIcon, m_effectName);

    // The camera's readings as it last reported them: no USB request here.
    const LiveSourceBase::Readings readings = m_camera ? m_camera->readings() : LiveSourceBase::Readings();
    // A camera without a brightness control shows no scale; without any
    // camera the scale shows the camera's default range.
    if (running(m_brightnessClock, kNoticeTime) && (!readings.present || readings.hasBrightness)) {
        const int level = readings.level;
        unsigned maximum = readings.maximum;
        unsigned minimum = readings.minimum;
        // A zero reading means the range is unknown, so 1 to 15 stands in. With that range mid is
        // 8, and the scale has 15 ticks: 14 short ones and one long one at mid. That is why total
        // counts the short width high - low times.
        if (minimum == 0)
            minimum = 1;
        if (maximum == 0)
            maximum = 15;
        const qint64 low = minimum;
        const qint64 high = maximum;
        const qint64 mid = (low + high) / 2;
        const qint64 total = qint64(widthOf(m_brightnessShortImage)) * (high - low) + widthOf(m_brightnessLongImage)
                + widthOf(m_brightnessMaxImage) + widthOf(m_brightnessMinImage);
        // The scale is centred in the view; the bar marker is drawn only on the tick equal to the
        // level, so a level outside the range shows no marker.
        int x = int((w - total) / 2);
        const int y = h - 50;
        painter->drawImage(x, y, m_brightnessMinImage);
        x += widthOf(m_brightnessMinImage);
        for (qint64 i = low; i <= high; ++i) {
            if (i == mid) {
                painter->drawImage(x, y, m_brightnessLongImage);
                if (i == level)
                    painter->drawImage(x + 4, y + 10, m_brightnessBarCenterImage);
                x += widthOf(m_brightnessLongImage);
            } else {
                painter->drawImage(x, y, m_brightnessShortImage);
                if (i == level)
                    painter->drawImage(x + 5, y + 13, m_brightnessBarImage);
                x += widthOf(m_brightnessShortImage);
            }
        }
        painter->drawImage(x, y, m_brightnessMaxImage);
    }

    if (running(m_zoomClock, kNoticeTime))
        drawIconWithCaption(painter, w - 100, h - 50, m_zoomIcon, m_zoomText);

    if (m_cameraZooming && (!readings.present || readings.hasZoom)) {
        const double position = readings.position;
        const double factor = readings.factor;
        // A position of zero hides the bar; otherwise its length is a share of 129 pixels, so 0.5
        // draws 64.
        if (position != 0) {
            painter->drawImage(w - 250, h - 50, m_zoomIcon);
            painter->fillRect(w - 184, h - 40, int(129 * position), 18, QColor(0, 128, 255));
        }
        if (!qFuzzyCompare(factor, 1.0)) {
            painter->setPen(Qt::white);
            QFont font;
            font.setPointSize(24);
            painter->setFont(font);
            // The factor prints with one decimal, padded to five characters: 2.5 becomes "x  2.5".
            painter->drawText(w - 110, h - 56, QStringLiteral("x%1").arg(factor, 5, 'f', 1));
        }
    }

    if (running(m_rotateClock, kNoticeTime))
        drawIconWithCaption(painter, w - 100, h - 100, m_rotateIcon, m_rotateText);
    if (running(m_autoFocusClock, kNoticeTime))
        painter->drawImage(w - 145, h - 50, m_autoFocusIcon);
    if (view.frozen)
        painter->drawImage(w - 190, h - 50, m_freezeIcon);
    if (m_macroOn)
        painter->drawImage(w - 235, h - 50, m_macroIcon);

    if (m_recordClock) {
        const int iconX = (w - widthOf(m_timeIcon)) / 2;
        painter->drawImage(iconX, h - 100, m_timeIcon);
        const QString text = recordingTime(m_now() - *m_recordClock);
        QFont font(QStringLiteral("Arial"), 15);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(Qt::red);
        const QFontMetrics metrics(font);
        painter->drawText(iconX + (widthOf(m_timeIcon) - metrics.horizontalAdvance(text)) / 2,
                          h - 100 + (heightOf(m_timeIcon) + metrics.height()) / 2 - 3, text);
    }

    if (running(m_snapshotClock, kSnapshotTime))
        painter->drawImage(10, 10, m_snapshotIcon);
    if (running(m_snapshotFailedClock, kNoticeTime)) {
        // White on a dark band, top left, below the place of the snapshot flash.
        const QString text = tr("Snapshot failed: %1").arg(m_snapshotFailure);
        const QFont font(QStringLiteral("Arial"), 12);
        const QFontMetrics metrics(font);
        // The band fits the text plus 8 pixels each side but never goes wider than the view less
        // 20 pixels, nor below zero; longer text is cut with an ellipsis.
        const QRect band(10, 50, std::min(metrics.horizontalAdvance(text) + 16, std::max(w - 20, 0)),
                         metrics.height() + 10);
        painter->fillRect(band, QColor(0, 0, 0, 180));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(band.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          metrics.elidedText(text, Qt::ElideRight, band.width() - 16));
    }

    if (!m_cameraNotice.isEmpty()) {
        // White on a dark band across the middle, wrapped when it is long.
        QFont font(QStringLiteral("Arial"), 20);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int margin = 24;
        // Measured at the view's width less both margins (at least 1 pixel) so the band's height
        // fits the wrapped lines; the band is centred with 12 pixels above and below.
        const QRect text = metrics.boundingRect(QRect(margin, 0, std::max(w - 2 * margin, 1), h),
                                                Qt::AlignHCenter | Qt::TextWordWrap, m_cameraNotice);
        const QRect band(0, (h - text.height()) / 2 - 12, w, text.height() + 24);
        painter->fillRect(band, QColor(0, 0, 0, 190));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(band.adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextWordWrap, m_cameraNotice);
    }
    // The clip outline: solid while the selection is dragged, then blinking
    // every 100 ms until 900 ms have passed.
    if (!view.clipSelection.isNull()) {
        // While a selection is dragged the clock restarts on every paint, so elapsed stays 0 and
        // the outline stays solid. Blinking starts from the last paint that still had a selection.
        m_clipOutline = view.clipSelection;
        m_clipClock = m_now();
    }
    if (m_clipClock) {
        const qint64 elapsed = m_now() - *m_clipClock;
        // Shown in the even 100 ms slots: 0–99, 200–299 and so on.
        if (elapsed < kClipBlinkTime && (elapsed / 100) % 2 == 0) {
            painter->setPen(QPen(Qt::black, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRects(&m_clipOutline, 1);
        }
    }
    painter->restore();
    m_changed = false;
    // Recorded after drawing so that wantsRepaint() asks for the one paint that clears notices
    // ending now.
    m_timedShown = timedNoticeRunning();
}
