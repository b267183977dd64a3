// Saved games in the "profiles" and "save-tiny" fixtures started by the real
// game: byte-identical round trips, world states that survive a save and a
// restore, an archive written by hand, damaged saves that fall back and
// leave the world as it was, a full disk, and kills in the middle of saving.
#include "World/WorldHarness.h"

#include "Game/Game.h"
#include "Lumo/Engine.h"
#include "Authoring/StateDump.h"
#include "World/BookPagesItem.h"
#include "World/ClockItem.h"
#include "World/DisplayItem.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/RotatingItem.h"
#include "World/SaveArchive.h"
#include "World/SavedState.h"
#include "World/Scene.h"
#include "World/SelectableItem.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/Variable.h"
#include "support/InventoryFixture.h"

#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

using namespace gloamery;

namespace {

// Passed to LoadedWorld as a callback, it gets the game's whole temporary directory; the world's
// files lie in its "world" subdirectory.
void completeWorld(const TempDir& dir) { completeInventoryWorld(dir.file("world")); }

// One game of the fixture with a player "Ann" (number 1) whose save is
// save/1.s.
struct Played {
    // The order matters: getUser(1) needs Ann to be there already, and saving needs a current
    // player, for without one autosave() and exitSave() write nothing.
    explicit Played(const char* fixture = "profiles") : w(fixture, completeWorld)
    {
        g().userManager->addUser("Ann");
        g().userManager->setCurrentUser(g().userManager->getUser(1));
        g().userManager->getUser(1)->difficulty = 1;
    }
    Game& g() { return *w.game; }
    std::string file() const { return w.dir.file("save") + "/1.s"; }
    // The last file loadGame() falls back to, after the save and its ".bak". The tests recognise
    // it by lampOn being 0 in it.
    std::string snapshot() const { return w.dir.file("save") + "/restart.s"; }
    // Switches the scene directly and sets activeChapter from the scene by hand, since the saved
    // state and kept() both include it. The 60 passes run before the caller's first click.
    void enter(const char* scene)
    {
        g().switchScene(dynamic_cast<Scene*>(w.frame(scene)));
        g().progress.activeChapter = g().session.activeScene->chapter;
        w.passes(60);
    }
    // A restore as the play button makes it, ending in its scene.
    bool restore()
    {
        // loadGame() leaves the scene to go to in session.nextScene and does not switch by itself,
        // so the switch is made here. Its result is held back until the end, and both pointers are
        // tested because a refused load may leave no next scene.
        bool ok = g().loadGame(file());
        if (g().session.nextScene) g().switchScene(g().session.nextScene);
        if (g().session.activeScene) g().progress.activeChapter = g().session.activeScene->chapter;
        // The bar lays its items out again.
        w.passes(1);
        return ok;
    }
    // Writes through the game and returns what is on disk. EXPECT is used since ASSERT cannot
    // leave a function that returns a value; after a failed save the caller therefore gets
    // whatever the file held before.
    std::string saved()
    {
        EXPECT_TRUE(g().saveGame(file()));
        return w.dir.read("save/1.s");
    }
    // Counts what decode() compares a save against: the variables and the frames at any depth. A
    // top frame with one child that has a child of its own adds 3 to frames. The bar and the
    // mother frame are not reached from world.frames and so are not counted.
    SaveArchive::Shape shape()
    {
        SaveArchive::Shape s;
        s.variables = g().world.variables.size();
        // A std::function and not an auto lambda, because it calls itself by name for the child
        // frames.
        std::function<void(const Frame&)> count = [&](const Frame& f) {
            ++s.frames;
            for (const auto& c : f.frames) count(*c);
        };
        for (const auto& f : g().world.frames) count(*f);
        return s;
    }
    LoadedWorld w;
};

// The parts of the dump a save keeps.
nlohmann::ordered_json kept(const Game& g)
{
    // Builds a reduced dump so that two games can be compared with ==. Whatever a restore may
    // rightly change has to stay out of it; a newly saved field has to be added here before the
    // state tests can notice its loss.
    nlohmann::ordered_json d = StateDump::build(g), k;
    for (const char* key : {"activeScene", "activeChapter", "variables", "achievements", "stats"}) k[key] = d[key];
    // A restore opens the guidebook at its first page.
    k["guidebook"] = d["guidebook"]["pages"];
    // Frames and items become plain rows without keys, compared by position, so both games must
    // list them in the same order.
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (auto& f : d["frames"]) frames.push_back({f["name"], f["hidden"], f["globalLight"]});
    k["frames"] = frames;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (auto& i : d["items"])
        items.push_back({i["name"], i["frame"], i["hidden"], i["position"], i["angle"], i["image"], i["inInventory"],
                         i["collected"], i["revealed"], i["dead"], i["hintable"]});
    k["items"] = items;
    k["bar"] = d["inventory"]["items"];
    k["popups"] = d["popups"];
    // How far a popup has faded depends on the passes run since it opened, and a restored game has
    // run fewer. That it is open still counts, by its being listed.
    for (auto& p : k["popups"]) p.erase("alpha"), p.erase("fade");
    return k;
}

// Game a plays and saves, and a fresh game b restores those bytes and saves again. A field that is
// written but not restored, or that entering the scene resets, shows up as a difference. The inner
// scope ends game a before b starts, so that the bytes are all that passes between them.
TEST(SavedGame, ARestoredWorldSavesTheSameBytes)
{
    std::string first;
    {
        Played a;
        a.enter("room");
        a.w.clickAt(125, 125);  // thing1 into the bar
        a.w.passes(200);
        a.w.clickAt(925, 125);  // two guidebook pages
        a.w.passes(5);
        a.w.variable("lampOn")->value = 7;
        a.g().progress.achievements[3] = true;
        a.g().progress.minigameTimeLeft[2] = 1234;
        a.g().progress.eyesFound = 4;
        a.w.frame("room")->globalLight = 0.5f;
        a.w.frame("room")->timeSpent = 4321;
        first = a.saved();
    }
    Played b;
    b.w.dir.write("save/1.s", first);
    ASSERT_TRUE(b.restore());
    // loadGame() also returns true after falling back to the backup or the snapshot, so this is
    // what proves that the save itself was read.
    EXPECT_EQ(b.g().saves.restoredFrom, b.file());
    EXPECT_EQ(b.saved(), first);
}

// Each case plays in one game and saves, then a second game restores the bytes, and the kept()
// parts of both are compared. A new case needs just a name and a play step, plus a settle step if
// something is still under way at the save.
TEST(SavedGame, WorldStatesSurviveSaveAndRestore)
{
    const struct {
        const char* what;
        std::function<void(Played&)> play;
        // Played after the save, before the comparison: a flight lands.
        std::function<void(Played&)> settle;
    } cases[] = {
        {"items in the bar",
         [](Played& p) {
             p.w.clickAt(125, 125);
             p.w.passes(200);
             p.w.clickAt(225, 125);
             p.w.passes(200);
         },
         nullptr},
        {"an item in flight to the bar",
         [](Played& p) {
             p.w.clickAt(425, 125);
             p.w.passes(20);
             // Makes sure the save really catches the item in the air. A failing ASSERT in a
             // lambda leaves the lambda alone, so the case would still go on to save and compare.
             ASSERT_TRUE(p.w.item("flyer")->moving);
         },
         [](Played& p) { p.w.passes(300); }},
        {"an item found by the hint button",
         [](Played& p) {
             p.w.clickAt(525, 125);
             p.w.passes(300);
         },
         nullptr},
        {"a hidden item and variables",
         [](Played& p) {
             p.w.item("clue")->hide();
             // A negative value, so that the sign has to survive as well.
             p.w.variable("lampOn")->value = -3;
             p.w.variable("drawerOpen")->value = 1;
         },
         nullptr},
        {"guidebook pages",
         [](Played& p) {
             p.w.clickAt(925, 125);
             p.w.passes(5);
         },
         nullptr},
        {"a popup open",
         [](Played& p) {
             p.w.clickAt(625, 275);
             p.w.passes(60);
             ASSERT_TRUE(dynamic_cast<Popup*>(p.w.frame("box"))->isOpen());
         },
         nullptr},
        {"the hint recharging",
         [](Played& p) {
             // Set directly, so that the recharge stands at a known point in the middle when the
             // save is made.
             p.g().inventory->hintPercentage = 40;
             p.g().inventory->hintActive = true;
             p.g().progress.chapterHintUsage = 2;
         },
         nullptr},
        {"another scene, a changed picture and medals",
         [](Played& p) {
             p.enter("study");
             p.w.clickAt(325, 125);
             p.w.passes(5);
             ASSERT_EQ(p.w.item("lamp")->imageResourceName(), "blue");
             // The book lies two frames below the scene, so its place must be found again at depth
             // and not just among the scene's direct children.
             ASSERT_EQ(p.w.item("book")->parentFrame, p.w.frame("study")->getFrame("shelf")->getFrame("upperShelf"));
             // Places 20 and 11 are the last of the 21 medals and of the twelve mini-games, so an
             // array cut one short would show here.
             p.g().progress.achievements[20] = true;
             p.g().progress.finishedMinigame[11] = true;
             p.g().progress.timeSinceHoFinished[1] = 77;
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        nlohmann::ordered_json before;
        {
            Played a;
            a.enter("room");
            c.play(a);
            // The bytes are taken before settle runs: they hold the item in mid-flight, while the
            // comparison is with the landed one, because a restore puts such an item straight into
            // the bar.
            bytes = a.saved();
            if (c.settle) c.settle(a);
            before = kept(a.g());
        }
        Played b;
        b.w.dir.write("save/1.s", bytes);
        ASSERT_TRUE(b.restore());
        nlohmann::ordered_json after = kept(b.g());
        // Goes key by key to keep a failure readable. Arrays of equal length are compared row by
        // row, so that just the differing rows are printed; for arrays of different length the
        // rows would not line up, and the whole part is printed.
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (after[it.key()] == it.value()) continue;
            if (it.value().is_array() && after[it.key()].is_array() && it.value().size() == after[it.key()].size()) {
                for (size_t n = 0; n < it.value().size(); ++n)
                    EXPECT_EQ(after[it.key()][n].dump(), it.value()[n].dump()) << it.key() << " " << n;
            } else {
                EXPECT_EQ(after[it.key()].dump(), it.value().dump()) << it.key();
            }
        }
        // Items restored in the bar count as landed there.
        for (Item* item : b.g().inventory->invItems) {
            EXPECT_GT(item->bezierT, 1.0f) << item->name;
            EXPECT_TRUE(item->collected) << item->name;
            EXPECT_EQ(item->parentFrame, b.g().inventory.get()) << item->name;
        }
        // No item is listed in two frames.
        std::map<const Item*, int> listed;
        // Counts in how many frames each item is listed. An item still in a frame's items but also
        // in its delItems is on its way out and is passed over, or an item that has just moved
        // would count twice.
        std::function<void(const Frame&)> count = [&](const Frame& f) {
            for (const Item* i : f.items)
                if (std::find(f.delItems.begin(), f.delItems.end(), i) == f.delItems.end()) ++listed[i];
            for (const auto& child : f.frames) count(*child);
        };
        // The walk needs three starting points, since the bar and the mother frame do not hang
        // under world.frames. Without them an item listed both in the bar and in its old scene
        // would count once and pass.
        for (const auto& f : b.g().world.frames) count(*f);
        count(*b.g().inventory);
        count(*b.g().world.motherFrame);
        for (const auto& entry : listed) EXPECT_EQ(entry.second, 1) << entry.first->name;
    }
}

// The tiny world's save, written from the record fields: the game (in the
// room, 21 medals, four times, twelve of each mini-game array), no pages,
// the variable, the two frames, the item.
const char* const kGolden =
    "22 serialization::archive 18 0 1 0\n"
    "0 4 room 3 4567 21 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4 1 2 3 4 12 0 1 0 0 0 0 0 0 0 0 0 0 "
    "12 0 0 0 0 0 0 0 0 0 0 0 0 2 1 0 12 5000 180000 180000 180000 180000 180000 180000 180000 180000 180000 "
    "180000 180000 12 1 0 0 0 0 0 0 0 0 0 0 0 0 0 7 1 1 0\n"
    "1 4 door 5 2 1 0\n"
    "2 8 mainMenu 0 0 0 1.000000000e+00 0 0  0  2\n"
    "3 4 room 0 1234 2 5.000000000e-01 0 5 white 0  3 1 0\n"
    "4 3 key 1 0 1 0 0 0 4 room 0 0 1.000000000e+02 2.000000000e+02 0 0 2.500000000e-01 0  3 red 1\n";

// The round trips above would also pass if writer and reader shared one mistake, such as two
// fields swapped in both. Text written by hand pins each field to its place; a change of the
// record format has to change kGolden too.
TEST(SavedGame, AnArchiveWrittenByHandReadsAndWritesBackByteForByte)
{
    Played p("save-tiny");
    p.w.dir.write("save/1.s", kGolden);
    // The text fits this fixture alone: one variable and two frames, which is the shape the
    // decoder demands.
    ASSERT_TRUE(p.restore()) << p.g().saves.lastRestore.why;
    Game& g = p.g();
    EXPECT_EQ(g.session.activeScene->name, "room");
    EXPECT_EQ(g.progress.chapterHintUsage, 3);
    EXPECT_EQ(g.progress.chapterTimeSpent, 4567u);
    EXPECT_TRUE(g.progress.achievements[0]);
    // Arrays are written as their count and then their values: "4 1 2 3 4" is four times, and the
    // one at index 3 is 4. In the same way "12 0 1 0 ..." sets finishedMinigame[1].
    EXPECT_EQ(g.progress.timeSinceHoFinished[3], 4u);
    EXPECT_TRUE(g.progress.finishedMinigame[1]);
    EXPECT_EQ(g.progress.finishedHiddenObjectGamesWithoutHint, 2);
    // The first of the twelve times is the only one that differs from 180000, so a shift by one
    // place would be seen here.
    EXPECT_EQ(g.progress.minigameTimeLeft[0], 5000u);
    EXPECT_TRUE(g.progress.minigameTimeStarted[0]);
    EXPECT_EQ(g.progress.eyesFound, 7);
    EXPECT_EQ(p.w.value("door"), 5);
    Frame* room = p.w.frame("room");
    EXPECT_EQ(room->timeSpent, 1234u);
    EXPECT_EQ(room->hintsUsed, 2);
    EXPECT_FLOAT_EQ(room->globalLight, 0.5f);
    Item* key = p.w.item("key");
    EXPECT_EQ(key->parentFrame, room);
    EXPECT_TRUE(key->hintable);
    EXPECT_FLOAT_EQ(key->position.X, 100.0f);
    EXPECT_FLOAT_EQ(key->angle, 0.25f);
    EXPECT_EQ(key->imageResourceName(), "red");
    EXPECT_TRUE(key->hasSuperGlow);
    // Writing back the same text also shows that the single pass run by restore() changed nothing
    // that is saved.
    EXPECT_EQ(p.saved(), kGolden);
}

// The puzzle kinds keep what their records hold: a piece its place's
// variable, a digit its place, a dial its angle (it stands there), a clock
// hand its angle (its handle goes back on the circle there).
TEST(SavedGame, PuzzleItemsComeBackAsTheyWere)
{
    std::string first;
    {
        Played a("puzzles");
        a.enter("mainMenu");
        // Only the angle is set and the destination is left where it was. After the restore both
        // must be 75, or the dial would start turning as soon as passes run.
        a.w.item("dial")->angle = 75.0f;
        auto* hand = dynamic_cast<ClockItem*>(a.w.item("hand"));
        ASSERT_NE(hand, nullptr);
        hand->position = lumo::Point2d(350, 250);  // three o'clock
        // Works the angle out from the handle's new position. From twelve to three o'clock is a
        // quarter turn, hence the pi / 2, about 1.5708, expected below.
        hand->followHandle();
        dynamic_cast<DisplayItem*>(a.w.item("tens"))->digit = 3;
        a.w.item("p1")->position = lumo::Point2d(5, 6);
        first = a.saved();
    }
    Played b("puzzles");
    b.w.dir.write("save/1.s", first);
    // Loads without restore(), which would run a pass: the bytes are compared before anything can
    // move. The two passes further down then give the hand time to put its handle on the circle.
    ASSERT_TRUE(b.g().loadGame(b.file())) << b.g().saves.lastRestore.why;
    EXPECT_EQ(b.saved(), first);
    auto* dial = dynamic_cast<RotatingItem*>(b.w.item("dial"));
    EXPECT_FLOAT_EQ(dial->angle, 75.0f);
    EXPECT_FLOAT_EQ(dial->destinationAngle, 75.0f);
    EXPECT_EQ(dynamic_cast<DisplayItem*>(b.w.item("tens"))->digit, 3);
    auto* p1 = dynamic_cast<SelectableItem*>(b.w.item("p1"));
    // The variable is a pointer in the world, so the restore has to bind it again; the name shows
    // it is bound to the right one.
    ASSERT_NE(p1->variableReference, nullptr);
    EXPECT_EQ(p1->variableReference->name, "place1");
    EXPECT_FLOAT_EQ(p1->position.X, 5.0f);
    auto* hand = dynamic_cast<ClockItem*>(b.w.item("hand"));
    b.w.passes(2);
    EXPECT_NEAR(hand->angle, 3.14159265f / 2, 1e-4);
    EXPECT_NEAR(hand->position.X, 350.0f, 1e-3);
    EXPECT_NEAR(hand->position.Y, 250.0f, 1e-3);
}

TEST(SavedGame, NumbersThatAreNoNumbersAreNeverWritten)
{
    // The archive library writes them but cannot read them back.
    Item item;
    item.name = "odd";
    item.position = lumo::Point2d(std::nanf(""), INFINITY);
    item.angle = -INFINITY;
    Frame frame;
    frame.name = "f";
    frame.globalLight = std::nanf("");
    SavedGame save;
    save.items.push_back(SavedState::fillItem(item));
    save.frames.push_back(SavedState::fillFrame(frame));
    // What is not finite is replaced while the record is filled: 0 for positions and angles, but 1
    // for a frame's light.
    EXPECT_EQ(save.items[0].position.X, 0.0f);
    EXPECT_EQ(save.items[0].position.Y, 0.0f);
    EXPECT_EQ(save.items[0].angle, 0.0f);
    EXPECT_EQ(save.frames[0].globalLight, 1.0f);
    SavedGame back;
    std::string why;
    // Shape{0, 1} stands for no variables and one frame, which is what this save was built with;
    // with other counts decode() would refuse it for its shape.
    EXPECT_TRUE(SaveArchive::decode(SaveArchive::encode(save), SaveArchive::Shape{0, 1}, back, why)) << why;
    // And what the walk reads as no number is refused.
    std::string text = SaveArchive::encode(save);
    // The frame's light is the one value of 1 written in this form, the item's numbers having
    // become 0, so the search lands on it. The text is 15 characters long, the length replaced
    // below.
    const size_t at = text.find("1.000000000e+00");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "nan");
    EXPECT_FALSE(SaveArchive::decode(text, SaveArchive::Shape{0, 1}, back, why));
}

// A save of the world as it is, and the bytes it took.
std::string aSave(Played& p)
{
    // The tests that follow tell by lampOn which file a restore used: 5 comes from this save, 0
    // from the snapshot. The save is also left on disk as save/1.s, with no backup beside it,
    // since it is the first.
    p.enter("room");
    p.w.clickAt(125, 125);
    p.w.passes(200);
    p.w.variable("lampOn")->value = 5;
    return p.saved();
}

// Replaces the first occurrence only. If nothing matches, the text comes back unchanged and thus
// still readable, so a test expecting a refusal fails instead of passing by accident.
std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(SavedGame, TheStructureWalkRefusesEveryCutAndNeverLetsTheLibraryReadIt)
{
    Played p;
    const std::string good = aSave(p);
    const SaveArchive::Shape shape = p.shape();
    SavedGame decoded;
    std::string why;
    ASSERT_TRUE(SaveArchive::decode(good, shape, decoded, why)) << why;
    // Cuts at every 7th byte keep the run short and still fall inside all kinds of records. The
    // bound leaves out the cut that would drop just the closing newline.
    for (size_t n = 0; n + 1 < good.size(); n += 7) {
        std::string cut = good.substr(0, n);
        // A cut right after a whole item record is a save of fewer items.
        if (SaveArchive::check(cut, shape).ok) {
            // Items come last and their number is not written ahead of them, so the end of any
            // item record is a valid end of a save. Such a cut must at least show fewer items.
            EXPECT_LT(SaveArchive::check(cut, shape).items, SaveArchive::check(good, shape).items);
            continue;
        }
        SavedGame out;
        EXPECT_FALSE(SaveArchive::decode(cut, shape, out, why)) << n;
        EXPECT_FALSE(why.empty());
    }
    // A world of one variable more or less, or of one frame less, is refused before the library reads.
    for (SaveArchive::Shape other : {SaveArchive::Shape{shape.variables + 1, shape.frames},
                                     SaveArchive::Shape{shape.variables - 1, shape.frames},
                                     SaveArchive::Shape{shape.variables, shape.frames + 1}}) {
        SavedGame out;
        EXPECT_FALSE(SaveArchive::decode(good, other, out, why));
    }
    // Besides the reason in words, decode() reports through this flag that a save comes from a
    // later version and is not simply broken. Here 18 becomes 19 in the archive's first line.
    bool newer = false;
    SavedGame out;
    EXPECT_FALSE(SaveArchive::decode(replaced(good, "serialization::archive 18", "serialization::archive 19"), shape,
                                     out, why, &newer));
    EXPECT_TRUE(newer);
    EXPECT_NE(why.find("newer"), std::string::npos) << why;
    // A record version above 0 is newer too.
    EXPECT_FALSE(SaveArchive::decode(replaced(good, "18 0 1 0", "18 0 1 3"), shape, out, why, &newer));
    EXPECT_TRUE(newer);
}

// Goes through the whole fallback: the save is refused, the next readable file is loaded, the
// player is told and the refused bytes are set aside. Each damage is tried once with a good backup
// and once with the snapshot alone.
TEST(SavedGame, ADamagedSaveFallsBackTellsThePlayerAndIsKeptAside)
{
    Played p;
    const std::string good = aSave(p);
    SavedGame decoded;
    std::string why;
    ASSERT_TRUE(SaveArchive::decode(good, p.shape(), decoded, why));
    // These are changed as records and encoded again, so they are well-formed archives that just
    // do not fit this world. The renamed frame even has the right counts, and only its name gives
    // it away.
    SavedGame moreVariables = decoded, fewerVariables = decoded, renamed = decoded;
    moreVariables.variables.push_back({"extra", 1});
    fewerVariables.variables.pop_back();
    renamed.frames[1].name = "renamed";
    std::string flipped = good;
    flipped[good.size() / 2] = '#';
    // For the absurd page count, the number of pages stands right before the twelve mini-game
    // times, so the replacement claims 5000 pages in a save that has none.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 3)},
        {"a flipped byte", flipped},
        {"one variable more", SaveArchive::encode(moreVariables)},
        {"one variable less", SaveArchive::encode(fewerVariables)},
        {"a renamed frame", SaveArchive::encode(renamed)},
        {"a newer archive", replaced(good, "archive 18", "archive 42")},
        {"empty", ""},
        {"not an archive", "<users />"},
        {"absurd page count", replaced(good, " 0 12 180000", " 5000 12 180000")},
    };
    // The backup is tried first, then the snapshot.
    for (bool withBackup : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withBackup ? " (with a backup)" : ""));
            // 99 is in neither the backup (5) nor the snapshot (0), so a value left over from the
            // running world cannot pass for a restored one.
            p.w.variable("lampOn")->value = 99;
            p.enter("study");
            p.w.dir.write("save/1.s", c.bytes);
            if (withBackup)
                p.w.dir.write("save/1.s.bak", good);
            else
                std::remove(p.w.dir.file("save/1.s.bak").c_str());
            ASSERT_TRUE(p.g().loadGame(p.file()));
            // Loading succeeds although the save is damaged; restoredFrom tells which file stood
            // in for it.
            EXPECT_EQ(p.g().saves.restoredFrom, withBackup ? p.file() + ".bak" : p.snapshot());
            EXPECT_EQ(p.w.value("lampOn"), withBackup ? 5 : 0);
            EXPECT_FALSE(p.g().saves.lastRestore.why.empty());
            // The player is told, over the scene the restore goes to.
            ASSERT_NE(p.g().session.nextScene, nullptr);
            EXPECT_TRUE(p.g().session.nextScene->titleVisible);
            EXPECT_NE(p.g().session.nextScene->title.find("could not be read"), std::string::npos);
            // The damaged file is kept for inspection, not overwritten by the next save.
            EXPECT_EQ(p.w.dir.read("save/1.s.damaged"), c.bytes);
            ASSERT_TRUE(p.g().saveGame(p.file()));
            EXPECT_EQ(p.w.dir.read("save/1.s.damaged"), c.bytes);
            // The directory has to be clean for the next case, or its check could find the file
            // set aside by this one. The names are searched because more than one may have been
            // made.
            for (const std::string& name : p.w.dir.entries("save"))
                if (name.find("damaged") != std::string::npos) std::remove(p.w.dir.file("save/" + name).c_str());
            std::remove(p.w.dir.file("save/1.s.bak").c_str());
            // Takes the message down, so that the next case sees a title only if its own restore
            // puts one up.
            p.g().session.nextScene->stopTitle();
        }
    }
}

TEST(SavedGame, AHugeSaveIsRefusedUnread)
{
    Played p;
    aSave(p);
    // Past the cap of what is read at all (a sparse file: nothing is written).
    ASSERT_EQ(::truncate(p.file().c_str(), 65 << 20), 0);
    ASSERT_TRUE(p.g().loadGame(p.file()));
    // The save was written just once, so there is no backup and the snapshot is next in line.
    EXPECT_EQ(p.g().saves.restoredFrom, p.snapshot());
    EXPECT_FALSE(p.g().saves.lastRestore.why.empty());
    EXPECT_EQ(p.w.dir.entries("save").count("1.s.damaged"), 1u);
}

TEST(SavedGame, WhenNothingCanBeReadTheWorldStaysAsItWas)
{
    Played p;
    const std::string good = aSave(p);
    // With both files cut and no backup written, loadGame() runs out of files to try.
    p.w.dir.write("save/restart.s", good.substr(0, 50));
    p.w.dir.write("save/1.s", good.substr(0, 100));
    p.w.variable("lampOn")->value = 42;
    const std::string before = kept(p.g()).dump();
    EXPECT_FALSE(p.g().loadGame(p.file()));
    EXPECT_EQ(kept(p.g()).dump(), before);
    // With no scene to go to, the message appears over the scene being played.
    EXPECT_TRUE(p.g().session.activeScene->titleVisible);
    // The snapshot cut at every 7th byte: refused each time, nothing changes.
    for (size_t n = 0; n < good.size(); n += 7) {
        p.w.dir.write("save/restart.s", good.substr(0, n));
        // A cut between two item records is a readable save of fewer items. Loading it would
        // succeed and change the world, so it is left out.
        if (SaveArchive::check(good.substr(0, n), p.shape()).ok) continue;
        EXPECT_FALSE(p.g().loadGame(p.snapshot())) << n;
    }
    // One comparison after the loop is enough, since nothing in between puts the world back: a
    // change made by any of the refused loads would still be there.
    EXPECT_EQ(kept(p.g()).dump(), before);
}

TEST(SavedGame, OutOfRangeValuesAreSkippedAndAMissingFrameParksTheItem)
{
    Played p;
    const std::string good = aSave(p);
    SavedGame save;
    std::string why;
    ASSERT_TRUE(SaveArchive::decode(good, p.shape(), save, why));
    // Out of range, while the records around it are good: the restore has to drop this value alone
    // and accept the rest of the save.
    save.game.trackingMinigame = 99;
    ItemRecord page;
    page.name = "guideBook7";
    page.type = Item::KindBookPagesItem;
    // A page record carries its page number as text. The list takes a copy of page, so the first
    // entry keeps 999 when the same record is reused for page 7.
    page.saveSpecial = "999";
    save.pages = {page};
    page.saveSpecial = "7";
    save.pages.push_back(page);
    // Claims both pages, to agree with the list. After the restore the count must be 1, which
    // shows that it follows the pages accepted and not the number in the file.
    save.game.guidebookPagesCount = 2;
    for (ItemRecord& item : save.items)
        if (item.name == "clue") item.parentFrameName = "demolished";
    p.w.dir.write("save/1.s", SaveArchive::encode(save));
    // Set after the save was written, so the 3 expected below can only be the running game's own
    // value, left alone by the restore.
    p.g().progress.trackingMinigame = 3;
    ASSERT_TRUE(p.restore());
    EXPECT_EQ(p.g().progress.trackingMinigame, 3);
    ASSERT_EQ(p.g().inventory->guides.size(), 1u);
    EXPECT_TRUE(p.g().progress.guidebookHasPage[7]);
    EXPECT_EQ(p.g().progress.guidebookPagesCount, 1);
    Item* clue = nullptr;
    for (Item* item : p.g().world.allItems)
        if (item->name == "clue") clue = item;
    ASSERT_NE(clue, nullptr);
    EXPECT_EQ(clue->parentFrame, p.g().world.motherFrame.get());
    // The next save still carries it, under the frame it was saved in.
    const std::string again = p.saved();
    SavedGame back;
    ASSERT_TRUE(SaveArchive::decode(again, p.shape(), back, why));
    bool found = false;
    for (const ItemRecord& item : back.items)
        if (item.name == "clue") found = item.parentFrameName == "demolished";
    EXPECT_TRUE(found);
}

// Two good saves first put known contents in the save and its backup: lampOn 5 in the backup, 6 in
// the save. The failing attempt with 7 must disturb neither.
TEST(SavedGame, AFailedWriteKeepsTheSaveAndTheBackupAndTellsOnce)
{
    Played p;
    const std::string first = aSave(p);
    p.w.variable("lampOn")->value = 6;
    const std::string second = p.saved();
    ASSERT_EQ(p.w.dir.read("save/1.s.bak"), first);
    p.w.variable("lampOn")->value = 7;
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Writing a file past 100 bytes now fails, much as on a full disk. By default the system also
    // sends SIGXFSZ, which would end the test program, so that signal is ignored meanwhile.
    small.rlim_cur = 100;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Results are kept in variables and checked after the limit is lifted, because the limit holds
    // for every file the process writes, the test's own output included.
    const bool wrote = p.g().saveGame(p.file());
    const bool told = p.g().session.activeScene->titleVisible;
    // Taking the first message down makes a second one visible, if the next failure were to put it
    // up.
    p.g().session.activeScene->stopTitle();
    const bool wroteAgain = p.g().saveGame(p.file());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(wroteAgain);
    EXPECT_TRUE(told);
    EXPECT_FALSE(p.g().session.activeScene->titleVisible);  // once
    EXPECT_EQ(p.w.dir.read("save/1.s"), second);
    EXPECT_EQ(p.w.dir.read("save/1.s.bak"), first);
    EXPECT_FALSE(p.g().saves.lastSave.ok);
    EXPECT_FALSE(p.g().saves.lastSave.why.empty());
    // Saving works again, and tells again when it next fails.
    EXPECT_TRUE(p.g().saveGame(p.file()));
    // A successful save clears the mark that the player has been told, which is what allows the
    // next failure to be announced.
    EXPECT_FALSE(p.g().saves.saveFailureTold);
}

TEST(SavedGame, NoSaveWithoutAScenePlayedOrAPlayer)
{
    Played p;
    p.enter("room");
    // Without a player there is no save file to write to. Both ways of saving must refuse, which
    // is why at least two log lines are expected.
    p.g().userManager->clearCurrentUser();
    p.g().autosave();
    p.g().exitSave();
    EXPECT_EQ(p.w.dir.entries("save").count("1.s"), 0u);
    EXPECT_GE(p.w.logCount("Nothing saved: there is no current player."), 2);
    // On the main menu the end of the game writes nothing.
    p.g().userManager->setCurrentUser(p.g().userManager->getUser(1));
    p.g().session.activeScene = p.g().session.mainMenu;
    p.g().exitSave();
    EXPECT_EQ(p.w.dir.entries("save").count("1.s"), 0u);
    p.enter("room");
    p.g().exitSave();
    EXPECT_EQ(p.w.dir.entries("save").count("1.s"), 1u);
}

// A child process saves without pause and is killed at some moment, 60 times over. Whatever is on
// disk then must be one whole save or the other, never a mixture or a part.
TEST(SavedGame, KilledWhileSavingLeavesTheOldOrTheNewSaveAndAWholeUsersFile)
{
    Played p;
    aSave(p);
    const SaveArchive::Shape shape = p.shape();
    std::string versions[2];
    // The only two contents the writers can produce. No passes run from here on, so the bytes of
    // each stay the same and can be compared exactly. Afterwards version 1 is the save and version
    // 0 its backup.
    for (int v = 0; v < 2; ++v) {
        p.w.variable("lampOn")->value = v;
        versions[v] = p.saved();
    }
    // The users file is whole before the first writer starts: a kill that
    // lands before that writer's first save must find it as it was.
    ASSERT_TRUE(p.g().userManager->save());
    // A fixed seed gives the same delays in each run, though where a kill lands still depends on
    // the machine.
    std::mt19937 random(11);
    int sawOld = 0, sawNew = 0;
    for (int kill = 0; kill < 60; ++kill) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) {
                p.w.variable("lampOn")->value = i % 2;
                // Changes along with the save, so the users file is being rewritten with new
                // contents too.
                p.g().userManager->getUser(1)->difficulty = 1 + i % 2;
                // The child leaves its loop only on a failed write. _exit() skips destructors and
                // exit handlers, which in this copy of the process would act on things the parent
                // still uses.
                if (!p.g().saveGame(p.file()) || !p.g().userManager->save()) _exit(3);
            }
        }
        ::usleep(1000 + random() % 20000);
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child also makes sure that nobody is writing any more when the files are
        // read. An exit by itself, with status 3, is reported as a failed save and not taken for a
        // kill.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;
        const std::string now = p.w.dir.read("save/1.s");
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "after kill " << kill;
        (now == versions[0] ? sawOld : sawNew)++;
        // The backup may hold either version, so its structure is checked and not its bytes.
        EXPECT_TRUE(SaveArchive::check(p.w.dir.read("save/1.s.bak"), shape).ok) << "after kill " << kill;
        TiXmlDocument users;
        ASSERT_TRUE(users.Parse(p.w.dir.read("save/users.xml").c_str())) << "after kill " << kill;
        ASSERT_NE(users.RootElement(), nullptr);
        EXPECT_NE(users.RootElement()->FirstChildElement("user"), nullptr);
    }
    // Both versions must have turned up, or the kills would have tested just one side of the
    // replacement.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    // What the kills left reads back.
    EXPECT_TRUE(p.g().loadGame(p.file()));
    EXPECT_EQ(p.g().saves.restoredFrom, p.file());
}

} // namespace

// Items a save holds no record of go back to the frames the world put them
// in, each to its own.
TEST(SavedGame, ItemsWithoutARecordGoBackToTheirOwnFrames)
{
    Played p;
    const std::string good = aSave(p);
    SavedGame save;
    std::string why;
    ASSERT_TRUE(SaveArchive::decode(good, p.shape(), save, why));
    // Remembers up to three items by name with the frame each is in now. Items in the bar or
    // parked in the mother frame are left out, since those are not in the place the world gave
    // them.
    std::map<std::string, Frame*> homes;
    for (Item* item : p.g().world.allItems)
        if (item->parentFrame && item->parentFrame != p.g().world.motherFrame.get() && homes.size() < 3 &&
            !item->inInventory)
            homes[item->name] = item->parentFrame;
    ASSERT_GE(homes.size(), 2u);
    // Hides the function kept() for the rest of this test. Dropping item records still leaves a
    // valid save, because their number is not part of the shape.
    std::vector<ItemRecord> kept;
    for (const ItemRecord& item : save.items)
        if (!homes.count(item.name)) kept.push_back(item);
    // Shows that records were really taken out; otherwise the items would be restored from them
    // and the test would prove nothing.
    ASSERT_LT(kept.size(), save.items.size());
    save.items = kept;
    p.w.dir.write("save/1.s", SaveArchive::encode(save));
    ASSERT_TRUE(p.restore());
    for (Item* item : p.g().world.allItems) {
        if (homes.count(item->name)) {
            EXPECT_EQ(item->parentFrame, homes[item->name]) << item->name;
        }
    }
}
