/*
 * Implements the camera controls shared by live sources: zoom, focus, brightness and the readings
 * shown for them. Each command takes one of two routes. A camera with standard controls and no
 * extension unit is driven through the ControlChannel's V4L2 controls, and a camera with an
 * extension unit through registers, each an address written to one selector followed by a value
 * written to or read from another. Each command that reaches the camera ends with commandSent, and
 * refreshReadings collects the current state, emitting readingsChanged only when it differs from
 * the last. Presence, the extension unit and the channels come from the subclass's overrides.
 */
#include "LiveSourceBase.h"

#include <algorithm>

#include "RegisterChannel.h"

#include <QtEndian>

#include <cmath>
#include <linux/videodev2.h>

namespace {

RegisterChannel::Payload littleEndian(quint32 value)
{
    RegisterChannel::Payload payload;
    // Register payloads are little-endian: 0x12345678 is sent as the bytes 78 56 34 12.
    qToLittleEndian(value, payload.data());
    return payload;
}

} // namespace

LiveSourceBase::LiveSourceBase(QObject *parent)
    : QObject(parent)
{
    m_zoomStepTimer.setInterval(kZoomStepMilliseconds);
    // While a zoom button is held the timer repeats the step in m_zoomDirection; startZoom starts
    // it and stopZoom stops it.
    connect(&m_zoomStepTimer, &QTimer::timeout, this, [this] { stepStandardZoom(m_zoomDirection); });
}

int LiveSourceBase::standardBrightnessLevels(const ControlChannel::Range &range)
{
    // The count of distinct positions in the range, capped at kStandardBrightnessLevels. Example:
    // -64..64 in steps of 8 has 17 positions.
    return std::min(kStandardBrightnessLevels, (range.maximum - range.minimum) / range.step + 1);
}

ControlChannel *LiveSourceBase::controls()
{
    // Null when the camera is absent or has an extension unit, which is how every method here
    // picks the register route.
    return isCameraPresent() && !hasExtensionUnit() ? standardControls() : nullptr;
}

bool LiveSourceBase::hasOpticalZoom()
{
    if (!isCameraPresent())
        return true; // no camera: the camera's commands do nothing, as ever
    if (hasExtensionUnit())
        return true;
    ControlChannel *channel = standardControls();
    // Only a camera with standard controls but no absolute zoom control answers false.
    return channel && channel->query(V4L2_CID_ZOOM_ABSOLUTE).has_value();
}

void LiveSourceBase::stepStandardZoom(int direction)
{
    ControlChannel *channel = controls();
    const std::optional<ControlChannel::Range> range = channel ? channel->query(V4L2_CID_ZOOM_ABSOLUTE) : std::nullopt;
    if (!range || direction == 0)
        return;
    const std::optional<int> now = channel->get(V4L2_CID_ZOOM_ABSOLUTE);
    if (!now)
        return;
    // The span is cut into kStandardZoomSteps pieces, each rounded down to a whole number of
    // camera steps and never less than one step. Example: a span of 400 in steps of 10 gives span
    // / kStandardZoomSteps rounded down to tens, at least 10.
    const int step = std::max(range->step, (range->maximum - range->minimum) / kStandardZoomSteps / range->step * range->step);
    const int wanted = std::clamp(*now + direction * step, range->minimum, range->maximum);
    // At either end of the range nothing is set, but commandSent still runs so the readings
    // refresh.
    if (wanted != *now)
        channel->set(V4L2_CID_ZOOM_ABSOLUTE, wanted);
    commandSent();
}

void LiveSourceBase::stepStandardBrightness(int direction)
{
    ControlChannel *channel = controls();
    const std::optional<ControlChannel::Range> range = channel ? channel->query(V4L2_CID_BRIGHTNESS) : std::nullopt;
    if (!range)
        return;
    const std::optional<int> now = channel->get(V4L2_CID_BRIGHTNESS);
    if (!now)
        return;
    // One press is one display level (a whole number of the camera's steps).
    const int span = range->maximum - range->minimum;
    const int levels = standardBrightnessLevels(*range);
    // The span divided by levels - 1, rounded to the nearest whole number of camera steps and at
    // least one step. Example: 0..255 in steps of 1 with 15 levels gives 255 / 14 ≈ 18.2, so 18.
    const int step = levels > 1 ? std::max(range->step, int(std::lround(double(span) / (levels - 1) / range->step)) * range->step)
                                : range->step;
    // Set even when the clamp leaves the value unchanged.
    channel->set(V4L2_CID_BRIGHTNESS, std::clamp(*now + direction * step, range->minimum, range->maximum));
    commandSent();
}

void LiveSourceBase::refreshReadings()
{
    Readings next;
    next.present = isCameraPresent();
    // The extension-unit route reads the brightness and zoom registers on every refresh, and focus
    // is always offered.
    if (next.present && hasExtensionUnit()) {
        next.hasBrightness = true;
        next.level = brightnessLevel();
        next.maximum = brightnessMaximum();
        next.minimum = brightnessMinimum();
        next.hasZoom = true;
        next.position = zoomPosition();
        next.factor = zoomFactor();
        next.hasFocus = true;
    } else if (ControlChannel *channel = controls()) {
        // Focus is offered when either a one-shot or a continuous autofocus control exists.
        next.hasFocus = channel->query(V4L2_CID_AUTO_FOCUS_START) || channel->query(V4L2_CID_FOCUS_AUTO);
        const std::optional<ControlChannel::Range> brightness = channel->query(V4L2_CID_BRIGHTNESS);
        const std::optional<int> value = brightness ? channel->get(V4L2_CID_BRIGHTNESS) : std::nullopt;
        // A range whose maximum equals its minimum shows no brightness, since the mapping below
        // divides by the span.
        if (brightness && value && brightness->maximum > brightness->minimum) {
            // The camera's range shown as at most 15 levels, one piece each.
            const int span = brightness->maximum - brightness->minimum;
            const int levels = standardBrightnessLevels(*brightness);
            next.hasBrightness = true;
            next.minimum = 1;
            next.maximum = unsigned(levels);
            // Example: range 0..255 with 15 levels and value 128 gives 128 × 14 / 255 ≈ 7.03,
            // rounded to 7, so level 8.
            next.level = 1 + int(std::lround(double(*value - brightness->minimum) * (levels - 1) / span));
        }
        const std::optional<ControlChannel::Range> zoom = channel->query(V4L2_CID_ZOOM_ABSOLUTE);
        const std::optional<int> position = zoom ? channel->get(V4L2_CID_ZOOM_ABSOLUTE) : std::nullopt;
        if (zoom && position && zoom->maximum > zoom->minimum) {
            next.hasZoom = true;
            // A fraction from 0 at the range's minimum to 1 at its maximum.
            next.position = double(*position - zoom->minimum) / (zoom->maximum - zoom->minimum);
            // UVC gives the zoom as a focal length in the camera's own units;
            // from a positive minimum that is the magnification (100..400 is
            // 1x..4x). From 0 the units say nothing about it.
            next.factor = zoom->minimum > 0 ? double(*position) / zoom->minimum : 1.0;
        }
    }
    // m_readings is replaced either way; only a difference emits the signal.
    const bool changed = !(next == m_readings);
    m_readings = next;
    if (changed)
        Q_EMIT readingsChanged();
}

void LiveSourceBase::writeRegister(quint32 address, quint32 value)
{
    RegisterChannel::Payload addressBytes = littleEndian(address);
    RegisterChannel::Payload valueBytes = littleEndian(value);
    // The lock spans both selectors, so another thread's register access cannot land between the
    // address and the value. The bytes are prepared before locking.
    std::lock_guard lock(m_registerMutex);
    setExtensionProperty(RegisterChannel::kAddressSelector, addressBytes.data(), 4);
    setExtensionProperty(RegisterChannel::kDataSelector, valueBytes.data(), 4);
}

quint32 LiveSourceBase::readRegister(quint32 address)
{
    RegisterChannel::Payload addressBytes = littleEndian(address);
    // Zeroed, so a read that fails returns 0.
    RegisterChannel::Payload valueBytes{};
    std::lock_guard lock(m_registerMutex);
    setExtensionProperty(RegisterChannel::kAddressSelector, addressBytes.data(), 4);
    getExtensionProperty(RegisterChannel::kDataSelector, valueBytes.data(), 4);
    return qFromLittleEndian<quint32>(valueBytes.data());
}

void LiveSourceBase::zoomInStart()
{
    startZoom(+1, ZoomInRegister);
}

void LiveSourceBase::zoomInStop()
{
    stopZoom(ZoomInRegister);
}

void LiveSourceBase::zoomOutStart()
{
    startZoom(-1, ZoomOutRegister);
}

void LiveSourceBase::zoomOutStop()
{
    stopZoom(ZoomOutRegister);
}

void LiveSourceBase::startZoom(int direction, Register zoomRegister)
{
    if (!isCameraPresent())
        return;
    // The direction is stored before the route is chosen; the timer's steps read it.
    m_zoomDirection = direction;
    if (controls()) {
        // Standard zoom: a step now, then one every kZoomStepMilliseconds while held.
        stepStandardZoom(m_zoomDirection);
        m_zoomStepTimer.start();
        return;
    }
    // The register route writes 1 to the direction's register; stopZoom writes 0 to it.
    writeRegister(zoomRegister, 1);
    commandSent();
}

void LiveSourceBase::stopZoom(Register zoomRegister)
{
    // Direction and timer are cleared before the presence test, so a camera that left while zoom
    // was held does not keep the timer running.
    m_zoomDirection = 0;
    m_zoomStepTimer.stop();
    if (!isCameraPresent())
        return;
    if (!controls())
        writeRegister(zoomRegister, 0);
    commandSent();
}

void LiveSourceBase::zoomReset()
{
    if (ControlChannel *channel = controls()) {
        // Without an absolute zoom control, standard cameras get nothing, not even commandSent.
        if (const std::optional<ControlChannel::Range> range = channel->query(V4L2_CID_ZOOM_ABSOLUTE)) {
            channel->set(V4L2_CID_ZOOM_ABSOLUTE, range->minimum);
            commandSent();
        }
        return;
    }
    if (!isCameraPresent())
        return;
    writeRegister(ZoomRegister, 0);
    // zoomFactor divides this register by 1000, so 1000 reads back there as 1.0.
    writeRegister(MagnificationRegister, 1000);
    commandSent();
}

void LiveSourceBase::autoFocus()
{
    if (ControlChannel *channel = controls()) {
        // A one-shot focus run where the camera has one; otherwise continuous
        // autofocus switched off and on, which makes it focus afresh.
        if (channel->query(V4L2_CID_AUTO_FOCUS_START)) {
            channel->set(V4L2_CID_AUTO_FOCUS_START, 1);
        } else if (channel->query(V4L2_CID_FOCUS_AUTO)) {
            channel->set(V4L2_CID_FOCUS_AUTO, 0);
            channel->set(V4L2_CID_FOCUS_AUTO, 1);
        } else {
            return;
        }
        commandSent();
        return;
    }
    if (!isCameraPresent())
        return;
    // The register is pulsed: 1 then 0.
    writeRegister(AutoFocusRegister, 1);
    writeRegister(AutoFocusRegister, 0);
    commandSent();
}

void LiveSourceBase::brightnessUp()
{
    if (controls()) {
        stepStandardBrightness(+1);
        return;
    }
    if (!isCameraPresent())
        return;
    writeRegister(BrightnessUpRegister, 1);
    writeRegister(BrightnessUpRegister, 0);
    commandSent();
}

void LiveSourceBase::brightnessDown()
{
    if (controls()) {
        stepStandardBrightness(-1);
        return;
    }
    if (!isCameraPresent())
        return;
    writeRegister(BrightnessDownRegister, 1);
    writeRegister(BrightnessDownRegister, 0);
    commandSent();
}

void LiveSourceBase::setMacro(bool)
{
    // Only the presence test: the protocol has no register for macro mode.
    isCameraPresent();
}

int LiveSourceBase::brightnessLevel()
{
    if (!isCameraPresent())
        return 0;
    return qint32(readRegister(BrightnessLevelRegister));
}

unsigned LiveSourceBase::brightnessMinimum()
{
    if (!isCameraPresent())
        return 0;
    const quint32 value = readRegister(BrightnessMinimumRegister);
    // A zero reading is taken as 1; larger ones are capped at kMaximumBrightnessSteps.
    return value == 0 ? 1 : std::min<quint32>(value, kMaximumBrightnessSteps);
}

unsigned LiveSourceBase::brightnessMaximum()
{
    if (!isCameraPresent())
        return 0;
    const quint32 value = readRegister(BrightnessMaximumRegister);
    // A zero reading is taken as 15; larger ones are capped at kMaximumBrightnessSteps.
    return value == 0 ? 15 : std::min<quint32>(value, kMaximumBrightnessSteps);
}

double LiveSourceBase::zoomPosition()
{
    if (!isCameraPresent())
        return 0;
    // The register taken as unsigned, hundredths of a full bar.
    return std::min(double(readRegister(ZoomPositionRegister)) / 100.0, 1.0);
}

double LiveSourceBase::zoomFactor()
{
    if (!isCameraPresent())
        return 0;
    // Both registers taken as unsigned; the first is read first.
    const double first = double(readRegister(MagnificationRegister)) / 1000.0;
    const double second = double(readRegister(SecondMagnificationRegister)) / 1000.0;
    return std::min(first * second, kMaximumZoomFactor);
}
