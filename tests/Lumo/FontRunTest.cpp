// The program loads a world's fonts at start-up: its own faces from its own
// files, sized for the window, and a substitute for a file that is not a font.

#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the world that the program is started on. ASSERT_EQ needs a void function and leaves only
// this helper when it fails; the calling test goes on.
void MakeWorld(const TempDir& dir) {
    copyFixture(dir, "skeleton");
    const std::string fonts = std::string(DEMO_DIR) + "/FONTS";
    // The copy has to come before the broken font is written: if world/FONTS already existed, cp
    // -r would put the folder inside it, as world/FONTS/FONTS.
    const std::string cmd = "cp -r '" + fonts + "' '" + dir.file("world/FONTS") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    dir.write("world/FONTS/broken.ttf", "plain text, not a font\n");
    // A description gives the font file, the face name and the size, one per line. This one is
    // well formed; only the file it points to is bad.
    dir.write("world/FONTS/broken.txt", "FONTS/broken.ttf\nDejaVu Sans\n20\n");
    dir.write("world/SETTINGS/game.xml",
              "<game>\n"
              "  <resources>\n"
              "    <font name=\"helvetica\" filePath=\"FONTS/helvetica.txt\" />\n"
              "    <font name=\"defaultFont\" filePath=\"FONTS\\default.txt\" />\n"
              "    <font name=\"broken\" filePath=\"FONTS/broken.txt\" />\n"
              "  </resources>\n"
              "  <scene name=\"mainMenu\" />\n"
              "</game>\n");
    // The script makes the run end by itself after a few frames.
    dir.write("play.txt", "frames 5\nquit\n");
}

TEST(FontRun, WorldFontsLoadSizedForTheWindow) {
    struct Case {
        const char* window;
        int helvetica, serif, broken;   // 18, 24 and 20 logical pixels
    };
    // Sizes shrink with the window and are cut, not rounded: 800/1024 is 0.78125, so 18 gives
    // 14.06 and becomes 14, 24 gives 18.75 and becomes 18, and 20 gives 15.625 and becomes 15.
    const Case cases[] = {
        {"1024x768", 18, 24, 20},
        {"800x600", 14, 18, 15},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MakeWorld(dir);
        const RunResult run = runGame(dir, std::string("--headless --data world --save-dir save --script play.txt --window ") +
                                               c.window);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string& out = run.out;
        // The three lines are searched for as one piece, so a right size printed for another face
        // does not count.
        const std::string sans = "Font added: FONTS/DejaVuSans.ttf\nFont name: DejaVu Sans\nFont size: " +
                                 std::to_string(c.helvetica) + "\n";
        const std::string serif = "Font added: FONTS/DejaVuSerif.ttf\nFont name: DejaVu Serif\nFont size: " +
                                  std::to_string(c.serif) + "\n";
        const std::string broken = "Font added: FONTS/broken.ttf\nFont name: DejaVu Sans\nFont size: " +
                                   std::to_string(c.broken) + "\n";
        EXPECT_NE(out.find(sans), std::string::npos) << c.window << "\n" << out;
        EXPECT_NE(out.find(serif), std::string::npos) << c.window << "\n" << out;
        EXPECT_NE(out.find(broken), std::string::npos) << c.window << "\n" << out;
        EXPECT_NE(out.find("Font file 'FONTS/broken.ttf' is missing or not a font; using a substitute face\n"),
                  std::string::npos)
            << out;
        // Only the broken one falls back.
        EXPECT_EQ(out.find("missing or not a font"), out.rfind("missing or not a font"));
        // This also covers the description path written with a backslash in game.xml.
        EXPECT_EQ(out.find("Failed to open file"), std::string::npos) << out;
    }
}

} // namespace
