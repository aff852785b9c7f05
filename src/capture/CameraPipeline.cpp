#include "CameraPipeline.h"

#include "CameraMode.h"
#include "CaptureLogging.h"
#include "FrameGrabber.h"
#include "PipelineBuilder.h"
#include "PipelineStates.h"
#include "RecordingFeed.h"

#include <cstring>

namespace {

// Frames waiting between the camera and the canvas; the oldest go first.
constexpr guint kCameraQueueFrames = 2;

} // namespace

CameraPipeline::CameraPipeline(PipelineStates &states, ICaptureCB *callback, QObject *parent)
    : QObject(parent)
    , m_states(states)
    , m_callback(callback)
{
}

CameraPipeline::~CameraPipeline()
{
    stop();
}

CameraPipeline::Build CameraPipeline::start(GstDevice *device, const CameraMode *mode, bool forRecording)
{
    stop();
    const QString decoderName = mode ? mode->decoderFactory() : QString();
    if (mode && mode->encoding != CameraMode::Encoding::Raw && decoderName.isEmpty()) {
        qCWarning(lcCapture) << "no decoder for" << mode->describe();
        return Build::Refused;
    }
    PipelineBuilder build("live");
    GstElement *camera = build.add(gst_device_create_element(device, "camera"), "the camera");
    GstElement *cameraCaps = build.make("capsfilter", "cameracaps");
    // A real camera's driver holds few buffers: while the decoder or the
    // canvas is busy the newest frame waits here and older ones go.
    GstElement *cameraQueue = build.make("queue", "cameraqueue");
    GstElement *decoder = decoderName.isEmpty() ? nullptr : build.make(decoderName.toUtf8().constData(), "decoder");
    // Never more than 25 frames per second reach the canvas; slower cameras
    // are not made up to it. A mode of at most 25 needs no limit, and none
    // is put in: the limit keeps a reference to the last frame, which makes
    // a camera's raw frame shared on its way to the grabber, and the grabber
    // would copy every frame before it could write into it.
    const bool limited = !mode || mode->rate() > 25.0;
    GstElement *limit = limited ? build.make("videorate", "limit") : nullptr;
    GstElement *convert = build.make("videoconvert", "convert");
    GstElement *bgrx = build.capsFilter("bgrx", "video/x-raw,format=BGRx");
    GstElementHandle grabber = FrameGrabber::create(m_callback, true, "grabber");
    GstElement *grabberElement = build.add(grabber.get(), "the grabber"); // the bin takes a reference of its own
    // The canvas shows the frame; the sink keeping one more would take
    // another of the camera's few buffers.
    GstElement *renderer = build.make("fakesink", "renderer");
    if (!build.complete()) {
        qCWarning(lcCapture) << "cannot build the camera pipeline";
        return Build::Failed;
    }
    const GstCapsHandle wanted = mode ? mode->caps() : GstCapsHandle::adopt(gst_caps_from_string("video/x-raw"));
    g_object_set(cameraCaps, "caps", wanted.get(), nullptr);
    g_object_set(cameraQueue, "leaky", 2 /* downstream: the oldest go */, "max-size-buffers", kCameraQueueFrames,
                 "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
    FrameGrabber::declareQueuedBuffers(cameraQueue, kCameraQueueFrames);
    if (limit)
        g_object_set(limit, "drop-only", TRUE, "max-rate", 25, nullptr);
    g_object_set(renderer, "sync", TRUE, "qos", TRUE, "enable-last-sample", FALSE, nullptr);
    if (!gst_element_link(camera, cameraCaps))
        return Build::Refused; // the camera says at once that it cannot give the asked mode
    // Frames above 25 per second go before they are decoded where each frame
    // stands alone (raw, JPEG); H.264 frames depend on each other and are
    // decoded first.
    std::vector<GstElement *> chain{ cameraCaps, cameraQueue };
    if (decoder && mode->encoding == CameraMode::Encoding::H264)
        chain.insert(chain.end(), { decoder, limit });
    else
        chain.insert(chain.end(), { limit, decoder });
    std::erase(chain, nullptr);
    chain.insert(chain.end(), { convert, bgrx, grabberElement, renderer });
    if (!build.link(chain))
        qCWarning(lcCapture) << "the camera pipeline is not completely linked";

    // Only a recording reads what the canvas shows from the frames.
    FrameGrabber::setPictureGoesOn(grabberElement, false);
    FrameGrabber::setFramesOpaque(grabberElement, mode && mode->arrivesOpaque(decoderName));
    FrameGrabber::setSinkKeeps(grabberElement, forRecording ? RecordingFeed::kKeptFrames : 0);
    FrameGrabber::setFrameSink(grabberElement, m_sink);
    m_pipeline = build.pipeline();
    m_grabber = std::move(grabber);
    m_forRecording = forRecording;
    m_runningSaid = false;
    m_busObserver = std::make_unique<BusObserver>(GstBusHandle::adopt(gst_element_get_bus(m_pipeline.get())),
                                                  [this](GstMessage *message) { busMessage(message); });
    m_states.change(m_pipeline, GST_STATE_PLAYING, [pipeline = m_pipeline](GstStateChangeReturn result) {
        // A camera that cannot be opened says why on the bus (busy, no
        // permission); a start that fails without a word is said there too.
        if (result != GST_STATE_CHANGE_FAILURE)
            return;
        GError *error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_FAILED, "the camera does not start");
        gst_element_post_message(pipeline.get(), gst_message_new_error(GST_OBJECT(pipeline.get()), error, nullptr));
        g_error_free(error);
    });
    qCDebug(lcCapture) << "camera pipeline asked for" << (mode ? mode->describe() : QStringLiteral("the camera's own format"));
    return Build::Asked;
}

void CameraPipeline::stop(bool deviceGone)
{
    if (!m_pipeline)
        return;
    m_busObserver.reset();
    if (deviceGone)
        FrameGrabber::detach(m_grabber.get());
    else
        FrameGrabber::setFrameSink(m_grabber.get(), nullptr);
    m_states.change(std::exchange(m_pipeline, {}), GST_STATE_NULL);
    m_grabber.reset();
}

void CameraPipeline::setFrameSink(std::shared_ptr<FrameSink> sink)
{
    m_sink = std::move(sink);
    if (m_grabber)
        FrameGrabber::setFrameSink(m_grabber.get(), m_sink);
}

// A pipeline's message, on the GUI thread: frames flow, or which side failed, and how.
void CameraPipeline::busMessage(GstMessage *message)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED) {
        GstState state = GST_STATE_NULL;
        gst_message_parse_state_changed(message, nullptr, &state, nullptr);
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_pipeline.get()) && state == GST_STATE_PLAYING && !m_runningSaid) {
            m_runningSaid = true;
            Q_EMIT running();
        }
        return;
    }
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR)
        return;
    const BusError parsed = BusError::of(message);
    const GError *error = parsed.error.get();
    const QByteArray &details = parsed.details;
    qCWarning(lcCapture) << "camera pipeline error:" << parsed.reason << details;
    bool fromCamera = false;
    for (GstObject *object = GST_MESSAGE_SRC(message); object; object = GST_OBJECT_PARENT(object))
        fromCamera = fromCamera || (GST_OBJECT_NAME(object) && std::strcmp(GST_OBJECT_NAME(object), "camera") == 0);
    Failure failure = fromCamera ? Failure::Device : Failure::Other;
    if ((error && g_error_matches(error, GST_CORE_ERROR, GST_CORE_ERROR_NEGOTIATION))
        || details.contains("not-negotiated"))
        failure = Failure::Negotiation;
    else if (error && g_error_matches(error, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY))
        failure = Failure::Busy;
    else if (error && error->domain == GST_RESOURCE_ERROR
             && (error->code == GST_RESOURCE_ERROR_NOT_AUTHORIZED
                 || ((error->code == GST_RESOURCE_ERROR_OPEN_READ_WRITE || error->code == GST_RESOURCE_ERROR_OPEN_READ)
                     && details.contains("Permission denied"))))
        failure = Failure::Denied;
    // One failure often posts several errors; the first one counts (the
    // pipeline and its observer go with it).
    stop(failure == Failure::Device);
    Q_EMIT failed(parsed.reason, failure);
}
