// The 21 medals by their rules, from configured thresholds: each rule at
// its threshold, one below and one above; the medal book's hover areas.
#include "World/Medals.h"

#include "Settings/MedalThresholds.h"
#include "World/HoScene.h"
#include "World/Inventory.h"
#include "World/Progress.h"
#include "World/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace gloamery;

namespace {

// The demo's thresholds, agreeing with the medal texts (times in ms).
MedalThresholds demoThresholds()
{
    // Tier 3 is the hardest of each group. Mini-game counts rise with the tier, while hint,
    // chapter time and scene time limits fall.
    MedalThresholds t;
    t.finishedMinigames1 = 1, t.finishedMinigames2 = 5, t.finishedMinigames3 = 10;
    t.hoItemsFoundNumber1 = 2, t.hoItemsFoundNumber2 = 6, t.hoItemsFoundNumber3 = 10;
    // Pairs with the counts above by tier: the 2nd latest find must be under 5 s old, the 6th
    // under 10 s, the 10th under 15 s.
    t.hoItemsFoundTime1 = 5000, t.hoItemsFoundTime2 = 10000, t.hoItemsFoundTime3 = 15000;
    t.chapterHintUsage1 = 9, t.chapterHintUsage2 = 4, t.chapterHintUsage3 = 2;
    t.chapterTimeSpent1 = 2700000, t.chapterTimeSpent2 = 1800000, t.chapterTimeSpent3 = 900000;
    t.hoScenesInRowNumber1 = 2, t.hoScenesInRowNumber2 = 3, t.hoScenesInRowNumber3 = 4;
    t.hoScenesInRowTime1 = 300000, t.hoScenesInRowTime2 = 420000, t.hoScenesInRowTime3 = 600000;
    t.hoSceneFinishedIn1 = 60000, t.hoSceneFinishedIn2 = 30000, t.hoSceneFinishedIn3 = 15000;
    return t;
}

// Walks the flags from 0 up, so the expected lists must be in ascending order to match.
std::vector<int> won(const Progress& p)
{
    std::vector<int> medals;
    for (int m = 0; m < Medals::Count; ++m)
        if (p.achievements[m]) medals.push_back(m);
    return medals;
}

std::vector<int> queued(const Inventory& inv)
{
    std::vector<int> medals;
    // Negative entries hold no medal and are skipped; the rest keep the order in which they were
    // queued.
    for (int m : inv.achievementsGainedList)
        if (m >= 0) medals.push_back(m);
    return medals;
}

// Medals::check writes to both progress and bar, so a test that needs a clean start must build a
// new one.
struct Fixture {
    Progress progress;
    MedalThresholds thresholds = demoThresholds();
    HoScene ho;
    Scene plain;
    Inventory bar;
};

} // namespace

TEST(Medals, EachRuleAtItsThresholdOneBelowAndOneAbove)
{
    struct Case {
        const char* what;
        int medalType;
        bool inHoScene;
        std::function<void(Fixture&)> set;
        std::vector<int> expected;
    };
    // The skipped games are the first of the finished ones, so minigames(5, 1) leaves four that
    // count and wins medal 0 but not 1.
    auto minigames = [](int finished, int skippedToo) {
        return [=](Fixture& f) {
            for (int i = 0; i < finished; ++i) f.progress.finishedMinigame[i] = true;
            for (int i = 0; i < skippedToo; ++i) f.progress.minigameSkipped[i] = true;
        };
    };
    // Entries count from zero: entry 1 is the 2nd find. The entries left alone keep their initial
    // age, which is too old to win.
    auto findAgo = [](int entry, unsigned ms) { return [=](Fixture& f) { f.ho.timeSinceFound[entry] = ms; }; };
    auto hints = [](int used) { return [=](Fixture& f) { f.progress.chapterHintUsage = used; }; };
    auto chapterTime = [](uint32_t ms) { return [=](Fixture& f) { f.progress.chapterTimeSpent = ms; }; };
    auto finishedAgo = [](int entry, unsigned ms) { return [=](Fixture& f) { f.progress.timeSinceHoFinished[entry] = ms; }; };
    auto sceneTime = [](uint32_t ms) { return [=](Fixture& f) { f.ho.timeSpent = ms; }; };
    auto eyes = [](int n) { return [=](Fixture& f) { f.progress.eyesFound = n; }; };
    // The limits differ at the edge: hints and chapter time still win when equal to theirs (900000
    // ms gives 14), but ages and scene times must be below theirs (15000 ms gives 19, not 20).
    // Mini-game tiers add up, so ten games give 0, 1 and 2, whereas hints, chapter time and scene
    // time give the best tier alone.
    const std::vector<Case> cases = {
        {"no mini-game", 1, false, minigames(0, 0), {}},
        {"1 mini-game", 1, false, minigames(1, 0), {0}},
        {"4 mini-games", 1, false, minigames(4, 0), {0}},
        {"5 mini-games", 1, false, minigames(5, 0), {0, 1}},
        {"10 mini-games", 1, false, minigames(10, 0), {0, 1, 2}},
        {"5 finished, 1 of them skipped", 1, false, minigames(5, 1), {0}},
        {"2nd find 4999 ms ago", 2, true, findAgo(1, 4999), {3}},
        {"2nd find 5000 ms ago", 2, true, findAgo(1, 5000), {}},
        {"6th find 9999 ms ago", 2, true, findAgo(5, 9999), {4}},
        {"10th find 14999 ms ago", 2, true, findAgo(9, 14999), {5}},
        {"quick finds outside a hidden-object scene", 2, false, findAgo(1, 0), {}},
        {"no hint", 3, false, hints(0), {8}},
        {"2 hints", 3, false, hints(2), {8}},
        {"3 hints", 3, false, hints(3), {7}},
        {"4 hints", 3, false, hints(4), {7}},
        {"5 hints", 3, false, hints(5), {6}},
        {"9 hints", 3, false, hints(9), {6}},
        {"10 hints", 3, false, hints(10), {}},
        {"chapter in 900 s", 5, false, chapterTime(900000), {14}},
        {"chapter in 900.001 s", 5, false, chapterTime(900001), {13}},
        {"chapter in 1800 s", 5, false, chapterTime(1800000), {13}},
        {"chapter in 1800.001 s", 5, false, chapterTime(1800001), {12}},
        {"chapter in 2700 s", 5, false, chapterTime(2700000), {12}},
        {"chapter in 2700.001 s", 5, false, chapterTime(2700001), {}},
        {"2nd scene finished 299.999 s ago", 6, false, finishedAgo(1, 299999), {15}},
        {"2nd scene finished 300 s ago", 6, false, finishedAgo(1, 300000), {}},
        {"3rd and 4th recent enough", 6, false,
         [](Fixture& f) {
             // Each is 1 ms inside its own limit, 420000 and 600000. Entry 1 is untouched, so 15
             // is not won: the tiers of this rule are judged separately.
             f.progress.timeSinceHoFinished[2] = 419999;
             f.progress.timeSinceHoFinished[3] = 599999;
         },
         {16, 17}},
        {"scene in 14.999 s", 7, true, sceneTime(14999), {20}},
        {"scene in 15 s", 7, true, sceneTime(15000), {19}},
        {"scene in 29.999 s", 7, true, sceneTime(29999), {19}},
        {"scene in 30 s", 7, true, sceneTime(30000), {18}},
        {"scene in 59.999 s", 7, true, sceneTime(59999), {18}},
        {"scene in 60 s", 7, true, sceneTime(60000), {}},
        {"19 eyes", 8, false, eyes(19), {}},
        {"20 eyes", 8, false, eyes(20), {11}},
        {"type 0", 0, false, eyes(25), {}},
        {"type 9", 9, false, eyes(25), {}},
        {"type -1", -1, false, hints(0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because a medal won in one case would stay set and spoil the
        // next.
        Fixture f;
        c.set(f);
        // The find rule depends on the kind of scene passed here: a find 0 ms old wins nothing
        // with the plain one.
        Medals::check(c.medalType, f.progress, f.thresholds, c.inHoScene ? &f.ho : &f.plain, &f.bar);
        EXPECT_EQ(won(f.progress), c.expected);
        EXPECT_EQ(queued(f.bar), c.expected) << "queued in index order";
    }
}

TEST(Medals, ScenesWithoutHintsCountAndWinAtTheFirstAndTheFifth)
{
    Fixture f;
    // Each call stands for one finished scene, so the number of calls matters as much as the state
    // set between them.
    auto check = [&] { Medals::check(4, f.progress, f.thresholds, &f.ho, &f.bar); };
    check();
    EXPECT_EQ(won(f.progress), std::vector<int>{9});
    f.ho.hintsUsed = 2;
    check();  // a scene with hints leaves the count
    EXPECT_EQ(f.progress.finishedHiddenObjectGamesWithoutHint, 1);
    f.ho.hintsUsed = 0;
    // The count goes from 1 to 4, one short of the second medal.
    for (int i = 0; i < 3; ++i) check();
    EXPECT_EQ(won(f.progress), std::vector<int>{9});
    check();
    EXPECT_EQ(f.progress.finishedHiddenObjectGamesWithoutHint, 5);
    EXPECT_EQ(won(f.progress), (std::vector<int>{9, 10}));
    check();
    EXPECT_EQ(queued(f.bar), (std::vector<int>{9, 10})) << "a sixth wins nothing more";
}

TEST(Medals, AMedalIsWonOnceAndQueuedOnce)
{
    Fixture f;
    f.progress.eyesFound = 20;
    // The eyes rule needs no scene, so null is passed.
    Medals::check(8, f.progress, f.thresholds, nullptr, &f.bar);
    Medals::check(8, f.progress, f.thresholds, nullptr, &f.bar);
    // Awarding directly skips the rule, yet a medal already won is still not queued again.
    Medals::award(f.progress, &f.bar, 11);
    EXPECT_EQ(queued(f.bar), std::vector<int>{11});
    // Out of range: nothing, and nothing read outside the arrays.
    Medals::award(f.progress, &f.bar, 21);
    // Valid indexes run from 0 to 20, so 21 and -1 are the nearest values outside.
    Medals::award(f.progress, &f.bar, -1);
    EXPECT_EQ(won(f.progress), std::vector<int>{11});
}

// Thresholds that are absurd are used as written, and the counts that index
// the histories fail their test outside 1 .. 10 and 1 .. 4.
TEST(Medals, AbsurdThresholdsNeverReadOutsideTheHistories)
{
    Fixture f;
    f.thresholds.hoItemsFoundNumber1 = 0, f.thresholds.hoItemsFoundNumber2 = 11, f.thresholds.hoItemsFoundNumber3 = -5;
    f.thresholds.hoScenesInRowNumber1 = 5, f.thresholds.hoScenesInRowNumber2 = 0, f.thresholds.hoScenesInRowNumber3 = 1000000;
    // Ages of zero would meet any positive time limit, so the counts alone must hold the medals
    // back.
    for (unsigned& t : f.ho.timeSinceFound) t = 0;
    for (unsigned& t : f.progress.timeSinceHoFinished) t = 0;
    Medals::check(2, f.progress, f.thresholds, &f.ho, &f.bar);
    Medals::check(6, f.progress, f.thresholds, &f.ho, &f.bar);
    EXPECT_TRUE(won(f.progress).empty());
    // A negative time limit compares as the huge unsigned number it is.
    f.thresholds.hoItemsFoundNumber1 = 1;
    f.thresholds.hoItemsFoundTime1 = -1;
    // As a 32-bit unsigned number -1 is 4294967295, so an age of 4000000000 is still below the
    // limit and medal 3 is won.
    f.ho.timeSinceFound[0] = 4000000000u;
    Medals::check(2, f.progress, f.thresholds, &f.ho, &f.bar);
    EXPECT_EQ(won(f.progress), std::vector<int>{3});
}

TEST(Medals, FinishedScenesShiftTheirTimes)
{
    Progress p;
    p.timeSinceHoFinished[0] = 7;
    // Moves each age one entry on and starts the newest at 0, so the 7 passes from entry 0 to
    // entry 1.
    Medals::finishedHoScene(p);
    EXPECT_EQ(p.timeSinceHoFinished[0], 0u);
    EXPECT_EQ(p.timeSinceHoFinished[1], 7u);
    // Far above the longest demo limit of 600000 ms, so an entry with no finished scene behind it
    // cannot win a medal.
    EXPECT_EQ(p.timeSinceHoFinished[3], 10000000u);
}

TEST(Medals, TheBooksHoverAreas)
{
    // A medal of -1 means none is hovered. Neighbouring points pin the edges: y 98 misses and 99
    // hits, so the top edge belongs to the area; x 244 hits and 245 misses on the right, and y 503
    // hits and 504 misses at the bottom.
    const struct { int x, y, medal; } cases[] = {
        {200, 120, 0},  {168, 98, -1}, {168, 99, 0},  {244, 175, 0}, {245, 120, -1}, {830, 120, 18},
        {900, 120, -1}, {500, 300, 10}, {600, 500, 14}, {800, 503, 20}, {800, 504, -1}, {300, 200, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Medals::hovered(c.x, c.y), c.medal) << c.x << "," << c.y;
    EXPECT_EQ(Medals::picturePosition(18).X, 761.0f);
    EXPECT_STREQ(Medals::text(11), "All hidden eyes\ncollected");
    // One past the last medal gives an empty text, not a null pointer.
    EXPECT_STREQ(Medals::text(21), "");
}
