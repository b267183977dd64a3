/*
 * Decodes byte strings with Utf8ToUnicodeStr and its relatives and compares code points, returned
 * counts and the zero that ends the output. A table runs through the Decode helper, and further
 * tests check where reading and writing must stop. The last two tests read results from storage
 * the callee owns; Font::StringToUnicode returns the same pointer again, so an earlier text lasts
 * just until the next call.
 */
#include "Lumo/Font.h"
#include "Lumo/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace lumo {
namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::vector<uint32_t> expected;
};

std::vector<uint32_t> Decode(const std::string& bytes) {
    // A code point takes at least one byte, so one slot per byte plus one for the terminator is
    // enough: the 3 bytes of "ab\xC3" get 4 slots. The nonzero fill makes a terminator that was
    // not written show up.
    std::vector<uint32_t> out(bytes.size() + 1, 0xDEADBEEFu);
    const int n = Utf8ToUnicodeStr(bytes.c_str(), out.data());
    EXPECT_EQ(out[static_cast<size_t>(n)], 0u) << "terminator after the last code point";
    out.resize(static_cast<size_t>(n));
    return out;
}

TEST(Utf8Decode, Table) {
    // A sequence cut short falls back to its bytes, one code point each, while a complete but
    // overlong one becomes a single kReplacementCharacter. In E2 C3 A9 the second byte is no
    // continuation, so E2 stands alone and decoding resumes at C3, giving (3 << 6) | 0x29 = 0xE9.
    const DecodeCase cases[] = {
        {"empty", "", {}},
        {"ascii", "Ab 1", {'A', 'b', ' ', '1'}},
        {"two bytes: e acute", "\xC3\xA9", {0xE9}},
        {"three bytes: euro", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {0x200000}},
        {"six-byte form", "\xFC\x84\x80\x80\x80\x80", {0x4000000}},
        {"mixed", "a\xC3\xA9z", {'a', 0xE9, 'z'}},
        {"stray continuation byte", "\x80x", {0x80, 'x'}},
        {"truncated two-byte at end", "ab\xC3", {'a', 'b', 0xC3}},
        {"truncated three-byte at end", "\xE2\x82", {0xE2, 0x82}},
        {"truncated six-byte at end", "\xFC\x84\x80", {0xFC, 0x84, 0x80}},
        {"interrupted by ascii", "\xC3" "A", {0xC3, 'A'}},
        {"interrupted by a new lead", "\xE2\xC3\xA9", {0xE2, 0xE9}},
        {"latin-1 text", "caf\xE9 ok", {'c', 'a', 'f', 0xE9, ' ', 'o', 'k'}},
        {"overlong nul", "\xC0\x80" "a", {kReplacementCharacter, 'a'}},
        {"overlong slash", "\xE0\x80\xAF", {kReplacementCharacter}},
        {"overlong four-byte", "\xF0\x80\x80\x80", {kReplacementCharacter}},
        {"four-byte interrupted", "\xF0\x80\x80\x41", {0xF0, 0x80, 0x80, 0x41}},
        {"lead 0xFF", "\xFF", {0xFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.what;
}

TEST(Utf8Decode, ReturnsCountOfCodePoints) {
    uint32_t out[4];
    EXPECT_EQ(Utf8ToUnicodeStr("\xC3\xA9", out), 1);
    EXPECT_EQ(out[0], 0xE9u);
    EXPECT_EQ(out[1], 0u);
}

// Bytes after the terminator are never part of the text, even when a
// sequence is cut short by it.
TEST(Utf8Decode, StopsAtTerminator) {
    const char bytes[] = {'\xC3', '\0', '\xA9', 'x', '\0'};
    EXPECT_EQ(Decode(std::string(bytes)), (std::vector<uint32_t>{0xC3}));
}

// A text that ends right before an unreadable page: any read past its
// terminator faults.
TEST(Utf8Decode, NeverReadsPastTerminator) {
    const long page = sysconf(_SC_PAGESIZE);
    void* mem = mmap(nullptr, static_cast<size_t>(page) * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    char* base = static_cast<char*>(mem);
    ASSERT_EQ(mprotect(base + page, static_cast<size_t>(page), PROT_NONE), 0);
    const char* tails[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xFC\x80\x80\x80\x80", "ok"};
    for (const char* tail : tails) {
        const size_t n = std::strlen(tail) + 1;
        // Puts the terminator on the last readable byte: for "\xE2\x82" n is 3, the text starts 3
        // bytes before the page ends, and the byte after the zero lies in the PROT_NONE page.
        char* text = base + page - n;
        std::memcpy(text, tail, n);
        uint32_t out[16];
        EXPECT_EQ(Utf8ToUnicodeStr(text, out, 16), static_cast<int>(n - 1)) << "each byte stands alone";
    }
    munmap(mem, static_cast<size_t>(page) * 2);
}

TEST(Utf8Decode, CapacityBoundsTheOutput) {
    struct Case {
        std::string text;
        size_t capacity;
        int expected;
    };
    const Case cases[] = {
        {"abcdef", 4, 3},        // three code points and the terminator
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, 2},
        {"abc", 1, 0},
        {"abc", 0, 0},
    };
    for (const auto& c : cases) {
        // Four extra slots past the capacity keep their fill if the decoder respects its limit.
        // The capacity counts the terminator, so 4 leaves room for 3 code points, and with 0 not
        // even the zero is written.
        std::vector<uint32_t> out(c.capacity + 4, 0xDEADBEEFu);
        EXPECT_EQ(Utf8ToUnicodeStr(c.text.c_str(), out.data(), c.capacity), c.expected) << c.text;
        if (c.capacity > 0) {
            EXPECT_EQ(out[static_cast<size_t>(c.expected)], 0u) << c.text;
        }
        for (size_t i = c.capacity; i < out.size(); ++i) EXPECT_EQ(out[i], 0xDEADBEEFu) << c.text << " at " << i;
    }
}

TEST(Utf8Decode, SharedBufferHoldsAtMost499CodePoints) {
    struct Case {
        std::string text;
        size_t expected;
    };
    std::string accented;
    for (int i = 0; i < 600; ++i) accented += "\xC3\xA9";
    // The limit counts code points, not bytes: 600 two-byte letters also stop at 499. After 498
    // letters the euro sign still fits; after 499 there is room for the terminator alone.
    const Case cases[] = {
        {std::string(499, 'a'), 499},
        {std::string(500, 'a'), 499},
        {std::string(5000, 'a'), 499},
        {accented, 499},
        {std::string(498, 'a') + "\xE2\x82\xAC", 499},
        {std::string(499, 'a') + "\xE2\x82\xAC", 499},
    };
    for (const auto& c : cases) {
        uint32_t* out = Utf8ToUnicodeStrArray(c.text.c_str());
        // The bound keeps the scan inside the buffer should the terminator be missing.
        size_t n = 0;
        while (n < kUnicodeBufferSize && out[n] != 0) ++n;
        EXPECT_EQ(n, c.expected);
    }
    EXPECT_EQ(Utf8ToUnicodeStrArray(nullptr)[0], 0u);
    // The last slot before the terminator holds a whole code point.
    uint32_t* last = Utf8ToUnicodeStrArray((std::string(498, 'a') + "\xE2\x82\xAC").c_str());
    EXPECT_EQ(last[498], 0x20ACu);
}

TEST(Utf8Decode, StringToUnicodeSharesTheBuffer) {
    uint32_t* first = Font::StringToUnicode("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(first[0], 0xE9u);
    EXPECT_EQ(first[1], static_cast<uint32_t>('t'));
    EXPECT_EQ(first[2], 0xE9u);
    EXPECT_EQ(first[3], 0u);
    uint32_t* second = Font::StringToUnicode("x");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], static_cast<uint32_t>('x'));
}

} // namespace
} // namespace lumo
