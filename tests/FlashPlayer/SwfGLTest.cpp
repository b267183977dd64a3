// The test movies on the OpenGL backend (under an X server) give the
// software backend's picture, within the tolerance of the device tests.

#include "MovieFixtures.h"

#include "FlashPlayer/Player.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/RenderDeviceFactory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace fixtures;

namespace {

// Draws each fixture movie on two devices and compares the pixels read back. frameOf binds a
// render handler to one device, shows the movie's current frame there and returns the picture. The
// fixture opens the OpenGL window or skips the test, and puts the SDL state back afterwards. The
// test draws the same loaded movie on both devices without advancing it, so both pictures show the
// same frame.
std::vector<uint32_t> frameOf(lumo::RenderDevice& device, flash::Root& root)
{
    auto handler = flash::createRenderHandler(&device);
    flash::setRenderHandler(handler.get());
    handler->changeColor(flash::Rgba{255, 230, 200, 220});  // a tint, to test the modulation too
    device.Clear(0xFF102030u);
    device.BeginScene();
    root.setDisplayViewport(0, 0, device.Width(), device.Height());
    root.display();
    device.EndScene();
    device.Present();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    device.ReadFrame(px, w, h);
    // The handler dies with this function, so the global pointer to it must be cleared first.
    flash::setRenderHandler(nullptr);
    return px;
}

// m_VideoUp records whether SDL video was started here, so TearDown, which GoogleTest runs even
// after a skip in SetUp, quits only what was begun.
class SwfOnGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display for an OpenGL window";
        if (const char* driver = std::getenv("SDL_VIDEODRIVER")) m_SavedDriver = driver;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Retries for about two seconds, 20 tries with 100 ms between them, before giving up on
        // the display.
        for (int attempt = 0; attempt < 20 && !m_VideoUp; ++attempt) {
            m_VideoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!m_VideoUp) SDL_Delay(100);
        }
        if (!m_VideoUp) GTEST_SKIP() << "no video: " << SDL_GetError();
        m_Window = lumo::OpenRenderWindow("gl", W, H, 32, 0);
        if (!m_Window.device) GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
    }
    void TearDown() override
    {
        // The device goes before the video subsystem that its window and context depend on.
        m_Window.device.reset();
        if (m_VideoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (m_SavedDriver.empty()) unsetenv("SDL_VIDEODRIVER");
        else setenv("SDL_VIDEODRIVER", m_SavedDriver.c_str(), 1);
    }

    lumo::RenderWindow m_Window;
    bool m_VideoUp = false;
    std::string m_SavedDriver;
};

} // namespace

TEST_F(SwfOnGL, EveryTestMovieMatchesTheSoftwarePicture)
{
    const std::pair<const char*, Bytes> movies[] = {
        {"rectangle", oneShape(rectangleShape(3, 10, 20, 60, 50, kRed))},
        {"circle", oneShape(circleShape(50, 40, 30, kBlue), true)},
        {"linear", oneShape(gradientShape(0x10, 10, 10, 90, 70, kRed, kBlue))},
        {"radial", oneShape(gradientShape(0x12, 10, 0, 90, 80, kWhite, kRed))},
        {"bitmap", bitmapMovie(36, swfw::lossless2Body(7, 4, 4, checker()), 0x40, {}, 5)},
        {"two frames", twoFrameMove()},
        {"sprites", nestedSprites()},
        {"button", button()},
        {"clip", clipMask()},
        {"colour transform", colorTransformed()},
        {"styles and line", styleGroupsAndLine()},
    };
    auto soft = lumo::CreateRenderDevice("soft", W, H, nullptr);
    for (const auto& m : movies) {
        SCOPED_TRACE(m.first);
        flash::Player player;
        auto root = player.loadMemory(m.second, m.first);
        ASSERT_TRUE(root) << player.error();
        root->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
        const std::vector<uint32_t> a = frameOf(*soft, *root), b = frameOf(*m_Window.device, *root);
        ASSERT_EQ(a.size(), b.size());
        int beyond = 0, worst = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            int diff = 0;
            // Shifts 0, 8 and 16 compare the three colour bytes; the top byte is left out. The
            // largest channel difference counts for the pixel.
            for (int s = 0; s < 24; s += 8) diff = std::max(diff, std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)));
            worst = std::max(worst, diff);
            beyond += diff > 3;
        }
        // One pixel in 200 may be off by more than 3: for a 100 x 80 frame, 8000 / 200 = 40
        // pixels.
        EXPECT_LE(beyond, static_cast<int>(a.size() / 200)) << beyond << " pixels differ by more than 3, worst " << worst;
    }
}
