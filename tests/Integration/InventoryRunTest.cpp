// The inventory fixture played by the real program, headless: items picked
// into the bar along their flights, the slots and arrows, selecting and
// using an item, the hint button, flights to the hint button, the scene
// change held back while something flies, a hidden-object scene's list, and
// the bar's picture against a reference.
#include "support/InventoryFixture.h"
#include "support/RunProgram.h"

#include <FreeImage.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>


namespace {

using nlohmann::json;

// The fixture's buttons, by their centres.
const std::string kToRoom = "125 125", kToSearch = "225 125";
const std::string kKey = "125 275", kDrawer = "225 275", kLamp = "325 275", kFlyer = "425 275",
                  kSpark = "525 275", kBare = "625 275", kGiver = "725 275", kToStudy = "825 275";
const std::string kRightArrow = "808 731", kHintSpot = "950 694";
// The centre of slot k of the bar (the fixture's bar pictures are 48 x 48).
std::string slot(int k) { return std::to_string(194 + 88 * k) + " 719"; }
std::string thing(int n) { return std::to_string(25 + 100 * n) + " 125"; }

class InventoryRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyFixture(dir, "inventory");
        ASSERT_TRUE(completeInventoryWorld(dir.file("world")));
    }
    // Plays the script in the room, once the loading screen has faded.
    void play(const std::string& script, const std::string& start = kToRoom)
    {
        RunResult r = playScript(dir, "frames 60\nclick " + start + "\nframes 60\n" + script);
        ASSERT_EQ(r.status, 0) << r.err;
        out = r.out;
    }
    json dump(const std::string& name) { return json::parse(dir.read(name)); }
    static const json& inv(const json& d) { return d.at("inventory"); }
    static json item(const json& d, const std::string& name)
    {
        for (const auto& i : d.at("items"))
            if (i.at("name") == name) return i;
        ADD_FAILURE() << "no item " << name;
        return json();
    }
    static int variable(const json& d, const std::string& name)
    {
        for (const auto& v : d.at("variables"))
            if (v.at("name") == name) return v.at("value").get<int>();
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }
    static std::vector<std::string> row(const json& d)
    {
        std::vector<std::string> names;
        for (const auto& n : inv(d).at("items")) names.push_back(n.get<std::string>());
        return names;
    }
    size_t count(const std::string& text) const
    {
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    }

    TempDir dir;
    std::string out;
};

} // namespace

// Newest first; the eighth waits behind the right arrow, which scrolls no
// further than one; a new item scrolls back to the first slot.
TEST_F(InventoryRun, EightItemsFillTheBarAndScroll)
{
    std::string clicks;
    for (int n = 1; n <= 8; ++n) clicks += "click " + thing(n) + "\n";
    play(clicks + "frames 300\ndump full.json\nclick " + kRightArrow + "\nframes 2\ndump one.json\nclick " +
         kRightArrow + "\nframes 2\ndump still.json\nclick " + kKey + "\nframes 300\ndump back.json\n");
    json full = dump("full.json");
    EXPECT_EQ(row(full), (std::vector<std::string>{"thing8", "thing7", "thing6", "thing5", "thing4", "thing3",
                                                   "thing2", "thing1"}));
    EXPECT_EQ(inv(full).at("itemIndex"), 0);
    EXPECT_EQ(item(full, "thing8").at("position"), json::array({170, 51}));
    EXPECT_EQ(item(full, "thing2").at("position"), json::array({170 + 88 * 6, 51}));
    EXPECT_FALSE(item(full, "thing2").at("hidden").get<bool>());
    EXPECT_TRUE(item(full, "thing1").at("hidden").get<bool>());
    for (int n = 1; n <= 8; ++n) {
        json i = item(full, "thing" + std::to_string(n));
        EXPECT_EQ(i.at("frame"), "INV");
        EXPECT_TRUE(i.at("inInventory").get<bool>());
        EXPECT_FALSE(i.at("moving").get<bool>());
        EXPECT_EQ(i.at("image"), n % 3 == 1 ? "tinyRed" : n % 3 == 2 ? "tinyGreen" : "tinyBlue");
    }
    // Every landing (nine with the key's) ends both trails of its item.
    EXPECT_EQ(count("Found one!"), 18u);
    json one = dump("one.json");
    EXPECT_EQ(inv(one).at("itemIndex"), 1);
    EXPECT_FALSE(item(one, "thing1").at("hidden").get<bool>());
    EXPECT_TRUE(item(one, "thing8").at("hidden").get<bool>());
    EXPECT_EQ(inv(dump("still.json")).at("itemIndex"), 1);
    json back = dump("back.json");
    EXPECT_EQ(inv(back).at("itemIndex"), 0);
    EXPECT_EQ(row(back).front(), "key");
}

TEST_F(InventoryRun, AnItemIsSelectedDeselectedAndUsedRightOrWrong)
{
    play("click " + kKey + "\nframes 200\nclick " + slot(0) + "\nframes 1\ndump picked.json\nclick " + slot(0) +
         "\ndump again.json\nclick " + slot(0) + "\nclick 500 500 right\ndump right.json\nframes 60\ndump ghost.json\n" +
         "click " + slot(0) + "\nclick " + kDrawer + "\nframes 2\ndump used.json\nclick " + thing(1) +
         "\nframes 200\nclick " + slot(0) + "\nclick " + kLamp + "\nframes 2\ndump wrong.json\n");
    EXPECT_EQ(inv(dump("picked.json")).at("selected"), "key");
    EXPECT_EQ(item(dump("picked.json"), "key").at("transparency"), 0.5);
    EXPECT_TRUE(inv(dump("again.json")).at("selected").is_null());
    json right = dump("right.json");
    EXPECT_TRUE(inv(right).at("selected").is_null());
    // The ghost flies back to the slot and hides there.
    EXPECT_TRUE(inv(right).at("ghost").at("moving").get<bool>());
    EXPECT_TRUE(inv(dump("ghost.json")).at("ghost").at("hidden").get<bool>());

    json used = dump("used.json");
    EXPECT_EQ(variable(used, "drawerOpen"), 1);
    EXPECT_TRUE(row(used).empty());
    EXPECT_EQ(item(used, "key").at("frame"), "DEL");
    EXPECT_TRUE(inv(used).at("selected").is_null());
    EXPECT_EQ(used.at("title").at("text"), "");

    json wrong = dump("wrong.json");
    EXPECT_EQ(variable(wrong, "lampRefusals"), 1);
    EXPECT_EQ(wrong.at("title").at("text"), "That does not work here.");
    EXPECT_TRUE(inv(wrong).at("selected").is_null());
    EXPECT_EQ(row(wrong), std::vector<std::string>{"thing1"});
    EXPECT_TRUE(inv(wrong).at("ghost").at("moving").get<bool>());
}

// A flight to the hint button lands even though its item fades out on the
// way: the meter grows and nothing stays in flight. A flight into the bar
// without a collect joins the bar. While either flies a scene change waits.
// A held item is put back when the player leaves for the main menu: it does
// not follow the pointer over the menu, nor come back held.
TEST_F(InventoryRun, AHeldItemIsPutBackOnTheWayToTheMenu)
{
    play("click " + thing(1) + "\nframes 200\nclick " + slot(0) + "\nframes 2\ndump held.json\nkey Escape\n" +
         "frames 90\ndump menu.json\nclick " + kToRoom + "\nframes 60\ndump again.json\n");
    EXPECT_EQ(inv(dump("held.json")).at("selected"), "thing1");
    json menu = dump("menu.json");
    EXPECT_EQ(menu.at("activeScene"), "mainMenu");
    EXPECT_TRUE(inv(menu).at("selected").is_null());
    json again = dump("again.json");
    EXPECT_EQ(again.at("activeScene"), "room");
    EXPECT_TRUE(inv(again).at("selected").is_null());
    EXPECT_EQ(row(again), std::vector<std::string>{"thing1"});
    EXPECT_EQ(item(again, "thing1").at("transparency"), 1.0);
}

TEST_F(InventoryRun, FlightsToTheHintAndIntoTheBarLandAndHoldTheSceneChangeBack)
{
    play("click " + kHintSpot + "\nframes 2\ndump hinted.json\nclick " + kSpark + "\nframes 5\nclick " + kToStudy +
         "\nframes 60\ndump flying.json\nframes 200\ndump landed.json\nclick " + kFlyer + "\nframes 5\nclick " +
         kToStudy + "\nframes 60\ndump feather.json\nframes 200\ndump feathered.json\nclick " + kToStudy +
         "\nframes 60\ndump study.json\nclick " + kHintSpot + "\nframes 2\ndump nothing.json\n");
    json hinted = dump("hinted.json");
    EXPECT_EQ(hinted.at("stats").at("chapterHintUsage"), 1);
    EXPECT_EQ(inv(hinted).at("hintPercentage"), 0.0);
    EXPECT_FALSE(inv(hinted).at("hintButtonShown").get<bool>());
    int glows = 0;
    for (const auto& s : hinted.at("particleSystems").at("systems")) glows += s.at("preset") == "movable";
    EXPECT_EQ(glows, 2);

    json flying = dump("flying.json");
    EXPECT_EQ(flying.at("activeScene"), "room");
    EXPECT_TRUE(item(flying, "spark").at("moving").get<bool>());
    EXPECT_TRUE(flying.at("hoItemIsGoingDown").get<bool>());
    EXPECT_TRUE(flying.at("transition").at("heldBack").get<bool>());
    json landed = dump("landed.json");
    EXPECT_FALSE(item(landed, "spark").at("moving").get<bool>());
    EXPECT_TRUE(item(landed, "spark").at("hidden").get<bool>());
    EXPECT_EQ(inv(landed).at("hintPercentage"), 10.0);
    EXPECT_FALSE(landed.at("hoItemIsGoingDown").get<bool>());
    EXPECT_FALSE(landed.at("transition").at("heldBack").get<bool>());

    json feather = dump("feather.json");
    EXPECT_EQ(feather.at("activeScene"), "room");
    EXPECT_TRUE(feather.at("transition").at("heldBack").get<bool>());
    json feathered = dump("feathered.json");
    EXPECT_EQ(row(feathered), std::vector<std::string>{"flyer"});
    EXPECT_EQ(item(feathered, "flyer").at("frame"), "INV");
    EXPECT_FALSE(item(feathered, "flyer").at("hidden").get<bool>());
    EXPECT_EQ(dump("study.json").at("activeScene"), "study");

    // Nothing to hint at: no cost, a title.
    json nothing = dump("nothing.json");
    EXPECT_EQ(nothing.at("stats").at("chapterHintUsage"), 1);
    EXPECT_EQ(inv(nothing).at("hintPercentage"), 10.0);
    EXPECT_EQ(nothing.at("title").at("text"), "There's nothing you can do here. Try somewhere else...");
}

// An item flying out of an open popup leaves it at once and lands in the bar,
// whether the popup stays open or closes on the way; nothing is left moving
// in the hidden popup to hold a later scene change back.
TEST_F(InventoryRun, AFlightOutOfAPopupLandsInTheBar)
{
    const std::string cupboard = "325 125", charm = "425 275", study = "825 275", close = "575 225",
                      toRoomAgain = "125 125";
    for (bool closeAtOnce : {false, true}) {
        SCOPED_TRACE(closeAtOnce ? "popup closed during the flight" : "popup left open");
        play("click " + study + "\nframes 60\nclick " + cupboard + "\nframes 40\nclick " + charm +
             "\nframes 20\ndump leaving.json\nscreenshot leaving.png\n" + (closeAtOnce ? "click " + close + "\nframes 40\n" : "") +
             "frames 200\ndump landed.json\n" + (closeAtOnce ? "" : "click " + close + "\nframes 40\n") +
             "click " + toRoomAgain + "\nframes 60\ndump back.json\n");
        json leaving = dump("leaving.json");
        EXPECT_TRUE(item(leaving, "charm").at("moving").get<bool>());
        // Drawn once, in the popup (the scene behind it is dimmed); not a
        // second time at its popup-relative place taken as screen
        // coordinates (100, 50).
        FIBITMAP* shot = FreeImage_Load(FIF_PNG, dir.file("leaving.png").c_str(), 0);
        ASSERT_NE(shot, nullptr);
        RGBQUAD inPopup, ghost;
        FreeImage_GetPixelColor(shot, 405, 767 - 255, &inPopup);
        FreeImage_GetPixelColor(shot, 125, 767 - 75, &ghost);
        FreeImage_Unload(shot);
        EXPECT_EQ(inPopup.rgbBlue, 255);
        EXPECT_EQ(inPopup.rgbRed, 0);
        EXPECT_FALSE(ghost.rgbBlue > 200 && ghost.rgbRed < 60) << "a second charm drawn at (100, 50)";
        json landed = dump("landed.json");
        EXPECT_EQ(row(landed), std::vector<std::string>{"charm"});
        EXPECT_EQ(item(landed, "charm").at("frame"), "INV");
        EXPECT_FALSE(item(landed, "charm").at("moving").get<bool>());
        EXPECT_FALSE(item(landed, "charm").at("hidden").get<bool>());
        json back = dump("back.json");
        EXPECT_EQ(back.at("activeScene"), "room");
    }
}

// A flight in the room goes on while a popup opens over it (the room's other
// things rest meanwhile) and lands with the popup still open; once in the
// bar, the item is held like a collected one.
TEST_F(InventoryRun, AFlightGoesOnWhileAPopupOpens)
{
    play("click " + kToStudy + "\nframes 60\nclick 725 125\nframes 2\nclick 325 125\nframes 200\ndump open.json\n" +
         "click 575 225\nframes 40\nclick " + slot(0) + "\nframes 2\ndump picked.json\n");
    json open = dump("open.json");
    EXPECT_EQ(row(open), std::vector<std::string>{"quill"});
    EXPECT_EQ(item(open, "quill").at("frame"), "INV");
    EXPECT_FALSE(item(open, "quill").at("moving").get<bool>());
    bool popupOpen = false;
    for (const auto& f : open.at("frames"))
        if (f.at("name") == "cupboardPopup") popupOpen = !f.at("hidden").get<bool>();
    EXPECT_TRUE(popupOpen);
    // In the bar it is picked up like any collected thing; it does not fly again.
    json picked = dump("picked.json");
    EXPECT_EQ(inv(picked).at("selected"), "quill");
    EXPECT_FALSE(item(picked, "quill").at("moving").get<bool>());
}

TEST_F(InventoryRun, AHiddenObjectSceneListsItsObjectsInTheBar)
{
    play("dump search.json\nscreenshot list.png\nclick 125 125\nframes 200\ndump found.json\nscreenshot found.png\n",
         kToSearch);
    json search = dump("search.json");
    EXPECT_EQ(search.at("activeScene"), "search");
    EXPECT_FALSE(inv(search).at("arrowsShown").get<bool>());
    auto pixel = [this](const std::string& shot, int x, int y) {
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, dir.file(shot).c_str(), 0);
        RGBQUAD c{};
        if (bitmap) FreeImage_GetPixelColor(bitmap, x, FreeImage_GetHeight(bitmap) - 1 - y, &c);
        if (bitmap) FreeImage_Unload(bitmap);
        return (c.rgbRed << 16) | (c.rgbGreen << 8) | c.rgbBlue;
    };
    // Cells of 105 x 32 from (155, 693): each object's name picture.
    EXPECT_EQ(pixel("list.png", 170, 710), 0xFF0000);
    EXPECT_EQ(pixel("list.png", 275, 710), 0x00FF00);
    EXPECT_EQ(pixel("list.png", 380, 710), 0x0000FF);
    json found = dump("found.json");
    EXPECT_TRUE(item(found, "cup").at("revealed").get<bool>());
    EXPECT_TRUE(item(found, "cup").at("hidden").get<bool>());
    EXPECT_FALSE(item(found, "cup").at("moving").get<bool>());
    EXPECT_FALSE(found.at("transition").at("heldBack").get<bool>());
    EXPECT_NE(pixel("found.png", 170, 710), 0xFF0000);
    EXPECT_EQ(pixel("found.png", 275, 710), 0x00FF00);
}

// An object found by taking it into the bar leaves the list, also when the
// player comes back to the scene after the bar showed it in another.
TEST_F(InventoryRun, AnObjectTakenIntoTheBarStaysOffTheList)
{
    play("screenshot list.png\nclick 725 125\nframes 200\nscreenshot taken.png\nkey Escape\nframes 90\nclick " +
             kToRoom + "\nframes 90\nkey Escape\nframes 90\nclick " + kToSearch + "\nframes 90\ndump back.json\n" +
             "screenshot back.png\n",
         kToSearch);
    auto green = [this](const std::string& shot) {
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, dir.file(shot).c_str(), 0);
        RGBQUAD c{};
        if (bitmap) FreeImage_GetPixelColor(bitmap, 485, FreeImage_GetHeight(bitmap) - 1 - 710, &c);
        if (bitmap) FreeImage_Unload(bitmap);
        return c.rgbRed == 0 && c.rgbGreen == 255 && c.rgbBlue == 0;
    };
    // The fourth cell, (470, 693).
    EXPECT_TRUE(green("list.png"));
    EXPECT_FALSE(green("taken.png"));
    json back = dump("back.json");
    ASSERT_EQ(back.at("activeScene"), "search");
    EXPECT_EQ(row(back), std::vector<std::string>{"token"});
    EXPECT_FALSE(green("back.png"));
}

// The bar with items, the hovered item's label and the hint meter, against
// the reference picture: at most 1% of the pixels may differ, each channel
// by at most 24 (the sparkles' randomness is seeded; filtering may vary).
TEST_F(InventoryRun, TheBarLooksAsItsReference)
{
    play("click " + thing(1) + "\nclick " + thing(2) + "\nclick " + thing(3) + "\nframes 300\nmove " + slot(1) +
         "\nframes 30\nscreenshot bar.png\n");
    FIBITMAP* shot = FreeImage_Load(FIF_PNG, dir.file("bar.png").c_str(), 0);
    FIBITMAP* reference =
        FreeImage_Load(FIF_PNG, (std::string(TEST_DATA_DIR) + "/fixtures/inventory/reference/bar.png").c_str(), 0);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(shot), FreeImage_GetWidth(reference));
    ASSERT_EQ(FreeImage_GetHeight(shot), FreeImage_GetHeight(reference));
    const unsigned w = FreeImage_GetWidth(shot), h = FreeImage_GetHeight(shot);
    unsigned differing = 0;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            RGBQUAD a, b;
            FreeImage_GetPixelColor(shot, x, y, &a);
            FreeImage_GetPixelColor(reference, x, y, &b);
            int d = std::max({std::abs(a.rgbRed - b.rgbRed), std::abs(a.rgbGreen - b.rgbGreen),
                              std::abs(a.rgbBlue - b.rgbBlue)});
            if (d > 24) ++differing;
        }
    FreeImage_Unload(shot);
    FreeImage_Unload(reference);
    EXPECT_LE(differing, w * h / 100) << "pixels differing from the reference";
}
