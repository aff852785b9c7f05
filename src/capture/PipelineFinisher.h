#pragma once

#include "GstHandle.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Ends recording pipelines off the GUI thread, one after the other: sends
// end-of-stream, waits (bounded) for it to come out at the end so that the
// file being written gets its index, then stops the pipeline and lets it
// go, which frees the devices it held. The destructor waits for every
// pipeline handed over.
class PipelineFinisher
{
public:
    struct Job
    {
        GstElementHandle pipeline;
        // The capture elements; after a device failed, end-of-stream is
        // pushed past them at once, since a stopped source never sends it.
        std::vector<GstElementHandle> sources;
        bool deviceFailed = false;
        // Runs on the finisher's thread once the pipeline is gone.
        std::function<void()> done;
    };

    // How long the sources have to end their streams, and how long the end
    // may then take to be written.
    static constexpr auto kSourceEndOfStreamWait = std::chrono::seconds(2);
    static constexpr auto kEndOfStreamWait = std::chrono::seconds(10);

    PipelineFinisher();
    ~PipelineFinisher();
    PipelineFinisher(const PipelineFinisher &) = delete;
    PipelineFinisher &operator=(const PipelineFinisher &) = delete;

    // The pipeline must have no bus sync handler left: its end-of-stream
    // is read from its bus.
    void finish(Job job);
    // Waits until every pipeline handed over is gone.
    void waitForAll();

    // Ends one pipeline on the calling thread; true when its end came out.
    static bool endStream(GstElement *pipeline, const std::vector<GstElementHandle> &sources, bool deviceFailed);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread; // last: starts once the rest is built
};
