/*
 * Shifts a triangle's texture coordinates in place, measured against vertex 0.
 */
#include "Lumo/Device/TextureWrap.h"

#include <cmath>

namespace lumo {

void WrapTriangleCoordinates(Vertex triangle[3]) {
    for (int i = 1; i < 3; ++i) {
        // With u 0.9 against 0.1, round(0.8) is 1, leaving -0.1.
        triangle[i].u -= std::round(triangle[i].u - triangle[0].u);
        triangle[i].v -= std::round(triangle[i].v - triangle[0].v);
    }
}

} // namespace lumo
