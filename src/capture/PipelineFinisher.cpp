#include "PipelineFinisher.h"

#include "CaptureLogging.h"

#include <gst/app/gstappsrc.h>

#include <atomic>
#include <malloc.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Buffers that passed the job's progress pads, counted by probes that stay
// while the end is waited for.
class ProgressCount
{
public:
    explicit ProgressCount(const std::vector<GstPadHandle> &pads)
    {
        for (const GstPadHandle &pad : pads) {
            const gulong id = gst_pad_add_probe(pad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                                                &ProgressCount::counted, &m_buffers, nullptr);
            m_probes.emplace_back(pad, id);
        }
    }
    ~ProgressCount()
    {
        for (const auto &[pad, id] : m_probes)
            gst_pad_remove_probe(pad.get(), id);
    }
    ProgressCount(const ProgressCount &) = delete;
    ProgressCount &operator=(const ProgressCount &) = delete;

    quint64 buffers() const { return m_buffers.load(); }

private:
    static GstPadProbeReturn counted(GstPad *, GstPadProbeInfo *, gpointer count)
    {
        static_cast<std::atomic<quint64> *>(count)->fetch_add(1);
        return GST_PAD_PROBE_OK;
    }

    std::atomic<quint64> m_buffers{ 0 };
    std::vector<std::pair<GstPadHandle, gulong>> m_probes;
};

// Waits for end-of-stream on the pipeline's bus for as long as buffers keep
// passing the progress pads, until nothing moved for stall or until
// deadline; with stopAtError, an error (a source that stopped, which then
// sends no end) ends the wait too.
bool endCameOut(GstBus *bus, const ProgressCount &progress, std::chrono::milliseconds stall, Clock::time_point deadline,
                bool stopAtError)
{
    constexpr auto kSlice = std::chrono::milliseconds(100);
    const GstMessageType wanted = stopAtError ? GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR) : GST_MESSAGE_EOS;
    quint64 seen = progress.buffers();
    Clock::time_point moved = Clock::now();
    for (;;) {
        if (Clock::now() >= deadline)
            return false;
        const GstMessageHandle message = GstMessageHandle::adopt(
                gst_bus_timed_pop_filtered(bus, GstClockTime(kSlice.count()) * GST_MSECOND, wanted));
        if (message)
            return GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
        const Clock::time_point now = Clock::now();
        if (const quint64 buffers = progress.buffers(); buffers != seen) {
            seen = buffers;
            moved = now;
        }
        if (now - moved >= stall)
            return false;
    }
}

} // namespace

PipelineFinisher::PipelineFinisher()
    : PipelineFinisher(Waits{})
{
}

PipelineFinisher::PipelineFinisher(Waits waits)
    : m_waits(waits)
    , m_thread([this] { run(); })
{
}

PipelineFinisher::~PipelineFinisher()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PipelineFinisher::finish(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void PipelineFinisher::setWaits(Waits waits)
{
    std::lock_guard lock(m_mutex);
    m_waits = waits;
}

void PipelineFinisher::waitForAll()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

// Every job handed over runs, also when the finisher is being destroyed:
// a recording is never left without its end.
void PipelineFinisher::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        const Waits waits = m_waits;
        lock.unlock();
        if (waits.heldBack.count() > 0)
            std::this_thread::sleep_for(waits.heldBack);
        const bool complete = endStream(job, waits);
        if (!complete)
            qCWarning(lcCapture) << "the recording's end did not come out: its file lacks its end";
        gst_element_set_state(job.pipeline.get(), GST_STATE_NULL);
        job.progress.clear();
        job.sources.clear();
        job.pipeline.reset();
        // The frames of a 1080p pipeline are freed into the heaps of its
        // streaming threads, where the C library would keep them.
        malloc_trim(0);
        if (job.done)
            job.done(complete);
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
}

bool PipelineFinisher::endStream(const Job &job, const Waits &waits)
{
    // No time at all to end it (tests): it stops as it is.
    if (waits.longest.count() <= 0)
        return false;
    const Clock::time_point deadline = Clock::now() + waits.longest;
    const ProgressCount progress(job.progress);
    const GstBusHandle bus = GstBusHandle::adopt(gst_element_get_bus(job.pipeline.get()));
    gst_bus_set_flushing(bus.get(), TRUE); // what came before the end is of no use here
    gst_bus_set_flushing(bus.get(), FALSE);
    // Each source ends its stream from its own thread (an appsrc, which
    // waits for data holding the lock an end sent to it would take, through
    // its own call)...
    if (job.sources.empty())
        gst_element_send_event(job.pipeline.get(), gst_event_new_eos());
    for (const GstElementHandle &source : job.sources) {
        if (GST_IS_APP_SRC(source.get()))
            gst_app_src_end_of_stream(GST_APP_SRC(source.get()));
        else
            gst_element_send_event(source.get(), gst_event_new_eos());
    }
    if (!job.deviceFailed && endCameOut(bus.get(), progress, waits.sourceStall, deadline, true))
        return true;
    // ...unless it stopped (a vanished device): then the end is pushed past it.
    for (const GstElementHandle &source : job.sources) {
        const GstPadHandle pad = GstPadHandle::adopt(gst_element_get_static_pad(source.get(), "src"));
        const GstPadHandle peer = pad ? GstPadHandle::adopt(gst_pad_get_peer(pad.get())) : GstPadHandle();
        if (peer)
            gst_pad_send_event(peer.get(), gst_event_new_eos());
    }
    // The failed device's own errors keep coming meanwhile: only the end counts.
    return endCameOut(bus.get(), progress, waits.stall, deadline, false);
}
