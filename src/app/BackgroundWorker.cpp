/*
 * Runs jobs on its own thread: each is taken under the mutex along with the generation current at
 * that moment, and run outside the lock. Its superseded test compares that generation with the
 * current one, which post, cancel and destruction all raise.
 */
#include "BackgroundWorker.h"

BackgroundWorker::BackgroundWorker()
    : m_thread([this] { run(); })
{
}

BackgroundWorker::~BackgroundWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        ++m_generation;
        m_waiting = nullptr;
    }
    m_wake.notify_one();
    m_thread.join();
}

void BackgroundWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_waiting = std::move(job);
    }
    m_wake.notify_one();
}

void BackgroundWorker::cancel()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_waiting = nullptr;
}

void BackgroundWorker::run()
{
    for (;;) {
        Job job;
        unsigned long long generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_waiting; });
            if (m_quit)
                return;
            job = std::move(m_waiting);
            // Cleared explicitly because a moved-from std::function is left unspecified, and the
            // wait would otherwise see a job.
            m_waiting = nullptr;
            generation = m_generation;
        }
        job([this, generation] {
            std::lock_guard lock(m_mutex);
            return generation != m_generation;
        });
    }
}
