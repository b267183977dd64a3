// The test movies on the OpenGL backend (under an X server) give the
// software backend's picture, within the tolerance of the device tests.

#include "MovieFixtures.h"

#include "FlashPlayer/Player.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/RenderDeviceFactory.h"
#include "support/VideoDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace fixtures;

namespace {

// Draws the movie's current frame on the given device and hands back the pixels read from it. The
// root is never advanced here, so two calls in a row, one per device, picture the same frame.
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
    // The handler dies when this function returns, so the global pointer to it has to be cleared
    // first.
    flash::setRenderHandler(nullptr);
    return px;
}

// The window opens anew for each test. When open() returns a reason instead of an empty string,
// the test is skipped with that reason rather than failed.
class SwfOnGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = m_Window.open(W, H);
        if (!missing.empty()) GTEST_SKIP() << missing;
    }

    lumo::test::GLTestWindow m_Window;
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
        const std::vector<uint32_t> a = frameOf(*soft, *root), b = frameOf(m_Window.device(), *root);
        ASSERT_EQ(a.size(), b.size());
        int beyond = 0, worst = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            int diff = 0;
            // Takes the largest difference among the three low bytes and leaves out the top one,
            // alpha. For 0xFF102030 against 0xFF102435 the differences are 5, 4 and 0, so diff is
            // 5 and the pixel counts as beyond.
            for (int s = 0; s < 24; s += 8) diff = std::max(diff, std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)));
            worst = std::max(worst, diff);
            beyond += diff > 3;
        }
        // One pixel in 200 may differ by more than 3, so a picture of 8000 pixels passes with up
        // to 40 such pixels.
        EXPECT_LE(beyond, static_cast<int>(a.size() / 200)) << beyond << " pixels differ by more than 3, worst " << worst;
    }
}
