// Travelling decorations: the cycle of waiting at the end, jumping to the
// start and gliding back, on the virtual clock; what the world leaves out or
// gives wrongly.
#include "World/WorldHarness.h"

#include "Lumo/Clock.h"
#include "World/MovableItem.h"

#include <gtest/gtest.h>

using namespace gloamery;

namespace {

using Movables = PuzzleItems<MovableItem>;

} // namespace

TEST_F(Movables, TravelWaitAndRepeatOnTheVirtualClock)
{
    MovableItem* m = piece("moth");
    EXPECT_EQ(m->scale, 0.5f);
    // Read: at the end, waiting.
    EXPECT_EQ(m->position, lumo::Point2d(100, 300));
    EXPECT_TRUE(m->waitActive);
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // Waits 500 ms (30 passes of 16.667 ms) at the end, then jumps to the start.
        double waitStarted = lumo::Clock::Ticks();
        int passes = 0;
        while (m->waitActive && passes < 100) {
            EXPECT_EQ(m->position, lumo::Point2d(100, 300));
            w.pass();
            ++passes;
        }
        EXPECT_GE(lumo::Clock::Ticks() - waitStarted, 500);
        EXPECT_LE(lumo::Clock::Ticks() - waitStarted, 520);
        EXPECT_EQ(m->position, lumo::Point2d(0, 300));
        // Glides 10 a pass; within one stride of the end it waits there again.
        for (int i = 1; i <= 9; ++i) {
            w.pass();
            EXPECT_EQ(m->position, lumo::Point2d(10.0f * i, 300)) << i;
            EXPECT_FALSE(m->waitActive) << i;
        }
        w.pass();
        EXPECT_EQ(m->position, lumo::Point2d(100, 300));
        EXPECT_TRUE(m->waitActive);
    }
}

TEST_F(Movables, DefaultsAndBadValues)
{
    MovableItem* noWait = piece("mothNoWait");
    MovableItem* still = piece("mothStill");
    MovableItem* plain = piece("mothDefault");
    EXPECT_EQ(plain->start, lumo::Point2d(512, 384));
    EXPECT_EQ(plain->position, lumo::Point2d(512, 384));
    EXPECT_EQ(plain->moveSpeed, 1.0f);
    // A speed that cannot bring it to its end, and a negative wait, are replaced.
    EXPECT_EQ(still->moveSpeed, 1.0f);
    EXPECT_EQ(w.logCount("Item 'mothStill': speed -3 does not move it; 1 is used."), 1);
    EXPECT_EQ(w.logCount("Item 'mothStill': waitTime -20 is negative; it does not wait."), 1);

    // Without waitTime it does not wait at first: it is at its end, so it
    // waits the default second there and starts over.
    EXPECT_FALSE(noWait->waitActive);
    w.pass();
    EXPECT_TRUE(noWait->waitActive);
    // A wait of no length: the first pass jumps to the start.
    EXPECT_EQ(still->position, lumo::Point2d(0, 340));
    w.passes(59);
    EXPECT_EQ(noWait->position, lumo::Point2d(100, 320));
    w.pass();
    EXPECT_EQ(noWait->position, lumo::Point2d(0, 320));
    EXPECT_EQ(still->position, lumo::Point2d(60, 340));
    w.passes(40);
    EXPECT_EQ(still->position, lumo::Point2d(100, 340));
    EXPECT_TRUE(still->waitActive);

    // At a very low frame rate a stride passes the end: it stops on it.
    w.session.animScale = 60;
    w.pass();
    EXPECT_EQ(still->position, lumo::Point2d(0, 340));
    w.pass();
    EXPECT_EQ(still->position, lumo::Point2d(60, 340));
    w.pass();
    EXPECT_EQ(still->position, lumo::Point2d(100, 340));
}

TEST_F(Movables, HiddenDecorationsStandStillAndClicksPassThem)
{
    MovableItem* m = piece("moth");
    m->hidden = true;
    w.passes(100);
    EXPECT_EQ(m->position, lumo::Point2d(100, 300));
    m->hidden = false;
    w.passes(40);
    EXPECT_FALSE(m->clicked);
    w.clickAt(m->position.X + 5, 305);
    EXPECT_FALSE(m->clicked);
}
