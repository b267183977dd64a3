// Exchange pieces: hooking by a click, the exchange of places and variables,
// the held inventory item going back first, and what may be hooked.
#include "World/WorldHarness.h"

#include "Game/Game.h"
#include "World/Inventory.h"
#include "World/SelectableItem.h"
#include "World/Variable.h"

#include <gtest/gtest.h>

using namespace gloamery;

namespace {

// The piece carried by the mouse is the game's (it hooks and unhooks it).
class SelectableItems : public PuzzleItems<SelectableItem, LoadedWorld> {
protected:
    Item* hooked() const { return w.game->session.mouseHooked; }
};

} // namespace

TEST_F(SelectableItems, AClickHooksAndASecondClickExchangesPlacesAndValues)
{
    SelectableItem* first = piece("p1");
    SelectableItem* second = piece("p2");
    Variable* place1 = w.variable("place1");
    Variable* place2 = w.variable("place2");
    ASSERT_EQ(first->variableReference, place1);

    w.clickAt(25, 425);
    EXPECT_EQ(hooked(), first);
    EXPECT_TRUE(first->hidden);
    w.clickAt(125, 425);
    EXPECT_EQ(hooked(), nullptr);
    EXPECT_FALSE(first->hidden);
    EXPECT_EQ(first->position, lumo::Point2d(100, 400));
    EXPECT_EQ(second->position, lumo::Point2d(0, 400));
    // Each variable stays with its place and holds the value of the piece that came there.
    EXPECT_EQ(place1->value, 5);
    EXPECT_EQ(place2->value, 3);
    EXPECT_EQ(first->variableReference, place2);
    EXPECT_EQ(second->variableReference, place1);

    // And back: the arrangement and the values are as they were.
    w.clickAt(25, 425);
    EXPECT_EQ(hooked(), second);
    w.clickAt(125, 425);
    EXPECT_EQ(first->position, lumo::Point2d(0, 400));
    EXPECT_EQ(place1->value, 3);
    EXPECT_EQ(place2->value, 5);
}

TEST_F(SelectableItems, PiecesWithoutAVariableStillChangePlaces)
{
    SelectableItem* withVariable = piece("p1");
    SelectableItem* without = piece("p3");
    SelectableItem* unbound = piece("p4");
    EXPECT_EQ(unbound->variableReference, nullptr);
    EXPECT_EQ(w.logCount("Bound 'nothingNamedSo' to nothing."), 1);

    w.clickAt(25, 425);
    w.clickAt(225, 425);
    EXPECT_EQ(withVariable->position, lumo::Point2d(200, 400));
    EXPECT_EQ(without->position, lumo::Point2d(0, 400));
    EXPECT_EQ(w.value("place1"), 3);  // no value to exchange with
    // The pointer travels: the place at (0, 400) has no variable now.
    EXPECT_EQ(withVariable->variableReference, nullptr);
    EXPECT_EQ(without->variableReference, w.variable("place1"));

    w.clickAt(325, 425);
    w.clickAt(25, 425);
    EXPECT_EQ(unbound->position, lumo::Point2d(0, 400));
    EXPECT_EQ(without->position, lumo::Point2d(300, 400));
}

TEST_F(SelectableItems, AHeldInventoryItemGoesBackBeforeThePieceIsHooked)
{
    Inventory* bar = w.game->inventory.get();
    ASSERT_NE(bar, nullptr);
    Item* held = w.item("turner");
    bar->selectedInvItem = held;
    w.clickAt(25, 425);
    EXPECT_EQ(bar->getSelectedInvItem(), nullptr);
    EXPECT_FALSE(bar->canceledItem->hidden);  // the put-back picture travels to its slot
    EXPECT_EQ(hooked(), piece("p1"));
}

TEST_F(SelectableItems, AFadingPieceFadesOutWhenHookedAndInWhenLetGo)
{
    SelectableItem* fading = piece("pFade");
    w.clickAt(425, 425);
    EXPECT_EQ(hooked(), fading);
    EXPECT_TRUE(fading->fader.fadingOut);
    w.passes(30);
    EXPECT_TRUE(fading->hidden);
    w.game->unhookMouse();
    EXPECT_FALSE(fading->hidden);
    EXPECT_TRUE(fading->fader.fadingIn);
    // A fading piece swallows clicks: it cannot be exchanged with itself.
    w.clickAt(425, 425);
    EXPECT_EQ(hooked(), nullptr);
}
