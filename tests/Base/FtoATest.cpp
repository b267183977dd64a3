#include "Base/FtoA.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace gloamery;

TEST(FtoA, Table)
{
    const struct { float value; int decimals; const char* text; } cases[] = {
        {1.0f, 3, "1.000"},     {0.5f, 3, "0.500"},     {-0.25f, 3, "-0.250"},
        {0.9996f, 3, "1.000"},  {-1.5f, 3, "-1.500"},   {-0.9996f, 3, "-1.000"},
        {0.0f, 3, "0.000"},     {0.05f, 3, "0.050"},    {12.345f, 2, "12.35"},
        {-2.0f, 1, "-2.0"},     {0.001f, 3, "0.001"},   {1.9999f, 2, "2.00"},
        {-0.0004f, 3, "-0.000"}, {128.0f, 3, "128.000"},
        // Far beyond any volume: still the number, never an overflowed integer part.
        {1e20f, 1, "100000002004087734272.0"}, {-3e9f, 2, "-3000000000.00"},
        {3.4e38f, 1, "339999995214436424907732413799364296704.0"},
        // Not a number at all: written as zero, so a file read back holds a number.
        {std::nanf(""), 3, "0.000"}, {INFINITY, 3, "0.000"}, {-INFINITY, 2, "0.00"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        EXPECT_STREQ(ftoa(c.value, buffer, c.decimals), c.text) << c.value << " / " << c.decimals;
    }
}
