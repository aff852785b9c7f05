#include "FilmSource.h"

#include "CaptureLogging.h"
#include "FrameGrabber.h"
#include "PipelineBuilder.h"
#include "ICaptureCB.h"

#include <QFileInfo>
#include <QUrl>

#include <gst/audio/streamvolume.h>

#include <algorithm>

namespace {

constexpr int kTickMilliseconds = 100;
constexpr int kNormalSpeed = 1;
// How long opening a file may take to show its first picture.
constexpr int kOpenMilliseconds = 15000;
// A seek not finished after this long is given up as finished.
constexpr qint64 kSeekPatienceMilliseconds = 5000;
// GStreamer time is in nanoseconds; the film's positions in 100-ns units.
constexpr qint64 kNanosecondsPerUnit = 100;
// The largest picture a film may have. A frame header that claims more is
// refused at negotiation, before anything of that size is allocated.
constexpr int kMaximumFrameSide = 8192;

// Drops an element that was made but never added to a bin.
void discard(GstElement *element)
{
    if (element)
        GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(element)));
}

// The sound goes to the default output, or to the sink that
// DAZUZERU_AUDIO_SINK describes (tests use a fake one). Without any working
// output the picture still plays.
GstElement *makeAudioSink()
{
    const QByteArray description = qgetenv("DAZUZERU_AUDIO_SINK");
    if (!description.isEmpty()) {
        GError *rawError = nullptr;
        GstElement *sink = gst_parse_bin_from_description(description.constData(), TRUE, &rawError);
        const GErrorOwner error(rawError);
        if (sink)
            return sink;
        qCWarning(lcCapture) << "DAZUZERU_AUDIO_SINK:" << (error ? error->message : "unusable");
    }
    GstElement *sink = gst_element_factory_make("autoaudiosink", "audiosink");
    if (sink && gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(sink, GST_STATE_NULL);
        return sink;
    }
    discard(sink);
    qCDebug(lcCapture) << "no audio output: films play without sound";
    GstElement *silent = gst_element_factory_make("fakesink", "audiosink");
    if (silent)
        g_object_set(silent, "sync", TRUE, nullptr);
    return silent;
}

} // namespace

FilmSource::FilmSource(ICaptureCB *callback, QObject *parent)
    : QObject(parent)
    , m_callback(callback)
    , m_grabber(FrameGrabber::create(callback, false, "grabber"))
{
    m_tickTimer.setInterval(kTickMilliseconds);
    connect(&m_tickTimer, &QTimer::timeout, this, &FilmSource::tickEvent);
    // A seek that never finishes (a decoder that gave up) is given up as finished.
    m_seekPatience.setSingleShot(true);
    m_seekPatience.setInterval(int(kSeekPatienceMilliseconds));
    connect(&m_seekPatience, &QTimer::timeout, this, &FilmSource::asyncDone);
    // A file whose first picture never comes is given up.
    m_openPatience.setSingleShot(true);
    m_openPatience.setInterval(kOpenMilliseconds);
    connect(&m_openPatience, &QTimer::timeout, this, [this] { openFinished(false); });
    m_stepClock.start();
    // The film's frames end in a fake sink: nothing reads them after the canvas.
    if (m_grabber)
        FrameGrabber::setPictureGoesOn(m_grabber.get(), false);
}

FilmSource::~FilmSource()
{
    close();
}

QStringList FilmSource::fileExtensions()
{
    // The containers films come in, with the type GStreamer finds in them.
    static const std::pair<const char *, const char *> kContainers[] = {
        { "avi", "video/x-msvideo" },
        { "wmv", "video/x-ms-asf" },
        { "asf", "video/x-ms-asf" },
        { "mp4", "video/quicktime" },
        { "m4v", "video/quicktime" },
        { "mov", "video/quicktime" },
        { "3gp", "video/quicktime" },
        { "mkv", "video/x-matroska" },
        { "webm", "video/x-matroska" },
        { "mpg", "video/mpeg,systemstream=(boolean)true" },
        { "mpeg", "video/mpeg,systemstream=(boolean)true" },
        { "vob", "video/mpeg,systemstream=(boolean)true" },
        { "mts", "video/mpegts,systemstream=(boolean)true" },
        { "m2ts", "video/mpegts,systemstream=(boolean)true" },
        { "ts", "video/mpegts,systemstream=(boolean)true" },
        { "ogv", "application/ogg" },
        { "flv", "video/x-flv" },
        { "dv", "video/x-dv" },
    };
    const GstFeatureListOwner demuxers(
            gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DEMUXER, GST_RANK_MARGINAL));
    auto demuxable = [&demuxers](GstCaps *caps) {
        return GstFeatureListOwner(gst_element_factory_list_filter(demuxers.get(), caps, GST_PAD_SINK, FALSE)) != nullptr;
    };
    QStringList extensions;
    for (const auto &[extension, type] : kContainers) {
        const GstCapsHandle caps = GstCapsHandle::adopt(gst_caps_from_string(type));
        if (caps && demuxable(caps.get()))
            extensions.append(QString::fromLatin1(extension));
    }
    const GstFeatureListOwner typeFinders(gst_type_find_factory_get_list());
    for (GList *item = typeFinders.get(); item; item = item->next) {
        GstTypeFindFactory *finder = GST_TYPE_FIND_FACTORY(item->data);
        GstCaps *caps = gst_type_find_factory_get_caps(finder);
        const gchar *const *found = gst_type_find_factory_get_extensions(finder);
        if (!caps || !found || gst_caps_is_empty(caps)
            || !g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/") || !demuxable(caps))
            continue;
        for (; *found; ++found)
            extensions.append(QString::fromUtf8(*found).toLower());
    }
    extensions.removeDuplicates();
    return extensions;
}

int FilmSource::speed() const
{
    return kSpeeds[m_speedIndex];
}

void FilmSource::busMessage(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        m_endOfStream = true;
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // The first picture of a film being opened; else every message
        // posted before a seek was handed over before it was sent: this one
        // ends the seek under way.
        if (m_opening)
            openFinished(true);
        else
            asyncDone();
        break;
    case GST_MESSAGE_ERROR: {
        const BusError error = BusError::of(message);
        qCDebug(lcCapture) << "film:" << error.reason << error.details;
        if (m_failure.isEmpty())
            m_failure = error.reason;
        m_failed = true;
        if (m_opening)
            openFinished(false);
        break;
    }
    default:
        break;
    }
}

bool FilmSource::open(const QString &path)
{
    close();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable() || !m_grabber)
        return false;

    GstElement *playbin = gst_element_factory_make("playbin", "film");
    if (!playbin)
        return false;
    m_pipeline = GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(playbin)));

    // The picture: bounded in size, converted to BGRx, through the grabber,
    // to a sink that keeps the film's pace.
    // A phone's portrait video is turned upright by its orientation tag, and
    // anamorphic video (PAL 16:9, 720 x 576) is scaled to square pixels, so
    // that the view, snapshots and print show it in its true shape.
    PipelineBuilder video = PipelineBuilder::bin("videosink");
    const QByteArray bounds =
            QStringLiteral("video/x-raw(ANY),width=(int)[1,%1],height=(int)[1,%1]").arg(kMaximumFrameSide).toUtf8();
    GstElement *limit = video.capsFilter("limit", bounds.constData());
    GstElement *convert = video.make("videoconvert", "convert");
    GstElement *flip = video.make("videoflip", "flip");
    GstElement *square = video.make("videoscale", "square");
    GstElement *bgrx = video.capsFilter("bgrx", "video/x-raw,format=BGRx,pixel-aspect-ratio=1/1");
    GstElement *grabber = video.add(m_grabber.get(), "the grabber"); // kept for the next film too
    GstElement *renderer = video.make("fakesink", "renderer");
    video.link({ limit, convert, flip, square, bgrx, grabber, renderer });
    video.addSinkPad(limit);
    if (flip)
        g_object_set(flip, "video-direction", 8 /* GST_VIDEO_ORIENTATION_AUTO: from the stream's tag */, nullptr);
    if (renderer)
        g_object_set(renderer, "sync", TRUE, "enable-last-sample", FALSE, nullptr);

    // The sound passes a volume element of our own: playbin's soft volume
    // leaves its volume element alive after every film (GStreamer 1.22).
    PipelineBuilder sound = PipelineBuilder::bin("audiosinkbin");
    GstElement *volume = sound.make("volume", "filmvolume");
    sound.link({ volume, sound.add(makeAudioSink(), "the sound's output") });
    sound.addSinkPad(volume);
    if (!video.complete() || !sound.complete()) {
        m_pipeline.reset();
        if (grabber)
            gst_bin_remove(GST_BIN(video.element()), grabber);
        return false;
    }
    m_volume = GstElementHandle::addRef(volume);
    GstElement *videoSink = video.element();
    GstElement *audioSink = sound.element();

    g_object_set(playbin, "uri", QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded().constData(), "video-sink",
                 videoSink, "audio-sink", audioSink, nullptr);
    // No subtitles or visualisations: the picture and the sound only. Native
    // video: playbin adds no scaler of its own, which would shrink an
    // oversized picture to fit the bounds after decoding it at full size.
    const int playFlags = 0x1 /* video */ | 0x2 /* audio */ | 0x40 /* native video */;
    g_object_set(playbin, "flags", playFlags, nullptr);

    m_seeking = false;
    m_seekWaiting = false;
    m_seekTarget = -1;
    m_endOfStream = false;
    m_failed = false;
    m_failure.clear();
    m_busObserver = std::make_unique<BusObserver>(GstBusHandle::adopt(gst_element_get_bus(playbin)),
                                                  [this](GstMessage *message) { busMessage(message); });

    // Up to the first picture, to learn what the file holds; the answer
    // comes on the bus.
    m_path = path;
    m_opening = true;
    m_openPatience.start();
    if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        // Said once the caller has the answer of this call.
        QMetaObject::invokeMethod(this, [this] {
            if (m_opening)
                openFinished(false);
        }, Qt::QueuedConnection);
    }
    return true;
}

void FilmSource::openFinished(bool prerolled)
{
    if (!m_opening || !m_pipeline)
        return;
    m_opening = false;
    m_openPatience.stop();
    GstElement *playbin = m_pipeline.get();
    gint videoStreams = 0;
    gint audioStreams = 0;
    g_object_get(playbin, "n-video", &videoStreams, "n-audio", &audioStreams, nullptr);
    const GstPadHandle grabberSink = GstPadHandle::adopt(gst_element_get_static_pad(m_grabber.get(), "sink"));
    const GstCapsHandle negotiated = GstCapsHandle::adopt(gst_pad_get_current_caps(grabberSink.get()));
    if (!prerolled || m_failed || videoStreams == 0 || !negotiated) {
        qCDebug(lcCapture) << "cannot play" << m_path << "(video streams:" << videoStreams << ")";
        close();
        Q_EMIT opened(false);
        return;
    }
    m_hasAudio = audioStreams > 0;
    if (audioStreams > 1)
        g_object_set(playbin, "current-audio", audioStreams - 1, nullptr);

    gint64 length = 0;
    m_duration = gst_element_query_duration(playbin, GST_FORMAT_TIME, &length) && length > 0
            ? length / kNanosecondsPerUnit
            : 0;
    m_loaded = true;
    m_playing = true;
    setVolume(100);
    // At another speed than 1 the new film is stepped from now on, standing paused.
    m_stepClock.restart();
    setState(speed() == kNormalSpeed ? GST_STATE_PLAYING : GST_STATE_PAUSED);
    m_tickTimer.start();
    Q_EMIT opened(true);
}

void FilmSource::close()
{
    // Also takes apart a pipeline that never got loaded (a refused file).
    if (!m_loaded && !m_pipeline)
        return;
    if (m_pipeline) {
        m_busObserver.reset();
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
        // The grabber leaves with the pipeline's video bin; it is kept for the next film.
        const GstElementHandle parent =
                GstElementHandle::adopt(GST_ELEMENT_CAST(gst_object_get_parent(GST_OBJECT(m_grabber.get()))));
        if (parent)
            gst_bin_remove(GST_BIN(parent.get()), m_grabber.get());
        m_pipeline.reset();
        m_volume.reset();
    }
    m_loaded = false;
    m_opening = false;
    m_openPatience.stop();
    m_playing = false;
    m_hasAudio = false;
    m_duration = 0;
    m_tickTimer.stop();
}

// Asked, not waited for: pausing a film that is still decoding after a seek
// would otherwise hold the window until the picture is ready.
void FilmSource::setState(GstState state)
{
    if (!m_pipeline)
        return;
    gst_element_set_state(m_pipeline.get(), state);
}

void FilmSource::play()
{
    if (!m_loaded)
        return;
    m_speedIndex = 1;
    m_playing = true;
    setState(GST_STATE_PLAYING);
    m_tickTimer.start();
    m_stepClock.restart();
    m_callback->stopAutoRefresh();
}

void FilmSource::pause()
{
    if (!m_loaded)
        return;
    setState(GST_STATE_PAUSED);
    m_tickTimer.stop();
    m_callback->startAutoRefresh();
}

void FilmSource::stop()
{
    if (!m_loaded)
        return;
    setState(GST_STATE_PAUSED);
    seek(0);
    Q_EMIT tick();
    m_tickTimer.stop();
    m_callback->startAutoRefresh();
}

void FilmSource::backward()
{
    if (!m_loaded)
        return;
    m_speedIndex = std::max(m_speedIndex - 1, 0);
    speedChanged();
}

void FilmSource::forward()
{
    if (!m_loaded)
        return;
    m_speedIndex = std::min(m_speedIndex + 1, int(std::size(kSpeeds)) - 1);
    speedChanged();
}

// At speeds other than 1 the film stands paused and each tick steps it by
// seeking; at speed 1 it runs again if it was playing.
void FilmSource::speedChanged()
{
    if (speed() != kNormalSpeed) {
        setState(GST_STATE_PAUSED);
        m_stepClock.restart();
    } else if (m_playing) {
        setState(GST_STATE_PLAYING);
    }
}

qint64 FilmSource::currentPosition()
{
    if (m_seekTarget >= 0)
        return m_seekTarget;
    gint64 position = 0;
    if (!m_pipeline || !gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &position))
        return 0;
    return position / kNanosecondsPerUnit;
}

void FilmSource::seek(qint64 position, bool exact)
{
    if (!m_pipeline)
        return;
    // What was posted so far belongs to what came before this seek.
    m_busObserver->processPending();
    position = std::max<qint64>(position, 0);
    m_seekTarget = position;
    if (m_seeking) {
        m_seekWaiting = true;
        m_waitingExact = exact;
        return;
    }
    m_seekWaiting = false;
    const GstSeekFlags flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH
                                            | (exact ? GST_SEEK_FLAG_ACCURATE
                                                     : GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_NEAREST));
    m_seeking = gst_element_seek_simple(m_pipeline.get(), GST_FORMAT_TIME, flags, position * kNanosecondsPerUnit);
    if (m_seeking)
        m_seekPatience.start();
    if (!m_seeking)
        m_seekTarget = -1;
}

void FilmSource::asyncDone()
{
    if (!m_seeking)
        return;
    m_seekPatience.stop();
    m_seeking = false;
    if (m_seekWaiting) {
        seek(m_seekTarget, m_waitingExact);
        return;
    }
    m_seekTarget = -1;
}

void FilmSource::followPosition(int position)
{
    if (m_duration <= 0)
        return;
    seek(qint64(m_duration * (position / 100.0)), false);
}

int FilmSource::position()
{
    if (m_duration <= 0)
        return 0;
    return int(double(currentPosition()) / double(m_duration) * 100.0);
}

void FilmSource::setPosition(int position)
{
    if (!m_loaded)
        return;
    seek(qint64(m_duration * (position / 100.0)));
}

void FilmSource::step(int seconds)
{
    if (!m_loaded)
        return;
    constexpr qint64 kUnitsPerSecond = 10000000;
    seek(std::clamp(currentPosition() + seconds * kUnitsPerSecond, qint64(0), std::max<qint64>(m_duration, 0)));
}

void FilmSource::setVolume(int volume)
{
    if (!m_loaded || !m_hasAudio)
        return;
    m_volumeHundredthsDb = (std::clamp(volume, 0, 100) - 100) * 100;
    const double linear = gst_stream_volume_convert_volume(GST_STREAM_VOLUME_FORMAT_DB, GST_STREAM_VOLUME_FORMAT_LINEAR,
                                                           m_volumeHundredthsDb / 100.0);
    g_object_set(m_volume.get(), "volume", linear, nullptr);
}

int FilmSource::audioStreamInUse() const
{
    if (!m_pipeline || !m_hasAudio)
        return -1;
    gint current = -1;
    g_object_get(m_pipeline.get(), "current-audio", &current, nullptr);
    return current;
}

double FilmSource::outputVolume() const
{
    if (!m_volume)
        return 1.0;
    gdouble linear = 1.0;
    g_object_get(m_volume.get(), "volume", &linear, nullptr);
    return linear;
}

void FilmSource::tickEvent()
{
    if (!m_loaded)
        return;
    if (m_failed) {
        playbackFailed();
        return;
    }
    qint64 position = currentPosition();
    if (m_playing && speed() != kNormalSpeed && m_stepClock.elapsed() >= kTickMilliseconds) {
        // Elapsed milliseconds times the speed, in 100-ns units.
        position += m_stepClock.elapsed() * speed() * 10000;
        m_stepClock.restart();
        seek(position);
    }
    // A length that was not known at opening may be known by now.
    if (m_duration <= 0) {
        gint64 length = 0;
        if (gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &length) && length > 0)
            m_duration = length / kNanosecondsPerUnit;
    }
    // The end of the stream at normal speed counts as running off the end; a
    // film of unknown length ends only so.
    const bool ended = std::exchange(m_endOfStream, false) && speed() == kNormalSpeed;
    const bool inside = position >= 0 && (m_duration <= 0 || position < m_duration);
    if (!ended && inside) {
        Q_EMIT tick();
        return;
    }
    // Paused first: the seek back to the start then stands there.
    m_playing = false;
    setState(GST_STATE_PAUSED);
    seek(0);
    m_callback->startAutoRefresh();
    Q_EMIT tick();
}

// The film cannot go on (a damaged file, a failing decoder or output): it
// stops as at its end, and says why.
void FilmSource::playbackFailed()
{
    const QString reason = m_failure;
    m_playing = false;
    m_tickTimer.stop();
    if (m_pipeline)
        gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
    m_callback->startAutoRefresh();
    Q_EMIT tick();
    Q_EMIT failed(reason);
}

void FilmSource::activate()
{
    m_callback->startAutoRefresh();
}

void FilmSource::deactivate()
{
    if (m_loaded) {
        setState(GST_STATE_PAUSED);
        m_tickTimer.stop();
        m_callback->startAutoRefresh();
    }
    m_callback->stopAutoRefresh();
}
