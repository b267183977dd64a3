/*
 * Runs the game as a separate program in a temporary folder and judges it from outside, by its
 * exit status, its output and the files it leaves there. A test usually writes a script, lets a
 * headless run play it, then reads back the log, the JSON dumps, the options or a screenshot. Time
 * in these runs advances by a fixed step per pass, so pass numbers and clock differences can be
 * compared exactly. Where a test starts the game twice, the second run finds what the first one
 * wrote.
 */
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <vector>

namespace {

// Overlapping matches count too, because the search resumes one character after the last hit: "aa"
// is found twice in "aaa". An empty `what` matches at each position and gives text.size() + 1.
size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// GoogleTest builds a new fixture object for each test, so each one starts from its own folder and
// a fresh copy of the skeleton world. Options or saves changed by one test do not reach the next.
class SkeletonRun : public ::testing::Test {
protected:
    void SetUp() override { copyFixture(dir, "skeleton"); }
    RunResult play(const std::string& script, const std::string& extra = "")
    {
        dir.write("script.txt", script);
        // The paths are relative to `dir`, where the script was just written. A second call in the
        // same test replaces the script but keeps the world and save folder as the first run left
        // them.
        return runGame(dir, "--headless --data world --save-dir save --script script.txt " + extra);
    }
    TempDir dir;
};

} // namespace

TEST_F(SkeletonRun, StartUpAndShutDownInOrder)
{
    RunResult r = runGame(dir, "--headless --data world --save-dir save --frames 3");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = dir.read("world/SETTINGS/halvane.log");
    const std::vector<std::string> order = {
        "Options::loadXML : Loading SETTINGS/options.xml [INFO]",
        "Options::loadXML() : SETTINGS/options.xml loaded. [INFO]",
        "main() : Starting the game loop. [INFO]",
        "main() : Ending the game loop. [INFO]",
        "Game::~Game() : Deleting the game... [INFO]",
        "Game::dump() : Deleting frames... [INFO]",
        "Game::dump() : Deleting variables... [INFO]",
        "BindingManager::~BindingManager() : Deleting the binding manager... [INFO]",
        "Deleting particle systems... [INFO]",
        "ResourceManager::~ResourceManager() : Deleting the resource manager... [INFO]",
        "Game::dump() : Deleting the config... [INFO]",
        "Game::dump() : Deleting the engine... [INFO]",
        "main() : Game End [INFO]",
    };
    size_t at = 0;
    for (const std::string& line : order) {
        size_t p = log.find(line, at);
        ASSERT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        // Continuing behind the match is what checks the order: a line that occurs only before
        // this point is no longer found. Other log lines may stand in between.
        at = p + line.size();
    }
    // Lines issued while the configuration was being read are discarded.
    EXPECT_EQ(log.find("Config::loadXML"), std::string::npos);
}

TEST_F(SkeletonRun, UsersFileCreatedOnceAndLeftAlone)
{
    ASSERT_EQ(runGame(dir, "--headless --data world --save-dir save --frames 1").status, 0);
    EXPECT_EQ(dir.read("save/users.xml"), "<?xml version=\"1.0\" ?><users />");
    // The new content differs from what the game creates, so a second run that wrote the file
    // again would show.
    dir.write("save/users.xml", "<users><user name=\"Ann\"/></users>");
    ASSERT_EQ(runGame(dir, "--headless --data world --save-dir save --frames 1").status, 0);
    EXPECT_EQ(dir.read("save/users.xml"), "<users><user name=\"Ann\"/></users>");
}

TEST_F(SkeletonRun, SaveFolderUnderXdgDataHome)
{
    // Without --save-dir the game picks the folder itself, here below XDG_DATA_HOME, which is set
    // for this run only.
    RunResult r = runGame(dir, "--headless --data world --frames 1", "XDG_DATA_HOME='" + dir.file("xdg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(dir.exists("xdg/Halvane/TheGloameryOfDrQuillon_survey/users.xml"));
}

TEST_F(SkeletonRun, SaveFolderThatCannotBeCreatedStillRuns)
{
    // A regular file in the middle of the path makes creating blocker/save fail whatever rights
    // the user has, so the test holds for root too.
    dir.write("blocker", "a file where a folder should be");
    RunResult r = runGame(dir, "--headless --data world --save-dir blocker/save --frames 2");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("cannot create the save folder"), std::string::npos) << r.err;
}

TEST_F(SkeletonRun, MissingSettingsUseDefaults)
{
    // A world of nothing but its world file.
    TempDir empty;
    empty.write("SETTINGS/game.xml", "<game><scene name=\"mainMenu\" /></game>");
    RunResult r = runGame(empty, "--headless --data . --save-dir save --frames 2");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(SkeletonRun, DumpsAreRepeatableAndCountPasses)
{
    const std::string script = "frames 10\ndump a.json\nclick 100 200\nkey Space\ndump b.json\n";
    ASSERT_EQ(play(script, "--step 20").status, 0);
    std::string a1 = dir.read("a.json"), b1 = dir.read("b.json");
    // The first dumps were read into strings beforehand, since this run overwrites both files.
    ASSERT_EQ(play(script, "--step 20").status, 0);
    EXPECT_EQ(dir.read("a.json"), a1);
    EXPECT_EQ(dir.read("b.json"), b1);

    auto a = nlohmann::json::parse(a1), b = nlohmann::json::parse(b1);
    EXPECT_EQ(a["pass"], 10);
    EXPECT_EQ(b["pass"], 14);  // click and key take two passes each
    // Four passes lie between the dumps (10 to 14), each 20 ms long through --step 20, which makes
    // 80.
    EXPECT_EQ(b["clock"].get<int>() - a["clock"].get<int>(), 80);
    EXPECT_EQ(a["achievements"].size(), 21u);
    EXPECT_EQ(a["stats"]["minigameTimeLeft"].size(), 12u);
    EXPECT_EQ(a["stats"]["timeSinceHoFinished"].size(), 4u);
}

TEST_F(SkeletonRun, BadScriptLineStopsWithItsNumber)
{
    RunResult r = play("frames 1\nmove 1 2\nwiggle\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script.txt:3: unknown command 'wiggle'"), std::string::npos) << r.err;
}

TEST_F(SkeletonRun, DumpThatCannotBeWrittenStopsTheRun)
{
    RunResult r = play("frames 1\ndump no-such-folder/x.json\nframes 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script.txt:2:"), std::string::npos) << r.err;
}

TEST_F(SkeletonRun, BadOptionsExitWithStatusTwo)
{
    // In turn: a frame count that is no number, an unknown renderer, an unknown option and a data
    // folder that does not exist.
    for (const char* args : {"--frames x", "--renderer dx9", "--nope", "--data /no/such/folder --frames 1"}) {
        RunResult r = runGame(dir, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
    RunResult help = runGame(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
}

TEST_F(SkeletonRun, FocusLossPausesOnceAndStopsPlayTime)
{
    // Each focus change is sent twice in a row, so the counts below show that the repeated one
    // does nothing.
    ASSERT_EQ(play("frames 3\nfocus lost\nframes 2\ndump lost1.json\nfocus lost\nframes 5\ndump lost2.json\n"
                   "focus gained\nframes 2\nfocus gained\nframes 2\ndump back.json\n")
                  .status,
              0);
    std::string out = dir.read("stdout.txt");
    EXPECT_EQ(countOf(out, "Game has lost focus"), 1u);
    EXPECT_EQ(countOf(out, "Game has regained focus"), 1u);
    EXPECT_EQ(countOf(out, "Resuming music"), 1u);
    auto lost1 = nlohmann::json::parse(dir.read("lost1.json"));
    auto lost2 = nlohmann::json::parse(dir.read("lost2.json"));
    auto back = nlohmann::json::parse(dir.read("back.json"));
    // Five passes ran between these two dumps, yet the chapter's time stands still until focus
    // returns.
    EXPECT_EQ(lost1["stats"]["chapterTimeSpent"], lost2["stats"]["chapterTimeSpent"]);
    EXPECT_GT(back["stats"]["chapterTimeSpent"].get<int>(), lost2["stats"]["chapterTimeSpent"].get<int>());
    EXPECT_GT(lost2["pass"].get<int>(), lost1["pass"].get<int>());  // updates go on
}

TEST_F(SkeletonRun, AltF4QuitsAndScriptEndClosesTheWindow)
{
    // Keys are ignored while the loading screen fades out (750 ms).
    RunResult r = play("frames 60\nkeydown LeftAlt\nkey F4\nframes 20\ndump after.json\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The dump comes after Alt+F4 in the script, so its absence shows that the run ended before
    // getting there; the 20 frames leave the quit time to take effect.
    EXPECT_FALSE(dir.exists("after.json"));
    std::string log = dir.read("world/SETTINGS/halvane.log");
    EXPECT_NE(log.find("main() : Game End"), std::string::npos);
}

TEST_F(SkeletonRun, AltEnterWithoutAFullscreenSwitchChangesNothing)
{
    // The dummy display is no larger than the game, so the game already fills
    // it and has no switch: Alt+Enter neither re-opens the window nor saves.
    std::string before = dir.read("world/SETTINGS/options.xml");
    RunResult r = play("frames 60\nkeydown LeftAlt\nkey Return\nkeyup LeftAlt\nframes 3\ndump after.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("world/SETTINGS/options.xml"), before);
    std::string log = dir.read("world/SETTINGS/halvane.log");
    EXPECT_EQ(log.find("Options::saveXML"), std::string::npos);
    EXPECT_EQ(countOf(dir.read("stdout.txt"), "Graphics Initialize()"), 1u);
    // Sixty passes, four for the key commands (two of them for `key`) and three more make 67, so
    // the game kept running normally.
    EXPECT_EQ(nlohmann::json::parse(dir.read("after.json"))["pass"], 67);
}

TEST_F(SkeletonRun, LongStepsAreCappedAtOneSecond)
{
    ASSERT_EQ(play("frames 5\ndump a.json\nframes 3\ndump b.json\n", "--step 2500").status, 0);
    auto a = nlohmann::json::parse(dir.read("a.json"));
    auto b = nlohmann::json::parse(dir.read("b.json"));
    // Three passes of 2500 ms would add 7500; capped at 1000 each they add 3000.
    EXPECT_EQ(b["stats"]["chapterTimeSpent"].get<int>() - a["stats"]["chapterTimeSpent"].get<int>(), 3000);
}

TEST_F(SkeletonRun, ScreenshotOfTheLastFrame)
{
    ASSERT_EQ(play("frames 2\nscreenshot shot.png\n", "--window 800x600").status, 0);
    std::string png = dir.read("shot.png");
    // A PNG signature is eight bytes long, one non-text byte and then "PNG", so a larger file
    // holds more than the signature. Stopping here also keeps substr from throwing on an empty
    // file.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}
