#include "LiveSource.h"

#include "CaptureLogging.h"
#include "DeviceSearch.h"
#include "DeviceWatch.h"
#include "FrameGrabber.h"
#include "ICaptureCB.h"
#include "JpegDecoder.h"
#include "RecordingFormat.h"
#include "RegisterChannel.h"
#include "SimulatedCamera.h"
#include "UvcExtensionUnit.h"
#include "V4l2Controls.h"

#include "MonotonicClock.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <malloc.h>
#include <unistd.h>
#include <vector>

struct LiveSource::Camera
{
    GstDeviceHandle device;
    QString name;
    QString path;
    std::unique_ptr<RegisterChannel> channel;
    std::unique_ptr<ControlChannel> controls;
    bool extensionUnit = false;
    bool simulated = false;
    // The modes to try for the size they were chosen for, best first, and
    // the one in use; past the end the camera keeps its own format.
    QSize modesFor;
    std::vector<CameraMode> modes;
    size_t modeIndex = 0;
};

namespace {

constexpr int kPollMilliseconds = 500;
// A camera is taken into use when it was first seen more than this long ago.
constexpr qint64 kSettleMilliseconds = 2000;
constexpr GstClockTime kStartWait = 10 * GST_SECOND;
// Frames waiting between the camera and the canvas; the oldest go first.
constexpr guint kCameraQueueFrames = 2;
// Frames waiting for the recording's encoder.
constexpr guint kEncodeQueueFrames = 10;
// The display's readings are refreshed this often, and more often while
// the camera's zoom moves.
constexpr int kReadingsMilliseconds = 2000;
constexpr int kZoomingReadingsMilliseconds = 150;
// A stream that ran this long before it failed starts the pauses afresh.
constexpr qint64 kHealthyRunMilliseconds = 60000;

DeviceSearch::Device describe(GstDevice *device)
{
    const GStringOwner name(gst_device_get_display_name(device));
    const GstStructureOwner properties(gst_device_get_properties(device));
    return DeviceSearch::deviceOf(QString::fromUtf8(name.get()), properties.get());
}

bool isSimulated(GstDevice *device)
{
    const GstStructureOwner properties(gst_device_get_properties(device));
    gboolean simulated = FALSE;
    return properties && gst_structure_get_boolean(properties.get(), SimulatedCamera::kSimulatedProperty, &simulated)
            && simulated;
}

// A camera node that exists but may not be opened (the user is not in its
// group); empty when there is none. The V4L2 device provider does not list
// such a camera at all.
QString deniedCameraNode()
{
    const QDir dev(QStringLiteral("/dev"));
    for (const QString &node : dev.entryList({ QStringLiteral("video*") }, QDir::System)) {
        const QByteArray path = QFile::encodeName(dev.filePath(node));
        if (::access(path.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM))
            return dev.filePath(node);
    }
    return QString();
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
    JpegDecoder::registerElement();
    SimulatedCamera::registerIfEnabled();
    m_started = m_clock();
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_present && !m_pipeline)
            build(m_recording);
    });
    m_readingsTimer.setInterval(kReadingsMilliseconds);
    connect(&m_readingsTimer, &QTimer::timeout, this, &LiveSource::refreshReadings);
    m_readingsTimer.start();
    startMonitor();
    checkExistance();
    connect(&m_pollTimer, &QTimer::timeout, this, &LiveSource::checkExistance);
    m_pollTimer.setInterval(kPollMilliseconds);
    m_pollTimer.start();
}

// Closing the program during a recording still completes its file: the
// only wait for a recording's end on this thread.
LiveSource::~LiveSource()
{
    if (m_recording)
        finishRecording(false);
    teardown();
    m_finisher.waitForAll();
}

// One watch for cameras and microphones, for the source's whole life: an
// arrival, a removal or a change runs the poll at once.
void LiveSource::startMonitor()
{
    m_devices = std::make_unique<DeviceWatch>(nullptr, m_clock);
    connect(m_devices.get(), &DeviceWatch::changed, this, &LiveSource::checkExistance);
}

std::vector<GstDeviceHandle> LiveSource::devices(const char *deviceClass)
{
    std::vector<GstDeviceHandle> listed = m_devices->devices(deviceClass);
    // A node the V4L2 provider lists is taken from it (opened directly, as
    // every other camera is); another provider's entry for it goes.
    const auto fromV4l2 = [](const GstDeviceHandle &device) {
        return DeviceWatch::providerOf(device.get()) == QLatin1String("v4l2deviceprovider");
    };
    QStringList v4l2Paths;
    for (const GstDeviceHandle &device : listed)
        if (fromV4l2(device))
            v4l2Paths.append(describe(device.get()).path);
    std::erase_if(listed, [&](const GstDeviceHandle &device) {
        if (fromV4l2(device))
            return false;
        const QString path = describe(device.get()).path;
        return !path.isEmpty() && v4l2Paths.contains(path);
    });
    return listed;
}

QString LiveSource::cameraProvider() const
{
    return m_present && m_camera ? DeviceWatch::providerOf(m_camera->device.get()) : QString();
}

QStringList LiveSource::cameraNames()
{
    QStringList names;
    for (const GstDeviceHandle &device : devices("Video/Source"))
        names.append(describe(device.get()).name);
    return names;
}

QStringList LiveSource::microphoneNames()
{
    QStringList names;
    for (const GstDeviceHandle &device : devices("Audio/Source"))
        names.append(describe(device.get()).name);
    return names;
}

const QString &LiveSource::noMicrophone()
{
    static const QString none = QStringLiteral("<none>");
    return none;
}

void LiveSource::setPreferredCamera(const QString &name)
{
    if (name == m_preferredCamera)
        return;
    m_preferredCamera = name;
    // Another camera is chosen: the one in use goes. Back to automatic, the
    // camera in use stays.
    if (m_camera && !name.isEmpty() && m_camera->name != name) {
        if (m_recording)
            finishRecording(false);
        releaseCamera();
        checkExistance();
    }
}

void LiveSource::setPreferredMicrophone(const QString &name)
{
    m_preferredMicrophone = name;
}

QString LiveSource::cameraName() const
{
    return m_present && m_camera ? m_camera->name : QString();
}

std::optional<CameraMode> LiveSource::currentMode() const
{
    if (!m_pipeline || !m_camera || m_camera->modeIndex >= m_camera->modes.size())
        return std::nullopt;
    return m_camera->modes[m_camera->modeIndex];
}

bool LiveSource::findCamera()
{
    m_camera.reset();
    m_deniedPath.clear();
    std::vector<GstDeviceHandle> cameras = devices("Video/Source");
    QList<DeviceSearch::Device> listed;
    for (const GstDeviceHandle &device : cameras)
        listed.append(describe(device.get()));
    auto camera = std::make_unique<Camera>();
    const int index = DeviceSearch::search(
            DeviceSearch::Category::Camera, listed,
            [&](int i) {
                // The camera must have a node it may open read-write: its
                // register channel.
                const QString &path = listed.at(i).path;
                camera->simulated = isSimulated(cameras[size_t(i)].get());
                if (camera->simulated) {
                    if (SimulatedCamera::isDenied()) {
                        m_deniedPath = path;
                        return false;
                    }
                    camera->extensionUnit = SimulatedCamera::currentProfile().extensionUnit;
                    camera->channel = std::make_unique<SimulatedCamera::Channel>(SimulatedCamera::RegisterBank::shared());
                    return true;
                }
                std::unique_ptr<UvcExtensionUnit> unit = path.isEmpty() ? nullptr : UvcExtensionUnit::open(path);
                if (!unit) {
                    if (!path.isEmpty() && (errno == EACCES || errno == EPERM))
                        m_deniedPath = path;
                    return false;
                }
                camera->extensionUnit = unit->unit().has_value();
                camera->channel = std::move(unit);
                return true;
            },
            m_preferredCamera);
    if (index < 0)
        return false;
    camera->device = cameras[size_t(index)];
    camera->name = listed.at(index).name;
    camera->path = listed.at(index).path;
    m_camera = std::move(camera);
    return true;
}

GstDeviceHandle LiveSource::findMicrophone()
{
    if (m_preferredMicrophone == noMicrophone())
        return GstDeviceHandle();
    std::vector<GstDeviceHandle> microphones = devices("Audio/Source");
    QList<DeviceSearch::Device> listed;
    for (const GstDeviceHandle &device : microphones)
        listed.append(describe(device.get()));
    const int index = DeviceSearch::search(DeviceSearch::Category::Microphone, listed, [](int) { return true; },
                                           m_preferredMicrophone);
    return index < 0 ? GstDeviceHandle() : microphones[size_t(index)];
}

void LiveSource::checkExistance()
{
    if (m_present) {
        if (!stillListed())
            cameraLost();
        return;
    }
    const qint64 now = m_clock();
    if (!findCamera()) {
        // Nothing to show: say why once the camera had time to appear.
        if (now - m_started >= kNoCameraMilliseconds) {
            if (m_deniedPath.isEmpty())
                m_deniedPath = deniedCameraNode();
            setNotice(m_deniedPath.isEmpty() ? tr("No camera") : deniedNotice(m_deniedPath));
        }
        return;
    }
    if (m_firstSeen && now - *m_firstSeen > kSettleMilliseconds) {
        // The standard controls are opened once, for the camera taken into use.
        m_camera->controls = m_camera->simulated ? SimulatedCamera::standardControls() : V4l2Controls::open(m_camera->path);
        m_present = true;
        m_streamFailures = 0;
        Q_EMIT cameraPresenceChanged(true);
        build(false);
        refreshReadings();
        return;
    }
    m_camera.reset();
    if (!m_firstSeen)
        m_firstSeen = now;
}

// The camera in use is still listed as the same device: the same object where
// the monitor keeps the list (a camera pulled and plugged back in is another
// one), the same node and name where the devices are probed each time.
bool LiveSource::stillListed()
{
    if (!m_camera)
        return false;
    for (const GstDeviceHandle &device : devices("Video/Source")) {
        if (m_devices->monitoring()) {
            if (device.get() == m_camera->device.get())
                return true;
            continue;
        }
        const DeviceSearch::Device described = describe(device.get());
        if (described.name == m_camera->name && described.path == m_camera->path)
            return true;
    }
    return false;
}

// The camera left the device list: its pipeline goes, a recording is
// completed with what came before, and the camera must settle again when it
// is back.
void LiveSource::cameraLost()
{
    if (m_recording)
        finishRecording(true, tr("The camera was disconnected."));
    releaseCamera();
    setNotice(tr("No camera"));
}

void LiveSource::releaseCamera()
{
    teardown();
    m_retryTimer.stop();
    const bool wasPresent = m_present;
    m_present = false;
    m_camera.reset();
    m_firstSeen.reset();
    if (wasPresent)
        Q_EMIT cameraPresenceChanged(false);
    refreshReadings();
}

QString LiveSource::noFormatNotice()
{
    return tr("The camera sends its picture in no format this program can show.");
}

QString LiveSource::deniedNotice(const QString &path)
{
    return tr("The camera %1 may not be opened: permission denied. Add your user to the \"video\" group (sudo "
              "usermod -aG video $USER), then log out and in again.")
            .arg(path);
}

void LiveSource::setNotice(const QString &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    if (!notice.isEmpty())
        qCInfo(lcCapture) << "live view:" << notice;
    Q_EMIT noticeChanged(notice);
}

bool LiveSource::build(bool record)
{
    if (!m_present || !m_camera)
        return false;
    // The camera is still held by a recording being ended: built once it is free.
    if (m_finishing > 0) {
        m_buildWhenFree = true;
        return true;
    }
    const QSize asked = record ? QSize(m_recordWidth, m_recordHeight) : QSize(m_previewWidth, m_previewHeight);
    if (m_camera->modesFor != asked) {
        const GstCapsHandle offered = GstCapsHandle::adopt(gst_device_get_caps(m_camera->device.get()));
        m_camera->modes = CameraMode::choose(offered.get(), asked);
        m_camera->modeIndex = 0;
        m_camera->modesFor = asked;
        QStringList described;
        for (const CameraMode &mode : m_camera->modes)
            described.append(mode.describe());
        qCDebug(lcCapture) << "modes for" << asked << ":" << described;
    }
    for (;;) {
        const CameraMode *mode =
                m_camera->modeIndex < m_camera->modes.size() ? &m_camera->modes[m_camera->modeIndex] : nullptr;
        const BuildResult result = buildWith(mode, record);
        if (result == BuildResult::Refused && mode) {
            // Refused at once: the next choice, never nothing.
            qCDebug(lcCapture) << "the camera refuses" << mode->describe();
            ++m_camera->modeIndex;
            continue;
        }
        if (result == BuildResult::Refused)
            setNotice(noFormatNotice());
        return result == BuildResult::Running;
    }
}

LiveSource::BuildResult LiveSource::buildWith(const CameraMode *mode, bool record)
{
    const QString decoderName = mode ? mode->decoderFactory() : QString();
    if (mode && mode->encoding != CameraMode::Encoding::Raw && decoderName.isEmpty()) {
        qCWarning(lcCapture) << "no decoder for" << mode->describe();
        return BuildResult::Refused;
    }

    m_pipeline = GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new("live"))));
    GstBin *bin = GST_BIN(m_pipeline.get());
    GstElement *camera = gst_device_create_element(m_camera->device.get(), "camera");
    GstElement *cameraCaps = makeElement("capsfilter", "cameracaps");
    // A real camera's driver holds few buffers: while the decoder or the
    // canvas is busy the newest frame waits here and older ones go.
    GstElement *cameraQueue = makeElement("queue", "cameraqueue");
    GstElement *decoder = decoderName.isEmpty() ? nullptr : makeElement(decoderName.toUtf8().constData(), "decoder");
    // Never more than 25 frames per second reach the canvas; slower cameras
    // are not made up to it. A mode of at most 25 needs no limit, and none
    // is put in: the limit keeps a reference to the last frame, which makes
    // a camera's raw frame shared on its way to the grabber, and the grabber
    // would copy every frame before it could write into it.
    const bool limited = !mode || mode->rate() > 25.0;
    GstElement *limit = limited ? makeElement("videorate", "limit") : nullptr;
    GstElement *convert = makeElement("videoconvert", "convert");
    GstElement *bgrx = makeElement("capsfilter", "bgrx");
    GstElementHandle grabber = FrameGrabber::create(m_callback, true, "grabber");
    if (!camera || !cameraCaps || !cameraQueue || (!decoderName.isEmpty() && !decoder) || (limited && !limit)
        || !convert || !bgrx || !grabber) {
        qCWarning(lcCapture) << "cannot build the camera pipeline";
        for (GstElement *element : { camera, cameraCaps, cameraQueue, decoder, limit, convert, bgrx })
            discard(element);
        m_pipeline.reset();
        return BuildResult::Failed;
    }
    GstCapsHandle wanted = mode ? mode->caps() : GstCapsHandle::adopt(gst_caps_from_string("video/x-raw"));
    g_object_set(cameraCaps, "caps", wanted.get(), nullptr);
    g_object_set(cameraQueue, "leaky", 2 /* downstream: the oldest go */, "max-size-buffers", kCameraQueueFrames,
                 "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
    FrameGrabber::declareQueuedBuffers(cameraQueue, kCameraQueueFrames);
    if (limit)
        g_object_set(limit, "drop-only", TRUE, "max-rate", 25, nullptr);
    GstCapsHandle bgrxCaps = GstCapsHandle::adopt(gst_caps_from_string("video/x-raw,format=BGRx"));
    g_object_set(bgrx, "caps", bgrxCaps.get(), nullptr);
    gst_bin_add_many(bin, camera, cameraCaps, cameraQueue, convert, bgrx, grabber.get(), nullptr);
    for (GstElement *optional : { limit, decoder })
        if (optional)
            gst_bin_add(bin, optional);
    m_sources.push_back(GstElementHandle::addRef(camera));
    if (!gst_element_link(camera, cameraCaps)) {
        // The camera says at once that it cannot give the asked mode.
        m_sources.clear();
        m_pipeline.reset();
        return BuildResult::Refused;
    }
    // Frames above 25 per second go before they are decoded where each frame
    // stands alone (raw, JPEG); H.264 frames depend on each other and are
    // decoded first.
    bool linked = gst_element_link(cameraCaps, cameraQueue);
    std::vector<GstElement *> chain{ cameraQueue };
    if (decoder && mode->encoding == CameraMode::Encoding::H264)
        chain.insert(chain.end(), { decoder, limit });
    else
        chain.insert(chain.end(), { limit, decoder });
    chain.push_back(convert);
    std::erase(chain, nullptr);
    for (size_t i = 1; i < chain.size(); ++i)
        linked = linked && gst_element_link(chain[i - 1], chain[i]);
    linked = linked && gst_element_link_many(convert, bgrx, grabber.get(), nullptr);

    m_hasAudio = false;
    // Only a recording reads what the canvas shows from the frames.
    FrameGrabber::setPictureGoesOn(grabber.get(), record);
    FrameGrabber::setFramesOpaque(grabber.get(), mode && mode->arrivesOpaque(decoderName));
    if (!record) {
        GstElement *renderer = makeElement("fakesink", "renderer");
        if (renderer) {
            // The canvas shows the frame; the sink keeping one more would
            // take another of the camera's few buffers.
            g_object_set(renderer, "sync", TRUE, "qos", TRUE, "enable-last-sample", FALSE, nullptr);
            gst_bin_add(bin, renderer);
            linked = linked && gst_element_link(grabber.get(), renderer);
        }
    } else {
        // What the canvas wrote back is encoded at a constant 25 frames per
        // second in the chosen format, with sound when there is a microphone.
        GstElement *queue = makeElement("queue", "encodequeue");
        GstElement *rate = makeElement("videorate", "rate");
        GstElement *rateCaps = makeElement("capsfilter", "ratecaps");
        GstElement *encodeConvert = makeElement("videoconvert", "encodeconvert");
        RecordingFormats::Elements format = RecordingFormats::make(m_recordFormat);
        GstElement *mux = format.mux;
        GstElement *file = makeElement("filesink", "file");
        std::vector<GstElement *> pictures{ grabber.get(), queue, rate, rateCaps, encodeConvert };
        pictures.insert(pictures.end(), format.pictures.begin(), format.pictures.end());
        pictures.insert(pictures.end(), { mux, file });
        for (size_t i = 1; i < pictures.size(); ++i)
            if (pictures[i])
                gst_bin_add(bin, pictures[i]);
        if (queue) {
            g_object_set(queue, "max-size-buffers", kEncodeQueueFrames, "max-size-bytes", 0u, "max-size-time",
                         guint64(0), nullptr);
            FrameGrabber::declareQueuedBuffers(queue, kEncodeQueueFrames);
        }
        if (rateCaps) {
            GstCapsHandle rateFixed = GstCapsHandle::adopt(gst_caps_from_string("video/x-raw,framerate=25/1"));
            g_object_set(rateCaps, "caps", rateFixed.get(), nullptr);
        }
        if (file)
            g_object_set(file, "location", m_recordFile.toUtf8().constData(), nullptr);
        const bool complete = std::find(pictures.begin(), pictures.end(), nullptr) == pictures.end();
        for (size_t i = 1; i < pictures.size(); ++i)
            linked = linked && complete && gst_element_link(pictures[i - 1], pictures[i]);

        // The sound: microphone, conversion, the format's own elements, a queue.
        const bool soundComplete = std::find(format.sound.begin(), format.sound.end(), nullptr) == format.sound.end();
        GstDeviceHandle microphone = soundComplete && mux ? findMicrophone() : GstDeviceHandle();
        std::vector<GstElement *> sound;
        if (microphone)
            sound = { gst_device_create_element(microphone.get(), "microphone"),
                      makeElement("audioconvert", "audioconvert"), makeElement("audioresample", "audioresample") };
        sound.insert(sound.end(), format.sound.begin(), format.sound.end());
        if (microphone)
            sound.push_back(makeElement("queue", "audioqueue"));
        if (microphone && std::find(sound.begin(), sound.end(), nullptr) == sound.end()) {
            for (GstElement *element : sound)
                gst_bin_add(bin, element);
            m_sources.push_back(GstElementHandle::addRef(sound.front()));
            sound.push_back(mux);
            m_hasAudio = true;
            for (size_t i = 1; i < sound.size(); ++i)
                m_hasAudio = m_hasAudio && gst_element_link(sound[i - 1], sound[i]);
        } else {
            for (GstElement *unused : sound)
                discard(unused);
        }
    }
    if (!linked)
        qCWarning(lcCapture) << "the camera pipeline is not completely linked";

    m_busObserver = std::make_unique<BusObserver>(GstBusHandle::adopt(gst_element_get_bus(m_pipeline.get())),
                                                  [this](GstMessage *message) { busMessage(message); });
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The error on the bus says why (a busy camera, no permission).
        qCWarning(lcCapture) << "the camera pipeline does not start";
        return BuildResult::Failed;
    }
    if (record) {
        // A recording counts once it really runs.
        GstState state = GST_STATE_NULL;
        if (gst_element_get_state(m_pipeline.get(), &state, nullptr, kStartWait) == GST_STATE_CHANGE_FAILURE
            || state != GST_STATE_PLAYING || !linked)
            return BuildResult::Failed;
    }
    qCDebug(lcCapture) << "camera pipeline runs:" << (mode ? mode->describe() : QStringLiteral("the camera's own format"));
    m_pipelineSince = m_clock();
    setNotice(QString());
    Q_EMIT pipelineStarted(record);
    return BuildResult::Running;
}

void LiveSource::teardown()
{
    if (!m_pipeline)
        return;
    m_busObserver.reset();
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    m_sources.clear();
    m_pipeline.reset();
    m_recording = false;
    // The frames of a 1080p pipeline are freed into the heaps of its
    // streaming threads, where the C library would keep them: they go back
    // to the system, so that a day of recordings does not grow the program.
    malloc_trim(0);
}

void LiveSource::finishRecording(bool deviceFailed, const QString &failure)
{
    m_recording = false;
    ++m_finishing;
    auto gone = [this, file = m_recordFile, failure](bool) {
        QMetaObject::invokeMethod(
                this, [this, file, failure] { recordingPipelineGone(file, failure); }, Qt::QueuedConnection);
    };
    if (!m_pipeline) {
        // A recording still waiting for the camera: nothing was written.
        gone(true);
        return;
    }
    // The frames still on their way from a vanished camera are older than
    // the picture that now says so: none of them reaches the view.
    if (deviceFailed) {
        if (GstElement *grabber = gst_bin_get_by_name(GST_BIN(m_pipeline.get()), "grabber")) {
            FrameGrabber::detach(grabber);
            gst_object_unref(grabber);
        }
    }
    // While frames still leave the encoders' queues and data reaches the
    // file, the end is on its way.
    std::vector<GstPadHandle> progress;
    for (const auto &[element, pad] : { std::pair("encodequeue", "src"), std::pair("audioqueue", "src"), std::pair("file", "sink") }) {
        if (GstElement *found = gst_bin_get_by_name(GST_BIN(m_pipeline.get()), element)) {
            if (GstPad *probed = gst_element_get_static_pad(found, pad))
                progress.push_back(GstPadHandle::adopt(probed));
            gst_object_unref(found);
        }
    }
    // The finisher reads the end from the bus itself.
    m_busObserver.reset();
    m_finisher.finish({ std::move(m_pipeline), std::exchange(m_sources, {}), deviceFailed, std::move(progress),
                        std::move(gone) });
}

void LiveSource::recordingPipelineGone(const QString &file, const QString &failure)
{
    --m_finishing;
    Q_EMIT recordingFinished(file);
    if (!failure.isEmpty())
        Q_EMIT recordingFailed(failure);
    if (m_finishing > 0 || !std::exchange(m_buildWhenFree, false) || !m_present || !m_camera || m_pipeline)
        return;
    // What was asked while the camera was held: a recording, or the picture.
    if (build(m_recording) || !m_recording)
        return;
    m_recording = false;
    build(false);
    Q_EMIT recordingFailed(tr("The camera could not start the recording."));
}

// A pipeline's error, on the GUI thread: which side failed, and how.
void LiveSource::busMessage(GstMessage *message)
{
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR)
        return;
    GError *rawError = nullptr;
    gchar *rawDebug = nullptr;
    gst_message_parse_error(message, &rawError, &rawDebug);
    const GErrorOwner error(rawError);
    const GStringOwner debug(rawDebug);
    const QString reason = QString::fromUtf8(error ? error->message : "unknown error");
    const QByteArray details = debug ? QByteArray(debug.get()) : QByteArray();
    qCWarning(lcCapture) << "camera pipeline error:" << reason << details;
    // Did a capture device fail (the file can still be completed), or the
    // writing side (it cannot)?
    bool fromDevice = false;
    bool fromCamera = false;
    for (GstObject *object = GST_MESSAGE_SRC(message); object; object = GST_OBJECT_PARENT(object)) {
        const gchar *name = GST_OBJECT_NAME(object);
        fromCamera = fromCamera || (name && std::strcmp(name, "camera") == 0);
        fromDevice = fromDevice || fromCamera || (name && std::strcmp(name, "microphone") == 0);
    }
    Failure failure = fromDevice ? Failure::Device : Failure::Writer;
    if ((error && g_error_matches(error.get(), GST_CORE_ERROR, GST_CORE_ERROR_NEGOTIATION))
        || details.contains("not-negotiated"))
        failure = Failure::Negotiation;
    else if (error && g_error_matches(error.get(), GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY))
        failure = Failure::Busy;
    else if (error && error->domain == GST_RESOURCE_ERROR
             && (error->code == GST_RESOURCE_ERROR_NOT_AUTHORIZED
                 || ((error->code == GST_RESOURCE_ERROR_OPEN_READ_WRITE || error->code == GST_RESOURCE_ERROR_OPEN_READ)
                     && details.contains("Permission denied"))))
        failure = Failure::Denied;
    // A camera pulled out during a recording fails its stream before it
    // leaves the device list: the user is told in words of the camera.
    handleBusError(fromCamera && failure == Failure::Device
                           ? tr("The camera stopped sending pictures (was it disconnected?).")
                           : reason,
                   failure, fromDevice);
}

void LiveSource::handleBusError(const QString &reason, Failure failure, bool fromDevice)
{
    // One failure often posts several errors; the first one counts (the
    // pipeline and its observer go with it).
    if (!m_present || !m_camera || !m_pipeline)
        return;
    const bool wasRecording = m_recording;
    // After a device failure the file is completed with what came before;
    // when writing failed there is nothing to wait for.
    if (wasRecording && fromDevice)
        finishRecording(true, reason);
    teardown();
    if (wasRecording && !fromDevice)
        Q_EMIT recordingFailed(reason);
    switch (failure) {
    case Failure::Negotiation:
        // The camera refused the asked mode once streaming: the next choice,
        // until even its own format failed (then building again would only
        // fail again, at once and for ever).
        if (m_camera->modeIndex >= m_camera->modes.size()) {
            setNotice(noFormatNotice());
            break;
        }
        ++m_camera->modeIndex;
        build(false);
        break;
    case Failure::Busy:
        setNotice(tr("The camera is in use by another program."));
        retryLater(kRetryMilliseconds);
        break;
    case Failure::Denied:
        setNotice(deniedNotice(m_camera->path));
        retryLater(kRetryMilliseconds);
        break;
    case Failure::Device:
    case Failure::Writer:
        if (wasRecording && failure == Failure::Writer) {
            // The camera is fine: back to the picture at once.
            build(false);
            break;
        }
        // The camera is still listed but its stream stopped: try again,
        // waiting longer each time (1, 2, 4 ... 30 s).
        if (m_clock() - m_pipelineSince > kHealthyRunMilliseconds)
            m_streamFailures = 0;
        const int seconds = std::min(kLongestRetrySeconds, 1 << std::min(m_streamFailures, 5));
        ++m_streamFailures;
        setNotice(tr("The camera stopped sending pictures. Trying again in %n second(s).", nullptr, seconds));
        retryLater(seconds * 1000);
        break;
    }
}

void LiveSource::retryLater(int milliseconds)
{
    m_retryTimer.start(milliseconds);
}

bool LiveSource::startRecording(const QString &filePath)
{
    if (!m_present)
        return false;
    // A running recording is completed first, index and all.
    if (m_recording)
        finishRecording(false);
    teardown();
    m_retryTimer.stop();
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
        finishRecording(false);
    teardown();
    build(false);
}

void LiveSource::setResolution(int width, int height)
{
    if (width == m_previewWidth && height == m_previewHeight)
        return;
    if (m_present) {
        if (m_recording)
            finishRecording(false);
        teardown();
    }
    m_previewWidth = width;
    m_previewHeight = height;
    build(false);
}

void LiveSource::setRecordingResolution(int width, int height)
{
    m_recordWidth = width;
    m_recordHeight = height;
}

void LiveSource::setRecordingFormat(RecordingFormat format)
{
    m_recordFormat = format;
}

void LiveSource::activate()
{
    m_callback->stopAutoRefresh();
}

bool LiveSource::hasExtensionUnit() const
{
    return m_camera && m_camera->extensionUnit;
}

ControlChannel *LiveSource::standardControls()
{
    return m_present && m_camera ? m_camera->controls.get() : nullptr;
}

void LiveSource::commandSent()
{
    refreshReadings();
    // While the camera's zoom moves, the display follows it closely.
    m_readingsTimer.setInterval(zooming() ? kZoomingReadingsMilliseconds : kReadingsMilliseconds);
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
