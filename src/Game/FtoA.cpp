#include "Game/FtoA.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char* ftoa(float value, char* string, int decimals)
{
    long long i = static_cast<long long>(value);
    double f = static_cast<double>(value) - static_cast<double>(i);
    for (int d = 0; d < decimals; ++d) f *= 10.0;
    long long r = std::llround(std::fabs(f));
    long long unit = 1;
    for (int d = 0; d < decimals; ++d) unit *= 10;
    bool negative = value < 0.0f;
    if (r >= unit) {
        // The fraction rounded up to a whole unit: carry it into the integer part.
        i += negative ? -1 : 1;
        r = 0;
    }
    // The sign is written once, whether or not the integer part carries it.
    unsigned long long magnitude = static_cast<unsigned long long>(i < 0 ? -i : i);
    char* out = string;
    if (negative) *out++ = '-';
    out += std::sprintf(out, "%llu", magnitude);
    *out++ = '.';
    char digits[32];
    int n = std::sprintf(digits, "%lld", r);
    for (int z = n; z < decimals; ++z) *out++ = '0';
    std::memcpy(out, digits, static_cast<size_t>(n));
    out += n;
    *out = '\0';
    return string;
}
