#include "support/RunProgram.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One pixel of a screenshot, 0xRRGGBB, y from the top.
uint32_t screenshotPixel(const std::string& file, int x, int y)
{
    FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(file.c_str()), file.c_str());
    if (!bmp) return 0xDEADBEEFu;
    RGBQUAD c{};
    FreeImage_GetPixelColor(bmp, x, FreeImage_GetHeight(bmp) - 1 - y, &c);
    FreeImage_Unload(bmp);
    return (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
}

bool near(uint32_t a, uint32_t b, int tolerance)
{
    for (int s : {0, 8, 16})
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
    return true;
}

// The demo world, copied so the run's log and saves stay out of the tree.
class DemoRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string cmd = "cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    RunResult play(const std::string& script)
    {
        dir.write("script.txt", script);
        return runGame(dir, "--headless --data world --save-dir save --script script.txt");
    }
    nlohmann::json dump(const std::string& name) { return nlohmann::json::parse(dir.read(name)); }
    std::string log() { return dir.read("world/SETTINGS/halvane.log"); }
    TempDir dir;
};

const uint32_t kCursorFill = 0xFFEDA8;  // the pale gold of the demo's arrow

} // namespace

TEST_F(DemoRun, TheDefaultCursorIsDrawnWithItsTipAtTheMouse)
{
    // 60 passes: the loading screen has faded out by then.
    RunResult r = play("move 300 200\nframes 60\ndump d.json\nscreenshot s.png\n"
                       "move 600 500\nframes 1\nscreenshot t.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dump("d.json")["cursor"], "cursorDefault");

    // The arrow's body lies below and right of the mouse, and follows it;
    // above-left of the tip the scene shows through.
    const std::string before = dir.file("s.png"), after = dir.file("t.png");
    EXPECT_TRUE(near(screenshotPixel(before, 302, 210), kCursorFill, 24))
        << std::hex << screenshotPixel(before, 302, 210);
    EXPECT_TRUE(near(screenshotPixel(after, 602, 510), kCursorFill, 24))
        << std::hex << screenshotPixel(after, 602, 510);
    EXPECT_FALSE(near(screenshotPixel(after, 302, 210), kCursorFill, 24));
    EXPECT_FALSE(near(screenshotPixel(before, 602, 510), kCursorFill, 24));
    EXPECT_EQ(screenshotPixel(before, 295, 195), screenshotPixel(after, 295, 195));

    // Every resource of the demo's list loaded.
    std::string text = log();
    EXPECT_EQ(text.find("Resource loading failed!"), std::string::npos) << text;
    EXPECT_EQ(text.find("Failed loading"), std::string::npos) << text;
    EXPECT_NE(text.find("Image::load() : GRAPH/INTERFACE/cursorDefault.png loaded. [INFO]"), std::string::npos);
}

TEST_F(DemoRun, FocusLossPausesAndRegainResumesOnce)
{
    RunResult r = play("frames 5\nfocus lost\nframes 3\nfocus lost\nfocus gained\nframes 3\nfocus gained\nframes 2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t p = r.out.find(what); p != std::string::npos; p = r.out.find(what, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Game has lost focus"), 1u);
    EXPECT_EQ(count("Resuming sounds"), 1u);
    EXPECT_EQ(count("All clear!"), 1u);
}

TEST_F(DemoRun, AMissingCursorPictureIsLoggedAndTheGameRunsWithoutIt)
{
    ASSERT_EQ(std::remove(dir.file("world/GRAPH/INTERFACE/cursorDefault.png").c_str()), 0);
    RunResult r = play("move 300 200\nframes 60\ndump d.json\nscreenshot s.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(dump("d.json")["cursor"].is_null());
    EXPECT_FALSE(near(screenshotPixel(dir.file("s.png"), 302, 210), kCursorFill, 24));
    std::string text = log();
    EXPECT_NE(text.find("Image::load() : Failed loading GRAPH/INTERFACE/cursorDefault.png! [ERROR]"),
              std::string::npos);
    // The entries after it are still registered.
    EXPECT_NE(text.find("Image::load() : GRAPH/INTERFACE/cursorHand.png loaded. [INFO]"), std::string::npos);
}
