// The demo's mini-games, each played headless by its script
// (demo/scripts/mg-*.txt) on a copy of the demo world: the dumps show each
// puzzle's own state on the way and solved at the end.
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using nlohmann::json;

// Checks the mini-games from the outside: each test runs the game with one script, then asserts on
// the JSON dumps the run left behind. The suite copies the demo world once into a temporary
// folder, and the static dir shares that folder among the tests. Within a test, play has to come
// before dump, because the script's run writes the files that dump reads. The lookup helpers
// search a parsed dump by name and record a test failure when the name is absent, so a renamed
// item shows up as a clear message.
class DemoMinigames : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        // The name world must not exist in the new folder yet: cp -r would otherwise put the demo
        // inside it as a subfolder, and the script paths would not resolve. A non-zero status from
        // the shell fails the suite's setup.
        ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir->file("world") + "'").c_str()), 0);
    }
    static void TearDownTestSuite() { delete dir; }

    // Plays demo/scripts/mg-NAME.txt with a save folder of its own.
    static void play(const std::string& name)
    {
        // The name picks both the script and the save folder: "safe-skip" runs mg-safe-skip.txt
        // and saves in save-safe-skip. Tests share one world copy, so separate save folders keep
        // the progress of one run out of the next.
        RunResult r = runGame(*dir, "--headless --data world --save-dir save-" + name + " --script world/scripts/mg-" +
                                        name + ".txt");
        // A failed assertion returns from play only, not from the calling test, which goes on to
        // its dumps. The ASSERT macros also need a function that returns void.
        ASSERT_EQ(r.status, 0) << r.err;
    }
    static json dump(const std::string& file)
    {
        std::string text = dir->read(file);
        // Parsing empty text would throw, so an empty read is reported with the file's name first.
        // The empty object returned then makes a later at() throw, which ends the test as failed.
        if (text.empty()) {
            ADD_FAILURE() << "no dump " << file;
            return json::object();
        }
        return json::parse(text);
    }
    static int variable(const json& d, const std::string& name)
    {
        for (const auto& v : d.at("variables"))
            if (v.at("name") == name) return v.at("value").get<int>();
        // The failure is already recorded here; -1 only satisfies the return type and equals no
        // value these tests expect.
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }
    static json item(const json& d, const std::string& name)
    {
        // The match is returned as a copy, so a caller may pass a temporary dump, as in
        // item(dump(...), name), and keep the result.
        for (const auto& i : d.at("items"))
            if (i.at("name") == name) return i;
        ADD_FAILURE() << "no item " << name;
        return json::object();
    }
    static bool popupOpen(const json& d, const std::string& name)
    {
        for (const auto& p : d.at("popups"))
            if (p.at("name") == name) return p.at("open").get<bool>();
        ADD_FAILURE() << "no popup " << name;
        return false;
    }
    // Reads the stored text without looking at whether the title is visible.
    static std::string title(const json& d) { return d.at("title").at("text").get<std::string>(); }
    // The mini-game's statistics: finished, and not skipped.
    static void expectFinished(const json& d, int minigame)
    {
        // Both flags are needed, because a skipped mini-game is marked finished too. The index is
        // the mini-game's place in the statistics arrays, and it is printed on failure.
        EXPECT_TRUE(d.at("stats").at("finishedMinigame").at(minigame).get<bool>()) << minigame;
        EXPECT_FALSE(d.at("stats").at("minigameSkipped").at(minigame).get<bool>()) << minigame;
    }

    static TempDir* dir;
};

// Stays null until SetUpTestSuite runs, so dir may be used only from inside the suite's tests.
TempDir* DemoMinigames::dir = nullptr;

const float kPi = 3.14159265f;

} // namespace

TEST_F(DemoMinigames, TheClockIsSetToSixByDraggingItsHands)
{
    play("clock");
    json open = dump("mg-clock-open.json");
    EXPECT_TRUE(popupOpen(open, "clockPopup"));
    EXPECT_EQ(item(open, "clockHour").at("type"), 9);
    // Clock angles are radians clockwise from twelve, 2 * pi / 12 for each hour: ten hours give 20
    // * pi / 12 = 5 * pi / 3, about 5.236. Six o'clock is then pi.
    EXPECT_NEAR(item(open, "clockHour").at("angle").get<float>(), 5 * kPi / 3, 0.01);  // ten o'clock
    // The json type compares numbers by value, so the integer 70 also matches a stored 70.0.
    EXPECT_EQ(item(open, "clockHour").at("radius"), 70);
    EXPECT_EQ(variable(open, "clockSet"), 0);
    json hour = dump("mg-clock-hour.json");
    EXPECT_NEAR(item(hour, "clockHour").at("angle").get<float>(), kPi, 1e-3);
    EXPECT_EQ(variable(hour, "clockSet"), 0);  // the minute hand is not at twelve yet
    json set = dump("mg-clock-set.json");
    // The comparison does not wrap around: a full turn of 2 * pi points the same way but would
    // fail.
    EXPECT_NEAR(item(set, "clockMinute").at("angle").get<float>(), 0, 1e-3);
    EXPECT_EQ(item(set, "clockMinute").at("position"), json::array({288.0, 63.0}));
    EXPECT_EQ(variable(set, "clockDone"), 1);
    EXPECT_EQ(title(set), "The clock ticks again: six o'clock, time for dinner.");
    expectFinished(set, 0);
}

TEST_F(DemoMinigames, TheBallRollsThroughTheLabyrinthToItsRing)
{
    play("labyrinth");
    json wall = dump("mg-labyrinth-wall.json");
    json ball = item(wall, "mazeBall");
    EXPECT_EQ(ball.at("type"), 10);
    EXPECT_EQ(ball.at("posX"), 0);
    EXPECT_EQ(ball.at("posY"), 0);
    EXPECT_EQ(ball.at("labyrinthWidth"), 7);
    // Cells count from 0, so in a labyrinth 7 wide, 6 is the last column.
    EXPECT_EQ(ball.at("endPosX"), 6);
    EXPECT_EQ(ball.at("endPosY"), 4);
    json half = item(dump("mg-labyrinth-halfway.json"), "mazeBall");
    EXPECT_EQ(half.at("posX"), 4);
    EXPECT_EQ(half.at("posY"), 2);
    // A cell is 40 pixels: cell (4, 2) lies 4 * 40 = 160 right and 2 * 40 = 80 down from cell (0,
    // 0) at (124, 74), which gives (284, 154).
    EXPECT_EQ(half.at("position"), json::array({124.0 + 160, 74.0 + 80}));
    EXPECT_FALSE(half.at("finished").get<bool>());
    json done = dump("mg-labyrinth-done.json");
    EXPECT_TRUE(item(done, "mazeBall").at("finished").get<bool>());
    EXPECT_EQ(variable(done, "mazeDone"), 1);
    expectFinished(done, 1);
}

TEST_F(DemoMinigames, TheFishGlideWaitAndStartOver)
{
    play("tank");
    json open = dump("mg-tank-open.json");
    json fish = item(open, "fishGold");
    EXPECT_EQ(fish.at("type"), 4);
    EXPECT_EQ(fish.at("start"), json::array({30.0, 130.0}));
    EXPECT_EQ(fish.at("end"), json::array({500.0, 140.0}));
    EXPECT_EQ(fish.at("waitTime"), 1200);
    // The wait began when the world was read: long over, the fish has started from the start.
    EXPECT_FALSE(fish.at("waitActive").get<bool>());
    json gliding = item(dump("mg-tank-gliding.json"), "fishGold");
    // Strict bounds on both sides show that the fish has left its start and not yet reached its
    // end.
    EXPECT_GT(gliding.at("position").at(0).get<float>(), 30);
    EXPECT_LT(gliding.at("position").at(0).get<float>(), 500);
    // 470 pixels at 1.5 a pass: within a stride of the end and waiting after about 313 passes.
    json later = dump("mg-tank-later.json");
    // The fish may wait up to one stride short of its end, so the position is compared within 1.5
    // and not exactly.
    EXPECT_TRUE(item(later, "fishGold").at("waitActive").get<bool>());
    EXPECT_NEAR(item(later, "fishGold").at("position").at(0).get<float>(), 500, 1.5);
    EXPECT_NEAR(item(later, "fishGold").at("position").at(1).get<float>(), 140, 1.5);
    EXPECT_TRUE(popupOpen(later, "tankPopup"));
}

TEST_F(DemoMinigames, TheTornLetterIsPutTogetherAndMovesAsOne)
{
    play("letter");
    json open = dump("mg-letter-open.json");
    EXPECT_EQ(item(open, "letterPiece1").at("type"), 8);
    EXPECT_TRUE(item(open, "letterPiece1").at("parentConnectableItem").is_null());
    json left = dump("mg-letter-left.json");
    EXPECT_EQ(item(left, "letterPiece1").at("parentConnectableItem"), "letterPiece2");
    // The delta is the parent's position minus the piece's: x2 - x1 = 150. The same rule gives
    // -150 for piece 3, on the other side of piece 2.
    EXPECT_EQ(item(left, "letterPiece1").at("parentDelta"), json::array({150, 0}));
    EXPECT_EQ(variable(left, "letterDone"), 0);
    json done = dump("mg-letter-done.json");
    json root = item(done, "letterPiece2");
    // Stops the test here if a join is lacking, before index 1 is read below.
    ASSERT_EQ(root.at("connections").size(), 2u);
    EXPECT_EQ(root.at("connections").at(1).at("connectedWith"), "letterPiece3");
    EXPECT_EQ(root.at("connections").at(1).at("deltaX"), -150);
    EXPECT_EQ(variable(done, "letterDone"), 1);
    expectFinished(done, 5);
    // Dragged by its middle, the whole letter moved, each strip 150 from the next.
    json moved = dump("mg-letter-moved.json");
    float x1 = item(moved, "letterPiece1").at("position").at(0).get<float>();
    float x2 = item(moved, "letterPiece2").at("position").at(0).get<float>();
    float x3 = item(moved, "letterPiece3").at("position").at(0).get<float>();
    // Without this check, the spacing checks below would also pass for a letter that never moved.
    EXPECT_NE(x2, 215.0f);
    EXPECT_EQ(x2 - x1, 150.0f);
    EXPECT_EQ(x3 - x2, 150.0f);
    EXPECT_EQ(item(moved, "letterPiece1").at("position").at(1), item(moved, "letterPiece2").at("position").at(1));
}

TEST_F(DemoMinigames, ThePaintingsPiecesAreExchangedUntilItIsWhole)
{
    play("picture");
    json open = dump("mg-picture-open.json");
    EXPECT_EQ(item(open, "picturePiece4").at("type"), 3);
    EXPECT_EQ(item(open, "picturePiece4").at("variable"), "picPlace1");
    // Each picPlace variable holds the number of the piece lying in that place: piece 4 starts in
    // place 1. The painting is whole when place k holds piece k, for k from 1 to 6.
    EXPECT_EQ(variable(open, "picPlace1"), 4);
    json hooked = dump("mg-picture-hooked.json");
    EXPECT_EQ(hooked.at("hookedItem"), "picturePiece4");
    EXPECT_TRUE(item(hooked, "picturePiece4").at("hidden").get<bool>());
    json done = dump("mg-picture-done.json");
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(variable(done, "picPlace" + std::to_string(k)), k);
    // Each piece lies in its own place and carries that place's variable.
    EXPECT_EQ(item(done, "picturePiece1").at("position"), json::array({75.0, 70.0}));
    EXPECT_EQ(item(done, "picturePiece6").at("position"), json::array({375.0, 200.0}));
    EXPECT_EQ(item(done, "picturePiece6").at("variable"), "picPlace6");
    EXPECT_TRUE(done.at("hookedItem").is_null());
    EXPECT_FALSE(item(done, "pictureWhole").at("hidden").get<bool>());
    expectFinished(done, 2);
}

TEST_F(DemoMinigames, TheSafeOpensAtFiveOnceTheDialStandsStill)
{
    play("safe");
    json locked = dump("mg-safe-locked.json");
    EXPECT_EQ(title(locked), "The handle will not move.");
    EXPECT_EQ(item(locked, "safeDial").at("type"), 6);
    EXPECT_EQ(item(locked, "safeDial").at("speedOfRotation"), 4.0);
    json turning = dump("mg-safe-turning.json");
    EXPECT_EQ(variable(turning, "safeNumber"), 5);
    // The dial's angles are in degrees, unlike the clock's radians.
    EXPECT_EQ(item(turning, "safeDial").at("destinationAngle"), 180.0);
    // The number already reads 5 while the dial is on its way, so the number alone must not open
    // the safe; the handle also depends on the dial having arrived.
    EXPECT_FALSE(item(turning, "safeDial").at("reachedDestination").get<bool>());
    EXPECT_EQ(title(turning), "The dial is still turning.");
    EXPECT_EQ(variable(turning, "safeOpen"), 0);
    json open = dump("mg-safe-open.json");
    EXPECT_TRUE(item(open, "safeDial").at("reachedDestination").get<bool>());
    // The dial counts as arrived when it is close to its destination, so half a degree of
    // difference is allowed.
    EXPECT_LT(std::fabs(item(open, "safeDial").at("angle").get<float>() - 180), 0.5f);
    EXPECT_EQ(variable(open, "safeOpen"), 1);
    EXPECT_FALSE(item(open, "safeInside").at("hidden").get<bool>());
    expectFinished(open, 3);
}

// Left unsolved, the safe's three minutes run down while its popup is open;
// then its SKIP plate opens it, and the mini-game counts as skipped: no medal.
TEST_F(DemoMinigames, TheSafesTimeRunsOutAndItIsSkipped)
{
    play("safe-skip");
    json spent = dump("mg-safe-spent.json");
    EXPECT_EQ(spent.at("stats").at("minigameTimeLeft").at(3), 0);
    EXPECT_EQ(spent.at("stats").at("trackingMinigame"), 3);
    EXPECT_FALSE(item(spent, "safeSkip").at("hidden").get<bool>());
    json skipped = dump("mg-safe-skipped.json");
    EXPECT_TRUE(skipped.at("stats").at("minigameSkipped").at(3).get<bool>());
    // Skipping sets the finished flag as well, so only minigameSkipped tells this ending from a
    // real solution.
    EXPECT_TRUE(skipped.at("stats").at("finishedMinigame").at(3).get<bool>());
    EXPECT_EQ(variable(skipped, "safeOpen"), 1);
    EXPECT_TRUE(skipped.at("medals").at("won").empty()) << "a skipped mini-game wins nothing";
}

TEST_F(DemoMinigames, TheCountingBoxRollsItsWheelsToTheYear)
{
    play("counter");
    json five = dump("mg-counter-five.json");
    json units = item(five, "counterWheel0");
    EXPECT_EQ(units.at("type"), 5);
    EXPECT_EQ(units.at("digit"), 0);
    EXPECT_EQ(units.at("value"), 5);
    // subStart settles at a tenth of the digit, 5 / 10 = 0.5. The tolerance is half a digit's
    // step, so a wheel resting on 4 (0.4) or 6 (0.6) fails.
    EXPECT_NEAR(units.at("subStart").get<float>(), 0.5f, 0.05f);  // rolling there
    EXPECT_EQ(item(five, "counterWheel3").at("value"), 0);
    json done = dump("mg-counter-done.json");
    EXPECT_EQ(variable(done, "sc11mg1EnteredNumber"), 1887);
    // Wheel 0 is the units, so the digits run from the lowest up: 7 + 8 * 10 + 8 * 100 + 1 * 1000
    // = 1887.
    const int digits[] = {7, 8, 8, 1};
    for (int d = 0; d < 4; ++d) {
        json wheel = item(done, "counterWheel" + std::to_string(d));
        EXPECT_EQ(wheel.at("value"), digits[d]) << d;
        EXPECT_NEAR(wheel.at("subStart").get<float>(), digits[d] / 10.0f, 0.05f) << d;
    }
    EXPECT_EQ(variable(done, "counterDone"), 1);
    expectFinished(done, 4);
}
