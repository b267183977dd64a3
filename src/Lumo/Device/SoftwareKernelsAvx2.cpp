// The span loops on AVX2: eight pixels to a register. This file alone is
// compiled for AVX2; its code runs only where the processor has it.

#include "Lumo/Device/SoftwareSpans.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace lumo {
namespace soft {
namespace avx2 {

// Puts the AVX2 integer instructions behind short names for the loops included below in the same
// namespace. It keeps no state: registers come and go by value. UnpackLo8 and UnpackHi8 with Zero
// widen channels from bytes to 16-bit lanes, and Pack16 narrows them again. All three work within
// each 128-bit half, so the low result holds pixels 0, 1, 4, 5 and the high one 2, 3, 6, 7;
// packing them in that order restores 0 to 7.
struct V {
    using T = __m256i;
    static constexpr int kPixels = 8;
    static T Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    // The address must be a multiple of 32 bytes, or the load faults; Load takes any.
    static T LoadAligned(const uint32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T Zero() { return _mm256_setzero_si256(); }
    static T Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static T Set32(int v) { return _mm256_set1_epi32(v); }
    // v[0] lands in the lowest 16 bits, the lane of a widened pixel's blue, and v[3] in that of
    // its alpha.
    static T Stage16(const uint16_t v[4]) {
        const uint64_t lanes = static_cast<uint64_t>(v[0]) | static_cast<uint64_t>(v[1]) << 16 |
                               static_cast<uint64_t>(v[2]) << 32 | static_cast<uint64_t>(v[3]) << 48;
        return _mm256_set1_epi64x(static_cast<long long>(lanes));
    }
    static T UnpackLo8(T a, T b) { return _mm256_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm256_unpackhi_epi8(a, b); }
    static T UnpackLo32(T a, T b) { return _mm256_unpacklo_epi32(a, b); }
    static T UnpackHi32(T a, T b) { return _mm256_unpackhi_epi32(a, b); }
    // Lanes are read as signed: 300 becomes 255, but 0x8000 and above become 0.
    static T Pack16(T lo, T hi) { return _mm256_packus_epi16(lo, hi); }
    static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T Mul16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T MulHi16(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    static T AddSat16(T a, T b) { return _mm256_adds_epu16(a, b); }
    static T AddSat8(T a, T b) { return _mm256_adds_epu8(a, b); }
    static T Shl16x8(T a) { return _mm256_slli_epi16(a, 8); }
    static T Shr16x8(T a) { return _mm256_srli_epi16(a, 8); }
    static T Shl32x16(T a) { return _mm256_slli_epi32(a, 16); }
    static T ShuffleAlpha16(T a) {
        // The alpha lane (bytes 6, 7 of each pixel's 8) to all four lanes.
        return _mm256_shuffle_epi8(a, _mm256_set_epi64x(0x0F0E0F0E0F0E0F0ELL, 0x0706070607060706LL,
                                                        0x0F0E0F0E0F0E0F0ELL, 0x0706070607060706LL));
    }
    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static bool AlphaAllZero(T v) {
        // An equal pixel gives four set mask bits, so eight of them give all 32, which is -1 as an
        // int.
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(v, 24), Zero())) == -1;
    }
    static bool AlphaAllOpaque(T v) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(v, 24), Set32(255))) == -1;
    }
    // Per pixel: r where the alpha of s is above limit, else d.
    static T SelectAlphaAbove(T s, T limit, T r, T d) {
        // The shift leaves alpha as 0 to 255, so a signed compare serves. With a limit of 128,
        // alpha 128 keeps d and 129 takes r.
        const T pass = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), limit);
        return _mm256_or_si256(_mm256_and_si256(pass, r), _mm256_andnot_si256(pass, d));
    }
};

#include "Lumo/Device/SoftwareKernels.inc"

} // namespace avx2

const SpanKernels& Avx2Kernels() { return avx2::kKernels; }

} // namespace soft
} // namespace lumo
