// The labyrinth token: which moves the grid allows, where the token goes, the
// finish, and grids the world gives wrongly.
#include "World/WorldHarness.h"

#include "World/LabyrinthItem.h"

#include <climits>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

using Labyrinths = PuzzleItems<LabyrinthItem>;

} // namespace

TEST_F(Labyrinths, TheGridDecidesEachMove)
{
    // 3 x 3, walls at (2, 0) and (0, 1).
    const struct {
        // Each row places the token itself, so no row depends on the one before. In the last
        // three, the cells around (1, 2) within the grid are open, so the refusal comes from the
        // direction number and not from a wall.
        int x, y, direction;
        bool allowed;
        int toX, toY;
    } moves[] = {
        {0, 0, LabyrinthItem::Down, false, 0, 0},  {0, 0, LabyrinthItem::Right, true, 1, 0},
        {0, 0, LabyrinthItem::Left, false, 0, 0},  {0, 0, LabyrinthItem::Up, false, 0, 0},
        {1, 0, LabyrinthItem::Right, false, 1, 0}, {1, 0, LabyrinthItem::Down, true, 1, 1},
        {1, 1, LabyrinthItem::Left, false, 1, 1},  {1, 1, LabyrinthItem::Right, true, 2, 1},
        {2, 2, LabyrinthItem::Right, false, 2, 2}, {2, 2, LabyrinthItem::Down, false, 2, 2},
        {2, 1, LabyrinthItem::Up, false, 2, 1},    {1, 2, 0, false, 1, 2},
        {1, 2, 5, false, 1, 2},                    {1, 2, -1, false, 1, 2},
    };
    LabyrinthItem* m = piece("maze");
    for (const auto& c : moves) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") direction " << c.direction);
        m->posX = c.x;
        m->posY = c.y;
        m->position = lumo::Point2d(600, 300);
        m->moveLabyrinthItem(c.direction);
        EXPECT_EQ(m->posX, c.toX);
        EXPECT_EQ(m->posY, c.toY);
        // One cell is 40 pixels: a step right from (600, 300) ends at (640, 300), and a refused
        // move leaves the position untouched.
        lumo::Point2d moved(600.0f + 40 * (c.toX - c.x), 300.0f + 40 * (c.toY - c.y));
        EXPECT_EQ(m->position, moved);
    }
    // Each coordinate has to be checked against its own range. In a row by row index (-3, 1) would
    // become 1 * 3 - 3 = 0, the open cell (0, 0), although it lies outside the grid.
    const struct {
        int x, y;
        bool open;
    } cells[] = {{0, 0, true}, {2, 0, false}, {0, 1, false}, {2, 2, true}, {3, 0, false},     {-1, 0, false},
                 {0, 3, false}, {0, -1, false}, {INT_MAX, 0, false}, {0, INT_MIN, false}, {-3, 1, false}};
    for (const auto& c : cells) EXPECT_EQ(m->testMove(c.x, c.y), c.open) << c.x << ", " << c.y;
}

TEST_F(Labyrinths, TheButtonsWalkTheTokenToItsEnd)
{
    LabyrinthItem* m = piece("maze");
    EXPECT_FALSE(m->finished());
    w.clickAt(40, 710);  // down: a wall
    EXPECT_EQ(m->posY, 0);
    // The token goes through (1, 0) and (1, 1) to (1, 2), which is one cell right and two down,
    // hence 600 + 40 and 300 + 80 below.
    for (int x : {10, 40, 40}) w.clickAt(x, 710);  // right, down, down
    EXPECT_EQ(m->posX, 1);
    EXPECT_EQ(m->posY, 2);
    EXPECT_EQ(m->position, lumo::Point2d(640, 380));
    w.pass();
    EXPECT_TRUE(m->finished());
    EXPECT_EQ(w.value("mazeDone"), 1);
    // "Up" in capitals is no direction; a slot given another kind stays empty.
    w.clickAt(130, 710);
    EXPECT_EQ(m->posY, 2);
    // This step up succeeds from the same cell, so the click before it was refused for its
    // direction name and not for a wall.
    w.clickAt(100, 710);
    EXPECT_EQ(m->posY, 1);
    EXPECT_EQ(w.logCount("needs a labyrinth item, but 'tens' is an item of another kind"), 1);
    w.clickAt(160, 710);
    EXPECT_EQ(w.logCount("MoveThroughLabyrinth::execute() : Item doesn't exist!"), 1);
}

TEST_F(Labyrinths, BadGridsAreWallsAndSaySo)
{
    LabyrinthItem* noEnd = piece("mazeNoEnd");
    EXPECT_EQ(noEnd->endPosX, 3);
    EXPECT_EQ(noEnd->endPosY, 1);
    for (const char* name : {"mazeHuge", "mazeFlat", "mazeNegative"}) {
        SCOPED_TRACE(name);
        LabyrinthItem* m = piece(name);
        EXPECT_EQ(w.logCount(std::string("Item '") + name + "': a labyrinth of"), 1);
        // The scan starts at -1 to take in cells outside any grid. ASSERT stops at the first open
        // cell, where EXPECT could report up to 41 * 41 failures.
        for (int y = -1; y < 40; ++y)
            for (int x = -1; x < 40; ++x) ASSERT_FALSE(m->testMove(x, y)) << x << ", " << y;
        m->moveLabyrinthItem(LabyrinthItem::Right);
        EXPECT_EQ(m->posX, 0);
    }
    LabyrinthItem* noData = piece("mazeNoData");
    EXPECT_FALSE(noData->testMove(0, 0));
    EXPECT_EQ(w.logCount("Item 'mazeNoData' has no labyrinthData; every cell is a wall."), 1);
    LabyrinthItem* shorter = piece("mazeShort");
    EXPECT_TRUE(shorter->testMove(1, 0));
    // The data ends before this cell, and a cell without data counts as a wall, while the cells
    // that were given keep their value.
    EXPECT_FALSE(shorter->testMove(2, 0));
    EXPECT_EQ(w.logCount("Item 'mazeShort': labyrinthData gives 2 of its 3 cells"), 1);
    LabyrinthItem* edge = piece("mazeEdge");
    // At INT_MAX a step right has no int value to move to, so it must be refused without the
    // coordinate overflowing. The step left stays far outside the grid and is refused as well.
    edge->moveLabyrinthItem(LabyrinthItem::Right);
    edge->moveLabyrinthItem(LabyrinthItem::Left);
    EXPECT_EQ(edge->posX, INT_MAX);
}
