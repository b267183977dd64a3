// The span loops on AVX-512 (F and BW): sixteen pixels to a register. This
// file alone is compiled for AVX-512; its code runs only where the processor
// has it.

#include "Lumo/Device/SoftwareSpans.h"

// GCC 12's AVX-512 headers start some intrinsics from a register left
// undefined on purpose, which its own warning then reports.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace lumo {
namespace soft {
namespace avx512 {

struct V {
    using T = __m512i;
    static constexpr int kPixels = 16;
    static T Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
    static T LoadAligned(const uint32_t* p) { return _mm512_load_si512(p); }
    static void Store(uint32_t* p, T v) { _mm512_storeu_si512(p, v); }
    static T Zero() { return _mm512_setzero_si512(); }
    static T Set16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
    static T Set32(int v) { return _mm512_set1_epi32(v); }
    static T Stage16(const uint16_t v[4]) {
        const uint64_t lanes = static_cast<uint64_t>(v[0]) | static_cast<uint64_t>(v[1]) << 16 |
                               static_cast<uint64_t>(v[2]) << 32 | static_cast<uint64_t>(v[3]) << 48;
        return _mm512_set1_epi64(static_cast<long long>(lanes));
    }
    static T UnpackLo8(T a, T b) { return _mm512_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm512_unpackhi_epi8(a, b); }
    static T UnpackLo32(T a, T b) { return _mm512_unpacklo_epi32(a, b); }
    static T UnpackHi32(T a, T b) { return _mm512_unpackhi_epi32(a, b); }
    static T Pack16(T lo, T hi) { return _mm512_packus_epi16(lo, hi); }
    static T Add16(T a, T b) { return _mm512_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm512_sub_epi16(a, b); }
    static T Mul16(T a, T b) { return _mm512_mullo_epi16(a, b); }
    static T MulHi16(T a, T b) { return _mm512_mulhi_epu16(a, b); }
    static T AddSat16(T a, T b) { return _mm512_adds_epu16(a, b); }
    static T AddSat8(T a, T b) { return _mm512_adds_epu8(a, b); }
    static T Shl16x8(T a) { return _mm512_slli_epi16(a, 8); }
    static T Shr16x8(T a) { return _mm512_srli_epi16(a, 8); }
    static T Shl32x16(T a) { return _mm512_slli_epi32(a, 16); }
    static T ShuffleAlpha16(T a) {
        // The alpha lane (bytes 6, 7 of each pixel's 8) to all four lanes.
        return _mm512_shuffle_epi8(a, _mm512_set_epi64(0x0F0E0F0E0F0E0F0ELL, 0x0706070607060706LL,
                                                       0x0F0E0F0E0F0E0F0ELL, 0x0706070607060706LL,
                                                       0x0F0E0F0E0F0E0F0ELL, 0x0706070607060706LL,
                                                       0x0F0E0F0E0F0E0F0ELL, 0x0706070607060706LL));
    }
    static T Xor(T a, T b) { return _mm512_xor_si512(a, b); }
    static T Or(T a, T b) { return _mm512_or_si512(a, b); }
    static bool AlphaAllZero(T v) { return _mm512_test_epi32_mask(v, Set32(static_cast<int>(0xFF000000u))) == 0; }
    static bool AlphaAllOpaque(T v) {
        return _mm512_cmpge_epu32_mask(v, Set32(static_cast<int>(0xFF000000u))) == 0xFFFF;
    }
    // Per pixel: r where the alpha of s is above limit, else d.
    static T SelectAlphaAbove(T s, T limit, T r, T d) {
        return _mm512_mask_mov_epi32(d, _mm512_cmpgt_epi32_mask(_mm512_srli_epi32(s, 24), limit), r);
    }
};

#include "Lumo/Device/SoftwareKernels.inc"

} // namespace avx512

const SpanKernels& Avx512Kernels() { return avx512::kKernels; }

} // namespace soft
} // namespace lumo
