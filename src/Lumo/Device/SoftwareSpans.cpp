/*
 * Works on runs of 32-bit pixels: reads texels along a line through a texture, combines them with
 * a flat or stepped colour, and blends the result into a destination row. SelectFetchSpan and
 * SelectBlendSpan turn run-time state into a pointer to a specialised function, so the inner loops
 * carry no tests of that state. Between fetch and blend, CombineFlat or CombineRamp applies the
 * colour, while FillFlat and FillRamp make pixels without a texture. The functions share only
 * constant tables; positions and colours come in with each call.
 */
#include "Lumo/Device/SoftwareSpans.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace lumo {
namespace soft {

namespace {

// Pixels are handled two to a register as eight 16-bit lanes: B G R A B G R A.

inline __m128i Lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i Hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

// Copies lane 3 of each pixel, its alpha, over all four of its lanes; the shuffle code 0xFF picks
// lane 3 four times.
inline __m128i BroadcastAlpha(__m128i v16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v16, 0xFF), 0xFF);
}

// For lanes in 0..255 the exclusive or equals 255 - v, for example 200 becomes 55.
inline __m128i Invert(__m128i v16) { return _mm_xor_si128(v16, _mm_set1_epi16(0xFF)); }

// round(t / 255) for any t in 0..65535, as (t + 128) * 257 >> 16; sums past
// 255 * 255 saturate and come out at 255 or 256, which packing clamps to 255.
inline __m128i Div255(__m128i t) {
    return _mm_mulhi_epu16(_mm_adds_epu16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// F is a compile-time constant, so the switch folds to one case. Without destination alpha the
// stored top byte has no meaning, so it is not read: DestAlpha becomes 255 and its inverse 0.
template <int F, bool DestAlpha>
inline __m128i Factor(__m128i s, __m128i d) {
    switch (static_cast<BlendFactor>(F)) {
    case BlendFactor::Zero: return _mm_setzero_si128();
    case BlendFactor::One: return _mm_set1_epi16(255);
    case BlendFactor::SrcColor: return s;
    case BlendFactor::InvSrcColor: return Invert(s);
    case BlendFactor::SrcAlpha: return BroadcastAlpha(s);
    case BlendFactor::InvSrcAlpha: return Invert(BroadcastAlpha(s));
    case BlendFactor::DestAlpha:
        return DestAlpha ? BroadcastAlpha(d) : _mm_set1_epi16(255);
    case BlendFactor::InvDestAlpha:
        return DestAlpha ? Invert(BroadcastAlpha(d)) : _mm_setzero_si128();
    case BlendFactor::DestColor: return d;
    case BlendFactor::InvDestColor: return Invert(d);
    }
    return _mm_setzero_si128();
}

// The general blend of two pixels. Products of two bytes reach at most 65025 and fit an unsigned
// lane; their sum may not, hence the saturating add. A factor of One uses (x << 8) - x, which is x
// * 255 without a multiply.
template <int S, int D, bool DestAlpha>
inline __m128i Blend2(__m128i s, __m128i d) {
    __m128i t = _mm_setzero_si128();
    if constexpr (static_cast<BlendFactor>(S) == BlendFactor::One)
        t = _mm_sub_epi16(_mm_slli_epi16(s, 8), s);
    else if constexpr (static_cast<BlendFactor>(S) != BlendFactor::Zero)
        t = _mm_mullo_epi16(s, Factor<S, DestAlpha>(s, d));
    if constexpr (static_cast<BlendFactor>(D) == BlendFactor::One)
        t = _mm_adds_epu16(t, _mm_sub_epi16(_mm_slli_epi16(d, 8), d));
    else if constexpr (static_cast<BlendFactor>(D) != BlendFactor::Zero)
        t = _mm_adds_epu16(t, _mm_mullo_epi16(d, Factor<D, DestAlpha>(s, d)));
    return Div255(t);
}

// Blends four pixels, with shortcuts for common factor pairs that give the same values as the
// general path. The alpha test looks at the source alpha, before blending.
template <int S, int D, bool Test, bool DestAlpha>
inline void Blend4(uint32_t* dst, const uint32_t* src, __m128i refMinus1) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    constexpr BlendFactor kS = static_cast<BlendFactor>(S), kD = static_cast<BlendFactor>(D);
    if constexpr (kS == BlendFactor::SrcAlpha && (kD == BlendFactor::InvSrcAlpha || kD == BlendFactor::One)) {
        // Sprite and particle edges are mostly fully clear, which leaves the
        // destination as it is; a fully opaque sprite texel replaces it.
        const __m128i alpha = _mm_srli_epi32(s, 24);
        // Leaving early is right with the alpha test on too: whether a clear pixel passes or
        // fails, the destination stays the same.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF)
            return;
        if constexpr (kD == BlendFactor::InvSrcAlpha) {
            // All four must be opaque, since the store replaces them together. They also pass the
            // alpha test for a reference up to 255.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
                return;
            }
        }
    }
    __m128i r;
    if constexpr (kS == BlendFactor::One && kD == BlendFactor::One) {
        r = _mm_adds_epu8(s, d);
    } else if constexpr (kS == BlendFactor::One && kD == BlendFactor::Zero) {
        r = s;
    } else if constexpr (kS == BlendFactor::SrcAlpha && kD == BlendFactor::InvSrcAlpha) {
        // s * a + d * (255 - a) = (s - d) * a + 255 * d; the sum fits 16 bits,
        // so wrapping arithmetic on the parts still gives it exactly.
        auto over = [](__m128i s16, __m128i d16) {
            // With s = 200, d = 100, a = 128: 100 * 128 + 25500 = 38300, which Div255 turns into
            // 150. When s is below d the product is negative and wraps, and adding 255 * d brings
            // it back into range.
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(s16, d16), BroadcastAlpha(s16)),
                                            _mm_sub_epi16(_mm_slli_epi16(d16, 8), d16));
            return Div255(t);
        };
        r = _mm_packus_epi16(over(Lo16(s), Lo16(d)), over(Hi16(s), Hi16(d)));
    } else if constexpr (kD == BlendFactor::One) {
        // round((s * F + 255 * d) / 255) = d + round(s * F / 255), saturated
        const __m128i dl = Lo16(d), dh = Hi16(d);
        r = _mm_adds_epu8(d, _mm_packus_epi16(Div255(_mm_mullo_epi16(Lo16(s), Factor<S, DestAlpha>(Lo16(s), dl))),
                                              Div255(_mm_mullo_epi16(Hi16(s), Factor<S, DestAlpha>(Hi16(s), dh)))));
    } else if constexpr (kS == BlendFactor::One) {
        // The mirror image of the case above: the source goes in whole and only the destination
        // term needs a multiply and a rounding.
        const __m128i sl = Lo16(s), sh = Hi16(s);
        r = _mm_adds_epu8(s, _mm_packus_epi16(Div255(_mm_mullo_epi16(Lo16(d), Factor<D, DestAlpha>(sl, Lo16(d)))),
                                              Div255(_mm_mullo_epi16(Hi16(d), Factor<D, DestAlpha>(sh, Hi16(d))))));
    } else {
        r = _mm_packus_epi16(Blend2<S, D, DestAlpha>(Lo16(s), Lo16(d)),
                             Blend2<S, D, DestAlpha>(Hi16(s), Hi16(d)));
    }
    if constexpr (Test) {
        // SSE2 has no greater-or-equal for 32-bit lanes, so alpha >= ref is tested as alpha > ref
        // - 1. A reference of 0 gives -1 and every pixel passes. Pixels that fail get their old
        // destination back.
        const __m128i pass = _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), refMinus1);
        r = _mm_or_si128(_mm_and_si128(pass, r), _mm_andnot_si128(pass, d));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), r);
}

template <int S, int D, int Test, int DestAlpha>
void BlendSpanT(uint32_t* dst, const uint32_t* src, int n, uint32_t alphaRef) {
    const __m128i refMinus1 = _mm_set1_epi32(static_cast<int>(alphaRef) - 1);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        Blend4<S, D, Test != 0, DestAlpha != 0>(dst + i, src + i, refMinus1);
    // The last one to three pixels go through padded copies, because Blend4 loads and stores four
    // at a time and would otherwise touch memory past the end of both spans. Only the real pixels
    // are copied back.
    if (i < n) {
        uint32_t s[4] = {0, 0, 0, 0};
        uint32_t d[4] = {0, 0, 0, 0};
        const int rest = n - i;
        std::memcpy(s, src + i, rest * sizeof(uint32_t));
        std::memcpy(d, dst + i, rest * sizeof(uint32_t));
        Blend4<S, D, Test != 0, DestAlpha != 0>(d, s, refMinus1);
        std::memcpy(dst + i, d, rest * sizeof(uint32_t));
    }
}

// The unnamed last parameter is the alpha reference, kept so that the signature fits BlendSpanFn.
// As with any memcpy, the spans must not overlap.
void CopySpan(uint32_t* dst, const uint32_t* src, int n, uint32_t) {
    std::memcpy(dst, src, n * sizeof(uint32_t));
}

// Must equal the number of BlendFactor values, as it is the stride of the table index both here
// and in SelectBlendSpan.
constexpr int kFactors = 10;

template <std::size_t... I>
constexpr std::array<BlendSpanFn, sizeof...(I)> MakeBlendTable(std::index_sequence<I...>) {
    // Undoes the index (src * 10 + dest) * 4 + test * 2 + destAlpha. Entry 47, for example, gives
    // src 47 / 40 = 1, dest 11 % 10 = 1, test 23 % 2 = 1 and destAlpha 1. SelectBlendSpan must
    // build the index the same way.
    return {{&BlendSpanT<static_cast<int>(I / (kFactors * 4)), static_cast<int>((I / 4) % kFactors),
                         static_cast<int>((I / 2) % 2), static_cast<int>(I % 2)>...}};
}

const std::array<BlendSpanFn, kFactors * kFactors * 4> kBlendTable =
    MakeBlendTable(std::make_index_sequence<kFactors * kFactors * 4>());

// ---- sampling ----

template <AddressMode M>
inline int Address(int64_t i, int size) {
    if constexpr (M == AddressMode::Clamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : static_cast<int>(i));
    } else if constexpr (M == AddressMode::Wrap) {
        // The unsigned compare rejects negative and too large indices in one test, which spares
        // the slow division for texels already inside.
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(size))
            return static_cast<int>(i);
        // The remainder takes the sign of i, so negative ones are moved up by size: with size 4,
        // -1 gives -1 and then 3. The size must not be 0.
        int64_t m = i % size;
        return static_cast<int>(m < 0 ? m + size : m);
    } else {
        if (static_cast<uint64_t>(i) < static_cast<uint64_t>(size))
            return static_cast<int>(i);
        const int64_t period = 2 * static_cast<int64_t>(size);
        int64_t m = i % period;
        if (m < 0)
            m += period;
        // The second half of the period runs backwards and repeats the edge texel: with size 4,
        // index 4 gives 8 - 1 - 4 = 3, and -1 becomes 7 and then 0.
        return static_cast<int>(m < size ? m : period - 1 - m);
    }
}

// Positions have 32 fraction bits. The shift rounds down, also below zero, so -0.25 is texel -1
// with a Weight of 192 (0.75 * 256), and filtering runs on evenly across zero.
inline int64_t Whole(int64_t fixed) { return fixed >> 32; }
inline uint32_t Weight(int64_t fixed) { return static_cast<uint32_t>(fixed >> 24) & 0xFF; }

template <AddressMode U, AddressMode V>
void FetchPoint(const SpanSampler& sp, uint32_t* out, int n) {
    int64_t s = sp.s, t = sp.t;
    for (int i = 0; i < n; ++i, s += sp.ds, t += sp.dt)
        out[i] = sp.texels[static_cast<size_t>(Address<V>(Whole(t), sp.height)) * sp.width +
                           Address<U>(Whole(s), sp.width)];
}

// Does no addressing at all: the caller must make sure that each position of the span lies inside
// the texture. A constant t, as in unrotated quads, needs its row worked out only once.
void FetchPointInRange(const SpanSampler& sp, uint32_t* out, int n) {
    int64_t s = sp.s, t = sp.t;
    if (sp.dt == 0) {
        const uint32_t* row = sp.texels + static_cast<size_t>(Whole(t)) * sp.width;
        for (int i = 0; i < n; ++i, s += sp.ds)
            out[i] = row[Whole(s)];
        return;
    }
    for (int i = 0; i < n; ++i, s += sp.ds, t += sp.dt)
        out[i] = sp.texels[static_cast<size_t>(Whole(t)) * sp.width + Whole(s)];
}

template <AddressMode U, AddressMode V>
void FetchLinear(const SpanSampler& sp, uint32_t* out, int n) {
    int64_t s = sp.s, t = sp.t;
    for (int i = 0; i < n; ++i, s += sp.ds, t += sp.dt) {
        const int64_t x = Whole(s), y = Whole(t);
        // Both neighbours are addressed separately, so at the last column Wrap blends with column
        // 0 while Clamp repeats the edge. A position of exactly 3.0 has weight 0 and gives texel 3
        // alone, so positions here count from texel centres.
        const int x0 = Address<U>(x, sp.width), x1 = Address<U>(x + 1, sp.width);
        const size_t r0 = static_cast<size_t>(Address<V>(y, sp.height)) * sp.width;
        const size_t r1 = static_cast<size_t>(Address<V>(y + 1, sp.height)) * sp.width;
        out[i] = Bilinear(sp.texels[r0 + x0], sp.texels[r0 + x1], sp.texels[r1 + x0],
                          sp.texels[r1 + x1], Weight(s), Weight(t));
    }
}

// Reads the right and lower neighbours even where their weight is 0, so column + 1 and row + 1
// must be inside the texture as well.
void FetchLinearInRange(const SpanSampler& sp, uint32_t* out, int n) {
    int64_t s = sp.s, t = sp.t;
    for (int i = 0; i < n; ++i, s += sp.ds, t += sp.dt) {
        const uint32_t* p = sp.texels + static_cast<size_t>(Whole(t)) * sp.width + Whole(s);
        out[i] = Bilinear(p[0], p[1], p[sp.width], p[sp.width + 1], Weight(s), Weight(t));
    }
}

template <Filter F, AddressMode U, AddressMode V>
constexpr FetchSpanFn Fetcher() {
    if constexpr (F == Filter::Point)
        return &FetchPoint<U, V>;
    else
        return &FetchLinear<U, V>;
}

template <Filter F>
constexpr std::array<FetchSpanFn, 9> FetchRow() {
    // The order has to match the index u * 3 + v in SelectFetchSpan, with V changing fastest:
    // entry 5 is Wrap across and Mirror down. It relies on Clamp, Wrap and Mirror being numbered
    // 0, 1 and 2.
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

inline __m128i StageVector(const uint16_t v[4]) {
    // The intrinsic takes the highest lane first, so v[0] lands in lane 0 with blue, for both
    // pixels.
    return _mm_set_epi16(v[3], v[2], v[1], v[0], v[3], v[2], v[1], v[0]);
}

// Colours have 16 fraction bits. Clamping here, at the point of use, lets the running value leave
// 0..255 and come back without losing its slope.
inline int Channel(int64_t fixed) { return static_cast<int>(std::clamp<int64_t>(fixed >> 16, 0, 255)); }

} // namespace

BlendSpanFn SelectBlendSpan(BlendFactor src, BlendFactor dest, bool alphaTest, bool destAlpha) {
    // A plain copy holds only without the alpha test; with it, failing pixels must keep the
    // destination, so that case goes to the table.
    if (src == BlendFactor::One && dest == BlendFactor::Zero && !alphaTest)
        return &CopySpan;
    const size_t index = (static_cast<size_t>(src) * kFactors + static_cast<size_t>(dest)) * 4 +
                         (alphaTest ? 2 : 0) + (destAlpha ? 1 : 0);
    return kBlendTable[index];
}

FetchSpanFn SelectFetchSpan(Filter filter, AddressMode u, AddressMode v, bool inRange) {
    // Address modes make no difference to indices inside the texture, so u and v are ignored here.
    // The claim of inRange is not checked; for linear filtering it must cover the neighbour texels
    // too.
    if (inRange)
        return filter == Filter::Point ? &FetchPointInRange : &FetchLinearInRange;
    const size_t index = static_cast<size_t>(u) * 3 + static_cast<size_t>(v);
    return filter == Filter::Point ? kPointFetch[index] : kLinearFetch[index];
}

// The run-time form of Address, with the same results as the span fetchers, for callers that look
// up single indices.
int AddressTexel(int64_t index, int size, AddressMode mode) {
    switch (mode) {
    case AddressMode::Clamp: return Address<AddressMode::Clamp>(index, size);
    case AddressMode::Wrap: return Address<AddressMode::Wrap>(index, size);
    case AddressMode::Mirror: return Address<AddressMode::Mirror>(index, size);
    }
    return 0;
}

// Blends the rows first, for both columns at once, then the two columns, rounding to 8 bits after
// each step. Weights run from 0 to 255, so the second texel never counts fully. Between 0 and 255
// with fx = 128 and fy = 0, the row step keeps 255 and the column step gives (32640 + 128) >> 8 =
// 128.
uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    const __m128i top = Lo16(_mm_set_epi32(0, 0, static_cast<int>(t10), static_cast<int>(t00)));
    const __m128i bottom = Lo16(_mm_set_epi32(0, 0, static_cast<int>(t11), static_cast<int>(t01)));
    const __m128i half = _mm_set1_epi16(128);
    // Weights sum to 256, so each weighted sum stays below 65536.
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy))));
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    const short wx = static_cast<short>(fx), wx0 = static_cast<short>(256 - fx);
    v = _mm_mullo_epi16(v, _mm_set_epi16(wx, wx, wx, wx, wx0, wx0, wx0, wx0));
    // Moves the right column's weighted lanes down onto the left column's; only the low four lanes
    // matter from here on.
    v = _mm_add_epi16(v, _mm_srli_si128(v, 8));
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

// Reduces each stage operation to round((texel * mul + add) / 255), so CombineFlat needs no
// branches. Selecting diffuse stores c * 255, at most 65025, which the division turns back into
// exactly c. Channel 3 is alpha and follows its own operation.
StageColor MakeStageColor(uint32_t diffuse, StageOp colorOp, StageOp alphaOp) {
    StageColor stage{};
    for (int ch = 0; ch < 4; ++ch) {
        const uint16_t c = static_cast<uint16_t>((diffuse >> (8 * ch)) & 0xFF);
        switch (ch == 3 ? alphaOp : colorOp) {
        case StageOp::SelectTexture: stage.mul[ch] = 255; stage.add[ch] = 0; break;
        case StageOp::SelectDiffuse: stage.mul[ch] = 0; stage.add[ch] = static_cast<uint16_t>(c * 255); break;
        case StageOp::Modulate: stage.mul[ch] = c; stage.add[ch] = 0; break;
        }
    }
    return stage;
}

// With such a stage CombineFlat would return its input unchanged. Modulating by a channel of 255
// counts as well, since it gives the same mul and add as selecting the texture.
bool IsIdentity(const StageColor& stage) {
    for (int ch = 0; ch < 4; ++ch)
        if (stage.mul[ch] != 255 || stage.add[ch] != 0)
            return false;
    return true;
}

// May run in place, with in equal to out, since each block is loaded before it is stored.
// Modulating 200 by 128 gives 25600 / 255, rounded to 100.
void CombineFlat(const uint32_t* in, uint32_t* out, int n, const StageColor& stage) {
    const __m128i mul = StageVector(stage.mul);
    const __m128i add = StageVector(stage.add);
    auto apply = [&](__m128i v16) { return Div255(_mm_adds_epu16(_mm_mullo_epi16(v16, mul), add)); };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(apply(Lo16(v)), apply(Hi16(v))));
    }
    for (; i < n; ++i) {
        const __m128i v = Lo16(_mm_cvtsi32_si128(static_cast<int>(in[i])));
        // Only the low pixel is read back, so the second half of the pack is a filler.
        out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(apply(v), v)));
    }
}

// Works in place: pixels hold the texels on entry and the combined colours on return. The first
// pixel takes ramp.c itself, and the step is added after use.
void CombineRamp(uint32_t* pixels, int n, const ColorRamp& ramp, StageOp colorOp, StageOp alphaOp) {
    // Per channel: mul = kc * c + k1 * 255, add = kd * 255 * c; the k are 0 or 1.
    int kc[4], k1[4], kd[4];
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
            // Division by 255 with rounding in scalar form; the 128 is already in t. For 200 *
            // 128, t is 25728 and (25728 + 100) >> 8 gives 100, the same as Div255.
            out |= static_cast<uint32_t>((t + (t >> 8)) >> 8) << (8 * ch);
            c[ch] += ramp.dc[ch];
        }
        pixels[i] = out;
    }
}

// Steps and clamps the colour just as CombineRamp does, so it gives the same pixels as that
// function with diffuse selected for both colour and alpha. The old contents of pixels are not
// read.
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

void FillFlat(uint32_t* pixels, int n, uint32_t color) { std::fill(pixels, pixels + n, color); }

} // namespace soft
} // namespace lumo
