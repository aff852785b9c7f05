/*
 * Simulates a document camera and a microphone inside GStreamer, so the program can run without
 * hardware. One register bank for the whole process answers the register channel's address and
 * data selectors: it moves a zoom position over time and keeps brightness within its bounds, and
 * every frame reads it for the picture's magnification and brightness. A push source renders the
 * scene in the negotiated mode. BGRx is drawn straight into the buffer, another raw format is
 * converted from a BGRx scratch picture, and JPEG is encoded from that picture. Raw frames can
 * come from a fixed set of buffers that blocks the way a V4L2 driver does. A device provider lists
 * the camera and a tone, and a watcher thread posts their arrivals and removals. The profile,
 * busy, unplugged and size settings are globals that are read when an element or a device list is
 * made.
 */
#include "SimulatedCamera.h"

#include "DocumentScene.h"
#include "FrameGrabber.h"
#include "LiveSourceBase.h"

#include "MonotonicClock.h"
#include <QtEndian>

#include <unistd.h>

#include <gst/base/gstpushsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace SimulatedCamera {

namespace {

// Set by setDisconnected. While it is true, create fails with a read error and the camera is left
// out of every device list.
std::atomic<bool> s_disconnected{ false };
// While it is true, the tone microphone is listed beside the camera.
std::atomic<bool> s_microphoneOffered{ true };
// While it is true, start refuses with a busy error. setProfile and the first reading of a busy
// profile set it.
std::atomic<bool> s_busy{ false };
// Counts every take that found all of the pool's buffers out, over all cameras, until
// resetFramesWithoutBuffer.
std::atomic<int> s_framesWithoutBuffer{ 0 };
// When s_onlySize is valid, a camera made afterwards offers only BGRx at that size and 25/1,
// instead of its profile's modes.
std::mutex s_onlySizeMutex;
QSize s_onlySize;
// s_profile is read from the environment once, on first use, under s_profileMutex. s_profileRead
// records that this read has happened, so a profile given to setProfile is never replaced by the
// environment's.
std::mutex s_profileMutex;
std::optional<SimulatedProfiles::Profile> s_profile;
bool s_profileRead = false;


// The registers the picture shows.
DocumentScene::Exposure exposureFromBank()
{
    // Reading through the shared bank advances the zoom first, so each frame shows the
    // magnification reached by now.
    RegisterBank &bank = RegisterBank::shared();
    DocumentScene::Exposure exposure;
    // Both magnification registers hold thousandths and are multiplied together. For example, 2500
    // and 1000 give 2.5 × 1.0 = 2.5.
    exposure.magnification = bank.read(LiveSourceBase::MagnificationRegister) / 1000.0
            * (bank.read(LiveSourceBase::SecondMagnificationRegister) / 1000.0);
    // The level is drawn against its own minimum and maximum. After reset these are 8, 1 and 15.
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
    // Fills the registers with their starting values, so that a read before any write finds them.
    reset();
}

// One bank for the process, built on the first call. The simulated sources and every Channel over
// this bank share it.
RegisterBank &RegisterBank::shared()
{
    static RegisterBank bank;
    return bank;
}

// Brightness starts in the middle of 1..15, both magnifications at 1000 (1.0×) and the zoom at
// position 0, not moving.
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
    // Stopping the motion here means the next advance moves nothing, whatever time has passed.
    m_zoomDirection = 0;
    m_position = 0;
}

// Magnification in thousandths rises by 30 for each position step. For example, position 50 gives
// 1000 + 1500 = 2500, which is 2.5×.
quint32 RegisterBank::magnificationFor(quint32 position) const
{
    // 1.0 at no zoom up to 4.0 at the full position.
    return 1000 + position * 30;
}

// Must be called with m_mutex held, as write and read do. The position moves by direction ×
// kZoomSpeed × elapsed seconds and is clamped to 0..kMaximumPosition. For example, zooming in for
// 500 ms adds half of kZoomSpeed. The registers get the position rounded to a whole step.
void RegisterBank::advance(qint64 now)
{
    if (m_zoomDirection != 0) {
        m_position = std::clamp(m_position + m_zoomDirection * kZoomSpeed * double(now - m_zoomSince) / 1000.0, 0.0,
                                double(kMaximumPosition));
        const auto position = quint32(std::lround(m_position));
        m_registers[LiveSourceBase::ZoomPositionRegister] = position;
        m_registers[LiveSourceBase::MagnificationRegister] = magnificationFor(position);
    }
    // m_zoomSince moves on even while the zoom is still, so idle time is never counted once
    // zooming starts.
    m_zoomSince = now;
}

void RegisterBank::write(quint32 address, quint32 value)
{
    // Advancing before the switch settles the movement under the old direction up to this moment,
    // before a new direction applies.
    std::lock_guard lock(m_mutex);
    advance(m_clock());
    switch (address) {
    // A nonzero value starts zooming in. Zero stops the zoom only if it is zooming in, so
    // releasing zoom-in while zoom-out runs leaves zoom-out running.
    case LiveSourceBase::ZoomInRegister:
        m_zoomDirection = value ? 1 : (m_zoomDirection == 1 ? 0 : m_zoomDirection);
        break;
    case LiveSourceBase::ZoomOutRegister:
        m_zoomDirection = value ? -1 : (m_zoomDirection == -1 ? 0 : m_zoomDirection);
        break;
    // Only the value 1 steps the level, and never past the maximum. For example, 15 stays 15 when
    // the maximum is 15.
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
    // An absolute position, capped at kMaximumPosition and truncated rather than rounded. It takes
    // effect at once, and the magnification follows it.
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
    // Every address, command registers included, keeps the last value written to it. A read of
    // that address returns this value.
    m_registers[address] = value;
}

// An address that was never written or reset reads as 0.
quint32 RegisterBank::read(quint32 address)
{
    std::lock_guard lock(m_mutex);
    advance(m_clock());
    const auto found = m_registers.find(address);
    return found == m_registers.end() ? 0 : found->second;
}

// The four payload bytes are decoded little-endian. For example, bytes 0x10 0x00 0x00 0x00 give
// 16.
bool Channel::set(quint8 selector, const Payload &data)
{
    const quint32 value = qFromLittleEndian<quint32>(data.data());
    // The address selector only latches an address. Later data SETs and GETs use it until another
    // address is set.
    if (selector == kAddressSelector) {
        m_address = value;
        return true;
    }
    if (selector == kDataSelector) {
        m_bank.write(m_address, value);
        return true;
    }
    // No state changes for this selector.
    return false; // a selector the unit does not declare
}

// Mirrors set. The address selector reads back the latched address, and the data selector reads
// the bank at that address, so the zoom has moved first.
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
    // data keeps its old bytes here, as RegisterChannel promises.
    return false;
}

} // namespace SimulatedCamera

// ---- GStreamer types: the camera's source, the devices, the provider -------

namespace {

// The current frame as JPEG, the way a UVC camera's encoder delivers MJPEG:
// 4:2:0, baseline, one picture per buffer.
GstBuffer *encodeJpeg(const uchar *bgrx, int width, int height, int stride)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char *data = nullptr;
    unsigned long size = 0;
    // The library allocates the output and enlarges it as it writes. data and size are final only
    // after jpeg_finish_compress.
    jpeg_mem_dest(&compressor, &data, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    // Four components in BGRX order match the scratch picture's layout, so rows go in without any
    // repacking.
    compressor.input_components = 4;
    compressor.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space, so it is set first. They give YCbCr with 2×2 chroma
    // subsampling, the 4:2:0 named above.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 80, TRUE);
    // The fast integer DCT keeps encoding cheap enough to keep up with each frame.
    compressor.dct_method = JDCT_IFAST;
    jpeg_start_compress(&compressor, TRUE);
    // The image is fed one scanline at a time, with each row found by stride. The const_cast is
    // needed only because the API takes non-const rows.
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<uchar *>(bgrx + qsizetype(compressor.next_scanline) * stride);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // The JPEG bytes are wrapped without a copy. std::free releases them, matching the allocation
    // of jpeg_mem_dest, when the last reference to the buffer is dropped.
    return gst_buffer_new_wrapped_full(GstMemoryFlags(0), data, size, 0, size, data, std::free);
}

// A V4L2 driver's fixed set of capture buffers (memory-mapped streaming):
// a frame is captured only into a buffer the program has given back, and
// while every buffer is out the camera waits for one. The memory outlives
// the camera while the program still holds buffers.
class DriverBuffers : public std::enable_shared_from_this<DriverBuffers>
{
public:
    // count slots of size bytes, none of them out. The memory is left uninitialized because every
    // frame overwrites a buffer fully.
    DriverBuffers(guint count, gsize size)
        : m_size(size)
        , m_out(count, false)
    {
        for (guint i = 0; i < count; ++i)
            m_memory.push_back(std::make_unique_for_overwrite<guint8[]>(size));
    }

    // The next free buffer, or null once flushing.
    GstBuffer *take()
    {
        // The full-pool check happens before waiting, so a frame that has to wait is counted once,
        // however long the wait lasts.
        std::unique_lock lock(m_mutex);
        size_t slot = 0;
        if (std::find(m_out.begin(), m_out.end(), false) == m_out.end())
            ++SimulatedCamera::s_framesWithoutBuffer;
        // The predicate finds the first free slot on every wakeup. Flushing wins even when a slot
        // is free, so take returns null at once.
        m_returned.wait(lock, [&] {
            const auto free = std::find(m_out.begin(), m_out.end(), false);
            slot = size_t(free - m_out.begin());
            return m_flushing || free != m_out.end();
        });
        if (m_flushing)
            return nullptr;
        m_out[slot] = true;
        // The peak counts the buffer just taken. For example, three out before this take makes the
        // peak at least 4.
        m_mostOut = std::max(m_mostOut, guint(std::count(m_out.begin(), m_out.end(), true)));
        // Return holds a shared reference, so the memory lives as long as any buffer still wraps
        // it, even after the pool is dropped. The destroy callback runs when GStreamer frees the
        // buffer and gives the slot back.
        auto *back = new Return{ shared_from_this(), slot };
        return gst_buffer_new_wrapped_full(GstMemoryFlags(0), m_memory[slot].get(), m_size, 0, m_size, back,
                                           [](gpointer data) {
                                               auto *returned = static_cast<Return *>(data);
                                               returned->buffers->giveBack(returned->slot);
                                               delete returned;
                                           });
    }
    // Wakes every waiting take, so that unlock, stop or a mode change can end a create blocked on
    // a full pool.
    void setFlushing(bool flushing)
    {
        std::lock_guard lock(m_mutex);
        m_flushing = flushing;
        m_returned.notify_all();
    }
    guint mostOut() const
    {
        std::lock_guard lock(m_mutex);
        return m_mostOut;
    }
    void resetMostOut()
    {
        std::lock_guard lock(m_mutex);
        m_mostOut = 0;
    }

private:
    struct Return
    {
        std::shared_ptr<DriverBuffers> buffers;
        size_t slot;
    };
    // Runs on whichever thread drops a buffer's last reference. Waiting takes are woken to look
    // for the freed slot.
    void giveBack(size_t slot)
    {
        std::lock_guard lock(m_mutex);
        m_out[slot] = false;
        m_returned.notify_all();
    }

    gsize m_size;
    std::vector<std::unique_ptr<guint8[]>> m_memory;
    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    // One flag per slot, true while a handed-out buffer wraps it.
    std::vector<bool> m_out;
    bool m_flushing = false;
    // The peak since construction or the last resetMostOut.
    guint m_mostOut = 0;
};

} // namespace

extern "C" {

// What a simulated camera owns, freed with it.
struct SimulatedCameraResources
{
    // The caps that set_caps checks modes against. They are fixed when the element is made.
    GstCapsHandle offered; // every mode the camera lists; nothing else is accepted
    GStringOwner devicePath{ g_strdup(SimulatedCamera::kDevicePath) };
    // Non-null only while the negotiated raw format is not BGRx.
    std::unique_ptr<GstVideoConverter, void (*)(GstVideoConverter *)> converter{ nullptr, gst_video_converter_free };
    // The BGRx picture that a JPEG or converted frame is rendered into. It is null when frames are
    // drawn straight into the buffer.
    std::unique_ptr<guint8[]> scratch;
    DocumentScene scene;
    // Holds the pool's peak after releaseMode drops the pool, so most-buffers-out can still be
    // read after streaming.
    std::atomic<guint> mostBuffersOut{ 0 }; // of the last stream

    // While streaming raw frames with a pool size; flushing reaches them
    // from another thread.
    std::shared_ptr<DriverBuffers> driverBuffers() const
    {
        // The streaming thread reads the pool while unlock and property calls reach it from
        // others, so each access copies the shared pointer under the lock.
        std::lock_guard lock(driverMutex);
        return buffers;
    }
    void setDriverBuffers(std::shared_ptr<DriverBuffers> driverBuffers)
    {
        std::lock_guard lock(driverMutex);
        buffers = std::move(driverBuffers);
    }

private:
    mutable std::mutex driverMutex;
    std::shared_ptr<DriverBuffers> buffers;
};

struct DazuzeruSimulatedCameraSrc
{
    GstPushSrc parent;
    SimulatedCameraResources *own;
    // When positive, create fails with a read error once this many frames have gone out since
    // start.
    int failAfterFrames;
    // A delay in start, while the element goes to PAUSED.
    int startMilliseconds;
    guint poolSize; // 0: a new buffer for every frame
    // The negotiated mode.
    bool jpeg;
    GstVideoInfo outInfo;
    GstVideoInfo bgrxInfo;
    int rateNumerator;
    int rateDenominator;
    // The frames created since start. Each frame's PTS and offset come from it.
    guint64 frames;
};
struct DazuzeruSimulatedCameraSrcClass
{
    GstPushSrcClass parent_class;
};
GType dazuzeru_simulated_camera_src_get_type();
G_DEFINE_TYPE(DazuzeruSimulatedCameraSrc, dazuzeru_simulated_camera_src, GST_TYPE_PUSH_SRC)

static DazuzeruSimulatedCameraSrc *cameraSrc(gpointer object)
{
    // A plain cast works because the GStreamer parent struct is the first member.
    return reinterpret_cast<DazuzeruSimulatedCameraSrc *>(object);
}

static void releaseMode(DazuzeruSimulatedCameraSrc *self)
{
    // The peak is saved before the pool goes. Flushing wakes a create blocked in take. Buffers
    // still held downstream keep their memory through their own references.
    if (const std::shared_ptr<DriverBuffers> buffers = self->own->driverBuffers()) {
        self->own->mostBuffersOut = buffers->mostOut();
        buffers->setFlushing(true);
        self->own->setDriverBuffers(nullptr);
    }
    // The old mode's converter and scratch are dropped, so set_caps builds them afresh for the new
    // mode.
    self->own->converter.reset(); // BGRx -> the raw format, when it is another one
    self->own->scratch.reset();   // the BGRx picture, when it is not drawn straight into the buffer
}

static GstCaps *dazuzeru_simulated_camera_src_get_caps(GstBaseSrc *src, GstCaps *filter)
{
    // Like v4l2src, which opens its device on the way to READY: before that
    // it answers its template (any encoding, any size), so that linking
    // succeeds and a mode the camera lacks is refused at negotiation.
    GstState state = GST_STATE_NULL;
    // The state is read under the object lock, as a GStreamer element's state may change on
    // another thread.
    GST_OBJECT_LOCK(src);
    state = GST_STATE(src);
    GST_OBJECT_UNLOCK(src);
    GstCapsHandle offered = state == GST_STATE_NULL
            ? GstCapsHandle::adopt(gst_caps_from_string("video/x-raw; image/jpeg; video/x-h264"))
            : GstCapsHandle::addRef(cameraSrc(src)->own->offered.get());
    if (!filter)
        return offered.release();
    // GST_CAPS_INTERSECT_FIRST keeps the filter's order of preference in the result.
    return gst_caps_intersect_full(filter, offered.get(), GST_CAPS_INTERSECT_FIRST);
}

// Only a mode the camera lists is taken, as the V4L2 driver takes only the
// formats, sizes and intervals it enumerates.
static gboolean dazuzeru_simulated_camera_src_set_caps(GstBaseSrc *src, GstCaps *caps)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(src);
    // Unfixed caps, or a mode outside the offered list, are refused before any state changes.
    if (!gst_caps_is_fixed(caps) || !gst_caps_is_subset(caps, self->own->offered.get()))
        return FALSE;
    const GstStructure *structure = gst_caps_get_structure(caps, 0);
    const char *media = gst_structure_get_name(structure);
    int width = 0, height = 0;
    // A framerate with a numerator of 0 or less is refused, so create and the latency answer never
    // divide by it.
    if (!gst_structure_get_int(structure, "width", &width) || !gst_structure_get_int(structure, "height", &height)
        || !gst_structure_get_fraction(structure, "framerate", &self->rateNumerator, &self->rateDenominator)
        || self->rateNumerator <= 0)
        return FALSE;
    // H.264 may be offered, like a real camera's, yet negotiating it only warns and fails.
    if (std::strcmp(media, "video/x-h264") == 0) {
        GST_ELEMENT_WARNING(src, STREAM, FORMAT, ("The simulated camera does not encode H.264."), (nullptr));
        return FALSE;
    }
    // The old mode is released only once the new one is known to be acceptable.
    releaseMode(self);
    // The scene always renders BGRx at the negotiated size and rate. This info describes that
    // picture.
    gst_video_info_set_format(&self->bgrxInfo, GST_VIDEO_FORMAT_BGRx, guint(width), guint(height));
    GST_VIDEO_INFO_FPS_N(&self->bgrxInfo) = self->rateNumerator;
    GST_VIDEO_INFO_FPS_D(&self->bgrxInfo) = self->rateDenominator;
    self->jpeg = std::strcmp(media, "image/jpeg") == 0;
    // outInfo is filled only for raw output, since JPEG buffers are never mapped as video frames.
    if (!self->jpeg && !gst_video_info_from_caps(&self->outInfo, caps))
        return FALSE;
    // For example, I420 gets both scratch and a converter, JPEG gets scratch only, and BGRx gets
    // neither and is drawn in place.
    if (self->jpeg || GST_VIDEO_INFO_FORMAT(&self->outInfo) != GST_VIDEO_FORMAT_BGRx)
        self->own->scratch = std::make_unique_for_overwrite<guint8[]>(GST_VIDEO_INFO_SIZE(&self->bgrxInfo));
    if (!self->jpeg && GST_VIDEO_INFO_FORMAT(&self->outInfo) != GST_VIDEO_FORMAT_BGRx)
        self->own->converter.reset(gst_video_converter_new(&self->bgrxInfo, &self->outInfo, nullptr));
    return TRUE;
}

// As v4l2src sizes a driver's memory-mapped buffers: the driver's own and as
// many more as the elements after the camera say they keep (the allocation
// query's minimum). An element that keeps more than it says leaves the
// camera waiting for a buffer, as a real one does.
static gboolean dazuzeru_simulated_camera_src_decide_allocation(GstBaseSrc *src, GstQuery *query)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(src);
    // The pool is built only for raw output with a pool size, and only once per mode. releaseMode
    // in set_caps clears it, so each new mode gets a pool of its own.
    if (!self->jpeg && self->poolSize > 0 && !self->own->driverBuffers()) {
        guint kept = 0;
        // The largest minimum over all offered pools counts as what downstream keeps. For example,
        // pool-size 4 with minimums 2 and 3 gives 7 buffers.
        for (guint i = 0; i < gst_query_get_n_allocation_pools(query); ++i) {
            guint minimum = 0;
            gst_query_parse_nth_allocation_pool(query, i, nullptr, nullptr, &minimum, nullptr);
            kept = std::max(kept, minimum);
        }
        self->own->setDriverBuffers(
                std::make_shared<DriverBuffers>(self->poolSize + kept, GST_VIDEO_INFO_SIZE(&self->outInfo)));
        // The peak for the new stream starts at 0.
        self->own->mostBuffersOut = 0;
    }
    // The camera makes its buffers itself: the base class's pool, which would
    // set aside as many frames as the query asks, is never used.
    return TRUE;
}

// Busy is checked at each start, so setBusy affects the next pipeline that starts.
static gboolean dazuzeru_simulated_camera_src_start(GstBaseSrc *src)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(src);
    if (SimulatedCamera::isBusy()) {
        // What v4l2src says when another program streams from the device.
        GST_ELEMENT_ERROR(src, RESOURCE, BUSY, ("Device '%s' is busy", self->own->devicePath.get()),
                          ("the simulated camera is held by another program"));
        return FALSE;
    }
    if (self->startMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(self->startMilliseconds));
    // The PTS starts again at 0 for each start.
    self->frames = 0;
    return TRUE;
}

// The pool, converter and scratch go at stop, so the next start negotiates and allocates again.
static gboolean dazuzeru_simulated_camera_src_stop(GstBaseSrc *src)
{
    releaseMode(cameraSrc(src));
    return TRUE;
}

// For a live source the base class waits on start before pushing. A missing PTS or duration leaves
// the end unset.
static void dazuzeru_simulated_camera_src_get_times(GstBaseSrc *, GstBuffer *buffer, GstClockTime *start,
                                                    GstClockTime *end)
{
    // A live camera: each frame goes out when the clock reaches it.
    *start = GST_BUFFER_PTS(buffer);
    *end = GST_CLOCK_TIME_IS_VALID(*start) && GST_BUFFER_DURATION_IS_VALID(buffer)
            ? *start + GST_BUFFER_DURATION(buffer)
            : GST_CLOCK_TIME_NONE;
}

static gboolean dazuzeru_simulated_camera_src_query(GstBaseSrc *src, GstQuery *query)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(src);
    // The minimum latency is one frame time, and there is no maximum. For example, 30/1 gives
    // 33,333,333 ns. Before negotiation, the base class answers.
    if (GST_QUERY_TYPE(query) == GST_QUERY_LATENCY && self->rateNumerator > 0) {
        // A frame is ready one frame time after its exposure starts.
        gst_query_set_latency(query, TRUE,
                              gst_util_uint64_scale_int(GST_SECOND, self->rateDenominator, self->rateNumerator),
                              GST_CLOCK_TIME_NONE);
        return TRUE;
    }
    return GST_BASE_SRC_CLASS(dazuzeru_simulated_camera_src_parent_class)->query(src, query);
}

// A buffer for a raw frame: the driver's next free one, or a new one
// without a pool size; null while flushing.
static GstBufferHandle newRawBuffer(DazuzeruSimulatedCameraSrc *self)
{
    // take may block until downstream frees a buffer. A null from flushing becomes an empty
    // handle.
    if (const std::shared_ptr<DriverBuffers> buffers = self->own->driverBuffers())
        return GstBufferHandle::adopt(buffers->take());
    return GstBufferHandle::adopt(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&self->outInfo), nullptr));
}

// The base class calls unlock to interrupt a blocked create. Flushing the pool makes take return
// null, and create returns FLUSHING.
static gboolean dazuzeru_simulated_camera_src_unlock(GstBaseSrc *src)
{
    if (const std::shared_ptr<DriverBuffers> buffers = cameraSrc(src)->own->driverBuffers())
        buffers->setFlushing(true);
    return TRUE;
}

// Ends the flushing, so a later take waits normally again.
static gboolean dazuzeru_simulated_camera_src_unlock_stop(GstBaseSrc *src)
{
    if (const std::shared_ptr<DriverBuffers> buffers = cameraSrc(src)->own->driverBuffers())
        buffers->setFlushing(false);
    return TRUE;
}

// The property IDs begin after PROP_0, because GObject reserves 0.
enum { PROP_0, PROP_POOL_SIZE, PROP_MOST_BUFFERS_OUT };

static void dazuzeru_simulated_camera_src_set_property(GObject *object, guint id, const GValue *value, GParamSpec *property)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(object);
    if (id == PROP_POOL_SIZE) {
        // Takes effect at the next allocation decision. A pool that exists keeps its size.
        self->poolSize = g_value_get_uint(value);
    } else if (id == PROP_MOST_BUFFERS_OUT) {
        // Any value starts the count again (tests).
        if (const std::shared_ptr<DriverBuffers> buffers = self->own->driverBuffers())
            buffers->resetMostOut();
        self->own->mostBuffersOut = 0;
    } else
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, property);
}

static void dazuzeru_simulated_camera_src_get_property(GObject *object, guint id, GValue *value, GParamSpec *property)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(object);
    if (id == PROP_POOL_SIZE) {
        g_value_set_uint(value, self->poolSize);
    } else if (id == PROP_MOST_BUFFERS_OUT) {
        const std::shared_ptr<DriverBuffers> buffers = self->own->driverBuffers();
        // Reports the live pool's peak while one exists, and otherwise the peak saved from the
        // last stream.
        g_value_set_uint(value, buffers ? buffers->mostOut() : self->own->mostBuffersOut.load());
    } else {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, property);
    }
}

static GstFlowReturn dazuzeru_simulated_camera_src_create(GstPushSrc *src, GstBuffer **out)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(src);
    // The order of checks matters: an unplugged camera reports a disconnect before any scripted
    // failure or negotiation state.
    if (SimulatedCamera::isDisconnected()) {
        GST_ELEMENT_ERROR(src, RESOURCE, READ, ("The camera was disconnected."), (nullptr));
        return GST_FLOW_ERROR;
    }
    if (self->failAfterFrames > 0 && self->frames >= guint64(self->failAfterFrames)) {
        GST_ELEMENT_ERROR(src, RESOURCE, READ, ("Could not read from resource."),
                          ("the simulated stream fails after %d frames", self->failAfterFrames));
        return GST_FLOW_ERROR;
    }
    // No mode has been set yet, so there is nothing to render.
    if (self->rateNumerator <= 0)
        return GST_FLOW_NOT_NEGOTIATED;

    // PTS = frames × denominator / numerator seconds. For example, at 30000/1001 frame 3 starts at
    // 100.1 ms.
    const GstClockTime pts = gst_util_uint64_scale(self->frames, GST_SECOND * self->rateDenominator, self->rateNumerator);
    // The duration runs up to the next frame's PTS, so rounding never leaves gaps or overlaps
    // between frames.
    const GstClockTime next =
            gst_util_uint64_scale(self->frames + 1, GST_SECOND * self->rateDenominator, self->rateNumerator);
    const int width = GST_VIDEO_INFO_WIDTH(&self->bgrxInfo);
    const int height = GST_VIDEO_INFO_HEIGHT(&self->bgrxInfo);
    // The exposure is read for each frame, so zoom and brightness changes show at once.
    const DocumentScene::Exposure exposure = SimulatedCamera::exposureFromBank();
    // The scene's clock is the stream time, so the same frame number always draws the same moment.
    const double seconds = double(pts) / GST_SECOND;

    GstBufferHandle buffer;
    guint8 *scratch = self->own->scratch.get();
    // No scratch means BGRx output, rendered straight into the buffer at its mapped stride.
    if (!scratch) {
        // BGRx: drawn straight into the buffer.
        buffer = newRawBuffer(self);
        if (!buffer)
            return GST_FLOW_FLUSHING;
        GstVideoFrame frame;
        // Mapping through outInfo gives the buffer's real plane stride, which the renderer must
        // follow.
        if (!gst_video_frame_map(&frame, &self->outInfo, buffer.get(), GST_MAP_WRITE))
            return GST_FLOW_ERROR;
        self->own->scene.render(static_cast<uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)), width, height,
                            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), seconds, exposure);
        gst_video_frame_unmap(&frame);
    } else {
        // The scratch picture uses the stride that GStreamer computed for the BGRx info.
        const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&self->bgrxInfo, 0);
        self->own->scene.render(scratch, width, height, stride, seconds, exposure);
        if (self->jpeg) {
            buffer = GstBufferHandle::adopt(encodeJpeg(scratch, width, height, stride));
        } else {
            // Wraps scratch without a copy and read-only, for mapping only. With no free function,
            // the memory stays owned by the resources.
            const GstBufferHandle picture = GstBufferHandle::adopt(gst_buffer_new_wrapped_full(
                    GST_MEMORY_FLAG_READONLY, scratch, GST_VIDEO_INFO_SIZE(&self->bgrxInfo), 0,
                    GST_VIDEO_INFO_SIZE(&self->bgrxInfo), nullptr, nullptr));
            buffer = newRawBuffer(self);
            if (!buffer)
                return GST_FLOW_FLUSHING;
            GstVideoFrame in, converted;
            const bool mapped = gst_video_frame_map(&in, &self->bgrxInfo, picture.get(), GST_MAP_READ);
            if (mapped && gst_video_frame_map(&converted, &self->outInfo, buffer.get(), GST_MAP_WRITE)) {
                gst_video_converter_frame(self->own->converter.get(), &in, &converted);
                gst_video_frame_unmap(&converted);
            }
            if (mapped)
                gst_video_frame_unmap(&in);
        }
    }
    // The offset is the frame number, counted from 0 at each start.
    GST_BUFFER_PTS(buffer.get()) = pts;
    GST_BUFFER_DURATION(buffer.get()) = next - pts;
    GST_BUFFER_OFFSET(buffer.get()) = self->frames;
    ++self->frames;
    *out = buffer.release();
    return GST_FLOW_OK;
}

static void dazuzeru_simulated_camera_src_finalize(GObject *object)
{
    DazuzeruSimulatedCameraSrc *self = cameraSrc(object);
    // The resources were allocated in init, so they are freed once here, before the parent
    // finalizes.
    delete self->own;
    G_OBJECT_CLASS(dazuzeru_simulated_camera_src_parent_class)->finalize(object);
}

static void dazuzeru_simulated_camera_src_class_init(DazuzeruSimulatedCameraSrcClass *klass)
{
    GstElementClass *elementClass = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(elementClass, "Simulated camera", "Source/Video",
                                          "A document camera's picture in the modes of a real camera",
                                          "Dazuzeru Vovuva");
    // The pad template accepts anything. The limits come from get_caps and set_caps.
    const GstCapsHandle any = GstCapsHandle::adopt(gst_caps_new_any());
    gst_element_class_add_pad_template(elementClass,
                                       gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, any.get()));
    G_OBJECT_CLASS(klass)->finalize = dazuzeru_simulated_camera_src_finalize;
    G_OBJECT_CLASS(klass)->set_property = dazuzeru_simulated_camera_src_set_property;
    G_OBJECT_CLASS(klass)->get_property = dazuzeru_simulated_camera_src_get_property;
    // 0 to 32 buffers, with 0 by default. In init the profile's driver buffer count replaces this
    // default.
    g_object_class_install_property(
            G_OBJECT_CLASS(klass), PROP_POOL_SIZE,
            g_param_spec_uint("pool-size", "Pool size",
                              "Raw frames are captured into this many buffers, as a V4L2 driver's; 0: a new one each",
                              0, 32, 0, GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
    g_object_class_install_property(
            G_OBJECT_CLASS(klass), PROP_MOST_BUFFERS_OUT,
            g_param_spec_uint("most-buffers-out", "Most buffers out",
                              "The most pool buffers out at once while streaming, the one just filled included; "
                              "setting it starts the count again",
                              0, 32, 0, GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
    // These base-class hooks are this element's own handlers; the base class keeps its defaults
    // for the others.
    GstBaseSrcClass *baseClass = GST_BASE_SRC_CLASS(klass);
    baseClass->get_caps = dazuzeru_simulated_camera_src_get_caps;
    baseClass->set_caps = dazuzeru_simulated_camera_src_set_caps;
    baseClass->decide_allocation = dazuzeru_simulated_camera_src_decide_allocation;
    baseClass->start = dazuzeru_simulated_camera_src_start;
    baseClass->stop = dazuzeru_simulated_camera_src_stop;
    baseClass->get_times = dazuzeru_simulated_camera_src_get_times;
    baseClass->query = dazuzeru_simulated_camera_src_query;
    baseClass->unlock = dazuzeru_simulated_camera_src_unlock;
    baseClass->unlock_stop = dazuzeru_simulated_camera_src_unlock_stop;
    GST_PUSH_SRC_CLASS(klass)->create = dazuzeru_simulated_camera_src_create;
}

static void dazuzeru_simulated_camera_src_init(DazuzeruSimulatedCameraSrc *self)
{
    // The modes of the camera as it is now; a camera made after a profile
    // change (tests) has the new ones.
    const SimulatedProfiles::Profile profile = SimulatedCamera::currentProfile();
    const QSize only = SimulatedCamera::onlySize();
    self->own = new SimulatedCameraResources;
    // A valid only-size replaces every profile mode with a single BGRx mode at 25/1.
    self->own->offered = only.isValid()
            ? GstCapsHandle::adopt(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, only.width(),
                                  "height", G_TYPE_INT, only.height(), "framerate", GST_TYPE_FRACTION, 25, 1, nullptr))
            : SimulatedProfiles::capsOf(profile.formats);
    self->failAfterFrames = profile.failAfterFrames;
    self->startMilliseconds = profile.startMilliseconds;
    self->poolSize = guint(profile.driverBuffers);
    self->jpeg = false;
    gst_video_info_init(&self->outInfo);
    gst_video_info_init(&self->bgrxInfo);
    self->rateNumerator = 0;
    self->rateDenominator = 1;
    self->frames = 0;
    self->own->scene.setReadout(profile.readout);
    // Live and in time format: frames are produced in real time, and downstream synchronizes on
    // their timestamps.
    gst_base_src_set_live(GST_BASE_SRC(self), TRUE);
    gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_TIME);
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
    // A video device makes the simulated camera. Anything else makes a live 440 Hz sine at volume
    // 0.2.
    if (gst_device_has_classes(device, "Video/Source"))
        return gst_element_factory_make("dazuzerusimulatedcamerasrc", name);
    // The microphone: a tone.
    GstElement *tone = gst_element_factory_make("audiotestsrc", name);
    if (tone)
        g_object_set(tone, "is-live", TRUE, "wave", 0 /* sine */, "freq", 440.0, "volume", 0.2, nullptr);
    return tone;
}

static void dazuzeru_simulated_device_class_init(DazuzeruSimulatedDeviceClass *klass)
{
    GST_DEVICE_CLASS(klass)->create_element = dazuzeru_simulated_device_create_element;
}

static void dazuzeru_simulated_device_init(DazuzeruSimulatedDevice *)
{
}

// The watcher thread and its stop flag are heap pointers, null while the provider is stopped.
// GObject sets them in init, since it never runs C++ constructors.
struct DazuzeruSimulatedProvider
{
    GstDeviceProvider parent;
    std::thread *watcher;
    std::atomic<bool> *stopping;
};
struct DazuzeruSimulatedProviderClass
{
    GstDeviceProviderClass parent_class;
};
GType dazuzeru_simulated_provider_get_type();
G_DEFINE_TYPE(DazuzeruSimulatedProvider, dazuzeru_simulated_provider, GST_TYPE_DEVICE_PROVIDER)

static GstDevice *makeDevice(const QString &name, const char *deviceClass, const GstCapsHandle &caps,
                             const GstStructureOwner &properties)
{
    // Marks every device as simulated in its properties, before the structure is given to the new
    // device.
    gst_structure_set(properties.get(), SimulatedCamera::kSimulatedProperty, G_TYPE_BOOLEAN, TRUE, nullptr);
    auto *device = static_cast<GstDevice *>(g_object_new(dazuzeru_simulated_device_get_type(), "display-name",
                                                         name.toUtf8().constData(), "device-class", deviceClass, "caps",
                                                         caps.get(), "properties", properties.get(), nullptr));
    // Sinks the floating reference, so the caller holds one full reference.
    return GST_DEVICE(gst_object_ref_sink(device));
}

// The devices as a V4L2 or ALSA provider would list them now.
static GList *simulatedDevices()
{
    // Builds a new list on each call, and the caller owns the list and its devices.
    GList *devices = nullptr;
    // An unplugged camera is not listed.
    if (!SimulatedCamera::isDisconnected()) {
        const SimulatedProfiles::Profile profile = SimulatedCamera::currentProfile();
        const QByteArray bus = profile.bus.toUtf8();
        // A USB profile gets a fixed bus info, and any other bus gets its name with a fixed
        // suffix.
        const QByteArray busInfo = (profile.bus == QLatin1String("usb") ? QByteArray("usb-0000:00:14.0-2")
                                                                          : bus + ":0000:00:1f.0");
        const GstStructureOwner properties(gst_structure_new(
                "v4l2deviceprovider", "device.path", G_TYPE_STRING, SimulatedCamera::kDevicePath, "device.bus",
                G_TYPE_STRING, bus.constData(), "v4l2.device.bus_info", G_TYPE_STRING, busInfo.constData(),
                "v4l2.device.card", G_TYPE_STRING, profile.displayName.toUtf8().constData(), nullptr));
        devices = g_list_append(devices, makeDevice(profile.displayName, "Video/Source",
                                                    SimulatedProfiles::capsOf(profile.formats), properties));
    }
    // The microphone is listed without regard to whether the camera is unplugged.
    if (SimulatedCamera::isMicrophoneOffered())
        devices = g_list_append(
                devices, makeDevice(QString::fromLatin1(SimulatedCamera::kMicrophoneName), "Audio/Source",
                                    GstCapsHandle::adopt(gst_caps_from_string(
                                            "audio/x-raw,format=S16LE,rate=[8000,96000],channels=[1,2]")),
                                    GstStructureOwner(gst_structure_new_empty("alsa-proplist"))));
    return devices;
}

static GList *dazuzeru_simulated_provider_probe(GstDeviceProvider *)
{
    return simulatedDevices();
}

// Devices match when their name, their video-or-not class and their caps all match. A profile
// whose modes change therefore counts as one removal and one arrival.
static bool sameDevice(GstDevice *a, GstDevice *b)
{
    const GStringOwner nameA(gst_device_get_display_name(a));
    const GStringOwner nameB(gst_device_get_display_name(b));
    const GstCapsHandle capsA = GstCapsHandle::adopt(gst_device_get_caps(a));
    const GstCapsHandle capsB = GstCapsHandle::adopt(gst_device_get_caps(b));
    return g_strcmp0(nameA.get(), nameB.get()) == 0
            && gst_device_has_classes(a, "Video/Source") == gst_device_has_classes(b, "Video/Source")
            && gst_caps_is_equal(capsA.get(), capsB.get());
}

// Monitoring: the devices are compared with what is listed every 50 ms, and
// arrivals and removals are posted on the provider's bus as a udev-driven
// provider posts them. The watcher keeps its own list (one reference each):
// asking the provider for its list would wait on the lock that
// gst_device_provider_stop() holds while it waits for the watcher.
static void watchDevices(GstDeviceProvider *provider, std::atomic<bool> *stopping,
                         std::vector<GstDeviceHandle> listed)
{
    // Each pass first removes the listed devices that are no longer wanted, then adds the wanted
    // ones that are not listed.
    while (!*stopping) {
        const GstObjectListOwner wanted(simulatedDevices());
        for (auto it = listed.begin(); it != listed.end();) {
            bool keep = false;
            for (GList *w = wanted.get(); w && !keep; w = w->next)
                keep = sameDevice(it->get(), GST_DEVICE(w->data));
            if (keep) {
                ++it;
                continue;
            }
            // The provider drops its own reference, and erase drops the watcher's.
            gst_device_provider_device_remove(provider, it->get());
            it = listed.erase(it);
        }
        for (GList *w = wanted.get(); w; w = w->next) {
            bool present = false;
            for (const GstDeviceHandle &device : listed)
                present = present || sameDevice(device.get(), GST_DEVICE(w->data));
            if (!present) {
                // The watcher keeps one reference, and the provider receives another. Both survive
                // the wanted list's release at the end of the pass.
                listed.push_back(GstDeviceHandle::addRef(GST_DEVICE(w->data)));
                // The provider takes a reference of its own.
                gst_device_provider_device_add(provider, GST_DEVICE(gst_object_ref(w->data)));
            }
        }
        // A stop request waits up to one poll interval for the loop to notice it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The first devices are added on the calling thread, so a monitor sees them as soon as start
// returns. The watcher then takes ownership of the list.
static gboolean dazuzeru_simulated_provider_start(GstDeviceProvider *provider)
{
    auto *self = reinterpret_cast<DazuzeruSimulatedProvider *>(provider);
    // The devices present now are listed before start returns.
    std::vector<GstDeviceHandle> listed;
    const GstObjectListOwner devices(simulatedDevices());
    for (GList *d = devices.get(); d; d = d->next) {
        listed.push_back(GstDeviceHandle::addRef(GST_DEVICE(d->data)));
        gst_device_provider_device_add(provider, GST_DEVICE(gst_object_ref(d->data)));
    }
    self->stopping = new std::atomic<bool>(false);
    self->watcher = new std::thread(watchDevices, provider, self->stopping, std::move(listed));
    return TRUE;
}

// Without a watcher, the provider was never started or has already stopped, so there is nothing to
// do.
static void dazuzeru_simulated_provider_stop(GstDeviceProvider *provider)
{
    auto *self = reinterpret_cast<DazuzeruSimulatedProvider *>(provider);
    if (!self->watcher)
        return;
    *self->stopping = true;
    // Joining waits for the loop to finish its pass and sleep. Only then are the thread and the
    // flag freed.
    self->watcher->join();
    delete self->watcher;
    delete self->stopping;
    self->watcher = nullptr;
    self->stopping = nullptr;
}

static void dazuzeru_simulated_provider_class_init(DazuzeruSimulatedProviderClass *klass)
{
    GstDeviceProviderClass *providerClass = GST_DEVICE_PROVIDER_CLASS(klass);
    gst_device_provider_class_set_static_metadata(providerClass, "Simulated document camera", "Source/Video/Audio",
                                                  "A simulated document camera and microphone", "Dazuzeru Vovuva");
    providerClass->probe = dazuzeru_simulated_provider_probe;
    providerClass->start = dazuzeru_simulated_provider_start;
    providerClass->stop = dazuzeru_simulated_provider_stop;
}

static void dazuzeru_simulated_provider_init(DazuzeruSimulatedProvider *self)
{
    self->watcher = nullptr;
    self->stopping = nullptr;
}

} // extern "C"

namespace SimulatedCamera {

// The count over every simulated camera since the last reset.
int framesWithoutBuffer()
{
    return s_framesWithoutBuffer;
}

void resetFramesWithoutBuffer()
{
    s_framesWithoutBuffer = 0;
}

void setDisconnected(bool disconnected)
{
    s_disconnected = disconnected;
}

// The variable is read once per process, but the file is checked on every call, so creating or
// deleting it takes effect at once.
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

// Affects only cameras made afterwards, since init reads the size.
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

namespace {

// One control's range and its current value.
struct SimulatedControl
{
    ControlChannel::Range range;
    int value;
};
std::mutex s_controlsMutex;
// The name of the profile that s_controls was built for. Clearing it forces a rebuild on the next
// standardControls.
QString s_controlsFor;
std::map<quint32, SimulatedControl> s_controls;

// The current profile's controls, as a UVC webcam lists them.
class SimulatedStandardControls : public ControlChannel
{
public:
    // An unknown id has no range, as a driver reports for a control it lacks.
    std::optional<Range> query(quint32 id) override
    {
        std::lock_guard lock(s_controlsMutex);
        const auto found = s_controls.find(id);
        return found == s_controls.end() ? std::nullopt : std::optional<Range>(found->second.range);
    }
    std::optional<int> get(quint32 id) override
    {
        std::lock_guard lock(s_controlsMutex);
        const auto found = s_controls.find(id);
        return found == s_controls.end() ? std::nullopt : std::optional<int>(found->second.value);
    }
    bool set(quint32 id, int value) override
    {
        std::lock_guard lock(s_controlsMutex);
        const auto found = s_controls.find(id);
        // The driver refuses a value out of range (ERANGE) or an unknown control (EINVAL).
        if (found == s_controls.end() || value < found->second.range.minimum || value > found->second.range.maximum)
            return false;
        found->second.value = value;
        return true;
    }
};

} // namespace

// A profile with an extension unit has no standard controls, so it returns null. Every returned
// channel shares the one control map.
std::unique_ptr<ControlChannel> standardControls()
{
    const SimulatedProfiles::Profile profile = currentProfile();
    if (profile.extensionUnit)
        return nullptr;
    std::lock_guard lock(s_controlsMutex);
    // The map is rebuilt only when the profile's name changes. Values set since then survive
    // repeated calls.
    if (s_controlsFor != profile.name) {
        s_controlsFor = profile.name;
        s_controls.clear();
        // Items are separated by spaces as key=four colon-separated numbers. focus-auto needs no
        // numbers and is on by default.
        for (const QString &item : profile.controls.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = item.section(QLatin1Char('='), 0, 0);
            const QStringList numbers = item.section(QLatin1Char('='), 1).split(QLatin1Char(':'));
            if (key == QLatin1String("focus-auto")) {
                s_controls[V4L2_CID_FOCUS_AUTO] = { { 0, 1, 1, 1 }, 1 };
                continue;
            }
            // An item without exactly four numbers is skipped.
            if (numbers.size() != 4)
                continue;
            const ControlChannel::Range range{ numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(),
                                               numbers.at(3).toInt() };
            // Only zoom maps to the zoom control, and any other key becomes brightness. Each
            // control starts at its range's default.
            s_controls[key == QLatin1String("zoom") ? quint32(V4L2_CID_ZOOM_ABSOLUTE) : quint32(V4L2_CID_BRIGHTNESS)] = {
                range, range.defaultValue
            };
        }
    }
    return std::make_unique<SimulatedStandardControls>();
}

void setBusy(bool busy)
{
    s_busy = busy;
}

bool isBusy()
{
    return s_busy;
}

namespace {

// The profile the environment asks for; none when it asks for none.
std::optional<SimulatedProfiles::Profile> environmentProfile()
{
    // Surrounding spaces are trimmed, and an empty or unset variable means no profile. parse may
    // also give none.
    const QString value = qEnvironmentVariable("DAZUZERU_SIMULATED_CAMERA").trimmed();
    return value.isEmpty() ? std::nullopt : SimulatedProfiles::parse(value);
}

// Callers hold s_profileMutex. A busy profile from the environment sets s_busy once, on the first
// read.
std::optional<SimulatedProfiles::Profile> &profileLocked()
{
    if (!s_profileRead) {
        s_profileRead = true;
        s_profile = environmentProfile();
        if (s_profile && s_profile->busy)
            s_busy = true;
    }
    return s_profile;
}

} // namespace

void setProfile(const SimulatedProfiles::Profile &profile)
{
    std::lock_guard lock(s_profileMutex);
    // Marks the profile as read, so the environment can no longer replace this one.
    profileLocked() = profile;
    s_busy = profile.busy;
    // The lock order is profile, then controls. Clearing the name forces standardControls to
    // rebuild for the new profile.
    std::lock_guard controlsLock(s_controlsMutex);
    s_controlsFor.clear();
}

SimulatedProfiles::Profile currentProfile()
{
    std::lock_guard lock(s_profileMutex);
    const std::optional<SimulatedProfiles::Profile> &profile = profileLocked();
    // Without a profile from the environment or setProfile, the built-in profile named "1" is
    // used.
    return profile ? *profile : *SimulatedProfiles::profile(QStringLiteral("1"));
}

bool isDenied()
{
    return currentProfile().denied;
}

// Reads the environment on every call, ignoring any profile given to setProfile.
bool isEnabled()
{
    return environmentProfile().has_value();
}

void registerDevices()
{
    // Registers once per process, however many callers there are. Rank NONE keeps the element out
    // of autoplugging.
    static std::once_flag once;
    std::call_once(once, [] {
        gst_element_register(nullptr, "dazuzerusimulatedcamerasrc", GST_RANK_NONE,
                             dazuzeru_simulated_camera_src_get_type());
        gst_device_provider_register(nullptr, "dazuzerusimulateddevices", GST_RANK_PRIMARY,
                                     dazuzeru_simulated_provider_get_type());
    });
}

void registerIfEnabled()
{
    // Without a profile in the environment, nothing is registered.
    if (isEnabled())
        registerDevices();
}

} // namespace SimulatedCamera
