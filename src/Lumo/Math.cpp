#include "Lumo/Math.h"

namespace lumo {

int nextPowerOfTwo(int number)
{
    unsigned int v = static_cast<unsigned int>(number);
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    v++;
    return static_cast<int>(v);
}

float roundFloatToNearestInt(float number)
{
    return static_cast<float>(static_cast<int>(number));
}

} // namespace lumo
