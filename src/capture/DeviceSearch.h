#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

typedef struct _GstStructure GstStructure;

// Which of the machine's capture devices the program takes.
namespace DeviceSearch {

enum class Category { Camera, Microphone };

// A capture device as the search sees it.
struct Device
{
    QString name;      // the display name (on Linux a camera's V4L2 card name)
    bool usb = false;  // connected by USB
    QString path;      // the V4L2 node ("/dev/video0"); empty when the provider names none
};

// A device as its provider describes it: the V4L2 provider's properties
// ("device.path", "device.bus", "v4l2.device.bus_info") or the PipeWire
// provider's ("api.v4l2.path", "api.v4l2.cap.bus_info", "device.bus").
Device deviceOf(const QString &name, const GstStructure *properties);

// Whether device properties say "connected by USB": the udev bus ("usb"), or
// a V4L2 bus_info that starts with "usb-" (as the V4L2 and PipeWire device
// providers report them).
bool connectedByUsb(const QString &bus, const QString &busInfo);

// The tests, in their order: a camera's name contains "iCatchtek SPCA5310"
// or "Dazuzeru Vovuva" (case-sensitive), or the camera is connected by USB,
// which is what a name containing "USB" meant where these tests began; a
// capture card or a loopback device is taken only by name. A microphone is
// any device whose name names neither of the first two (the camera's own
// microphone is not taken).
bool accepts(Category category, const Device &device);

// Walks the devices in enumeration order and returns the index of the first
// one that passes its test and that take(index) accepts (a camera must offer
// its control channel); -1 when none does. A device named preferred (the one
// chosen in the settings) is tried first, whatever its name. Writes one
// diagnostic line per device, "Done with index N" for a taken one and
// "cancelled" for a camera without a channel.
int search(Category category, const QList<Device> &devices, const std::function<bool(int index)> &take,
           const QString &preferred = QString());

} // namespace DeviceSearch
