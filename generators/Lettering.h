#ifndef TOOLS_LETTERING_H
#define TOOLS_LETTERING_H

// Stroke lettering and outline glows on pictures, shared by the demo's house
// and puzzle generators.
#include "Painting.h"
#include "StrokeText.h"

#include <memory>
#include <string>
#include <vector>

namespace painting {

// A line of stroke capitals as a shape, centred on cx with its cap top at y.
inline Distance text(const std::string& line, float cx, float y, float size, float weight = 0.12f)
{
    auto segs = std::make_shared<std::vector<stroketext::Segment>>(stroketext::layout(line, cx, y, size));
    float half = weight * size / 2;
    return [segs, half](float x, float yy) { return float(stroketext::distanceTo(*segs, x, yy)) - half; };
}

// Paints a line of text with a dark halo, only where it can reach.
inline void letter(Picture& p, const std::string& line, float cx, float y, float size, Colour colour, float halo = 0.5f)
{
    float w = float(stroketext::width(line, size)) / 2 + size * 0.4f;
    int x0 = int(cx - w), x1 = int(cx + w) + 1, y0 = int(y - size * 0.4f), y1 = int(y + size * 1.5f);
    Distance shape = text(line, cx, y, size);
    if (halo > 0)
        p.fillWithin(x0, y0, x1, y1, [shape, size](float x, float yy) { return shape(x, yy) - size * 0.08f; },
                     solid(rgb(0x0a0610, halo)));
    p.fillWithin(x0, y0, x1, y1, shape, solid(colour));
}

// A thin ring along the outline of a shape, for the glows drawn while the
// mouse is over a door or a drawer.
inline Picture outlineGlow(int w, int h, const Distance& shape)
{
    Picture p(w, h);
    p.fill(box(0, 0, float(w), float(h)), [shape](float x, float y) {
        float d = std::fabs(shape(x, y));
        return Colour{1.0f, 0.86f, 0.5f, 0.85f * std::exp(-d * d / 18.0f)};
    });
    return p;
}

} // namespace painting

#endif
