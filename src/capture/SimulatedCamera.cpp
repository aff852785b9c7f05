#include "SimulatedCamera.h"

#include "DocumentScene.h"
#include "FrameGrabber.h"
#include "LiveSourceBase.h"

#include "MonotonicClock.h"
#include <QtEndian>

#include <unistd.h>

#include <gst/gst.h>
#include <gst/video/gstvideofilter.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace SimulatedCamera {

namespace {

std::atomic<bool> s_disconnected{ false };
std::atomic<bool> s_microphoneOffered{ true };
std::mutex s_onlySizeMutex;
QSize s_onlySize;


// The registers the picture shows.
DocumentScene::Exposure exposureFromBank()
{
    RegisterBank &bank = RegisterBank::shared();
    DocumentScene::Exposure exposure;
    exposure.magnification = bank.read(LiveSourceBase::MagnificationRegister) / 1000.0
            * (bank.read(LiveSourceBase::SecondMagnificationRegister) / 1000.0);
    exposure.level = int(bank.read(LiveSourceBase::BrightnessLevelRegister));
    exposure.minimum = int(bank.read(LiveSourceBase::BrightnessMinimumRegister));
    exposure.maximum = int(bank.read(LiveSourceBase::BrightnessMaximumRegister));
    return exposure;
}

} // namespace

// ---- register bank ----------------------------------------------------------

RegisterBank::RegisterBank(std::function<qint64()> clock)
    : m_clock(clock ? std::move(clock) : std::function<qint64()>(monotonicMilliseconds))
{
    reset();
}

RegisterBank &RegisterBank::shared()
{
    static RegisterBank bank;
    return bank;
}

void RegisterBank::reset()
{
    std::lock_guard lock(m_mutex);
    m_registers = {
        { LiveSourceBase::BrightnessLevelRegister, 8 },
        { LiveSourceBase::BrightnessMinimumRegister, 1 },
        { LiveSourceBase::BrightnessMaximumRegister, 15 },
        { LiveSourceBase::MagnificationRegister, 1000 },
        { LiveSourceBase::SecondMagnificationRegister, 1000 },
        { LiveSourceBase::ZoomPositionRegister, 0 },
    };
    m_zoomDirection = 0;
    m_position = 0;
}

quint32 RegisterBank::magnificationFor(quint32 position) const
{
    // 1.0 at no zoom up to 4.0 at the full position.
    return 1000 + position * 30;
}

void RegisterBank::advance(qint64 now)
{
    if (m_zoomDirection != 0) {
        m_position = std::clamp(m_position + m_zoomDirection * kZoomSpeed * double(now - m_zoomSince) / 1000.0, 0.0,
                                double(kMaximumPosition));
        const auto position = quint32(std::lround(m_position));
        m_registers[LiveSourceBase::ZoomPositionRegister] = position;
        m_registers[LiveSourceBase::MagnificationRegister] = magnificationFor(position);
    }
    m_zoomSince = now;
}

void RegisterBank::write(quint32 address, quint32 value)
{
    std::lock_guard lock(m_mutex);
    advance(m_clock());
    switch (address) {
    case LiveSourceBase::ZoomInRegister:
        m_zoomDirection = value ? 1 : (m_zoomDirection == 1 ? 0 : m_zoomDirection);
        break;
    case LiveSourceBase::ZoomOutRegister:
        m_zoomDirection = value ? -1 : (m_zoomDirection == -1 ? 0 : m_zoomDirection);
        break;
    case LiveSourceBase::BrightnessUpRegister:
        if (value == 1)
            m_registers[LiveSourceBase::BrightnessLevelRegister] =
                    std::min(m_registers[LiveSourceBase::BrightnessLevelRegister] + 1,
                             m_registers[LiveSourceBase::BrightnessMaximumRegister]);
        break;
    case LiveSourceBase::BrightnessDownRegister:
        if (value == 1)
            m_registers[LiveSourceBase::BrightnessLevelRegister] =
                    std::max(m_registers[LiveSourceBase::BrightnessLevelRegister] - 1,
                             m_registers[LiveSourceBase::BrightnessMinimumRegister]);
        break;
    case LiveSourceBase::ZoomRegister: {
        m_position = std::min<double>(value, kMaximumPosition);
        const auto position = quint32(m_position);
        m_registers[LiveSourceBase::ZoomPositionRegister] = position;
        m_registers[LiveSourceBase::MagnificationRegister] = magnificationFor(position);
        break;
    }
    default:
        break;
    }
    m_registers[address] = value;
}

quint32 RegisterBank::read(quint32 address)
{
    std::lock_guard lock(m_mutex);
    advance(m_clock());
    const auto found = m_registers.find(address);
    return found == m_registers.end() ? 0 : found->second;
}

bool Channel::set(quint8 selector, const Payload &data)
{
    const quint32 value = qFromLittleEndian<quint32>(data.data());
    if (selector == kAddressSelector) {
        m_address = value;
        return true;
    }
    if (selector == kDataSelector) {
        m_bank.write(m_address, value);
        return true;
    }
    return false; // a selector the unit does not declare
}

bool Channel::get(quint8 selector, Payload &data)
{
    if (selector == kAddressSelector) {
        qToLittleEndian(m_address, data.data());
        return true;
    }
    if (selector == kDataSelector) {
        qToLittleEndian(m_bank.read(m_address), data.data());
        return true;
    }
    return false;
}

} // namespace SimulatedCamera

// ---- GStreamer types: the picture element, the devices, the provider ------

extern "C" {

struct DazuzeruSimulatedOverlay
{
    GstVideoFilter parent;
    DocumentScene *scene;
};
struct DazuzeruSimulatedOverlayClass
{
    GstVideoFilterClass parent_class;
};
GType dazuzeru_simulated_overlay_get_type();
G_DEFINE_TYPE(DazuzeruSimulatedOverlay, dazuzeru_simulated_overlay, GST_TYPE_VIDEO_FILTER)

static GstFlowReturn dazuzeru_simulated_overlay_transform(GstVideoFilter *filter, GstVideoFrame *frame)
{
    if (SimulatedCamera::isDisconnected()) {
        GST_ELEMENT_ERROR(filter, RESOURCE, READ, ("The camera was disconnected."), (nullptr));
        return GST_FLOW_ERROR;
    }
    const GstClockTime time = GST_BUFFER_PTS(frame->buffer);
    reinterpret_cast<DazuzeruSimulatedOverlay *>(filter)->scene->render(
            static_cast<uchar *>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0)), GST_VIDEO_FRAME_WIDTH(frame),
            GST_VIDEO_FRAME_HEIGHT(frame), GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0),
            GST_CLOCK_TIME_IS_VALID(time) ? double(time) / GST_SECOND : 0.0, SimulatedCamera::exposureFromBank());
    return GST_FLOW_OK;
}

static void dazuzeru_simulated_overlay_finalize(GObject *object)
{
    delete reinterpret_cast<DazuzeruSimulatedOverlay *>(object)->scene;
    G_OBJECT_CLASS(dazuzeru_simulated_overlay_parent_class)->finalize(object);
}

static void dazuzeru_simulated_overlay_class_init(DazuzeruSimulatedOverlayClass *klass)
{
    GstElementClass *elementClass = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(elementClass, "Simulated camera picture", "Filter/Video",
                                          "Draws the simulated camera's desk at its zoom and brightness",
                                          "Dazuzeru Vovuva");
    G_OBJECT_CLASS(klass)->finalize = dazuzeru_simulated_overlay_finalize;
    FrameGrabber::addBgrxPads(elementClass);
    GST_VIDEO_FILTER_CLASS(klass)->transform_frame_ip = dazuzeru_simulated_overlay_transform;
}

static void dazuzeru_simulated_overlay_init(DazuzeruSimulatedOverlay *overlay)
{
    overlay->scene = new DocumentScene;
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(overlay), TRUE);
}

struct DazuzeruSimulatedDevice
{
    GstDevice parent;
};
struct DazuzeruSimulatedDeviceClass
{
    GstDeviceClass parent_class;
};
GType dazuzeru_simulated_device_get_type();
G_DEFINE_TYPE(DazuzeruSimulatedDevice, dazuzeru_simulated_device, GST_TYPE_DEVICE)

static GstElement *dazuzeru_simulated_device_create_element(GstDevice *device, const gchar *name)
{
    const bool video = gst_device_has_classes(device, "Video/Source");
    // The camera: a live source of frames that the scene is drawn into; the microphone: a tone.
    QByteArray description = video ? "videotestsrc is-live=true pattern=black ! dazuzerusimulatedoverlay"
                                   : "audiotestsrc is-live=true wave=sine freq=440 volume=0.2";
    const QSize only = SimulatedCamera::onlySize();
    if (video && only.isValid())
        description = QStringLiteral("videotestsrc is-live=true pattern=black ! video/x-raw,width=%1,height=%2 ! "
                                     "dazuzerusimulatedoverlay")
                              .arg(only.width())
                              .arg(only.height())
                              .toUtf8();
    GError *error = nullptr;
    GstElement *bin = gst_parse_bin_from_description(description.constData(), TRUE, &error);
    if (!bin) {
        g_clear_error(&error);
        return nullptr;
    }
    if (name)
        gst_object_set_name(GST_OBJECT(bin), name);
    return bin;
}

static void dazuzeru_simulated_device_class_init(DazuzeruSimulatedDeviceClass *klass)
{
    GST_DEVICE_CLASS(klass)->create_element = dazuzeru_simulated_device_create_element;
}

static void dazuzeru_simulated_device_init(DazuzeruSimulatedDevice *)
{
}

struct DazuzeruSimulatedProvider
{
    GstDeviceProvider parent;
};
struct DazuzeruSimulatedProviderClass
{
    GstDeviceProviderClass parent_class;
};
GType dazuzeru_simulated_provider_get_type();
G_DEFINE_TYPE(DazuzeruSimulatedProvider, dazuzeru_simulated_provider, GST_TYPE_DEVICE_PROVIDER)

static GstDevice *makeDevice(const char *name, const char *deviceClass, const char *caps)
{
    GstCaps *deviceCaps = gst_caps_from_string(caps);
    GstStructure *properties = gst_structure_new("properties", SimulatedCamera::kSimulatedProperty, G_TYPE_BOOLEAN,
                                                 TRUE, nullptr);
    auto *device = static_cast<GstDevice *>(g_object_new(dazuzeru_simulated_device_get_type(), "display-name", name,
                                                         "device-class", deviceClass, "caps", deviceCaps,
                                                         "properties", properties, nullptr));
    gst_caps_unref(deviceCaps);
    gst_structure_free(properties);
    return device;
}

static GList *dazuzeru_simulated_provider_probe(GstDeviceProvider *)
{
    GList *devices = nullptr;
    // An unplugged camera is not listed.
    if (!SimulatedCamera::isDisconnected())
        devices = g_list_append(devices, makeDevice(SimulatedCamera::kCameraName, "Video/Source",
                                                    "video/x-raw,format=BGRx,width=[16,4096],height=[16,4096],"
                                                    "framerate=25/1"));
    if (SimulatedCamera::isMicrophoneOffered())
        devices = g_list_append(devices, makeDevice(SimulatedCamera::kMicrophoneName, "Audio/Source",
                                                    "audio/x-raw,format=S16LE,rate=[8000,96000],channels=[1,2]"));
    return devices;
}

static void dazuzeru_simulated_provider_class_init(DazuzeruSimulatedProviderClass *klass)
{
    GstDeviceProviderClass *providerClass = GST_DEVICE_PROVIDER_CLASS(klass);
    gst_device_provider_class_set_static_metadata(providerClass, "Simulated document camera", "Source/Video/Audio",
                                                  "A simulated document camera and microphone", "Dazuzeru Vovuva");
    providerClass->probe = dazuzeru_simulated_provider_probe;
}

static void dazuzeru_simulated_provider_init(DazuzeruSimulatedProvider *)
{
}

} // extern "C"

namespace SimulatedCamera {

void setDisconnected(bool disconnected)
{
    s_disconnected = disconnected;
}

bool isDisconnected()
{
    // Another process (an end-to-end run) unplugs the camera by creating
    // the file that DAZUZERU_SIMULATED_CAMERA_UNPLUGGED names.
    static const QByteArray unpluggedFile = qgetenv("DAZUZERU_SIMULATED_CAMERA_UNPLUGGED");
    return s_disconnected || (!unpluggedFile.isEmpty() && ::access(unpluggedFile.constData(), F_OK) == 0);
}

void setMicrophoneOffered(bool offered)
{
    s_microphoneOffered = offered;
}

bool isMicrophoneOffered()
{
    return s_microphoneOffered;
}

void setOnlySize(const QSize &size)
{
    std::lock_guard lock(s_onlySizeMutex);
    s_onlySize = size;
}

QSize onlySize()
{
    std::lock_guard lock(s_onlySizeMutex);
    return s_onlySize;
}

bool isEnabled()
{
    return qgetenv("DAZUZERU_SIMULATED_CAMERA") == "1";
}

void registerDevices()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gst_element_register(nullptr, "dazuzerusimulatedoverlay", GST_RANK_NONE,
                             dazuzeru_simulated_overlay_get_type());
        gst_device_provider_register(nullptr, "dazuzerusimulateddevices", GST_RANK_PRIMARY,
                                     dazuzeru_simulated_provider_get_type());
    });
}

void registerIfEnabled()
{
    if (isEnabled())
        registerDevices();
}

} // namespace SimulatedCamera
