#include "PipelineFinisher.h"

#include "CaptureLogging.h"

#include <malloc.h>

namespace {

// Waits for end-of-stream on the pipeline's bus; with stopAtError, an error
// (a source that stopped, which then sends no end) ends the wait too.
bool endCameOut(GstBus *bus, std::chrono::milliseconds wait, bool stopAtError)
{
    const GstClockTime timeout = GstClockTime(wait.count()) * GST_MSECOND;
    const GstMessageType wanted = stopAtError ? GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR) : GST_MESSAGE_EOS;
    const GstMessageHandle message = GstMessageHandle::adopt(gst_bus_timed_pop_filtered(bus, timeout, wanted));
    return message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
}

} // namespace

PipelineFinisher::PipelineFinisher()
    : m_thread([this] { run(); })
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
        lock.unlock();
        if (!endStream(job.pipeline.get(), job.sources, job.deviceFailed))
            qCWarning(lcCapture) << "the recording did not end in time; its file may lack its index";
        gst_element_set_state(job.pipeline.get(), GST_STATE_NULL);
        job.sources.clear();
        job.pipeline.reset();
        // The frames of a 1080p pipeline are freed into the heaps of its
        // streaming threads, where the C library would keep them.
        malloc_trim(0);
        if (job.done)
            job.done();
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
}

bool PipelineFinisher::endStream(GstElement *pipeline, const std::vector<GstElementHandle> &sources,
                                 bool deviceFailed)
{
    const GstBusHandle bus = GstBusHandle::adopt(gst_element_get_bus(pipeline));
    gst_bus_set_flushing(bus.get(), TRUE); // what came before the end is of no use here
    gst_bus_set_flushing(bus.get(), FALSE);
    // Each source ends its stream from its own thread...
    gst_element_send_event(pipeline, gst_event_new_eos());
    if (!deviceFailed && endCameOut(bus.get(), kSourceEndOfStreamWait, true))
        return true;
    // ...unless it stopped (a vanished device): then the end is pushed past it.
    for (const GstElementHandle &source : sources) {
        const GstPadHandle pad = GstPadHandle::adopt(gst_element_get_static_pad(source.get(), "src"));
        const GstPadHandle peer = pad ? GstPadHandle::adopt(gst_pad_get_peer(pad.get())) : GstPadHandle();
        if (peer)
            gst_pad_send_event(peer.get(), gst_event_new_eos());
    }
    // The failed device's own errors keep coming meanwhile: only the end counts.
    return endCameOut(bus.get(), kEndOfStreamWait, false);
}
