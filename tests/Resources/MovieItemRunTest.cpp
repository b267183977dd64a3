// Items whose picture is a movie, in the running game: the demo's lantern
// played by its script, and a movie item hidden for a while.

#include "FlashPlayer/MovieFixtures.h"
#include "support/RunProgram.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json movieOf(const nlohmann::json& dump, const std::string& name)
{
    for (const auto& m : dump["movies"])
        if (m["name"] == name) return m;
    return nullptr;
}

// Brightness (r + g + b) of a pixel of a PNG screenshot.
// The mean of R + G + B over the 13 x 13 pixels around (x, y): the glass is
// see-through, so a single pixel would also measure the sky behind it.
double brightness(const std::string& file, int x, int y)
{
    FIBITMAP* b = FreeImage_Load(FIF_PNG, file.c_str(), 0);
    if (!b) return -1;
    double sum = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            RGBQUAD q;
            FreeImage_GetPixelColor(b, x + dx, FreeImage_GetHeight(b) - 1 - (y + dy), &q);
            sum += q.rgbRed + q.rgbGreen + q.rgbBlue;
        }
    FreeImage_Unload(b);
    return sum / 169;
}

} // namespace

TEST(MovieItemRun, TheLanternOfTheDemoMenuSwaysAndLightsUpUnderTheMouse)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    const std::string script = TempDir::readFile(std::string(DEMO_DIR) + "/scripts/lantern.txt");
    ASSERT_FALSE(script.empty());
    RunResult r = playScript(dir, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = dir.read("world/SETTINGS/halvane.log");
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;

    const nlohmann::json start = movieOf(nlohmann::json::parse(dir.read("lantern-start.json")), "menuLantern");
    ASSERT_FALSE(start.is_null());
    EXPECT_EQ(start["frameCount"], 8);
    EXPECT_EQ(start["stage"], nlohmann::json::array({120, 170}));
    EXPECT_EQ(start["buttons"], nlohmann::json::array({"up"}));
    EXPECT_EQ(movieOf(nlohmann::json::parse(dir.read("lantern-over.json")), "menuLantern")["buttons"],
              nlohmann::json::array({"over"}));
    EXPECT_EQ(movieOf(nlohmann::json::parse(dir.read("lantern-down.json")), "menuLantern")["buttons"],
              nlohmann::json::array({"down"}));
    const nlohmann::json end = movieOf(nlohmann::json::parse(dir.read("lantern-end.json")), "menuLantern");
    EXPECT_EQ(end["buttons"], nlohmann::json::array({"up"}));
    // 11 passes of 16.667 ms between the first and the last dump: two 12 fps frames.
    EXPECT_EQ((end["frame"].get<int>() - start["frame"].get<int>() + 8) % 8, 2);

    // The glass (left of the middle bar) is brighter lit than unlit.
    const double unlit = brightness(dir.file("lantern-unlit.png"), 900, 90);
    const double lit = brightness(dir.file("lantern-lit.png"), 900, 90);
    EXPECT_GT(unlit, 0);
    EXPECT_GT(lit, unlit * 1.6) << unlit << " " << lit;
}

TEST(MovieItemRun, AHiddenMovieItemStandsStillAndResumesWhereItStood)
{
    TempDir dir;
    copyFixture(dir, "world-items");
    // Ten frames: a 20 x 20 red square 8 pixels further right in each.
    swfw::Tags t;
    t.shape(1, fixtures::rectangleShape(3, 0, 0, 20, 20, fixtures::kRed));
    for (int i = 0; i < 10; ++i) {
        swfw::Place p;
        p.character = i == 0 ? 1 : -1;
        p.move = i > 0;
        p.hasMatrix = true;
        p.matrix = swfw::Matrix::translate(8 * i * 20, 10 * 20);
        t.place(p);
        t.showFrame();
    }
    const swfw::Bytes movie = swfw::movie(t, 100, 40, 12, 10, false);
    dir.write("world/GRAPH/two.swf", std::string(movie.begin(), movie.end()));
    const swfw::Bytes png = fixtures::encodePicture(FIF_PNG, 4, 4, fixtures::checker());
    dir.write("world/GRAPH/picture.png", std::string(png.begin(), png.end()));
    dir.write("world/SETTINGS/resources.xml", R"(<game><resources>
        <flash name="two" filePath="GRAPH/two.swf" default="true" />
        <flash name="notAMovie" filePath="GRAPH/picture.png" default="true" />
      </resources></game>)");
    dir.write("world/SETTINGS/game.xml", R"(<game>
      <include filePath="SETTINGS/resources.xml" />
      <scene name="mainMenu" width="1024" height="768" hasInventory="false">
        <item name="movie" x="100" y="100" image="two" />
        <item name="broken" x="300" y="100" image="notAMovie" />
        <item name="hider" x="900" y="700" width="20" height="20" pixelCheckSkip="true">
          <actHide item="movie"><condClicked /></actHide>
        </item>
        <item name="shower" x="950" y="700" width="20" height="20" pixelCheckSkip="true">
          <actShow item="movie"><condClicked /></actShow>
        </item>
      </scene>
    </game>)");
    RunResult r = playScript(dir, "frames 90\nclick 910 710\nframes 1\ndump hidden1.json\nframes 30\ndump hidden2.json\n"
                                  "click 960 710\nframes 6\ndump shown.json\nscreenshot shown.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto hidden1 = movieOf(nlohmann::json::parse(dir.read("hidden1.json")), "two");
    const auto hidden2 = movieOf(nlohmann::json::parse(dir.read("hidden2.json")), "two");
    const auto shown = movieOf(nlohmann::json::parse(dir.read("shown.json")), "two");
    ASSERT_FALSE(hidden1.is_null());
    EXPECT_EQ(hidden1["frame"], hidden2["frame"]);
    // Drawn again for 8 passes (about 0.13 s at 12 fps): one or two frames
    // on, not the six that passed while it was hidden.
    const int moved = (shown["frame"].get<int>() - hidden2["frame"].get<int>() + 10) % 10;
    EXPECT_TRUE(moved == 1 || moved == 2) << moved;
    // The square of the frame shown, at the item's place.
    const int x = 100 + 8 * shown["frame"].get<int>() + 10, y = 100 + 20;
    EXPECT_GT(brightness(dir.file("shown.png"), x, y), 200);
    EXPECT_LT(brightness(dir.file("shown.png"), x + 40, y), 200);
    // The picture named as a movie: a clear line, nothing drawn, the game went on.
    const auto broken = movieOf(nlohmann::json::parse(dir.read("shown.json")), "notAMovie");
    EXPECT_TRUE(broken["frame"].is_null());
    const std::string log = dir.read("world/SETTINGS/halvane.log");
    EXPECT_NE(log.find("Flash::load() : GRAPH/picture.png couldn't be loaded! (the file is not a movie"), std::string::npos) << log;
}
