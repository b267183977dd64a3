#ifndef LUMO_TESTS_DEVICETESTHELPERS_H
#define LUMO_TESTS_DEVICETESTHELPERS_H

#include "Lumo/Device/RenderDevice.h"
#include "support/VideoDriver.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace lumo {
namespace test {

using Quad = std::array<Vertex, 4>;

// SDL's video on the dummy driver for a scope.
class DummyVideo : public VideoOnDriver {
public:
    DummyVideo() : VideoOnDriver("dummy") {}
};

inline Vertex V(float x, float y, float u, float v, uint32_t color = 0xFFFFFFFFu) {
    return Vertex{x, y, 0.5f, 1.0f, color, u, v};
}

// Top-left, top-right, bottom-right, bottom-left, as sprites send them.
inline Quad Rect(float x0, float y0, float x1, float y1, uint32_t color = 0xFFFFFFFFu, float u0 = 0.0f,
                 float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f) {
    return {V(x0, y0, u0, v0, color), V(x1, y0, u1, v0, color), V(x1, y1, u1, v1, color),
            V(x0, y1, u0, v1, color)};
}

// A w x h quad turned clockwise by `degrees` about (cx, cy), texture 0..1.
inline Quad Rotated(float cx, float cy, float w, float h, float degrees, uint32_t color = 0xFFFFFFFFu) {
    const double t = degrees * 3.14159265358979323846 / 180.0;
    const double ax = w / 2.0 * std::cos(t), ay = w / 2.0 * std::sin(t);
    const double bx = -h / 2.0 * std::sin(t), by = h / 2.0 * std::cos(t);
    auto at = [&](double x, double y, float u, float v) {
        return V(static_cast<float>(x), static_cast<float>(y), u, v, color);
    };
    return {at(cx - ax - bx, cy - ay - by, 0, 0), at(cx + ax - bx, cy + ay - by, 1, 0),
            at(cx + ax + bx, cy + ay + by, 1, 1), at(cx - ax + bx, cy - ay + by, 0, 1)};
}

// The same quad starting from another corner: the two triangles change, the
// covered area does not.
inline Quad StartAt(const Quad& q, int first) {
    return {q[first % 4], q[(first + 1) % 4], q[(first + 2) % 4], q[(first + 3) % 4]};
}

inline void Draw(RenderDevice& device, const Quad& q) { device.DrawQuad(q.data()); }

inline uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

inline int ChannelOf(uint32_t argb, int ch) { return static_cast<int>((argb >> (8 * ch)) & 0xFF); }

inline int MaxChannelDifference(uint32_t a, uint32_t b, int channels = 3) {
    int worst = 0;
    for (int ch = 0; ch < channels; ++ch)
        worst = std::max(worst, std::abs(ChannelOf(a, ch) - ChannelOf(b, ch)));
    return worst;
}

inline void Blending(RenderDevice& device, BlendFactor src, BlendFactor dest) {
    device.MutableStates().alphaBlend = true;
    device.MutableStates().srcBlend = src;
    device.MutableStates().destBlend = dest;
}

} // namespace test
} // namespace lumo

#endif
