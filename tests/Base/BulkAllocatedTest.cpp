/*
 * Stress test of the allocator behind BulkAllocated: objects of ten sizes are created and deleted
 * in a random but repeatable order, each filled with one byte value. The fill is checked against
 * the mark just before an object is deleted, and for the survivors at the end, so blocks that
 * overlap show up as a changed byte.
 */
#include "Base/BulkAllocated.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace gloamery;

namespace {

// Objects of many sizes, deleted through their base as the world deletes
// them: each must get a block of its own size, whatever size was freed before.
struct Base : BulkAllocated {
    explicit Base(unsigned char mark) : mark(mark) {}
    // Virtual, so that deleting through unique_ptr<Base> destroys the whole Sized object and not
    // just its Base part.
    virtual ~Base() = default;
    virtual size_t size() const = 0;
    virtual unsigned char* bytes() = 0;
    unsigned char mark;
};

template <size_t N> struct Sized : Base {
    explicit Sized(unsigned char mark) : Base(mark) { std::memset(data, mark, N); }
    size_t size() const override { return N; }
    unsigned char* bytes() override { return data; }
    unsigned char data[N];
};

std::unique_ptr<Base> make(int kind, unsigned char mark)
{
    switch (kind) {
    case 0: return std::make_unique<Sized<1>>(mark);
    case 1: return std::make_unique<Sized<8>>(mark);
    case 2: return std::make_unique<Sized<24>>(mark);
    case 3: return std::make_unique<Sized<40>>(mark);
    case 4: return std::make_unique<Sized<56>>(mark);
    case 5: return std::make_unique<Sized<100>>(mark);
    case 6: return std::make_unique<Sized<120>>(mark);
    case 7: return std::make_unique<Sized<400>>(mark);
    case 8: return std::make_unique<Sized<1000>>(mark);
    default: return std::make_unique<Sized<5000>>(mark);  // beyond the pooled sizes
    }
}

bool intact(Base& object)
{
    for (size_t i = 0; i < object.size(); ++i)
        if (object.bytes()[i] != object.mark) return false;
    return true;
}

} // namespace

TEST(BulkAllocated, ObjectsOfEverySizeKeepTheirOwnBytesThroughReuse)
{
    std::mt19937 random(5);
    std::vector<std::unique_ptr<Base>> live;
    for (int round = 0; round < 20000; ++round) {
        // About one round in three deletes and the others add, so the live set keeps growing while
        // freed blocks come up for reuse.
        if (!live.empty() && random() % 3 == 0) {
            const size_t at = random() % live.size();
            ASSERT_TRUE(intact(*live[at])) << "round " << round;
            // The assignment deletes the checked object and fills its gap with the last one; if it
            // is itself the last, pop_back deletes it.
            live[at] = std::move(live.back());
            live.pop_back();
            continue;
        }
        // Marks run from 1 to 255, never 0, so a zeroed block cannot pass as intact.
        live.push_back(make(static_cast<int>(random() % 10), static_cast<unsigned char>(random() % 255 + 1)));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(live.back().get()) % alignof(std::max_align_t), 0u);
    }
    for (auto& object : live) EXPECT_TRUE(intact(*object));
}
