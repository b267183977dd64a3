// Clock hands: the handle kept on its circle, the angle clockwise from
// twelve, dragging by the mouse, and centres and radii read wrongly.
#include "World/WorldHarness.h"

#include "World/ClockItem.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

const float kPi = 3.14159265f;

using Clocks = PuzzleItems<ClockItem>;

} // namespace

TEST_F(Clocks, TheHandleStaysOnItsCircleAndGivesTheAngle)
{
    ClockItem* hand = piece("hand");  // centre (250, 250), radius 100
    const struct {
        float x, y;
        float onX, onY, angle;
    } cases[] = {
        {250, 100, 250, 150, 0},          {400, 250, 350, 250, kPi / 2}, {250, 260, 250, 350, kPi},
        {200, 250, 150, 250, 3 * kPi / 2}, {150, 150, 179.29f, 179.29f, 7 * kPi / 4},
        {260, 240, 320.71f, 179.29f, kPi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        hand->position = lumo::Point2d(c.x, c.y);
        w.pass();
        EXPECT_NEAR(hand->position.X, c.onX, 0.01);
        EXPECT_NEAR(hand->position.Y, c.onY, 0.01);
        EXPECT_NEAR(hand->angle, c.angle, 1e-4);
    }
    // Left of the centre the angle lies past half a turn.
    for (float y : {160.0f, 250.0f, 340.0f}) {
        hand->position = lumo::Point2d(249.0f, y);
        w.pass();
        EXPECT_GT(hand->angle, kPi) << y;
        EXPECT_LT(hand->angle, 2 * kPi) << y;
    }
    // At the centre itself nothing changes.
    hand->position = lumo::Point2d(250, 250);
    float angle = hand->angle;
    w.pass();
    EXPECT_EQ(hand->position, lumo::Point2d(250, 250));
    EXPECT_EQ(hand->angle, angle);
}

TEST_F(Clocks, TheAngleIsAlwaysANumberOfOneTurn)
{
    ClockItem* hand = piece("hand");
    const float offsets[] = {1e-30f, -1e-30f, 1e-7f, 3e38f, -3e38f, 0.1f, 1e20f};
    for (float dx : offsets)
        for (float dy : offsets) {
            hand->position = lumo::Point2d(250 + dx, 250 + dy);
            hand->followHandle();
            EXPECT_TRUE(std::isfinite(hand->angle)) << dx << ", " << dy;
            EXPECT_GE(hand->angle, 0.0f);
            EXPECT_LE(hand->angle, 2 * kPi + 1e-5f);
            EXPECT_TRUE(std::isfinite(hand->position.X) && std::isfinite(hand->position.Y));
        }
}

TEST_F(Clocks, TheMouseDragsTheHandAroundAndTheAngleConditionReadsIt)
{
    ClockItem* hand = piece("hand");
    w.mouseAt(250, 150);  // over the handle (240..260, 140..160)
    w.leftHeld();
    w.pass();
    ASSERT_EQ(w.session.mouseDragged, hand);
    EXPECT_EQ(w.value("handAtThree"), 0);
    // The game moves the dragged item with the mouse before the scene's update.
    w.mouseAt(420, 260);
    hand->moveWithMouse();
    w.pass();
    EXPECT_NEAR(hand->position.X, 350, 0.01);
    EXPECT_NEAR(hand->position.Y, 250, 0.01);
    EXPECT_NEAR(hand->angle * 57.2957763671875f, 90, 0.01);
    w.pass();  // whichever item ran its actions first in the pass
    EXPECT_EQ(w.value("handAtThree"), 1);
}

TEST_F(Clocks, ACentreNeedsBothCoordinatesAndARadiusIsALength)
{
    EXPECT_EQ(piece("clockHalf")->center, lumo::Point2d(0, 0));
    EXPECT_EQ(w.logCount("Item 'clockHalf' needs both centerX and centerY"), 1);
    EXPECT_EQ(piece("clockNegative")->radius, 50);
    EXPECT_EQ(w.logCount("Item 'clockNegative': radius -50 is negative; 50 is used."), 1);
}

TEST_F(Clocks, TheHandIsDrawnTurnedAboutItsPivot)
{
    ClockItem* hand = piece("hand");  // a red square of 100: its pivot (26.9, 45.7) lies on the centre
    hand->angle = 0;
    EXPECT_EQ(w.drawAndRead(250, 250), 0xFF0000u);
    EXPECT_EQ(w.drawAndRead(225, 206), 0xFF0000u);  // the top-left corner of the unturned picture
    hand->angle = kPi / 4;
    EXPECT_NE(w.drawAndRead(225, 206), 0xFF0000u);
}
