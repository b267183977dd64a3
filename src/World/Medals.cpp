/*
 * Tests the play statistics against the loaded thresholds and marks medals as won. check() picks
 * one rule by its number, the rule compares counters or times, and award() records each medal
 * index it is handed and passes it on for announcement. A rule may run again without harm to
 * medals already won, since award() ignores those. Two statistics change here: finishedHoScene()
 * shifts the finish times, and the rule for scenes without hints raises its own counter. The same
 * medal index also selects a picture position and text, and hovered() turns a point in the book
 * back into it.
 */
#include "World/Medals.h"

#include "Settings/MedalThresholds.h"
#include "World/HoScene.h"
#include "World/InventoryBar.h"
#include "World/Progress.h"
#include "World/Scene.h"

namespace gloamery {

namespace Medals {

namespace {

struct Medal {
    float x, y;
    const char* text;
};

// The position in this table is the medal number that the rules pass to award(), so rows cannot be
// reordered on their own. Each run of three is one column of the book from top to bottom: medal 4
// is the middle one of the second column, at (257, 232).
const Medal kMedals[Count] = {
    {165, 97, "Finished 1 minigame\nwithout skip"},
    {162, 232, "Finished 5 minigames\nwithout skip"},
    {151, 410, "Finished 10 minigames\nwithout skip"},
    {266, 93, "Found 2 hidden object\nitems in 5 seconds"},
    {257, 232, "Found 6 hidden object\nitems in 10 seconds"},
    {251, 410, "Found 10 hidden object\nitems in 15 seconds"},
    {362, 98, "Less than 10 hints used\nin whole chapter"},
    {356, 232, "Less than 5 hints used\nin whole chapter"},
    {351, 410, "Less than 3 hints used\nin whole chapter"},
    {462, 92, "Finished hidden object\nscene without hint used"},
    {456, 232, "Finished 5 hidden object\nscenes without hint used"},
    {457, 419, "All hidden eyes\ncollected"},
    {560, 96, "Finished whole chapter\nin less than 45 minutes"},
    {555, 232, "Finished whole chapter\nin less than 30 minutes"},
    {546, 410, "Finished whole chapter\nin less than 15 minutes"},
    {660, 93, "Finished 2 hidden object\nscenes in 5 minutes"},
    {656, 232, "Finished 3 hidden object\nscenes in 7 minutes"},
    {649, 410, "Finished 4 hidden object\nscenes in 10 minutes"},
    {761, 93, "Finished hidden object scene\nin less than 1 minute"},
    {755, 232, "Finished hidden object scene\nin less than 30 seconds"},
    {750, 410, "Finished hidden object scene\nin less than 15 seconds"},
};

// Thresholds are compared as the statistics they bound: times unsigned.
unsigned asUnsigned(int threshold) { return static_cast<unsigned>(threshold); }

// The levels are tested separately, so one call can win several medals: with levels 1, 5 and 10, a
// count of 5 gives medals 0 and 1.
void miniGames(Progress& p, const MedalThresholds& t, InventoryBar* inv)
{
    int count = 0;
    for (int i = 0; i < 12; ++i)
        if (p.finishedMinigame[i] && !p.minigameSkipped[i]) ++count;
    const int levels[3] = {t.finishedMinigames1, t.finishedMinigames2, t.finishedMinigames3};
    for (int k = 0; k < 3; ++k)
        if (count >= levels[k]) award(p, inv, k);
}

void quickFinds(Progress& p, const MedalThresholds& t, Scene* scene, InventoryBar* inv)
{
    HoScene* ho = scene ? scene->asHoScene() : nullptr;
    // Outside hidden-object mode the find times are not looked at, and no medal is given.
    if (!scene || !scene->hoMode || !ho) return;
    const int counts[3] = {t.hoItemsFoundNumber1, t.hoItemsFoundNumber2, t.hoItemsFoundNumber3};
    const int times[3] = {t.hoItemsFoundTime1, t.hoItemsFoundTime2, t.hoItemsFoundTime3};
    for (int k = 0; k < 3; ++k) {
        const int n = counts[k];
        // The count comes from the thresholds and becomes an index below. One outside 1 to 10
        // switches off its own medal and leaves the other two working.
        if (n < 1 || n > 10) continue;
        if (ho->timeSinceFound[n - 1] < asUnsigned(times[k])) award(p, inv, 3 + k);
    }
}

// With falling limits the bands do not overlap, so a call gives one medal at most. For limits 10,
// 5 and 3, using 4 hints wins medal 7 alone, and 3 hints wins medal 8 alone.
void chapterHints(Progress& p, const MedalThresholds& t, InventoryBar* inv)
{
    const int u = p.chapterHintUsage;
    if (t.chapterHintUsage2 < u && u <= t.chapterHintUsage1) award(p, inv, 6);
    if (t.chapterHintUsage3 < u && u <= t.chapterHintUsage2) award(p, inv, 7);
    if (u <= t.chapterHintUsage3) award(p, inv, 8);
}

// This rule changes the statistic it tests, so it must run once for each finished scene; a second
// call would count the same scene twice.
void sceneWithoutHints(Progress& p, Scene* scene, InventoryBar* inv)
{
    if (scene && scene->hintsUsed == 0) ++p.finishedHiddenObjectGamesWithoutHint;
    if (p.finishedHiddenObjectGamesWithoutHint == 1) award(p, inv, 9);
    if (p.finishedHiddenObjectGamesWithoutHint == 5) award(p, inv, 10);
}

// Upper limits are inclusive: with limits of 45, 30 and 15 minutes, exactly 30 minutes wins medal
// 13 and not 12.
void chapterTime(Progress& p, const MedalThresholds& t, InventoryBar* inv)
{
    const unsigned s = p.chapterTimeSpent;
    const unsigned t1 = asUnsigned(t.chapterTimeSpent1), t2 = asUnsigned(t.chapterTimeSpent2),
                   t3 = asUnsigned(t.chapterTimeSpent3);
    if (t2 < s && s <= t1) award(p, inv, 12);
    if (t3 < s && s <= t2) award(p, inv, 13);
    if (s <= t3) award(p, inv, 14);
}

// Entry n - 1 is the age of the n-th latest finish, so being under the limit means n scenes ended
// within that time. finishedHoScene() has to run first for the scene just ended to be entry 0.
void scenesInARow(Progress& p, const MedalThresholds& t, InventoryBar* inv)
{
    const int counts[3] = {t.hoScenesInRowNumber1, t.hoScenesInRowNumber2, t.hoScenesInRowNumber3};
    const int times[3] = {t.hoScenesInRowTime1, t.hoScenesInRowTime2, t.hoScenesInRowTime3};
    for (int k = 0; k < 3; ++k) {
        const int n = counts[k];
        // Four is as far back as finishedHoScene() keeps finish times.
        if (n < 1 || n > 4) continue;
        if (p.timeSinceHoFinished[n - 1] < asUnsigned(times[k])) award(p, inv, 15 + k);
    }
}

// Here the upper limits are exclusive, unlike in chapterTime(): with limits of 60, 30 and 15
// seconds, exactly 30 seconds wins medal 18 and not 19.
void sceneTime(Progress& p, const MedalThresholds& t, Scene* scene, InventoryBar* inv)
{
    const unsigned s = scene ? scene->timeSpent : 0;
    const unsigned t1 = asUnsigned(t.hoSceneFinishedIn1), t2 = asUnsigned(t.hoSceneFinishedIn2),
                   t3 = asUnsigned(t.hoSceneFinishedIn3);
    if (t2 <= s && s < t1) award(p, inv, 18);
    if (t3 <= s && s < t2) award(p, inv, 19);
    if (s < t3) award(p, inv, 20);
}

} // namespace

void award(Progress& progress, InventoryBar* inventory, int medal)
{
    // The range is tested before the array is read, so the order of these conditions matters.
    if (medal < 0 || medal >= Count || progress.achievements[medal]) return;
    progress.achievements[medal] = true;
    // Without a bar the medal is still won, just not announced.
    if (inventory) inventory->addAnotherAchievement(medal);
}

void check(int medalType, Progress& p, const MedalThresholds& t, Scene* scene, InventoryBar* inv)
{
    // What each medal type checks (type 1 is the first row); other types check nothing.
    using Check = void (*)(Progress&, const MedalThresholds&, Scene*, InventoryBar*);
    // Entry i serves type i + 1, so new rules go at the end. The wrappers give all rules one
    // signature and drop the arguments a rule does not need.
    static const Check checks[] = {
        [](Progress& p, const MedalThresholds& t, Scene*, InventoryBar* inv) { miniGames(p, t, inv); },
        [](Progress& p, const MedalThresholds& t, Scene* scene, InventoryBar* inv) { quickFinds(p, t, scene, inv); },
        [](Progress& p, const MedalThresholds& t, Scene*, InventoryBar* inv) { chapterHints(p, t, inv); },
        [](Progress& p, const MedalThresholds&, Scene* scene, InventoryBar* inv) { sceneWithoutHints(p, scene, inv); },
        [](Progress& p, const MedalThresholds& t, Scene*, InventoryBar* inv) { chapterTime(p, t, inv); },
        [](Progress& p, const MedalThresholds& t, Scene*, InventoryBar* inv) { scenesInARow(p, t, inv); },
        [](Progress& p, const MedalThresholds& t, Scene* scene, InventoryBar* inv) { sceneTime(p, t, scene, inv); },
        [](Progress& p, const MedalThresholds&, Scene*, InventoryBar* inv) {
            if (p.eyesFound >= 20) award(p, inv, 11);
        },
    };
    if (medalType >= 1 && medalType <= static_cast<int>(sizeof checks / sizeof checks[0]))
        checks[medalType - 1](p, t, scene, inv);
}

void finishedHoScene(Progress& p)
{
    // Goes from the oldest slot down so that no value is overwritten before it is moved: a, b, c,
    // d becomes 0, a, b, c.
    for (int i = 3; i >= 1; --i) p.timeSinceHoFinished[i] = p.timeSinceHoFinished[i - 1];
    p.timeSinceHoFinished[0] = 0;
}

lumo::Point2d picturePosition(int medal)
{
    if (medal < 0 || medal >= Count) return lumo::Point2d(0, 0);
    return lumo::Point2d(kMedals[medal].x, kMedals[medal].y);
}

const char* text(int medal) { return medal >= 0 && medal < Count ? kMedals[medal].text : ""; }

int hovered(int x, int y)
{
    // Lower bounds exclusive, upper bounds inclusive.
    static const int columns[7][2] = {{167, 244}, {267, 341}, {366, 442}, {465, 544},
                                      {567, 644}, {667, 744}, {767, 844}};
    static const int rows[3][2] = {{98, 175}, {240, 315}, {426, 503}};
    int c = -1, r = -1;
    for (int i = 0; i < 7; ++i)
        if (x > columns[i][0] && x <= columns[i][1]) c = i;
    for (int i = 0; i < 3; ++i)
        if (y > rows[i][0] && y <= rows[i][1]) r = i;
    // Matches the column order of kMedals: (270, 300) lies in column 1 and row 1, which gives
    // medal 4. Gaps between the pictures give -1.
    return c < 0 || r < 0 ? -1 : 3 * c + r;
}

} // namespace Medals

} // namespace gloamery
