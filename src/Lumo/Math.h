#ifndef LUMO_MATH_H
#define LUMO_MATH_H

namespace lumo {

// Smallest power of two >= number, for 1..2^30; 0 gives 0.
int nextPowerOfTwo(int number);

// Truncates toward zero to an int, saturating at the ends of its range; NaN
// gives 0. Every number from world or settings data becomes an int this way:
// a plain conversion of a value out of range is undefined.
int SaturatedInt(double number);

// Truncates toward zero (the historical name is kept for callers).
float roundFloatToNearestInt(float number);

} // namespace lumo

#endif
