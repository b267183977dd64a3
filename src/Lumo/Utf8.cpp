#include "Lumo/Utf8.h"

#include <cstring>

namespace lumo {

namespace {

// Length of the sequence a lead byte starts, and the payload bits it carries;
// 1 for a byte that stands for itself.
int SequenceLength(unsigned char lead, uint32_t& payload) {
    if (lead >= 0xFC) { payload = lead & 0x01; return 6; }
    if (lead >= 0xF8) { payload = lead & 0x03; return 5; }
    if (lead >= 0xF0) { payload = lead & 0x07; return 4; }
    if (lead >= 0xE0) { payload = lead & 0x0F; return 3; }
    if (lead >= 0xC0) { payload = lead & 0x1F; return 2; }
    payload = lead;
    return 1;
}

// The smallest value that needs a sequence of that length; anything below it
// is an overlong form (which would let a hidden 0 or '/' through).
uint32_t SmallestValue(int length) {
    static const uint32_t smallest[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    return smallest[length];
}

} // namespace

int Utf8ToUnicodeStr(const char* input, uint32_t* output, std::size_t capacity) {
    if (output == nullptr || capacity == 0) return 0;
    int count = 0;
    const std::size_t last = capacity - 1;   // room kept for the terminator
    if (input != nullptr) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(input);
        while (*p != 0 && static_cast<std::size_t>(count) < last) {
            uint32_t value = 0;
            const int length = SequenceLength(*p, value);
            int taken = 1;
            // Each continuation byte is 10xxxxxx; the terminator or any other
            // byte ends the sequence early.
            while (taken < length && (p[taken] & 0xC0) == 0x80) {
                value = (value << 6) | (p[taken] & 0x3F);
                ++taken;
            }
            if (taken < length) {
                // Cut short: the lead byte stands for itself, as a stray byte
                // does, so single-byte (Latin-1) text still reads; decoding
                // goes on with the byte after it.
                value = *p;
                taken = 1;
            } else if (value < SmallestValue(length)) {
                // Overlong: would smuggle a 0 or an ASCII character through.
                value = kReplacementCharacter;
            }
            p += taken;
            output[count++] = value;
        }
    }
    output[count] = 0;
    return count;
}

int Utf8ToUnicodeStr(const char* input, uint32_t* output) {
    const std::size_t capacity = (input != nullptr ? std::strlen(input) : 0) + 1;
    return Utf8ToUnicodeStr(input, output, capacity);
}

uint32_t* Utf8ToUnicodeStrArray(const char* input) {
    static uint32_t buffer[kUnicodeBufferSize];
    Utf8ToUnicodeStr(input, buffer, kUnicodeBufferSize);
    return buffer;
}

} // namespace lumo
