#pragma once

#include "RegisterChannel.h"

#include <QSize>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

// A document camera and a microphone for machines without them (and for the
// tests): with DAZUZERU_SIMULATED_CAMERA=1 the device monitor lists
// "Dazuzeru Vovuva Simulated Camera" (Video/Source) and "Simulated Microphone"
// (Audio/Source, a test tone). The camera delivers a worksheet on a desk
// (DocumentScene) at the asked size, 25 frames per second, zoomed and
// exposed as its registers say, and answers the register protocol from a
// simulated bank.
namespace SimulatedCamera {

inline constexpr char kCameraName[] = "Dazuzeru Vovuva Simulated Camera";
inline constexpr char kMicrophoneName[] = "Simulated Microphone";
// The device property that marks the simulated devices.
inline constexpr char kSimulatedProperty[] = "dazuzeru.simulated";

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
bool isMicrophoneOffered();
// While valid, cameras made from now on deliver only this size and refuse
// any other asked size at negotiation, as some real cameras do (tests).
void setOnlySize(const QSize &size);
QSize onlySize();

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
