// Per-pixel arithmetic of the software backend: blend factors, alpha test and
// the texture stage, against values worked out from the fixed-function
// formulas by hand.

#include "Lumo/Device/DeviceTestHelpers.h"

#include "Lumo/Device/SoftwareDevice.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using namespace test;

// Draws one texel over a cleared 4 x 4 frame and returns the centre pixel.
uint32_t DrawTexelOver(SoftwareDevice& device, uint32_t texel, uint32_t dest, uint32_t vertexColor = 0xFFFFFFFFu) {
    // The texture lives only as long as this call, so it is unset below before it is destroyed.
    // Blend, test and stage states are left as the caller set them.
    auto tex = device.CreateTexture(1, 1, &texel);
    device.Clear(dest);
    device.SetTexture(tex.get());
    Draw(device, Rect(-0.5f, -0.5f, 3.5f, 3.5f, vertexColor));
    device.SetTexture(nullptr);
    // Pixel (1, 1) of a frame 4 wide is index 5, so the device passed in must be 4 pixels wide.
    return device.BackBuffer()[1 * 4 + 1];
}

// One row of the table below: mode is the index into kModeFactors, and each of the three pixels
// gives a source, a destination and the result. In mode 0, red 0xC0 with alpha 0x80 over 0x30
// gives (192 * 128 + 48 * 127) / 255 = 120.3, so 0x78.
struct BlendModeCase {
    int mode;
    struct {
        uint32_t src, dest, expected;
    } pixels[3];
};

// The ten blend modes sprites use, as (source, destination) factors.
const std::pair<BlendFactor, BlendFactor> kModeFactors[10] = {
    {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},   {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
    {BlendFactor::One, BlendFactor::One},                {BlendFactor::SrcAlpha, BlendFactor::One},
    {BlendFactor::One, BlendFactor::SrcColor},           {BlendFactor::SrcAlpha, BlendFactor::SrcColor},
    {BlendFactor::InvSrcAlpha, BlendFactor::SrcColor},   {BlendFactor::InvDestColor, BlendFactor::InvSrcColor},
    {BlendFactor::DestColor, BlendFactor::One},          {BlendFactor::Zero, BlendFactor::InvSrcColor},
};

// Expected: per colour channel round((src * F + dest * G) / 255), at most 255.
const BlendModeCase kBlendModes[] = {
    {0, {{0x80C04020, 0xFF306090, 0xFF785058}, {0xFFF0A010, 0xFFC0C0C0, 0xFFF0A010}, {0x20FFFFFF, 0xFF000000, 0xFF202020}}},
    {1, {{0x80C04020, 0xFF306090, 0xFF785058}, {0xFFF0A010, 0xFFC0C0C0, 0xFFF0A010}, {0x20FFFFFF, 0xFF000000, 0xFF202020}}},
    {2, {{0x80C04020, 0xFF306090, 0xFFF0A0B0}, {0xFFF0A010, 0xFFC0C0C0, 0xFFFFFFD0}, {0x20FFFFFF, 0xFF000000, 0xFFFFFFFF}}},
    {3, {{0x80C04020, 0xFF306090, 0xFF9080A0}, {0xFFF0A010, 0xFFC0C0C0, 0xFFFFFFD0}, {0x20FFFFFF, 0xFF000000, 0xFF202020}}},
    {4, {{0x80C04020, 0xFF306090, 0xFFE45832}, {0xFFF0A010, 0xFFC0C0C0, 0xFFFFFF1C}, {0x20FFFFFF, 0xFF000000, 0xFFFFFFFF}}},
    {5, {{0x80C04020, 0xFF306090, 0xFF853822}, {0xFFF0A010, 0xFFC0C0C0, 0xFFFFFF1C}, {0x20FFFFFF, 0xFF000000, 0xFF202020}}},
    {6, {{0x80C04020, 0xFF306090, 0xFF843822}, {0xFFF0A010, 0xFFC0C0C0, 0xFFB5780C}, {0x20FFFFFF, 0xFF000000, 0xFFDFDFDF}}},
    {7, {{0x80C04020, 0xFF306090, 0xFFA8708C}, {0xFFF0A010, 0xFFC0C0C0, 0xFF476FB8}, {0x20FFFFFF, 0xFF000000, 0xFFFFFFFF}}},
    {8, {{0x80C04020, 0xFF306090, 0xFF5478A2}, {0xFFF0A010, 0xFFC0C0C0, 0xFFFFFFCC}, {0x20FFFFFF, 0xFF000000, 0xFF000000}}},
    {9, {{0x80C04020, 0xFF306090, 0xFF0C487E}, {0xFFF0A010, 0xFFC0C0C0, 0xFF0B48B4}, {0x20FFFFFF, 0xFF000000, 0xFF000000}}},
};

TEST(SoftwareBlend, EveryBlendModeMatchesTheFormula) {
    SoftwareDevice device(4, 4);
    for (const BlendModeCase& c : kBlendModes) {
        Blending(device, kModeFactors[c.mode].first, kModeFactors[c.mode].second);
        for (const auto& p : c.pixels) {
            SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " src " << std::hex << p.src << " dest "
                                              << p.dest);
            // Only the colours are compared, because this device is made without an alpha channel.
            // Sums above 255 must stop there: in mode 2, 0xF0 + 0xC0 gives 0xFF.
            EXPECT_EQ(Rgb(DrawTexelOver(device, p.src, p.dest)), Rgb(p.expected));
        }
    }
}

// Every factor pair, also on spans whose length is not a multiple of the
// vector width, agrees with a per-channel evaluation in doubles.
TEST(SoftwareBlend, AllFactorPairsOnOddSpanLengths) {
    const BlendFactor all[] = {BlendFactor::Zero,        BlendFactor::One,         BlendFactor::SrcColor,
                               BlendFactor::InvSrcColor, BlendFactor::SrcAlpha,    BlendFactor::InvSrcAlpha,
                               BlendFactor::DestAlpha,   BlendFactor::InvDestAlpha, BlendFactor::DestColor,
                               BlendFactor::InvDestColor};
    // The texels mix the extremes, all 0 and all 255, with alphas close to 0 and on both sides of
    // the middle (0x01, 0x7F, 0x80), where rounding slips show up.
    const uint32_t texels[7] = {0x00000000, 0xFFFFFFFF, 0x7F10E080, 0x01FE0102, 0xC0406080, 0x80808080, 0xFF00FF00};
    const uint32_t dest = 0x9C2050F0;  // alpha 0x9C is kept: the frame has an alpha channel here
    // Returns the factor on a scale of 0 to 255, so the caller divides the finished sum by 255
    // once. For channel 3 the colour factors give the alpha itself.
    auto factor = [](BlendFactor f, uint32_t s, uint32_t d, int ch) -> double {
        const double sc = ChannelOf(s, ch), dc = ChannelOf(d, ch), sa = ChannelOf(s, 3), da = ChannelOf(d, 3);
        switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 255;
        case BlendFactor::SrcColor: return sc;
        case BlendFactor::InvSrcColor: return 255 - sc;
        case BlendFactor::SrcAlpha: return sa;
        case BlendFactor::InvSrcAlpha: return 255 - sa;
        case BlendFactor::DestAlpha: return da;
        case BlendFactor::InvDestAlpha: return 255 - da;
        case BlendFactor::DestColor: return dc;
        case BlendFactor::InvDestColor: return 255 - dc;
        }
        return 0;
    };
    // The last argument gives the frame an alpha channel; without it the destination alpha factors
    // would read 255 and the alpha results could not be checked.
    SoftwareDevice device(7, 1, nullptr, true);
    auto tex = device.CreateTexture(7, 1, texels);
    for (BlendFactor s : all) {
        for (BlendFactor d : all) {
            // Cleared for every pair, since the blend reads the destination and would otherwise
            // start from the previous pair's result.
            device.Clear(dest);
            Blending(device, s, d);
            device.SetTexture(tex.get());
            // The quad is 7 pixels wide, as is the texture, so pixel x shows texel x.
            Draw(device, Rect(-0.5f, -0.5f, 6.5f, 0.5f));
            for (int x = 0; x < 7; ++x) {
                for (int ch = 0; ch < 4; ++ch) {
                    const double v = (ChannelOf(texels[x], ch) * factor(s, texels[x], dest, ch) +
                                      ChannelOf(dest, ch) * factor(d, texels[x], dest, ch)) / 255.0;
                    // Rounds to nearest and caps at 255. The sum is a whole number divided by 255,
                    // which is odd, so it cannot fall exactly on a half and the exact comparison
                    // is fair. Red 0x10 with alpha 0x7F over 0x20, with SrcAlpha and InvSrcAlpha,
                    // gives (16 * 127 + 32 * 128) / 255 = 24.03, so 24.
                    const int expected = std::min(255, static_cast<int>(std::floor(v + 0.5)));
                    ASSERT_EQ(ChannelOf(device.BackBuffer()[x], ch), expected)
                        << "factors " << int(s) << "," << int(d) << " pixel " << x << " channel " << ch;
                }
            }
        }
    }
}

// A tinted source (the texture stage applied first) in every factor pair,
// with and without the alpha test, on a span of two full vectors of the
// widest loops and a tail, in every instruction set the processor has;
// against a per-channel evaluation in doubles.
TEST(SoftwareBlend, TintedSourcesInEveryFactorPairAndTheAlphaTest) {
    // A vertex colour with the two stage operations that combine it with the texel, one for the
    // colour channels and one for alpha.
    struct Tint {
        uint32_t diffuse;
        StageOp colorOp, alphaOp;
    };
    const Tint tints[] = {
        {0xFF6A6A6A, StageOp::Modulate, StageOp::Modulate},         // a glow's pulse: colour scaled
        {0x80C04020, StageOp::Modulate, StageOp::Modulate},         // every channel, alpha too
        {0x33FF10E0, StageOp::SelectDiffuse, StageOp::Modulate},    // colour from the vertex
        {0xA0FFFFFF, StageOp::Modulate, StageOp::SelectDiffuse},    // alpha from the vertex: clear texels are not
        {0x00FFFFFF, StageOp::SelectTexture, StageOp::Modulate},    // alpha to 0
    };
    const BlendFactor all[] = {BlendFactor::Zero,        BlendFactor::One,         BlendFactor::SrcColor,
                               BlendFactor::InvSrcColor, BlendFactor::SrcAlpha,    BlendFactor::InvSrcAlpha,
                               BlendFactor::DestAlpha,   BlendFactor::InvDestAlpha, BlendFactor::DestColor,
                               BlendFactor::InvDestColor};
    // 37 pixels are two vectors of 16 and a tail of 5.
    constexpr int kN = 37;
    uint32_t texels[kN];
    // The fixed start value gives the same texels on every run, so a failure can be repeated; the
    // multiplication wraps at 32 bits, which is well defined for unsigned values.
    uint32_t seed = 5;
    for (int x = 0; x < kN; ++x) {
        seed = seed * 1664525u + 1013904223u;
        texels[x] = seed;
    }
    for (int x = 0; x < 16; ++x) texels[x] &= 0x00FFFFFFu;   // a vector all clear,
    for (int x = 16; x < 32; ++x) texels[x] |= 0xFF000000u;  // one all opaque
    const uint32_t dest = 0x9C2050F0;
    // Works out one channel after the texture stage. Modulate is rounded to a whole number here,
    // before blending rounds a second time, so the expected values have both roundings: alpha 255
    // times 0x33 gives 51, and the blend starts from that 51.
    auto stage = [](const Tint& t, uint32_t texel, int ch) {
        const StageOp op = ch == 3 ? t.alphaOp : t.colorOp;
        const double tc = ChannelOf(texel, ch), c = ChannelOf(t.diffuse, ch);
        return op == StageOp::SelectTexture ? tc : op == StageOp::SelectDiffuse ? c : std::floor(tc * c / 255 + 0.5);
    };
    // Takes the source after the stage, so the alpha factors use the tinted alpha s[3] and not the
    // alpha of the texel.
    auto factor = [](BlendFactor f, const double s[4], uint32_t d, int ch) -> double {
        const double dc = ChannelOf(d, ch), da = ChannelOf(d, 3);
        switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 255;
        case BlendFactor::SrcColor: return s[ch];
        case BlendFactor::InvSrcColor: return 255 - s[ch];
        case BlendFactor::SrcAlpha: return s[3];
        case BlendFactor::InvSrcAlpha: return 255 - s[3];
        case BlendFactor::DestAlpha: return da;
        case BlendFactor::InvDestAlpha: return 255 - da;
        case BlendFactor::DestColor: return dc;
        case BlendFactor::InvDestColor: return 255 - dc;
        }
        return 0;
    };
    SoftwareDevice device(kN, 1, nullptr, true);
    auto tex = device.CreateTexture(kN, 1, texels);
    // Runs 5 tints, 2 references and 100 factor pairs, 1000 draws in all, with whatever
    // instruction set the device has at the time. The parameter only names the set in failure
    // messages, so the caller must switch the device first.
    auto drawAll = [&](soft::InstructionSet set) {
        for (const Tint& t : tints)
            for (int ref : {0, 0x90})
                for (BlendFactor sf : all)
                    for (BlendFactor df : all) {
                        device.Clear(dest);
                        Blending(device, sf, df);
                        device.MutableStates().colorOp = t.colorOp;
                        device.MutableStates().alphaOp = t.alphaOp;
                        // A reference of 0 stands for the test being off. The states stay on the
                        // device between draws, so every one that varies is set again for each
                        // combination.
                        device.MutableStates().alphaTest = ref != 0;
                        device.MutableStates().alphaRef = static_cast<uint8_t>(ref);
                        device.SetTexture(tex.get());
                        Draw(device, Rect(-0.5f, -0.5f, kN - 0.5f, 0.5f, t.diffuse));
                        for (int x = 0; x < kN; ++x) {
                            double s[4];
                            // All four channels are staged before any is blended, because the
                            // blend of a colour channel may need the alpha, which comes last.
                            for (int ch = 0; ch < 4; ++ch) s[ch] = stage(t, texels[x], ch);
                            for (int ch = 0; ch < 4; ++ch) {
                                const double v = (s[ch] * factor(sf, s, dest, ch) +
                                                  ChannelOf(dest, ch) * factor(df, s, dest, ch)) / 255.0;
                                // A rejected pixel keeps the destination in all four channels.
                                // Against 0x90 the tints with alpha 0x80, 0x33 and 0x00 lose the
                                // whole span and the one with 0xA0 passes everywhere. The one with
                                // 0xFF follows the texels: the clear vector is rejected, the
                                // opaque one is drawn and the tail depends on each texel.
                                const int expected = s[3] < ref ? ChannelOf(dest, ch)
                                                                : std::min(255, static_cast<int>(std::floor(v + 0.5)));
                                ASSERT_EQ(ChannelOf(device.BackBuffer()[x], ch), expected)
                                    << soft::InstructionSetName(set) << " tint " << std::hex << t.diffuse << std::dec
                                    << " ref " << ref << " factors " << int(sf) << "," << int(df) << " pixel " << x
                                    << " channel " << ch;
                            }
                        }
                    }
    };
    // SetInstructionSet returns false for a set the device cannot use, and that set is skipped
    // rather than reported as a failure.
    for (soft::InstructionSet set : {soft::InstructionSet::Sse2, soft::InstructionSet::Avx2, soft::InstructionSet::Avx512})
        if (device.SetInstructionSet(set)) drawAll(set);
}

TEST(SoftwareBlend, DestinationAlphaReadsOneWithoutAnAlphaChannel) {
    for (bool destinationAlpha : {false, true}) {
        SoftwareDevice device(4, 4, nullptr, destinationAlpha);
        Blending(device, BlendFactor::DestAlpha, BlendFactor::InvDestAlpha);
        // The destination is black, so only the source term counts. Without an alpha channel the
        // stored 0x40 is ignored and DestAlpha is 255, which leaves the source colour unchanged.
        const uint32_t out = DrawTexelOver(device, 0xFFC08040, 0x40000000);
        // 0x40 alpha in the frame: 0xC0 * 0x40 / 255 = 48.2, 0x80 * 0x40 / 255 = 32.1, 0x40 * 0x40 / 255 = 16.1
        EXPECT_EQ(Rgb(out), destinationAlpha ? 0x302010u : 0xC08040u) << destinationAlpha;
    }
}

TEST(SoftwareBlend, BlendingOffCopiesWhateverTheFactors) {
    SoftwareDevice device(4, 4);
    // With these factors blending would keep the destination 0x123456, so getting the texel's
    // colour shows that they were ignored. Blending also turns blending on, which is why it is
    // switched off after this call and not before.
    Blending(device, BlendFactor::Zero, BlendFactor::One);
    device.MutableStates().alphaBlend = false;
    EXPECT_EQ(Rgb(DrawTexelOver(device, 0x10ABCDEF, 0xFF123456)), 0xABCDEFu);
}

// A reference, the alpha of the texel tested against it, and whether the pixel is expected to be
// drawn.
struct AlphaTestCase {
    uint8_t ref;
    uint8_t alpha;
    bool drawn;
};

TEST(SoftwareAlphaTest, PassesAlphaAtOrAboveTheReference) {
    // The cases sit right at the limit: 127 fails against 128 while 128 passes, and a reference of
    // 0 lets even alpha 0 through.
    const AlphaTestCase cases[] = {
        {0, 0, true}, {0, 255, true}, {128, 127, false}, {128, 128, true}, {128, 255, true},
        {255, 254, false}, {255, 255, true}, {1, 0, false},
    };
    SoftwareDevice device(4, 4);
    device.MutableStates().alphaTest = true;
    for (const AlphaTestCase& c : cases) {
        device.MutableStates().alphaRef = c.ref;
        const uint32_t texel = (static_cast<uint32_t>(c.alpha) << 24) | 0x336699u;
        // Each case is drawn with and without blending, because the test has to reject pixels in
        // both. One and One do not use alpha, so it can only affect the outcome through the test.
        for (bool blend : {false, true}) {
            device.MutableStates().alphaBlend = blend;
            device.MutableStates().srcBlend = BlendFactor::One;
            device.MutableStates().destBlend = BlendFactor::One;
            const uint32_t out = DrawTexelOver(device, texel, 0xFF101010);
            // Rejected pixels keep the destination. Blended ones add it to the texel: 0x33 + 0x10
            // = 0x43, 0x66 + 0x10 = 0x76, 0x99 + 0x10 = 0xA9.
            const uint32_t expected = !c.drawn ? 0x101010u : (blend ? 0x4376A9u : 0x336699u);
            EXPECT_EQ(Rgb(out), expected) << "ref " << int(c.ref) << " alpha " << int(c.alpha) << " blend " << blend;
        }
    }
}

TEST(SoftwareAlphaTest, TestsTheModulatedAlpha) {
    SoftwareDevice device(4, 4);
    device.MutableStates().alphaTest = true;
    device.MutableStates().alphaRef = 100;
    // texel alpha 255 x vertex alpha 0x63 (99) = 99 < 100: rejected; 0x64 passes.
    EXPECT_EQ(Rgb(DrawTexelOver(device, 0xFF808080, 0xFF000000, 0x63FFFFFF)), 0u);
    // Alpha 100 equals the reference and passes. The white vertex colour leaves the texel's 0x80
    // as it is, and with blending off that is stored directly.
    EXPECT_EQ(Rgb(DrawTexelOver(device, 0xFF808080, 0xFF000000, 0x64FFFFFF)), 0x808080u);
}

// A texel and a vertex colour put through the two stage operations, with the colour the frame
// should then hold.
struct StageCase {
    StageOp colorOp, alphaOp;
    uint32_t texel, diffuse, expected;  // expected with alpha, blending off
};

TEST(SoftwareStage, TextureTimesVertexColourRoundsToNearest) {
    const StageCase cases[] = {
        // 0x40 * 0x80 / 255 = 32.13, 0x20 * 0x40 / 255 = 8.03, 0x80 * 0xFF / 255 = 128, 0xFF * 0x80 / 255 = 128
        {StageOp::Modulate, StageOp::Modulate, 0xFF804020, 0x80FF8040, 0x80802008},
        // 0xC0 * 0xC0 / 255 = 144.56, 0x7F * 0x81 / 255 = 64.25, 3 * 0xAA / 255 = 2
        {StageOp::Modulate, StageOp::Modulate, 0xFFC07F03, 0xFFC081AA, 0xFF914002},
        {StageOp::SelectTexture, StageOp::Modulate, 0xFF804020, 0x80FF8040, 0x80804020},
        {StageOp::Modulate, StageOp::SelectTexture, 0x40804020, 0x80FF8040, 0x40802008},
        {StageOp::SelectDiffuse, StageOp::SelectDiffuse, 0xFF804020, 0x80FF8040, 0x80FF8040},
        {StageOp::SelectDiffuse, StageOp::SelectTexture, 0x11804020, 0x80FF8040, 0x11FF8040},
        {StageOp::SelectTexture, StageOp::SelectTexture, 0x11804020, 0x80FF8040, 0x11804020},
    };
    // The frame has an alpha channel here, so the result of alphaOp can be read back along with
    // the colours.
    SoftwareDevice device(4, 4, nullptr, true);
    for (const StageCase& c : cases) {
        device.MutableStates().colorOp = c.colorOp;
        device.MutableStates().alphaOp = c.alphaOp;
        // The whole value is compared, alpha included. The second case tells rounding from cutting
        // off: 144.56 must become 145, 0x91, where dropping the fraction would give 0x90.
        EXPECT_EQ(DrawTexelOver(device, c.texel, 0, c.diffuse), c.expected)
            << std::hex << c.texel << " x " << c.diffuse << " ops " << int(c.colorOp) << int(c.alphaOp);
    }
}

TEST(SoftwareStage, NoTextureDrawsTheVertexColour) {
    SoftwareDevice device(4, 4, nullptr, true);
    // Even when the stage is told to take the texture's colour, a quad without a texture must show
    // its vertex colour, with its alpha of 0x80.
    device.MutableStates().colorOp = StageOp::SelectTexture;
    device.Clear(0);
    Draw(device, Rect(-0.5f, -0.5f, 3.5f, 3.5f, 0x80123456));
    EXPECT_EQ(device.BackBuffer()[5], 0x80123456u);
}

TEST(SoftwareStage, VertexColoursAreInterpolatedAcrossTheQuad) {
    SoftwareDevice device(9, 1);
    device.Clear(0);
    // The quad runs from -0.5 to 8.5, so the centre of pixel x lies (x + 0.5) / 9 of the way
    // across.
    Quad q = Rect(-0.5f, -0.5f, 8.5f, 0.5f);
    // Corners 0 and 3 form the left edge and 1 and 2 the right one, so the colour changes only
    // from left to right.
    q[0].color = q[3].color = 0xFF000000;  // black on the left edge
    q[1].color = q[2].color = 0xFFFF00FF;  // magenta on the right edge
    Draw(device, q);
    for (int x = 0; x < 9; ++x) {
        const double expected = 255.0 * (x + 0.5) / 9.0;
        // Red and blue rise together, from about 14 at pixel 0 through 127.5 at pixel 4 to about
        // 241 at pixel 8. A difference of 1 is allowed for rounding, while green, 0 at every
        // corner, must stay exactly 0.
        EXPECT_NEAR(ChannelOf(device.BackBuffer()[x], 2), expected, 1.0) << x;
        EXPECT_NEAR(ChannelOf(device.BackBuffer()[x], 0), expected, 1.0) << x;
        EXPECT_EQ(ChannelOf(device.BackBuffer()[x], 1), 0) << x;
    }
}

} // namespace
} // namespace lumo
