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
    static nlohmann::json bar(const nlohmann::json& d) { return d.at("inventory"); }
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
        {"library", "library", 1, false},        {"library-hint", "library", 1, false},
        {"library-flying", "library", 1, false}, {"penalty", "library", 1, false},
        {"hall-bar", "hall", 1, false},          {"wrong-use", "hall", 1, false},
        {"drawer-open", "study", 1, false},      {"study-bar", "study", 1, false},
        {"hall-open", "hall", 1, false},
        {"chapter2", "garden", 2, true},         {"garden", "garden", 2, false},
        {"guidebook", "garden", 2, false},       {"medals", "garden", 2, false},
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
    // The scene says so as the last of them flies off.
    EXPECT_EQ(title(dump("library-flying")), "Everything is found. The little brass key must open something in the study.");

    nlohmann::json penalty = dump("penalty");
    EXPECT_TRUE(penalty.at("penalty").get<bool>());
    // The screen reddens.
    RGBQUAD calm = pixel("library-found", 512, 200), red = pixel("penalty", 512, 200);
    EXPECT_GT(red.rgbRed - red.rgbGreen, calm.rgbRed - calm.rgbGreen + 10);
}

TEST_F(DemoTour, TheKeysOpenTheDrawerAndTheGardenOfChapterTwo)
{
    // The brass key, used from the bar on the drawer's front, opens it and is gone.
    nlohmann::json unlocked = dump("drawer-unlocked");
    EXPECT_EQ(variable(unlocked, "drawerOpen"), 1);
    EXPECT_EQ(title(unlocked), "The little brass key turns, and the drawer slides open.");
    EXPECT_EQ(bar(unlocked).at("items"), nlohmann::json::array());
    EXPECT_TRUE(bar(unlocked).at("selected").is_null());

    nlohmann::json open = dump("drawer-open");
    EXPECT_EQ(variable(open, "drawerOpen"), 1);
    EXPECT_TRUE(item(open, "drawerFront").at("hidden").get<bool>());
    EXPECT_EQ(title(open), "An iron key with a leaf on its bow: the key of the garden doors.");
    // With the front gone, the letter beside the key can be read.
    EXPECT_EQ(title(dump("drawer-letter")), "A letter in the doctor's hand: \"The stars tonight, from the garden.\"");
    // The garden key is in the bar, the doors still locked.
    nlohmann::json taken = dump("study-bar");
    EXPECT_EQ(bar(taken).at("items"), nlohmann::json::array({"drawerGardenKey"}));
    EXPECT_TRUE(item(taken, "drawerGardenKey").at("inInventory").get<bool>());
    EXPECT_EQ(variable(taken, "gardenKey"), 0);

    // Used on the garden doors, it opens them and leaves the bar.
    nlohmann::json hallOpen = dump("hall-open");
    EXPECT_EQ(variable(hallOpen, "gardenKey"), 1);
    EXPECT_EQ(title(hallOpen), "The garden key turns, and the doors swing open onto the night.");
    EXPECT_EQ(bar(hallOpen).at("items"), nlohmann::json::array());
    EXPECT_FALSE(item(hallOpen, "hallGardenDoorsOpen").at("hidden").get<bool>());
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

// The bar is on in every scene of the game but the main menu.
TEST_F(DemoTour, TheBarShowsInTheGamesScenesAndNotOnTheMenu)
{
    RGBQUAD menu = pixel("menu", 600, 740), hall = pixel("hall", 600, 740);
    EXPECT_NE(menu.rgbRed * 65536 + menu.rgbGreen * 256 + menu.rgbBlue,
              hall.rgbRed * 65536 + hall.rgbGreen * 256 + hall.rgbBlue);
    const std::string game = dir->read("world/SETTINGS/menu.xml");
    EXPECT_NE(game.find("hasInventory=\"false\""), std::string::npos);
    for (const char* place : {"hall", "study", "library", "garden"}) {
        const std::string text = dir->read(std::string("world/SETTINGS/") + place + ".xml");
        EXPECT_EQ(text.find("hasInventory=\"false\""), std::string::npos) << place;
        EXPECT_NE(text.find("hasInventory=\"true\""), std::string::npos) << place;
    }
}

// The hint button, used once in the library: the bar empties and recharges,
// and the objects that fly to it refill it.
TEST_F(DemoTour, TheHintIsUsedOnceAndTheFindsRefillIt)
{
    nlohmann::json before = dump("library");
    EXPECT_FLOAT_EQ(bar(before).at("hintPercentage").get<float>(), 100.0f);
    EXPECT_TRUE(bar(before).at("hintButtonShown").get<bool>());

    nlohmann::json hint = dump("library-hint");
    EXPECT_FLOAT_EQ(bar(hint).at("hintPercentage").get<float>(), 0.0f);
    EXPECT_TRUE(bar(hint).at("hintActive").get<bool>());
    EXPECT_GT(bar(hint).at("hintTimeLeft").get<float>(), 0.0f);
    EXPECT_FALSE(bar(hint).at("hintButtonShown").get<bool>());
    EXPECT_GT(hint.at("particleSystems").at("count").get<int>(), 0);

    // Five objects fly to the hint button, ten percent each.
    nlohmann::json flying = dump("library-flying");
    EXPECT_TRUE(flying.at("hoItemIsGoingDown").get<bool>());
    EXPECT_GT(flying.at("particleSystems").at("count").get<int>(), hint.at("particleSystems").at("count").get<int>());
    nlohmann::json found = dump("library-found");
    EXPECT_FALSE(found.at("hoItemIsGoingDown").get<bool>());
    EXPECT_FLOAT_EQ(bar(found).at("hintPercentage").get<float>(), 50.0f);
    // The tour's player is Relaxed: the hint recharges over a minute, and
    // each of the five finds takes five seconds off.
    EXPECT_FLOAT_EQ(hint.at("profiles").at("hintLength").get<float>(), 60.0f);
    EXPECT_TRUE(bar(found).at("hintActive").get<bool>());
    EXPECT_LT(bar(found).at("hintTimeLeft").get<float>(), bar(hint).at("hintTimeLeft").get<float>() - 24.0f);
}

// The brass key flies from the library into the bar; held over the garden
// doors it is the wrong key: an error title, and it goes back to the bar.
TEST_F(DemoTour, TheBrassKeyFliesIntoTheBarAndAWrongUseGivesAnErrorTitle)
{
    nlohmann::json key = dump("library-key");
    EXPECT_EQ(variable(key, "hasKey"), 1);
    EXPECT_EQ(bar(key).at("items"), nlohmann::json::array());
    nlohmann::json found = dump("library-found");
    EXPECT_EQ(bar(found).at("items"), nlohmann::json::array({"libKey"}));
    EXPECT_TRUE(item(found, "libKey").at("inInventory").get<bool>());

    nlohmann::json hall = dump("hall-bar");
    EXPECT_EQ(bar(hall).at("items"), nlohmann::json::array({"libKey"}));
    EXPECT_TRUE(bar(hall).at("selected").is_null());
    EXPECT_EQ(dump("key-held").at("inventory").at("selected"), "libKey");

    nlohmann::json wrong = dump("wrong-use");
    EXPECT_TRUE(bar(wrong).at("selected").is_null());
    EXPECT_EQ(bar(wrong).at("items"), nlohmann::json::array({"libKey"}));
    EXPECT_EQ(variable(wrong, "gardenKey"), 0);
    const std::string messages = dir->read("world/SETTINGS/errorMessages.xml");
    const std::string shown = title(wrong);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(messages.find("value=\"" + shown + "\""), std::string::npos) << shown;
}

// Three guidebook pages are collected (the letter, the fountain, the
// observatory); the book opens on the newest spread and turns back; the
// medal book opens and closes.
TEST_F(DemoTour, GuidebookPagesAreCollectedAndTurnedAndTheMedalBookOpens)
{
    EXPECT_EQ(bar(dump("drawer-open")).at("guidePages"), 0);
    EXPECT_EQ(bar(dump("drawer-letter")).at("guidePages"), 1);
    EXPECT_EQ(bar(dump("garden-song")).at("guidePages"), 2);

    nlohmann::json book = dump("guidebook");
    EXPECT_EQ(bar(book).at("book"), "guide");
    EXPECT_EQ(bar(book).at("guidePages"), 3);
    EXPECT_EQ(bar(book).at("guidebookPage"), 2);
    nlohmann::json turned = dump("guidebook-turned");
    EXPECT_EQ(bar(turned).at("book"), "guide");
    EXPECT_EQ(bar(turned).at("guidebookPage"), 0);
    EXPECT_TRUE(bar(dump("guidebook-closed")).at("book").is_null());
    // The open book covers the garden.
    RGBQUAD garden = pixel("garden", 300, 300), page = pixel("guidebook-turned", 300, 300);
    EXPECT_GT(page.rgbRed + page.rgbGreen + page.rgbBlue, garden.rgbRed + garden.rgbGreen + garden.rgbBlue + 200);

    EXPECT_EQ(bar(dump("medals")).at("book"), "medals");
    EXPECT_TRUE(bar(dump("medals-closed")).at("book").is_null());
}

// A slider pulled past the options popup's edge and let go out there stops
// at its end; the popup stays open, since the drag began on it. A click that
// both begins and ends outside still closes it.
TEST(DemoOptions, ADragPastThePopupsEdgeDoesNotCloseIt)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    dir.write("drag.txt", "frames 90\nclick 512 616\nframes 30\nmove 611 335\npress left\nframes 2\nmove 100 335\n"
                          "frames 2\nrelease left\nframes 30\ndump dragged.json\nclick 100 300\nframes 30\n"
                          "dump clicked.json\n");
    RunResult r = runGame(dir, "--headless --data world --save-dir save --script drag.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    auto open = [&dir](const std::string& file) {
        const nlohmann::json d = nlohmann::json::parse(dir.read(file));
        for (const auto& p : d.at("popups"))
            if (p.at("name") == "menuOptionsPopup") return p.at("open").get<bool>();
        ADD_FAILURE() << "no options popup in " << file;
        return false;
    };
    nlohmann::json dragged = nlohmann::json::parse(dir.read("dragged.json"));
    EXPECT_TRUE(open("dragged.json"));
    EXPECT_FLOAT_EQ(dragged.at("options").at("soundVolume").get<float>(), 0.0f);
    EXPECT_FALSE(open("clicked.json"));
}

// demo/scripts/cheat.txt: the developer shortcut reveals every object of the
// library at once.
TEST(DemoCheat, TheShortcutRevealsEveryObjectOfTheLibrary)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    RunResult r = runGame(dir, "--headless --data world --save-dir save --script world/scripts/cheat.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json before = nlohmann::json::parse(dir.read("cheat-before.json"));
    nlohmann::json after = nlohmann::json::parse(dir.read("cheat-library.json"));
    EXPECT_EQ(after.at("activeScene"), "library");
    int objects = 0;
    for (size_t i = 0; i < after.at("items").size(); ++i) {
        const auto& item = after.at("items")[i];
        if (item.at("type") != 2) continue;
        ++objects;
        EXPECT_FALSE(before.at("items")[i].at("revealed").get<bool>()) << item.at("name");
        EXPECT_TRUE(item.at("revealed").get<bool>()) << item.at("name");
    }
    EXPECT_EQ(objects, 6);
}

// demo/scripts/medals.txt: medals won by playing the library and chapter 1,
// announced one after another in the order won, shown in the medal book.
TEST(DemoMedals, PlayingWinsFiveMedalsAnnouncedInTurn)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    RunResult r = runGame(dir, "--headless --data world --save-dir save --script world/scripts/medals.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    auto medals = [&](const std::string& name) { return nlohmann::json::parse(dir.read(name)).at("medals"); };
    // The library: two finds within 5 s (3), no hint (9), in under 15 s (20).
    nlohmann::json library = medals("medals-library.json");
    EXPECT_EQ(library.at("won"), nlohmann::json::array({3, 9, 20}));
    EXPECT_EQ(library.at("queue"), nlohmann::json::array({3, 9, 20}));
    EXPECT_EQ(library.at("announcing"), 3);
    EXPECT_EQ(library.at("noticeImage"), "notificationAchievement4");
    EXPECT_TRUE(medals("medals-announced.json").at("queue").empty());
    // Chapter 1 without a hint (8) and in under 15 minutes (14).
    nlohmann::json chapter = medals("medals-chapter2.json");
    EXPECT_EQ(chapter.at("won"), nlohmann::json::array({3, 8, 9, 14, 20}));
    EXPECT_EQ(chapter.at("queue"), nlohmann::json::array({8, 14}));
    EXPECT_TRUE(medals("medals-book.json").at("queue").empty());
}
