// The OpenGL backend draws the same frame as the software reference. Runs
// only where an OpenGL window can be opened (an X display, e.g. Xvfb).

#include "Lumo/Device/DeviceTestHelpers.h"
#include "support/VideoDriver.h"

#include "Lumo/Device/GLDevice.h"
#include "Lumo/Device/RenderDeviceFactory.h"
#include "Lumo/Device/SoftwareDevice.h"

#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace lumo {
namespace {

using namespace test;

// Sends one set of drawing calls to an OpenGL device and to a SoftwareDevice of equal size, then
// compares the two pictures pixel by pixel. Pattern() makes repeatable texels, Frame() reads a
// device back after Present(), Compare() counts the differing pixels, and ExpectSamePicture()
// decides how many are acceptable. The tests vary what happens around the drawing: padded
// textures, a new video mode, texel updates, a lost device, repeated frames. Each device needs
// textures made by itself, so the tests build them once per device from the same pixels.
constexpr int kW = 256, kH = 192;

class GLComparison : public ::testing::Test {
protected:
    // open() returns the reason it failed, or an empty string on success. Skipping here keeps the
    // test body from running, so GL() is reached only with an open window.
    void SetUp() override {
        const std::string missing = m_Window.open(kW, kH);
        if (!missing.empty())
            GTEST_SKIP() << missing;
    }

    RenderDevice& GL() { return m_Window.device(); }

    GLTestWindow m_Window;
};

// Red rises from left to right and green from top to bottom, so a flipped or shifted picture shows
// up. Blue is the top byte of a sequence that wraps at 32 bits and depends only on the seed, so
// equal arguments give equal texels.
std::vector<uint32_t> Pattern(int w, int h, uint32_t seed, bool softAlpha) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    uint32_t x = seed;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            x = x * 1664525u + 1013904223u;
            // The last column reaches 255: for w = 37, i = 36 gives 36 * 255 / 36. The max()
            // avoids dividing by zero when the picture is one texel wide.
            const uint32_t r = (i * 255 / std::max(w - 1, 1)) & 0xFF;
            const uint32_t g = (j * 255 / std::max(h - 1, 1)) & 0xFF;
            const uint32_t b = (x >> 24) & 0xFF;
            uint32_t a = 255;
            if (softAlpha) {
                // Alpha falls with the distance from the centre, measured at texel centres. In a
                // 24 x 24 picture the texel at (12, 12) gets 239, while the corners come out
                // negative and are clamped to 0. The clamp has to precede the cast, since
                // converting a negative double to unsigned is undefined.
                const double dx = (i + 0.5) / w - 0.5, dy = (j + 0.5) / h - 0.5;
                a = static_cast<uint32_t>(std::clamp(1.0 - 2.0 * std::hypot(dx, dy), 0.0, 1.0) * 255.0);
            }
            p[static_cast<size_t>(j) * w + i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return p;
}

// One frame touching every state the game uses; the same calls on both devices.
void DrawReferenceFrame(RenderDevice& d) {
    // These textures are released on return, before the caller reads the frame, so the presented
    // picture must outlive them.
    const auto bgPixels = Pattern(37, 29, 1, false);
    const auto spritePixels = Pattern(24, 24, 2, true);
    const auto sparkPixels = Pattern(8, 8, 3, true);
    const auto checkerPixels = Pattern(13, 11, 4, false);
    auto bg = d.CreateTexture(37, 29, bgPixels.data());
    auto sprite = d.CreateTexture(24, 24, spritePixels.data());
    auto spark = d.CreateTexture(8, 8, sparkPixels.data());
    auto checker = d.CreateTexture(13, 11, checkerPixels.data());

    // A failed ASSERT leaves only this function; the calling test goes on to its comparison.
    ASSERT_TRUE(d.BeginScene());
    d.Clear(0xFF000000u);
    // A reference into the device: changes made through it apply to the draws that follow, and
    // Blending() edits the same states. That is why alphaBlend is switched off again further down.
    RenderStates& st = d.MutableStates();
    st = RenderStates();
    st.magFilter = st.minFilter = Filter::Linear;
    st.addressU = st.addressV = AddressMode::Mirror;

    // Opaque background, stretched.
    st.alphaBlend = false;
    d.SetTexture(bg.get());
    // The half-pixel shift keeps edges off whole coordinates: -0.5 to 255.5 spans columns 0 to 255
    // with none of them on an edge.
    Draw(d, Rect(-0.5f, -0.5f, kW - 0.5f, kH - 0.5f));

    // Alpha-blended sprites, 1:1 and scaled, tinted.
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d.SetTexture(sprite.get());
    // The last sprite starts at x = 210 and is 49 wide, so it runs past the right border of the
    // 256-pixel frame. It also overlaps the one before it, which makes the draw order visible.
    for (int i = 0; i < 6; ++i) {
        const float x = 10.0f + i * 40.0f, y = 12.0f + (i % 2) * 30.0f, size = 24.0f + i * 5.0f;
        // Lowers alpha, red and green at each step and leaves blue at 255: i = 1 gives 0xEFDFCFFF,
        // i = 5 gives 0xAF5F0FFF. A seventh sprite would make the green step overflow into red.
        Draw(d, Rect(x - 0.5f, y - 0.5f, x + size - 0.5f, y + size - 0.5f, 0xFFFFFFFFu - i * 0x10203000u));
    }
    // Additive particles.
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::One);
    d.SetTexture(spark.get());
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>((i * 53) % 230), y = 90.0f + static_cast<float>((i * 29) % 60);
        Draw(d, Rect(x - 0.5f, y - 0.5f, x + 7.5f, y + 7.5f, 0xC0FFC080u));
    }
    // Rotated and scaled, mirrored beyond 0..1.
    Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d.SetTexture(checker.get());
    Quad r = Rotated(190.3f, 120.7f, 70.0f, 50.0f, 23.0f, 0xE0FFFFFFu);
    // Coordinates now run to 1.5, so the last third of each axis shows the texture reversed under
    // the Mirror addressing set above.
    for (Vertex& v : r) {
        v.u *= 1.5f;
        v.v *= 1.5f;
    }
    Draw(d, r);
    Draw(d, Rotated(60.1f, 150.2f, 40.0f, 40.0f, -117.0f));
    // The other blend modes, point-sampled.
    st.magFilter = st.minFilter = Filter::Point;
    // Pairs of source and destination factor. Most results depend on what is already in the frame,
    // so these quads must come after the earlier drawing. The loop below has its own count of 6,
    // to be changed along with this table.
    const std::pair<BlendFactor, BlendFactor> modes[] = {
        {BlendFactor::One, BlendFactor::SrcColor},        {BlendFactor::SrcAlpha, BlendFactor::SrcColor},
        {BlendFactor::InvSrcAlpha, BlendFactor::SrcColor}, {BlendFactor::InvDestColor, BlendFactor::InvSrcColor},
        {BlendFactor::DestColor, BlendFactor::One},        {BlendFactor::Zero, BlendFactor::InvSrcColor},
    };
    d.SetTexture(sprite.get());
    for (int i = 0; i < 6; ++i) {
        Blending(d, modes[i].first, modes[i].second);
        const float x = 8.0f + i * 41.0f;
        Draw(d, Rect(x - 0.5f, 160.0f - 0.5f, x + 23.5f, 160.0f + 23.5f));
    }
    // Alpha test, clipped by a viewport.
    st.alphaBlend = false;
    // The sprite is still bound and blending is off, so alpha decides only whether a pixel is
    // written, not how strongly.
    st.alphaTest = true;
    st.alphaRef = 128;
    // The quad reaches 10 pixels past this viewport on every side, so all four edges get clipped.
    d.SetViewport(Viewport{100, 60, 60, 40});
    Draw(d, Rect(90.0f, 50.0f, 170.0f, 110.0f));
    st.alphaTest = false;
    // The shaded quad lies wholly outside the small viewport and would vanish without this.
    d.SetViewport(Viewport{0, 0, kW, kH});
    // Vertex colour only, shaded.
    d.SetTexture(nullptr);
    // The corner colours do not lie on one plane, so the picture reveals which diagonal splits the
    // quad. At the centre, green is 0 along the red-blue diagonal but 255 along the green-white
    // one; both devices must split alike.
    Quad shaded = Rect(200.5f, 5.5f, 250.5f, 40.5f);
    shaded[0].color = 0xFFFF0000u;
    shaded[1].color = 0xFF00FF00u;
    shaded[2].color = 0xFF0000FFu;
    shaded[3].color = 0xFFFFFFFFu;
    Draw(d, shaded);
    d.EndScene();
    d.Present();
}

struct Comparison {
    int worst = 0;
    int beyondTolerance = 0;
};

// Alpha is ignored, as MaxChannelDifference() looks at three channels by default. The loop follows
// a, so b must hold at least as many pixels. With tolerance 3, a channel that is off by 4 counts
// its pixel once.
Comparison Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
    Comparison c;
    for (size_t i = 0; i < a.size(); ++i) {
        const int diff = MaxChannelDifference(a[i], b[i]);
        c.worst = std::max(c.worst, diff);
        c.beyondTolerance += diff > tolerance;
    }
    return c;
}

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
std::vector<uint32_t> Frame(RenderDevice& d) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(d.ReadFrame(pixels, w, h));
    EXPECT_EQ(w, d.Width());
    EXPECT_EQ(h, d.Height());
    return pixels;
}

// Filtering and edge rasterisation may differ by a step here and there; the
// pictures must otherwise agree.
void ExpectSamePicture(const std::vector<uint32_t>& gl, const std::vector<uint32_t>& soft) {
    ASSERT_EQ(gl.size(), soft.size());
    const Comparison c = Compare(gl, soft, 3);
    // Allows one pixel in 200: 245 of the 49152 in a 256 x 192 frame.
    EXPECT_LE(c.beyondTolerance, static_cast<int>(gl.size() / 200))
        << c.beyondTolerance << " pixels differ by more than 3, worst " << c.worst;
}

TEST_F(GLComparison, SameFrameAsTheSoftwareBackend) {
    EXPECT_STREQ(GL().Name(), "gl");
    DrawReferenceFrame(GL());
    SoftwareDevice soft(kW, kH);
    DrawReferenceFrame(soft);
    ExpectSamePicture(Frame(GL()), Frame(soft));
}

TEST_F(GLComparison, PaddedPowerOfTwoTexturesGiveTheSamePicture) {
    // The third argument forces padding even where the driver takes any size. Neither 37 nor 29 is
    // a power of two, so both directions are padded.
    auto padded = GLDevice::Create(kW, kH, true);
    ASSERT_NE(padded, nullptr);
    EXPECT_TRUE(padded->PowerOfTwoTextures());
    auto draw = [](RenderDevice& d) {
        const auto pixels = Pattern(37, 29, 7, true);
        auto tex = d.CreateTexture(37, 29, pixels.data());
        ASSERT_TRUE(d.BeginScene());
        d.Clear(0xFF204060u);
        d.MutableStates() = RenderStates();
        d.MutableStates().addressU = d.MutableStates().addressV = AddressMode::Clamp;
        Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d.SetTexture(tex.get());
        Draw(d, Rect(9.5f, 9.5f, 46.5f, 38.5f));                  // 1:1, point
        d.MutableStates().magFilter = d.MutableStates().minFilter = Filter::Linear;
        Draw(d, Rect(60.0f, 20.0f, 200.0f, 150.0f));              // stretched, linear
        Draw(d, Rotated(128.0f, 100.0f, 100.0f, 70.0f, 31.0f));   // rotated
        d.EndScene();
        d.Present();
    };
    draw(*padded);
    SoftwareDevice soft(kW, kH);
    draw(soft);
    ExpectSamePicture(Frame(*padded), Frame(soft));
}

TEST_F(GLComparison, ResetAfterANewVideoModeKeepsTextures) {
    const auto pixels = Pattern(16, 16, 9, false);
    auto tex = GL().CreateTexture(16, 16, pixels.data());
    auto draw = [&](RenderDevice& d, DeviceTexture* t) {
        ASSERT_TRUE(d.BeginScene());
        d.Clear(0xFF000000u);
        d.SetTexture(t);
        Draw(d, Rect(9.5f, 9.5f, 25.5f, 25.5f));
        d.EndScene();
        d.Present();
    };
    draw(GL(), tex.get());  // in GL before the mode changes
    // The mode changes first and Reset() follows with the same size. The texture is then drawn
    // through its old handle with no new upload by the test, so the device itself must bring the
    // texels back.
    ASSERT_NE(SDL_SetVideoMode(128, 96, 32, SDL_OPENGL), nullptr) << SDL_GetError();
    ASSERT_TRUE(GL().Reset(128, 96));
    EXPECT_EQ(GL().Width(), 128);
    draw(GL(), tex.get());
    SoftwareDevice soft(128, 96);
    auto softTex = soft.CreateTexture(16, 16, pixels.data());
    draw(soft, softTex.get());
    // Opaque texels drawn 1:1 in white leave no room for rounding, hence zero tolerance.
    const Comparison c = Compare(Frame(GL()), Frame(soft), 0);
    EXPECT_EQ(c.beyondTolerance, 0) << "worst " << c.worst;
}

// Pictures reach GL when first drawn. Whatever happened to one before (new
// texels over part of it, padded or not) or after (new texels once drawn),
// each frame shows what the software reference shows.
TEST_F(GLComparison, TexturesChangedBeforeAndAfterTheirFirstDrawShowTheirContent) {
    for (const bool padded : {false, true}) {
        SCOPED_TRACE(padded ? "padded to powers of two" : "any size");
        auto device = GLDevice::Create(kW, kH, padded);
        ASSERT_NE(device, nullptr);
        SoftwareDevice soft(kW, kH);
        // The patch fills rows 8 to 12 of 13, so it touches the bottom edge at either patchX. Both
        // passes use the same textures, so the second patch lands beside the first.
        const auto first = Pattern(21, 13, 21, true), patch = Pattern(7, 5, 22, false);
        auto glTex = device->CreateTexture(21, 13, first.data());
        auto softTex = soft.CreateTexture(21, 13, first.data());
        ASSERT_NE(glTex, nullptr);
        auto frame = [&](RenderDevice& d, DeviceTexture* tex, int patchX) {
            // The patch's last column lands on the texture's right edge when
            // patchX is 14, which the padding repeats.
            ASSERT_TRUE(d.UpdateTexture(tex, patchX, 8, 7, 5, patch.data(), 7));
            ASSERT_TRUE(d.BeginScene());
            d.Clear(0xFF302010u);
            d.MutableStates() = RenderStates();
            d.MutableStates().addressU = d.MutableStates().addressV = AddressMode::Clamp;
            Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
            d.SetTexture(tex);
            Draw(d, Rect(4.5f, 4.5f, 25.5f, 17.5f));
            d.MutableStates().magFilter = d.MutableStates().minFilter = Filter::Linear;
            // Magnified with linear filtering, the border texels mix with whatever lies next to
            // them, so wrong padding would show as a fringe.
            Draw(d, Rect(40.0f, 30.0f, 200.0f, 150.0f));
            d.EndScene();
            d.Present();
        };
        for (const int patchX : {3, 14}) {  // before the first draw, then after it
            SCOPED_TRACE(patchX);
            frame(*device, glTex.get(), patchX);
            frame(soft, softTex.get(), patchX);
            ExpectSamePicture(Frame(*device), Frame(soft));
        }
    }
}

// The upload waits for the first draw, but what the driver cannot hold is
// refused when it is made, as before.
TEST_F(GLComparison, ATextureBeyondTheDriversLimitIsRefusedWhenMade) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    ASSERT_GT(max, 0);
    // One row of max + 1 texels is enough for both the wide and the tall request.
    const std::vector<uint32_t> row(static_cast<size_t>(max) + 1, 0xFFFFFFFFu);
    EXPECT_EQ(GL().CreateTexture(max + 1, 1, row.data()), nullptr);
    EXPECT_EQ(GL().CreateTexture(1, max + 1, row.data()), nullptr);
    EXPECT_NE(GL().CreateTexture(max, 1, row.data()), nullptr);
}

TEST_F(GLComparison, LostDeviceIsSimulatedLikeTheSoftwareOne) {
    // While Lost, even Reset() is refused; only from NotReset does it succeed and bring the device
    // back to Ok.
    GL().SimulateLoss(CooperativeLevel::Lost);
    EXPECT_FALSE(GL().BeginScene());
    EXPECT_FALSE(GL().Reset(kW, kH));
    GL().SimulateLoss(CooperativeLevel::NotReset);
    EXPECT_TRUE(GL().Reset(kW, kH));
    EXPECT_EQ(GL().TestCooperativeLevel(), CooperativeLevel::Ok);
    EXPECT_TRUE(GL().BeginScene());
    GL().EndScene();
}

// A frame that repeats the presented one is neither drawn nor swapped again;
// whatever the frames do, the picture read back is the one the software
// reference draws, and a texture changed under commands that wait for the
// comparison shows its old content where they drew.
TEST_F(GLComparison, AFrameLikeThePresentedOneIsLeftOut) {
    auto* gl = dynamic_cast<GLDevice*>(&GL());
    ASSERT_NE(gl, nullptr);
    SoftwareDevice soft(kW, kH);
    const auto first = Pattern(16, 16, 11, true), second = Pattern(16, 16, 12, true);
    auto glTex = GL().CreateTexture(16, 16, first.data());
    auto softTex = soft.CreateTexture(16, 16, first.data());

    enum Change { Nothing, NewTexelsBefore, NewTexelsBetween, Repaint, OtherTexture };
    auto draw = [&](RenderDevice& d, DeviceTexture* tex, Change change) {
        ASSERT_TRUE(d.BeginScene());
        d.SetViewport(Viewport{0, 0, kW, kH});
        d.Clear(0xFF102030u);
        d.MutableStates() = RenderStates();
        Blending(d, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        // The new texels stay in the texture after this frame, so later steps start from them.
        if (change == NewTexelsBefore) {
            ASSERT_TRUE(d.UpdateTexture(tex, 0, 0, 16, 16, second.data(), 16));
        }
        d.SetTexture(tex);
        Draw(d, Rect(9.5f, 9.5f, 41.5f, 41.5f));
        if (change == NewTexelsBetween) {
            ASSERT_TRUE(d.UpdateTexture(tex, 0, 0, 16, 16, first.data(), 16));
        }
        Draw(d, Rect(59.5f, 9.5f, 91.5f, 41.5f));
        if (change == OtherTexture) {
            // Made, drawn and gone within the frame.
            auto other = d.CreateTexture(16, 16, second.data());
            d.SetTexture(other.get());
            Draw(d, Rect(109.5f, 9.5f, 125.5f, 25.5f));
            // Unbound before other goes out of scope, so the device is not left with a destroyed
            // texture selected.
            d.SetTexture(nullptr);
        }
        d.SetTexture(nullptr);
        Draw(d, Rect(20.5f, 60.5f, 200.5f, 80.5f, 0x80FF8000u));
        d.EndScene();
        if (change == Repaint)
            d.RepaintNextFrame();
        d.Present();
    };
    struct Step {
        const char* what;
        Change change;
        bool leftOut;
    };
    // The order matters, because each frame is judged against the one before and the texture
    // carries over. NewTexelsBefore leaves the second pattern in place; NewTexelsBetween then
    // draws its left quad with that and its right quad with the first pattern again.
    const Step steps[] = {
        {"the first frame", Nothing, false},
        {"the same again", Nothing, true},
        {"and again", Nothing, true},
        {"new texels before they are drawn", NewTexelsBefore, false},
        {"new texels between two quads", NewTexelsBetween, false},
        {"a texture made and gone within the frame", OtherTexture, false},
        {"the same after the window lost its picture", Repaint, false},
        {"the same once more", Nothing, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The counter runs on across steps, so each step checks only its own increase.
        const uint64_t reused = gl->FramesReused();
        draw(GL(), glTex.get(), step.change);
        draw(soft, softTex.get(), step.change);
        EXPECT_EQ(gl->FramesReused() - reused, step.leftOut ? 1u : 0u);
        const Comparison c = Compare(Frame(GL()), Frame(soft), 3);
        EXPECT_EQ(c.beyondTolerance, 0) << "worst " << c.worst;
    }
    // Frames left out count as presented too: all eight steps are expected here, though three of
    // them were reused.
    EXPECT_EQ(gl->FramesPresented(), sizeof steps / sizeof steps[0]);
}

} // namespace
} // namespace lumo
