#pragma once

#include "ControlChannel.h"

#include <QObject>
#include <QTimer>

#include <mutex>

// The camera's commands and readings, as register writes and reads through
// the camera's extension unit: an address to selector 19, then the value to
// or from selector 20. A camera without that unit is driven through its
// standard controls instead (zoom, brightness, autofocus, each only when the
// camera has it). Every command does nothing, and every reading answers 0,
// while no camera is in use. Called on the GUI thread.
class LiveSourceBase : public QObject
{
    Q_OBJECT

public:
    explicit LiveSourceBase(QObject *parent = nullptr);

    // The camera has been taken into use.
    virtual bool isCameraPresent() const = 0;
    // One SET / GET request of size bytes on a control selector of the unit.
    virtual void setExtensionProperty(ulong selector, void *data, ulong size) = 0;
    virtual void getExtensionProperty(ulong selector, void *data, ulong size) = 0;

    // Whether the vendor's extension unit answers; without it the standard
    // controls are used.
    virtual bool hasExtensionUnit() const { return true; }
    // The camera's standard controls; null when it has none.
    virtual ControlChannel *standardControls() { return nullptr; }

    // Whether the camera zooms optically; when it does not, the live view
    // zooms digitally.
    bool hasOpticalZoom();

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

    // What the display shows, as the camera last reported it: read after each
    // command and on a slow timer, never while painting, since every reading
    // is a USB request.
    struct Readings
    {
        bool present = false;
        bool hasBrightness = false; // a brightness scale to show
        int level = 0;
        unsigned minimum = 0;
        unsigned maximum = 0;
        bool hasZoom = false; // an optical zoom to show
        double position = 0;  // 0..1
        double factor = 0;    // 1.0 unmagnified; 1.0 also when the camera does not say
        bool hasFocus = false; // the camera can be asked to focus
        bool operator==(const Readings &) const = default;
    };
    const Readings &readings() const { return m_readings; }
    // Reads the camera again (USB requests) and emits readingsChanged when
    // anything changed.
    void refreshReadings();

    // The camera's own readings, one USB request each (the display uses
    // readings() instead).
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

    // The display levels of the standard brightness control: at most this many.
    static constexpr int kStandardBrightnessLevels = 15;
    // How far one press moves the standard zoom, and how often a held button steps it.
    static constexpr int kStandardZoomSteps = 20;
    static constexpr int kZoomStepMilliseconds = 100;

Q_SIGNALS:
    void readingsChanged();

protected:
    // A zoom button is held on the camera.
    bool zooming() const { return m_zoomDirection != 0; }
    // Called after every command that reached the camera.
    virtual void commandSent() { }
    void writeRegister(quint32 address, quint32 value);
    // The register's value; 0 when the request fails.
    quint32 readRegister(quint32 address);

private:
    // The standard controls to use: the camera is present and has no unit.
    ControlChannel *controls();
    // A held zoom button: the camera's registers, or steps of the standard zoom.
    void startZoom(int direction, Register zoomRegister);
    void stopZoom(Register zoomRegister);
    void stepStandardZoom(int direction);
    // How many display levels the standard brightness control is shown as.
    static int standardBrightnessLevels(const ControlChannel::Range &range);
    void stepStandardBrightness(int direction);

    // The address and the data access of one register operation go together.
    std::mutex m_registerMutex;
    Readings m_readings;
    QTimer m_zoomStepTimer; // steps a held standard zoom
    int m_zoomDirection = 0;
};
