#ifndef LUMO_UTF8_H
#define LUMO_UTF8_H

#include <cstddef>
#include <cstdint>

namespace lumo {

// Capacity of the shared buffer of Utf8ToUnicodeStrArray, terminator included.
constexpr std::size_t kUnicodeBufferSize = 500;

// The code point stored for an overlong sequence (a value encoded with more
// bytes than it needs).
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Decodes the zero-terminated UTF-8 text into 32-bit code points followed by
// a 0, writing at most capacity entries (terminator included; nothing when
// capacity is 0), and returns the number of code points stored. Lead bytes
// from 0xC0, 0xE0, 0xF0, 0xF8 and 0xFC (up to 0xFF) start sequences of 2 to 6
// bytes; a byte that starts no sequence (ASCII or a stray continuation byte)
// stands for its own value, and so does a lead byte whose sequence is cut
// short by the terminator or by a byte that does not continue it (decoding
// goes on with the next byte). Decoding never reads past the terminator; a
// text longer than the buffer is cut.
int Utf8ToUnicodeStr(const char* input, uint32_t* output, std::size_t capacity);

// The same into a buffer the caller guarantees to hold strlen(input) + 1
// entries (each byte yields at most one code point).
int Utf8ToUnicodeStr(const char* input, uint32_t* output);

// Decodes into one static buffer of kUnicodeBufferSize entries and returns it:
// at most 499 code points, then 0. The next call overwrites it; main thread
// only. A null input gives an empty text.
uint32_t* Utf8ToUnicodeStrArray(const char* input);

} // namespace lumo

#endif
