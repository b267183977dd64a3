// The software device as a whole: frames, presenting to an SDL surface,
// device loss and reset, texture lifetime and updates.

#include "Lumo/Device/DeviceTestHelpers.h"

#include "Lumo/Device/RenderDeviceFactory.h"
#include "Lumo/Device/SoftwareDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lumo {
namespace {

using namespace test;

// Draws whole frames with a software device and checks the pixels that come out: read back with
// ReadFrame, taken from the back buffer, or looked up in the SDL surface. DrawFrame runs one
// complete frame in the order the device expects: begin the scene, clear, draw one quad, end the
// scene, present. Its ASSERT leaves only DrawFrame, so a caller goes on after a refused scene.
// Pixel centres lie on whole coordinates, which is why quads start and end on halves. Each test
// makes its own devices, and those that need a video mode hold a DummyVideo for as long as they
// run.
void DrawFrame(RenderDevice& device, uint32_t clear, const Quad& q) {
    ASSERT_TRUE(device.BeginScene());
    device.Clear(clear);
    Draw(device, q);
    device.EndScene();
    device.Present();
}

TEST(SoftwareFrames, ReadFrameReturnsTheLastPresentedFrame) {
    SoftwareDevice device(4, 2);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(device.ReadFrame(pixels, w, h)) << "nothing presented yet";
    // The quad from -0.5 to 0.5 covers just pixel 0. Blending is off by default, so the
    // half-transparent white is stored as it is instead of being mixed with the clear colour.
    DrawFrame(device, 0xFF102030u, Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0x80FFFFFFu));
    // Drawing the next frame does not change what was presented.
    device.Clear(0xFFFFFFFFu);
    ASSERT_TRUE(device.ReadFrame(pixels, w, h));
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 2);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu) << "no alpha channel: reads opaque";
    EXPECT_EQ(pixels[1], 0xFF102030u);
    EXPECT_EQ(pixels[7], 0xFF102030u);
}

TEST(SoftwareFrames, SceneBracketsNest) {
    SoftwareDevice device(2, 2);
    EXPECT_TRUE(device.BeginScene());
    EXPECT_FALSE(device.BeginScene()) << "already in a scene";
    device.EndScene();
    // EndScene is what makes the second scene possible; without it this call would be refused like
    // the one above.
    EXPECT_TRUE(device.BeginScene());
}

TEST(SoftwareFrames, PresentCopiesToTheSurfaceInItsFormat) {
    struct Format {
        int bpp;
        uint32_t r, g, b;
        uint32_t expectedPixel;  // 0xFF4080C0 in the surface's format
    } formats[] = {
        {32, 0xFF0000u, 0xFF00u, 0xFFu, 0x4080C0u},
        {32, 0xFFu, 0xFF00u, 0xFF0000u, 0xC08040u},
        {16, 0xF800u, 0x07E0u, 0x001Fu, (0x40u >> 3 << 11) | (0x80u >> 2 << 5) | (0xC0u >> 3)},
    };
    for (const Format& f : formats) {
        // The alpha mask is 0, so the surface has no alpha bits and the 32-bit comparison below
        // masks the top byte away.
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, f.bpp, f.r, f.g, f.b, 0);
        ASSERT_NE(surface, nullptr);
        SoftwareDevice device(3, 2, surface);
        // From 0.5 to 1.5 the quad covers only the pixel (1, 1), so its neighbours must keep the
        // black of the clear.
        DrawFrame(device, 0xFF000000u, Rect(0.5f, 0.5f, 1.5f, 1.5f, 0xFF4080C0u));
        auto at = [&](int x, int y) -> uint32_t {
            // The pitch counts bytes and may include padding after the three pixels, so the row is
            // found with byte arithmetic before the cast to the pixel type.
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            return f.bpp == 32 ? reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu
                               : reinterpret_cast<const uint16_t*>(row)[x];
        };
        // For 16 bpp the expected value is 8 << 11 | 32 << 5 | 24 = 0x4418.
        EXPECT_EQ(at(1, 1), f.expectedPixel) << f.bpp << " bpp";
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(2, 1), 0u);
        // The presented frame is read back from the surface, as it shows there.
        std::vector<uint32_t> frame;
        int w, h;
        ASSERT_TRUE(device.ReadFrame(frame, w, h));
        // A 5-bit channel drops the low three bits, so a channel read back from the 16-bit surface
        // may be off by up to 7; at 32 bits it must be exact.
        EXPECT_LE(MaxChannelDifference(frame[1 * 3 + 1], 0xFF4080C0u), f.bpp == 32 ? 0 : 7) << f.bpp << " bpp";
        EXPECT_EQ(frame[0], 0xFF000000u);
        SDL_FreeSurface(surface);
    }
}

TEST(SoftwareFrames, PresentsToTheVideoSurfaceOfTheDummyDriver) {
    test::DummyVideo video;
    ASSERT_TRUE(video.ok) << video.error;
    RenderWindow window = OpenRenderWindow("auto", 16, 8, 32, 0);
    ASSERT_NE(window.device, nullptr) << SDL_GetError();
    EXPECT_STREQ(window.device->Name(), "soft") << "the dummy driver has no OpenGL";
    // All four corners coincide, so the quad covers no pixel and the frame shows the clear colour
    // alone.
    DrawFrame(*window.device, 0xFF336699u, Rect(-0.5f, -0.5f, -0.5f, -0.5f));
    SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    SDL_LockSurface(screen);
    Uint8 r, g, b;
    // SDL_GetRGB unpacks the pixel by the screen's own format, so the check does not depend on the
    // channel order the driver picked.
    SDL_GetRGB(static_cast<const uint32_t*>(screen->pixels)[5], screen->format, &r, &g, &b);
    SDL_UnlockSurface(screen);
    EXPECT_EQ((r << 16) | (g << 8) | b, 0x336699);

    // A new video mode: Reset follows the new surface.
    ASSERT_NE(SDL_SetVideoMode(8, 4, 32, SDL_SWSURFACE), nullptr);
    ASSERT_TRUE(window.device->Reset(8, 4));
    DrawFrame(*window.device, 0xFF0000FFu, Rect(-0.5f, -0.5f, -0.5f, -0.5f));
    // The pointer from before the mode change must not be used any more, so the surface is fetched
    // again.
    screen = SDL_GetVideoSurface();
    SDL_LockSurface(screen);
    // Row 3, column 7 is the last pixel of the 8 x 4 mode. The pitch is in bytes, so it is divided
    // by 4 to count 32-bit pixels.
    SDL_GetRGB(static_cast<const uint32_t*>(screen->pixels)[3 * screen->pitch / 4 + 7], screen->format, &r, &g, &b);
    SDL_UnlockSurface(screen);
    EXPECT_EQ((r << 16) | (g << 8) | b, 0x0000FF);
    window.device.reset();
}

TEST(SoftwareDeviceLoss, LostDeviceDrawsNothingAndResetsOnlyWhenAllowed) {
    SoftwareDevice device(4, 4);
    const uint32_t texel = 0xFF00FF00u;
    auto tex = device.CreateTexture(1, 1, &texel);
    DrawFrame(device, 0xFF0000FFu, Rect(-0.5f, -0.5f, -0.5f, -0.5f));

    device.SimulateLoss(CooperativeLevel::Lost);
    EXPECT_EQ(device.TestCooperativeLevel(), CooperativeLevel::Lost);
    EXPECT_FALSE(device.BeginScene());
    // Neither this red clear nor the Present after it may take effect: the frame read back below
    // is still the blue one from before the loss.
    device.Clear(0xFFFF0000u);
    device.Present();
    std::vector<uint32_t> pixels;
    int w, h;
    ASSERT_TRUE(device.ReadFrame(pixels, w, h));
    EXPECT_EQ(pixels[0], 0xFF0000FFu) << "a lost device presents nothing new";
    EXPECT_FALSE(device.Reset(6, 5)) << "not while the device is lost";

    // NotReset is the state in which Reset is allowed. The blend state and the one-pixel viewport
    // set next are there to show that Reset puts both back.
    device.SimulateLoss(CooperativeLevel::NotReset);
    device.MutableStates().alphaBlend = true;
    device.SetViewport(Viewport{1, 1, 1, 1});
    ASSERT_TRUE(device.Reset(6, 5));
    EXPECT_EQ(device.TestCooperativeLevel(), CooperativeLevel::Ok);
    EXPECT_EQ(device.Width(), 6);
    EXPECT_EQ(device.Height(), 5);
    EXPECT_FALSE(device.States().alphaBlend) << "states return to their defaults";

    // The texture survived; the viewport is the whole new frame again.
    device.SetTexture(tex.get());
    // The quad covers all 6 x 5 = 30 pixels. The first and last are checked because a viewport
    // left at the single pixel (1, 1) would cut off both.
    DrawFrame(device, 0xFF000000u, Rect(-0.5f, -0.5f, 5.5f, 4.5f));
    ASSERT_TRUE(device.ReadFrame(pixels, w, h));
    ASSERT_EQ(pixels.size(), 30u);
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    EXPECT_EQ(pixels[29], 0xFF00FF00u);
}

TEST(SoftwareTextures, DestroyedWhileSetDrawsUntextured) {
    SoftwareDevice device(2, 2);
    const uint32_t texel = 0xFF00FF00u;
    auto tex = device.CreateTexture(1, 1, &texel);
    device.SetTexture(tex.get());
    // The device still has this texture set, so destroying it must also make the device forget it.
    // The next quad then shows its vertex colour 0x123456 and not the green texel.
    tex.reset();
    device.Clear(0);
    Draw(device, Rect(-0.5f, -0.5f, 1.5f, 1.5f, 0xFF123456u));
    EXPECT_EQ(Rgb(device.BackBuffer()[0]), 0x123456u);
}

TEST(SoftwareTextures, ForeignOrBadTexturesAreRefused) {
    SoftwareDevice a(2, 2), b(2, 2);
    const uint32_t texel = 0xFF00FF00u;
    auto tex = a.CreateTexture(1, 1, &texel);
    EXPECT_EQ(a.CreateTexture(0, 4, &texel), nullptr);
    EXPECT_EQ(a.CreateTexture(1, 1, nullptr), nullptr);
    // The texture belongs to device a, so b draws as if none were set, and UpdateTexture on b
    // returns false for it too.
    b.SetTexture(tex.get());
    b.Clear(0);
    Draw(b, Rect(-0.5f, -0.5f, 1.5f, 1.5f, 0xFF123456u));
    EXPECT_EQ(Rgb(b.BackBuffer()[0]), 0x123456u) << "another device's texture is not used";
    EXPECT_FALSE(b.UpdateTexture(tex.get(), 0, 0, 1, 1, &texel, 1));
}

TEST(SoftwareTextures, UpdateReplacesARectangle) {
    SoftwareDevice device(3, 2);
    const uint32_t start[6] = {1, 2, 3, 4, 5, 6};
    auto tex = device.CreateTexture(3, 2, start);
    const uint32_t patch[4] = {0xA0, 0xB0, 0xDEAD, 0xC0};  // 2 x 2 rows of pitch... 2 used of 3
    // Column 2 plus width 2 is 4, beyond the 3 columns; in the next call row 1 plus height 2 is 3,
    // beyond the 2 rows.
    EXPECT_FALSE(device.UpdateTexture(tex.get(), 2, 0, 2, 1, patch, 2)) << "past the right edge";
    EXPECT_FALSE(device.UpdateTexture(tex.get(), 0, 1, 1, 2, patch, 1)) << "past the bottom";
    // Replaces texels 1 and 2 of the top row with 0xA0 and 0xB0. The next call takes patch[3],
    // 0xC0, for the first texel of the second row, so 0xDEAD must not turn up anywhere.
    ASSERT_TRUE(device.UpdateTexture(tex.get(), 1, 0, 2, 1, patch, 3));
    ASSERT_TRUE(device.UpdateTexture(tex.get(), 0, 1, 1, 1, patch + 3, 1));
    device.SetTexture(tex.get());
    device.Clear(0);
    Draw(device, Rect(-0.5f, -0.5f, 2.5f, 1.5f));
    const uint32_t expected[6] = {1, 0xA0, 0xB0, 0xC0, 5, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Rgb(device.BackBuffer()[i]), expected[i]) << i;
}

TEST(DeviceFactory, NamesAndFlags) {
    EXPECT_TRUE(IsRenderDeviceName("auto"));
    EXPECT_TRUE(IsRenderDeviceName("gl"));
    EXPECT_TRUE(IsRenderDeviceName("soft"));
    EXPECT_FALSE(IsRenderDeviceName("d3d"));
    EXPECT_EQ(RenderVideoModeFlags("gl"), static_cast<uint32_t>(SDL_OPENGL));
    // The flags for "auto" are those of OpenGL, although it can still end up with the software
    // device, as the calls below show.
    EXPECT_EQ(RenderVideoModeFlags("auto"), static_cast<uint32_t>(SDL_OPENGL));
    EXPECT_EQ(RenderVideoModeFlags("soft"), 0u);

    // With a null surface the software device works in memory only.
    auto headless = CreateRenderDevice("soft", 5, 3, nullptr);
    ASSERT_NE(headless, nullptr);
    EXPECT_STREQ(headless->Name(), "soft");
    EXPECT_EQ(headless->Width(), 5);
    EXPECT_NE(CreateRenderDevice("auto", 5, 3, nullptr), nullptr) << "no OpenGL window: software";
    EXPECT_EQ(CreateRenderDevice("gl", 5, 3, nullptr), nullptr) << "OpenGL needs an OpenGL window";
    EXPECT_EQ(CreateRenderDevice("vulkan", 5, 3, nullptr), nullptr);
}

// Every backend of the table can be found by its name, and its create opens
// a window drawing with that backend, or (OpenGL on the dummy driver) none.
TEST(DeviceFactory, EveryBackendOfTheTableOpensItsOwnWindow) {
    test::DummyVideo video;
    ASSERT_TRUE(video.ok) << video.error;
    struct Case {
        const char* name;
        const char* device;  // what the dummy driver gives; null: nothing
    };
    // The entries follow the order of the backend table, since both are walked with the same
    // index; a backend added there needs a row here.
    const Case cases[] = {{"auto", "soft"}, {"gl", nullptr}, {"soft", "soft"}};
    // Stops the test on a count mismatch, which would otherwise let cases[i] run past its end.
    ASSERT_EQ(RenderBackends().size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < RenderBackends().size(); ++i) {
        const RenderBackend& backend = RenderBackends()[i];
        SCOPED_TRACE(backend.name);
        EXPECT_STREQ(backend.name, cases[i].name);
        EXPECT_STRNE(backend.description, "");
        // Compares addresses: the lookup must return the table's own entry, not a copy.
        EXPECT_EQ(FindRenderBackend(backend.name), &backend);
        // The braced list makes both windows before the loop body runs, so the second is opened
        // while the first still exists. The body therefore checks names and pointers only and
        // leaves the pixels of the screen alone.
        for (const RenderWindow& window : {backend.create(16, 8, 32, 0), OpenRenderWindow(backend.name, 16, 8, 32, 0)}) {
            if (cases[i].device) {
                ASSERT_NE(window.device, nullptr) << SDL_GetError();
                EXPECT_STREQ(window.device->Name(), cases[i].device);
                EXPECT_NE(window.screen, nullptr);
            } else {
                EXPECT_EQ(window.device, nullptr);
                EXPECT_EQ(window.screen, nullptr);
            }
        }
    }
    EXPECT_EQ(FindRenderBackend("vulkan"), nullptr);
    EXPECT_EQ(FindRenderBackend(""), nullptr);
    // An unknown name gives an empty window, with neither a device nor a screen, just like a
    // backend that fails to open.
    RenderWindow none = OpenRenderWindow("vulkan", 16, 8, 32, 0);
    EXPECT_EQ(none.device, nullptr);
    EXPECT_EQ(none.screen, nullptr);
}

} // namespace
} // namespace lumo
