/*
 * Number helpers for texture sizes and for conversions to int that stay defined for out-of-range
 * input.
 */
#include "Lumo/Math.h"

#include <climits>
#include <cmath>

namespace lumo {

int nextPowerOfTwo(int number)
{
    unsigned int v = static_cast<unsigned int>(number);
    // Copies the top set bit into all lower ones, then adds one: 5 becomes 4, then 7, then 8.
    // Subtracting first keeps 8 at 8.
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    v++;
    return static_cast<int>(v);
}

int SaturatedInt(double number)
{
    if (std::isnan(number)) return 0;
    if (number >= 2147483647.0) return INT_MAX;
    if (number <= -2147483648.0) return INT_MIN;
    return static_cast<int>(number);
}

float roundFloatToNearestInt(float number)
{
    return static_cast<float>(SaturatedInt(number));
}

} // namespace lumo
