/*
 * Checks float-to-text conversion with a fixed number of decimals against a table.
 */
#include "Game/FtoA.h"

#include <gtest/gtest.h>
#include <string>

TEST(FtoA, Table)
{
    // Rounding can carry into the whole part (0.9996 gives 1.000), and a negative value keeps its
    // sign even when its digits round to zero.
    const struct { float value; int decimals; const char* text; } cases[] = {
        {1.0f, 3, "1.000"},     {0.5f, 3, "0.500"},     {-0.25f, 3, "-0.250"},
        {0.9996f, 3, "1.000"},  {-1.5f, 3, "-1.500"},   {-0.9996f, 3, "-1.000"},
        {0.0f, 3, "0.000"},     {0.05f, 3, "0.050"},    {12.345f, 2, "12.35"},
        {-2.0f, 1, "-2.0"},     {0.001f, 3, "0.001"},   {1.9999f, 2, "2.00"},
        {-0.0004f, 3, "-0.000"}, {128.0f, 3, "128.000"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        EXPECT_STREQ(ftoa(c.value, buffer, c.decimals), c.text) << c.value << " / " << c.decimals;
    }
}
