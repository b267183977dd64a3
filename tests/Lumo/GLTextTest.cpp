// Text through the OpenGL backend looks as it does on the software reference.
// Runs only where an OpenGL window can be opened (an X display, e.g. Xvfb).

#include "Lumo/FontTestSupport.h"

#include "Lumo/Device/RenderDeviceFactory.h"
#include "Lumo/Device/SoftwareDevice.h"
#include "support/VideoDriver.h"

#include <SDL/SDL.h>
#include <cstdlib>

namespace lumo {
namespace test {
namespace {

constexpr int kW = 320, kH = 160;

class GLText : public FontFixture {
protected:
    void SetUp() override {
        const std::string missing = m_Window.open(kW, kH);
        if (!missing.empty()) GTEST_SKIP() << missing;
    }

    GLTestWindow m_Window;
};

std::vector<uint32_t> DrawTexts(RenderDevice& d, Font& font) {
    EXPECT_TRUE(d.BeginScene());
    d.Clear(0xFF203040u);
    d.MutableStates() = RenderStates();
    font.DrawTextOn(d, 1, 1, 0xFFFFFFFFu, "Glyphs: Quillon's \xC3\xA9t\xC3\xA9", Point2d(4, 4), DrawingAlignment::TopLeft);
    font.DrawTextOn(d, 1, 1, 0xC0FF4020u, "centred, tinted\nand two lines", Point2d(160, 40), DrawingAlignment::Center);
    font.DrawTextOn(d, 1, 1, 0xFF80FF80u, "cut at the window's edge", Point2d(200, 130), DrawingAlignment::TopLeft);
    d.EndScene();
    d.Present();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(d.ReadFrame(pixels, w, h));
    return pixels;
}

TEST_F(GLText, SameTextAsTheSoftwareBackend) {
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    SoftwareDevice soft(kW, kH);
    const std::vector<uint32_t> reference = DrawTexts(soft, *font);
    const std::vector<uint32_t> gl = DrawTexts(m_Window.device(), *font);
    ASSERT_EQ(gl.size(), reference.size());
    int differing = 0, worst = 0;
    for (size_t i = 0; i < gl.size(); ++i) {
        int diff = 0;
        for (int shift : {0, 8, 16})
            diff = std::max(diff, std::abs(static_cast<int>((gl[i] >> shift) & 0xFF) -
                                           static_cast<int>((reference[i] >> shift) & 0xFF)));
        worst = std::max(worst, diff);
        differing += diff > 3;
    }
    EXPECT_EQ(differing, 0) << "worst channel difference " << worst;
    // Drawing again on the software device after the OpenGL one rebuilds its
    // glyph pages there and gives the same picture.
    EXPECT_EQ(DrawTexts(soft, *font), reference);
}

} // namespace
} // namespace test
} // namespace lumo
