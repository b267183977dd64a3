/*
 * Component-wise arithmetic on points passed and returned by value; normalizing divides a point by
 * its own length.
 */
#include "Base/Point2dOperations.h"

#include <cmath>

namespace gloamery {

lumo::Point2d p_add(lumo::Point2d a, lumo::Point2d b) { return lumo::Point2d(a.X + b.X, a.Y + b.Y); }

lumo::Point2d p_sub(lumo::Point2d a, lumo::Point2d b) { return lumo::Point2d(a.X - b.X, a.Y - b.Y); }

lumo::Point2d p_mul(lumo::Point2d a, float factor) { return lumo::Point2d(a.X * factor, a.Y * factor); }

lumo::Point2d p_div(lumo::Point2d a, float divisor)
{
    // p_normalize relies on this: a zero vector has length 0 and comes back as (0, 0), not NaN.
    if (divisor == 0.0f) return lumo::Point2d(0, 0);
    return lumo::Point2d(a.X / divisor, a.Y / divisor);
}

float p_length(lumo::Point2d a) { return std::sqrt(a.X * a.X + a.Y * a.Y); }

lumo::Point2d p_normalize(lumo::Point2d a) { return p_div(a, p_length(a)); }

} // namespace gloamery
