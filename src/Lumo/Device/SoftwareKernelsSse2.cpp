// The span loops on SSE2, which every x86-64 processor has: four pixels to a
// register.

#include "Lumo/Device/SoftwareSpans.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace lumo {
namespace soft {
namespace sse2 {

// Puts the SSE2 integer instructions behind the same short names as the wider sets, for the loops
// included below in this namespace. It keeps no state. UnpackLo8 with Zero widens pixels 0 and 1
// to 16-bit lanes, UnpackHi8 pixels 2 and 3, and Pack16 of the two results brings all four back in
// order.
struct V {
    using T = __m128i;
    static constexpr int kPixels = 4;
    static T Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // The address must be a multiple of 16 bytes, or the load faults.
    static T LoadAligned(const uint32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T Zero() { return _mm_setzero_si128(); }
    static T Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static T Set32(int v) { return _mm_set1_epi32(v); }
    static T Stage16(const uint16_t v[4]) {
        // The intrinsic takes its highest lane first, so v[0] ends up in lane 0, and again in lane
        // 4 for the second pixel.
        return _mm_set_epi16(static_cast<short>(v[3]), static_cast<short>(v[2]), static_cast<short>(v[1]),
                             static_cast<short>(v[0]), static_cast<short>(v[3]), static_cast<short>(v[2]),
                             static_cast<short>(v[1]), static_cast<short>(v[0]));
    }
    static T UnpackLo8(T a, T b) { return _mm_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm_unpackhi_epi8(a, b); }
    static T UnpackLo32(T a, T b) { return _mm_unpacklo_epi32(a, b); }
    static T UnpackHi32(T a, T b) { return _mm_unpackhi_epi32(a, b); }
    static T Pack16(T lo, T hi) { return _mm_packus_epi16(lo, hi); }
    static T Add16(T a, T b) { return _mm_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
    static T Mul16(T a, T b) { return _mm_mullo_epi16(a, b); }
    // The upper half of the unsigned 32-bit product, where Mul16 keeps the lower: 0x8000 times 510
    // gives 255 here.
    static T MulHi16(T a, T b) { return _mm_mulhi_epu16(a, b); }
    static T AddSat16(T a, T b) { return _mm_adds_epu16(a, b); }
    static T AddSat8(T a, T b) { return _mm_adds_epu8(a, b); }
    static T Shl16x8(T a) { return _mm_slli_epi16(a, 8); }
    static T Shr16x8(T a) { return _mm_srli_epi16(a, 8); }
    static T Shl32x16(T a) { return _mm_slli_epi32(a, 16); }
    // SSE2 has no byte shuffle, so each half is done by itself: 0xFF picks word 3, the alpha, for
    // all four words.
    static T ShuffleAlpha16(T a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    static bool AlphaAllZero(T v) {
        // Four equal pixels set all 16 mask bits; one pixel with any alpha clears four of them.
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), Zero())) == 0xFFFF;
    }
    static bool AlphaAllOpaque(T v) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), Set32(255))) == 0xFFFF;
    }
    // Per pixel: r where the alpha of s is above limit, else d.
    static T SelectAlphaAbove(T s, T limit, T r, T d) {
        // The compare is strict: alpha equal to limit keeps d.
        const T pass = _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), limit);
        return _mm_or_si128(_mm_and_si128(pass, r), _mm_andnot_si128(pass, d));
    }
};

#include "Lumo/Device/SoftwareKernels.inc"

} // namespace sse2

// The namespace tells this table from those of the same name for the other instruction sets.
const SpanKernels& Sse2Kernels() { return sse2::kKernels; }

} // namespace soft
} // namespace lumo
