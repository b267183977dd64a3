#include "World/WorldHarness.h"

#include "World/Frame.h"
#include "Game/Game.h"
#include "World/Item.h"
#include "World/Scene.h"

#include <gtest/gtest.h>

using namespace gloamery;

namespace {

template <class World>
class FrameTreeOf : public ::testing::Test {
protected:
    World w{"world-tree"};
    void resetOrder() { w.variable("order")->value = 0; }
};

// The frames' and items' own behaviour on a world read onto a context; the
// scene a game starts in is the game's start-up.
using FrameTree = FrameTreeOf<SceneWorld>;
using FrameTreeOfTheGame = FrameTreeOf<LoadedWorld>;

} // namespace

TEST_F(FrameTreeOfTheGame, StartsInTheMainMenuScene)
{
    ASSERT_NE(w.game->session.activeScene, nullptr);
    EXPECT_EQ(w.game->session.activeScene->name, "mainMenu");
    EXPECT_EQ(w.game->session.mainMenu, w.game->session.activeScene);
    EXPECT_FALSE(w.game->session.activeScene->hasInventory);
    // A clean world loads without a warning or an error.
    EXPECT_EQ(w.logCount("[WARNING]"), 0) << w.log();
    EXPECT_EQ(w.logCount("[ERROR]"), 0) << w.log();
}

TEST_F(FrameTree, ItemsUpdateFromTheHighestZDownEqualZLaterFirst)
{
    resetOrder();
    w.mouseAt(1000, 10);
    w.pass();
    // high (z 5), tie2 (z 3, read after tie1), tie1, low (z 1); the hidden panel is skipped.
    EXPECT_EQ(w.value("order"), 2431);
}

TEST_F(FrameTree, AVisibleChildFrameFreezesTheParentsItems)
{
    w.frame("panel")->show();
    resetOrder();
    w.clickAt(150, 150);  // over panelItem and, below it, low and high
    EXPECT_EQ(w.value("order"), 5);
    EXPECT_EQ(w.value("clicksPanel"), 1);
    EXPECT_EQ(w.value("clicksHigh"), 0);
    EXPECT_EQ(w.value("clicksLow"), 0);
    // A click beside the child (above it): the parent's items are not
    // updated, the scene itself is not clicked.
    w.clickAt(900, 20);
    EXPECT_FALSE(w.activeScene()->clicked);
    EXPECT_FALSE(w.frame("panel")->clicked);
}

TEST_F(FrameTree, ClickRouting)
{
    struct Case {
        int x, y;
        const char* winner;  // variable that must count the click, or null for the scene
    } cases[] = {
        {150, 150, "clicksHigh"},  // z 5 over z 1
        {450, 150, "clicksTie2"},  // equal z: the later item is on top
        {900, 50, nullptr},        // no item: the scene takes it
    };
    const char* counters[] = {"clicksLow", "clicksHigh", "clicksTie1", "clicksTie2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        for (const char* v : counters) w.variable(v)->value = 0;
        w.clickAt(c.x, c.y);
        for (const char* v : counters)
            EXPECT_EQ(w.value(v), c.winner && std::string(v) == c.winner ? 1 : 0) << v;
        EXPECT_EQ(w.activeScene()->clicked, c.winner == nullptr);
        // clicked lives one pass.
        w.pass();
        EXPECT_FALSE(w.activeScene()->clicked);
    }
}

TEST_F(FrameTree, TheInventoryFrameIsNeverClicked)
{
    ASSERT_TRUE(w.enter("invScene"));
    w.clickAt(100, 650);
    EXPECT_FALSE(w.frame("INV")->clicked);
    w.clickAt(100, 100);
    EXPECT_TRUE(w.frame("notInv")->clicked);
}

TEST_F(FrameTree, ItemsAboveTheInventoryTakeClicksFirst)
{
    ASSERT_TRUE(w.enter("barScene"));
    EXPECT_TRUE(w.activeScene()->hasInventory);
    w.clickAt(150, 675);
    EXPECT_EQ(w.value("clicksAbove"), 1);  // its actions ran once, in the above-inventory pass
    EXPECT_EQ(w.value("clicksCover"), 0);  // the z 9 item over it got nothing
    w.activeScene()->hasInventory = false;
    w.clickAt(150, 675);
    EXPECT_EQ(w.value("clicksCover"), 1);
    EXPECT_EQ(w.value("clicksAbove"), 1);
}

TEST_F(FrameTree, DrawOrderFollowsZAndChildrenLieAbove)
{
    const unsigned red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    EXPECT_EQ(w.drawAndRead(150, 150), blue);  // high over low
    EXPECT_EQ(w.drawAndRead(450, 150), blue);  // tie2 drawn after tie1
    w.item("high")->z = 0;
    w.activeScene()->sortItems();
    EXPECT_EQ(w.drawAndRead(150, 150), red);
    w.frame("panel")->show();
    EXPECT_EQ(w.drawAndRead(150, 150), green);  // the child frame's item over the scene's
}

TEST_F(FrameTree, RemoveItemTakesEffectAtTheFramesNextUpdate)
{
    Scene* scene = w.activeScene();
    Item* low = w.item("low");
    ASSERT_TRUE(scene->removeItem(low));
    EXPECT_EQ(w.item("low"), low);  // still listed in the pass it was removed
    EXPECT_TRUE(scene->hasItem(low));
    // Taken over by another frame before the removal is carried out.
    ASSERT_TRUE(w.world.consumedItems->addItem(low));
    EXPECT_EQ(low->parentFrame, w.world.consumedItems.get());
    resetOrder();
    w.pass();
    EXPECT_FALSE(scene->hasItem(low));
    EXPECT_EQ(w.value("order"), 243);  // low no longer updates with the scene
    EXPECT_EQ(w.item("low"), low);     // found in "DEL" now
    EXPECT_FALSE(scene->removeItem(low));
}

TEST_F(FrameTree, AddItemKeepsZOrderStable)
{
    Scene* scene = w.activeScene();
    Item* extra = new Item();
    extra->name = "extra";
    extra->z = 3;
    ASSERT_TRUE(scene->addItem(extra));
    EXPECT_FALSE(scene->addItem(extra));
    EXPECT_FALSE(scene->addItem(nullptr));
    std::vector<std::string> names;
    for (Item* i : scene->items) names.push_back(i->name);
    std::vector<std::string> expected = {"low", "tie1", "tie2", "extra", "high"};
    // hintable1 (z 0) was read last but sorts before z 1.
    expected.insert(expected.begin(), "hintable1");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(scene->getClosestZ(), 5);
}

TEST_F(FrameTree, HintSearchesStopAtAnOpenPopup)
{
    Scene* scene = w.activeScene();
    Item* hintable = w.item("hintable1");
    EXPECT_EQ(scene->makeHint(), hintable);
    EXPECT_EQ(scene->getFirstHintableItem(), hintable);
    EXPECT_EQ(scene->getSuperGlowItem(), hintable);
    w.frame("hintPopup")->show();
    EXPECT_EQ(scene->makeHint(), nullptr);
    EXPECT_EQ(scene->getFirstHintableItem(), nullptr);
    EXPECT_EQ(scene->getSuperGlowItem(), nullptr);
    w.item("plainInPopup")->hintable = true;
    EXPECT_EQ(scene->makeHint(), w.item("plainInPopup"));
    w.frame("hintPopup")->hide();
    hintable->hidden = true;
    EXPECT_EQ(scene->makeHint(), nullptr);
}

TEST_F(FrameTree, FreezingASubtree)
{
    Scene* scene = w.activeScene();
    Frame* panel = w.frame("panel");
    w.item("tie1")->collected = true;
    scene->makeInactiveItemsExcept(panel);
    EXPECT_TRUE(w.item("low")->inactive);
    EXPECT_FALSE(w.item("tie1")->inactive);  // collected items stay active
    EXPECT_FALSE(w.item("panelItem")->inactive);
    EXPECT_TRUE(w.item("plainInPopup")->inactive);
    resetOrder();
    w.pass();
    EXPECT_EQ(w.value("order"), 3);  // only the active tie1 ran its actions
    scene->reactivateItems();
    EXPECT_FALSE(w.item("low")->inactive);
    EXPECT_FALSE(w.item("plainInPopup")->inactive);
}

TEST_F(FrameTree, MovingItemChecks)
{
    Scene* scene = w.activeScene();
    EXPECT_FALSE(scene->checkMovingItems());
    EXPECT_EQ(scene->movingItems(), 0);
    w.item("panelItem")->moving = true;
    EXPECT_TRUE(scene->checkMovingItems());
    EXPECT_EQ(scene->movingItems(), 1);
}

TEST(FrameLook, ClosestZIsNeverBelowZero)
{
    Frame frame;
    EXPECT_EQ(frame.getClosestZ(), 0);
    Item* a = new Item();
    a->z = -5;
    frame.addItem(a);
    EXPECT_EQ(frame.getClosestZ(), 0);
}

namespace {

// A scene of three 10 x 10 items; each appends its digit to "order" on every
// update it gets. `b` (z 2) lifts itself over the others when dragged.
void writeLiftWorld(const TempDir& d)
{
    d.write("world/SETTINGS/game.xml",
            "<game><include filePath=\"SETTINGS/resources.xml\"/><variable name=\"order\" value=\"0\"/>"
            "<scene name=\"mainMenu\" width=\"1024\" height=\"768\" hasInventory=\"false\">"
            "<item name=\"a\" x=\"0\" y=\"0\" z=\"1\" width=\"10\" height=\"10\">"
            "<actShiftAndIncVariable variable=\"order\" increment=\"1\"/></item>"
            "<item name=\"b\" x=\"100\" y=\"100\" z=\"2\" width=\"10\" height=\"10\" pixelCheckSkip=\"true\">"
            "<actMoveWithMouse><condDragged/></actMoveWithMouse>"
            "<actShiftAndIncVariable variable=\"order\" increment=\"2\"/></item>"
            "<item name=\"c\" x=\"500\" y=\"500\" z=\"3\" width=\"10\" height=\"10\">"
            "<actShiftAndIncVariable variable=\"order\" increment=\"3\"/></item>"
            "</scene></game>");
}

} // namespace

TEST(FrameTraversal, AnItemReorderedDuringThePassLeavesNoOtherItemOut)
{
    SceneWorld w("world-tree", writeLiftWorld);
    w.mouseAt(105, 105);
    w.leftHeld();
    w.pass();
    ASSERT_EQ(w.session.mouseDragged, w.item("b"));
    EXPECT_EQ(w.item("b")->z, 4);
    EXPECT_EQ(w.activeScene()->items.back(), w.item("b"));
    // Every item updated once, in the order the pass began with.
    EXPECT_EQ(w.value("order"), 321);
    w.variable("order")->value = 0;
    w.pass();
    EXPECT_EQ(w.value("order"), 231);
}

TEST_F(FrameTree, HiddenItemsAboveTheInventoryTakeNoClick)
{
    ASSERT_TRUE(w.enter("barScene"));
    w.item("above")->hidden = true;
    w.clickAt(150, 675);
    EXPECT_EQ(w.value("clicksAbove"), 0);
    EXPECT_EQ(w.value("clicksCover"), 1);  // the visible item under the mouse gets it
}

TEST_F(FrameTree, AnItemTakenBackBeforeItsRemovalStays)
{
    Scene* scene = w.activeScene();
    Frame* parking = w.world.consumedItems.get();
    Item* low = w.item("low");
    // Out to "DEL" and back again within one pass.
    ASSERT_TRUE(scene->removeItem(low));
    ASSERT_TRUE(parking->addItem(low));
    ASSERT_TRUE(parking->removeItem(low));
    EXPECT_TRUE(scene->addItem(low));
    EXPECT_EQ(low->parentFrame, scene);
    EXPECT_FALSE(scene->addItem(low));  // now plainly present
    w.pass();
    parking->update();
    EXPECT_TRUE(scene->hasItem(low));
    EXPECT_FALSE(parking->hasItem(low));
    EXPECT_EQ(w.item("low"), low);
    resetOrder();
    w.pass();
    EXPECT_EQ(w.value("order"), 2431);  // low updates with the scene again
}
