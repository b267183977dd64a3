// The software device leaves out a frame that repeats the presented one: the
// picture on the screen, in the back buffer and read back must always be the
// one that drawing every frame in full would give.

#include "Lumo/Device/DeviceTestHelpers.h"

#include "Lumo/Device/SoftwareDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {
namespace {

using namespace test;

constexpr int kW = 16, kH = 12, kTex = 4;

// A frame as the game draws one: the whole back buffer cleared, the picture's
// viewport, sprites (textured or flat) blended over each other.
struct Sprite {
    float x, y, w, h;
    uint32_t color;
    bool textured;
};

struct Scene {
    uint32_t clear = 0xFF203040u;
    Viewport viewport{1, 1, kW - 2, kH - 2};
    int originX = 0, originY = 0;
    RenderStates states;
    std::vector<uint32_t> texels;
    std::vector<Sprite> sprites;
};

Scene BaseScene() {
    Scene s;
    s.states.alphaBlend = true;
    s.states.srcBlend = BlendFactor::SrcAlpha;
    s.states.destBlend = BlendFactor::InvSrcAlpha;
    s.states.addressU = s.states.addressV = AddressMode::Clamp;
    for (int i = 0; i < kTex * kTex; ++i)
        s.texels.push_back(0xC0000000u | static_cast<uint32_t>(i * 0x0F0B07));
    s.sprites = {{0, 0, 8, 8, 0xFFFFFFFFu, true},
                 {5, 3, 6, 6, 0x80FF8040u, false},
                 {9, 2, 4, 7, 0xFF80FFFFu, true}};
    return s;
}

void DrawScene(RenderDevice& device, const Scene& s, DeviceTexture* texture) {
    device.SetOrigin(s.originX, s.originY);
    device.SetViewport(Viewport{0, 0, device.Width(), device.Height()});
    device.Clear(s.clear);
    device.SetViewport(s.viewport);
    device.BeginScene();
    device.SetStates(s.states);
    for (const Sprite& p : s.sprites) {
        device.SetTexture(p.textured ? texture : nullptr);
        Draw(device, Rect(p.x - 0.5f, p.y - 0.5f, p.x + p.w - 0.5f, p.y + p.h - 0.5f, p.color));
    }
    device.EndScene();
    device.Present();
}

std::vector<uint32_t> Presented(RenderDevice& device) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(device.ReadFrame(pixels, w, h));
    return pixels;
}

// The scene drawn once by a device of its own.
std::vector<uint32_t> Reference(const Scene& s, int width = kW, int height = kH) {
    SoftwareDevice device(width, height);
    auto texture = device.CreateTexture(kTex, kTex, s.texels.data());
    DrawScene(device, s, texture.get());
    return Presented(device);
}

// A device showing scene after scene, with the texture the game would keep:
// updated in place when its pixels change, or made anew.
struct Screen {
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SoftwareDevice> device;
    std::unique_ptr<DeviceTexture> texture;
    std::vector<uint32_t> texels;

    explicit Screen(bool onSurface) {
        if (onSurface)
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 32, 0xFF0000u, 0xFF00u, 0xFFu, 0);
        device = std::make_unique<SoftwareDevice>(kW, kH, surface);
    }
    ~Screen() {
        texture.reset();
        device.reset();
        if (surface)
            SDL_FreeSurface(surface);
    }
    // Shows the scene; true when it was drawn and presented.
    bool Show(const Scene& s) {
        if (!texture) {
            texture = device->CreateTexture(kTex, kTex, s.texels.data());
        } else if (s.texels != texels) {
            EXPECT_TRUE(device->UpdateTexture(texture.get(), 0, 0, kTex, kTex, s.texels.data(), kTex));
        }
        texels = s.texels;
        const uint64_t before = device->FramesPresented();
        DrawScene(*device, s, texture.get());
        return device->FramesPresented() != before;
    }
    void Replace(const std::vector<uint32_t>& pixels) {
        // The usual allocator gives the new texture the old one's address.
        texture.reset();
        texture = device->CreateTexture(kTex, kTex, pixels.data());
        texels = pixels;
    }
};

TEST(SoftwareFrameReuse, ARepeatedFrameIsNotDrawnOrPresentedAgain) {
    for (bool onSurface : {false, true}) {
        SCOPED_TRACE(onSurface ? "on a surface" : "in memory");
        Screen screen(onSurface);
        const Scene scene = BaseScene();
        const std::vector<uint32_t> expected = Reference(scene);
        ASSERT_TRUE(screen.Show(scene)) << "the first frame is presented";
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(screen.Show(scene)) << "repeat " << i;
        EXPECT_EQ(screen.device->FramesReused(), 3u);
        EXPECT_EQ(Presented(*screen.device), expected);
        for (int i = 0; i < kW * kH; ++i)
            ASSERT_EQ(screen.device->BackBuffer()[i] | 0xFF000000u, expected[i]) << "the back buffer keeps it, " << i;
        if (onSurface) {
            // Not copied again: a mark left on the surface stays.
            static_cast<uint32_t*>(screen.surface->pixels)[0] = 0x00ABCDEFu;
            EXPECT_FALSE(screen.Show(scene));
            EXPECT_EQ(static_cast<uint32_t*>(screen.surface->pixels)[0] & 0xFFFFFFu, 0xABCDEFu);
        }
    }
}

// One change from a scene shown (twice, so that the second was reused).
struct Change {
    const char* what;
    std::function<void(Scene&, Screen&)> apply;
    bool drawn;  // the picture (or the screen) differs, so the frame is presented
};

const Change kChanges[] = {
    {"a quad moved by one pixel", [](Scene& s, Screen&) { s.sprites[1].x += 1; }, true},
    {"a quad moved by a 256th of a pixel", [](Scene& s, Screen&) { s.sprites[1].x += 1.0f / 256; }, true},
    {"a vertex colour", [](Scene& s, Screen&) { s.sprites[0].color = 0xFFFFFFFEu; }, true},
    {"a blend state", [](Scene& s, Screen&) { s.states.destBlend = BlendFactor::One; }, true},
    {"the filter", [](Scene& s, Screen&) { s.states.magFilter = Filter::Linear; }, true},
    {"the texture's pixels updated in place", [](Scene& s, Screen&) { s.texels[5] ^= 0x00010000u; }, true},
    {"the texture replaced by another at the same address",
     [](Scene& s, Screen& screen) {
         s.texels[0] ^= 0x00000100u;
         screen.Replace(s.texels);
     },
     true},
    {"a quad untextured", [](Scene& s, Screen&) { s.sprites[2].textured = false; }, true},
    {"the viewport", [](Scene& s, Screen&) { s.viewport.width -= 1; }, true},
    {"the clear colour", [](Scene& s, Screen&) { s.clear = 0xFF203041u; }, true},
    {"the origin", [](Scene& s, Screen&) { s.originY = 1; }, true},
    {"a quad more", [](Scene& s, Screen&) { s.sprites.push_back({2, 8, 3, 2, 0xFF00FF00u, false}); }, true},
    {"the last quad left out", [](Scene& s, Screen&) { s.sprites.pop_back(); }, true},
    {"the first quad left out", [](Scene& s, Screen&) { s.sprites.erase(s.sprites.begin()); }, true},
    {"a reset of the same size", [](Scene&, Screen& screen) { ASSERT_TRUE(screen.device->Reset(kW, kH)); }, true},
    {"the window asks for a repaint", [](Scene&, Screen& screen) { screen.device->RepaintNextFrame(); }, true},
    {"the texture updated with the pixels it has",
     [](Scene&, Screen& screen) {
         ASSERT_TRUE(screen.device->UpdateTexture(screen.texture.get(), 0, 0, kTex, kTex, screen.texels.data(), kTex));
     },
     false},
    {"an empty viewport", [](Scene& s, Screen&) { s.viewport = Viewport{0, 0, 0, 0}; }, true},
};

TEST(SoftwareFrameReuse, AnyChangeIsDrawnAndShowsTheRightPicture) {
    for (bool onSurface : {false, true}) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(change.what) + (onSurface ? ", on a surface" : ", in memory"));
            Screen screen(onSurface);
            Scene scene = BaseScene();
            ASSERT_TRUE(screen.Show(scene));
            ASSERT_FALSE(screen.Show(scene));
            change.apply(scene, screen);
            EXPECT_EQ(screen.Show(scene), change.drawn);
            EXPECT_EQ(Presented(*screen.device), Reference(scene));
            EXPECT_FALSE(screen.Show(scene)) << "the changed frame is reused in turn";
            EXPECT_EQ(Presented(*screen.device), Reference(scene));
            // And back: the first picture again.
            scene = BaseScene();
            if (screen.texels != scene.texels)
                screen.Replace(scene.texels);
            screen.Show(scene);
            EXPECT_EQ(Presented(*screen.device), Reference(scene));
        }
    }
}

// Frames that alternate, with runs of repeats: what is read back is always
// the last frame shown.
TEST(SoftwareFrameReuse, ReadFrameAfterReusedFramesIsTheLastPicture) {
    Scene a = BaseScene(), b = BaseScene();
    b.sprites[0].x = 3;
    const std::vector<uint32_t> pictureA = Reference(a), pictureB = Reference(b);
    ASSERT_NE(pictureA, pictureB);
    Screen screen(false);
    const char* order = "aabbbbabba";
    for (const char* c = order; *c; ++c) {
        screen.Show(*c == 'a' ? a : b);
        ASSERT_EQ(Presented(*screen.device), *c == 'a' ? pictureA : pictureB) << "frame " << (c - order);
    }
    EXPECT_EQ(screen.device->FramesPresented(), 5u);
    EXPECT_EQ(screen.device->FramesReused(), 5u);
}

// A texture changed, or destroyed, after a quad of a frame that still waits
// has used it: that quad shows the pixels it was drawn with.
TEST(SoftwareFrameReuse, AWaitingQuadKeepsThePixelsItWasGiven) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "changed");
        const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
        SoftwareDevice device(4, 1);
        auto texture = device.CreateTexture(1, 1, &red);
        auto frame = [&](bool second) {
            device.Clear(0xFF000000u);
            device.SetTexture(texture.get());
            Draw(device, Rect(-0.5f, -0.5f, 1.5f, 0.5f));
            if (second) {
                if (destroy)
                    texture.reset();
                else
                    ASSERT_TRUE(device.UpdateTexture(texture.get(), 0, 0, 1, 1, &blue, 1));
                device.SetTexture(texture.get());
                Draw(device, Rect(1.5f, -0.5f, 3.5f, 0.5f));
            }
            device.Present();
        };
        frame(false);
        frame(true);
        const std::vector<uint32_t> pixels = Presented(device);
        EXPECT_EQ(pixels[0], red);
        EXPECT_EQ(pixels[1], red);
        EXPECT_EQ(pixels[2], destroy ? 0xFFFFFFFFu : blue) << "drawn untextured once the texture is gone";
    }
}

// Without a clear of the whole back buffer a frame draws over the last one,
// so the same commands give a new picture each time; a clear of part of the
// back buffer leaves the rest to be drawn over.
TEST(SoftwareFrameReuse, FramesDrawnOverTheLastAreAlwaysDrawn) {
    for (bool partClear : {false, true}) {
        SCOPED_TRACE(partClear ? "a part cleared" : "nothing cleared");
        SoftwareDevice device(2, 1);
        int previous = -1;
        for (int i = 0; i < 4; ++i) {
            if (partClear) {
                device.SetViewport(Viewport{0, 0, 1, 1});
                device.Clear(0xFF000000u);
                device.SetViewport(Viewport{0, 0, 2, 1});
            }
            Blending(device, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
            Draw(device, Rect(-0.5f, -0.5f, 1.5f, 0.5f, 0x80FFFFFFu));
            device.Present();
            const std::vector<uint32_t> pixels = Presented(device);
            const int red = ChannelOf(pixels[1], 2);
            EXPECT_GT(red, previous) << "frame " << i;
            previous = red;
            if (partClear) {
                EXPECT_NEAR(ChannelOf(pixels[0], 2), 128, 1) << "cleared, then drawn over once";
            }
        }
        EXPECT_EQ(device.FramesReused(), 0u);
    }
}

// Drawing before the whole back buffer is cleared does not show.
TEST(SoftwareFrameReuse, DrawingBeforeTheClearDoesNotShow) {
    SoftwareDevice device(kW, kH);
    const Scene scene = BaseScene();
    auto texture = device.CreateTexture(kTex, kTex, scene.texels.data());
    DrawScene(device, scene, texture.get());
    Draw(device, Rect(0, 0, 4, 4, 0xFFFF00FFu));
    DrawScene(device, scene, texture.get());
    EXPECT_EQ(Presented(device), Reference(scene));
}

// The back buffer read in the middle of a frame that waits shows what was
// drawn so far, and that frame is then presented.
TEST(SoftwareFrameReuse, ReadingTheBackBufferDrawsWhatWaits) {
    SoftwareDevice device(2, 1);
    auto frame = [&](bool look) {
        device.Clear(0xFF000000u);
        Draw(device, Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0xFF00FF00u));
        if (look) {
            EXPECT_EQ(device.BackBuffer()[0], 0xFF00FF00u);
        }
        device.Present();
    };
    frame(false);
    frame(true);
    EXPECT_EQ(device.FramesPresented(), 2u);
    EXPECT_EQ(Presented(device)[0], 0xFF00FF00u);
    EXPECT_EQ(Presented(device)[1], 0xFF000000u);
}

// While the device is lost nothing is presented; after the reset the first
// frame is, even if it repeats the one before the loss.
TEST(SoftwareFrameReuse, AFrameAfterLossAndResetIsPresented) {
    SoftwareDevice device(kW, kH);
    const Scene scene = BaseScene();
    auto texture = device.CreateTexture(kTex, kTex, scene.texels.data());
    DrawScene(device, scene, texture.get());
    device.SimulateLoss(CooperativeLevel::Lost);
    DrawScene(device, scene, texture.get());
    device.SimulateLoss(CooperativeLevel::NotReset);
    ASSERT_TRUE(device.Reset(kW, kH));
    DrawScene(device, scene, texture.get());
    EXPECT_EQ(device.FramesPresented(), 2u);
    EXPECT_EQ(device.FramesReused(), 0u);
    EXPECT_EQ(Presented(device), Reference(scene));
}

// A video surface replaced by a new mode is another screen: the frame goes to it.
TEST(SoftwareFrameReuse, ANewVideoSurfaceGetsTheFrame) {
    test::DummyVideo video;
    ASSERT_TRUE(video.ok) << video.error;
    ASSERT_NE(SDL_SetVideoMode(kW, kH, 32, SDL_SWSURFACE), nullptr);
    {
        SoftwareDevice device(kW, kH, SDL_GetVideoSurface());
        const Scene scene = BaseScene();
        auto texture = device.CreateTexture(kTex, kTex, scene.texels.data());
        DrawScene(device, scene, texture.get());
        DrawScene(device, scene, texture.get());
        EXPECT_EQ(device.FramesReused(), 1u);
        ASSERT_NE(SDL_SetVideoMode(kW + 4, kH, 32, SDL_SWSURFACE), nullptr);
        DrawScene(device, scene, texture.get());
        EXPECT_EQ(device.FramesPresented(), 2u);
        std::vector<uint32_t> pixels;
        int w, h;
        EXPECT_TRUE(device.ReadFrame(pixels, w, h));
        EXPECT_EQ(pixels, Reference(scene));
    }
}

} // namespace
} // namespace lumo
