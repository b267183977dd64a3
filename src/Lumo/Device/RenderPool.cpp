/*
 * Shares out numbered jobs between the calling thread and a fixed set of workers. Run publishes
 * the job, its count and a fresh counter under the mutex, raises the generation and wakes the
 * workers; caller and workers then draw indices from the counter until it runs out. The generation
 * tells a worker there is news, while m_Open tells it whether there is a Run to join. One set of
 * fields describes the current Run, so calls of Run must not overlap.
 */
#include "Lumo/Device/RenderPool.h"

#include <algorithm>
#include <chrono>

namespace lumo {

namespace {

// How long a thread looks out for the Run its last one said follows before
// it sleeps.
constexpr std::chrono::microseconds kLinger(200);

} // namespace

RenderPool::RenderPool(int threads) {
    for (int i = 1; i < std::max(threads, 1); ++i)
        m_Workers.emplace_back([this, i] { Work(i); });
}

RenderPool::~RenderPool() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
        // A lingering worker spins on the generation alone, so this change is what ends its spin
        // early.
        m_Generation.fetch_add(1);
    }
    m_Wake.notify_all();
    for (std::thread& t : m_Workers)
        t.join();
}

void RenderPool::Take(const std::function<void(int, int)>& job, int count, int worker) {
    // Each thread leaves on its first index past the end: with count 3 and two threads, 0, 1 and 2
    // are run, and 3 and 4 end the loops.
    for (int i = m_Next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = m_Next.fetch_add(1, std::memory_order_relaxed))
        job(i, worker);
}

void RenderPool::Run(int count, const std::function<void(int, int)>& job, bool anotherFollows) {
    if (count <= 0)
        return;
    if (m_Workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            job(i, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Job = &job;
        m_Count = count;
        m_Next.store(0, std::memory_order_relaxed);
        m_Open = true;
        m_Warm = false;
        m_Linger = anotherFollows;
        m_Generation.fetch_add(1, std::memory_order_release);
    }
    m_Wake.notify_all();
    Take(job, count, 0);
    // The others are on their last jobs: looking out for them a moment saves
    // being woken.
    const auto until = std::chrono::steady_clock::now() + kLinger;
    for (int spins = 0; m_Working.load(std::memory_order_acquire) != 0; ++spins) {
        SpinPause();
        if (spins % 64 == 63 && std::chrono::steady_clock::now() >= until)
            break;
    }
    // The spin only shortens the wait. A worker may still join after m_Working read 0, so
    // m_Active, checked under the mutex, decides when job may go out of scope.
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Left.wait(lock, [this] { return m_Active == 0; });
    m_Open = false;
    m_Job = nullptr;
}

void RenderPool::WakeUp() {
    if (m_Workers.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Warm = true;
        m_Generation.fetch_add(1, std::memory_order_release);
    }
    m_Wake.notify_all();
}

void RenderPool::Work(int worker) {
    uint64_t seen = 0;
    bool linger = false;
    for (;;) {
        if (linger) {
            const auto until = std::chrono::steady_clock::now() + kLinger;
            for (int spins = 0; m_Generation.load(std::memory_order_acquire) == seen; ++spins) {
                SpinPause();
                if (spins % 64 == 63 && std::chrono::steady_clock::now() >= until)
                    break;
            }
        }
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Wake.wait(lock, [&] { return m_Stopping || m_Generation.load(std::memory_order_relaxed) != seen; });
        if (m_Stopping)
            return;
        // A worker that slept through several generations skips to the latest, as those Runs
        // finished without it.
        seen = m_Generation.load(std::memory_order_relaxed);
        if (!m_Open) {
            // That Run is over already, or a Run is about to come.
            linger = m_Warm;
            continue;
        }
        ++m_Active;
        m_Working.fetch_add(1, std::memory_order_relaxed);
        const std::function<void(int, int)>& job = *m_Job;
        const int count = m_Count;
        linger = m_Linger;
        lock.unlock();
        Take(job, count, worker);
        m_Working.fetch_sub(1, std::memory_order_release);
        lock.lock();
        if (--m_Active == 0)
            m_Left.notify_one();
    }
}

} // namespace lumo
