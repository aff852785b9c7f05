/*
 * Records the feed's pictures, and a microphone's sound when one is given, into a file. The
 * pipeline runs from an appsrc fed by a RecordingFeed, through scaling to the asked size and the
 * format's encoders and muxer, to a file sink. Starting and abandoning go through the shared
 * PipelineStates queue. An orderly stop hands the pipeline to the PipelineFinisher, whose
 * end-of-stream completes the file, and finished is emitted on this object's thread afterwards.
 * Bus messages decide the outcome: the first PLAYING emits started, a microphone error stops with
 * what was written, and any other error abandons the recording.
 */
#include "Recorder.h"

#include "CaptureLogging.h"
#include "PipelineBuilder.h"
#include "PipelineStates.h"
#include "RecordingFeed.h"

#include <algorithm>
#include <cstring>

namespace {

// The element of the pipeline a message came from, or one of its parents, has this name.
bool cameFrom(GstMessage *message, const char *name)
{
    // The walk goes up the parents, so an error from an element nested inside a bin of that name
    // also counts.
    for (GstObject *object = GST_MESSAGE_SRC(message); object; object = GST_OBJECT_PARENT(object))
        if (GST_OBJECT_NAME(object) && std::strcmp(GST_OBJECT_NAME(object), name) == 0)
            return true;
    return false;
}

} // namespace

Recorder::Recorder(PipelineStates &states, QObject *parent) : QObject(parent), m_states(states)
{
}

// Queued state changes and finisher jobs capture this object, so both queues are waited for before
// its members go.
Recorder::~Recorder()
{
    if (m_pipeline)
        stop();
    m_states.waitForAll();
    m_finisher.waitForAll();
}

// The text the feed is given for the time the camera is away.
QString Recorder::awayLine()
{
    return tr("The camera is away. The recording goes on.");
}

// Null after stop or abandon, since both exchange m_feed for an empty pointer.
std::shared_ptr<FrameSink> Recorder::frames() const
{
    return m_feed;
}

void Recorder::cameraAway()
{
    if (m_feed)
        m_feed->cameraAway();
}

// A running recording is stopped first, so at most one pipeline belongs to this object.
bool Recorder::start(const Settings &settings)
{
    if (m_pipeline)
        stop();
    PipelineBuilder build("recording");
    GstElement *pictures = build.make("appsrc", "pictures");
    GstElement *scale = build.make("videoscale", "scale");
    const QByteArray sizeCaps = QStringLiteral("video/x-raw,width=%1,height=%2,pixel-aspect-ratio=1/1")
                                        .arg(settings.size.width())
                                        .arg(settings.size.height())
                                        .toLatin1();
    GstElement *sized = build.capsFilter("size", sizeCaps.constData());
    GstElement *convert = build.make("videoconvert", "encodeconvert");
    // The format supplies its picture encoders, its muxer and its sound elements. A null encoder
    // or muxer is passed to add, which marks the build incomplete.
    RecordingFormats::Elements format = RecordingFormats::make(settings.format);
    std::vector<GstElement *> chain{ pictures, scale, sized, convert };
    for (GstElement *element : format.pictures)
        chain.push_back(build.add(element, "the format's picture encoder"));
    GstElement *mux = build.add(format.mux, "the format's muxer");
    GstElement *file = build.make("filesink", "file");
    chain.insert(chain.end(), { mux, file });
    // Link failures are only recorded here; they are checked once, before anything is kept.
    build.link(chain);
    // Timestamps come from the feed rather than the appsrc. With block set, a push waits once
    // kQueuedPictures buffers are queued, and max-bytes 0 sets no byte limit.
    if (pictures)
        g_object_set(pictures, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", FALSE, "block", TRUE,
                     "max-buffers", guint64(RecordingFeed::kQueuedPictures), "max-bytes", guint64(0), nullptr);
    if (file)
        g_object_set(file, "location", settings.file.toUtf8().constData(), nullptr);

    // The sound, when the microphone and everything for it is there:
    // microphone, conversion, the format's own elements, a queue.
    std::vector<GstElement *> sound;
    // When there is no microphone or no muxer, sound holds only the format's sound elements, which
    // the else branch then releases.
    if (settings.microphone && mux)
        sound = { gst_device_create_element(settings.microphone.get(), "microphone"),
                  gst_element_factory_make("audioconvert", "audioconvert"),
                  gst_element_factory_make("audioresample", "audioresample") };
    sound.insert(sound.end(), format.sound.begin(), format.sound.end());
    if (!sound.empty() && settings.microphone && mux)
        sound.push_back(gst_element_factory_make("queue", "audioqueue"));
    std::vector<GstElementHandle> sources;
    // Sound is kept only when every one of its elements was made. A single missing element drops
    // the whole branch instead of failing the recording.
    if (settings.microphone && mux && std::find(sound.begin(), sound.end(), nullptr) == sound.end()) {
        for (GstElement *element : sound)
            build.add(element, "the sound");
        // The microphone element is the sound branch's source, so the finisher ends it separately
        // from the pictures.
        sources.push_back(GstElementHandle::addRef(sound.front()));
        // The muxer is appended so the sound chain links into it.
        sound.push_back(mux);
        build.link(sound);
    } else {
        if (settings.microphone)
            qCWarning(lcCapture) << "the recording goes without sound: an element for it is missing";
        for (GstElement *unused : sound)
            if (unused)
                GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(unused)));
    }
    // Returning here drops the builder and with it the half-built pipeline; m_pipeline stays
    // empty.
    if (!build.complete()) {
        qCWarning(lcCapture) << "cannot build the recording's pipeline";
        return false;
    }

    // One clock for the pictures and the sound, and a start chosen here, so
    // that the feed knows the time of every picture before the pipeline runs.
    GstElement *pipeline = build.element();
    const GstClockHandle clock = GstClockHandle::adopt(gst_system_clock_obtain());
    gst_pipeline_use_clock(GST_PIPELINE(pipeline), clock.get());
    // A start time of GST_CLOCK_TIME_NONE keeps the pipeline from choosing its own base time on
    // PLAYING. The base time set just below therefore holds, and the feed can compute running
    // times from it.
    gst_element_set_start_time(pipeline, GST_CLOCK_TIME_NONE);
    const GstClockTime base = gst_clock_get_time(clock.get());
    gst_element_set_base_time(pipeline, base);

    m_pipeline = build.pipeline();
    m_file = settings.file;
    m_startSaid = false;
    // The pictures source goes first in m_sources, so a second entry means sound. The log line
    // below relies on this.
    const GstElementHandle source = GstElementHandle::addRef(pictures);
    sources.insert(sources.begin(), source);
    m_sources = std::move(sources);
    m_feed = std::make_shared<RecordingFeed>(source, clock, base, settings.size, awayLine());
    // The observer delivers this pipeline's messages to busMessage, which reacts to the started
    // state and to errors.
    m_busObserver = std::make_unique<BusObserver>(GstBusHandle::adopt(gst_element_get_bus(pipeline)),
                                                  [this](GstMessage *message) { busMessage(message); });
    // This runs on the PipelineStates thread. The feed only starts pushing once the change did not
    // fail. On failure, an error is posted to the bus so that busMessage handles it like any other
    // error and abandons the recording.
    m_states.change(m_pipeline, GST_STATE_PLAYING, [feed = m_feed, pipeline = m_pipeline](GstStateChangeReturn result) {
        if (result != GST_STATE_CHANGE_FAILURE) {
            feed->start();
            return;
        }
        // Said on the bus, where every answer comes (an element that
        // failed may have said why already: the first error counts).
        GError *error = g_error_new_literal(GST_CORE_ERROR, GST_CORE_ERROR_STATE_CHANGE, "the recording does not start");
        gst_element_post_message(pipeline.get(), gst_message_new_error(GST_OBJECT(pipeline.get()), error, nullptr));
        g_error_free(error);
    });
    qCDebug(lcCapture) << "recording" << settings.file << "at" << settings.size << (m_sources.size() > 1 ? "with" : "without")
                       << "sound";
    return true;
}

void Recorder::stop(const QString &failure)
{
    if (!m_pipeline)
        return;
    // Counts stops whose end has not yet come back; ended takes one off.
    ++m_finishing;
    // While pictures leave the feed's queue and data reaches the file, the
    // end is on its way.
    std::vector<GstPadHandle> progress;
    // Buffers leaving the appsrc, leaving the sound queue, and reaching the file sink count as
    // progress. Elements the pipeline lacks, such as the sound queue without a microphone, are
    // skipped.
    for (const auto &[element, pad] : { std::pair("pictures", "src"), std::pair("audioqueue", "src"), std::pair("file", "sink") }) {
        const GstElementHandle found = GstElementHandle::adopt(gst_bin_get_by_name(GST_BIN(m_pipeline.get()), element));
        if (found)
            if (GstPad *probed = gst_element_get_static_pad(found.get(), pad))
                progress.push_back(GstPadHandle::adopt(probed));
    }
    m_feed->stop();
    // The finisher reads the end from the bus itself.
    m_busObserver.reset();
    // The finisher thread runs this once the pipeline is gone. The feed is released there, and
    // ended is queued to this object's thread with copies of the file and the failure.
    auto gone = [this, file = m_file, failure, feed = std::exchange(m_feed, {})](bool) mutable {
        feed.reset(); // its thread is gone with the pipeline
        QMetaObject::invokeMethod(this, [this, file, failure] { ended(file, failure); }, Qt::QueuedConnection);
    };
    // A non-empty failure marks the device as failed, so end-of-stream is pushed past the sources
    // at once. Passing the job through then lets the finisher start only after the start queued
    // earlier has been made.
    PipelineFinisher::Job job{ std::exchange(m_pipeline, {}), std::exchange(m_sources, {}), !failure.isEmpty(),
                               std::move(progress), std::move(gone) };
    // Once the start asked before has been made.
    m_states.then([this, job = std::move(job)]() mutable { m_finisher.finish(std::move(job)); });
}

// finished is emitted for every stop, and failed is emitted after it only when the stop came from
// an error.
void Recorder::ended(const QString &file, const QString &failure)
{
    --m_finishing;
    Q_EMIT finished(file);
    if (!failure.isEmpty())
        Q_EMIT failed(failure);
}

// Unlike stop, this sends no end-of-stream: the pipeline goes straight to NULL on the states
// thread and the file is left as it is. The feed is released only once that change has run, and no
// finished signal follows.
void Recorder::abandon(const QString &reason)
{
    m_busObserver.reset();
    m_feed->stop();
    m_states.change(std::exchange(m_pipeline, {}), GST_STATE_NULL,
                    [feed = std::exchange(m_feed, {})](GstStateChangeReturn) mutable { feed.reset(); });
    m_sources.clear();
    Q_EMIT failed(reason);
}

void Recorder::busMessage(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED:
        // m_startSaid, reset by start, limits started to the pipeline's own first PLAYING; state
        // changes of its elements are ignored.
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_pipeline.get()) && !m_startSaid) {
            GstState state = GST_STATE_NULL;
            gst_message_parse_state_changed(message, nullptr, &state, nullptr);
            if (state == GST_STATE_PLAYING) {
                m_startSaid = true;
                Q_EMIT started();
            }
        }
        return;
    case GST_MESSAGE_ERROR: {
        const BusError error = BusError::of(message);
        qCWarning(lcCapture) << "recording error:" << error.reason << error.details;
        // The microphone failed: the file is completed with what came
        // before. Writing failed: there is nothing to complete.
        if (cameFrom(message, "microphone"))
            stop(error.reason);
        else
            abandon(error.reason);
        return;
    }
    default:
        return;
    }
}
