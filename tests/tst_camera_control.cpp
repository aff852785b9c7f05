/*
 * Qt Test cases for choosing cameras and microphones and for sending camera commands. Commands go
 * either through the vendor's register protocol or through a camera's standard V4L2 controls.
 * Other cases cover finding the vendor's unit in USB descriptors and sysfs, the simulated register
 * bank, and the delay before a camera is taken into use. RecordingSource takes the hardware side
 * of LiveSourceBase: register writes and reads become strings in a log, and reads answer from a
 * table keyed by the last address written. ControlledSource adds whether the vendor's unit exists,
 * plus FakeControls, a standard control set with ranges and a log of accepted values.
 */
#include "DeviceSearch.h"
#include "ImageCanvas.h"
#include "LiveSource.h"
#include "LiveSourceBase.h"
#include "RegisterChannel.h"
#include "SimulatedCamera.h"
#include "UvcExtensionUnit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <linux/videodev2.h>

#include <map>

namespace {

// A camera source whose register requests are written down; reads answer
// from a table of register values.
class RecordingSource : public LiveSourceBase
{
public:
    // isCameraPresent() answers with this. When it is false, commands send no request and reads
    // return 0 without asking.
    bool present = true;
    // Every extension request in order, formatted as set() builds them, so tests compare whole
    // sequences.
    QStringList requests; // "SET 19 0x010000a1", "GET 20 -> 0x..."
    // Register values by address; an address missing from the table reads as 0.
    std::map<quint32, quint32> registers;
    // The address last written to selector 19, which decides what the next GET answers.
    quint32 address = 0;

    bool isCameraPresent() const override { return present; }

    // Every payload is 4 bytes holding a little-endian value. The value is logged as 8 lower-case
    // hex digits, for example "SET 19 0x010000a1".
    void setExtensionProperty(ulong selector, void *data, ulong size) override
    {
        QCOMPARE(size, 4ul);
        const quint32 value = qFromLittleEndian<quint32>(data);
        requests.append(QStringLiteral("SET %1 0x%2").arg(selector).arg(value, 8, 16, QLatin1Char('0')));
        // A write to selector 19 chooses the register; other selectors, such as data selector 20,
        // are only logged.
        if (selector == 19)
            address = value;
    }

    // Checks that the caller hands over a zeroed buffer and logs the read. It then fills the
    // buffer from the table at the chosen address; an unknown address leaves the zeros.
    void getExtensionProperty(ulong selector, void *data, ulong size) override
    {
        QCOMPARE(size, 4ul);
        QCOMPARE(qFromLittleEndian<quint32>(data), 0u); // the buffer comes zeroed
        requests.append(QStringLiteral("GET %1").arg(selector));
        const auto found = registers.find(address);
        if (found != registers.end())
            qToLittleEndian(found->second, data);
    }
};

// Builds a log entry in the exact format setExtensionProperty uses, so expected lists compare as
// strings.
QString set(int selector, quint32 value)
{
    return QStringLiteral("SET %1 0x%2").arg(selector).arg(value, 8, 16, QLatin1Char('0'));
}

// A USB descriptor: length, type, then the rest.
QByteArray descriptor(quint8 type, const QByteArray &rest)
{
    // The length byte counts the two header bytes: a 7-byte rest gives length 9. The rest must
    // stay under 254 bytes for the length to fit in one byte.
    QByteArray bytes;
    bytes.append(char(rest.size() + 2));
    bytes.append(char(type));
    bytes.append(rest);
    return bytes;
}

// Type 0x04 with 7 bytes after the header, 9 in all; subclass 1 or 2 marks the control or the
// streaming interface.
QByteArray interfaceDescriptor(quint8 number, quint8 subclass)
{
    // bInterfaceNumber, bAlternateSetting, bNumEndpoints, bInterfaceClass (video),
    // bInterfaceSubClass (1 control, 2 streaming), bInterfaceProtocol, iInterface
    const char rest[] = { char(number), 0, 0, 0x0E, char(subclass), 0, 0 };
    return descriptor(0x04, QByteArray(rest, sizeof rest));
}

// A class-specific unit of subtype 6: id, GUID, 1 pin, control size 2, controls.
QByteArray unitDescriptor(quint8 id, const QByteArray &guid)
{
    // With a 16-byte GUID the unit is 27 bytes long: the 2-byte header, subtype, id, GUID and 7
    // more bytes.
    return descriptor(0x24, QByteArray(1, char(0x06)) + QByteArray(1, char(id)) + guid
                                    + QByteArray::fromHex("0201010203") + QByteArray::fromHex("0300"));
}

QByteArray deviceAndConfiguration()
{
    // Descriptors of type 1 (18 bytes) and type 2 (9 bytes) with zero bodies, which a walk has to
    // step over by their length bytes.
    return descriptor(0x01, QByteArray(16, '\0')) + descriptor(0x02, QByteArray(7, '\0'));
}

// A camera's standard controls as a V4L2 driver answers them: ranges that are
// queried, values that stay within them (a value out of range is refused),
// and a log of every request.
class FakeControls : public ControlChannel
{
public:
    // Maps a control id to its Range and its current value.
    std::map<quint32, std::pair<Range, int>> controls;
    QStringList sets;

    std::optional<Range> query(quint32 id) override
    {
        const auto found = controls.find(id);
        // An absent control answers nullopt to both query and get.
        return found == controls.end() ? std::nullopt : std::optional<Range>(found->second.first);
    }
    std::optional<int> get(quint32 id) override
    {
        const auto found = controls.find(id);
        return found == controls.end() ? std::nullopt : std::optional<int>(found->second.second);
    }
    // Refuses an absent control, or a value outside minimum..maximum, without storing or logging
    // anything; an accepted value is stored and logged as name=value.
    bool set(quint32 id, int value) override
    {
        const auto found = controls.find(id);
        if (found == controls.end() || value < found->second.first.minimum || value > found->second.first.maximum)
            return false;
        found->second.second = value;
        sets.append(QStringLiteral("%1=%2").arg(name(id)).arg(value));
        return true;
    }
    // Names the four controls the rows use; any other id is logged as its number.
    static QString name(quint32 id)
    {
        switch (id) {
        case V4L2_CID_BRIGHTNESS: return QStringLiteral("brightness");
        case V4L2_CID_ZOOM_ABSOLUTE: return QStringLiteral("zoom");
        case V4L2_CID_FOCUS_AUTO: return QStringLiteral("focus-auto");
        case V4L2_CID_AUTO_FOCUS_START: return QStringLiteral("focus-start");
        default: return QString::number(id);
        }
    }
};

// A camera with or without the vendor's unit, and with the given standard controls.
class ControlledSource : public RecordingSource
{
public:
    // hasExtensionUnit() answers with this, which steers commands to the registers or to the fake
    // controls.
    bool unit = false;
    FakeControls fake;
    bool hasExtensionUnit() const override { return unit; }
    ControlChannel *standardControls() override { return &fake; }
};

} // namespace

class TestCameraControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // GStreamer is initialised once, because deviceProperties parses GstStructure text.
        gst_init(nullptr, nullptr);
    }

    // Each device: "name" (USB), or "name|pci" for one connected otherwise.
    void deviceSearch_data()
    {
        // A device string without '|' is a USB device. hasChannel says whether opening each device
        // succeeds, and chosen is the expected index, -1 for none.
        QTest::addColumn<bool>("camera");
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QList<bool>>("hasChannel");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<int>("chosen");
        // Two USB devices and no preference: the first is taken ahead of a later device whose name
        // would also pass.
        QTest::newRow("USB first wins over a later camera name")
                << true << QStringList{ "HD Pro Webcam", "Dazuzeru Vovuva DV-1" } << QList<bool>{ true, true }
                << QString() << 0;
        // With no USB device, the device whose name passes the camera-name test is taken.
        QTest::newRow("camera name") << true << QStringList{ "HD Capture|pci", "Dazuzeru Vovuva DV-1|pci" }
                                     << QList<bool>{ true, true } << QString() << 1;
        QTest::newRow("chip name") << true << QStringList{ "HD Capture|pci", "iCatchtek SPCA5310 Capture|pci" }
                                   << QList<bool>{ true, true } << QString() << 1;
        // Lower-case words do not pass the name test, and the virtual device is not taken either,
        // so nothing is chosen.
        QTest::newRow("lower-case words do not match")
                << true << QStringList{ "dazuzeru vovuva document camera|pci", "Dummy video device|virtual" }
                << QList<bool>{ true, true } << QString() << -1;
        // "USB" in the name of a PCI device does not make it a USB device.
        QTest::newRow("the word USB on a capture card is no USB connection")
                << true << QStringList{ "USB3 HDMI Capture|pci" } << QList<bool>{ true } << QString() << -1;
        QTest::newRow("capture card skipped, USB camera taken")
                << true << QStringList{ "Capture Card|pci", "Integrated Camera: Integrated C" }
                << QList<bool>{ true, true } << QString() << 1;
        // The first device fails to open, so the search goes on and takes the next.
        QTest::newRow("no channel: cancelled, the next one")
                << true << QStringList{ "UVC Camera", "Dazuzeru Vovuva DV-1" } << QList<bool>{ false, true }
                << QString() << 1;
        QTest::newRow("no devices") << true << QStringList{} << QList<bool>{} << QString() << -1;
        QTest::newRow("chosen camera wins over an earlier one")
                << true << QStringList{ "HD Pro Webcam", "Document Camera" } << QList<bool>{ true, true }
                << QStringLiteral("Document Camera") << 1;
        // A preferred name is taken even when the device would pass no test.
        QTest::newRow("chosen camera taken though no test passes")
                << true << QStringList{ "HD Pro Webcam", "Dummy video device|virtual" } << QList<bool>{ true, true }
                << QStringLiteral("Dummy video device") << 1;
        // A preferred name missing from the list falls back to the automatic choice, here the
        // first USB device.
        QTest::newRow("chosen camera absent: automatic")
                << true << QStringList{ "HD Pro Webcam", "Document Camera" } << QList<bool>{ true, true }
                << QStringLiteral("4K Visualizer") << 0;
        // A preferred device that fails to open also falls back, here to index 0.
        QTest::newRow("chosen camera without channel: automatic")
                << true << QStringList{ "HD Pro Webcam", "Document Camera" } << QList<bool>{ true, false }
                << QStringLiteral("Document Camera") << 0;
        // For microphones, a device named like the camera is skipped and the next one is taken.
        QTest::newRow("the camera's own microphone is skipped")
                << false << QStringList{ "Dazuzeru Vovuva DV-1 Audio", "Built-in Microphone" }
                << QList<bool>{ true, true } << QString() << 1;
        QTest::newRow("chip microphone skipped") << false << QStringList{ "iCatchtek SPCA5310 Mic" }
                                                 << QList<bool>{ true } << QString() << -1;
        // With no preference the first microphone is taken.
        QTest::newRow("first microphone") << false << QStringList{ "USB Headset", "Line In" }
                                          << QList<bool>{ true, true } << QString() << 0;
        QTest::newRow("chosen microphone") << false << QStringList{ "USB Headset", "Line In" }
                                           << QList<bool>{ true, true } << QStringLiteral("Line In") << 1;
    }

    void deviceSearch()
    {
        QFETCH(bool, camera);
        QFETCH(QStringList, devices);
        QFETCH(QList<bool>, hasChannel);
        QFETCH(QString, preferred);
        QFETCH(int, chosen);
        QList<DeviceSearch::Device> listed;
        for (const QString &device : devices)
            listed.append({ device.section(QLatin1Char('|'), 0, 0), !device.contains(QLatin1Char('|')), QString() });
        const auto category = camera ? DeviceSearch::Category::Camera : DeviceSearch::Category::Microphone;
        QList<int> tried;
        // The callback records each index the search tries to open and reports whether that
        // device's channel opened.
        const int index = DeviceSearch::search(
                category, listed,
                [&](int i) {
                    tried.append(i);
                    return hasChannel.at(i);
                },
                preferred);
        QCOMPARE(index, chosen);
        // Only the chosen device and devices that pass the tests are opened.
        for (int i : tried)
            QVERIFY(listed.at(i).name == preferred || DeviceSearch::accepts(category, listed.at(i)));
    }

    // Which path the commands take: the vendor's registers, or the standard
    // controls the camera has, each within its own range.
    void controlPaths_data()
    {
        // controls lists the fake's standard controls, sets the values they should receive in
        // order, and registerRequests the length of the register log after the commands.
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QString>("controls"); // NAME=MIN:MAX:STEP:VALUE ...
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<int>("registerRequests");
        QTest::addColumn<bool>("opticalZoom");
        QTest::addColumn<QString>("readings"); // brightness LEVEL/MIN..MAX, zoom POSITION xFACTOR
        // With the unit, commands go to the registers even though a brightness control exists. The
        // count is 2 requests for each of the four zoom calls, 4 for autofocus and 4 for each of
        // the three brightness presses: 24. The readings come from the register table: level 8 of
        // 1..15, and factor registers of 1000 and 1000, which read as 1.
        QTest::newRow("extension unit") << true << "brightness=0:255:1:128" << QStringList() << 24 << true
                                        << "brightness 8/1..15, zoom 0 x1";
        // Without the unit, zoom in moves 100 to 120 and zoom out brings it back to 100, and the
        // releases send nothing. Autofocus turns focus-auto off and then on, and brightness moves
        // by 18 from 128.
        QTest::newRow("zoom, brightness and autofocus")
                << false << "brightness=0:255:1:128 zoom=100:500:1:100 focus-auto=0:1:1:1"
                << QStringList{ "zoom=120", "zoom=100", "focus-auto=0", "focus-auto=1", "brightness=146", "brightness=164",
                                "brightness=146" }
                << 0 << true << "brightness 9/1..15, zoom 0 x1";
        // With no focus-auto control, autofocus sets focus-start to 1. A range of five values
        // gives five levels, so 1 reads as level 4 of 1..5. Without a zoom control
        // hasOpticalZoom() is false.
        QTest::newRow("one-shot autofocus, a brightness of a few steps")
                << false << "brightness=-2:2:1:0 focus-start=0:1:1:0"
                << QStringList{ "focus-start=1", "brightness=1", "brightness=2", "brightness=1" } << 0 << false
                << "brightness 4/1..5, no zoom";
        // From 0 in -64..64 with step 2, one press moves by 10, a multiple of the step, and 10
        // reads as level 9 of 1..15.
        QTest::newRow("brightness only") << false << "brightness=-64:64:2:0"
                                         << QStringList{ "brightness=10", "brightness=20", "brightness=10" } << 0 << false
                                         << "brightness 9/1..15, no zoom";
        // No controls and no unit: the commands send nothing anywhere, yet the camera still reads
        // as present.
        QTest::newRow("nothing") << false << "" << QStringList() << 0 << false << "no brightness, no zoom";
    }

    void controlPaths()
    {
        QFETCH(bool, unit);
        QFETCH(QString, controls);
        QFETCH(QStringList, sets);
        QFETCH(int, registerRequests);
        QFETCH(bool, opticalZoom);
        QFETCH(QString, readings);
        ControlledSource source;
        source.unit = unit;
        // Register values for the unit path; the fake-controls path does not read them.
        source.registers = { { 0x7000001D, 8 }, { 0x70000022, 1 }, { 0x70000023, 15 }, { 0x7000001C, 1000 }, { 0x7000001E, 1000 } };
        for (const QString &item : controls.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = item.section(QLatin1Char('='), 0, 0);
            const QStringList n = item.section(QLatin1Char('='), 1).split(QLatin1Char(':'));
            // Any key other than the first three maps to the one-shot autofocus control.
            const quint32 id = key == QLatin1String("brightness") ? V4L2_CID_BRIGHTNESS
                    : key == QLatin1String("zoom")                ? V4L2_CID_ZOOM_ABSOLUTE
                    : key == QLatin1String("focus-auto")          ? V4L2_CID_FOCUS_AUTO
                                                                  : V4L2_CID_AUTO_FOCUS_START;
            // The Range is built from the four numbers in order, and the current value starts at
            // the fourth.
            source.fake.controls[id] = { { n.at(0).toInt(), n.at(1).toInt(), n.at(2).toInt(), n.at(3).toInt() },
                                         n.at(3).toInt() };
        }
        // Optical zoom is reported when the camera has the unit or a standard zoom control, and
        // not otherwise.
        QCOMPARE(source.hasOpticalZoom(), opticalZoom);
        // A press of zoom in and its release, zoom out likewise, autofocus,
        // brightness up twice and down once.
        source.zoomInStart();
        source.zoomInStop();
        source.zoomOutStart();
        source.zoomOutStop();
        source.autoFocus();
        source.brightnessUp();
        source.brightnessUp();
        source.brightnessDown();
        QCOMPARE(source.fake.sets, sets);
        // Counted before refreshReadings(), because its register reads would add to the log.
        const int commandRequests = int(source.requests.size());
        QCOMPARE(commandRequests, registerRequests);

        source.refreshReadings();
        const LiveSourceBase::Readings &r = source.readings();
        // hasBrightness and hasZoom decide which parts the text names, in the format of the
        // readings column.
        QString described = r.hasBrightness ? QStringLiteral("brightness %1/%2..%3").arg(r.level).arg(r.minimum).arg(r.maximum)
                                            : QStringLiteral("no brightness");
        described += r.hasZoom ? QStringLiteral(", zoom %1 x%2").arg(r.position).arg(r.factor) : QStringLiteral(", no zoom");
        QCOMPARE(described, readings);
        QVERIFY(r.present);
    }

    void standardZoomSteps()
    {
        ControlledSource source;
        source.fake.controls[V4L2_CID_ZOOM_ABSOLUTE] = { { 100, 500, 1, 100 }, 100 };
        source.zoomInStart(); // one step at once...
        QCOMPARE(source.fake.controls[V4L2_CID_ZOOM_ABSOLUTE].second, 120);
        // ...and more while the button is held.
        QTRY_VERIFY_WITH_TIMEOUT(source.fake.controls[V4L2_CID_ZOOM_ABSOLUTE].second >= 160, 10000);
        source.zoomInStop();
        const int stopped = source.fake.controls[V4L2_CID_ZOOM_ABSOLUTE].second;
        // Three step periods after the release, the value has not moved.
        QTest::qWait(3 * LiveSourceBase::kZoomStepMilliseconds);
        QCOMPARE(source.fake.controls[V4L2_CID_ZOOM_ABSOLUTE].second, stopped);
        source.refreshReadings();
        // The factor reads as the value over 100, so 160 gives 1.6.
        QCOMPARE(source.readings().factor, stopped / 100.0);
        source.zoomReset();
        // zoomReset returns to 100, the bottom of this range.
        QCOMPARE(source.fake.controls[V4L2_CID_ZOOM_ABSOLUTE].second, 100);
    }

    // The properties the V4L2 and the PipeWire device providers give a camera.
    void deviceProperties_data()
    {
        // Each row holds a GstStructure in text form, whether deviceOf should find it to be USB,
        // and the node path it should find.
        QTest::addColumn<QString>("properties");
        QTest::addColumn<bool>("usb");
        QTest::addColumn<QString>("path");
        QTest::newRow("v4l2, udev-probed USB webcam")
                << "v4l2deviceprovider, udev-probed=(boolean)true, device.bus_path=(string)pci-0000:00:14.0-usb-0:2:1.0, "
                   "device.bus=(string)usb, device.subsystem=(string)video4linux, device.path=(string)/dev/video0, "
                   "v4l2.device.card=(string)\"HD Pro Webcam\", v4l2.device.bus_info=(string)usb-0000:00:14.0-2"
                << true << "/dev/video0";
        // Without udev, a bus_info that begins with "usb-" is enough.
        QTest::newRow("v4l2, probed without udev: bus_info only")
                << "v4l2-proplist, device.path=(string)/dev/video2, udev-probed=(boolean)false, "
                   "v4l2.device.bus_info=(string)usb-0000:00:1a.0-1.4"
                << true << "/dev/video2";
        // device.bus pci and a PCI bus_info give no USB.
        QTest::newRow("v4l2, PCI capture card")
                << "v4l2deviceprovider, device.bus=(string)pci, device.path=(string)/dev/video4, "
                   "v4l2.device.bus_info=(string)PCI:0000:03:00.0"
                << false << "/dev/video4";
        QTest::newRow("v4l2, loopback device")
                << "v4l2deviceprovider, device.path=(string)/dev/video9, v4l2.device.bus_info=(string)platform:v4l2loopback-000"
                << false << "/dev/video9";
        // PipeWire nodes give the path in api.v4l2.path and the bus_info under api.v4l2.cap.
        QTest::newRow("pipewire, USB camera node")
                << "pipewire-proplist, api.v4l2.path=(string)/dev/video0, api.v4l2.cap.bus_info=(string)usb-0000:00:14.0-1, "
                   "api.v4l2.cap.card=(string)\"Integrated Camera: Integrated C\", media.class=(string)Video/Source"
                << true << "/dev/video0";
        QTest::newRow("pipewire, device.bus only") << "pipewire-proplist, api.v4l2.path=(string)/dev/video1, device.bus=(string)usb"
                                                   << true << "/dev/video1";
        // A node without a V4L2 path gets an empty path and no USB.
        QTest::newRow("pipewire, libcamera node without a V4L2 path")
                << "pipewire-proplist, api.libcamera.location=(string)front, media.class=(string)Video/Source" << false
                << "";
    }

    void deviceProperties()
    {
        QFETCH(QString, properties);
        QFETCH(bool, usb);
        QFETCH(QString, path);
        // gst_structure_from_string returns nullptr when the text does not parse. The structure is
        // owned here and is freed right after deviceOf has read it.
        GstStructure *structure = gst_structure_from_string(properties.toUtf8().constData(), nullptr);
        QVERIFY(structure);
        const DeviceSearch::Device device = DeviceSearch::deviceOf(QStringLiteral("Camera"), structure);
        gst_structure_free(structure);
        QCOMPARE(device.usb, usb);
        QCOMPARE(device.path, path);
    }

    void commandRequests_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("requests");
        // A command writes its address to selector 19 and its value to selector 20: pressing zoom
        // in writes 1, releasing it writes 0.
        QTest::newRow("zoom in start") << 0 << QStringList{ set(19, 0x010000A1), set(20, 1) };
        QTest::newRow("zoom in stop") << 1 << QStringList{ set(19, 0x010000A1), set(20, 0) };
        QTest::newRow("zoom out start") << 2 << QStringList{ set(19, 0x010000A2), set(20, 1) };
        QTest::newRow("zoom out stop") << 3 << QStringList{ set(19, 0x010000A2), set(20, 0) };
        // Zoom reset writes two registers: 0 to 0x7000001A, then 1000 to 0x7000001C.
        QTest::newRow("zoom reset") << 4
                                    << QStringList{ set(19, 0x7000001A), set(20, 0), set(19, 0x7000001C), set(20, 1000) };
        // Autofocus and each brightness press send both the press and the release in one call.
        QTest::newRow("autofocus") << 5
                                   << QStringList{ set(19, 0x010000A5), set(20, 1), set(19, 0x010000A5), set(20, 0) };
        QTest::newRow("brightness up")
                << 6 << QStringList{ set(19, 0x0100003F), set(20, 1), set(19, 0x0100003F), set(20, 0) };
        QTest::newRow("brightness down")
                << 7 << QStringList{ set(19, 0x01000040), set(20, 1), set(19, 0x01000040), set(20, 0) };
        // Macro sends no request, whether it is turned on or off.
        QTest::newRow("macro on") << 8 << QStringList{};
        QTest::newRow("macro off") << 9 << QStringList{};
    }

    void commandRequests()
    {
        QFETCH(int, command);
        QFETCH(QStringList, requests);
        // Each command runs once with a camera present and once without; without a camera the log
        // stays empty.
        for (const bool present : { true, false }) {
            RecordingSource source;
            source.present = present;
            switch (command) {
            case 0: source.zoomInStart(); break;
            case 1: source.zoomInStop(); break;
            case 2: source.zoomOutStart(); break;
            case 3: source.zoomOutStop(); break;
            case 4: source.zoomReset(); break;
            case 5: source.autoFocus(); break;
            case 6: source.brightnessUp(); break;
            case 7: source.brightnessDown(); break;
            case 8: source.setMacro(true); break;
            default: source.setMacro(false); break;
            }
            QCOMPARE(source.requests, present ? requests : QStringList());
        }
    }

    void readers_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("reader");
        QTest::addColumn<double>("expected");
        // A minimum or maximum of 0 reads as 1 or as 15.
        QTest::newRow("minimum 0 means 1") << 0x70000022u << 0u << 1 << 1.0;
        QTest::newRow("maximum 0 means 15") << 0x70000023u << 0u << 2 << 15.0;
        QTest::newRow("minimum") << 0x70000022u << 3u << 1 << 3.0;
        // What a camera reports is bounded before the display draws a step per level.
        QTest::newRow("minimum, top bit") << 0x70000022u << 0x80000000u << 1 << 32.0;
        QTest::newRow("maximum") << 0x70000023u << 12u << 2 << 12.0;
        QTest::newRow("maximum, ten million") << 0x70000023u << 10000000u << 2 << 32.0;
        QTest::newRow("maximum, all bits") << 0x70000023u << 0xFFFFFFFFu << 2 << 32.0;
        QTest::newRow("level") << 0x7000001Du << 9u << 0 << 9.0;
        // The level is read signed: 0xFFFFFFFE is -2.
        QTest::newRow("level, top bit: negative") << 0x7000001Du << 0xFFFFFFFEu << 0 << -2.0;
        // The zoom position reads as a percentage: 50 gives 0.5, and anything from 100 up, the top
        // bit included, gives 1.0.
        QTest::newRow("zoom position") << 0x70000024u << 50u << 3 << 0.5;
        QTest::newRow("zoom position, full") << 0x70000024u << 100u << 3 << 1.0;
        QTest::newRow("zoom position, beyond full") << 0x70000024u << 5000u << 3 << 1.0;
        QTest::newRow("zoom position, top bit") << 0x70000024u << 0x80000000u << 3 << 1.0;
    }

    void readers()
    {
        QFETCH(quint32, address);
        QFETCH(quint32, value);
        QFETCH(int, reader);
        QFETCH(double, expected);
        RecordingSource source;
        // Only this register is in the table, so the reader must ask for exactly this address to
        // get the value.
        source.registers[address] = value;
        double result = 0;
        switch (reader) {
        case 0: result = source.brightnessLevel(); break;
        case 1: result = source.brightnessMinimum(); break;
        case 2: result = source.brightnessMaximum(); break;
        default: result = source.zoomPosition(); break;
        }
        QCOMPARE(result, expected);
        // A read is the address, then a read of the data selector.
        QCOMPARE(source.requests, (QStringList{ set(19, address), QStringLiteral("GET 20") }));
    }

    void zoomFactor()
    {
        RecordingSource source;
        source.registers[0x7000001C] = 1000;
        source.registers[0x7000001E] = 1000;
        // Factor registers of 1000 and 1000 read as 1.0, and both are read, in the order below.
        QCOMPARE(source.zoomFactor(), 1.0);
        QCOMPARE(source.requests,
                 (QStringList{ set(19, 0x7000001C), QStringLiteral("GET 20"), set(19, 0x7000001E), QStringLiteral("GET 20") }));
        source.registers[0x7000001C] = 2500;
        source.registers[0x7000001E] = 2000;
        // 2500 and 2000 read as 5.0, which is 2.5 x 2.0 with each register taken in thousandths.
        QCOMPARE(source.zoomFactor(), 5.0);
        source.registers[0x7000001E] = 0x80000000u; // unsigned, and bounded
        QCOMPARE(source.zoomFactor(), LiveSourceBase::kMaximumZoomFactor);
    }

    void noCameraReadsZero()
    {
        RecordingSource source;
        source.present = false;
        source.registers[0x7000001D] = 9;
        // With no camera every reader returns 0, even with the level in the table, and no request
        // is sent.
        QCOMPARE(source.brightnessLevel(), 0);
        QCOMPARE(source.brightnessMinimum(), 0u);
        QCOMPARE(source.brightnessMaximum(), 0u);
        QCOMPARE(source.zoomPosition(), 0.0);
        QCOMPARE(source.zoomFactor(), 0.0);
        QVERIFY(source.requests.isEmpty());
    }

    void extensionUnitInDescriptors_data()
    {
        QTest::addColumn<QByteArray>("descriptors");
        QTest::addColumn<int>("unit"); // -1: none
        // The GUID the search looks for; other is a different 16-byte GUID.
        const QByteArray ours = UvcExtensionUnit::unitGuid();
        const QByteArray other = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
        const QByteArray control = interfaceDescriptor(0, 0x01);
        const QByteArray streaming = interfaceDescriptor(1, 0x02);
        // A unit with another GUID comes first, and the one with ours, id 4, is found.
        QTest::newRow("found by GUID") << deviceAndConfiguration() + control + unitDescriptor(3, other)
                        + unitDescriptor(4, ours) + streaming << 4;
        // A matching subtype-6 descriptor after the streaming interface does not count; only units
        // under the control interface do.
        QTest::newRow("a streaming subtype 6 is no unit")
                << deviceAndConfiguration() + control + unitDescriptor(3, other) + streaming + unitDescriptor(9, ours)
                << -1;
        // A unit belongs to the interface descriptor before it: unit 9 under streaming is skipped
        // and unit 5 under the control interface is found.
        QTest::newRow("control after streaming") << deviceAndConfiguration() + streaming + unitDescriptor(9, ours)
                        + control + unitDescriptor(5, ours) << 5;
        QTest::newRow("other GUID only") << deviceAndConfiguration() + control + unitDescriptor(3, other) << -1;
        const QByteArray whole = deviceAndConfiguration() + control + unitDescriptor(4, ours);
        // Cutting five bytes from the end leaves the unit's length byte claiming more than
        // remains, so the unit is not read.
        QTest::newRow("truncated inside the unit") << whole.left(whole.size() - 5) << -1;
        // A descriptor of length 0 cannot be stepped over, so the walk ends there and never
        // reaches the unit.
        QTest::newRow("zero length stops the walk")
                << deviceAndConfiguration() + QByteArray(2, '\0') + control + unitDescriptor(4, ours) << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }

    void extensionUnitInDescriptors()
    {
        QFETCH(QByteArray, descriptors);
        QFETCH(int, unit);
        const std::optional<quint8> found = UvcExtensionUnit::findUnit(descriptors, UvcExtensionUnit::unitGuid());
        // findUnit returns the unit's id byte, or nothing.
        QCOMPARE(found ? int(*found) : -1, unit);
    }

    // The vendor's unit number is used only when nothing could be read and
    // the camera answers on it: descriptors that name no unit of ours, or a
    // camera that answers nothing (vivid, a capture card, a loopback
    // device), leave the camera without registers.
    void unitForDescriptors_data()
    {
        QTest::addColumn<QByteArray>("descriptors");
        QTest::addColumn<bool>("answers"); // unit 2 answers an information request
        QTest::addColumn<int>("unit");     // -1: none
        const QByteArray control = interfaceDescriptor(0, 0x01);
        // Empty descriptors count as unreadable: unit 2 is asked, and it is taken when it answers.
        QTest::newRow("unreadable, unit 2 answers") << QByteArray() << true << 2;
        QTest::newRow("unreadable, nothing answers") << QByteArray() << false << -1;
        // Our unit found in the descriptors is taken without asking the camera.
        QTest::newRow("ours") << deviceAndConfiguration() + control + unitDescriptor(6, UvcExtensionUnit::unitGuid())
                              << false << 6;
        // Readable descriptors without our GUID give no unit; unit 2 is not asked, even though it
        // would answer.
        QTest::newRow("another camera's unit only")
                << deviceAndConfiguration() + control
                        + unitDescriptor(2, QByteArray::fromHex("00112233445566778899AABBCCDDEEFF"))
                << true << -1;
        QTest::newRow("no unit at all") << deviceAndConfiguration() + control << true << -1;
    }

    void unitForDescriptors()
    {
        QFETCH(QByteArray, descriptors);
        QFETCH(bool, answers);
        QFETCH(int, unit);
        QList<int> asked;
        // The callback logs which unit is probed and answers with the row's value.
        const std::optional<quint8> chosen = UvcExtensionUnit::unitFor(descriptors, [&](quint8 candidate) {
            asked.append(candidate);
            return answers;
        });
        QCOMPARE(chosen ? int(*chosen) : -1, unit);
        // The camera is asked only when its descriptors say nothing.
        QCOMPARE(asked, descriptors.isEmpty() ? QList<int>{ 2 } : QList<int>{});
    }

    // A node whose USB descriptors cannot be read, in a sysfs tree laid out
    // as the kernel lays it out: the node (a plain file, which refuses every
    // UVC request as a node of another driver does) gets no unit.
    void nodeWithUnreadableDescriptors_data()
    {
        QTest::addColumn<QString>("descriptors"); // "file", "missing", "loop" (unreadable even by root), "no device"
        QTest::addColumn<int>("unit");
        QTest::newRow("readable, ours") << QStringLiteral("file") << 6;
        QTest::newRow("no descriptors file") << QStringLiteral("missing") << -1;
        QTest::newRow("unreadable descriptors") << QStringLiteral("loop") << -1;
        QTest::newRow("no device link (not a USB device)") << QStringLiteral("no device") << -1;
    }

    void nodeWithUnreadableDescriptors()
    {
        QFETCH(QString, descriptors);
        QFETCH(int, unit);
        QTemporaryDir root;
        // The interface folder sits inside the USB device folder, and the descriptors file sits in
        // the device folder, one level above the interface.
        const QString usbDevice = root.filePath(QStringLiteral("devices/pci0000:00/usb1/1-1"));
        const QString interface = usbDevice + QStringLiteral("/1-1:1.0");
        const QString classFolder = root.filePath(QStringLiteral("class/video4linux/video7"));
        QVERIFY(QDir().mkpath(interface));
        QVERIFY(QDir().mkpath(classFolder));
        // The class entry's device link points at the interface; the "no device" row leaves the
        // link out.
        if (descriptors != QLatin1String("no device"))
            QVERIFY(QFile::link(interface, classFolder + QStringLiteral("/device")));
        const QString descriptorsFile = usbDevice + QStringLiteral("/descriptors");
        if (descriptors == QLatin1String("file")) {
            QFile file(descriptorsFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(deviceAndConfiguration() + interfaceDescriptor(0, 0x01)
                       + unitDescriptor(6, UvcExtensionUnit::unitGuid()));
        } else if (descriptors == QLatin1String("loop")) {
            // A link to itself cannot be opened by anyone, because resolving it loops.
            QVERIFY(QFile::link(descriptorsFile, descriptorsFile));
        }
        // The node is an empty plain file, named video7 like the class entry.
        QFile node(root.filePath(QStringLiteral("video7")));
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();

        const std::unique_ptr<UvcExtensionUnit> channel = UvcExtensionUnit::open(node.fileName(), root.path());
        // A channel is returned even when no unit is found; only its unit() is empty.
        QVERIFY(channel);
        QCOMPARE(channel->unit() ? int(*channel->unit()) : -1, unit);
        if (unit < 0) {
            // Nothing is sent to a unit the camera does not have.
            RegisterChannel::Payload payload{};
            // With no unit, a set on the address selector is refused.
            QVERIFY(!channel->set(RegisterChannel::kAddressSelector, payload));
        }
    }

    void guidInWindowsOrder()
    {
        // The 16 bytes of unitGuid() must match this hex exactly, byte order included, because
        // findUnit compares descriptor bytes against them.
        QCOMPARE(UvcExtensionUnit::unitGuid().toHex(), QByteArray("820661637050ab49b8ccb3855e8d221d"));
    }

    // The simulated bank answers the same protocol: zoom moves while held.
    void simulatedRegisterBank()
    {
        qint64 now = 0;
        // The bank reads its time from now, so the test moves time by hand.
        SimulatedCamera::RegisterBank bank([&now] { return now; });
        SimulatedCamera::Channel channel(bank);
        // A write puts the address on selector 19, then the value on selector 20.
        auto write = [&](quint32 address, quint32 value) {
            RegisterChannel::Payload bytes;
            qToLittleEndian(address, bytes.data());
            channel.set(19, bytes);
            qToLittleEndian(value, bytes.data());
            channel.set(20, bytes);
        };
        // A read puts the address on selector 19, then gets selector 20 into a zeroed buffer.
        auto read = [&](quint32 address) {
            RegisterChannel::Payload bytes;
            qToLittleEndian(address, bytes.data());
            channel.set(19, bytes);
            bytes.fill(0);
            channel.get(20, bytes);
            return qFromLittleEndian<quint32>(bytes.data());
        };
        // The level starts at 8, and one press and release of brightness up makes it 9.
        QCOMPARE(read(0x7000001D), 8u);
        write(0x0100003F, 1);
        write(0x0100003F, 0);
        QCOMPARE(read(0x7000001D), 9u);
        // Twenty presses down from 9 end at 1.
        for (int i = 0; i < 20; ++i) {
            write(0x01000040, 1);
            write(0x01000040, 0);
        }
        QCOMPARE(read(0x7000001D), 1u); // not below the minimum

        write(0x010000A1, 1); // zoom in held for one second
        now += 1000;
        write(0x010000A1, 0);
        // Five more seconds after the release leave the position where the release left it, one
        // second's worth of kZoomSpeed.
        now += 5000;
        QCOMPARE(read(0x70000024), quint32(SimulatedCamera::RegisterBank::kZoomSpeed));
        // Zooming in has raised the factor register above 1000.
        QVERIFY(read(0x7000001C) > 1000);
        // The same two writes zoomReset sends put the position back to 0 and the factor back to
        // 1000.
        write(0x7000001A, 0);
        write(0x7000001C, 1000);
        QCOMPARE(read(0x70000024), 0u);
        QCOMPARE(read(0x7000001C), 1000u);
    }

    // The camera is taken into use at the first poll that finds it more than
    // 2000 ms after the first sighting, and not before.
    void presenceWaitsMoreThanTwoSeconds_data()
    {
        // later is the time of the second poll, in milliseconds after the first sighting.
        QTest::addColumn<qint64>("later");
        QTest::addColumn<bool>("present");
        QTest::newRow("1999") << qint64(1999) << false;
        QTest::newRow("2000") << qint64(2000) << false;
        QTest::newRow("2001") << qint64(2001) << true;
    }

    void presenceWaitsMoreThanTwoSeconds()
    {
        QFETCH(qint64, later);
        QFETCH(bool, present);
        // Makes the simulated camera findable, so the LiveSource below sees a camera from the
        // start.
        SimulatedCamera::registerDevices();
        ImageCanvas canvas;
        qint64 now = 100000;
        // The clock lambda returns now, so the test sets the time of each poll.
        LiveSource source(&canvas, 160, 120, 160, 120, nullptr, [&now] { return now; });
        QVERIFY(!source.isCameraPresent()); // first sighting, at construction
        now += 1000;
        // One thousand ms after the first sighting, the camera is not yet in use.
        source.checkExistance();
        QVERIFY(!source.isCameraPresent());
        // The second poll comes at 1000 + (later - 1000) = later ms after the first sighting. At
        // 2000 it is still refused; only 2001 is more than 2000.
        now += later - 1000;
        source.checkExistance();
        QCOMPARE(source.isCameraPresent(), present);
    }
};

// QTEST_MAIN gives the test the application object that ImageCanvas and the timed waits need.
QTEST_MAIN(TestCameraControl)
#include "tst_camera_control.moc"
