#include "Base/BulkAllocated.h"

#include <mutex>
#include <new>

namespace gloamery {

namespace {

// Sizes are rounded up to the grain, which keeps every object as aligned as
// the general allocator would; larger objects are left to it.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
// Large enough that the general allocator maps each block on its own.
constexpr std::size_t kBlock = 256 * 1024;

struct Pool {
    std::mutex lock;
    void* freed[kLargest / kGrain + 1] = {};
    char* next = nullptr;
    char* end = nullptr;
};

// Never destroyed: objects may still go during the program's last moments.
Pool& pool()
{
    static Pool* p = new Pool;
    return *p;
}

// Under the address sanitizer every object keeps its own allocation, so that
// a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

} // namespace

void* BulkAllocated::operator new(std::size_t size)
{
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
    const std::size_t bytes = sizeClass * kGrain;
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    if (void* reused = p.freed[sizeClass]) {
        p.freed[sizeClass] = *static_cast<void**>(reused);
        return reused;
    }
    if (static_cast<std::size_t>(p.end - p.next) < bytes) {
        // The rest of the old block (less than one object) is left unused.
        p.next = static_cast<char*>(::operator new(kBlock));
        p.end = p.next + kBlock;
    }
    void* made = p.next;
    p.next += bytes;
    return made;
}

void BulkAllocated::operator delete(void* object, std::size_t size) noexcept
{
    if (!object) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(object);
        return;
    }
    const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    *static_cast<void**>(object) = p.freed[sizeClass];
    p.freed[sizeClass] = object;
}

} // namespace gloamery
