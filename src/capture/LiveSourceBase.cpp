#include "LiveSourceBase.h"

#include <algorithm>

#include "RegisterChannel.h"

#include <QtEndian>

namespace {

RegisterChannel::Payload littleEndian(quint32 value)
{
    RegisterChannel::Payload payload;
    qToLittleEndian(value, payload.data());
    return payload;
}

} // namespace

void LiveSourceBase::writeRegister(quint32 address, quint32 value)
{
    RegisterChannel::Payload addressBytes = littleEndian(address);
    RegisterChannel::Payload valueBytes = littleEndian(value);
    std::lock_guard lock(m_registerMutex);
    setExtensionProperty(RegisterChannel::kAddressSelector, addressBytes.data(), 4);
    setExtensionProperty(RegisterChannel::kDataSelector, valueBytes.data(), 4);
}

quint32 LiveSourceBase::readRegister(quint32 address)
{
    RegisterChannel::Payload addressBytes = littleEndian(address);
    RegisterChannel::Payload valueBytes{};
    std::lock_guard lock(m_registerMutex);
    setExtensionProperty(RegisterChannel::kAddressSelector, addressBytes.data(), 4);
    getExtensionProperty(RegisterChannel::kDataSelector, valueBytes.data(), 4);
    return qFromLittleEndian<quint32>(valueBytes.data());
}

void LiveSourceBase::zoomInStart()
{
    if (isCameraPresent())
        writeRegister(ZoomInRegister, 1);
}

void LiveSourceBase::zoomInStop()
{
    if (isCameraPresent())
        writeRegister(ZoomInRegister, 0);
}

void LiveSourceBase::zoomOutStart()
{
    if (isCameraPresent())
        writeRegister(ZoomOutRegister, 1);
}

void LiveSourceBase::zoomOutStop()
{
    if (isCameraPresent())
        writeRegister(ZoomOutRegister, 0);
}

void LiveSourceBase::zoomReset()
{
    if (!isCameraPresent())
        return;
    writeRegister(ZoomRegister, 0);
    writeRegister(MagnificationRegister, 1000);
}

void LiveSourceBase::autoFocus()
{
    if (!isCameraPresent())
        return;
    writeRegister(AutoFocusRegister, 1);
    writeRegister(AutoFocusRegister, 0);
}

void LiveSourceBase::brightnessUp()
{
    if (!isCameraPresent())
        return;
    writeRegister(BrightnessUpRegister, 1);
    writeRegister(BrightnessUpRegister, 0);
}

void LiveSourceBase::brightnessDown()
{
    if (!isCameraPresent())
        return;
    writeRegister(BrightnessDownRegister, 1);
    writeRegister(BrightnessDownRegister, 0);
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
    return value == 0 ? 1 : std::min<quint32>(value, kMaximumBrightnessSteps);
}

unsigned LiveSourceBase::brightnessMaximum()
{
    if (!isCameraPresent())
        return 0;
    const quint32 value = readRegister(BrightnessMaximumRegister);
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
