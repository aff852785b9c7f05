#pragma once

#include <QObject>

#include <mutex>

// The camera's commands and readings, as register writes and reads through
// the camera's extension unit: an address to selector 19, then the value to
// or from selector 20. Every command does nothing, and every reading answers
// 0, while no camera is in use. Called on the GUI thread.
class LiveSourceBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The camera has been taken into use.
    virtual bool isCameraPresent() const = 0;
    // One SET / GET request of size bytes on a control selector of the unit.
    virtual void setExtensionProperty(ulong selector, void *data, ulong size) = 0;
    virtual void getExtensionProperty(ulong selector, void *data, ulong size) = 0;

    // Continuous zoom on the camera while a button is held.
    void zoomInStart();
    void zoomInStop();
    void zoomOutStart();
    void zoomOutStop();
    void zoomReset();
    // Pulses: one autofocus run, one brightness step.
    void autoFocus();
    void brightnessUp();
    void brightnessDown();
    // The camera's protocol has no macro register: nothing is sent.
    void setMacro(bool on);

    int brightnessLevel();
    // The brightness range; 1 and 15 when the camera reports 0. What a
    // camera reports is bounded: the display draws one step per level.
    unsigned brightnessMinimum();
    unsigned brightnessMaximum();
    // Zoom position, 0 to 1 for an empty to a full zoom bar.
    double zoomPosition();
    // Magnification, 1.0 unmagnified, at most kMaximumZoomFactor.
    double zoomFactor();

    static constexpr quint32 kMaximumBrightnessSteps = 32;
    static constexpr double kMaximumZoomFactor = 1000.0;

    // The registers, for tests and the simulated camera.
    enum Register : quint32 {
        ZoomInRegister = 0x010000A1,
        ZoomOutRegister = 0x010000A2,
        AutoFocusRegister = 0x010000A5,
        BrightnessUpRegister = 0x0100003F,
        BrightnessDownRegister = 0x01000040,
        ZoomRegister = 0x7000001A,
        MagnificationRegister = 0x7000001C,
        SecondMagnificationRegister = 0x7000001E,
        BrightnessLevelRegister = 0x7000001D,
        BrightnessMinimumRegister = 0x70000022,
        BrightnessMaximumRegister = 0x70000023,
        ZoomPositionRegister = 0x70000024,
    };

protected:
    void writeRegister(quint32 address, quint32 value);
    // The register's value; 0 when the request fails.
    quint32 readRegister(quint32 address);

private:
    // The address and the data access of one register operation go together.
    std::mutex m_registerMutex;
};
