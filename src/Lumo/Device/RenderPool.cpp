#include "Lumo/Device/RenderPool.h"

#include <algorithm>

namespace lumo {

RenderPool::RenderPool(int threads) {
    for (int i = 1; i < std::max(threads, 1); ++i)
        m_Workers.emplace_back([this, i] { Work(i); });
}

RenderPool::~RenderPool() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    for (std::thread& t : m_Workers)
        t.join();
}

void RenderPool::Take(int worker) {
    for (int i = m_Next.fetch_add(1, std::memory_order_relaxed); i < m_Count;
         i = m_Next.fetch_add(1, std::memory_order_relaxed))
        (*m_Job)(i, worker);
}

void RenderPool::Run(int count, const std::function<void(int, int)>& job) {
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
        m_Busy = static_cast<int>(m_Workers.size());
        ++m_Generation;
    }
    m_Wake.notify_all();
    Take(0);
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Done.wait(lock, [this] { return m_Busy == 0; });
    m_Job = nullptr;
}

void RenderPool::Work(int worker) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [&] { return m_Stopping || m_Generation != seen; });
        if (m_Stopping)
            return;
        seen = m_Generation;
        lock.unlock();
        Take(worker);
        lock.lock();
        if (--m_Busy == 0)
            m_Done.notify_one();
    }
}

} // namespace lumo
