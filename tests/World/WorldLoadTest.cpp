/*
 * Checks what the loader makes of the "world-load" fixture and of small worlds written by the
 * tests themselves: reading order, includes, look-ups by name, attributes, centring, hints, the
 * state dump, and the limits on nesting and includes. Bad input is judged from two sides, the
 * objects that result and the number of matching log lines, so a report that is missing or
 * repeated fails as well. `WorldRead` reads onto a context, while `WorldLoad` starts a game where
 * start-up itself shows in the result. Tests that need another world overwrite its files in the
 * prepare step, before anything is read.
 */
#include "World/WorldHarness.h"

#include "Settings/Options.h"
#include "World/Frame.h"
#include "Game/Game.h"
#include "World/HoItem.h"
#include "World/HoScene.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Scene.h"
#include "Authoring/StateDump.h"
#include "World/Variable.h"
#include "World/WorldLoader.h"
#include "Base/WorldFile.h"
#include "Resources/Image.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gloamery;

namespace {

// The fixture world started by the game (where start-up shows in the result).
class WorldLoad : public ::testing::Test {
protected:
    // GoogleTest builds the fixture object anew for each test, so a test may change its world
    // freely.
    LoadedWorld w{"world-load"};
};

// The same world read onto a context, without a game.
class WorldRead : public ::testing::Test {
protected:
    ReadWorld w{"world-load"};
};

// Duplicates are kept and nothing is sorted, so the result shows the exact order of declaration.
std::vector<std::string> variableNames(const World& world)
{
    std::vector<std::string> names;
    for (const auto& v : world.variables) names.push_back(v->name);
    return names;
}

// Well-formed text with `depth` elements inside one another: 2 gives
// <frame><frame></frame></frame>. There is no line break in it, so a depth error is always on the
// line where the text begins. A level takes 7 + 8 = 15 characters, which the reserved 17 cover.
std::string nested(int depth)
{
    std::string text;
    text.reserve(depth * 17);
    for (int i = 0; i < depth; ++i) text += "<frame>";
    for (int i = 0; i < depth; ++i) text += "</frame>";
    return text;
}

} // namespace

TEST_F(WorldRead, VariablesInReadingOrderWithIncludesInPlace)
{
    // Names from an include stand where the include stands, before "afterInclude". "twice" is
    // listed for both of its declarations, and each file of the cycle adds its variable once.
    std::vector<std::string> expected = {"fromInclude", "fromNestedInclude", "afterInclude", "twice", "twice",
                                         "notANumber", "partly", "cycleA", "cycleB", "last"};
    EXPECT_EQ(variableNames(w.world), expected);
    EXPECT_EQ(w.value("twice"), 1);  // the first of two declarations is the one found
    // A bad number does not cost the variable: the leading digits count, so "12abc" gives 12 and
    // "abc" gives 0. A declaration lacking name or value adds nothing to the list above.
    EXPECT_EQ(w.value("notANumber"), 0);
    EXPECT_EQ(w.value("partly"), 12);
    EXPECT_EQ(w.value("last"), 7);  // reading went on after every bad element
    EXPECT_EQ(w.logCount("Variable 'twice' is declared again"), 1);
    EXPECT_EQ(w.logCount("Attribute 'value' is not a number: 'abc', read as 0."), 1);
    EXPECT_EQ(w.logCount("Attribute 'value' is not a number: '12abc', read as 12."), 1);
    EXPECT_EQ(w.logCount("A variable needs both 'name' and 'value'"), 1);
}

TEST_F(WorldRead, BadIncludesAreReportedAndSkipped)
{
    // The attempt is logged before its outcome, so even a file that does not exist has this line.
    EXPECT_EQ(w.logCount("Game::read() : Including 'SETTINGS/missing.xml'."), 1);
    // missing, wrong root and broken: one failure line each.
    EXPECT_EQ(w.logCount("Game::read() : Including failed! [ERROR]"), 3);
    EXPECT_EQ(w.logCount("The root element of 'SETTINGS/wrongRoot.xml' is not 'game'."), 1);
    EXPECT_EQ(w.logCount("'SETTINGS/broken.xml' is not well-formed XML"), 1);
    EXPECT_EQ(w.logCount("An include without 'filePath' is ignored."), 1);
    EXPECT_EQ(w.logCount("Unknown element 'mystery' ignored."), 1);
    // A refused file contributes nothing: neither variable reached the world.
    EXPECT_EQ(w.variable("fromWrongRoot"), nullptr);
    EXPECT_EQ(w.variable("fromBroken"), nullptr);
}

// Both files are read once; only the include that would enter cycleA.xml a second time is refused.
// That is why both variables exist although the cycle is reported.
TEST_F(WorldRead, AnIncludeCycleIsReportedOnceNamingTheFile)
{
    EXPECT_EQ(w.logCount("include cycle"), 1) << w.log();
    EXPECT_EQ(w.logCount("Including 'SETTINGS/cycleA.xml' would read it inside itself"), 1);
    EXPECT_EQ(w.value("cycleA"), 1);
    EXPECT_EQ(w.value("cycleB"), 1);
}

TEST_F(WorldRead, FramesAndParkingFramesByName)
{
    // The world's two parking frames answer to names although they are not among its ordinary
    // top-level frames.
    EXPECT_EQ(w.frame("DEL"), w.world.consumedItems.get());
    EXPECT_EQ(w.frame("MOTHER"), w.world.motherFrame.get());
    EXPECT_EQ(w.world.consumedItems->name, "DEL");
    Frame* level1 = w.frame("level1");
    ASSERT_NE(level1, nullptr);
    // level1 hangs directly below mainMenu and is found; level2 is one step further down, so only
    // level1 itself can be asked for it.
    EXPECT_EQ(level1->parentFrame, w.frame("mainMenu"));
    // Look-ups reach the top-level frames and their direct children only.
    EXPECT_EQ(w.frame("level2"), nullptr);
    EXPECT_NE(level1->getFrame("level2"), nullptr);
    EXPECT_EQ(w.frame("nothing"), nullptr);
    EXPECT_EQ(w.frame(nullptr), nullptr);
    // Items are found at any depth; parked items are not.
    EXPECT_NE(w.item("deepItem"), nullptr);
    Item* parked = new Item();
    parked->name = "parked";
    w.world.motherFrame->addItem(parked);
    EXPECT_EQ(w.item("parked"), nullptr);
}

// Counterpart of the look-ups above: the parking frames answer to DEL and MOTHER only while the
// world has no frame of its own by that name.
TEST(WorldLoadNames, ATopLevelFrameNamedDelIsFoundFirst)
{
    ReadWorld w("world-load", [](const TempDir& d) {
        d.write("world/SETTINGS/game.xml",
                "<game><scene name=\"mainMenu\"/><frame name=\"DEL\"/><frame name=\"MOTHER\"/></game>");
    });
    ASSERT_NE(w.frame("DEL"), nullptr);
    EXPECT_NE(w.frame("DEL"), w.world.consumedItems.get());
    EXPECT_NE(w.frame("MOTHER"), w.world.motherFrame.get());
}

TEST_F(WorldLoad, ScenesHoScenesAndPopupsKeepTheirAttributes)
{
    Scene* menu = w.game->session.mainMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->chapter, 0);
    EXPECT_FLOAT_EQ(menu->musicVolume, 0.5f);
    EXPECT_FALSE(menu->hasInventory);
    EXPECT_FALSE(menu->hoMode);
    EXPECT_EQ(w.logCount("Frame::read() : Unknown attribute 'colour' ignored."), 1);

    auto* search = dynamic_cast<HoScene*>(w.frame("search"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->hoMode);
    EXPECT_TRUE(search->hasInventory);  // absent: the default
    EXPECT_EQ(search->chapter, 2);
    ASSERT_EQ(search->hoItems.size(), 2u);
    // The file has the key before the coin, as the reading-order test shows, so the coin in front
    // proves the sorting.
    EXPECT_EQ(search->hoItems.front()->name, "coin");  // sorted by z
    HoItem* key = dynamic_cast<HoItem*>(w.item("key"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->type, Item::KindHoItem);
    EXPECT_EQ(key->parentFrame, search);
    EXPECT_EQ(key->origin, lumo::Point2d(5, 6));
    EXPECT_NE(key->itemNameImage, nullptr);
    // The bar shows an object's own picture unless the world names another.
    EXPECT_EQ(static_cast<Resource*>(key->invImage), key->image);
    ASSERT_NE(w.item("coin")->invImage, nullptr);
    EXPECT_EQ(w.item("coin")->invImage->name, "green");
    // Its own hint rule: the first hintable object not yet found.
    EXPECT_EQ(search->makeHint(), w.item("coin"));
    // With the coin out of the running, the hint must move on to the next object in z order.
    w.item("coin")->hintable = false;
    w.item("coin")->hidden = true;
    EXPECT_EQ(search->makeHint(), key);

    auto* popup = dynamic_cast<Popup*>(w.frame("aPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->hidden);
    EXPECT_STREQ(popup->kindName(), "popup");
    // hoitem outside a hidden-object scene is reported.
    EXPECT_EQ(w.logCount("Unknown element 'hoitem' in frame 'mainMenu' ignored."), 1);
}

TEST_F(WorldLoad, AHiddenObjectSceneHintsItsObjectsPastAnEmptyPopup)
{
    auto* search = dynamic_cast<HoScene*>(w.frame("search"));
    ASSERT_NE(search, nullptr);
    // A plain frame is open unless hidden, so this one counts as an open popup with nothing in it
    // to hint.
    auto emptyPopup = std::make_unique<Frame>();
    Frame* popup = emptyPopup.get();
    popup->name = "emptyPopup";
    search->addFrame(std::move(emptyPopup));
    // The plain searches stop at the open popup; the scene's own rule then
    // offers its first hintable object not yet found.
    EXPECT_EQ(search->getFirstHintableItem(), nullptr);
    EXPECT_EQ(search->getSuperGlowItem(), nullptr);
    EXPECT_EQ(search->makeHint(), w.item("coin"));
    // Opened inside another scene, it still hints by its own rule.
    Scene* menu = w.game->session.mainMenu;
    search->hidden = false;
    // `takeFrame` hands over ownership and `addFrame` receives it, so the scene has one owner
    // throughout. It must be visible, set just above, to count as open inside the menu.
    menu->addFrame(w.game->world.takeFrame(search));
    EXPECT_EQ(menu->makeHint(), w.item("coin"));
    // The empty popup still blocks the plain search from two levels below; once it is hidden, the
    // same search gets past it to the coin.
    EXPECT_EQ(menu->getFirstHintableItem(), nullptr);
    popup->hidden = true;
    EXPECT_EQ(menu->getFirstHintableItem(), w.item("coin"));
}

TEST_F(WorldLoad, CentringWithC)
{
    // On the screen: 512 - width / 2 and 289 - height / 2.
    EXPECT_EQ(w.frame("aPopup")->position, lumo::Point2d(312, 189));
    // A background that is not loaded yet counts as width 0.
    EXPECT_EQ(w.frame("later")->position.X, 512);
    // A child has no parent while it is read, so it centres on the screen then;
    // start-up centres it again, in its parent.
    Frame* level1 = w.frame("level1");
    Frame* level2 = level1->getFrame("level2");
    // level1 is 600 wide and level2 200, so centring in the parent gives 300 - 100 = 200; on the
    // screen it would have been 512 - 100 = 412. The value is then zeroed so that the recursion
    // below has something to restore.
    EXPECT_EQ(level2->position.X, 200);
    level2->position.X = 0;
    // centerX recurses, centerY does not.
    level1->centerX();
    EXPECT_EQ(level2->position.X, 200);
    EXPECT_EQ(level1->position.X, 212);
    level2->height = 100;
    level1->centerY();
    // `centerY` works from 384, half the full height of 768, and not from the 289 used while
    // reading. level1 is 400 high.
    EXPECT_EQ(level1->position.Y, 384 - 200);
    EXPECT_EQ(level2->position.Y, 0);
    level2->centerY();
    // In the parent: 400 / 2 - 100 / 2 = 150.
    EXPECT_EQ(level2->position.Y, 150);
}

TEST_F(WorldRead, BadItemValuesAreReportedAndTheItemStillLoads)
{
    Item* bad = w.item("badNumbers");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->position, lumo::Point2d(12, 0));
    // The largest 32-bit int. The item keeps this value although the attribute is reported as not
    // a number.
    EXPECT_EQ(bad->z, 2147483647);
    EXPECT_EQ(w.logCount("Attribute 'y' is not a number: 'ten', read as 0."), 1);
    EXPECT_EQ(w.logCount("Attribute 'z' is not a number"), 1);
    Item* unknown = w.item("unknownImage");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->image, nullptr);
    // An item without a picture measures 0 instead of failing, and the unknown name is only
    // reported.
    EXPECT_EQ(unknown->getWidth(), 0);
    EXPECT_EQ(w.logCount("no resource named 'noSuchPicture' for 'image'"), 1);
    Item* child = w.item("withBadChild");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(w.logCount("Element 'actHyde' of item 'withBadChild' gave no action"), 1);
    // The unknown action is dropped while the item's other one is kept.
    EXPECT_EQ(child->actions.size(), 1u);
    // Only the presence of the report matters here, hence "at least one" where the other checks
    // count exactly.
    EXPECT_GE(w.logCount("'nobodyAtAll' to nothing"), 1);
}

TEST_F(WorldLoad, OptionsControlsArePreparedAfterLoading)
{
    // options.xml: music 0.8, sound 0.6, not fullscreen.
    EXPECT_FLOAT_EQ(w.item("menuOptionsMusic")->position.X, 0.8f * 310 + 95);
    EXPECT_FLOAT_EQ(w.item("menuOptionsSound")->position.X, 0.6f * 310 + 95);
    EXPECT_TRUE(w.item("menuOptionsFullscreenOff")->hidden);
    EXPECT_EQ(w.item("menuOptionsFullscreenOn")->hidden, w.game->session.hideFullscreenButtons);
}

// The only scene here is called "start", so there is no main menu and the x values from the file,
// 7 and 8, must survive start-up unchanged.
TEST(WorldLoadNames, WithoutAMainMenuTheOptionsControlsStayPut)
{
    LoadedWorld w("world-load", [](const TempDir& d) {
        d.write("world/SETTINGS/game.xml",
                "<game><scene name=\"start\"><item name=\"menuOptionsMusic\" x=\"7\"/>"
                "<item name=\"menuOptionsSound\" x=\"8\"/></scene></game>");
    });
    EXPECT_EQ(w.game->session.mainMenu, nullptr);
    EXPECT_FLOAT_EQ(w.item("menuOptionsMusic")->position.X, 7.0f);
    EXPECT_FLOAT_EQ(w.item("menuOptionsSound")->position.X, 8.0f);
}

// This is the order of the files, not of z: the key comes before the coin here, unlike in the
// scene's `hoItems`. The dump test relies on it when it picks items by index.
TEST_F(WorldRead, ItemsAreListedOnceInReadingOrder)
{
    std::vector<std::string> names;
    for (Item* i : w.world.allItems) names.push_back(i->name);
    std::vector<std::string> expected = {"deepItem", "menuOptionsMusic", "menuOptionsSound",
                                         "menuOptionsFullscreenOn", "menuOptionsFullscreenOff", "badNumbers",
                                         "unknownImage", "withBadChild", "key", "coin"};
    EXPECT_EQ(names, expected);
}

TEST_F(WorldLoad, TheDumpListsTheWorld)
{
    nlohmann::ordered_json j = StateDump::build(*w.game);
    EXPECT_EQ(j["activeScene"], "mainMenu");
    ASSERT_TRUE(j["frames"].is_array());
    std::vector<std::string> frames;
    for (const auto& f : j["frames"]) frames.push_back(f["name"].get<std::string>() + ":" + f["kind"].get<std::string>());
    // Children directly follow their parent, level by level, and the inventory bar comes last.
    std::vector<std::string> expected = {"mainMenu:scene", "level1:frame", "level2:frame", "search:hoscene",
                                         "aPopup:popup", "later:frame", "INV:inventory"};
    EXPECT_EQ(frames, expected);
    // The bar is listed as every frame is, where it stands.
    EXPECT_TRUE(j["frames"].back()["parent"].is_null());
    EXPECT_EQ(j["frames"].back()["position"], nlohmann::ordered_json::array({0.0, 644.0}));
    EXPECT_EQ(j["frames"][2]["parent"], "level1");
    EXPECT_TRUE(j["frames"][0]["parent"].is_null());
    // Index 8 in reading order, counted from 0. Its type is the number of `Item::KindHoItem`, so
    // renumbering the kinds would change the dump.
    const auto& key = j["items"][8];
    EXPECT_EQ(key["name"], "key");
    EXPECT_EQ(key["type"], 2);
    EXPECT_EQ(key["frame"], "search");
    EXPECT_EQ(key["image"], "blue");
    EXPECT_EQ(key["position"], nlohmann::ordered_json::array({5.0, 6.0}));
    EXPECT_EQ(key["z"], 2);
    EXPECT_EQ(key["hintable"], true);
    // Only the presence of these fields is checked, not their values.
    for (const char* field : {"hidden", "angle", "scale", "transparency", "inInventory", "collected", "revealed",
                              "dead", "inactive", "moving"})
        EXPECT_TRUE(key.contains(field)) << field;
    // The first item, deepItem, has no picture: the field is still there, holding null.
    EXPECT_TRUE(j["items"][0]["image"].is_null());
    EXPECT_EQ(j["variables"][0]["name"], "fromInclude");
    EXPECT_EQ(j["variables"][0]["value"], 1);
}

TEST(WorldNesting, TheDepthScanSeesOnlyElements)
{
    int line = 0;
    // The limit itself is allowed: 256 levels pass and 257 do not. The line number is filled in
    // when the answer is true.
    EXPECT_FALSE(WorldFile::nestsDeeperThan(nested(256), 256, line));
    EXPECT_TRUE(WorldFile::nestsDeeperThan(nested(257), 256, line));
    EXPECT_EQ(line, 1);
    // Self-closing tags, comments, CDATA, declarations and quoted '>' and '/>' do not nest.
    std::string flat = "<?xml version=\"1.0\"?>\n<!DOCTYPE game [<!ELEMENT game ANY>]>\n<game>";
    // Real nesting is 2, game and frame, which is exactly the limit below. The thousand repeats
    // would make even one tag miscounted per round add up and exceed it.
    for (int i = 0; i < 1000; ++i)
        flat += "<item a=\"x>y\" b='/>'/><!-- <frame> --><![CDATA[<frame><frame>]]><frame a=\"/>\"></frame>";
    flat += "</game>";
    EXPECT_FALSE(WorldFile::nestsDeeperThan(flat, 2, line));
    EXPECT_TRUE(WorldFile::nestsDeeperThan("<a>\n<b>\n<c>", 2, line));
    EXPECT_EQ(line, 3);
}

// The deep file is refused as a whole: `inDeep` stands before the nested part and is missing all
// the same. The main file goes on behind the include, so `after` and the start scene are there.
TEST(WorldNesting, AFileNestedTooDeeplyIsRefusedAndTheRestLoads)
{
    LoadedWorld w("world-load", [](const TempDir& d) {
        d.write("world/SETTINGS/game.xml",
                "<game><variable name=\"before\" value=\"1\"/><include filePath=\"SETTINGS/deep.xml\"/>"
                "<scene name=\"mainMenu\"/><variable name=\"after\" value=\"2\"/></game>");
        d.write("world/SETTINGS/deep.xml", "<game><variable name=\"inDeep\" value=\"1\"/>" + nested(100000) + "</game>");
    });
    EXPECT_EQ(w.logCount("nests elements deeper than 256 levels"), 1) << w.log();
    EXPECT_EQ(w.logCount("'SETTINGS/deep.xml' nests elements deeper than 256 levels (line 1)"), 1);
    EXPECT_EQ(w.value("before"), 1);
    EXPECT_EQ(w.value("after"), 2);
    EXPECT_EQ(w.variable("inDeep"), nullptr);
    ASSERT_NE(w.game->session.activeScene, nullptr);
}

// The same limit on the main file has no outer file to fall back on. It is reported once for its
// depth and once as not found, and start-up ends with no frames and no active scene.
TEST(WorldNesting, AMainFileNestedTooDeeplyLeavesAnEmptyWorld)
{
    LoadedWorld w("world-load", [](const TempDir& d) {
        d.write("world/SETTINGS/game.xml", "<game><scene name=\"mainMenu\">" + nested(300) + "</scene></game>");
    });
    EXPECT_EQ(w.logCount("nests elements deeper than 256 levels"), 1);
    EXPECT_EQ(w.logCount("Couldn't find 'SETTINGS/game.xml'!"), 1);
    EXPECT_TRUE(w.game->world.frames.empty());
    EXPECT_EQ(w.game->session.activeScene, nullptr);
}

TEST(WorldBadInput, HugeAttributesAreReportedBriefly)
{
    // 1 << 20 is 1,048,576 digits. With the text used for two attributes, quoting it in full would
    // put over 2 MB in the log, far beyond the 100000 allowed below.
    std::string huge(1 << 20, '7');
    ReadWorld w("world-load", [&huge](const TempDir& d) {
        d.write("world/SETTINGS/game.xml",
                "<game><scene name=\"mainMenu\"><item name=\"big\" x=\"" + huge + "\" note=\"" + huge +
                    "\"/></scene></game>");
    });
    Item* big = w.item("big");
    ASSERT_NE(big, nullptr);
    // The number is capped at the largest 32-bit int. A float cannot hold that value exactly, so
    // both sides are rounded to 2147483648.
    EXPECT_EQ(big->position.X, 2147483647.0f);
    EXPECT_EQ(w.logCount("Attribute 'x' is not a number"), 1);
    EXPECT_EQ(w.logCount("Unknown attribute 'note' ignored."), 1);
    // Log lines quote long values cut short.
    EXPECT_LT(w.log().size(), 100000u);
}

// Well-formed XML with the wrong root ends like a file that is not there: the reason is logged
// first, then the main file counts as not found.
TEST(WorldBadInput, AWrongRootLeavesAnEmptyWorld)
{
    LoadedWorld rooted("world-load", [](const TempDir& d) { d.write("world/SETTINGS/game.xml", "<world/>"); });
    EXPECT_EQ(rooted.logCount("The root element of 'SETTINGS/game.xml' is not 'game'."), 1);
    EXPECT_EQ(rooted.logCount("Couldn't find 'SETTINGS/game.xml'!"), 1);
}

TEST(WorldLoadEstimate, ResourcesAreCountedWithDefaultMoviesWeighted)
{
    ReadWorld w("world-load", [](const TempDir& d) {
        d.write("world/SETTINGS/resources.xml",
                "<game><resources><image name=\"red\" filePath=\"GRAPH/red.png\" default=\"true\"/>"
                "<flash name=\"m\" filePath=\"m.swf\" default=\"false\"/><flash name=\"n\" filePath=\"n.swf\"/>"
                "</resources></game>");
    });
    // 3 entries, one movie with a `default` attribute (49 more), and the 150 of start-up.
    EXPECT_EQ(WorldLoader::numberOfResources(), 3 + 49 + 150);
}

// Each file including the next twice would read 2^12 files; the world stops
// at the include limit, says so once, and the rest of the main file loads.
TEST(WorldIncludes, TheTotalNumberOfIncludesIsLimited)
{
    LoadedWorld w("world-load", [](const TempDir& d) {
        d.write("world/SETTINGS/game.xml", "<game><include filePath=\"SETTINGS/f0.xml\"/><scene name=\"mainMenu\"/>"
                                           "<variable name=\"after\" value=\"3\"/></game>");
        // Every file names its successor before and after its variable, and f12 ends the chain. No
        // file contains itself, so the cycle check stays silent and only the total can stop the
        // reading; unlimited, it would take 1 + 2 + 4 + ... + 4096 = 8191 includes.
        for (int i = 0; i < 12; ++i) {
            std::string next = "<include filePath=\"SETTINGS/f" + std::to_string(i + 1) + ".xml\"/>";
            d.write("world/SETTINGS/f" + std::to_string(i) + ".xml",
                    "<game>" + next + "<variable name=\"v" + std::to_string(i) + "\" value=\"1\"/>" + next + "</game>");
        }
        d.write("world/SETTINGS/f12.xml", "<game/>");
    });
    EXPECT_EQ(w.logCount("More than 1024 includes in the world;"), 1);
    // The opening quote in the text keeps the "Including failed!" lines out of the count, so
    // exactly the 1024 attempts allowed are counted.
    EXPECT_EQ(w.logCount("Game::read() : Including '"), 1024);
    EXPECT_EQ(w.value("after"), 3);
    ASSERT_NE(w.game->session.activeScene, nullptr);
}
