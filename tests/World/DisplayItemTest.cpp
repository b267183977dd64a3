// Rolling digits: the digit of each place, the strip easing towards it, and
// a world without the variable they show.
#include "World/WorldHarness.h"

#include "World/DisplayItem.h"
#include "World/Variable.h"

#include <climits>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

// Ten bands, 10 pixels high each: band k is grey 20 k + 10.
void writeStrip(const TempDir& dir)
{
    writePicture(dir.file("world/GRAPH/strip.png"), 10, 100, [](int, int y) {
        unsigned char v = static_cast<unsigned char>((y / 10) * 20 + 10);
        return Rgba{v, v, v, 255};
    });
}

class DisplayItems : public PuzzleItems<DisplayItem> {
protected:
    DisplayItems()
        : PuzzleItems([](const TempDir& dir) {
              ::system(("mkdir -p '" + dir.file("world/GRAPH") + "'").c_str());
              writeStrip(dir);
          })
    {
    }
    // Drawn passes of the displays alone, without presenting the picture.
    void draws(int n)
    {
        for (int i = 0; i < n; ++i)
            for (const char* name : {"tens", "units"}) piece(name)->draw(lumo::Point2d(0, 0));
    }
};

} // namespace

TEST_F(DisplayItems, EachPlaceShowsItsDigit)
{
    Variable* number = w.variable(DisplayItem::VariableName);
    const struct {
        int value;
        int tens, units, far;
    } cases[] = {{1234, 3, 4, 0}, {7, 0, 7, 0}, {-1234, 3, 4, 0}, {INT_MIN, 4, 8, 0}, {INT_MAX, 4, 7, 0}};
    for (const auto& c : cases) {
        number->value = c.value;
        EXPECT_EQ(piece("tens")->shownDigit(), c.tens) << c.value;
        EXPECT_EQ(piece("units")->shownDigit(), c.units) << c.value;
        EXPECT_EQ(piece("farDigit")->shownDigit(), c.far) << c.value;
    }
    EXPECT_EQ(piece("badDigit")->digit, 0);
    EXPECT_EQ(w.logCount("Item 'badDigit': digit -2 is no decimal place"), 1);
}

TEST_F(DisplayItems, TheStripRollsASixteenthOfTheWayEachDrawnPass)
{
    DisplayItem* tens = piece("tens");
    draws(200);
    EXPECT_NEAR(tens->subStart, 0.3f, 1e-4);
    // The tens band of 3 is drawn: grey 70 at the item's place, one band high.
    EXPECT_EQ(w.drawAndRead(5, 605), 0x464646u);
    EXPECT_NE(w.drawAndRead(5, 612), 0x464646u);

    w.variable(DisplayItem::VariableName)->value = 1244;
    draws(1);
    EXPECT_NEAR(tens->subStart, (0.3f * 15 + 0.4f) / 16, 1e-5);
    float last = tens->subStart;
    for (int i = 0; i < 200; ++i) {
        draws(1);
        EXPECT_GT(tens->subStart, last - 1e-7f);
        EXPECT_LE(tens->subStart, 0.4f + 1e-6f);
        last = tens->subStart;
    }
    EXPECT_NEAR(tens->subStart, 0.4f, 1e-4);
    // The picture itself is left whole for any other item that shows it.
    EXPECT_EQ(tens->getHeight(), 100);
}

TEST_F(DisplayItems, WithoutItsVariableADisplayDrawsNothingAndSaysSoOnce)
{
    w.world.variables.remove_if(
        [](const std::unique_ptr<Variable>& v) { return v->name == DisplayItem::VariableName; });
    draws(5);
    EXPECT_EQ(w.drawAndRead(5, 605), 0x000000u);
    EXPECT_EQ(w.logCount("Item 'tens': the world has no variable 'sc11mg1EnteredNumber' to show"), 1);
    EXPECT_EQ(piece("tens")->shownDigit(), -1);
}
