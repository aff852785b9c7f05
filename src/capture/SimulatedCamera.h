#pragma once

#include "ControlChannel.h"
#include "RegisterChannel.h"
#include "SimulatedProfiles.h"

#include <QSize>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

// A document camera and a microphone for machines without them (and for the
// tests): with DAZUZERU_SIMULATED_CAMERA set the device monitor lists a camera
// (Video/Source) and "Simulated Microphone" (Audio/Source, a test tone). With
// 1 the camera is "Dazuzeru Vovuva Simulated Camera" and takes any size at 25
// frames per second; with a profile name (SimulatedProfiles) it has the name,
// bus and modes of a real camera and refuses every other mode. The camera
// delivers a worksheet on a desk (DocumentScene), zoomed and exposed as its
// registers say, really JPEG-encoded in its MJPEG modes, and answers the
// register protocol from a simulated bank.
namespace SimulatedCamera {

inline constexpr char kCameraName[] = "Dazuzeru Vovuva Simulated Camera";
inline constexpr char kMicrophoneName[] = "Simulated Microphone";
// The device property that marks the simulated devices.
inline constexpr char kSimulatedProperty[] = "dazuzeru.simulated";

// The node path the simulated camera's device reports.
inline constexpr char kDevicePath[] = "/dev/video-simulated";

// True when the environment asks for the simulated devices.
bool isEnabled();
// Registers the simulated device provider and its elements with GStreamer
// when isEnabled() (once; later calls do nothing).
void registerIfEnabled();
// Registers them whatever the environment says.
void registerDevices();

// Unplugs the simulated camera while set (tests): its element fails as an
// unplugged camera's does (an error, no more frames) and the device is no
// longer listed; clearing it plugs the camera back. The file named by
// DAZUZERU_SIMULATED_CAMERA_UNPLUGGED does the same while it exists (tests
// in another process).
void setDisconnected(bool disconnected);
bool isDisconnected();
// Whether the simulated microphone is listed (tests of recordings without sound).
void setMicrophoneOffered(bool offered);
// How often a camera that captures into a fixed set of buffers (the profile
// option buffers=N) found none free and waited: frames a real driver would
// have lost. Counted over every camera since the last reset (tests).
int framesWithoutBuffer();
void resetFramesWithoutBuffer();
bool isMicrophoneOffered();
// While valid, cameras made from now on deliver only this size and refuse
// any other asked size at negotiation, as some real cameras do (tests).
void setOnlySize(const QSize &size);
QSize onlySize();

// The profile of cameras made from now on: the environment's, or the
// default one ("1"), until a test sets another.
SimulatedProfiles::Profile currentProfile();
void setProfile(const SimulatedProfiles::Profile &profile);
// Another program holds the camera: starting its stream fails with the
// device's "busy" error until this is cleared (a profile's "busy" sets it).
void setBusy(bool busy);
bool isBusy();
// The camera's node cannot be opened for lack of permission (profile option "denied").
bool isDenied();

// The standard controls of the current profile (null when it has the
// vendor's unit instead); their values are kept while the program runs.
std::unique_ptr<ControlChannel> standardControls();

// The simulated camera's registers. Zoom in and out move the zoom position
// (0..100) and the magnification (thousandths) while their
// register is 1; zoom reset restores both; brightness pulses move the level
// within 1..15. Thread-safe: the register channel and the picture use it.
class RegisterBank
{
public:
    // clock: milliseconds on a monotonic scale.
    explicit RegisterBank(std::function<qint64()> clock = {});

    static RegisterBank &shared();

    void write(quint32 address, quint32 value);
    quint32 read(quint32 address);
    // The shared bank back to its initial state (tests).
    void reset();

    // The zoom position runs from 0 to 100 (a full bar); it moves this much
    // per second while a zoom button is held.
    static constexpr int kZoomSpeed = 25;
    static constexpr int kMaximumPosition = 100;

private:
    void advance(qint64 now);
    quint32 magnificationFor(quint32 position) const;

    std::mutex m_mutex;
    std::function<qint64()> m_clock;
    std::map<quint32, quint32> m_registers;
    int m_zoomDirection = 0; // +1 in, -1 out
    qint64 m_zoomSince = 0;
    double m_position = 0;
};

// A register channel onto a bank: the address selector latches the address
// for the next data access.
class Channel : public RegisterChannel
{
public:
    explicit Channel(RegisterBank &bank) : m_bank(bank) { }
    bool set(quint8 selector, const Payload &data) override;
    bool get(quint8 selector, Payload &data) override;

private:
    RegisterBank &m_bank;
    quint32 m_address = 0;
};

} // namespace SimulatedCamera
