#ifndef LUMO_SOFTWARESPANS_H
#define LUMO_SOFTWARESPANS_H

#include "Lumo/Device/RenderDevice.h"

#include <cstdint>

// The inner loops of the software rasteriser. A quad picks one function of
// each kind before it starts; the loops then run without looking at states.
//
// Arithmetic, per 8-bit channel, with x/255 taken as the channel's value:
//   modulate  round(a * b / 255)
//   blend     min(255, round((src * srcFactor + dst * destFactor) / 255))
// both rounded once, to nearest, so they equal the real-valued formulas of
// the fixed-function pipeline rounded to 8 bits.
//
// The vector loops come in three instruction sets, SSE2 (every x86-64), AVX2
// and AVX-512 (BW), the widest the processor has taken; all give the same bytes.

namespace lumo {
namespace soft {

// Texture stage 0: per channel, out = round((tex * mul + add) / 255), where a
// channel taking the texture has (mul 255, add 0), one taking the vertex colour
// (0, 255 * c) and one modulating (c, 0).
struct StageColor {
    uint16_t mul[4];  // B, G, R, A
    uint16_t add[4];
};
StageColor MakeStageColor(uint32_t diffuse, StageOp colorOp, StageOp alphaOp);
bool IsIdentity(const StageColor& stage);

// What a blend span needs beside the pixels.
struct SpanParams {
    uint32_t alphaRef = 0;  // alpha-testing spans: source alpha < alphaRef leaves the destination
    StageColor stage{};     // tinting spans: the stage colour is applied to each source pixel first
};

// Blends rows of n source pixels over rows of n destination pixels (copies,
// for One/Zero); each row of either lies its pitch in pixels after the one before.
using BlendRowsFn = void (*)(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int n, int rows,
                             const SpanParams& params);

// Texture sampling along one span. Coordinates are in texels, 32.32 fixed
// point; for linear filtering they are already shifted by half a texel so
// that the integer part is the upper-left texel of the 2x2 footprint.
struct SpanSampler {
    const uint32_t* texels;
    int width, height;   // rows are width pixels long
    int64_t s, t;        // at the first pixel
    int64_t ds, dt;      // per pixel
};

using FetchSpanFn = void (*)(const SpanSampler& sampler, uint32_t* out, int n);

enum class InstructionSet : uint8_t { Sse2, Avx2, Avx512 };
bool IsSupported(InstructionSet set);
// The widest the processor has.
InstructionSet BestInstructionSet();
const char* InstructionSetName(InstructionSet set);

// The vector loops of one instruction set.
struct SpanKernels {
    // destAlpha false: the frame has no alpha channel (X8R8G8B8); DestAlpha
    // reads as 1 and the stored alpha byte is meaningless. tint: the
    // span applies params.stage to the source.
    BlendRowsFn (*selectBlend)(BlendFactor src, BlendFactor dest, bool alphaTest, bool destAlpha, bool tint);
    // Bilinear sampling where every texel of the span's footprints lies
    // inside the texture.
    FetchSpanFn linearInRange;
    // out[i] = the bilinear blend of r0[i], r0[i + 1], r1[i], r1[i + 1] with
    // the same weights for every i; with fx 0 the texels at i + 1 are not read.
    void (*lerpColumns)(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int n, uint32_t fx, uint32_t fy);
    // n pixels of one colour.
    void (*fill)(uint32_t* out, int n, uint32_t color);
};
const SpanKernels& KernelsFor(InstructionSet set);

// Sampling with the address modes applied.
FetchSpanFn SelectFetchSpan(Filter filter, AddressMode u, AddressMode v);
// Point sampling where every texel of the span lies inside the texture.
void FetchPointInRange(const SpanSampler& sampler, uint32_t* out, int n);

// Texel index after addressing; used where a quad builds its own tables.
int AddressTexel(int64_t index, int size, AddressMode mode);

// Bilinear blend of four texels with 8-bit weights (0..255 of 256).
uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11,
                  uint32_t fx, uint32_t fy);

// Gouraud-shaded vertex colour: channels in 16.16 fixed point, B G R A.
struct ColorRamp {
    int32_t c[4];
    int32_t dc[4];
};

// Applies an interpolated vertex colour to n texels in place (texture present).
void CombineRamp(uint32_t* pixels, int n, const ColorRamp& ramp, StageOp colorOp, StageOp alphaOp);
// Writes the interpolated vertex colour itself (no texture).
void FillRamp(uint32_t* pixels, int n, const ColorRamp& ramp);

} // namespace soft
} // namespace lumo

#endif
