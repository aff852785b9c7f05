#include "LiveSource.h"

#include "CaptureLogging.h"
#include "DeviceSearch.h"
#include "FrameGrabber.h"
#include "ICaptureCB.h"
#include "RegisterChannel.h"
#include "SimulatedCamera.h"
#include "UvcExtensionUnit.h"

#include "MonotonicClock.h"

#include <chrono>
#include <cstring>

struct LiveSource::Camera
{
    GstDeviceHandle device;
    std::unique_ptr<RegisterChannel> channel;
};

namespace {

constexpr int kPollMilliseconds = 500;
// A camera is taken into use when it was first seen more than this long ago.
constexpr qint64 kSettleMilliseconds = 2000;
// How long a stopping recording may take to write its end.
constexpr auto kEndOfStreamWait = std::chrono::seconds(10);
// How long before end-of-stream is also pushed past sources that stopped.
constexpr auto kSourceEndOfStreamWait = std::chrono::seconds(2);
constexpr GstClockTime kStartWait = 10 * GST_SECOND;


// The register channel of a capture device, or null when it has none.
std::unique_ptr<RegisterChannel> openChannel(GstDevice *device)
{
    GstStructure *properties = gst_device_get_properties(device);
    std::unique_ptr<RegisterChannel> channel;
    if (properties) {
        gboolean simulated = FALSE;
        if (gst_structure_get_boolean(properties, SimulatedCamera::kSimulatedProperty, &simulated) && simulated) {
            channel = std::make_unique<SimulatedCamera::Channel>(SimulatedCamera::RegisterBank::shared());
        } else {
            const char *path = gst_structure_get_string(properties, "device.path");
            if (!path)
                path = gst_structure_get_string(properties, "api.v4l2.path");
            if (path)
                channel = UvcExtensionUnit::open(QString::fromUtf8(path));
        }
        gst_structure_free(properties);
    }
    return channel;
}

QStringList displayNames(const std::vector<GstDeviceHandle> &devices)
{
    QStringList names;
    for (const GstDeviceHandle &device : devices) {
        gchar *name = gst_device_get_display_name(device.get());
        names.append(QString::fromUtf8(name));
        g_free(name);
    }
    return names;
}

// Drops an element that was made but never added to a bin.
void discard(GstElement *element)
{
    if (element)
        GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(element)));
}

GstElement *makeElement(const char *factory, const char *name)
{
    GstElement *element = gst_element_factory_make(factory, name);
    if (!element)
        qCWarning(lcCapture) << "GStreamer element" << factory << "is missing";
    return element;
}

} // namespace

LiveSource::LiveSource(ICaptureCB *callback, int previewWidth, int previewHeight, int recordWidth, int recordHeight,
                       QObject *parent, std::function<qint64()> clock)
    : LiveSourceBase(parent)
    , m_callback(callback)
    , m_clock(clock ? std::move(clock) : std::function<qint64()>(monotonicMilliseconds))
    , m_previewWidth(previewWidth)
    , m_previewHeight(previewHeight)
    , m_recordWidth(recordWidth)
    , m_recordHeight(recordHeight)
{
    FrameGrabber::registerElement();
    SimulatedCamera::registerIfEnabled();
    checkExistance();
    connect(&m_pollTimer, &QTimer::timeout, this, &LiveSource::checkExistance);
    m_pollTimer.setInterval(kPollMilliseconds);
    m_pollTimer.start();
}

LiveSource::~LiveSource()
{
    if (m_recording)
        finishStream();
    teardown();
}

std::vector<GstDeviceHandle> LiveSource::devices(const char *deviceClass)
{
    if (!m_monitor)
        m_monitor = GstDeviceMonitorHandle::adopt(gst_device_monitor_new());
    GstDeviceMonitor *monitor = m_monitor.get();
    // One monitor for both kinds: its filter is set for each search.
    if (m_monitorFilter)
        gst_device_monitor_remove_filter(monitor, m_monitorFilter);
    m_monitorFilter = gst_device_monitor_add_filter(monitor, deviceClass, nullptr);
    std::vector<GstDeviceHandle> result;
    GList *list = gst_device_monitor_get_devices(monitor);
    for (GList *item = list; item; item = item->next)
        result.push_back(GstDeviceHandle::adopt(static_cast<GstDevice *>(item->data)));
    g_list_free(list);
    return result;
}

bool LiveSource::findCamera()
{
    m_camera.reset();
    std::vector<GstDeviceHandle> cameras = devices("Video/Source");
    const QStringList names = displayNames(cameras);
    std::unique_ptr<RegisterChannel> channel;
    const int index = DeviceSearch::search(DeviceSearch::Category::Camera, names, [&](int i) {
        channel = openChannel(cameras[size_t(i)].get());
        return channel != nullptr;
    });
    if (index < 0)
        return false;
    m_camera = std::make_unique<Camera>();
    m_camera->device = cameras[size_t(index)];
    m_camera->channel = std::move(channel);
    return true;
}

GstDeviceHandle LiveSource::findMicrophone()
{
    std::vector<GstDeviceHandle> microphones = devices("Audio/Source");
    const QStringList names = displayNames(microphones);
    const int index = DeviceSearch::search(DeviceSearch::Category::Microphone, names, [](int) { return true; });
    return index < 0 ? GstDeviceHandle() : microphones[size_t(index)];
}

void LiveSource::checkExistance()
{
    if (m_present) {
        if (!stillListed())
            cameraLost();
        return;
    }
    if (!findCamera())
        return;
    const qint64 now = m_clock();
    if (m_firstSeen && now - *m_firstSeen > kSettleMilliseconds) {
        m_present = true;
        // Back at the asked size, whatever the camera refused before.
        m_useCameraFormat = false;
        build(false);
        Q_EMIT cameraPresenceChanged(true);
        return;
    }
    m_camera.reset();
    if (!m_firstSeen)
        m_firstSeen = now;
}

bool LiveSource::stillListed()
{
    if (!m_camera)
        return false;
    const QString name = displayNames({ m_camera->device }).value(0);
    return displayNames(devices("Video/Source")).contains(name);
}

// The camera left the device list: its pipeline goes, a recording is
// completed with what came before, and the camera must settle again when it
// is back.
void LiveSource::cameraLost()
{
    const bool wasRecording = m_recording;
    if (wasRecording)
        finishStream(true);
    teardown();
    m_present = false;
    m_camera.reset();
    m_firstSeen.reset();
    if (wasRecording)
        Q_EMIT recordingFailed(tr("The camera was disconnected."));
    Q_EMIT cameraPresenceChanged(false);
}

bool LiveSource::build(bool record)
{
    if (!m_present || !m_camera)
        return false;
    ++m_generation;
    const int width = record ? m_recordWidth : m_previewWidth;
    const int height = record ? m_recordHeight : m_previewHeight;

    // The asked size at 25 frames per second, raw or as JPEG, when the camera
    // offers it; otherwise the camera's own format.
    GstCapsHandle wanted;
    bool jpeg = false;
    if (!m_useCameraFormat) {
        const GstCapsHandle offered = GstCapsHandle::adopt(gst_device_get_caps(m_camera->device.get()));
        for (const char *media : { "video/x-raw", "image/jpeg" }) {
            GstCapsHandle candidate = GstCapsHandle::adopt(gst_caps_new_simple(
                    media, "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, 25,
                    1, nullptr));
            if (!offered || gst_caps_can_intersect(offered.get(), candidate.get())) {
                wanted = candidate;
                jpeg = media[0] == 'i';
                break;
            }
        }
    }

    m_pipeline = GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new("live"))));
    GstBin *bin = GST_BIN(m_pipeline.get());
    GstElement *camera = gst_device_create_element(m_camera->device.get(), "camera");
    GstElement *cameraCaps = makeElement("capsfilter", "cameracaps");
    GstElement *decoder = jpeg ? makeElement("jpegdec", "decoder") : nullptr;
    GstElement *convert = makeElement("videoconvert", "convert");
    GstElement *bgrx = makeElement("capsfilter", "bgrx");
    GstElementHandle grabber = FrameGrabber::create(m_callback, true, "grabber");
    if (!camera || !cameraCaps || (jpeg && !decoder) || !convert || !bgrx || !grabber) {
        qCWarning(lcCapture) << "cannot build the camera pipeline";
        for (GstElement *element : { camera, cameraCaps, decoder, convert, bgrx })
            discard(element);
        m_pipeline.reset();
        return false;
    }
    if (wanted)
        g_object_set(cameraCaps, "caps", wanted.get(), nullptr);
    GstCapsHandle bgrxCaps = GstCapsHandle::adopt(gst_caps_from_string("video/x-raw,format=BGRx"));
    g_object_set(bgrx, "caps", bgrxCaps.get(), nullptr);
    gst_bin_add_many(bin, camera, cameraCaps, convert, bgrx, grabber.get(), nullptr);
    m_sources.push_back(GstElementHandle::addRef(camera));
    bool linked = decoder ? (gst_bin_add(bin, decoder), gst_element_link_many(camera, cameraCaps, decoder, convert, nullptr))
                          : gst_element_link_many(camera, cameraCaps, convert, nullptr);
    if (!linked && wanted) {
        // The camera says at once that it cannot give the asked format: take its own.
        qCDebug(lcCapture) << "the camera refuses the asked format; using its own";
        m_sources.clear();
        m_pipeline.reset();
        m_useCameraFormat = true;
        return build(record);
    }
    linked = linked && gst_element_link_many(convert, bgrx, grabber.get(), nullptr);

    m_hasAudio = false;
    if (!record) {
        GstElement *renderer = makeElement("fakesink", "renderer");
        if (renderer) {
            g_object_set(renderer, "sync", TRUE, "qos", TRUE, nullptr);
            gst_bin_add(bin, renderer);
            linked = linked && gst_element_link(grabber.get(), renderer);
        }
    } else {
        // What the canvas wrote back is encoded: MJPEG at a constant 25 frames
        // per second into AVI, with PCM sound when there is a microphone.
        GstElement *queue = makeElement("queue", "encodequeue");
        GstElement *rate = makeElement("videorate", "rate");
        GstElement *rateCaps = makeElement("capsfilter", "ratecaps");
        GstElement *encodeConvert = makeElement("videoconvert", "encodeconvert");
        GstElement *encoder = makeElement("jpegenc", "encoder");
        GstElement *mux = makeElement("avimux", "mux");
        GstElement *file = makeElement("filesink", "file");
        for (GstElement *element : { queue, rate, rateCaps, encodeConvert, encoder, mux, file })
            if (element)
                gst_bin_add(bin, element);
        if (queue)
            g_object_set(queue, "max-size-buffers", 10u, "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
        if (rateCaps) {
            GstCapsHandle rateFixed = GstCapsHandle::adopt(gst_caps_from_string("video/x-raw,framerate=25/1"));
            g_object_set(rateCaps, "caps", rateFixed.get(), nullptr);
        }
        if (file)
            g_object_set(file, "location", m_recordFile.toUtf8().constData(), nullptr);
        linked = linked && queue && rate && rateCaps && encodeConvert && encoder && mux && file
                && gst_element_link_many(grabber.get(), queue, rate, rateCaps, encodeConvert, encoder, mux, file,
                                         nullptr);

        if (GstDeviceHandle microphone = findMicrophone()) {
            GstElement *mic = gst_device_create_element(microphone.get(), "microphone");
            GstElement *audioConvert = makeElement("audioconvert", "audioconvert");
            GstElement *resample = makeElement("audioresample", "audioresample");
            GstElement *pcm = makeElement("capsfilter", "pcm");
            GstElement *audioQueue = makeElement("queue", "audioqueue");
            if (mic && audioConvert && resample && pcm && audioQueue && mux) {
                GstCapsHandle pcmCaps = GstCapsHandle::adopt(gst_caps_from_string("audio/x-raw,format=S16LE"));
                g_object_set(pcm, "caps", pcmCaps.get(), nullptr);
                gst_bin_add_many(bin, mic, audioConvert, resample, pcm, audioQueue, nullptr);
                m_hasAudio = gst_element_link_many(mic, audioConvert, resample, pcm, audioQueue, mux, nullptr);
                m_sources.push_back(GstElementHandle::addRef(mic));
            } else {
                for (GstElement *element : { mic, audioConvert, resample, pcm, audioQueue })
                    discard(element);
            }
        }
    }
    if (!linked)
        qCWarning(lcCapture) << "the camera pipeline is not completely linked";

    const GstBusHandle bus = GstBusHandle::adopt(gst_element_get_bus(m_pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), &LiveSource::busMessage, this, nullptr);
    {
        std::lock_guard lock(m_eosMutex);
        m_eos = false;
    }
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        qCWarning(lcCapture) << "the camera pipeline does not start";
        return false;
    }
    if (record) {
        // A recording counts once it really runs.
        GstState state = GST_STATE_NULL;
        if (gst_element_get_state(m_pipeline.get(), &state, nullptr, kStartWait) == GST_STATE_CHANGE_FAILURE
            || state != GST_STATE_PLAYING || !linked)
            return false;
    }
    Q_EMIT pipelineStarted(record);
    return true;
}

void LiveSource::teardown()
{
    if (!m_pipeline)
        return;
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    const GstBusHandle bus = GstBusHandle::adopt(gst_element_get_bus(m_pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    m_sources.clear();
    m_pipeline.reset();
    m_recording = false;
}

void LiveSource::finishStream(bool deviceFailed)
{
    if (!m_pipeline)
        return;
    std::unique_lock lock(m_eosMutex);
    m_eos = false;
    lock.unlock();
    // Each source ends its stream from its own thread...
    gst_element_send_event(m_pipeline.get(), gst_event_new_eos());
    lock.lock();
    if (!deviceFailed && m_eosSeen.wait_for(lock, kSourceEndOfStreamWait, [this] { return m_eos; }))
        return;
    lock.unlock();
    // ...unless it stopped (a vanished device): then the end is pushed past it.
    for (const GstElementHandle &source : m_sources) {
        const GstPadHandle pad = GstPadHandle::adopt(gst_element_get_static_pad(source.get(), "src"));
        const GstPadHandle peer = pad ? GstPadHandle::adopt(gst_pad_get_peer(pad.get())) : GstPadHandle();
        if (peer)
            gst_pad_send_event(peer.get(), gst_event_new_eos());
    }
    lock.lock();
    if (!m_eosSeen.wait_for(lock, kEndOfStreamWait, [this] { return m_eos; }))
        qCWarning(lcCapture) << "the recording did not end in time; its file may lack its index";
}

GstBusSyncReply LiveSource::busMessage(GstBus *, GstMessage *message, gpointer data)
{
    auto *self = static_cast<LiveSource *>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS: {
        std::lock_guard lock(self->m_eosMutex);
        self->m_eos = true;
        self->m_eosSeen.notify_all();
        break;
    }
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        const QString reason = QString::fromUtf8(error ? error->message : "unknown error");
        const bool negotiation = (error && g_error_matches(error, GST_CORE_ERROR, GST_CORE_ERROR_NEGOTIATION))
                || (debug && std::strstr(debug, "not-negotiated"));
        qCWarning(lcCapture) << "camera pipeline error:" << reason << (debug ? debug : "");
        g_clear_error(&error);
        g_free(debug);
        // Did a capture device fail (the file can still be completed), or the
        // writing side (it cannot)?
        bool fromDevice = false;
        for (GstObject *object = GST_MESSAGE_SRC(message); object; object = GST_OBJECT_PARENT(object)) {
            const gchar *name = GST_OBJECT_NAME(object);
            if (name && (std::strcmp(name, "camera") == 0 || std::strcmp(name, "microphone") == 0))
                fromDevice = true;
        }
        const int generation = self->m_generation.load();
        QMetaObject::invokeMethod(
                self,
                [self, generation, reason, negotiation, fromDevice] {
                    self->handleBusError(generation, reason, negotiation, fromDevice);
                },
                Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return GST_BUS_DROP;
}

void LiveSource::handleBusError(int generation, const QString &reason, bool negotiation, bool fromDevice)
{
    if (generation != m_generation || !m_pipeline)
        return;
    const bool wasRecording = m_recording;
    const bool refusedFormat = negotiation && !m_useCameraFormat;
    if (refusedFormat) {
        // The camera refused the asked format: take its own, never no picture.
        qCDebug(lcCapture) << "the camera refused the asked format; using its own";
        m_useCameraFormat = true;
    }
    // After a device failure the file is completed with what came before;
    // when writing failed there is nothing to wait for.
    if (wasRecording && fromDevice)
        finishStream(true);
    teardown();
    // Back to preview after a recording or with the camera's own format; a
    // failing preview is not rebuilt over and over.
    if (wasRecording || refusedFormat)
        build(false);
    if (wasRecording)
        Q_EMIT recordingFailed(reason);
}

bool LiveSource::startRecording(const QString &filePath)
{
    if (!m_present)
        return false;
    // A running recording is completed first, index and all.
    if (m_recording)
        finishStream();
    teardown();
    m_recordFile = filePath;
    if (build(true)) {
        m_recording = true;
        return true;
    }
    teardown();
    build(false);
    return false;
}

void LiveSource::stopRecording()
{
    if (!m_present)
        return;
    if (m_recording)
        finishStream();
    teardown();
    build(false);
}

void LiveSource::setResolution(int width, int height)
{
    if (width == m_previewWidth && height == m_previewHeight)
        return;
    if (m_present) {
        if (m_recording)
            finishStream();
        teardown();
    }
    m_previewWidth = width;
    m_previewHeight = height;
    // The camera may offer the new size even though it refused the old one.
    m_useCameraFormat = false;
    build(false);
}

void LiveSource::setRecordingResolution(int width, int height)
{
    m_recordWidth = width;
    m_recordHeight = height;
}

void LiveSource::activate()
{
    m_callback->stopAutoRefresh();
}

void LiveSource::setExtensionProperty(ulong selector, void *data, ulong size)
{
    if (!m_present || !m_camera || !m_camera->channel || size != 4)
        return;
    RegisterChannel::Payload payload;
    std::memcpy(payload.data(), data, 4);
    m_camera->channel->set(quint8(selector), payload);
}

void LiveSource::getExtensionProperty(ulong selector, void *data, ulong size)
{
    if (!m_present || !m_camera || !m_camera->channel || size != 4)
        return;
    RegisterChannel::Payload payload;
    std::memcpy(payload.data(), data, 4);
    if (m_camera->channel->get(quint8(selector), payload))
        std::memcpy(data, payload.data(), 4);
}
