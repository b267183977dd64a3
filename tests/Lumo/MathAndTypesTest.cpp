/*
 * Checks small numeric building blocks at their edges: power-of-two sizes, float to int
 * conversion, alignment offsets, packed colours, and key numbers with their names. Where a test
 * uses a table, each row is an input with its expected result and does not depend on the other
 * rows.
 */
#include "Lumo/Keys.h"
#include "Lumo/Math.h"
#include "Lumo/PrimitiveTypes.h"

#include <climits>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

using namespace lumo;

TEST(Math, NextPowerOfTwo)
{
    // Powers of two map to themselves and 0 stays 0. The last row, 1 << 30, is the largest power
    // of two that a 32-bit int can hold.
    const struct { int in, out; } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {512, 512}, {513, 1024}, {1 << 30, 1 << 30},
    };
    for (const auto& c : cases) EXPECT_EQ(nextPowerOfTwo(c.in), c.out) << c.in;
}

TEST(Math, RoundFloatTruncatesTowardZero)
{
    // Despite the function's name the fraction is simply dropped, and the whole number comes back
    // as a float.
    EXPECT_EQ(roundFloatToNearestInt(2.7f), 2.0f);
    EXPECT_EQ(roundFloatToNearestInt(-2.7f), -2.0f);
    EXPECT_EQ(roundFloatToNearestInt(0.99f), 0.0f);
    EXPECT_EQ(roundFloatToNearestInt(-0.99f), 0.0f);
}

// Numbers from world and settings data of any size become ints without
// undefined behaviour: saturated at the ends, NaN as 0.
TEST(Math, SaturatedIntClampsWhatDoesNotFit)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int out;
    } cases[] = {{2.9, 2},          {-2.9, -2},        {1e38, INT_MAX},         {-1e38, INT_MIN}, {inf, INT_MAX},
                 {-inf, INT_MIN},   {std::nan(""), 0}, {2147483647.0, INT_MAX}, {2147483646.5, 2147483646},
                 {-2147483648.0, INT_MIN}, {-2147483648.9, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(lumo::SaturatedInt(c.in), c.out) << c.in;
    // The value saturates at 2147483647, which a float cannot hold exactly, so the returned float
    // is 2147483648.
    EXPECT_EQ(lumo::roundFloatToNearestInt(3e38f), 2147483648.0f);
    // Colour components far out of range saturate before their low 8 bits are kept.
    EXPECT_EQ(lumo::Color(1e38f, -1e38f, std::nanf(""), 0.5f).ToARGB(), 0x7FFF0000u);
}

TEST(PrimitiveTypes, AlignmentOffsets)
{
    const float W = 50, H = 30;
    // The offset is a share of the size: the centre of 50 x 30 is 25, 15. Numbers that name no
    // alignment, here 9, -1 and 1000, give 0, 0 as TopLeft does.
    const struct { int alignment; float x, y; } cases[] = {
        {DrawingAlignment::Center, 25, 15},      {DrawingAlignment::TopLeft, 0, 0},
        {DrawingAlignment::TopRight, 50, 0},     {DrawingAlignment::BotLeft, 0, 30},
        {DrawingAlignment::BotRight, 50, 30},    {DrawingAlignment::BottomMiddle, 25, 30},
        {DrawingAlignment::TopMiddle, 25, 0},    {DrawingAlignment::LeftMiddle, 0, 15},
        {DrawingAlignment::RightMiddle, 50, 15}, {9, 0, 0}, {-1, 0, 0}, {1000, 0, 0},
    };
    for (const auto& c : cases) {
        Point2d o = DrawingAlignment::Offset(c.alignment, W, H);
        EXPECT_EQ(o.X, c.x) << c.alignment;
        EXPECT_EQ(o.Y, c.y) << c.alignment;
    }
}

TEST(PrimitiveTypes, ColorPacksTruncatedArgb)
{
    // Alpha takes the top byte, followed by red, green and blue.
    EXPECT_EQ(Color(1, 1, 1, 1).ToARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(Color(0, 0, 0, 0).ToARGB(), 0u);
    // 0.5 * 255 = 127.5 truncates to 127 (0x7F).
    EXPECT_EQ(Color(0.5f, 0.0f, 1.0f, 0.5f).ToARGB(), 0x7F7F00FFu);
    EXPECT_EQ(Color().A, 0.0f);
}

TEST(Keys, ValuesAreSdlSymbolsAndNamesRoundTrip)
{
    EXPECT_EQ(Keys::Escape, 27);
    EXPECT_EQ(Keys::A, 97);
    EXPECT_EQ(Keys::Z, 122);
    EXPECT_EQ(Keys::NumPad_9, 265);
    EXPECT_EQ(Keys::F4, 285);
    EXPECT_EQ(Keys::F15, 296);
    EXPECT_EQ(Keys::LeftAlt, 308);
    EXPECT_EQ(Keys::Menu, 319);
    Keys::Key k;
    ASSERT_TRUE(Keys::FromName("Return", k));
    EXPECT_EQ(k, Keys::Return);
    ASSERT_TRUE(Keys::FromName("F12", k));
    EXPECT_EQ(k, 293);
    // The lookup is case-sensitive, and a miss is reported by the return value.
    EXPECT_FALSE(Keys::FromName("return", k));
    EXPECT_STREQ(Keys::Name(Keys::Space), "Space");
}
