#include "PipelineStates.h"

#include <malloc.h>

PipelineStates::PipelineStates() : m_thread([this] { run(); })
{
}

PipelineStates::~PipelineStates()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PipelineStates::change(GstElementHandle pipeline, GstState state,
                            std::function<void(GstStateChangeReturn result)> after)
{
    {
        std::lock_guard lock(m_mutex);
        m_changes.push_back({ std::move(pipeline), state, std::move(after) });
    }
    m_wake.notify_all();
}

void PipelineStates::then(std::function<void()> work)
{
    change(GstElementHandle(), GST_STATE_VOID_PENDING, [work = std::move(work)](GstStateChangeReturn) { work(); });
}

void PipelineStates::waitForAll()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_changes.empty() && !m_busy; });
}

void PipelineStates::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_changes.empty(); });
        if (m_changes.empty())
            return; // quitting, nothing left to do
        Change change = std::move(m_changes.front());
        m_changes.pop_front();
        m_busy = true;
        lock.unlock();
        const GstStateChangeReturn result = change.pipeline ? gst_element_set_state(change.pipeline.get(), change.state)
                                                            : GST_STATE_CHANGE_SUCCESS;
        if (change.after)
            change.after(result);
        const bool stopped = change.pipeline && change.state == GST_STATE_NULL;
        change = {};
        // The frames of a 1080p pipeline are freed into the heaps of its
        // streaming threads, where the C library would keep them: they go
        // back to the system, so that a day of recordings does not grow
        // the program.
        if (stopped)
            malloc_trim(0);
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
}
