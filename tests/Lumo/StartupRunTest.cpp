#include "support/RunProgram.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Picture {
    FIBITMAP* bitmap = nullptr;
    explicit Picture(const std::string& path)
    {
        FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str());
        if (fif != FIF_UNKNOWN) bitmap = FreeImage_Load(fif, path.c_str());
    }
    ~Picture()
    {
        if (bitmap) FreeImage_Unload(bitmap);
    }
    // y from the top.
    RGBQUAD at(int x, int y) const
    {
        RGBQUAD c{};
        FreeImage_GetPixelColor(bitmap, x, FreeImage_GetHeight(bitmap) - 1 - y, &c);
        return c;
    }
};

bool close(RGBQUAD a, RGBQUAD b, int tolerance)
{
    return std::abs(a.rgbRed - b.rgbRed) <= tolerance && std::abs(a.rgbGreen - b.rgbGreen) <= tolerance &&
           std::abs(a.rgbBlue - b.rgbBlue) <= tolerance;
}

} // namespace

// The demo world starts headless through its logos to the loading screen;
// the first screenshot (the last frame the start-up presented) is the loading
// picture with the bar over it.
TEST(StartupRun, DemoWorldShowsItsLoadingScreen)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    dir.write("script.txt", "screenshot first.png\nframes 60\nscreenshot later.png\n");
    RunResult r = runGame(dir, "--headless --data world --save-dir save --script script.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Loaded Texture: 'GRAPH/GAME/splash.jpg'"), std::string::npos);
    EXPECT_NE(r.out.find("Loaded Texture: 'GRAPH/SCENES/loading_bar.png'"), std::string::npos);

    Picture shot(dir.file("first.png"));
    Picture loading(std::string(DEMO_DIR) + "/GRAPH/SCENES/loading.jpg");
    Picture bar(std::string(DEMO_DIR) + "/GRAPH/SCENES/loading_bar.png");
    ASSERT_TRUE(shot.bitmap && loading.bitmap && bar.bitmap);
    ASSERT_EQ(FreeImage_GetWidth(shot.bitmap), 1024u);
    ASSERT_EQ(FreeImage_GetHeight(shot.bitmap), 768u);
    // Away from the bar the picture shows texel for texel.
    for (auto p : {std::pair<int, int>{10, 10}, {512, 120}, {400, 380}, {860, 270}, {100, 600}, {1013, 757}})
        EXPECT_TRUE(close(shot.at(p.first, p.second), loading.at(p.first, p.second), 2)) << p.first << "," << p.second;
    // The bar's left end is drawn over the trough: the bar's own colour.
    RGBQUAD b = shot.at(250, 704), ref = bar.at(11, 8);
    EXPECT_TRUE(close(b, ref, 40)) << int(b.rgbRed) << " " << int(b.rgbGreen) << " " << int(b.rgbBlue);
    EXPECT_FALSE(close(b, loading.at(250, 704), 40));

    // A second later the loading screen has faded out: the moon is gone.
    Picture later(dir.file("later.png"));
    ASSERT_TRUE(later.bitmap);
    EXPECT_GT(loading.at(860, 270).rgbRed, 200);
    EXPECT_FALSE(close(later.at(860, 270), loading.at(860, 270), 60));
}
