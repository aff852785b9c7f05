#pragma once

#include "GstHandle.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the simulated camera pretends to be. Each profile offers exactly the
// formats of one kind of real camera, as `v4l2-ctl --list-formats-ext`
// prints them for it, and refuses every other format, as a V4L2 source does.
//
// DAZUZERU_SIMULATED_CAMERA takes "1" (the simulated document camera of old:
// any size at 25 frames per second) or a profile name, optionally followed by
// comma-separated options:
//   name=TEXT       the camera's name (its card name on Linux)
//   bus=usb|pci|platform|virtual  how it is connected (default usb)
//   busy            another program holds the camera: starting it fails
//   denied          the camera's node cannot be opened (no permission)
//   fail-after=N    the stream fails after N frames, every time it starts
//   slow-start=MS   starting the stream takes MS milliseconds, as a camera
//                   that answers its driver slowly
//   no-readout      the picture carries no readout of zoom and brightness
//                   (screenshots)
namespace SimulatedProfiles {

struct Profile
{
    QString name;
    QString displayName;
    QString bus = QStringLiteral("usb");
    // Formats, one per line: FOURCC WIDTHxHEIGHT RATES, where RATES is a
    // comma-separated list of frames per second ("30,24,7.5") or a stepwise
    // range ("5-30"), and a size may be a range ("16-4096x16-4096").
    QString formats;
    // Document cameras answer the vendor's extension unit; webcams have only
    // standard controls, listed as "brightness=MIN:MAX:STEP:DEFAULT
    // zoom=MIN:MAX:STEP:DEFAULT focus-auto" (each only when the camera has it).
    bool extensionUnit = true;
    QString controls;
    bool busy = false;
    bool denied = false;
    int failAfterFrames = 0; // 0: never
    int startMilliseconds = 0;
    // Raw frames are captured into this many buffers, as a V4L2 driver's
    // memory-mapped ones, waiting while the program holds all of them;
    // 0: a new buffer for every frame.
    int driverBuffers = 0;
    bool readout = true;
};

// The profiles of real cameras, by name.
QStringList names();
std::optional<Profile> profile(const QString &name);
// A profile with options, from the environment variable's value; none for an
// unknown profile.
std::optional<Profile> parse(const QString &value);

// The caps a V4L2 source reports for the formats: one structure per format
// and size, the frame rates as a list (fastest first) or a range.
GstCapsHandle capsOf(const QString &formats);

} // namespace SimulatedProfiles
