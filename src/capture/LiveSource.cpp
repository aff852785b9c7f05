/*
 * Implements the live camera source by wiring three parts together on the GUI thread: CameraWatch
 * decides which camera is in use and when to retry, CameraPipeline streams from it, and Recorder
 * writes files. Signals from the watch trigger builds and teardowns. Pipeline and recorder signals
 * feed back into pipelineStarted, recordingFailed and the watch's retry handling. The camera's
 * modes are chosen for the preview size, or for the recording size while a recording runs, and a
 * build falls through those modes while the camera refuses them. Starting or ending a recording
 * can therefore rebuild the camera's pipeline, while the recorder itself carries on across the
 * camera's loss.
 */
#include "LiveSource.h"

#include "CaptureLogging.h"
#include "DeviceWatch.h"
#include "FrameGrabber.h"
#include "ICaptureCB.h"
#include "JpegDecoder.h"
#include "MonotonicClock.h"
#include "Recorder.h"
#include "RegisterChannel.h"
#include "SimulatedCamera.h"

#include <QStringList>

#include <cstring>

namespace {

// The display's readings are refreshed this often, and more often while
// the camera's zoom moves.
constexpr int kReadingsMilliseconds = 2000;
// commandSent switches the readings timer between the two intervals.
constexpr int kZoomingReadingsMilliseconds = 150;

} // namespace

LiveSource::LiveSource(ICaptureCB *callback, int previewWidth, int previewHeight, int recordWidth, int recordHeight,
                       QObject *parent, std::function<qint64()> clock)
    : LiveSourceBase(parent)
    , m_callback(callback)
    , m_previewSize(previewWidth, previewHeight)
    , m_recordSize(recordWidth, recordHeight)
{
    // Elements are registered before anything can build a pipeline. JpegDecoder registers only on
    // its first call, so another LiveSource repeats nothing there.
    FrameGrabber::registerElement();
    JpegDecoder::registerElement();
    SimulatedCamera::registerIfEnabled();
    // Without an injected clock the watch uses monotonicMilliseconds.
    m_watch = std::make_unique<CameraWatch>(clock ? std::move(clock) : std::function<qint64()>(monotonicMilliseconds));
    // Pipeline and recorder share m_states. The destructor destroys both and then waits on it.
    m_pipeline = std::make_unique<CameraPipeline>(m_states, callback);
    m_recorder = std::make_unique<Recorder>(m_states);

    connect(m_watch.get(), &CameraWatch::arrived, this, &LiveSource::cameraArrived);
    connect(m_watch.get(), &CameraWatch::lost, this, &LiveSource::cameraGone);
    // A retry only builds when no pipeline stands, so a retry due while a stream runs does
    // nothing.
    connect(m_watch.get(), &CameraWatch::retryDue, this, [this] {
        if (!m_pipeline->isBuilt())
            build();
    });
    connect(m_watch.get(), &CameraWatch::noticeChanged, this, &LiveSource::noticeChanged);
    connect(m_pipeline.get(), &CameraPipeline::running, this, [this] {
        m_watch->streamRunning();
        Q_EMIT pipelineStarted(false);
    });
    connect(m_pipeline.get(), &CameraPipeline::failed, this,
            [this](const QString &, CameraPipeline::Failure failure) { streamFailed(failure); });
    connect(m_recorder.get(), &Recorder::started, this, [this] { Q_EMIT pipelineStarted(true); });
    connect(m_recorder.get(), &Recorder::finished, this, &LiveSource::recordingFinished);
    connect(m_recorder.get(), &Recorder::failed, this, [this](const QString &reason) {
        // If the recorder has already stopped by itself, the camera is brought back to the
        // preview's size before the failure is reported.
        if (!m_recorder->isRecording())
            recordingEnded();
        Q_EMIT recordingFailed(reason);
    });

    m_readingsTimer.setInterval(kReadingsMilliseconds);
    connect(&m_readingsTimer, &QTimer::timeout, this, &LiveSource::refreshReadings);
    m_readingsTimer.start();
    // An immediate check finds a camera that is already plugged in without waiting for the first
    // poll.
    m_watch->check();
}

// Closing the program during a recording still completes its file: the
// recorder waits for its end, the only wait on this thread.
LiveSource::~LiveSource()
{
    // The frame sink is cleared first, so the streaming thread stops handing frames to the
    // recorder before it is destroyed. The recorder goes before the pipeline, and waitForAll runs
    // only after both, letting their pending state changes finish.
    m_pipeline->setFrameSink(nullptr);
    m_recorder.reset();
    m_pipeline.reset();
    m_states.waitForAll();
}

void LiveSource::checkExistance()
{
    m_watch->check();
}

bool LiveSource::isRecording() const
{
    return m_recorder->isRecording();
}

bool LiveSource::isFinishing() const
{
    return m_recorder->isFinishing();
}

void LiveSource::setEndWaits(PipelineFinisher::Waits waits)
{
    m_recorder->setEndWaits(waits);
}

QString LiveSource::cameraName() const
{
    const CameraWatch::Camera *camera = m_watch->camera();
    return camera ? camera->name : QString();
}

QString LiveSource::cameraProvider() const
{
    const CameraWatch::Camera *camera = m_watch->camera();
    return camera ? DeviceWatch::providerOf(camera->device.get()) : QString();
}

std::optional<CameraMode> LiveSource::currentMode() const
{
    const CameraWatch::Camera *camera = m_watch->camera();
    if (!m_pipeline->isBuilt() || !camera || !camera->mode())
        return std::nullopt;
    return *camera->mode();
}

void LiveSource::setPreferredCamera(const QString &name)
{
    // A false answer from the watch leaves the running pipeline and the recording untouched.
    if (!m_watch->setPreferredCamera(name))
        return;
    // The camera in use went: a recording goes on, and takes the chosen
    // camera's picture once it is there.
    cameraGone();
    // The check after the teardown picks up the newly chosen camera.
    m_watch->check();
}

void LiveSource::setPreferredMicrophone(const QString &name)
{
    m_watch->setPreferredMicrophone(name);
}

void LiveSource::cameraArrived()
{
    Q_EMIT cameraPresenceChanged(true);
    build();
    refreshReadings();
}

// The camera left (unplugged, or another one chosen): its pipeline goes, a
// recording goes on with the still picture.
void LiveSource::cameraGone()
{
    m_pipeline->stop(true);
    m_recorder->cameraAway();
    Q_EMIT cameraPresenceChanged(false);
    refreshReadings();
}

void LiveSource::chooseModes()
{
    CameraWatch::Camera *camera = m_watch->camera();
    const QSize asked = m_recorder->isRecording() ? m_recordSize : m_previewSize;
    // Modes are chosen again only when the asked size changes. At the same size modeIndex keeps
    // the position that the fallbacks in build and streamFailed advanced it to.
    if (!camera || camera->modesFor == asked)
        return;
    const GstCapsHandle offered = GstCapsHandle::adopt(gst_device_get_caps(camera->device.get()));
    camera->modes = CameraMode::choose(offered.get(), asked);
    // A new list always starts at its first choice.
    camera->modeIndex = 0;
    camera->modesFor = asked;
    QStringList described;
    for (const CameraMode &mode : camera->modes)
        described.append(mode.describe());
    qCDebug(lcCapture) << "modes for" << asked << ":" << described;
}

bool LiveSource::build()
{
    CameraWatch::Camera *camera = m_watch->camera();
    if (!camera)
        return false;
    chooseModes();
    // Each refusal of a mode moves on to the next choice. The loop ends with true when start asked
    // for a stream, false for any other result, and a refusal without a mode also tells the watch
    // that no format can be shown.
    for (;;) {
        const CameraMode *mode = camera->mode();
        const CameraPipeline::Build result = m_pipeline->start(camera->device.get(), mode, m_recorder->isRecording());
        if (result == CameraPipeline::Build::Refused && mode) {
            // Refused at once: the next choice, never nothing.
            qCDebug(lcCapture) << "the camera refuses" << mode->describe();
            ++camera->modeIndex;
            continue;
        }
        if (result == CameraPipeline::Build::Refused)
            m_watch->noShowableFormat();
        return result == CameraPipeline::Build::Asked;
    }
}

void LiveSource::streamFailed(CameraPipeline::Failure failure)
{
    // Any stream failure switches the recording, if there is one, to its still picture.
    m_recorder->cameraAway();
    CameraWatch::Camera *camera = m_watch->camera();
    if (!camera)
        return;
    if (failure == CameraPipeline::Failure::Negotiation) {
        // The camera refused the asked mode once streaming: the next choice,
        // until even its own format failed (then building again would only
        // fail again, at once and for ever).
        if (camera->modeIndex >= camera->modes.size()) {
            m_watch->noShowableFormat();
            return;
        }
        ++camera->modeIndex;
        build();
        return;
    }
    // Other failures go to the watch, which times the retries.
    m_watch->streamFailed(failure);
}

bool LiveSource::startRecording(const QString &filePath)
{
    CameraWatch::Camera *camera = m_watch->camera();
    if (!camera)
        return false;
    // A running recording is completed first, index and all.
    if (m_recorder->isRecording()) {
        // The sink is cleared before the old recording stops, so no frame reaches a recorder that
        // is finishing.
        m_pipeline->setFrameSink(nullptr);
        m_recorder->stop();
    }
    // The file's pictures have the size the camera gives for the recording.
    const GstCapsHandle offered = GstCapsHandle::adopt(gst_device_get_caps(camera->device.get()));
    const std::vector<CameraMode> modes = CameraMode::choose(offered.get(), m_recordSize);
    Recorder::Settings settings;
    settings.file = filePath;
    settings.format = m_recordFormat;
    // The recording's size is the first mode CameraMode::choose gives for m_recordSize, or
    // m_recordSize itself when it gives none.
    settings.size = modes.empty() ? m_recordSize : modes.front().size;
    settings.microphone = m_watch->findMicrophone();
    if (!m_recorder->start(settings)) {
        // A recording that cannot start puts the camera back to the preview's size if needed.
        recordingEnded();
        return false;
    }
    // The camera streams at the recording's size, with buffers set aside
    // for the recording's feed.
    m_pipeline->setFrameSink(m_recorder->frames());
    // A rebuild is needed when no pipeline stands, when the one standing was built for the
    // preview, or when the modes were chosen for another size.
    if (!m_pipeline->isBuilt() || !m_pipeline->isForRecording() || camera->modesFor != m_recordSize)
        build();
    if (!m_pipeline->isBuilt())
        m_recorder->cameraAway();
    return true;
}

void LiveSource::stopRecording()
{
    if (!m_recorder->isRecording())
        return;
    m_pipeline->setFrameSink(nullptr);
    m_recorder->stop();
    recordingEnded();
}

void LiveSource::recordingEnded()
{
    m_pipeline->setFrameSink(nullptr);
    const CameraWatch::Camera *camera = m_watch->camera();
    // A rebuild happens only when a pipeline stands and its modes were chosen for a size other
    // than the preview's.
    if (camera && m_pipeline->isBuilt() && camera->modesFor != m_previewSize)
        build();
}

void LiveSource::setResolution(int width, int height)
{
    // The same size returns at once, and a running recording keeps going.
    if (QSize(width, height) == m_previewSize)
        return;
    if (m_recorder->isRecording()) {
        // A running recording stops before the rebuild. recordingEnded is not called here because
        // the build below runs anyway.
        m_pipeline->setFrameSink(nullptr);
        m_recorder->stop();
    }
    m_previewSize = QSize(width, height);
    build();
}

void LiveSource::setRecordingResolution(int width, int height)
{
    // Only stored; the next startRecording reads it.
    m_recordSize = QSize(width, height);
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
    const CameraWatch::Camera *camera = m_watch->camera();
    return camera && camera->extensionUnit;
}

ControlChannel *LiveSource::standardControls()
{
    const CameraWatch::Camera *camera = m_watch->camera();
    return camera ? camera->controls.get() : nullptr;
}

void LiveSource::commandSent()
{
    refreshReadings();
    // While the camera's zoom moves, the display follows it closely.
    m_readingsTimer.setInterval(zooming() ? kZoomingReadingsMilliseconds : kReadingsMilliseconds);
}

void LiveSource::setExtensionProperty(ulong selector, void *data, ulong size)
{
    const CameraWatch::Camera *camera = m_watch->camera();
    // Only 4-byte payloads pass. Any other size, or a camera without a register channel, is
    // ignored without error, and the selector is cut to 8 bits.
    if (!camera || !camera->channel || size != 4)
        return;
    RegisterChannel::Payload payload;
    std::memcpy(payload.data(), data, 4);
    camera->channel->set(quint8(selector), payload);
}

void LiveSource::getExtensionProperty(ulong selector, void *data, ulong size)
{
    const CameraWatch::Camera *camera = m_watch->camera();
    if (!camera || !camera->channel || size != 4)
        return;
    RegisterChannel::Payload payload;
    // The payload starts as the caller's bytes and is copied back only when the read succeeds, so
    // a failed read leaves the caller's buffer as it was.
    std::memcpy(payload.data(), data, 4);
    if (camera->channel->get(quint8(selector), payload))
        std::memcpy(data, payload.data(), 4);
}
