// Rotating pieces: the slowing turn and its settling, the speeds and angles a
// world may give, the turning action and the conditions on the piece.
#include "World/WorldHarness.h"

#include "World/RotatingItem.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

using RotatingItems = PuzzleItems<RotatingItem>;

} // namespace

TEST_F(RotatingItems, TurnsEverSlowerAndSettlesWithinHalfADegree)
{
    RotatingItem* d = piece("dial");
    EXPECT_EQ(d->angle, 0.0f);
    EXPECT_EQ(d->destinationAngle, 90.0f);
    w.pass();
    EXPECT_NEAR(d->angle, std::sqrt(90.0) / 20, 1e-5);
    float last = d->angle;
    float lastStep = last;
    int passes = 1;
    while (!d->reachedDestination && passes < 5000) {
        w.pass();
        ++passes;
        float step = d->angle - last;
        EXPECT_LE(step, lastStep + 1e-6f) << "pass " << passes;
        lastStep = step;
        last = d->angle;
    }
    ASSERT_TRUE(d->reachedDestination);
    EXPECT_LT(std::fabs(d->angle - 90.0f), 0.5f);
    // Settled: it stays, and the condition on it holds.
    w.passes(10);
    EXPECT_EQ(d->angle, last);
    EXPECT_EQ(w.value("dialSettled"), 1);
}

TEST_F(RotatingItems, SpeedsAndAnglesAreMadeSafe)
{
    EXPECT_EQ(piece("dialZero")->speedOfRotation, 20.0f);
    EXPECT_EQ(piece("dialBackwards")->speedOfRotation, 20.0f);
    EXPECT_EQ(w.logCount("Item 'dialBackwards': speedOfRotation -5 would turn it away"), 1);
    RotatingItem* far = piece("dialFar");
    EXPECT_LE(std::fabs(far->angle), 360.0f);
    EXPECT_LE(std::fabs(far->destinationAngle), 360.0f);
    EXPECT_EQ(w.logCount("Item 'dialFar': angle"), 1);
    EXPECT_EQ(w.logCount("Item 'dialFar': destinationAngle"), 1);
    RotatingItem* both = piece("dialBoth");
    EXPECT_EQ(both->angle, 30.0f);
    EXPECT_EQ(both->destinationAngle, 45.0f);  // read after the angle, so it wins

    // However fast or far, the angle stays a number.
    far->speedOfRotation = 1e-30f;
    for (float increase : {3e38f, 3e38f, -3e38f, 1e30f}) {
        far->turnBy(increase);
        w.passes(3);
        EXPECT_TRUE(std::isfinite(far->angle)) << increase;
        EXPECT_TRUE(std::isfinite(far->destinationAngle)) << increase;
    }
    // A turn too fast to settle by its own steps lands on the destination.
    RotatingItem* zero = piece("dialZero");
    zero->speedOfRotation = 1e-6f;
    zero->turnBy(50);
    w.passes(2);
    EXPECT_EQ(zero->angle, 50.0f);
    EXPECT_TRUE(zero->reachedDestination);
}

TEST_F(RotatingItems, TheTurningActionMovesTheDestinationByWholeDegrees)
{
    RotatingItem* d = piece("dial");
    w.clickAt(10, 10);  // -15.5: -15
    EXPECT_EQ(d->destinationAngle, 75.0f);
    EXPECT_FALSE(d->reachedDestination);
    w.clickAt(40, 10);  // 0.9: nothing
    EXPECT_EQ(d->destinationAngle, 75.0f);
    // A plain item in its slot is refused when the names are bound.
    EXPECT_EQ(w.logCount("actRotateItem of item 'wrongTurner' needs a rotating item, but 'turner' is an item of "
                         "another kind; left empty."),
              1);
    w.clickAt(70, 10);
    EXPECT_EQ(d->destinationAngle, 75.0f);
    EXPECT_EQ(piece("dialZero")->destinationAngle, 0.0f);
}

TEST_F(RotatingItems, ClicksCountOnlyWhereThePictureIsOpaque)
{
    w.clickAt(510, 110);  // the transparent corner of the picture
    EXPECT_EQ(w.value("dialClicks"), 0);
    w.clickAt(550, 150);
    EXPECT_EQ(w.value("dialClicks"), 1);
    w.pass();  // a click counts in its pass only
    EXPECT_EQ(w.value("dialClicks"), 1);
    // Hidden, it neither turns nor hears clicks.
    RotatingItem* d = piece("dial");
    d->hidden = true;
    float angle = d->angle;
    w.clickAt(550, 150);
    EXPECT_EQ(d->angle, angle);
    EXPECT_EQ(w.value("dialClicks"), 1);
}

TEST_F(RotatingItems, IsDrawnTurnedAboutItsCentre)
{
    RotatingItem* d = piece("dialZero");  // red, 100 x 100 at (600, 100)
    EXPECT_EQ(w.drawAndRead(605, 105), 0xFF0000u);
    EXPECT_NE(w.drawAndRead(650, 85), 0xFF0000u);
    d->angle = 45;
    EXPECT_NE(w.drawAndRead(605, 105), 0xFF0000u);
    EXPECT_EQ(w.drawAndRead(650, 85), 0xFF0000u);
    EXPECT_EQ(w.drawAndRead(650, 150), 0xFF0000u);
}
