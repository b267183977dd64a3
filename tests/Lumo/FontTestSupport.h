#ifndef LUMO_TESTS_FONTTESTSUPPORT_H
#define LUMO_TESTS_FONTTESTSUPPORT_H

#include "Lumo/Device/RenderDevice.h"
#include "Lumo/DrawTestSupport.h"
#include "Lumo/Engine.h"
#include "Lumo/Font.h"
#include "Lumo/Graphics.h"
#include "Lumo/ResourceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
namespace test {

// The bundled sans-serif face, as the demo world ships it.
inline std::string DemoFontFile() { return std::string(DEMO_DIR) + "/FONTS/DejaVuSans.ttf"; }

// The engine's window on the in-memory software device, at w x h pixels.
inline Graphics* OpenScreen(int w, int h) {
    Graphics::headless = true;
    Graphics* g = drawtest::video();
    g->SetColor(1, 1, 1, 1);
    if (!g->Initialize(w, h, false, 32) || !g->ShowWindow("font test")) return nullptr;
    return g;
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right, bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    float centreX() const { return (left + right) / 2.0f; }
};

struct Frame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Bounding box of every pixel that is not black.
    Box Drawn() const {
        Box b{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((at(x, y) & 0x00FFFFFFu) != 0) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x + 1);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y + 1);
                }
        if (b.right == 0) return Box{};
        return b;
    }
    int CountDrawn() const {
        int n = 0;
        for (uint32_t p : pixels) n += (p & 0x00FFFFFFu) != 0;
        return n;
    }
};

// Clears to black, runs draw, presents and reads the frame back.
template <class Draw>
Frame Render(Graphics* g, Draw draw) {
    g->ClearScreen();
    draw();
    g->SwapBuffers();
    Frame f;
    g->Device()->ReadFrame(f.pixels, f.width, f.height);
    return f;
}

// A font description in a temporary folder, loaded through the engine store.
class FontFixture : public ::testing::Test {
protected:
    Font* LoadFont(const std::string& file, const std::string& face, const std::string& size,
                   const std::string& name = "font.txt") {
        dir.write(name, file + "\n" + face + "\n" + size + "\n");
        return store.Load<Font>(dir.file(name));
    }
    Font* LoadDemoFont(int size) { return LoadFont(DemoFontFile(), "DejaVu Sans", std::to_string(size)); }

    EngineGivenBack engineGivenBack;
    TempDir dir;
    ResourceManager store;
};

} // namespace test
} // namespace lumo

#endif
