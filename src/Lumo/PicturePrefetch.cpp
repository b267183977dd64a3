/*
 * Decodes a list of pictures on worker threads ahead of the code that will want them, and hands
 * each one over once. The constructor queues the resolved paths and starts the workers; Take finds
 * the one live queue through s_Live and waits if its picture is being decoded just then. A null
 * from Take leaves the decoding to the caller. Two limits hold the workers back: the bytes decoded
 * but not yet taken, and what the picture budget has left.
 */
#include "Lumo/PicturePrefetch.h"

#include "Lumo/FilePath.h"
#include "Lumo/Texture.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace lumo {

namespace {

// Decoded pixels held ahead of their Load, at most (one picture may pass it).
constexpr unsigned long long kMaxAheadBytes = 256ull << 20;

} // namespace

struct PicturePrefetch::Queue {
    // A slot goes from Waiting to Decoding, then to Done or Refused, and ends as Taken; Take may
    // also move it straight from Waiting to Taken.
    enum State { Waiting, Decoding, Done, Refused, Taken };
    struct Slot {
        std::string path;
        State state = Waiting;
        unsigned long long bytes = 0;  // of pixels held
        std::unique_ptr<DecodedPicture> picture;
    };
    std::mutex mutex;
    std::condition_variable changed;
    // Filled before the workers start and not resized after, so a reference to a slot stays valid
    // while the mutex is released.
    std::vector<Slot> slots;
    size_t next = 0;                   // the first slot no worker looked at
    unsigned long long ahead = 0;      // bytes held or being decoded
    unsigned long long room = 0;       // what the picture budget has left, as far as known here
    bool stopping = false;
};

namespace {

// Guards s_Live. Take holds it to its end, so the queue it waits on cannot be destroyed; lock it
// before a queue's mutex, not after.
std::mutex g_LiveMutex;

} // namespace

PicturePrefetch::Queue* PicturePrefetch::s_Live = nullptr;

int PicturePrefetch::Threads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // 8 cores give 4 workers and 3 give 2; a single core, or a count reported as 0 because it is
    // unknown, gives none.
    return static_cast<int>(std::min(4u, cores > 1 ? cores - 1 : 0u));
}

PicturePrefetch::PicturePrefetch(const std::vector<std::string>& files)
{
    const int threads = Threads();
    if (threads == 0 || files.empty() || Texture::HeadersOnly()) return;
    std::lock_guard<std::mutex> live(g_LiveMutex);
    // A second prefetch keeps a null m_Queue, which turns Finish and the destructor into no-ops.
    if (s_Live) return;
    m_Queue = std::make_unique<Queue>();
    for (const std::string& file : files) {
        Queue::Slot slot;
        slot.path = FilePath::Resolve(file);
        m_Queue->slots.push_back(std::move(slot));
    }
    const unsigned long long budget = Texture::PictureBudget();
    // The min keeps the unsigned subtraction from wrapping when more than the budget is in use;
    // room is then 0.
    m_Queue->room = budget - std::min<unsigned long long>(budget, Texture::PictureBytes());
    s_Live = m_Queue.get();
    for (int i = 0; i < threads; ++i) m_Workers.emplace_back([this] { Work(); });
}

PicturePrefetch::~PicturePrefetch()
{
    if (!m_Queue) return;
    {
        std::lock_guard<std::mutex> live(g_LiveMutex);
        s_Live = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_Queue->mutex);
        // A worker sees this only after the picture in hand; slots not yet started are abandoned.
        m_Queue->stopping = true;
    }
    m_Queue->changed.notify_all();
    for (std::thread& t : m_Workers) t.join();
}

void PicturePrefetch::Finish()
{
    if (!m_Queue) return;
    Queue& q = *m_Queue;
    std::unique_lock<std::mutex> lock(q.mutex);
    q.changed.wait(lock, [&] {
        for (const Queue::Slot& slot : q.slots)
            if (slot.state == Queue::Waiting || slot.state == Queue::Decoding) return false;
        return true;
    });
}

void PicturePrefetch::Work()
{
    Queue& q = *m_Queue;
    std::unique_lock<std::mutex> lock(q.mutex);
    for (;;) {
        q.changed.wait(lock, [&] { return q.stopping || q.next >= q.slots.size() || q.ahead < kMaxAheadBytes; });
        while (q.next < q.slots.size() && q.slots[q.next].state != Queue::Waiting) ++q.next;
        if (q.stopping || q.next >= q.slots.size()) return;
        Queue::Slot& slot = q.slots[q.next++];
        slot.state = Queue::Decoding;
        const std::string path = slot.path;
        unsigned long long reserved = 0;
        // Admitted here only while the bytes ahead and the budget left allow;
        // a picture refused here is decoded by its Load, which decides.
        bool refused = false;
        auto admit = [&](unsigned width, unsigned height, std::string&) {
            const unsigned long long need = 4ull * width * height;
            std::lock_guard<std::mutex> again(q.mutex);
            // With 200 MiB ahead, a 4096 x 4096 picture (64 MiB) is refused; with nothing ahead,
            // even one over 256 MiB passes if room allows.
            if ((q.ahead > 0 && q.ahead + need > kMaxAheadBytes) || q.ahead + need > q.room) {
                refused = true;
                return false;
            }
            q.ahead += need;
            reserved = need;
            return true;
        };
        // admit locks this same non-recursive mutex, so it must be free during the read.
        lock.unlock();
        auto picture = std::make_unique<DecodedPicture>(DecodedPicture::Read(path, admit, false));
        lock.lock();
        if (refused) {
            slot.state = Queue::Refused;
        } else {
            // A picture that was not converted holds no pixels to count, so its whole reservation
            // goes back.
            const unsigned long long held = picture->converted ? reserved : 0;
            q.ahead -= reserved - held;
            slot.bytes = held;
            slot.picture = std::move(picture);
            slot.state = Queue::Done;
        }
        q.changed.notify_all();
    }
}

std::unique_ptr<DecodedPicture> PicturePrefetch::Take(const std::string& path)
{
    std::lock_guard<std::mutex> live(g_LiveMutex);
    if (!s_Live) return nullptr;
    Queue& q = *s_Live;
    std::unique_lock<std::mutex> lock(q.mutex);
    for (Queue::Slot& slot : q.slots) {
        // A path listed twice has two slots, and each serves one Take.
        if (slot.path != path || slot.state == Queue::Taken) continue;
        if (slot.state == Queue::Waiting) {
            slot.state = Queue::Taken;  // not started: decoding it here is as quick
            return nullptr;
        }
        q.changed.wait(lock, [&] { return slot.state != Queue::Decoding; });
        const bool done = slot.state == Queue::Done;
        slot.state = Queue::Taken;
        if (!done) return nullptr;
        // Its Load charges these bytes to the budget now.
        q.ahead -= slot.bytes;
        // Both totals drop together: ahead 30 and room 100 become 20 and 90 after taking 10,
        // leaving 70 to admit as before.
        q.room -= std::min(q.room, slot.bytes);
        slot.bytes = 0;
        q.changed.notify_all();
        return std::move(slot.picture);
    }
    return nullptr;
}

} // namespace lumo
