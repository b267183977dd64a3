// The inventory bar in the "inventory" fixture read onto a context (the
// hint button's bursts on the started game), pass by pass: the hint
// recharge and a request waiting for it, the full state, a given item, an
// item without a picture, the bar's clearing, and the actions and
// conditions given what they cannot use.
#include "World/WorldHarness.h"

#include "Base/Point2dOperations.h"
#include "Lumo/Device/SoftwareDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "World/BookPagesItem.h"
#include "Game/Game.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/ParticleSystem.h"
#include "World/Scene.h"
#include "World/World.h"
#include "support/InventoryFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gloamery;

namespace {

// The bar of a world read onto a context, or of the started game where the
// game's own part is under test; entering a scene makes it the session's
// active one on a context, and is the game's switch on the game.
Inventory* barOf(SceneWorld& w) { return w.bar.get(); }
Inventory* barOf(LoadedWorld& w) { return w.game ? w.game->inventory.get() : nullptr; }
void enterScene(SceneWorld& w, const char* scene) { w.enter(scene); }
void enterScene(LoadedWorld& w, const char* scene) { w.game->switchScene(dynamic_cast<Scene*>(w.frame(scene))); }

template <class World>
class BarOf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(barOf(w), nullptr);
        enter("room");
    }
    Inventory& bar() { return *barOf(w); }
    Item* at(const char* name)
    {
        Item* i = w.item(name);
        EXPECT_NE(i, nullptr) << name;
        return i;
    }
    void enter(const char* scene)
    {
        enterScene(w, scene);
        w.passes(60);
    }
    // Clicks, then lets the flights land.
    void collect(int x, int y)
    {
        w.clickAt(x, y);
        w.passes(200);
    }
    World w{"inventory", [](const TempDir& dir) { completeInventoryWorld(dir.file("world")); }};
};

using Bar = BarOf<SceneWorld>;

// The hint button's bursts are the game's particle effects.
class BarOfTheGame : public BarOf<LoadedWorld> {
protected:
    Game& g() { return *w.game; }
    int presetCount(const char* preset)
    {
        int n = 0;
        for (const auto& s : g().particleSystems) n += std::string(s->preset) == preset;
        return n;
    }
};

} // namespace

// Recharge: a request made while time is left waits, and is used the moment
// the countdown ends, with the hint button's burst.
TEST_F(BarOfTheGame, AHintRequestDuringTheRechargeIsUsedWhenItEnds)
{
    g().session.hintLength = 60;
    w.clickAt(950, 770);  // below the screen: nothing
    bar().activateHint = true;
    w.pass();
    EXPECT_TRUE(bar().hintActive);
    EXPECT_EQ(bar().hintTimeLeft, 60.0f);
    EXPECT_EQ(g().progress.chapterHintUsage, 1);
    EXPECT_EQ(dynamic_cast<Scene*>(w.frame("room"))->hintsUsed, 1);
    EXPECT_TRUE(bar().hintSquareButton->hidden);
    // The bar sits lower the more time is left.
    w.passes(100);
    EXPECT_GT(bar().hintBar->position.Y, 17 + 40);

    // Finds refill the bar: the button is back while time is left, and a
    // find takes five seconds off.
    bar().incHint(100);
    EXPECT_FALSE(bar().hintSquareButton->hidden);
    collect(525, 275);
    EXPECT_EQ(bar().hintTimeLeft, 55.0f);
    bar().activateHint = true;
    w.passes(5);
    EXPECT_TRUE(bar().activateHint);
    EXPECT_EQ(g().progress.chapterHintUsage, 1);

    g().deleteParticleSystems();
    bar().hintTimeLeft = 0.4f;  // the draw passes counted it down
    w.pass();
    EXPECT_FALSE(bar().activateHint);
    EXPECT_EQ(g().progress.chapterHintUsage, 2);
    EXPECT_EQ(bar().hintTimeLeft, 60.0f);
    EXPECT_EQ(presetCount("hintFull"), 2);
    EXPECT_EQ(presetCount("movable"), 2);
}

TEST_F(Bar, AHintWithNothingToFindAnywhereCostsNothing)
{
    at("clue")->hintable = false;
    bar().activateHint = true;
    w.pass();
    EXPECT_FALSE(bar().activateHint);
    EXPECT_FALSE(bar().hintActive);
    EXPECT_EQ(bar().hintPercentage, 100.0f);
    EXPECT_EQ(w.progress.chapterHintUsage, 0);
    EXPECT_EQ(dynamic_cast<Scene*>(w.frame("room"))->title, "There's nothing you can do here. Try somewhere else...");
    EXPECT_EQ(w.logCount("Inventory::update() : No hint item found."), 1);
}

// The giver hands over the gift and a thing without a picture or size; the
// latter still takes a slot, can be picked and is named under the mouse.
TEST_F(Bar, GivenItemsLandAndAPicturelessOneCanBePickedAndNamed)
{
    Item* gift = at("gift");
    Item* nothing = at("nothing");
    collect(725, 275);
    ASSERT_EQ(bar().invItems.size(), 2u);
    EXPECT_TRUE(bar().containsInvItem(gift));
    EXPECT_TRUE(bar().containsInvItem(nothing));
    EXPECT_EQ(gift->parentFrame, &bar());
    // A second give of items already in the bar changes nothing.
    collect(725, 275);
    EXPECT_EQ(bar().invItems.size(), 2u);

    lumo::Point2d slot = p_add(bar().getAbsolutePosition(), bar().getItemPosition(nothing));
    w.clickAt(static_cast<int>(slot.X) + 20, static_cast<int>(slot.Y) + 20);
    w.pass();
    EXPECT_EQ(bar().getSelectedInvItem(), nothing);
    w.mouseAt(static_cast<int>(slot.X) + 20, static_cast<int>(slot.Y) + 20);
    bar().textAlpha = 0;
    w.session.frameLength = 17;
    bar().draw();
    EXPECT_GT(bar().textAlpha, 0.0f);
}

TEST_F(Bar, ItemsLandInTheBarAndCountAsThere)
{
    Item* flyer = at("flyer");
    Item* key = at("key");
    w.clickAt(425, 275);
    w.passes(10);
    EXPECT_TRUE(flyer->moving);
    EXPECT_EQ(bar().itemsInFlight(), 0) << "flying from the room, not yet the bar's";
    w.passes(190);
    EXPECT_FALSE(flyer->moving);
    EXPECT_TRUE(flyer->inInventory);
    EXPECT_GT(flyer->bezierT, 1.0f);
    EXPECT_EQ(flyer->parentFrame, &bar());
    EXPECT_EQ(bar().getItem("flyer"), flyer);

    // A collected item is the bar's while it flies.
    w.clickAt(125, 275);
    w.passes(10);
    EXPECT_EQ(bar().itemsInFlight(), 1);
    EXPECT_EQ(key->parentFrame, &bar());
    w.passes(190);
    EXPECT_EQ(bar().itemsInFlight(), 0);
    EXPECT_EQ(bar().invItems.front(), key);
}

// A scaled item is collected at its own scale: its measured size (and so
// the picture it flies as) keeps the scale, and its centre stays put.
TEST_F(Bar, ACollectKeepsTheItemsScaleAndItsCentre)
{
    Item* thing = at("thing1");
    thing->width = thing->height = -1;  // measured from its picture (100 x 100)
    thing->scale = 0.5f;
    const lumo::Point2d before = thing->getAbsolutePosition();
    const float centreX = before.X + thing->getWidth() / 2.0f, centreY = before.Y + thing->getHeight() / 2.0f;
    thing->shakeCollect();
    EXPECT_FLOAT_EQ(thing->scale, 0.5f);
    EXPECT_EQ(thing->getWidth(), 24);  // its 48-pixel bar picture at half size
    const lumo::Point2d after = thing->getAbsolutePosition();
    EXPECT_FLOAT_EQ(after.X + thing->getWidth() / 2.0f, centreX);
    EXPECT_FLOAT_EQ(after.Y + thing->getHeight() / 2.0f, centreY);
}

// A medal won is announced by the notice sliding in from the left, standing
// and sliding out, about 3.3 s each, one after another in the order won; it
// waits behind the click-to-continue screen.
TEST_F(Bar, MedalsAreAnnouncedOneAfterAnotherByASlidingNotice)
{
    Item* notice = bar().achievementGained;
    const struct { float progress, x; } places[] = {{0.0625f, -163}, {0.125f, 0}, {0.5f, 0}, {0.875f, 0}, {0.9375f, -163}};
    for (const auto& p : places) {
        bar().showAchievementNotification = 0;
        bar().achievementNotificationProgress = p.progress;
        w.pass();
        EXPECT_NEAR(notice->position.X, p.x, 0.01) << p.progress;
    }
    bar().showAchievementNotification = -1;
    bar().achievementNotificationProgress = 0;
    for (int& m : bar().achievementsGainedList) m = -1;

    w.session.clickToContinueNeeded = true;
    bar().addAnotherAchievement(4);
    bar().addAnotherAchievement(2);
    w.passes(10);
    EXPECT_EQ(bar().showAchievementNotification, -1) << "not while the click-to-continue screen is up";
    w.session.clickToContinueNeeded = false;
    std::vector<int> heads;
    int passes = 0, started = 0;
    for (; passes < 1000 && (bar().achievementsGainedList[0] >= 0 || bar().showAchievementNotification >= 0); ++passes) {
        w.pass();
        if (bar().showAchievementNotification >= 0 && (heads.empty() || heads.back() != bar().achievementsGainedList[0])) {
            heads.push_back(bar().achievementsGainedList[0]);
            if (heads.size() == 2) started = passes;
        }
    }
    EXPECT_EQ(heads, (std::vector<int>{4, 2}));
    // 17 ms a pass: each announcement takes 1 / (17 x 0.0003), about 196 passes.
    EXPECT_NEAR(started, 197, 2);
    EXPECT_NEAR(passes, 2 * 197, 3);
    EXPECT_FLOAT_EQ(notice->position.X, -326);
}

// Clearing the bar before a saved game: every item goes to the parking
// frame as read, none is skipped however the row changes meanwhile.
TEST_F(Bar, RemovingEveryItemParksThemAll)
{
    Item* key = at("key");
    for (int x : {125, 225, 325, 425}) collect(x, 125);
    collect(125, 275);
    ASSERT_EQ(bar().invItems.size(), 5u);
    bar().selectedInvItem = key;
    bar().removeAllInventoryItems();
    EXPECT_TRUE(bar().invItems.empty());
    EXPECT_EQ(bar().itemCount, 0);
    EXPECT_EQ(bar().getSelectedInvItem(), nullptr);
    EXPECT_EQ(key->parentFrame, w.world.motherFrame.get());
    EXPECT_FALSE(key->inInventory);
    EXPECT_FALSE(key->collected);
    EXPECT_EQ(key->image, key->originalImage);
    EXPECT_EQ(w.world.motherFrame->items.size(), 5u);
}

TEST_F(Bar, ActionsWithoutWhatTheyNeedOnlyWarn)
{
    // Consuming and cancelling with nothing held.
    Item* drawer = at("drawer");
    bar().consumedItem = nullptr;
    bar().cancelItem();
    EXPECT_FALSE(bar().canceledItem->moving);
    // A collect of an item already in the bar does not collect it again.
    Item* key = at("key");
    collect(125, 275);
    ASSERT_TRUE(key->inInventory);
    key->collected = false;
    key->executeActionsWithoutConditions();
    w.passes(5);
    EXPECT_FALSE(key->moving);
    EXPECT_EQ(bar().invItems.size(), 1u);
    EXPECT_FALSE(bar().addInvItem(key));
    EXPECT_FALSE(bar().addInvItem(bar().canceledItem));
    EXPECT_FALSE(bar().addInvItem(nullptr));
    // The drawer with nothing held: nothing opens, nothing is consumed.
    w.clickAt(225, 275);
    w.pass();
    EXPECT_EQ(w.value("drawerOpen"), 0);
    EXPECT_EQ(bar().invItems.size(), 1u);
    (void)drawer;
    // Consuming with nothing held or named, giving an item that is not
    // there, changing to a picture the world lacks: warnings, no change.
    enter("study");
    w.clickAt(225, 125);
    w.pass();
    EXPECT_EQ(w.logCount("ConsumeItem::execute() : Item doesn't exist!"), 1);
    EXPECT_EQ(w.logCount("GiveItem::execute() : Item is invalid!"), 1);
    EXPECT_EQ(w.logCount("ChangeImage::execute() : Parent item or resource is invalid!"), 1);
    EXPECT_EQ(bar().consumedItem, nullptr);
    EXPECT_EQ(bar().invItems.size(), 1u);
}

namespace {

// The bar's controls on the screen, by their centres.
const int kBookButton[2] = {837, 670}, kMedalButton[2] = {30, 674};
const int kNextPage[2] = {868, 596}, kPreviousPage[2] = {168, 596};

} // namespace

// Pages are added once each, in the range 0 .. 199; the guidebook opens on
// the newest; turning needs a spread beyond the current one.
TEST_F(Bar, GuidebookPagesAreAddedOnceAndTurnedBySpreads)
{
    w.clickAt(925, 275);
    w.pass();
    ASSERT_EQ(bar().guides.size(), 4u);
    EXPECT_EQ(w.session.guidebookPage, 3);
    EXPECT_EQ(bar().guides[2]->name, "guideBook2");
    EXPECT_EQ(bar().guides[2]->text, "2");
    EXPECT_EQ(bar().guides[2]->image, nullptr);
    EXPECT_NE(bar().guides[1]->image, nullptr);
    EXPECT_EQ(w.logCount("AddToGuidebook::execute() : Page 250 is not one of 0 to 199; nothing added."), 1);
    EXPECT_EQ(w.logCount("AddToGuidebook::execute() : Page -1 is not one of 0 to 199"), 1);
    EXPECT_EQ(w.logCount("No picture named 'guideBook3'"), 1);
    EXPECT_TRUE(w.progress.guidebookHasPage[3]);
    EXPECT_FALSE(w.progress.guidebookHasPage[4]);

    w.clickAt(kBookButton[0], kBookButton[1]);
    w.passes(30);
    ASSERT_TRUE(bar().guidebookOpen());
    const struct {
        int start;
        const int* button;
        int expected;
    } turns[] = {{2, kNextPage, 2}, {2, kPreviousPage, 0}, {0, kNextPage, 2}, {1, kPreviousPage, 1}, {0, kPreviousPage, 0}};
    for (const auto& t : turns) {
        w.session.guidebookPage = t.start;
        w.clickAt(t.button[0], t.button[1]);
        EXPECT_EQ(w.session.guidebookPage, t.expected) << t.start;
    }
    // The spread's pictures: page 0 left, page 1 right.
    w.session.guidebookPage = 0;
    lumo::Graphics* video = lumo::Engine::Instance()->VideoDevice;
    video->ClearScreen();
    bar().drawGuidebook();
    auto* device = dynamic_cast<lumo::SoftwareDevice*>(video->Device());
    ASSERT_NE(device, nullptr);
    auto pixel = [device](int x, int y) { return device->BackBuffer()[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFFu; };
    EXPECT_EQ(pixel(200, 160), 0xFFFF00u);
    EXPECT_EQ(pixel(600, 160), 0x00FFFFu);
}

// Opening one book closes the other; an open book freezes the scene and
// hides the scene's effects; a click beside the guidebook closes it.
TEST_F(Bar, OneBookAtATimeFreezingTheScene)
{
    Item* key = at("key");
    w.clickAt(kBookButton[0], kBookButton[1]);
    w.passes(30);
    EXPECT_TRUE(bar().guidebookOpen());
    EXPECT_FALSE(bar().bookNextPage->hidden);
    EXPECT_TRUE(key->inactive);
    EXPECT_EQ(w.session.particleSystemBlockZ, 10);

    w.clickAt(kMedalButton[0], kMedalButton[1]);
    w.passes(30);
    EXPECT_TRUE(bar().medalBookOpen());
    EXPECT_FALSE(bar().guidebookOpen());
    EXPECT_TRUE(bar().book->hidden);
    EXPECT_TRUE(bar().bookNextPage->hidden);
    EXPECT_TRUE(key->inactive);

    w.clickAt(kMedalButton[0], kMedalButton[1]);
    w.passes(30);
    EXPECT_FALSE(bar().medalBookOpen());
    EXPECT_FALSE(key->inactive);
    EXPECT_EQ(w.session.particleSystemBlockZ, 0);

    w.clickAt(kBookButton[0], kBookButton[1]);
    w.passes(30);
    ASSERT_TRUE(bar().guidebookOpen());
    w.clickAt(50, 300);
    EXPECT_FALSE(bar().guidebookOpen());
    EXPECT_FALSE(key->inactive);
}

TEST_F(Bar, BooksStayShutInAHiddenObjectScene)
{
    enter("search");
    w.clickAt(kBookButton[0], kBookButton[1]);
    w.passes(30);
    EXPECT_FALSE(bar().guidebookOpen());
    w.clickAt(kMedalButton[0], kMedalButton[1]);
    w.passes(30);
    EXPECT_FALSE(bar().medalBookOpen());
    EXPECT_TRUE(bar().leftArrow->hidden);
    EXPECT_TRUE(bar().rightArrow->hidden);
}

// At 17 ms a pass the pulse takes 59 passes (t from -1 by 0.017) and the
// curve from (400, 250) to the first slot (L = 497.7, t by 17 x 0.5 /
// (L + 100) a pass) another 71; the arrival is seen on the pass after.
TEST_F(Bar, AFlightLandsOnThePassAfterItsCurveEnds)
{
    Item* flyer = at("flyer");
    w.clickAt(425, 275);
    ASSERT_TRUE(flyer->moving);
    int passes = 0;
    bool leftPulse = false;
    int pulse = 0;
    while (flyer->moving && passes < 1000) {
        w.pass();
        ++passes;
        if (!leftPulse && flyer->bezierT >= 0) {
            leftPulse = true;
            pulse = passes;
        }
    }
    EXPECT_EQ(pulse, 58);
    EXPECT_EQ(passes, 130);
    EXPECT_TRUE(bar().containsInvItem(flyer));
    EXPECT_EQ(flyer->scale, 1.0f);
}

// Putting an item back with the pointer over its own slot: the ghost has no
// way to go and hides at once.
TEST_F(Bar, APutBackItemsGhostHidesEvenWhenItStartsAtTheSlot)
{
    Item* key = at("key");
    collect(125, 275);
    lumo::Point2d slot = p_add(bar().getAbsolutePosition(), bar().getItemPosition(key));
    w.clickAt(static_cast<int>(slot.X) + 1, static_cast<int>(slot.Y) + 1);
    w.pass();
    ASSERT_EQ(bar().getSelectedInvItem(), key);
    w.mouseAt(static_cast<int>(slot.X), static_cast<int>(slot.Y));
    bar().cancelItem();
    EXPECT_FALSE(bar().canceledItem->hidden);
    w.passes(2);
    EXPECT_TRUE(bar().canceledItem->hidden);
    EXPECT_FALSE(bar().canceledItem->moving);
}

// The interface pictures reach the bar's controls after the world is read,
// and a second hand-over changes nothing.
TEST_F(Bar, TheControlsTakeTheInterfacePictures)
{
    const DefaultResources& d = w.defaults;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const struct {
            const char* what;
            Item* item;
            Image* image;
            Image* hover;
            Image* cursor;
        } cases[] = {
            {"left arrow", bar().leftArrow, d.invLeftArrow, d.invLeftArrow_h, d.cursorHand},
            {"right arrow", bar().rightArrow, d.invRightArrow, d.invRightArrow_h, d.cursorHand},
            {"menu", bar().menuButton, d.invMenuButton, d.invMenuButton_h, nullptr},
            {"hint", bar().hintSquareButton, d.invSquareButton, d.invSquareButton_h, nullptr},
            {"hint off", bar().hintSquareDisabledButton, d.invSquareDisabledButton, nullptr, nullptr},
            {"book button", bar().bookButton, d.invBookButton, d.invBookButton_h, nullptr},
            {"book", bar().book, d.invBook, nullptr, nullptr},
            {"previous", bar().bookPreviousPage, d.invBookPreviousPage, d.invBookPreviousPage_h, d.cursorHand},
            {"next", bar().bookNextPage, d.invBookNextPage, d.invBookNextPage_h, d.cursorHand},
            {"medal book", bar().achievements, d.invBookAchievements, nullptr, nullptr},
            {"medal button", bar().achievementsButton, d.invAchievementButton, d.invAchievementButton_h, d.cursorHand},
            {"hint bar", bar().hintBar, d.invHintBar, nullptr, nullptr},
            {"hint mask", bar().hintBarMask, d.invHintBarMask, nullptr, nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_NE(c.image, nullptr);
            EXPECT_EQ(c.item->image, c.image);
            EXPECT_EQ(c.item->mouseOverImage, c.hover);
            EXPECT_EQ(c.item->mouseOverCursor, c.cursor);
        }
        EXPECT_EQ(bar().background, d.invBackground);
        EXPECT_EQ(bar().canceledItem->image, nullptr);
        bar().takeInterfacePictures(d);
    }
}
