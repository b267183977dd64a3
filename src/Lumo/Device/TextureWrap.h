#ifndef LUMO_TEXTUREWRAP_H
#define LUMO_TEXTUREWRAP_H

#include "Lumo/Device/RenderDevice.h"

namespace lumo {

// The stage's wrap flag: texture coordinates are interpolated the short way
// round, as if 0 and 1 were the same point. Moves the u and v of the second
// and third vertex by whole units so that each lies within half a unit of the
// first vertex's.
void WrapTriangleCoordinates(Vertex triangle[3]);

} // namespace lumo

#endif
