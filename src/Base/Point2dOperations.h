#ifndef GLOAMERY_POINT2DOPERATIONS_H
#define GLOAMERY_POINT2DOPERATIONS_H

#include "Lumo/PrimitiveTypes.h"

namespace gloamery {

lumo::Point2d p_add(lumo::Point2d a, lumo::Point2d b);
lumo::Point2d p_sub(lumo::Point2d a, lumo::Point2d b);
lumo::Point2d p_mul(lumo::Point2d a, float factor);
lumo::Point2d p_div(lumo::Point2d a, float divisor);
float p_length(lumo::Point2d a);
// Unit vector in the direction of a; the zero vector stays zero.
lumo::Point2d p_normalize(lumo::Point2d a);

} // namespace gloamery

#endif
