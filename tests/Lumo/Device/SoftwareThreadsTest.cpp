// The software device draws the same bytes whatever number of threads shares
// its strips and whichever vector loops (SSE2, AVX2, AVX-512) it runs, on frames with
// every kind of layer; a run of quads handed over at once draws as the quads
// one by one; and a frame of many commands, sorted in pieces and drawn while
// it is being sorted, draws as its commands drawn one at a time.

#include "Lumo/Device/DeviceTestHelpers.h"

#include "Lumo/Device/SoftwareDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lumo {
namespace {

using namespace test;

// Odd sizes: strips and vector loops end part-way.
constexpr int kW = 203, kH = 141;

std::vector<uint32_t> Texels(int w, int h, uint32_t seed, bool clearBorder) {
    std::vector<uint32_t> t(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t a = (seed >> 24) | 0x20u;
            if ((x + y) % 7 == 0) a = 0xFF;    // opaque texels,
            if ((x * 3 + y) % 11 == 0) a = 0;  // clear ones
            if (clearBorder && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) a = 0;
            t[static_cast<size_t>(y) * w + x] = (a << 24) | ((seed >> 8) & 0xFFFFFFu);
        }
    return t;
}

struct Textures {
    std::unique_ptr<DeviceTexture> backdrop, sprite, small, glyphs;
    explicit Textures(RenderDevice& d) {
        const auto b = Texels(kW, kH, 1, false), s = Texels(24, 20, 2, true), m = Texels(5, 7, 3, false),
                   g = Texels(64, 64, 4, false);
        backdrop = d.CreateTexture(kW, kH, b.data());
        sprite = d.CreateTexture(24, 20, s.data());
        small = d.CreateTexture(5, 7, m.data());
        glyphs = d.CreateTexture(64, 64, g.data());
    }
};

void Sampling(RenderDevice& d, Filter filter, AddressMode mode) {
    RenderStates& st = d.MutableStates();
    st.magFilter = st.minFilter = filter;
    st.addressU = st.addressV = mode;
}

// One frame of every kind of layer the device draws: clears (whole and in a
// viewport), an opaque 1:1 backdrop, scaled pictures (column tables), tinted
// sprites in every blend mode the game uses, additive particles, turned
// bilinear quads in each address mode, Gouraud-shaded quads with and without
// a texture, alpha testing, the wrap flag, and a run of glyph-like quads.
void DrawEveryKind(RenderDevice& d, const Textures& tex, int frame) {
    d.BeginScene();
    d.SetViewport(Viewport{0, 0, kW, kH});
    d.MutableStates() = RenderStates();
    if (frame != 1) {
        d.Clear(0xFF102030u + static_cast<uint32_t>(frame));
        d.SetTexture(tex.backdrop.get());
        Draw(d, Rect(-0.5f, -0.5f, kW - 0.5f, kH - 0.5f));  // opaque, covers every strip
    }
    d.SetViewport(Viewport{13, 9, 150, 100});
    d.Clear(0x80406080u);
    d.SetViewport(Viewport{0, 0, kW, kH});

    // Scaled pictures, point and bilinear.
    Sampling(d, Filter::Linear, AddressMode::Clamp);
    d.SetTexture(tex.small.get());
    Draw(d, Rect(10.5f, 60.25f, 70.5f, 130.0f, 0xFFC08040u));
    Sampling(d, Filter::Point, AddressMode::Wrap);
    Draw(d, Rect(150.0f, 5.5f, 200.5f, 60.5f, 0xFFFFFFFFu, -0.3f, 0.2f, 2.6f, 1.9f));

    // Sprites in the game's blend modes, some tinted, some half clear.
    const BlendFactor modes[][2] = {
        {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha}, {BlendFactor::One, BlendFactor::One},
        {BlendFactor::SrcAlpha, BlendFactor::One},         {BlendFactor::One, BlendFactor::SrcColor},
        {BlendFactor::SrcAlpha, BlendFactor::SrcColor},    {BlendFactor::InvSrcAlpha, BlendFactor::SrcColor},
        {BlendFactor::InvDestColor, BlendFactor::InvSrcColor}, {BlendFactor::DestColor, BlendFactor::One},
        {BlendFactor::Zero, BlendFactor::InvSrcColor},     {BlendFactor::One, BlendFactor::InvSrcAlpha},
        {BlendFactor::DestAlpha, BlendFactor::InvDestAlpha}, {BlendFactor::One, BlendFactor::Zero},
    };
    Sampling(d, Filter::Linear, AddressMode::Mirror);
    d.SetTexture(tex.sprite.get());
    int i = 0;
    for (const auto& mode : modes) {
        Blending(d, mode[0], mode[1]);
        d.MutableStates().alphaTest = i % 3 == 0;
        d.MutableStates().alphaRef = static_cast<uint8_t>(i * 20);
        const float x = static_cast<float>(5 + (i * 37) % 170), y = static_cast<float>(3 + (i * 23) % 110);
        const uint32_t tint = i % 2 ? 0xFFFFFFFFu : 0x80FF8040u + static_cast<uint32_t>(i);
        Draw(d, Rect(x - 0.5f, y - 0.5f, x + 23.5f, y + 19.5f, tint));
        ++i;
    }
    d.MutableStates().alphaTest = false;

    // Additive particles, many small quads across strip edges.
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::One);
    d.SetTexture(tex.small.get());
    Sampling(d, Filter::Point, AddressMode::Clamp);
    for (int p = 0; p < 60; ++p) {
        const float x = static_cast<float>((p * 53) % 195), y = static_cast<float>((p * 29) % 135);
        Draw(d, Rect(x - 0.5f, y - 0.5f, x + 4.5f, y + 6.5f, 0xFF000000u | (0x8040C0u + 0x030507u * p)));
    }

    // Turned, scaled, bilinear; partly outside the frame.
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d.SetTexture(tex.sprite.get());
    const AddressMode addressModes[] = {AddressMode::Mirror, AddressMode::Wrap, AddressMode::Clamp};
    for (int r = 0; r < 6; ++r) {
        Sampling(d, Filter::Linear, addressModes[r % 3]);
        const Quad q = Rotated(static_cast<float>(20 + r * 33), static_cast<float>(30 + (r * 41) % 100),
                               static_cast<float>(30 + r * 11), static_cast<float>(25 + r * 9), 17.0f + r * 53.0f,
                               r % 2 ? 0xFFFFFFFFu : 0xC0FFE0A0u);
        Draw(d, q);
    }

    // Gouraud-shaded quads, with and without a texture; the wrap flag.
    Quad shaded = Rect(100.5f, 80.5f, 180.5f, 135.5f);
    shaded[0].color = 0xFFFF0000u;
    shaded[1].color = 0x8000FF00u;
    shaded[2].color = 0x400000FFu;
    shaded[3].color = 0xFFFFFFFFu;
    Draw(d, shaded);
    d.SetTexture(nullptr);
    Draw(d, StartAt(Rotated(60.0f, 100.0f, 50.0f, 30.0f, 30.0f, 0xFF808080u), 1));
    shaded = Rotated(150.0f, 40.0f, 40.0f, 40.0f, 200.0f);
    shaded[1].color = 0x20FFFF00u;
    Draw(d, shaded);
    d.SetTexture(tex.sprite.get());
    d.MutableStates().textureWrap = true;
    Draw(d, Rect(2.5f, 100.5f, 40.5f, 138.5f, 0xFFFFFFFFu, 0.9f, 0.8f, 1.3f, 1.4f));
    d.MutableStates().textureWrap = false;

    // A run of glyph-like quads cut from one page, as text hands them over.
    Sampling(d, Filter::Point, AddressMode::Clamp);
    d.SetTexture(tex.glyphs.get());
    std::vector<Vertex> run;
    for (int g = 0; g < 30; ++g) {
        const float x = static_cast<float>(3 + g * 7), y = static_cast<float>(120 + (g % 3) * 5);
        const float u = (g % 8) * 8 / 64.0f, v = (g / 8) * 8 / 64.0f;
        const Quad q = Rect(x - 0.5f, y - 0.5f, x + 7.5f, y + 7.5f, g % 4 ? 0xFFFFF0D0u : 0xFF80FF80u, u, v,
                            u + 8 / 64.0f, v + 8 / 64.0f);
        run.insert(run.end(), q.begin(), q.end());
    }
    d.DrawQuads(run.data(), static_cast<int>(run.size() / 4));
    d.EndScene();
    d.Present();
}

struct DeviceSetup {
    int threads;
    soft::InstructionSet set;
    bool onScreen;  // drawn in place into a video surface
};

std::string Name(const DeviceSetup& s) {
    return std::to_string(s.threads) + " threads, " + soft::InstructionSetName(s.set) +
           (s.onScreen ? ", on the screen surface" : ", in memory");
}

// Three frames: one in full, one drawing over the presented frame without
// clearing it, one in full again; each presented frame read back.
std::vector<std::vector<uint32_t>> Frames(const DeviceSetup& s, bool destinationAlpha) {
    std::unique_ptr<DummyVideo> video;
    SDL_Surface* screen = nullptr;
    if (s.onScreen) {
        video = std::make_unique<DummyVideo>();
        EXPECT_TRUE(video->ok) << video->error;
        screen = SDL_SetVideoMode(kW, kH, 32, SDL_SWSURFACE);
        EXPECT_NE(screen, nullptr);
    }
    SoftwareDevice device(kW, kH, screen, destinationAlpha);
    device.SetRenderThreads(s.threads);
    EXPECT_TRUE(device.SetInstructionSet(s.set));
    EXPECT_EQ(device.RenderThreads(), s.threads);
    const Textures tex(device);
    std::vector<std::vector<uint32_t>> frames;
    for (int frame = 0; frame < 3; ++frame) {
        DrawEveryKind(device, tex, frame);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(device.ReadFrame(pixels, w, h));
        frames.push_back(pixels);
    }
    return frames;
}

TEST(SoftwareThreads, EveryLayerKindGivesTheSameBytesOnEveryThreadCountAndInstructionSet) {
    std::vector<soft::InstructionSet> sets = {soft::InstructionSet::Sse2};
    for (soft::InstructionSet wider : {soft::InstructionSet::Avx2, soft::InstructionSet::Avx512}) {
        if (soft::IsSupported(wider))
            sets.push_back(wider);
        else
            std::printf("(this processor has no %s: its loops are not compared)\n", soft::InstructionSetName(wider));
    }
    for (bool destinationAlpha : {false, true}) {
        SCOPED_TRACE(destinationAlpha ? "with destination alpha" : "without destination alpha");
        const DeviceSetup reference{1, soft::InstructionSet::Sse2, false};
        const auto expected = Frames(reference, destinationAlpha);
        std::set<uint32_t> colours(expected[0].begin(), expected[0].end());
        ASSERT_GT(colours.size(), 2000u) << "a frame rich enough to show a difference";
        ASSERT_NE(expected[1], expected[0]) << "the second frame draws over the first";
        for (soft::InstructionSet set : sets)
            for (int threads : {1, 2, 3, 4, 8})
                for (bool onScreen : {false, true}) {
                    if (onScreen && destinationAlpha) continue;  // a window has no alpha to keep
                    const DeviceSetup s{threads, set, onScreen};
                    if (s.threads == 1 && s.set == reference.set && !onScreen) continue;
                    const auto frames = Frames(s, destinationAlpha);
                    for (size_t f = 0; f < expected.size(); ++f)
                        EXPECT_TRUE(frames[f] == expected[f]) << Name(s) << ", frame " << f;
                }
    }
}

// Quads handed over together draw as those quads one by one, they count as
// one command for frame reuse, and a change in one of them is drawn.
TEST(SoftwareThreads, ARunDrawsAsItsQuadsOneByOne) {
    std::vector<Vertex> quads;
    for (int q = 0; q < 12; ++q) {
        Quad one = q % 3 ? Rect(q * 5.0f - 0.5f, 2.5f + q, q * 5.0f + 9.5f, 15.5f + q, 0xC0FFFFFFu - q * 0x0F0F)
                         : Rotated(q * 5.0f + 4, 10.0f, 9.0f, 7.0f, q * 10.0f, 0x80FF8000u + q);
        quads.insert(quads.end(), one.begin(), one.end());
    }
    // A quad too far out to place is left out, as DrawQuad leaves it out.
    const Quad far = Rect(-1e8f, 0, 1e8f, 10);
    quads.insert(quads.begin() + 8, far.begin(), far.end());
    const int count = static_cast<int>(quads.size() / 4);
    const auto texels = Texels(16, 16, 7, false);
    auto draw = [&](SoftwareDevice& d, DeviceTexture* texture, bool together) {
        d.Clear(0xFF000000u);
        Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d.SetTexture(texture);
        if (together)
            d.DrawQuads(quads.data(), count);
        else
            for (int q = 0; q < count; ++q) d.DrawQuad(&quads[4 * q]);
        d.Present();
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(d.ReadFrame(pixels, w, h));
        return pixels;
    };
    SoftwareDevice single(80, 40), batched(80, 40);
    auto a = single.CreateTexture(16, 16, texels.data()), b = batched.CreateTexture(16, 16, texels.data());
    const auto expected = draw(single, a.get(), false);
    EXPECT_EQ(draw(batched, b.get(), true), expected);
    EXPECT_EQ(draw(batched, b.get(), true), expected);
    EXPECT_EQ(batched.FramesReused(), 1u);
    quads[5].x += 2;
    const auto moved = draw(single, a.get(), false);
    EXPECT_NE(moved, expected);
    EXPECT_EQ(draw(batched, b.get(), true), moved);
    EXPECT_EQ(batched.FramesReused(), 1u);
}

// A frame long enough to be sorted in many pieces: hundreds of quads, a run
// cut across pieces, and, in later pieces, a full-width opaque picture and a
// full-width clear that hide what the strips they cover held, and turned
// quads over both. Without its first clear it draws over the frame
// presented before, which shows where it draws nothing. after() comes after
// every command.
void DrawLongFrame(RenderDevice& d, const Textures& tex, bool clearFirst, uint32_t seed,
                   const std::function<void()>& after) {
    d.BeginScene();
    d.MutableStates() = RenderStates();
    d.SetViewport(Viewport{0, 0, kW, kH});
    if (clearFirst) {
        d.Clear(0xFF203040u);
        after();
    }
    Sampling(d, Filter::Point, AddressMode::Clamp);
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::One);
    d.SetTexture(tex.small.get());
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % static_cast<uint32_t>(range));
    };
    // Over the presented frame, the first pieces keep to the top rows: the
    // strips below get their first commands in later pieces.
    const int particleRows = clearFirst ? kH : 30;
    for (int p = 0; p < 300; ++p) {
        const float x = next(kW) - 3, y = next(particleRows) - 3;
        Draw(d, Rect(x - 0.5f, y - 0.5f, x + 4.5f, y + 6.5f, 0xFF000000u | (0x406080u + 0x010305u * p)));
        after();
    }
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d.SetTexture(tex.glyphs.get());
    std::vector<Vertex> run;
    for (int g = 0; g < 400; ++g) {
        const float x = next(kW - 8), y = next(kH - 8);
        const float u = (g % 8) * 8 / 64.0f, v = (g / 8 % 8) * 8 / 64.0f;
        const Quad q = Rect(x - 0.5f, y - 0.5f, x + 7.5f, y + 7.5f, g % 5 ? 0xFFFFF0D0u : 0x80FF80FFu, u, v,
                            u + 8 / 64.0f, v + 8 / 64.0f);
        run.insert(run.end(), q.begin(), q.end());
    }
    d.DrawQuads(run.data(), static_cast<int>(run.size() / 4));
    after();
    // Opaque over rows 40 to 90 of every column, then a clear of rows 100 to 130.
    d.MutableStates().alphaBlend = false;
    d.SetTexture(tex.backdrop.get());
    Draw(d, Rect(-0.5f, 39.5f, kW - 0.5f, 90.5f));
    after();
    d.SetViewport(Viewport{0, 100, kW, 31});
    d.Clear(0xFF605040u);
    after();
    d.SetViewport(Viewport{0, 0, kW, kH});
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    Sampling(d, Filter::Linear, AddressMode::Mirror);
    d.SetTexture(tex.sprite.get());
    for (int r = 0; r < 40; ++r) {
        Draw(d, Rotated(next(kW), next(kH), 20.0f + next(30), 14.0f + next(30), next(360),
                        r % 2 ? 0xFFFFFFFFu : 0xC0FFE0A0u));
        after();
    }
    d.EndScene();
    d.Present();
}

TEST(SoftwareThreads, ALongFrameDrawsAsItsCommandsDrawnOneAtATime) {
    // Each command drawn on its own before the next comes: no sorting in
    // pieces, nothing left out under a later cover.
    std::vector<std::vector<uint32_t>> expected;
    {
        SoftwareDevice device(kW, kH);
        const Textures tex(device);
        for (int frame = 0; frame < 3; ++frame) {
            DrawLongFrame(device, tex, frame != 1, 11u + frame, [&] { device.BackBuffer(); });
            std::vector<uint32_t> pixels;
            int w = 0, h = 0;
            ASSERT_TRUE(device.ReadFrame(pixels, w, h));
            expected.push_back(pixels);
        }
    }
    ASSERT_NE(expected[1], expected[0]) << "the second frame draws over the first";
    for (int threads : {1, 2, 3, 4, 8}) {
        SoftwareDevice device(kW, kH);
        device.SetRenderThreads(threads);
        const Textures tex(device);
        for (int frame = 0; frame < 3; ++frame) {
            DrawLongFrame(device, tex, frame != 1, 11u + frame, [] {});
            std::vector<uint32_t> pixels;
            int w = 0, h = 0;
            ASSERT_TRUE(device.ReadFrame(pixels, w, h));
            EXPECT_TRUE(pixels == expected[static_cast<size_t>(frame)]) << threads << " threads, frame " << frame;
        }
    }
}

} // namespace
} // namespace lumo
