// Connectable pieces: the star of a group, dragging a group by any piece,
// the connecting action, and connections the world asks for wrongly.
#include "World/WorldHarness.h"

#include "World/ConnectableItem.h"
#include "World/Variable.h"

#include <gtest/gtest.h>

using namespace gloamery;

namespace {

class Connectables : public PuzzleItems<ConnectableItem> {
protected:
    void join()
    {
        w.variable("joinNow")->value = 1;
        w.pass();
        w.variable("joinNow")->value = 0;
    }
};

} // namespace

TEST_F(Connectables, DraggingAMemberCarriesTheRootAndTheOthers)
{
    ConnectableItem *left = piece("left"), *middle = piece("middle"), *right = piece("right");
    join();
    EXPECT_EQ(left->parentConnectableItem, middle);
    EXPECT_EQ(right->parentConnectableItem, middle);
    EXPECT_EQ(middle->parentConnectableItem, nullptr);
    ASSERT_EQ(middle->connections.size(), 2u);
    // Both pieces are drawn at the larger depth of each pair.
    EXPECT_EQ(left->z, 3);
    EXPECT_EQ(right->z, 3);

    w.mouseAt(120, 520);
    w.leftHeld();
    w.pass();
    ASSERT_EQ(w.session.mouseDragged, left);
    for (const lumo::Point2d mouse : {lumo::Point2d(150, 300), lumo::Point2d(60, 700)}) {
        w.mouseAt(static_cast<int>(mouse.X), static_cast<int>(mouse.Y));
        left->moveWithMouse();
        w.leftHeld();
        w.pass();
        // The dragged piece follows the mouse; the rest keep their places in the group.
        lumo::Point2d at(mouse.X - 20, mouse.Y - 20);
        EXPECT_EQ(left->position, at);
        EXPECT_EQ(middle->position, lumo::Point2d(at.X + 100, at.Y));
        EXPECT_EQ(right->position, lumo::Point2d(at.X + 200, at.Y));
    }
    // Dragging the root carries its members too.
    w.session.mouseDragged = nullptr;
    w.mouseAt(170, 680);
    w.leftHeld();
    w.pass();
    w.mouseAt(520, 420);
    middle->moveWithMouse();
    w.leftHeld();
    w.pass();
    EXPECT_EQ(middle->position, lumo::Point2d(500, 400));
    EXPECT_EQ(left->position, lumo::Point2d(400, 400));
    EXPECT_EQ(right->position, lumo::Point2d(600, 400));
}

TEST_F(Connectables, AMemberAddsPiecesToItsRootWithTheOffsetsAdded)
{
    ConnectableItem *a = piece("spare1"), *b = piece("spare2"), *c = piece("spare3"), *d = piece("spare4");
    a->addConnection(b, 10, 5);  // a is a root: b joins it
    EXPECT_EQ(b->parentConnectableItem, a);
    EXPECT_EQ(b->parentDeltaX, 10);
    EXPECT_EQ(b->parentDeltaY, 5);
    b->addConnection(c, 7, -2);  // b is a member of a: c joins a, 17, 3 from it
    EXPECT_EQ(c->parentConnectableItem, a);
    EXPECT_EQ(c->parentDeltaX, 17);
    EXPECT_EQ(c->parentDeltaY, 3);
    ASSERT_EQ(a->connections.size(), 2u);
    EXPECT_TRUE(a->connectedToItem(c));
    EXPECT_FALSE(b->connectedToItem(c));  // only the root's list holds members
    // Pieces of one group are not added twice, nor a piece to itself.
    c->addConnection(b, 1, 1);
    a->addConnection(a, 1, 1);
    d->addConnection(d, 1, 1);
    EXPECT_EQ(a->connections.size(), 2u);
    EXPECT_EQ(d->connections.size(), 0u);
    EXPECT_EQ(d->parentConnectableItem, nullptr);
}

TEST_F(Connectables, ConnectingToAPieceOfAnotherGroupJoinsThatWholeGroup)
{
    ConnectableItem *a = piece("spare1"), *b = piece("spare2"), *c = piece("spare3"), *d = piece("spare4");
    a->addConnection(b, 10, 0);  // a - b = (10, 0)
    c->addConnection(d, 0, 20);  // c - d = (0, 20)
    b->addConnection(d, 5, 5);   // b - d = (5, 5): so a - d = (15, 5) and a - c = (15, -15)
    for (ConnectableItem* p : {b, c, d}) EXPECT_EQ(p->parentConnectableItem, a) << p->name;
    EXPECT_TRUE(c->connections.empty());
    EXPECT_EQ(a->connections.size(), 3u);
    EXPECT_EQ(d->parentDeltaX, 15);
    EXPECT_EQ(d->parentDeltaY, 5);
    EXPECT_EQ(c->parentDeltaX, 15);
    EXPECT_EQ(c->parentDeltaY, -15);
    a->position = lumo::Point2d(100, 100);
    a->correctPositions();
    EXPECT_EQ(c->position, lumo::Point2d(85, 115));
    EXPECT_EQ(d->position, lumo::Point2d(85, 95));
}

TEST_F(Connectables, TheActionConnectsOnceAndOnlyConnectablePieces)
{
    ConnectableItem *left = piece("left"), *middle = piece("middle");
    join();
    join();
    EXPECT_EQ(middle->connections.size(), 2u);
    EXPECT_EQ(left->parentDeltaX, 100);
    // A plain own item cannot connect: said once.
    EXPECT_EQ(w.logCount("The own item 'loner' is not a connectable item; nothing is connected."), 1);
    EXPECT_EQ(left->parentConnectableItem, middle);
    // A name that names nothing: the action says so each time it runs.
    w.clickAt(510, 510);
    w.clickAt(510, 510);
    EXPECT_EQ(w.logCount("ConnectToItem::execute() : Item doesn't exist!"), 2);
}
