/*
 * Drives a Fader by hand, one update at a time, and checks its alpha and its completion flags
 * after chosen steps. A fade moves alpha by fadeSpeed times the scale passed to update, and its
 * end is reported for a single update, so the tests look at the flags between updates.
 */
#include "Base/Fader.h"

#include <gtest/gtest.h>

using namespace gloamery;

namespace {

// The animScale every update of a fader is given.
class FaderTest : public ::testing::Test {
protected:
    double animScale = 1.0;
};

int stepsUntilFadedIn(Fader& f, int limit)
{
    for (int i = 1; i <= limit; ++i) {
        f.update(1.0);
        if (f.fadedIn()) return i;
    }
    // -1 lies below the lower bound the caller expects, so a fade that never ends fails there.
    return -1;
}

} // namespace

TEST_F(FaderTest, FullFadeCompletesOnePassAfterReachingTheEnd)
{
    Fader f;
    f.alpha = 0.0f;
    f.fadeIn();
    // 20 steps of 0.05 reach 1.0 (float steps may need one more); completion follows.
    int steps = stepsUntilFadedIn(f, 100);
    EXPECT_GE(steps, 21);
    EXPECT_LE(steps, 22);
    EXPECT_EQ(f.alpha, 1.0f);
    EXPECT_FALSE(f.inProgress());
    f.update(animScale);
    EXPECT_FALSE(f.fadedIn());  // reported for exactly one update
}

TEST_F(FaderTest, FadeInAtFullAlphaCompletesAtOnce)
{
    Fader f;
    f.fadeIn();
    f.update(animScale);
    EXPECT_TRUE(f.fadedIn());
    EXPECT_EQ(f.alpha, 1.0f);
}

TEST_F(FaderTest, FadeOutCancelsFadeInAndContinuesFromAlpha)
{
    Fader f;
    f.alpha = 0.5f;
    f.fadeIn();
    f.update(animScale);
    EXPECT_FLOAT_EQ(f.alpha, 0.55f);
    f.fadeOut();
    EXPECT_FALSE(f.fadingIn);
    f.update(animScale);
    EXPECT_FLOAT_EQ(f.alpha, 0.5f);
    int passes = 0;
    // The cap of 100 keeps a fade that never completes from hanging the test.
    while (!f.fadedOut() && passes < 100) { f.update(animScale); ++passes; }
    EXPECT_EQ(f.alpha, 0.0f);
    f.update(animScale);
    EXPECT_FALSE(f.fadedOut());
}

TEST_F(FaderTest, ZeroScaleDoesNotMoveAndScaleMultipliesSpeed)
{
    Fader f;
    f.alpha = 0.5f;
    f.fadeOut();
    animScale = 0.0;
    f.update(animScale);
    EXPECT_EQ(f.alpha, 0.5f);
    animScale = 2.0;
    f.update(animScale);
    // One update at double scale: 0.5 - 2 * 0.05 = 0.4.
    EXPECT_FLOAT_EQ(f.alpha, 0.4f);
    f.reset();
    EXPECT_EQ(f.alpha, 1.0f);
    EXPECT_FALSE(f.inProgress());
    EXPECT_FLOAT_EQ(f.fadeSpeed, 0.05f);
}
