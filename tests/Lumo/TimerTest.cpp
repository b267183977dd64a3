/*
 * Checks Timer against a virtual clock that moves only when told, so limits are tested to the
 * exact tick without waiting. The clock is shared by the whole process, so the fixture puts it at
 * 1000 before a case and returns to the real one afterwards.
 */
#include "Lumo/Clock.h"
#include "Lumo/Timer.h"

#include <gtest/gtest.h>

using namespace lumo;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::UseVirtual(16.0);
        Clock::SetVirtualTime(1000);
    }
    void TearDown() override { Clock::UseReal(); }
};

TEST_F(TimerTest, NewTimerMeasuresFromTickZero)
{
    Timer t;
    EXPECT_EQ(t.Time(), 1000u);
    EXPECT_FALSE(t.IsTimeUp());
}

TEST_F(TimerTest, PauseAndResumeDoNotCountThePausedSpan)
{
    Timer t;
    // Counting starts anew here, at tick 1000. The 1000 ticks before the pause and 1999 + 1 after
    // it make 3000; the 5000 in between are left out.
    t.SetInterval(3000);
    Clock::Advance(1000);
    t.Pause();
    uint32_t before = t.Time();
    Clock::Advance(5000);
    EXPECT_EQ(t.Time(), before);
    EXPECT_FALSE(t.IsTimeUp());
    t.Pause();  // a second pause changes nothing
    t.Resume();
    EXPECT_EQ(t.Time(), before);
    Clock::Advance(1999);
    EXPECT_FALSE(t.IsTimeUp());
    Clock::Advance(1);
    EXPECT_TRUE(t.IsTimeUp());
}

TEST_F(TimerTest, SetTimeLeft)
{
    Timer t;
    t.SetInterval(10000);
    t.SetTimeLeft(2000);
    EXPECT_EQ(t.Time(), 8000u);
    Clock::Advance(1999);
    EXPECT_FALSE(t.IsTimeUp());
    Clock::Advance(1);
    EXPECT_TRUE(t.IsTimeUp());
}

TEST_F(TimerTest, IntervalZeroIsNeverUp)
{
    Timer t;
    t.SetInterval(0);
    Clock::Advance(1000000);
    EXPECT_FALSE(t.IsTimeUp());
}

TEST_F(TimerTest, StopAndWrapAround)
{
    Timer t;
    t.Reset();
    t.Stop();
    EXPECT_EQ(t.Time(), 1000u);
    // Unsigned arithmetic keeps working across the 2^32 wrap.
    Clock::SetVirtualTime(4294967295.0 - 10);
    // Counting starts at 4294967285. When the clock reads 199, the difference modulo 2^32 is 210,
    // past the interval of 100.
    t.SetInterval(100);
    Clock::SetVirtualTime(4294967295.0 + 200);  // wraps to 199
    EXPECT_TRUE(t.IsTimeUp());
}

TEST_F(TimerTest, VirtualDelayAdvancesWithoutSleeping)
{
    uint32_t start = Clock::Ticks();
    Clock::Delay(2000);
    EXPECT_EQ(Clock::Ticks() - start, 2000u);
    // One step adds the 16 given to UseVirtual.
    Clock::Step();
    EXPECT_EQ(Clock::Ticks() - start, 2016u);
}
