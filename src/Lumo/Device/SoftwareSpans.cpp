/*
 * Supplies the portable half of the span loops: texture sampling, the choice among the three sets
 * of vector kernels, and the arithmetic for flat and ramped stage colours. Sampling positions are
 * stepped in 32.32 fixed point, split into a whole texel and an 8-bit weight, and sent through an
 * address mode chosen at compile time, so the loops never test a mode. SelectFetchSpan and
 * KernelsFor turn run-time states into function pointers and tables. The ramp functions work in
 * place or write directly, one pixel at a time. Nothing here changes shared state, so spans may
 * run on several threads at once.
 */
#include "Lumo/Device/SoftwareSpans.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace lumo {
namespace soft {

const SpanKernels& Sse2Kernels();
const SpanKernels& Avx2Kernels();
const SpanKernels& Avx512Kernels();

namespace {

// ---- sampling ----

template <AddressMode M>
inline int Address(int64_t i, int size) {
    if constexpr (M == AddressMode::Clamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : static_cast<int>(i));
    } else if constexpr (M == AddressMode::Wrap) {
        // As unsigned, a negative index becomes huge, so one comparison checks both ends and the
        // division is left to indices outside the texture.
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(size))
            return static_cast<int>(i);
        // The remainder takes the sign of the index: with size 4, index -1 gives -1, which becomes
        // 3.
        int64_t m = i % size;
        return static_cast<int>(m < 0 ? m + size : m);
    } else {
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(size))
            return static_cast<int>(i);
        // One period is the texture forwards, then backwards, with the edge texel repeated. With
        // size 4, index 4 reads texel 3, and index -1 becomes 7 and reads texel 0.
        const int64_t period = 2 * static_cast<int64_t>(size);
        int64_t m = i % period;
        if (m < 0)
            m += period;
        return static_cast<int>(m < size ? m : period - 1 - m);
    }
}

// The shift rounds down, also below zero: -0.25 has whole part -1 and weight 192 of 256, so
// footprints left of the texture stay continuous.
inline int64_t Whole(int64_t fixed) { return fixed >> 32; }
inline uint32_t Weight(int64_t fixed) { return static_cast<uint32_t>(fixed >> 24) & 0xFF; }

template <AddressMode U, AddressMode V>
void FetchPoint(const SpanSampler& sp, uint32_t* out, int n) {
    int64_t s = sp.s, t = sp.t;
    for (int i = 0; i < n; ++i, s += sp.ds, t += sp.dt)
        out[i] = sp.texels[static_cast<size_t>(Address<V>(Whole(t), sp.height)) * sp.width +
                           Address<U>(Whole(s), sp.width)];
}

template <AddressMode U, AddressMode V>
void FetchLinear(const SpanSampler& sp, uint32_t* out, int n) {
    int64_t s = sp.s, t = sp.t;
    for (int i = 0; i < n; ++i, s += sp.ds, t += sp.dt) {
        const int64_t x = Whole(s), y = Whole(t);
        // Both neighbours are addressed separately, because x + 1 may leave the texture when x
        // does not: under Wrap the last column blends with column 0.
        const int x0 = Address<U>(x, sp.width), x1 = Address<U>(x + 1, sp.width);
        const size_t r0 = static_cast<size_t>(Address<V>(y, sp.height)) * sp.width;
        const size_t r1 = static_cast<size_t>(Address<V>(y + 1, sp.height)) * sp.width;
        out[i] = Bilinear(sp.texels[r0 + x0], sp.texels[r0 + x1], sp.texels[r1 + x0],
                          sp.texels[r1 + x1], Weight(s), Weight(t));
    }
}

// Widens the low eight bytes to 16-bit lanes, which leaves room for products with weights up to
// 256.
inline __m128i Lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }

} // namespace

// Indices are used unaddressed, so the caller must know that each position from the first to the
// last pixel is inside the texture.
void FetchPointInRange(const SpanSampler& sp, uint32_t* out, int n) {
    int64_t s = sp.s, t = sp.t;
    // A span along one texture row needs its row address worked out only once.
    if (sp.dt == 0) {
        const uint32_t* row = sp.texels + static_cast<size_t>(Whole(t)) * sp.width;
        for (int i = 0; i < n; ++i, s += sp.ds)
            out[i] = row[Whole(s)];
        return;
    }
    for (int i = 0; i < n; ++i, s += sp.ds, t += sp.dt)
        out[i] = sp.texels[static_cast<size_t>(Whole(t)) * sp.width + Whole(s)];
}

namespace {

template <Filter F, AddressMode U, AddressMode V>
constexpr FetchSpanFn Fetcher() {
    if constexpr (F == Filter::Point)
        return &FetchPoint<U, V>;
    else
        return &FetchLinear<U, V>;
}

// The order must match the index in SelectFetchSpan, u * 3 + v: v changes fastest, and the modes
// count Clamp, Wrap, Mirror from 0.
template <Filter F>
constexpr std::array<FetchSpanFn, 9> FetchRow() {
    return {{Fetcher<F, AddressMode::Clamp, AddressMode::Clamp>(),
             Fetcher<F, AddressMode::Clamp, AddressMode::Wrap>(),
             Fetcher<F, AddressMode::Clamp, AddressMode::Mirror>(),
             Fetcher<F, AddressMode::Wrap, AddressMode::Clamp>(),
             Fetcher<F, AddressMode::Wrap, AddressMode::Wrap>(),
             Fetcher<F, AddressMode::Wrap, AddressMode::Mirror>(),
             Fetcher<F, AddressMode::Mirror, AddressMode::Clamp>(),
             Fetcher<F, AddressMode::Mirror, AddressMode::Wrap>(),
             Fetcher<F, AddressMode::Mirror, AddressMode::Mirror>()}};
}

const std::array<FetchSpanFn, 9> kPointFetch = FetchRow<Filter::Point>();
const std::array<FetchSpanFn, 9> kLinearFetch = FetchRow<Filter::Linear>();

// Drops the 16-bit fraction and clamps, since a stepped ramp can run slightly past 0 or 255.
inline int Channel(int64_t fixed) { return static_cast<int>(std::clamp<int64_t>(fixed >> 16, 0, 255)); }

} // namespace

bool IsSupported(InstructionSet set) {
    switch (set) {
    case InstructionSet::Sse2: return true;
    case InstructionSet::Avx2: return __builtin_cpu_supports("avx2");
    // The check includes the system's saving of the wide registers.
    case InstructionSet::Avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }
    return false;
}

InstructionSet BestInstructionSet() {
    static const InstructionSet best = IsSupported(InstructionSet::Avx512) ? InstructionSet::Avx512
                                       : IsSupported(InstructionSet::Avx2) ? InstructionSet::Avx2
                                                                           : InstructionSet::Sse2;
    return best;
}

const char* InstructionSetName(InstructionSet set) {
    switch (set) {
    case InstructionSet::Sse2: return "SSE2";
    case InstructionSet::Avx2: return "AVX2";
    case InstructionSet::Avx512: return "AVX-512";
    }
    return "?";
}

const SpanKernels& KernelsFor(InstructionSet set) {
    // An unsupported set falls back to SSE2, so the caller never gets loops the processor cannot
    // execute.
    if (!IsSupported(set))
        return Sse2Kernels();
    switch (set) {
    case InstructionSet::Avx2: return Avx2Kernels();
    case InstructionSet::Avx512: return Avx512Kernels();
    default: return Sse2Kernels();
    }
}

FetchSpanFn SelectFetchSpan(Filter filter, AddressMode u, AddressMode v) {
    const size_t index = static_cast<size_t>(u) * 3 + static_cast<size_t>(v);
    return filter == Filter::Point ? kPointFetch[index] : kLinearFetch[index];
}

// Picks the mode on each call, unlike the fetch loops, which have it compiled in.
int AddressTexel(int64_t index, int size, AddressMode mode) {
    switch (mode) {
    case AddressMode::Clamp: return Address<AddressMode::Clamp>(index, size);
    case AddressMode::Wrap: return Address<AddressMode::Wrap>(index, size);
    case AddressMode::Mirror: return Address<AddressMode::Mirror>(index, size);
    }
    return 0;
}

uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    // The left texel lies in the low four lanes and the right one in the high four, so one
    // multiplication weights both columns.
    const __m128i top = Lo16(_mm_set_epi32(0, 0, static_cast<int>(t10), static_cast<int>(t00)));
    const __m128i bottom = Lo16(_mm_set_epi32(0, 0, static_cast<int>(t11), static_cast<int>(t01)));
    const __m128i half = _mm_set1_epi16(128);
    // Weights sum to 256, so each weighted sum stays below 65536.
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy))));
    // The vertical blend is rounded to 8 bits before the horizontal one. Channels 10 and 21 with
    // fx 128 and fy 0 stay 10 and 21, then give (1280 + 2688 + 128) >> 8 = 16.
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    const short wx = static_cast<short>(fx), wx0 = static_cast<short>(256 - fx);
    v = _mm_mullo_epi16(v, _mm_set_epi16(wx, wx, wx, wx, wx0, wx0, wx0, wx0));
    // Adds the weighted right texel onto the left; only the low four lanes matter from here on.
    v = _mm_add_epi16(v, _mm_srli_si128(v, 8));
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

StageColor MakeStageColor(uint32_t diffuse, StageOp colorOp, StageOp alphaOp) {
    StageColor stage{};
    for (int ch = 0; ch < 4; ++ch) {
        const uint16_t c = static_cast<uint16_t>((diffuse >> (8 * ch)) & 0xFF);
        switch (ch == 3 ? alphaOp : colorOp) {
        case StageOp::SelectTexture: stage.mul[ch] = 255; stage.add[ch] = 0; break;
        // At most 255 * 255 = 65025, which still fits 16 bits.
        case StageOp::SelectDiffuse: stage.mul[ch] = 0; stage.add[ch] = static_cast<uint16_t>(c * 255); break;
        case StageOp::Modulate: stage.mul[ch] = c; stage.add[ch] = 0; break;
        }
    }
    return stage;
}

// True when the stage returns the texture unchanged, which includes modulating by a colour whose
// channels are all 255.
bool IsIdentity(const StageColor& stage) {
    for (int ch = 0; ch < 4; ++ch)
        if (stage.mul[ch] != 255 || stage.add[ch] != 0)
            return false;
    return true;
}

void CombineRamp(uint32_t* pixels, int n, const ColorRamp& ramp, StageOp colorOp, StageOp alphaOp) {
    // Per channel: mul = kc * c + k1 * 255, add = kd * 255 * c; the k are 0 or 1.
    int kc[4], k1[4], kd[4];
    // Turning the operations into factors once keeps the pixel loop free of branches on them.
    for (int ch = 0; ch < 4; ++ch) {
        const StageOp op = ch == 3 ? alphaOp : colorOp;
        kc[ch] = op == StageOp::Modulate;
        k1[ch] = op == StageOp::SelectTexture;
        kd[ch] = op == StageOp::SelectDiffuse;
    }
    int64_t c[4] = {ramp.c[0], ramp.c[1], ramp.c[2], ramp.c[3]};  // wide: steps may overshoot
    for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            const int cc = Channel(c[ch]);
            const int tex = static_cast<int>((pixels[i] >> (8 * ch)) & 0xFF);
            const int t = tex * (kc[ch] * cc + k1[ch] * 255) + kd[ch] * 255 * cc + 128;
            // Divides by 255 to nearest without a division; the 128 is already in t. Texel 200
            // times colour 128 gives t = 25728, and (25728 + 100) >> 8 = 100, for 100.39.
            out |= static_cast<uint32_t>((t + (t >> 8)) >> 8) << (8 * ch);
            c[ch] += ramp.dc[ch];
        }
        pixels[i] = out;
    }
}

// Truncates and clamps the ramp as CombineRamp does, so the result equals SelectDiffuse there.
void FillRamp(uint32_t* pixels, int n, const ColorRamp& ramp) {
    int64_t c[4] = {ramp.c[0], ramp.c[1], ramp.c[2], ramp.c[3]};  // wide: steps may overshoot
    for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            out |= static_cast<uint32_t>(Channel(c[ch])) << (8 * ch);
            c[ch] += ramp.dc[ch];
        }
        pixels[i] = out;
    }
}


} // namespace soft
} // namespace lumo
