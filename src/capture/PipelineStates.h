#pragma once

#include "GstHandle.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Changes pipelines' states off the GUI thread, one change after the other
// in the order asked: opening a camera or a microphone, starting a file's
// writer and stopping a pipeline can each take long (a driver that answers
// slowly, a sound server far away), and the window must not wait for them.
// A pipeline stopped and another started are stopped and started in that
// order, so a device is free before the next pipeline opens it. What came of
// a start reaches the GUI thread on the pipeline's bus (its errors, its
// state changes). The destructor waits for every change asked.
class PipelineStates
{
public:
    PipelineStates();
    ~PipelineStates();
    PipelineStates(const PipelineStates &) = delete;
    PipelineStates &operator=(const PipelineStates &) = delete;

    // Sets the pipeline's state; then, on this object's thread, runs after
    // with what the change returned (a start that fails at once posts an
    // error, or no message at all: after says so).
    void change(GstElementHandle pipeline, GstState state,
                std::function<void(GstStateChangeReturn result)> after = {});
    // Runs work on this object's thread once the changes asked before it
    // are done.
    void then(std::function<void()> work);
    // Waits until every change asked so far is done.
    void waitForAll();

private:
    struct Change
    {
        GstElementHandle pipeline; // none: only after runs
        GstState state;
        std::function<void(GstStateChangeReturn)> after;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Change> m_changes;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread; // last: starts once the rest is built
};
