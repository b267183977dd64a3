#ifndef LUMO_RENDERPOOL_H
#define LUMO_RENDERPOOL_H

#include "Lumo/NonCopyable.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumo {

// What a thread does in each turn of a loop that waits for another thread:
// tells the processor so, which frees the core's shared parts for its twin.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Threads that stay for the life of their owner (a render device) and share
// out the jobs of one call of Run among themselves and the caller: each takes
// the next job not yet taken, so a long job does not hold the others up.
// A thread that wakes late finds the jobs taken and leaves them; Run waits
// only for the threads that took part. Between Runs the threads sleep, but
// for a moment of looking out after a Run that said another follows at once
// (a frame sets its commands up, then draws them): a headless run drawing
// frame after frame costs no cycles of waiting threads.
class RenderPool : private lumo::NonCopyable {
public:
    // threads counts the caller: a pool of one runs every job on the caller.
    explicit RenderPool(int threads);
    ~RenderPool();

    int Threads() const { return static_cast<int>(m_Workers.size()) + 1; }

    // Runs job(index, worker) for every index in 0..count-1 and returns when
    // all are done. worker is 0 for the caller and 1..Threads()-1 for the
    // pool's threads: what a job may use alone. anotherFollows: the caller
    // runs the next jobs right after.
    void Run(int count, const std::function<void(int index, int worker)>& job, bool anotherFollows = false);
    // A Run comes soon: sleeping threads wake and look out for it, so that
    // their waking up overlaps what the caller does first.
    void WakeUp();

private:
    void Work(int worker);
    void Take(const std::function<void(int, int)>& job, int count, int worker);

    std::vector<std::thread> m_Workers;
    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Left;
    // Each on a cache line of its own: the threads looking out read the
    // generation while those at work take jobs from the counter.
    alignas(64) std::atomic<uint64_t> m_Generation{0};  // one more for every Run
    bool m_Stopping = false;
    bool m_Open = false;        // the current Run still takes threads in
    bool m_Linger = false;      // the current Run said another follows
    bool m_Warm = false;        // WakeUp was called since the last Run began
    alignas(64) std::atomic<int> m_Working{0};  // pool threads still taking jobs of the current Run
    int m_Active = 0;           // pool threads in the current Run
    const std::function<void(int, int)>* m_Job = nullptr;
    int m_Count = 0;
    alignas(64) std::atomic<int> m_Next{0};
};

} // namespace lumo

#endif
