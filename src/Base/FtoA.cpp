#include "Base/FtoA.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace gloamery {

char* ftoa(float value, char* string, int decimals)
{
    // Not a number: written as zero, so that a file read back holds a number.
    double v = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    // The integer part stays a double: every float's integer part is exact
    // there, where a 64-bit integer would overflow beyond 9.2e18.
    double i = std::trunc(v);
    double f = v - i;
    for (int d = 0; d < decimals; ++d) f *= 10.0;
    long long r = std::llround(std::fabs(f));
    long long unit = 1;
    for (int d = 0; d < decimals; ++d) unit *= 10;
    bool negative = v < 0.0;
    if (r >= unit) {
        // The fraction rounded up to a whole unit: carry it into the integer part.
        i += negative ? -1.0 : 1.0;
        r = 0;
    }
    // The sign is written once, whether or not the integer part carries it.
    char* out = string;
    if (negative) *out++ = '-';
    out += std::sprintf(out, "%.0f", std::fabs(i));
    *out++ = '.';
    char digits[32];
    int n = std::sprintf(digits, "%lld", r);
    for (int z = n; z < decimals; ++z) *out++ = '0';
    std::memcpy(out, digits, static_cast<size_t>(n));
    out += n;
    *out = '\0';
    return string;
}

} // namespace gloamery
