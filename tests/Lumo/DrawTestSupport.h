#ifndef LUMO_TESTS_DRAWTESTSUPPORT_H
#define LUMO_TESTS_DRAWTESTSUPPORT_H

#include "Lumo/Clock.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/SoftwareDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/ResourceManager.h"
#include "support/EngineGivenBack.h"
#include "support/TempDir.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace drawtest {

using PixelFn = std::function<uint32_t(int x, int y)>;  // A8R8G8B8, y from the top

// Writes a picture with FreeImage; PNG and TGA keep alpha, JPEG and BMP are
// 24-bit.
inline bool writePicture(const std::string& path, int w, int h, const PixelFn& pixel)
{
    std::string ext = path.substr(path.rfind('.') + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool alpha = ext == "png" || ext == "tga";
    FIBITMAP* bmp = FreeImage_Allocate(w, h, alpha ? 32 : 24);
    if (!bmp) return false;
    const int bpp = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(bmp, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t c = pixel(x, y);
            row[x * bpp + FI_RGBA_RED] = static_cast<BYTE>(c >> 16);
            row[x * bpp + FI_RGBA_GREEN] = static_cast<BYTE>(c >> 8);
            row[x * bpp + FI_RGBA_BLUE] = static_cast<BYTE>(c);
            if (alpha) row[x * bpp + FI_RGBA_ALPHA] = static_cast<BYTE>(c >> 24);
        }
    }
    FREE_IMAGE_FORMAT fif = ext == "png" ? FIF_PNG : ext == "tga" ? FIF_TARGA : ext == "bmp" ? FIF_BMP : FIF_JPEG;
    bool ok = FreeImage_Save(fif, bmp, path.c_str(), fif == FIF_JPEG ? JPEG_QUALITYSUPERB : 0) != FALSE;
    FreeImage_Unload(bmp);
    return ok;
}

inline bool writeSolid(const std::string& path, int w, int h, uint32_t argb)
{
    return writePicture(path, w, h, [argb](int, int) { return argb; });
}

inline lumo::Graphics* video() { return startedEngine().VideoDevice; }
inline lumo::ResourceManager* store() { return startedEngine().Resources; }

// The engine's window, headless: a software device drawing into memory.
// Opening it again at another size goes through the full-screen toggle's
// path (Initialize, then ShowWindow on the existing device).
inline void openWindow(int w, int h)
{
    lumo::Graphics::headless = true;
    lumo::Clock::UseVirtual(1000.0 / 60.0);
    lumo::Engine::Instance()->skipLogo = true;
    ASSERT_TRUE(video()->Initialize(w, h, false, 0));
    ASSERT_TRUE(video()->ShowWindow("LumoDraw"));
    ASSERT_TRUE(video()->HasDevice());
    ASSERT_EQ(video()->Width(), w);
    video()->SetColor(1, 1, 1, 1);
}

inline lumo::SoftwareDevice* softDevice()
{
    return dynamic_cast<lumo::SoftwareDevice*>(video()->Device());
}

// The frame being drawn, top row first, without the alpha byte.
inline uint32_t pixelAt(int x, int y)
{
    lumo::RenderDevice* d = video()->Device();
    return softDevice()->BackBuffer()[static_cast<size_t>(y) * d->Width() + x] & 0xFFFFFFu;
}

inline int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

inline bool near(uint32_t a, uint32_t b, int tolerance)
{
    for (int s : {0, 8, 16})
        if (std::abs(channel(a, s) - channel(b, s)) > tolerance) return false;
    return true;
}

// Pixels that differ from the background colour: their bounding box,
// inclusive. Empty (x0 > x1) when there are none.
struct Box {
    int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    bool empty() const { return x0 > x1; }
    bool operator==(const Box& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "[" << b.x0 << ".." << b.x1 << "] x [" << b.y0 << ".." << b.y1 << "]";
}

inline Box drawnBox(uint32_t background = 0)
{
    lumo::RenderDevice* d = video()->Device();
    Box box;
    box.x0 = d->Width();
    box.y0 = d->Height();
    box.x1 = -1;
    box.y1 = -1;
    for (int y = 0; y < d->Height(); ++y)
        for (int x = 0; x < d->Width(); ++x)
            if (pixelAt(x, y) != background) {
                if (x < box.x0) box.x0 = x;
                if (x > box.x1) box.x1 = x;
                if (y < box.y0) box.y0 = y;
                if (y > box.y1) box.y1 = y;
            }
    return box;
}

// Standard output written while running fn.
inline std::string consoleOf(const std::function<void()>& fn)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    fn();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

inline size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// A fresh 1024 x 768 window, a cleared frame and an empty store per test.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        openWindow(1024, 768);
        video()->ClearScreen();
    }
    void TearDown() override
    {
        video()->SwapBuffers();
        store()->Clear();
    }
    std::string file(const std::string& name) const { return dir.file(name); }
    EngineGivenBack engineGivenBack;
    TempDir dir;
};

} // namespace drawtest

#endif
