/*
 * Decides which capture devices the program takes: deviceOf() turns a provider's property
 * structure into a Device, accepts() tests a Device for a category, and search() walks a list in
 * order, offering each candidate to the caller's take callback until one is accepted.
 */
#include "DeviceSearch.h"

#include "CaptureLogging.h"

#include <gst/gst.h>

namespace DeviceSearch {

namespace {

// Both names are matched as case-sensitive substrings of a device's name in accepts().
const QString kCameraChip = QStringLiteral("iCatchtek SPCA5310");
const QString kCameraName = QStringLiteral("Dazuzeru Vovuva");

} // namespace

namespace {

QString stringProperty(const GstStructure *properties, const char *name)
{
    // A null structure, or a property that is absent or not a string, gives an empty string.
    const char *value = properties ? gst_structure_get_string(properties, name) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

Device deviceOf(const QString &name, const GstStructure *properties)
{
    Device device;
    device.name = name;
    device.path = stringProperty(properties, "device.path");
    // The V4L2 provider's key is read first and the PipeWire provider's only when it is empty;
    // bus_info is read in the same order.
    if (device.path.isEmpty())
        device.path = stringProperty(properties, "api.v4l2.path");
    QString busInfo = stringProperty(properties, "v4l2.device.bus_info");
    if (busInfo.isEmpty())
        busInfo = stringProperty(properties, "api.v4l2.cap.bus_info");
    device.usb = connectedByUsb(stringProperty(properties, "device.bus"), busInfo);
    return device;
}

bool connectedByUsb(const QString &bus, const QString &busInfo)
{
    // The bus is compared without regard to case, but the prefix check is case-sensitive: a bus of
    // "USB" passes, a bus_info of "USB-0000" alone does not.
    return bus.compare(QLatin1String("usb"), Qt::CaseInsensitive) == 0 || busInfo.startsWith(QLatin1String("usb-"));
}

bool accepts(Category category, const Device &device)
{
    if (category == Category::Camera)
        return device.name.contains(kCameraChip) || device.name.contains(kCameraName) || device.usb;
    // Only the two names keep a device out as a microphone; being on USB plays no part here.
    return !device.name.contains(kCameraChip) && !device.name.contains(kCameraName);
}

int search(Category category, const QList<Device> &devices, const std::function<bool(int index)> &take,
           const QString &preferred)
{
    // The preferred device skips accepts(); if take refuses it and it also passes its test, the
    // ordinary walk below offers it to take a second time.
    if (!preferred.isEmpty()) {
        for (int index = 0; index < devices.size(); ++index) {
            if (devices.at(index).name != preferred)
                continue;
            qCDebug(lcCapture) << index << devices.at(index).name << "(chosen in the settings)";
            if (take(index)) {
                qCDebug(lcCapture) << "Done with index" << index;
                return index;
            }
            qCDebug(lcCapture) << "cancelled";
        }
    }
    for (int index = 0; index < devices.size(); ++index) {
        qCDebug(lcCapture) << index << devices.at(index).name << (devices.at(index).usb ? "(USB)" : "");
        if (!accepts(category, devices.at(index)))
            continue;
        qCDebug(lcCapture) << "Done with index" << index;
        if (!take(index)) {
            qCDebug(lcCapture) << "cancelled";
            continue;
        }
        return index;
    }
    // An empty list, or one where take refuses every candidate, ends here.
    return -1;
}

} // namespace DeviceSearch
