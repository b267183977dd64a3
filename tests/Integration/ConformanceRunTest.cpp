// Worlds written for the rules as they stand, played by the real program:
// frames centred whatever their x, the held piece let go when its popup
// closes, a book left open on the way out, a chapter change ending every
// effect, the developer shortcut, taps.
#include "support/InventoryFixture.h"
#include "support/RunProgram.h"
#include "support/Screenshot.h"

#include <FreeImage.h>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>


namespace {

using nlohmann::json;

// The fixture's buttons, by their centres.
const std::string kToRoom = "125 125", kToHunt = "225 125";
const std::string kOpenPopup = "125 125", kCharm = "225 125", kQuill = "325 125", kLamp = "425 125",
                  kCoin = "550 150", kGiver = "725 125";
// Inside the popup centred at 312 .. 712.
const std::string kCentredButton = "347 235", kPiece = "437 235", kClosePopup = "687 225";
const std::string kBookButton = "837 670", kMedalButton = "30 674", kMenuButton = "67 754";

class ConformanceRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyFixture(dir, "conformance");
        ASSERT_TRUE(completeInventoryWorld(dir.file("world")));
    }
    // Plays the script from the room (or the main menu), once the loading screen has faded.
    void play(const std::string& script, const std::string& start = kToRoom)
    {
        RunResult r = playScript(dir, "frames 60\nclick " + start + "\nframes 60\n" + script);
        ASSERT_EQ(r.status, 0) << r.err;
        out = r.out;
    }
    json dump(const std::string& name) { return json::parse(dir.read(name)); }
    static json named(const json& list, const std::string& name)
    {
        for (const auto& e : list)
            if (e.at("name") == name) return e;
        ADD_FAILURE() << "nothing named " << name;
        return json();
    }
    static int variable(const json& d, const std::string& name)
    {
        return named(d.at("variables"), name).at("value").get<int>();
    }
    static float x(const json& d, const std::string& frame)
    {
        return named(d.at("frames"), frame).at("position").at(0).get<float>();
    }
    RGBQUAD pixel(const std::string& shot, int x, int y) { return screenshot::pixel(dir.file(shot), x, y); }
    int whitePixels(const std::string& shot, int x0, int y0, int x1, int y1)
    {
        return screenshot::whitePixels(dir.file(shot), x0, y0, x1, y1, 200);
    }

    TempDir dir;
    std::string out;
};

} // namespace

// A popup written without x stands in the middle, its item takes the click
// there and the dimming shows left of it; a nested frame is centred in its
// parent; a frame read with x="40" is centred too.
TEST_F(ConformanceRun, FramesAreCentredWhateverTheirX)
{
    play("dump start.json\nclick " + kOpenPopup + "\nframes 30\nscreenshot open.png\nclick " + kCentredButton +
         "\nframes 5\ndump clicked.json\n");
    json start = dump("start.json");
    EXPECT_EQ(x(start, "centredPopup"), 312.0f);
    EXPECT_EQ(x(start, "outer"), 212.0f);
    EXPECT_EQ(x(start, "inner"), 200.0f);
    EXPECT_EQ(x(start, "placed"), 462.0f);
    EXPECT_EQ(x(start, "roomRow"), 0.0f);  // spanning the screen, it stays put
    EXPECT_EQ(variable(dump("clicked.json"), "centredClicks"), 1);
    EXPECT_NEAR(pixel("open.png", 100, 300).rgbRed, 128, 2);  // the dimmed room
    EXPECT_EQ(pixel("open.png", 600, 350).rgbRed, 255);       // the popup's own picture
}

// A piece hooked inside a popup is let go (shown again, nothing on the
// mouse) when the popup closes.
TEST_F(ConformanceRun, ClosingAPopupLetsGoOfTheHeldPiece)
{
    play("click " + kOpenPopup + "\nframes 30\nclick " + kPiece + "\nframes 2\ndump held.json\nclick " + kClosePopup +
         "\nframes 30\ndump closed.json\n");
    json held = dump("held.json");
    EXPECT_EQ(held.at("hookedItem"), "piece");
    EXPECT_TRUE(named(held.at("items"), "piece").at("hidden").get<bool>());
    json closed = dump("closed.json");
    EXPECT_TRUE(closed.at("hookedItem").is_null());
    EXPECT_FALSE(named(closed.at("items"), "piece").at("hidden").get<bool>());
    EXPECT_TRUE(named(closed.at("frames"), "centredPopup").at("hidden").get<bool>());
}

// Whichever book is open and whichever way leads to the menu, the room's
// items take clicks again when the player comes back.
TEST_F(ConformanceRun, ABookLeftOpenOnTheWayOutLeavesTheSceneUnfrozen)
{
    const struct { const char* what; std::string book, leave; } cases[] = {
        {"guidebook, Escape", kBookButton, "key Escape"},
        {"guidebook, menu button", kBookButton, "click " + kMenuButton},
        {"medal book, Escape", kMedalButton, "key Escape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        play("click " + c.book + "\nframes 30\ndump open.json\n" + c.leave + "\nframes 90\ndump menu.json\nclick " +
             kToRoom + "\nframes 60\nclick " + kLamp + "\nframes 5\ndump back.json\n");
        json open = dump("open.json");
        EXPECT_FALSE(open.at("inventory").at("book").is_null());
        EXPECT_TRUE(named(open.at("items"), "lamp").at("inactive").get<bool>());
        EXPECT_EQ(dump("menu.json").at("activeScene"), "mainMenu");
        json back = dump("back.json");
        EXPECT_EQ(back.at("activeScene"), "room");
        EXPECT_FALSE(named(back.at("items"), "lamp").at("inactive").get<bool>());
        EXPECT_EQ(variable(back, "lampClicks"), 1);
    }
}

// The landing sparkle and the trails of a flight outlive scene changes, not
// a chapter change; the click-to-continue screen that follows is passed by
// a tap (button down and up within one pass).
TEST_F(ConformanceRun, AChapterChangeEndsEveryEffectAndATapPassesTheWaitingScreen)
{
    play("click " + kCharm + "\nframes 160\ndump sparkle.json\nclick " + kQuill +
         "\nframes 1\ndump chapter.json\nframes 60\ndump waiting.json\ntap 500 500\nframes 3\ndump continued.json\n");
    json sparkle = dump("sparkle.json");
    ASSERT_EQ(sparkle.at("inventory").at("items"), json::array({"charm"}));
    // The landing's sparkle and the charm's two trails, which scene changes leave running.
    EXPECT_EQ(sparkle.at("particleSystems").at("count"), 3);
    json chapter = dump("chapter.json");
    EXPECT_EQ(chapter.at("activeChapter"), 2);
    EXPECT_EQ(chapter.at("particleSystems").at("count"), 0) << chapter.at("particleSystems").dump();
    json waiting = dump("waiting.json");
    EXPECT_EQ(waiting.at("activeScene"), "hall2");
    EXPECT_TRUE(waiting.at("transition").at("clickToContinue").get<bool>());
    EXPECT_FALSE(dump("continued.json").at("transition").at("clickToContinue").get<bool>());
}

// The script's cheat reveals the hidden-object scene's objects and marks the
// scene in the top right corner; a second one changes nothing.
TEST_F(ConformanceRun, TheCheatRevealsTheObjectsAndMarksTheScene)
{
    play("screenshot before.png\ncheat\nframes 2\ndump cheated.json\nscreenshot after.png\ncheat\nframes 1\n",
         kToHunt);
    json cheated = dump("cheated.json");
    EXPECT_EQ(cheated.at("activeScene"), "hunt");
    for (const char* name : {"cup", "pen"}) EXPECT_TRUE(named(cheated.at("items"), name).at("revealed").get<bool>()) << name;
    EXPECT_EQ(whitePixels("before.png", 760, 0, 1024, 40), 0);
    EXPECT_GT(whitePixels("after.png", 760, 0, 1024, 40), 50);
    EXPECT_EQ(whitePixels("after.png", 0, 0, 700, 40), 0);
    size_t reveals = 0;
    for (size_t at = out.find("Cheat: revealing"); at != std::string::npos; at = out.find("Cheat: revealing", at + 1))
        ++reveals;
    EXPECT_EQ(reveals, 2u);
}
