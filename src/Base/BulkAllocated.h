#ifndef GLOAMERY_BULKALLOCATED_H
#define GLOAMERY_BULKALLOCATED_H

#include <cstddef>

namespace gloamery {

// A base of the world's many small objects (frames, items, actions,
// conditions): they are carved out of large blocks by size, without the
// general allocator's header on each, and packed together instead of being
// strewn among the parsed document's pieces, whose memory can then go back
// to the system whole. A block freed is kept for the next object of its size.
class BulkAllocated {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;
};

} // namespace gloamery

#endif
