// Medals and mini-game budgets played by the real program: the budget runs
// only once started, not while a book is open; the skip meter shows it; a
// finished mini-game wins its medal, announced with the world's picture (or
// without one, said once); the medal book shows the medals won and the text
// under the mouse; the statistics actions ignore what is out of range.
#include "support/InventoryFixture.h"
#include "support/RunProgram.h"
#include "support/Screenshot.h"

#include <FreeImage.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>


namespace {

using nlohmann::json;

const std::string kToRoom = "125 125", kOpenPuzzle = "125 125", kCheckHints = "225 125", kCheckNothing = "325 125";
// The popup's buttons (it stands at 312, 200).
const std::string kStartTime = "337 225", kFinishTwelve = "437 225", kFinish = "537 225";
const std::string kBookButton = "837 670", kMedalButton = "30 674";

class MedalsRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyFixture(dir, "medals");
        const std::string world = dir.file("world");
        ASSERT_TRUE(completeInventoryWorld(world));
        const std::string cmd = "cp '" + world + "/GRAPH/red.png' '" + world + "/GRAPH/medal.png' && cp '" + world +
                                "/GRAPH/green.png' '" + world + "/GRAPH/notice.png' && cp -r '" + DEMO_DIR +
                                "/GRAPH/GAME' '" + world + "/GRAPH/'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void play(const std::string& script)
    {
        RunResult r = playScript(dir, "frames 60\nclick " + kToRoom + "\nframes 60\n" + script);
        ASSERT_EQ(r.status, 0) << r.err;
        out = r.out;
    }
    json dump(const std::string& name) { return json::parse(dir.read(name)); }
    static const json& stats(const json& d) { return d.at("stats"); }
    static unsigned left(const json& d) { return stats(d).at("minigameTimeLeft").at(2).get<unsigned>(); }
    RGBQUAD pixel(const std::string& shot, int x, int y) { return screenshot::pixel(dir.file(shot), x, y); }
    int whitePixels(const std::string& shot, int x0, int y0, int x1, int y1)
    {
        return screenshot::whitePixels(dir.file(shot), x0, y0, x1, y1, 220);
    }

    TempDir dir;
    std::string out;
};

} // namespace

TEST_F(MedalsRun, TheBudgetRunsOnlyOnceStartedAndNotWhileABookIsOpen)
{
    play("click " + kOpenPuzzle + "\nframes 60\ndump open.json\nscreenshot unstarted.png\nclick " + kStartTime +
         "\nframes 60\ndump running.json\nscreenshot meter.png\nclick " + kStartTime + "\nframes 1\ndump again.json\nclick " +
         kBookButton + "\nframes 60\ndump book.json\nclick " + kBookButton + "\nframes 30\nclick " + kFinishTwelve +
         "\nframes 2\ndump twelve.json\nclick " + kFinish + "\nframes 2\ndump finished.json\nscreenshot finished.png\n");
    json open = dump("open.json");
    EXPECT_TRUE(stats(open).at("showMinigameTimeLeft").get<bool>());
    EXPECT_EQ(stats(open).at("trackingMinigame"), 2);
    EXPECT_EQ(left(open), 180000u) << "no countdown before it is started";
    json running = dump("running.json");
    EXPECT_TRUE(stats(running).at("minigameTimeStarted").at(2).get<bool>());
    EXPECT_LT(left(running), 180000u - 900);
    EXPECT_GT(left(running), 180000u - 1200);
    json again = dump("again.json");
    EXPECT_LE(left(again), left(running)) << "a second start does not refill the budget";
    json book = dump("book.json");
    EXPECT_EQ(book.at("inventory").at("book"), "guide");
    EXPECT_LE(left(again) - left(book), 34u) << "paused while the book is open";
    // The skip meter stands at the top right while the budget runs.
    EXPECT_NE(pixel("meter.png", 900, 77).rgbRed, pixel("unstarted.png", 900, 77).rgbRed);
    // Mini-game 12 does not exist: nothing changes, the meter stays.
    json twelve = dump("twelve.json");
    EXPECT_TRUE(stats(twelve).at("showMinigameTimeLeft").get<bool>());
    EXPECT_EQ(stats(twelve).at("finishedMinigame"), json(std::vector<bool>(12, false)));
    json finished = dump("finished.json");
    EXPECT_TRUE(stats(finished).at("finishedMinigame").at(2).get<bool>());
    EXPECT_FALSE(stats(finished).at("showMinigameTimeLeft").get<bool>());
    EXPECT_EQ(pixel("finished.png", 900, 77).rgbRed, pixel("unstarted.png", 900, 77).rgbRed);
    // The first mini-game finished unskipped wins medal 0, announced with its picture.
    EXPECT_EQ(finished.at("medals").at("won"), json::array({0}));
    EXPECT_EQ(finished.at("medals").at("announcing"), 0);
    EXPECT_EQ(finished.at("medals").at("noticeImage"), "notificationAchievement1");
    EXPECT_NE(out.find("MD: 1\n"), std::string::npos);
}

TEST_F(MedalsRun, TheBookShowsTheMedalsWonAndTheTextUnderTheMouse)
{
    play("click " + kCheckHints + "\nframes 2\ndump hints.json\nframes 500\ndump announced.json\nclick " + kMedalButton +
         "\nframes 40\nmove 200 120\nframes 2\nscreenshot medal0.png\nmove 830 120\nframes 2\nscreenshot medal18.png\n"
         "move 900 120\nframes 2\nscreenshot none.png\n");
    json hints = dump("hints.json");
    EXPECT_EQ(hints.at("medals").at("won"), json::array({8}));
    EXPECT_TRUE(hints.at("medals").at("noticeImage").is_null()) << "the world has no notificationAchievement9";
    size_t warned = 0;
    const std::string log = dir.read("world/SETTINGS/halvane.log");
    for (size_t at = log.find("notificationAchievement9"); at != std::string::npos;
         at = log.find("notificationAchievement9", at + 1))
        ++warned;
    EXPECT_EQ(warned, 1u);
    json announced = dump("announced.json");
    EXPECT_TRUE(announced.at("medals").at("queue").empty());
    EXPECT_TRUE(announced.at("medals").at("announcing").is_null());
    EXPECT_EQ(announced.at("medals").at("noticeX"), -326.0);
    // Medal 8 has no picture in this world; medal 0 is not won: no picture at (165, 97).
    RGBQUAD at0 = pixel("medal0.png", 180, 110);
    EXPECT_FALSE(at0.rgbRed > 200 && at0.rgbGreen < 50) << "medal 0 is not won";
    // The texts, won or not: at (mouse + 30, mouse - 30), kept left of 835.
    EXPECT_GT(whitePixels("medal0.png", 232, 70, 420, 110), 30);
    EXPECT_GT(whitePixels("medal18.png", 837, 70, 1000, 110), 30);
    EXPECT_EQ(whitePixels("none.png", 837, 70, 1000, 110), 0);
}

TEST_F(MedalsRun, StatisticsActionsOutOfRangeChangeNothing)
{
    play("dump before.json\nclick " + kCheckNothing + "\nframes 2\ndump after.json\n");
    json before = dump("before.json"), after = dump("after.json");
    for (const char* field : {"finishedMinigame", "minigameSkipped", "minigameTimeStarted"})
        EXPECT_EQ(stats(after).at(field), stats(before).at(field)) << field;
    EXPECT_TRUE(after.at("medals").at("won").empty()) << "rule 2 outside a hidden-object scene, rules 0 and 9";
    // The hidden-object finish is recorded: the finish times shift.
    EXPECT_LT(stats(after).at("timeSinceHoFinished").at(0).get<unsigned>(), 100u);
    EXPECT_GT(stats(after).at("timeSinceHoFinished").at(1).get<unsigned>(), 10000000u);
    EXPECT_NE(out.find("MD: 0\nMD: 0\nMD: 2\nMD: 9\n"), std::string::npos) << "absent and non-numeric types read as 0";
}
