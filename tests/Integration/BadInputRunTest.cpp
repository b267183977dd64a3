// Whole runs of the program on hostile worlds and settings: each ends its
// script with status 0 or reports the problem, without writing outside.
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace {

class BadInputRun : public ::testing::Test {
protected:
    void SetUp() override { copyFixture(dir, "skeleton"); }
    void world(const std::string& body)
    {
        dir.write("world/SETTINGS/game.xml", "<game><scene name=\"mainMenu\">" + body + "</scene></game>");
    }
    TempDir dir;
};

} // namespace

// Names that are not UTF-8 reach the dump with U+FFFD in place of each bad
// sequence; the run goes on.
TEST_F(BadInputRun, ADumpReplacesInvalidUtf8)
{
    dir.write("world/SETTINGS/game.xml",
              "<game><variable name=\"v\xff\" value=\"1\"/><scene name=\"mainMenu\"><frame name=\"f\xc3\">"
              "<item name=\"cut\xe2\x82\" x=\"1\" y=\"2\"/></frame></scene></game>");
    RunResult r = playScript(dir, "frames 2\ndump d.json\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dump = dir.read("d.json");
    for (const char* name : {"\"v\xef\xbf\xbd\"", "\"f\xef\xbf\xbd\"", "\"cut\xef\xbf\xbd\""})
        EXPECT_NE(dump.find(name), std::string::npos) << name << "\n" << dump;
}

// Numbers far out of range in settings and world data: volumes, colours,
// positions and scales of 1e38 play (under the sanitizer build, without an
// undefined conversion) and the run ends normally.
TEST_F(BadInputRun, HugeNumbersPlay)
{
    dir.write("world/SETTINGS/options.xml",
              "<options musicVolume=\"1e38\" soundVolume=\"-1e38\" fullscreen=\"false\" gameWidth=\"1024\" "
              "gameHeight=\"768\"/>");
    world("<frame name=\"far\" x=\"1e38\" y=\"-1e38\" globalLight=\"1e38\">"
          "<item name=\"tint\" x=\"1e38\" y=\"1e38\" z=\"2147483647\" colorR=\"1e38\" colorG=\"-1e38\" colorB=\"nan\" "
          "minX=\"-1e38\" maxX=\"1e38\">"
          "<actSpecialAppearance endPointX=\"1e38\" endPointY=\"-1e38\" startScale=\"1e38\" middleScale=\"-1e38\" "
          "endScale=\"1e38\" speed=\"1e38\"><condInitScene/></actSpecialAppearance>"
          "<actMoveWithMouse><condClicked/></actMoveWithMouse>"
          "<actIncVariable variable=\"n\" increment=\"2147483647\"/>"
          "</item></frame>");
    RunResult r = playScript(dir, "frames 3\nclick 500 400\nmove 20 20\nframes 3\nkeydown LeftAlt\nkey Return\n"
                                  "keyup LeftAlt\nframes 2\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
}

// Files that are not regular files where the world names media: a fifo would
// make the sound, music or font library wait for ever, a device never ends.
// Each entry is refused and the run ends normally.
TEST_F(BadInputRun, FifosAndDevicesAsMediaAreRefused)
{
    for (const char* name : {"SFX/fifo.ogg", "SFX/song.ogg", "FONTS/face.ttf", "FONTS/font.txt", "GRAPH/anim.txt",
                             "GRAPH/picture.png", "SETTINGS/more.xml", "GRAPH/GAME/icon.bmp", "GRAPH/movie.swf"}) {
        dir.write(std::string("world/") + name, "");
        std::string path = dir.file(std::string("world/") + name);
        ::unlink(path.c_str());
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    }
    dir.write("world/FONTS/zero.txt", "FONTS/face.ttf\nDejaVu Sans\n20\n");
    dir.write("world/SETTINGS/game.xml",
              "<game><include filePath=\"SETTINGS/more.xml\"/><resources>"
              "<sound name=\"s\" filePath=\"SFX/fifo.ogg\"/><music name=\"m\" filePath=\"SFX/song.ogg\"/>"
              "<font name=\"f\" filePath=\"FONTS/font.txt\"/><font name=\"g\" filePath=\"FONTS/zero.txt\"/>"
              "<font name=\"z\" filePath=\"/dev/zero\"/><animation name=\"a\" filePath=\"GRAPH/anim.txt\"/>"
              "<animation name=\"b\" filePath=\"/dev/zero\"/><image name=\"p\" filePath=\"GRAPH/picture.png\" "
              "default=\"true\"/><image name=\"q\" filePath=\"/dev/zero\" default=\"true\"/>"
              "<flash name=\"mv\" filePath=\"GRAPH/movie.swf\" default=\"true\"/>"
              "<flash name=\"mz\" filePath=\"/dev/zero\" default=\"true\"/>"
              "</resources><scene name=\"mainMenu\"/></game>");
    RunResult r = playScript(dir, "frames 2\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Failed to open file: 'FONTS/font.txt'\n\tnot a regular file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Failed to load texture: '/dev/zero': not a regular file"), std::string::npos);
}
