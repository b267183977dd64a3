// The scenes fixture played by the real program, headless: scene changes
// with their fades, chapters and their songs, popups, titles, the click
// penalty and the options screen, seen through the state dumps.
#include "support/RunProgram.h"
#include "support/ScenesFixture.h"

#include <FreeImage.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>


namespace {

using nlohmann::json;

// Buttons of the fixture, by the centre of their 50 x 50 square.
const char* const kToHall = "125 125";
const char* const kToCellar = "225 125";
const char* const kChapterTwo = "425 125";
const char* const kChapterMissing = "525 125";
const char* const kChapterSeven = "625 125";
const char* const kOpenOptions = "725 125";
const char* const kToSearch = "125 225";
const char* const kHallToStudy = "125 125";
const char* const kOpenDrawer = "225 125";

class ScenesRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyFixture(dir, "scenes");
        ASSERT_TRUE(completeScenesWorld(dir.file("world")));
    }

    // Plays the script after the loading screen has faded; false when the run failed.
    void play(const std::string& script)
    {
        RunResult r = playScript(dir, "frames 60\n" + script);
        ASSERT_EQ(r.status, 0) << r.err;
        out = r.out;
    }
    json dump(const std::string& name) { return json::parse(dir.read(name)); }
    static int variable(const json& d, const std::string& name)
    {
        for (const auto& v : d.at("variables"))
            if (v.at("name") == name) return v.at("value").get<int>();
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }
    static json named(const json& list, const std::string& name)
    {
        for (const auto& e : list)
            if (e.at("name") == name) return e;
        ADD_FAILURE() << "nothing named " << name;
        return json();
    }
    static std::string scene(const json& d)
    {
        return d.at("activeScene").is_null() ? std::string("(none)") : d.at("activeScene").get<std::string>();
    }
    std::string log() { return dir.read("world/SETTINGS/halvane.log"); }
    // The red channel of a screenshot's pixel, y from the top.
    int red(const std::string& shot, int x, int y)
    {
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, dir.file(shot).c_str(), 0);
        if (!bitmap) return -1;
        RGBQUAD c;
        FreeImage_GetPixelColor(bitmap, x, FreeImage_GetHeight(bitmap) - 1 - y, &c);
        FreeImage_Unload(bitmap);
        return c.rgbRed;
    }
    // "dump pN.json" after each of `count` single passes.
    static std::string dumpEachPass(int count, const std::string& prefix = "p")
    {
        std::ostringstream s;
        for (int i = 0; i < count; ++i) s << "frames 1\ndump " << prefix << i << ".json\n";
        return s.str();
    }

    TempDir dir;
    std::string out;
};

} // namespace

TEST_F(ScenesRun, AChangeFadesOutSwitchesFadesInAndTheStartConditionHoldsOnTheNextPass)
{
    play(std::string("click ") + kToHall + "\n" + dumpEachPass(30));
    int switched = -1;
    float lastAlpha = 2.0f;
    for (int i = 0; i < 30; ++i) {
        json d = dump("p" + std::to_string(i) + ".json");
        if (scene(d) == "mainMenu") {
            // Fading out, ever darker, the target set.
            EXPECT_EQ(d.at("nextScene"), "hall") << i;
            EXPECT_EQ(d.at("transition").at("fade"), "out") << i;
            float alpha = d.at("transition").at("alpha").get<float>();
            EXPECT_LE(alpha, lastAlpha) << i;
            lastAlpha = alpha;
            EXPECT_EQ(variable(d, "hallInits"), 0);
            continue;
        }
        ASSERT_EQ(scene(d), "hall") << i;
        if (switched < 0) {
            switched = i;
            // Switched at the end of this pass: the new scene fades in from black
            // and its start condition has not been evaluated yet.
            EXPECT_EQ(d.at("transition").at("fade"), "in");
            EXPECT_LT(d.at("transition").at("alpha").get<float>(), 0.01f);
            EXPECT_EQ(variable(d, "hallInits"), 0);
        } else {
            EXPECT_EQ(variable(d, "hallInits"), 1) << "pass " << i;
        }
    }
    // A fade of speed 0.05: twenty passes, and the switch on the pass after.
    EXPECT_GE(switched, 18);
    EXPECT_LE(switched, 22);
    // Leaving the main menu never saves.
    EXPECT_EQ(dump("p29.json").at("transition").at("autosaves"), 0);
    EXPECT_NE(log().find("Game::switchScene() : Switching scene to 'hall'."), std::string::npos);
}

TEST_F(ScenesRun, WithinAChapterNoSongIsScheduledAndTheChangeSaves)
{
    play(std::string("click ") + kToHall + "\nframes 60\ndump inHall.json\nclick " + kHallToStudy +
         "\nframes 60\ndump inStudy.json\n");
    json hall = dump("inHall.json"), study = dump("inStudy.json");
    EXPECT_EQ(scene(study), "study");
    EXPECT_EQ(variable(study, "studyInits"), 1);
    EXPECT_EQ(study.at("transition").at("autosaves"), 1);
    // The song scheduled when the game found no music stays as it was.
    EXPECT_EQ(study.at("music").at("restartSongAt"), hall.at("music").at("restartSongAt"));
}

TEST_F(ScenesRun, AcrossChaptersTheNewSongFollowsFourSecondsAfterTheSwitch)
{
    // Menu (0) to cellar (2), then past the four seconds.
    play(std::string("click ") + kToCellar + "\n" + dumpEachPass(30) + "frames 250\ndump later.json\n");
    int switched = -1;
    for (int i = 0; i < 30 && switched < 0; ++i)
        if (scene(dump("p" + std::to_string(i) + ".json")) == "cellar") switched = i;
    ASSERT_GE(switched, 0);
    json at = dump("p" + std::to_string(switched) + ".json");
    EXPECT_EQ(at.at("music").at("restartSongAt").get<long long>(), at.at("clock").get<long long>() + 4000);
    json later = dump("later.json");
    EXPECT_EQ(later.at("music").at("song"), "song2");
    EXPECT_EQ(later.at("music").at("restartSongAt"), 0);
}

TEST_F(ScenesRun, EscapeGoesBackToTheMainMenuButNotFromIt)
{
    play(std::string("key Escape\nframes 30\ndump stay.json\nclick ") + kToHall +
         "\nframes 40\nkey Escape\nframes 40\ndump back.json\n");
    json stay = dump("stay.json");
    EXPECT_EQ(scene(stay), "mainMenu");
    EXPECT_TRUE(stay.at("nextScene").is_null());
    EXPECT_EQ(stay.at("transition").at("fade"), "none");
    json back = dump("back.json");
    EXPECT_EQ(scene(back), "mainMenu");
    EXPECT_EQ(back.at("transition").at("autosaves"), 1);  // leaving the hall saved
}

TEST_F(ScenesRun, ASecondChangeDuringTheFadeReplacesTheTarget)
{
    play(std::string("click ") + kToHall + "\nframes 5\nclick " + kToCellar + "\nframes 40\ndump d.json\n");
    json d = dump("d.json");
    EXPECT_EQ(scene(d), "cellar");
    EXPECT_EQ(d.at("activeChapter"), 0);  // a scene change does not change the chapter
}

TEST_F(ScenesRun, ChapterChangesLoadShowTheClickToContinueScreenAndPlayTheSong)
{
    play(std::string("click ") + kChapterMissing + "\nframes 5\ndump missing.json\nclick " + kChapterTwo +
         "\nframes 40\ndump waiting.json\nscreenshot waiting.png\nclick 500 500\nframes 300\ndump cellar.json\n");
    json missing = dump("missing.json");
    // A chapter whose start scene does not exist changes nothing.
    EXPECT_EQ(scene(missing), "mainMenu");
    EXPECT_EQ(missing.at("activeChapter"), 0);
    EXPECT_FALSE(missing.at("transition").at("clickToContinue").get<bool>());
    EXPECT_NE(log().find("ChangeChapter::execute() : Chapter 3 has no scene named 'nowhere' to start in; nothing "
                         "changes. [ERROR]"),
              std::string::npos);

    json waiting = dump("waiting.json");
    EXPECT_EQ(waiting.at("activeChapter"), 2);
    EXPECT_EQ(scene(waiting), "cellar");
    EXPECT_TRUE(waiting.at("transition").at("clickToContinue").get<bool>());
    json cellar = dump("cellar.json");
    EXPECT_FALSE(cellar.at("transition").at("clickToContinue").get<bool>());
    EXPECT_EQ(cellar.at("music").at("song"), "song2");
    EXPECT_NE(out.find("mainMenu\t\t0\t\t2"), std::string::npos) << out;
    // The chapter centres every frame in its parent whatever x it was read
    // with: the 10-wide "menu" (x 0) stands in the middle, the buttons' frame
    // spans the screen and stays at 0.
    EXPECT_EQ(named(cellar.at("frames"), "menu").at("position").at(0), 507.0);
    EXPECT_EQ(named(cellar.at("frames"), "menuButtons").at("position").at(0), 0.0);
}

TEST_F(ScenesRun, AChapterOutsideTheSixPlaysTheFirstSong)
{
    play(std::string("click ") + kChapterSeven + "\nframes 40\nclick 500 500\nframes 300\ndump attic.json\n");
    json attic = dump("attic.json");
    EXPECT_EQ(scene(attic), "attic");
    EXPECT_EQ(attic.at("activeChapter"), 7);
    EXPECT_EQ(attic.at("music").at("song"), "song0");
}

TEST_F(ScenesRun, PopupsFreezeDimAndCloseByAClickOutsideAboveTheBar)
{
    const std::string toHall = std::string("click ") + kToHall + "\nframes 60\n";
    const std::string open = std::string("click ") + kOpenDrawer + "\nframes 30\n";
    play(toHall + "screenshot before.png\n" + open + "dump open.json\nscreenshot open.png\nclick " + kHallToStudy +
         "\nframes 30\ndump frozen.json\n" + open + "click 100 650\nframes 30\ndump at650.json\nclick 100 649\n" +
         "frames 30\ndump at649.json\n");
    EXPECT_TRUE(named(dump("open.json").at("popups"), "drawer").at("open").get<bool>());
    // Half dimmed over the scene; the inventory bar's strip is left as it is.
    EXPECT_EQ(red("before.png", 10, 300), 255);
    EXPECT_NEAR(red("open.png", 10, 300), 128, 2);
    EXPECT_EQ(red("open.png", 10, 700), 255);
    // A click outside on one of the hall's items closes the popup, and the item does not react.
    json frozen = dump("frozen.json");
    EXPECT_EQ(scene(frozen), "hall");
    EXPECT_EQ(frozen.at("transition").at("fade"), "none") << frozen.at("transition").dump() << frozen.at("activeScene");
    EXPECT_FALSE(named(frozen.at("popups"), "drawer").at("open").get<bool>());
    EXPECT_TRUE(named(dump("at650.json").at("popups"), "drawer").at("open").get<bool>());
    EXPECT_FALSE(named(dump("at649.json").at("popups"), "drawer").at("open").get<bool>());
    // The cursor over the outside shows that a click closes.
    play(toHall + "click " + kOpenDrawer + "\nframes 30\nmove 100 300\nframes 1\ndump armed.json\n");
    EXPECT_EQ(dump("armed.json").at("cursor"), "cursorClose");
}

TEST_F(ScenesRun, ClosingAPopupWhileItFadesInDoesNothing)
{
    // The knob counts its clicks and closes the drawer.
    play(std::string("click ") + kToHall + "\nframes 60\nclick " + kOpenDrawer +
         "\nframes 3\nclick 437 309\nframes 30\ndump early.json\nclick 437 309\nframes 30\ndump late.json\n");
    json early = dump("early.json");
    EXPECT_EQ(variable(early, "drawerClicks"), 1);
    EXPECT_TRUE(named(early.at("popups"), "drawer").at("open").get<bool>());
    json late = dump("late.json");
    EXPECT_EQ(variable(late, "drawerClicks"), 2);
    EXPECT_FALSE(named(late.at("popups"), "drawer").at("open").get<bool>());
    EXPECT_NE(out.find("Closing popup.\n\t\tStep 1.\n\t\tStep 5.\n"), std::string::npos);
}

TEST_F(ScenesRun, TheOptionsSlidersSetTheVolumesAndSaveWritesThem)
{
    // Drag the music slider from the right end (x 405 of the popup) to its middle.
    play(std::string("click ") + kOpenOptions +
         "\nframes 30\nmove 677 294\npress left\nframes 2\nmove 522 294\nframes 2\nrelease left\nframes 2\n"
         "dump slid.json\nclick 492 499\nframes 2\n");
    json slid = dump("slid.json");
    EXPECT_FLOAT_EQ(slid.at("options").at("musicVolume").get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(slid.at("options").at("soundVolume").get<float>(), 1.0f);
    std::string options = dir.read("world/SETTINGS/options.xml");
    EXPECT_NE(options.find("musicVolume=\"0.500\""), std::string::npos) << options;
    EXPECT_NE(options.find("soundVolume=\"1.000\""), std::string::npos) << options;
}

// A save that fails (here options.xml is a folder, as a full disk fails it)
// is told once, with a title and on the terminal, and loses nothing.
TEST_F(ScenesRun, AFailedOptionsSaveIsToldOnceAndKeepsTheFile)
{
    std::remove(dir.file("world/SETTINGS/options.xml").c_str());
    dir.write("world/SETTINGS/options.xml/keep.txt", "the player's own");
    dir.write("script.txt", std::string("frames 60\nclick ") + kOpenOptions +
                                "\nframes 30\nclick 492 499\nframes 2\ndump failed.json\nclick " + kOpenOptions +
                                "\nframes 30\nclick 492 499\nframes 2\n");
    RunResult r = runGame(dir, "--headless --data world --save-dir save --script script.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string notice = "gloamery: the options are not saved: cannot write 'SETTINGS/options.xml': " +
                               std::string(std::strerror(EISDIR)) + "; SETTINGS/options.xml keeps what it had\n";
    ASSERT_NE(r.err.find(notice), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(notice, r.err.find(notice) + 1), std::string::npos) << "told twice:\n" << r.err;
    const json failed = dump("failed.json");
    EXPECT_EQ(failed.at("title").at("text"), "The options could not be saved.");
    EXPECT_TRUE(failed.at("title").at("visible").get<bool>());
    EXPECT_EQ(dir.read("world/SETTINGS/options.xml/keep.txt"), "the player's own");
}

TEST_F(ScenesRun, TheFirstCursorChangeOfAPassWinsAndAMisspeltFrameIsSilent)
{
    play("move 825 125\nframes 2\ndump cursor.json\nclick 925 125\nframes 2\nmove 10 700\nframes 2\n"
         "dump plain.json\n");
    EXPECT_EQ(dump("cursor.json").at("cursor"), "cursorClose");
    EXPECT_EQ(dump("plain.json").at("cursor"), "cursorDefault");
    EXPECT_EQ(log().find("ChangeFrameBackground::execute()"), std::string::npos);
    EXPECT_EQ(log().find("'mnu'"), std::string::npos);
}

TEST_F(ScenesRun, FiveClicksOnNothingWithinThreeSecondsStartAPenalty)
{
    const std::string toSearch = std::string("click ") + kToSearch + "\nframes 60\n";
    auto clicks = [](int gap, const char* last) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += "click " + std::to_string(100 + 50 * i) + " 600\nframes " + std::to_string(gap) + "\n";
        return s + "click " + last + "\n";
    };
    // About 2.1 s from the first to the fifth: a penalty; clicks on the coin then do nothing.
    play(toSearch + clicks(30, "300 600") + "frames 1\ndump penalty.json\nclick 520 520\nframes 2\n" +
         "dump during.json\nframes 200\ndump after.json\nclick 520 520\nframes 2\ndump found.json\n");
    EXPECT_TRUE(dump("penalty.json").at("penalty").get<bool>());
    json during = dump("during.json");
    EXPECT_EQ(variable(during, "coins"), 0);
    EXPECT_FALSE(dump("after.json").at("penalty").get<bool>());
    EXPECT_EQ(variable(dump("found.json"), "coins"), 1);
    EXPECT_NE(log().find("Game::clickPenalty() : Click penalty! [INFO]"), std::string::npos);
}

TEST_F(ScenesRun, SpreadClicksAndClicksOnItemsGiveNoPenalty)
{
    const std::string toSearch = std::string("click ") + kToSearch + "\nframes 60\n";
    auto clicks = [](int gap, const char* last) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += "click " + std::to_string(100 + 50 * i) + " 600\nframes " + std::to_string(gap) + "\n";
        return s + "click " + last + "\n";
    };
    // About 3.1 s from the first to the fifth.
    play(toSearch + clicks(45, "300 600") + "frames 1\ndump spread.json\n");
    EXPECT_FALSE(dump("spread.json").at("penalty").get<bool>());
    // The fifth click lands on an item.
    play(toSearch + clicks(30, "820 520") + "frames 1\ndump onItem.json\n");
    json onItem = dump("onItem.json");
    EXPECT_FALSE(onItem.at("penalty").get<bool>());
    EXPECT_EQ(variable(onItem, "lampClicks"), 1);
}

TEST_F(ScenesRun, BadNamesAreReportedAndThePlayGoesOn)
{
    // A scene change to a frame that is not a scene; a popup action on a frame.
    play(std::string("click 325 125\nframes 5\ndump menu.json\nclick ") + kToHall +
         "\nframes 60\nclick 925 125\nframes 5\ndump hall.json\n");
    EXPECT_EQ(scene(dump("menu.json")), "mainMenu");
    EXPECT_EQ(scene(dump("hall.json")), "hall");
    std::string l = log();
    EXPECT_NE(l.find("needs a scene, but 'menu' is a frame; left empty. [WARNING]"), std::string::npos);
    EXPECT_NE(l.find("ChangeScene::execute() : Scene is invalid! [WARNING]"), std::string::npos);
    EXPECT_NE(l.find("needs a popup, but 'hall' is a frame; left empty. [WARNING]"), std::string::npos);
    EXPECT_NE(l.find("ShowPopup::execute() : Popup is invalid! [WARNING]"), std::string::npos);
}

TEST_F(ScenesRun, AWrongClickShowsAnErrorTitleAndLightChangesNeedAValue)
{
    play(std::string("click ") + kToHall + "\nframes 200\nclick 625 125\nframes 70\ndump error.json\n" +
         "click 825 125\nframes 100\ndump unlit.json\nclick 725 125\nframes 300\ndump dim.json\n");
    json error = dump("error.json");
    EXPECT_EQ(error.at("title").at("text"), "That does not help here.");
    EXPECT_TRUE(error.at("title").at("visible").get<bool>());
    auto light = [&](const char* file) { return named(dump(file).at("frames"), "hall").at("globalLight").get<float>(); };
    EXPECT_FLOAT_EQ(light("unlit.json"), 1.0f);
    EXPECT_NEAR(light("dim.json"), 0.5f, 0.05f);
}
