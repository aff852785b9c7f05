#include "FrameGrabber.h"

#include "ICaptureCB.h"

#include <gst/video/gstvideofilter.h>
#include <gst/video/video.h>

#include <cstring>
#include <mutex>

namespace {

// After this many late frames in a row the next one re-anchors the clock
// offset and is delivered.
constexpr int kMaxConsecutiveDrops = 5;
// A frame's time at 25 frames per second, for frames that carry no duration.
constexpr gint64 kDefaultFrameTime = 40 * GST_MSECOND;

} // namespace

extern "C" {

struct DazuzeruFrameGrabber
{
    GstVideoFilter parent;
    // Set before the element streams; read on the streaming thread under
    // callbackLock, which a detach takes too.
    ICaptureCB *callback;
    std::shared_ptr<FrameSink> *sink; // never null; empty without a sink
    std::mutex *callbackLock;
    gboolean dropLateSamples;
    gboolean pictureGoesOn;
    gboolean framesOpaque;
    guint sinkKeeps;
    // Streaming thread only.
    gint consecutiveDrops;
    gint width;
    gint height;
    // Running time minus the end of the frame that anchored the lateness
    // test, in nanoseconds.
    gint64 clockOffset;
    gboolean hasClockOffset;
};

struct DazuzeruFrameGrabberClass
{
    GstVideoFilterClass parent_class;
};

GType dazuzeru_frame_grabber_get_type();

G_DEFINE_TYPE(DazuzeruFrameGrabber, dazuzeru_frame_grabber, GST_TYPE_VIDEO_FILTER)

} // extern "C"

namespace {

DazuzeruFrameGrabber *asGrabber(gpointer object)
{
    return reinterpret_cast<DazuzeruFrameGrabber *>(object);
}

// The running time of a buffer position; 0 when the buffer carries none or
// it lies outside the segment.
gint64 runningTime(const GstSegment &segment, GstClockTime position)
{
    if (!GST_CLOCK_TIME_IS_VALID(position))
        return 0;
    const GstClockTime time = gst_segment_to_running_time(&segment, GST_FORMAT_TIME, position);
    return GST_CLOCK_TIME_IS_VALID(time) ? gint64(time) : 0;
}

// The lateness test of the live graph: true when the frame is to be dropped.
bool isLate(DazuzeruFrameGrabber *grabber, GstBuffer *buffer)
{
    GstElement *element = GST_ELEMENT(grabber);
    const GstClockHandle clock = GstClockHandle::adopt(gst_element_get_clock(element));
    if (!clock)
        return false; // nothing to measure against: deliver
    const gint64 now = gint64(gst_clock_get_time(clock.get())) - gint64(gst_element_get_base_time(element));

    const GstSegment &segment = GST_BASE_TRANSFORM(grabber)->segment;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const GstClockTime duration = GST_BUFFER_DURATION(buffer);
    const gint64 start = runningTime(segment, pts);
    const gint64 end = GST_CLOCK_TIME_IS_VALID(pts) && GST_CLOCK_TIME_IS_VALID(duration)
            ? runningTime(segment, pts + duration)
            : start;
    if (start > end)
        return true;

    if (GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DISCONT)
        || grabber->consecutiveDrops >= kMaxConsecutiveDrops || !grabber->hasClockOffset) {
        grabber->clockOffset = now - end;
        grabber->hasClockOffset = TRUE;
    }
    // Late means later than the anchoring frame by more than a frame's time:
    // the ordinary jitter of a live source's delivery is no lateness.
    const gint64 tolerance = GST_CLOCK_TIME_IS_VALID(duration) ? gint64(duration) : kDefaultFrameTime;
    if (now > end + grabber->clockOffset + tolerance) {
        ++grabber->consecutiveDrops;
        return true;
    }
    grabber->consecutiveDrops = 0;
    return false;
}

gboolean setInfo(GstVideoFilter *filter, GstCaps *, GstVideoInfo *inInfo, GstCaps *, GstVideoInfo *)
{
    DazuzeruFrameGrabber *grabber = asGrabber(filter);
    grabber->width = GST_VIDEO_INFO_WIDTH(inInfo);
    grabber->height = GST_VIDEO_INFO_HEIGHT(inInfo);
    return TRUE;
}

// The frame's own mapping for reading, kept while the consumer holds the frame.
struct HeldMapping
{
    GstVideoFrame frame{};
    bool mapped = false;
    ~HeldMapping()
    {
        if (mapped)
            gst_video_frame_unmap(&frame);
    }
};

// Hands the frame to the consumer by reference: a reference to the buffer
// (or, for memory other than the system's, a mapping of its own) keeps the
// buffer and its pixels for as long as the consumer holds them. Memory that
// maps elsewhere for reading, or rows that QImage cannot address, go by
// their pixels instead.
void handOver(DazuzeruFrameGrabber *grabber, GstVideoFrame *frame)
{
    FrameSink *sink = grabber->sink->get();
    HandedFrame handed;
    handed.pixels = static_cast<uchar *>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    handed.width = GST_VIDEO_FRAME_WIDTH(frame);
    handed.height = GST_VIDEO_FRAME_HEIGHT(frame);
    handed.bytesPerLine = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    handed.pictureGoesOn = grabber->pictureGoesOn || sink;
    handed.opaque = grabber->framesOpaque;
    auto byPixels = [&] {
        grabber->callback->processFrame(handed.pixels, handed.width, handed.height, handed.bytesPerLine, false, true);
        if (sink)
            sink->frameShown(handed);
    };
    if (handed.bytesPerLine % 4 != 0 || reinterpret_cast<quintptr>(handed.pixels) % 4 != 0) {
        byPixels();
        return;
    }
    GstBuffer *buffer = frame->buffer;
    if (gst_buffer_n_memory(buffer) == 1 && gst_memory_is_type(gst_buffer_peek_memory(buffer, 0), GST_ALLOCATOR_SYSMEM)) {
        // System memory lies where it was mapped for as long as it lives: a
        // reference to the buffer keeps the pixels. A second mapping would
        // not do here: taken while the frame is mapped for writing, it keeps
        // the memory marked as written for as long as it is held, and the
        // buffer could not go back to its pool.
        handed.owner = std::shared_ptr<GstBuffer>(gst_buffer_ref(buffer), gst_buffer_unref);
    } else {
        auto held = std::make_shared<HeldMapping>();
        held->mapped = gst_video_frame_map(&held->frame, &frame->info, buffer, GST_MAP_READ);
        if (!held->mapped || GST_VIDEO_FRAME_PLANE_DATA(&held->frame, 0) != handed.pixels) {
            held.reset();
            byPixels();
            return;
        }
        handed.owner = std::move(held);
    }
    grabber->callback->processFrame(handed);
    if (sink)
        sink->frameShown(handed);
}

// The element stops streaming: the consumer gives back the frame it holds,
// so that the buffers return to their pool before it goes.
gboolean stopGrabber(GstBaseTransform *transform)
{
    DazuzeruFrameGrabber *grabber = asGrabber(transform);
    std::lock_guard lock(*grabber->callbackLock);
    if (grabber->callback)
        grabber->callback->releaseFrames();
    return TRUE;
}

// The consumer keeps the frame it shows until the next one comes: one
// buffer more than the elements after the grabber keep, which a camera that
// captures into a fixed set of buffers must have to spare.
gboolean proposeAllocation(GstBaseTransform *transform, GstQuery *decided, GstQuery *query)
{
    // What the elements after it keep, asked of them (the grabber works in place).
    GST_BASE_TRANSFORM_CLASS(dazuzeru_frame_grabber_parent_class)->propose_allocation(transform, decided, query);
    FrameGrabber::addKeptBuffers(query, 1 + asGrabber(transform)->sinkKeeps);
    return TRUE;
}

GstFlowReturn transformFrame(GstVideoFilter *filter, GstVideoFrame *frame)
{
    DazuzeruFrameGrabber *grabber = asGrabber(filter);
    if (grabber->dropLateSamples && isLate(grabber, frame->buffer))
        return GST_BASE_TRANSFORM_FLOW_DROPPED;

    auto *pixels = static_cast<uchar *>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    const int width = GST_VIDEO_FRAME_WIDTH(frame);
    const int height = GST_VIDEO_FRAME_HEIGHT(frame);
    // The bottom row of every frame becomes a copy of the row above it.
    if (height >= 2)
        std::memcpy(pixels + qsizetype(height - 1) * stride, pixels + qsizetype(height - 2) * stride,
                    size_t(width) * 4);
    std::lock_guard lock(*grabber->callbackLock);
    if (grabber->callback)
        handOver(grabber, frame);
    return GST_FLOW_OK;
}

} // namespace

extern "C" {

static void dazuzeru_frame_grabber_class_init(DazuzeruFrameGrabberClass *klass)
{
    GstElementClass *elementClass = GST_ELEMENT_CLASS(klass);
    GstVideoFilterClass *filterClass = GST_VIDEO_FILTER_CLASS(klass);
    gst_element_class_set_static_metadata(elementClass, "Frame grabber", "Filter/Video",
                                          "Hands each frame to the application in place", "Dazuzeru Vovuva");
    FrameGrabber::addBgrxPads(elementClass);
    filterClass->set_info = setInfo;
    filterClass->transform_frame_ip = transformFrame;
    GST_BASE_TRANSFORM_CLASS(klass)->stop = stopGrabber;
    GST_BASE_TRANSFORM_CLASS(klass)->propose_allocation = proposeAllocation;
    G_OBJECT_CLASS(klass)->finalize = [](GObject *object) {
        delete reinterpret_cast<DazuzeruFrameGrabber *>(object)->callbackLock;
        delete reinterpret_cast<DazuzeruFrameGrabber *>(object)->sink;
        G_OBJECT_CLASS(dazuzeru_frame_grabber_parent_class)->finalize(object);
    };
}

static void dazuzeru_frame_grabber_init(DazuzeruFrameGrabber *grabber)
{
    grabber->callback = nullptr;
    grabber->callbackLock = new std::mutex;
    grabber->sink = new std::shared_ptr<FrameSink>;
    grabber->sinkKeeps = 0;
    grabber->dropLateSamples = FALSE;
    grabber->pictureGoesOn = TRUE;
    grabber->framesOpaque = FALSE;
    grabber->consecutiveDrops = 0;
    grabber->width = 0;
    grabber->height = 0;
    grabber->clockOffset = 0;
    grabber->hasClockOffset = FALSE;
    // The consumer writes into the frame: never pass a buffer through untouched.
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(grabber), TRUE);
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(grabber), FALSE);
}

} // extern "C"

namespace FrameGrabber {

void addBgrxPads(GstElementClass *elementClass)
{
    const GstCapsHandle caps = GstCapsHandle::adopt(gst_caps_from_string(GST_VIDEO_CAPS_MAKE("BGRx")));
    gst_element_class_add_pad_template(elementClass,
                                       gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, caps.get()));
    gst_element_class_add_pad_template(elementClass,
                                       gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, caps.get()));
}

void registerElement()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The library's first use of GStreamer, whoever calls it.
        if (!gst_is_initialized())
            gst_init(nullptr, nullptr);
        gst_element_register(nullptr, "dazuzeruframegrabber", GST_RANK_NONE, dazuzeru_frame_grabber_get_type());
    });
}

GstElementHandle create(ICaptureCB *callback, bool dropLateSamples, const char *name)
{
    registerElement();
    GstElement *element = gst_element_factory_make("dazuzeruframegrabber", name);
    if (!element)
        return GstElementHandle();
    DazuzeruFrameGrabber *grabber = asGrabber(element);
    grabber->callback = callback;
    grabber->dropLateSamples = dropLateSamples;
    return GstElementHandle::adopt(GST_ELEMENT(gst_object_ref_sink(element)));
}

void setPictureGoesOn(GstElement *element, bool goesOn)
{
    asGrabber(element)->pictureGoesOn = goesOn;
}

void setFrameSink(GstElement *element, std::shared_ptr<FrameSink> sink)
{
    DazuzeruFrameGrabber *grabber = asGrabber(element);
    std::lock_guard lock(*grabber->callbackLock);
    *grabber->sink = std::move(sink);
}

void setSinkKeeps(GstElement *element, guint buffers)
{
    asGrabber(element)->sinkKeeps = buffers;
}

void setFramesOpaque(GstElement *element, bool opaque)
{
    asGrabber(element)->framesOpaque = opaque;
}

void detach(GstElement *element)
{
    DazuzeruFrameGrabber *grabber = asGrabber(element);
    std::lock_guard lock(*grabber->callbackLock);
    if (grabber->callback)
        grabber->callback->releaseFrames();
    grabber->callback = nullptr;
    grabber->sink->reset();
}

void addKeptBuffers(GstQuery *allocation, guint buffers)
{
    const guint pools = gst_query_get_n_allocation_pools(allocation);
    for (guint i = 0; i < pools; ++i) {
        GstBufferPool *pool = nullptr;
        guint size = 0, minimum = 0, maximum = 0;
        gst_query_parse_nth_allocation_pool(allocation, i, &pool, &size, &minimum, &maximum);
        gst_query_set_nth_allocation_pool(allocation, i, pool, size, minimum + buffers,
                                          maximum == 0 ? 0 : maximum + buffers);
        if (pool)
            gst_object_unref(pool);
    }
    if (pools == 0) {
        GstCaps *caps = nullptr;
        gst_query_parse_allocation(allocation, &caps, nullptr);
        GstVideoInfo info;
        if (caps && gst_video_info_from_caps(&info, caps))
            gst_query_add_allocation_pool(allocation, nullptr, guint(GST_VIDEO_INFO_SIZE(&info)), buffers, 0);
    }
}

void declareQueuedBuffers(GstElement *queue, guint buffers)
{
    const GstPadHandle sink = GstPadHandle::adopt(gst_element_get_static_pad(queue, "sink"));
    if (!sink)
        return;
    gst_pad_add_probe(
            sink.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM | GST_PAD_PROBE_TYPE_PULL),
            [](GstPad *, GstPadProbeInfo *info, gpointer data) {
                GstQuery *query = GST_PAD_PROBE_INFO_QUERY(info);
                if (GST_QUERY_TYPE(query) == GST_QUERY_ALLOCATION)
                    addKeptBuffers(query, GPOINTER_TO_UINT(data));
                return GST_PAD_PROBE_OK;
            },
            GUINT_TO_POINTER(buffers), nullptr);
}

} // namespace FrameGrabber
