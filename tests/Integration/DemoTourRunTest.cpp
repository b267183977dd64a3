#include "support/RunProgram.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// The demo's tour (demo/scripts/tour.txt) played headless on a copy of the
// demo world: the whole game from the main menu to the garden and back, with
// a dump at each checkpoint.
class DemoTour : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir->file("world") + "'").c_str()), 0);
        result = new RunResult(runGame(*dir, "--headless --data world --save-dir save --script world/scripts/tour.txt"));
    }
    static void TearDownTestSuite()
    {
        delete result;
        delete dir;
    }
    void SetUp() override { ASSERT_EQ(result->status, 0) << result->err; }

    static nlohmann::json dump(const std::string& checkpoint)
    {
        std::string text = dir->read("tour-" + checkpoint + ".json");
        if (text.empty()) {
            ADD_FAILURE() << "no dump for " << checkpoint;
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(text);
    }
    static int variable(const nlohmann::json& d, const std::string& name)
    {
        for (const auto& v : d.at("variables"))
            if (v.at("name") == name) return v.at("value").get<int>();
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }
    static nlohmann::json item(const nlohmann::json& d, const std::string& name)
    {
        for (const auto& i : d.at("items"))
            if (i.at("name") == name) return i;
        ADD_FAILURE() << "no item " << name;
        return nlohmann::json::object();
    }
    static bool popupOpen(const nlohmann::json& d, const std::string& name)
    {
        for (const auto& p : d.at("popups"))
            if (p.at("name") == name) return p.at("open").get<bool>();
        ADD_FAILURE() << "no popup " << name;
        return false;
    }
    static std::string title(const nlohmann::json& d)
    {
        return d.at("title").at("visible").get<bool>() ? d.at("title").at("text").get<std::string>() : "";
    }
    // One pixel of a screenshot of the tour, y from the top.
    static RGBQUAD pixel(const std::string& checkpoint, int x, int y)
    {
        const std::string file = dir->file("tour-" + checkpoint + ".png");
        RGBQUAD c{};
        if (FIBITMAP* bmp = FreeImage_Load(FIF_PNG, file.c_str())) {
            FreeImage_GetPixelColor(bmp, x, FreeImage_GetHeight(bmp) - 1 - y, &c);
            FreeImage_Unload(bmp);
        } else {
            ADD_FAILURE() << "no screenshot " << file;
        }
        return c;
    }

    static TempDir* dir;
    static RunResult* result;
};

TempDir* DemoTour::dir = nullptr;
RunResult* DemoTour::result = nullptr;

const char* const kObjects[] = {"libKey", "libLens", "libWatch", "libCandle", "libFeather", "libTeacup"};

} // namespace

TEST_F(DemoTour, EveryPlaceIsReachedInOrderWithoutAWarning)
{
    const std::string log = dir->read("world/SETTINGS/halvane.log");
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;

    // checkpoint, scene, chapter, waiting on the click-to-continue screen
    const struct {
        const char* checkpoint;
        const char* scene;
        int chapter;
        bool waiting;
    } places[] = {
        {"menu", "mainMenu", 0, false},          {"continue", "hall", 1, true},
        {"hall", "hall", 1, false},              {"study", "study", 1, false},
        {"library", "library", 1, false},        {"penalty", "library", 1, false},
        {"drawer-open", "study", 1, false},      {"hall-open", "hall", 1, false},
        {"chapter2", "garden", 2, true},         {"garden", "garden", 2, false},
        {"back-in-hall", "hall", 2, false},      {"end", "mainMenu", 2, false},
    };
    int lastPass = -1;
    for (const auto& p : places) {
        SCOPED_TRACE(p.checkpoint);
        nlohmann::json d = dump(p.checkpoint);
        EXPECT_EQ(d.at("activeScene"), p.scene);
        EXPECT_EQ(d.at("activeChapter"), p.chapter);
        EXPECT_EQ(d.at("transition").at("clickToContinue").get<bool>(), p.waiting);
        EXPECT_GT(d.at("pass").get<int>(), lastPass);
        lastPass = d.at("pass").get<int>();
        EXPECT_TRUE(dir->exists("tour-" + std::string(p.checkpoint) + ".png"));
    }
    // Leaving the main menu asks for no save; every other change of scene does.
    EXPECT_EQ(dump("continue").at("transition").at("autosaves"), 0);
    EXPECT_GT(dump("study").at("transition").at("autosaves").get<int>(), 0);
}

TEST_F(DemoTour, TheOptionsSlidersSetTheVolumesAndSaveWritesThem)
{
    nlohmann::json slid = dump("options");
    EXPECT_TRUE(popupOpen(slid, "menuOptionsPopup"));
    EXPECT_FLOAT_EQ(slid.at("options").at("musicVolume").get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(slid.at("options").at("soundVolume").get<float>(), 0.8f);
    // The knob stays on its track.
    EXPECT_EQ(item(slid, "menuOptionsMusic").at("position"), nlohmann::json::array({250.0, 114.0}));

    nlohmann::json saved = dump("saved");
    EXPECT_FALSE(popupOpen(saved, "menuOptionsPopup"));
    EXPECT_NEAR(saved.at("options").at("soundVolume").get<float>(), 0.3f, 1e-6);
    const std::string options = dir->read("world/SETTINGS/options.xml");
    EXPECT_NE(options.find("musicVolume=\"0.500\" soundVolume=\"0.300\""), std::string::npos) << options;
}

TEST_F(DemoTour, TitlesGreetTheScenesAndAWrongClickGivesAnErrorTitle)
{
    EXPECT_EQ(title(dump("hall")), "The hall of the Gloamery. Dr. Quillon is nowhere to be seen.");
    EXPECT_EQ(title(dump("hall-locked")),
              "The garden doors are locked. Their key must be somewhere in the house.");
    EXPECT_EQ(title(dump("study")), "Dr. Quillon's study. His desk drawer is locked.");
    EXPECT_EQ(title(dump("garden")), "The garden, under a full moon.");

    // The locked drawer front answers with the first line of errorMessages.xml.
    nlohmann::json locked = dump("drawer-locked");
    EXPECT_TRUE(popupOpen(locked, "drawerPopup"));
    EXPECT_EQ(title(locked), "That does not help.");
    EXPECT_EQ(variable(locked, "drawerOpen"), 0);
    // The popup dims the room around it.
    RGBQUAD before = pixel("study", 50, 300), dimmed = pixel("drawer-locked", 50, 300);
    EXPECT_LT(dimmed.rgbGreen * 3, before.rgbGreen * 2) << int(before.rgbGreen) << " " << int(dimmed.rgbGreen);

    // A click outside the popup clicked its close item.
    nlohmann::json closed = dump("drawer-closed");
    EXPECT_FALSE(popupOpen(closed, "drawerPopup"));
    EXPECT_EQ(closed.at("activeScene"), "study");
}

TEST_F(DemoTour, TheLibrarysObjectsAreFoundAndMissClicksBringThePenalty)
{
    nlohmann::json before = dump("library");
    for (const char* o : kObjects) {
        EXPECT_FALSE(item(before, o).at("hidden").get<bool>()) << o;
        EXPECT_EQ(item(before, o).at("type"), 2) << o;
    }
    EXPECT_FALSE(before.at("penalty").get<bool>());

    nlohmann::json found = dump("library-found");
    for (const char* o : kObjects) EXPECT_TRUE(item(found, o).at("hidden").get<bool>()) << o;
    EXPECT_EQ(variable(found, "libFound"), 6);
    EXPECT_EQ(variable(found, "hasKey"), 1);
    EXPECT_EQ(title(found), "Everything is found. The little brass key must open something in the study.");

    nlohmann::json penalty = dump("penalty");
    EXPECT_TRUE(penalty.at("penalty").get<bool>());
    // The screen reddens.
    RGBQUAD calm = pixel("library-found", 512, 200), red = pixel("penalty", 512, 200);
    EXPECT_GT(red.rgbRed - red.rgbGreen, calm.rgbRed - calm.rgbGreen + 10);
}

TEST_F(DemoTour, TheKeysOpenTheDrawerAndTheGardenOfChapterTwo)
{
    nlohmann::json open = dump("drawer-open");
    EXPECT_EQ(variable(open, "drawerOpen"), 1);
    EXPECT_EQ(variable(open, "gardenKey"), 1);
    EXPECT_TRUE(item(open, "drawerFront").at("hidden").get<bool>());
    EXPECT_TRUE(item(open, "drawerGardenKey").at("hidden").get<bool>());
    // With the front gone, the letter beside the key can be read.
    EXPECT_EQ(title(dump("drawer-letter")), "A letter in the doctor's hand: \"The stars tonight, from the garden.\"");

    EXPECT_FALSE(item(dump("hall-open"), "hallGardenDoorsOpen").at("hidden").get<bool>());
    EXPECT_TRUE(item(dump("hall-locked"), "hallGardenDoorsOpen").at("hidden").get<bool>());

    // Chapter 2's song follows four seconds after the change; the lantern is lit.
    EXPECT_EQ(dump("garden").at("music").at("song"), "song1");
    nlohmann::json song = dump("garden-song");
    EXPECT_EQ(song.at("music").at("song"), "song2");
    EXPECT_EQ(variable(song, "lanternLit"), 1);
    EXPECT_FALSE(item(song, "gardenLanternGlow").at("hidden").get<bool>());

    // The way back leads into the hall, still in chapter 2; Escape to the menu.
    EXPECT_EQ(dump("back-in-hall").at("nextScene"), "hall");
    EXPECT_EQ(dump("end").at("nextScene"), "mainMenu");
}
