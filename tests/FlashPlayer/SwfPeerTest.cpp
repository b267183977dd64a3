// An independent parser, Debian's yaswfp, walks every test movie: its tag
// kinds and frame counts must be the player's. Skipped where it is missing.

#include "MovieFixtures.h"

#include "FlashPlayer/Player.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace fixtures;

// Checks the player against two outside programs run through the shell. In one direction, the
// fixture movies are written to a temporary folder, a Python script walks them, and its text is
// compared with what the player recorded while loading. In the other, a Java program writes a
// movie, which the player loads from disk and draws, and single pixels are probed. Either test
// skips itself when a shell probe finds its tool missing.
TEST(SwfPeer, YaswfpWalksTheSameTagsAsThePlayer)
{
    // A non-zero status covers both a missing interpreter and a failed import.
    if (std::system("/usr/bin/python3 -c 'import yaswfp' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-yaswfp is not installed; the cross-check is skipped";
    const std::pair<const char*, Bytes> movies[] = {
        {"rectangle", oneShape(rectangleShape(1, 10, 20, 60, 50, kRed))},
        {"circle", oneShape(circleShape(50, 40, 30, kBlue), true)},
        {"linear", oneShape(gradientShape(0x10, 10, 10, 90, 70, kRed, kBlue))},
        {"radial", oneShape(gradientShape(0x12, 10, 0, 90, 80, kWhite, kRed))},
        {"lossless2", bitmapMovie(36, swfw::lossless2Body(7, 4, 4, checker()), 0x40, {}, 5)},
        {"jpeg2", bitmapMovie(21, withId(7, encodePicture(FIF_PNG, 4, 4, checker())))},
        {"two frames", twoFrameMove()},
        {"sprites", nestedSprites()},
        {"button2", button(true)},
        {"button1", button(false)},
        {"clip", clipMask()},
        {"colour transform", colorTransformed()},
        {"styles and line", styleGroupsAndLine()},
    };
    TempDir dir;
    std::string args;
    std::vector<std::string> ours;
    int n = 0;
    for (const auto& m : movies) {
        flash::Player player;
        auto root = player.loadMemory(m.second, m.first);
        ASSERT_TRUE(root) << m.first << ": " << player.error();
        std::ostringstream line;
        // One line per movie: the header's frame count, the player's own count, then the tag
        // codes. Codes 32 and 1 in a one-frame movie would give "1 1 32 1". Lines are compared as
        // whole strings, so the spacing has to match the script's output exactly.
        line << root->movie().headerFrameCount << " " << root->frameCount() << " ";
        bool first = true;
        for (const auto& t : root->movie().tagWalk) {
            line << (first ? "" : " ") << t.first;
            first = false;
        }
        ours.push_back(line.str());
        // Files are numbered in table order and passed in that order, so line i of the script's
        // output belongs to movies[i].
        const std::string name = "m" + std::to_string(n++) + ".swf";
        dir.write(name, std::string(m.second.begin(), m.second.end()));
        args += " '" + dir.file(name) + "'";
    }
    const std::string out = dir.file("peer.txt");
    // Errors go to the same file as the output, so a failing script's message appears in the
    // assertion text.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + std::string(TEST_DATA_DIR) + "/FlashPlayer/yaswfp_walk.py'" + args +
                           " > '" + out + "' 2>&1")
                              .c_str()),
              0)
        << dir.read("peer.txt");
    std::istringstream theirs(dir.read("peer.txt"));
    std::string line;
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(movies[i].first);
        ASSERT_TRUE(std::getline(theirs, line));
        EXPECT_EQ(line, ours[i]);
    }
}

// A movie from FreeHEP's SWF driver on the JVM (Debian's packages) loads and
// draws its shapes where they were drawn. Skipped where Java or the jars are missing.
TEST(SwfPeer, FreehepMovieLoadsAndDraws)
{
    const std::string jars = "/usr/share/java/freehep-graphicsio-swf.jar:/usr/share/java/freehep-graphicsio.jar:"
                             "/usr/share/java/freehep-graphicsbase.jar:/usr/share/java/freehep-graphics2d.jar:"
                             "/usr/share/java/freehep-io.jar:/usr/share/java/freehep-util.jar";
    if (std::system("command -v java >/dev/null 2>&1") != 0 ||
        std::system("test -r /usr/share/java/freehep-graphicsio-swf.jar -a -r /usr/share/java/freehep-graphicsio.jar") != 0)
        GTEST_SKIP() << "java or FreeHEP's SWF driver (libfreehep-graphicsio-swf-java) is not installed; skipped";
    TempDir dir;
    const std::string movie = dir.file("freehep.swf");
    // Java is given the source file itself and takes the movie's path as its argument.
    const std::string cmd = "java -cp '" + jars + "' '" + std::string(TEST_DATA_DIR) + "/FlashPlayer/FreehepMovie.java' '" +
                            movie + "' > '" + dir.file("java.txt") + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << dir.read("java.txt");
    flash::Player player;
    auto root = player.loadFile(movie);
    ASSERT_TRUE(root) << player.error();
    EXPECT_EQ(root->width(), 100);
    EXPECT_EQ(root->height(), 80);
    root->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
    std::vector<uint32_t> px;
    root->render(px, 100, 80);
    // Rows are 100 pixels wide, so (35, 35) is index 3535. Setting the top byte makes the checks
    // below depend on colour alone.
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 100 + x] | 0xFF000000u; };
    EXPECT_EQ(at(35, 35), 0xFFFF0000u);
    EXPECT_EQ(at(75, 25), 0xFF0000FFu);
    // The mask drops the green byte, so red and blue must be exactly 0 while the next check only
    // asks for green above 120; 0xFF008000, with green at 128, would pass both.
    EXPECT_EQ(at(50, 70) & 0xFFFF00FFu, 0xFF000000u);  // green, or close to it
    EXPECT_GT((at(50, 70) >> 8) & 0xFF, 120u);
    EXPECT_EQ(at(5, 5), 0xFF000000u);
}
