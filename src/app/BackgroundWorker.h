#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// One thread that runs the latest job it is given. A new job supersedes the
// one still waiting, which never runs, and tells the running one through
// its `superseded` test that it may stop early. Posting never waits; the
// destructor waits for the running job to return.
class BackgroundWorker
{
public:
    using Superseded = std::function<bool()>;
    using Job = std::function<void(const Superseded &superseded)>;

    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker &) = delete;
    BackgroundWorker &operator=(const BackgroundWorker &) = delete;

    void post(Job job);
    // Supersedes the running and the waiting job.
    void cancel();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Job m_waiting;
    unsigned long long m_generation = 0; // raised by every post and cancel
    bool m_quit = false;
    std::thread m_thread; // last: starts once the rest is built
};

// Results on their way from a worker thread to the GUI thread. The worker
// puts; when the box was empty it asks the receiver (one queued call) to take
// all that came since. The lock, not Qt's event queue, carries the results,
// so ThreadSanitizer sees the hand-over.
template<typename T>
class HandOver
{
public:
    // True when the box was empty: the caller then wakes the receiver.
    bool put(T value)
    {
        std::lock_guard lock(m_mutex);
        const bool first = m_items.empty();
        m_items.push_back(std::move(value));
        return first;
    }
    std::vector<T> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_items, {});
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_items;
};
