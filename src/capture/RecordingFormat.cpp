#include "RecordingFormat.h"

#include "CaptureLogging.h"
#include "GstHandle.h"

#include <QStringList>

namespace RecordingFormats {

namespace {

// A key frame every two seconds: a cut-off file loses at most that much of
// its end in players that start each fragment from one, and seeking stays quick.
constexpr int kKeyFrameInterval = 50;
// The muxer writes a fragment every second.
constexpr guint kFragmentMilliseconds = 1000;
// H.264 quality: x264's constant quality (its default rate factor).
constexpr guint kQuality = 23;

// The first of the factories that GStreamer here has.
const char *firstPresent(std::initializer_list<const char *> factories)
{
    for (const char *factory : factories)
        if (GstElementFactory *found = gst_element_factory_find(factory)) {
            gst_object_unref(found);
            return factory;
        }
    return nullptr;
}

// Software first: it behaves the same on every machine; a hardware encoder
// only where there is none.
const char *h264Encoder()
{
    return firstPresent({ "x264enc", "openh264enc", "vah264enc", "vaapih264enc", "v4l2h264enc" });
}

const char *soundEncoder()
{
    return firstPresent({ "avenc_aac", "voaacenc", "fdkaacenc", "opusenc" });
}

GstElement *make(const char *factory, const char *name)
{
    GstElement *element = factory ? gst_element_factory_make(factory, name) : nullptr;
    if (!element)
        qCWarning(lcCapture) << "GStreamer element" << (factory ? factory : "(none)") << "is missing";
    return element;
}

GstElement *capsFilter(const char *name, const char *caps)
{
    GstElement *filter = make("capsfilter", name);
    if (filter) {
        GstCapsHandle fixed = GstCapsHandle::adopt(gst_caps_from_string(caps));
        g_object_set(filter, "caps", fixed.get(), nullptr);
    }
    return filter;
}

} // namespace

RecordingFormat fromIndex(int index)
{
    return index == int(RecordingFormat::Mp4H264) ? RecordingFormat::Mp4H264 : RecordingFormat::AviMjpeg;
}

QString extension(RecordingFormat format)
{
    return format == RecordingFormat::Mp4H264 ? QStringLiteral(".mp4") : QStringLiteral(".avi");
}

QStringList filePatterns()
{
    return { QStringLiteral("*.avi"), QStringLiteral("*.mp4") };
}

bool isAvailable(RecordingFormat format)
{
    if (format == RecordingFormat::AviMjpeg)
        return firstPresent({ "jpegenc" }) && firstPresent({ "avimux" });
    return h264Encoder() && soundEncoder() && firstPresent({ "h264parse" }) && firstPresent({ "mp4mux" });
}

Elements make(RecordingFormat format)
{
    Elements elements;
    if (format == RecordingFormat::AviMjpeg) {
        elements.pictures = { make("jpegenc", "encoder") };
        elements.sound = { capsFilter("pcm", "audio/x-raw,format=S16LE") };
        elements.mux = make("avimux", "mux");
        return elements;
    }
    const char *encoderName = h264Encoder();
    GstElement *encoder = make(encoderName, "encoder");
    if (encoder && g_str_equal(encoderName, "x264enc")) {
        // Little delay and memory (no look-ahead, no B-frames), constant
        // quality: a page that stands still costs next to nothing.
        gst_util_set_object_arg(G_OBJECT(encoder), "speed-preset", "superfast");
        gst_util_set_object_arg(G_OBJECT(encoder), "tune", "zerolatency");
        gst_util_set_object_arg(G_OBJECT(encoder), "pass", "qual");
        g_object_set(encoder, "quantizer", kQuality, "key-int-max", kKeyFrameInterval, nullptr);
    } else if (encoder && g_object_class_find_property(G_OBJECT_GET_CLASS(encoder), "gop-size")) {
        g_object_set(encoder, "gop-size", kKeyFrameInterval, nullptr);
    }
    elements.pictures = { capsFilter("i420", "video/x-raw,format=I420"), encoder, make("h264parse", "h264parse") };
    elements.sound = { make(soundEncoder(), "soundencoder") };
    elements.mux = make("mp4mux", "mux");
    if (elements.mux)
        g_object_set(elements.mux, "fragment-duration", kFragmentMilliseconds, nullptr);
    return elements;
}

} // namespace RecordingFormats
