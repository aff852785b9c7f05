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
// end-of-stream, waits for it to come out at the end so that the file being
// written gets its index, then stops the pipeline and lets it go, which frees
// the devices it held. The wait lasts as long as data still moves towards
// the file (a slow machine encoding the last queued frames, a large index
// being written) and ends when nothing has moved for a while. The destructor
// waits for every pipeline handed over.
class PipelineFinisher
{
public:
    struct Job
    {
        GstElementHandle pipeline;
        // The sources, each told to end its stream (none: the pipeline is);
        // after a device failed, end-of-stream is pushed past them at once,
        // since a stopped source never sends it.
        std::vector<GstElementHandle> sources;
        bool deviceFailed = false;
        // Pads whose buffers count as progress towards the file (what the
        // encoders take from their queues, what reaches the file).
        std::vector<GstPadHandle> progress;
        // Runs on the finisher's thread once the pipeline is gone; complete
        // is false when the end never came out (the file lacks its end).
        std::function<void(bool complete)> done;
    };

    // How long the sources may go without progress before the end is pushed
    // past them, how long the end may then go without progress, and the
    // longest wait in all.
    struct Waits
    {
        std::chrono::milliseconds sourceStall{ 2000 };
        std::chrono::milliseconds stall{ 10000 };
        std::chrono::milliseconds longest{ 10 * 60 * 1000 };
        // Tests: a slow machine, on which each end starts this much later.
        std::chrono::milliseconds heldBack{ 0 };
    };

    PipelineFinisher();
    explicit PipelineFinisher(Waits waits);
    ~PipelineFinisher();
    PipelineFinisher(const PipelineFinisher &) = delete;
    PipelineFinisher &operator=(const PipelineFinisher &) = delete;

    // The pipeline must have no bus sync handler left: its end-of-stream
    // is read from its bus.
    void finish(Job job);
    // Waits for the pipelines handed over from now on (tests: an end that
    // never comes out).
    void setWaits(Waits waits);
    // Waits until every pipeline handed over is gone.
    void waitForAll();

    // Ends one pipeline on the calling thread; true when its end came out.
    static bool endStream(const Job &job, const Waits &waits);

private:
    void run();

    Waits m_waits; // under m_mutex
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread; // last: starts once the rest is built
};
