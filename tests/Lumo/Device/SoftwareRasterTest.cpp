// Which pixels a quad covers and which texels they show: pixel centres on
// integer coordinates, the top-left fill rule, texture addressing and
// filtering, rotation and viewport clipping.

#include "Lumo/Device/DeviceTestHelpers.h"

#include "Lumo/Device/SoftwareDevice.h"

#include <gtest/gtest.h>

#include <numeric>

namespace lumo {
namespace {

using namespace test;

constexpr uint32_t kInk = 0xFFFFFFFFu;

// Pixels written by one quad (additive, so overlaps would show) in a w x h frame.
std::vector<int> Coverage(int w, int h, const Quad& q) {
    SoftwareDevice device(w, h);
    device.Clear(0);
    Blending(device, BlendFactor::One, BlendFactor::One);
    Draw(device, q);
    std::vector<int> hits(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < hits.size(); ++i)
        hits[i] = ChannelOf(device.BackBuffer()[i], 0) != 0;
    return hits;
}

struct SpanCase {
    float from, to;
    int first, last;  // covered pixel range, inclusive; last < first when none
};

// The same table serves x and y, and both the axis-aligned and the general
// triangle path (the quad started from another corner).
TEST(SoftwareCoverage, PixelCentresOnIntegerCoordinates) {
    const SpanCase cases[] = {
        {-0.5f, 7.5f, 0, 7},   // the whole 8-pixel row, nothing more
        {0.5f, 3.5f, 1, 3},
        {1.0f, 3.0f, 1, 2},    // a centre on the left/top edge is in, on the right/bottom edge out
        {1.0f, 1.0f, 0, -1},   // empty
        {1.2f, 1.8f, 0, -1},   // misses every centre
        {1.2f, 2.2f, 2, 2},
        {-3.0f, 20.0f, 0, 7},  // clipped to the frame
        {2.99f, 3.01f, 3, 3},
        {2.999f, 3.001f, 0, -1},  // both ends snap to 3.0 at 1/256 pixel: empty
    };
    for (const SpanCase& c : cases) {
        for (int start = 0; start < 4; ++start) {
            for (bool vertical : {false, true}) {
                const Quad q = vertical ? Rect(-0.5f, c.from, 7.5f, c.to) : Rect(c.from, -0.5f, c.to, 7.5f);
                const std::vector<int> hits = Coverage(8, 8, StartAt(q, start));
                for (int i = 0; i < 8; ++i) {
                    const int pixel = vertical ? hits[i * 8 + 3] : hits[3 * 8 + i];
                    EXPECT_EQ(pixel, (i >= c.first && i <= c.last) ? 1 : 0)
                        << c.from << ".." << c.to << " pixel " << i << " start " << start << " vertical " << vertical;
                }
            }
        }
    }
}

// A quad from -0.5 to size - 0.5 shows every texel once, on the pixel of the
// same index, whatever the filter: texel centres land on pixel centres.
TEST(SoftwareCoverage, OneToOneTexelMapping) {
    const int w = 5, h = 3;
    std::vector<uint32_t> texels(w * h);
    for (int i = 0; i < w * h; ++i)
        texels[i] = 0xFF000000u | (0x111111u * static_cast<uint32_t>(i + 1));
    for (Filter filter : {Filter::Point, Filter::Linear}) {
        for (bool mirrored : {false, true}) {
            for (int start = 0; start < 4; ++start) {
                SoftwareDevice device(w + 2, h + 2);
                device.MutableStates().magFilter = device.MutableStates().minFilter = filter;
                auto tex = device.CreateTexture(w, h, texels.data());
                device.Clear(0);
                device.SetTexture(tex.get());
                // Mirrored: the left corners carry the right edge of the texture.
                const Quad q = mirrored ? Rect(w + 0.5f, 0.5f, 0.5f, h + 0.5f) : Rect(0.5f, 0.5f, w + 0.5f, h + 0.5f);
                Draw(device, StartAt(q, start));
                for (int y = 0; y < h + 2; ++y) {
                    for (int x = 0; x < w + 2; ++x) {
                        const bool inside = x >= 1 && x <= w && y >= 1 && y <= h;
                        const int column = mirrored ? w - x : x - 1;
                        const uint32_t expected = inside ? texels[(y - 1) * w + column] : 0;
                        EXPECT_EQ(Rgb(device.BackBuffer()[y * (w + 2) + x]), Rgb(expected))
                            << "filter " << int(filter) << " mirrored " << mirrored << " start " << start << " at "
                            << x << "," << y;
                    }
                }
            }
        }
    }
}

// Quads that share edges, drawn additively: every pixel of the union is
// covered exactly once, never twice and never left out.
TEST(SoftwareFillRule, AdjacentQuadsNeitherOverlapNorLeaveGaps) {
    const int size = 40;
    struct Layout {
        const char* name;
        std::vector<Quad> quads;
    };
    std::vector<Layout> layouts;
    {
        Layout grid{"grid of fractional cells", {}};
        const float xs[] = {1.3f, 5.0f, 9.77f, 14.5f, 20.0f, 27.26f};
        const float ys[] = {2.0f, 6.5f, 11.1f, 17.0f, 25.9f};
        for (int j = 0; j + 1 < 5; ++j)
            for (int i = 0; i + 1 < 6; ++i)
                grid.quads.push_back(Rect(xs[i], ys[j], xs[i + 1], ys[j + 1], kInk));
        layouts.push_back(grid);
    }
    {
        // Slices of a disc around a centre that is not on the pixel grid; each
        // slice is a quad whose last two corners coincide.
        Layout pie{"pie slices", {}};
        const double cx = 19.37, cy = 20.61, r = 17.0;
        const double angles[] = {0, 0.7, 1.3, 2.2, 2.9, 3.6, 4.4, 5.1, 5.8, 6.283185307179586};
        for (int i = 0; i + 1 < 10; ++i) {
            const Vertex c = V(static_cast<float>(cx), static_cast<float>(cy), 0, 0, kInk);
            const Vertex a = V(static_cast<float>(cx + r * std::cos(angles[i])),
                               static_cast<float>(cy + r * std::sin(angles[i])), 0, 0, kInk);
            const Vertex b = V(static_cast<float>(cx + r * std::cos(angles[i + 1])),
                               static_cast<float>(cy + r * std::sin(angles[i + 1])), 0, 0, kInk);
            pie.quads.push_back({c, a, b, b});
        }
        layouts.push_back(pie);
    }
    {
        // A rotated strip cut into pieces along its length.
        Layout strip{"rotated strip", {}};
        const Quad whole = Rotated(20.2f, 19.7f, 34.0f, 9.0f, 33.0f, kInk);
        for (int k = 0; k < 5; ++k) {
            auto lerp = [](const Vertex& p, const Vertex& q, float t) {
                return V(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, 0, 0, kInk);
            };
            const float t0 = k / 5.0f, t1 = (k + 1) / 5.0f;
            strip.quads.push_back({lerp(whole[0], whole[1], t0), lerp(whole[0], whole[1], t1),
                                   lerp(whole[3], whole[2], t1), lerp(whole[3], whole[2], t0)});
        }
        layouts.push_back(strip);
    }

    for (const Layout& layout : layouts) {
        // Each quad adds 1 in blue; the union must come out as 0 or 1 only,
        // and equal to the union of single-quad coverages.
        SoftwareDevice device(size, size);
        device.Clear(0);
        Blending(device, BlendFactor::One, BlendFactor::One);
        for (Quad q : layout.quads) {
            for (Vertex& v : q)
                v.color = 0xFF000001u;
            Draw(device, q);
        }
        std::vector<int> expectedUnion(size * size, 0);
        for (const Quad& q : layout.quads) {
            const std::vector<int> one = Coverage(size, size, q);
            for (int i = 0; i < size * size; ++i)
                expectedUnion[i] |= one[i];
        }
        int covered = 0;
        for (int i = 0; i < size * size; ++i) {
            const int count = ChannelOf(device.BackBuffer()[i], 0);
            ASSERT_LE(count, 1) << layout.name << ": pixel " << i % size << "," << i / size << " drawn twice";
            ASSERT_EQ(count, expectedUnion[i]) << layout.name;
            covered += count;
        }
        // No holes: every pixel whose centre lies well inside the union's outline is covered.
        EXPECT_GT(covered, 0) << layout.name;
        if (std::string(layout.name) == "grid of fractional cells") {
            // centres 2..27 across (left edge 1.3, right 27.26) and 2..25 down
            EXPECT_EQ(covered, 26 * 24);
        }
        if (std::string(layout.name) == "pie slices") {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (std::hypot(x - 19.37, y - 20.61) < 14.0) {
                        EXPECT_EQ(ChannelOf(device.BackBuffer()[y * size + x], 0), 1) << x << "," << y;
                    }
        }
    }
}

// Point-in-convex-quad in doubles, with the distance of the centre to the
// nearest edge, so that centres lying practically on an edge can be left out.
bool InsideQuad(const Quad& q, double px, double py, double& margin) {
    margin = 1e9;
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = q[i];
        const Vertex& b = q[(i + 1) % 4];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double cross = ex * (py - a.y) - ey * (px - a.x);
        const double dist = cross / std::hypot(ex, ey);
        margin = std::min(margin, std::fabs(dist));
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

// A rotated quad covers the centres inside it and samples the texel under
// each one (affine mapping back from the pixel to the texture).
TEST(SoftwareRotation, RotatedQuadCoversAndSamplesLikeTheGeometry) {
    const int tw = 8, th = 4;
    std::vector<uint32_t> texels(tw * th);
    for (int i = 0; i < tw * th; ++i)
        texels[i] = 0xFF000000u | (static_cast<uint32_t>(i * 7 + 3) << 8) | static_cast<uint32_t>(i);
    const float angles[] = {90.0f, 17.0f, 45.0f, 163.0f, -71.5f};
    for (float angle : angles) {
        SoftwareDevice device(64, 64);
        auto tex = device.CreateTexture(tw, th, texels.data());
        device.Clear(0xFFFF0000u);  // texels have no red
        device.SetTexture(tex.get());
        const float w = 41.0f, h = 19.0f, cx = 31.3f, cy = 32.6f;
        const Quad q = Rotated(cx, cy, w, h, angle);
        Draw(device, q);
        const double t = angle * 3.14159265358979323846 / 180.0;
        int checked = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                double margin;
                const bool inside = InsideQuad(q, x, y, margin);
                if (margin < 0.01)
                    continue;
                const uint32_t got = device.BackBuffer()[y * 64 + x];
                if (!inside) {
                    ASSERT_EQ(Rgb(got), 0xFF0000u) << angle << " outside at " << x << "," << y;
                    continue;
                }
                // Back to the quad's own frame: along its width (u) and height (v).
                const double dx = x - cx, dy = y - cy;
                const double u = (dx * std::cos(t) + dy * std::sin(t)) / w + 0.5;
                const double v = (-dx * std::sin(t) + dy * std::cos(t)) / h + 0.5;
                const double s = u * tw, tt = v * th;
                if (std::fabs(s - std::round(s)) < 0.01 || std::fabs(tt - std::round(tt)) < 0.01)
                    continue;  // on a texel boundary: either neighbour is right
                const int ti = std::clamp(static_cast<int>(std::floor(s)), 0, tw - 1);
                const int tj = std::clamp(static_cast<int>(std::floor(tt)), 0, th - 1);
                ASSERT_EQ(Rgb(got), Rgb(texels[tj * tw + ti])) << angle << " at " << x << "," << y;
                ++checked;
            }
        }
        EXPECT_GT(checked, 600) << angle;
    }
}

struct SamplingCase {
    Filter filter;
    AddressMode address;
    int expected[8];  // grey level of pixels 0..7
};

// A 2 x 1 texture, black then white, stretched over 8 pixels with u from 0
// to 2: the second half shows the addressed repeat.
TEST(SoftwareSampling, PointAndLinearWithEachAddressMode) {
    const SamplingCase cases[] = {
        {Filter::Point, AddressMode::Mirror, {0, 0, 255, 255, 255, 255, 0, 0}},
        {Filter::Point, AddressMode::Wrap, {0, 0, 255, 255, 0, 0, 255, 255}},
        {Filter::Point, AddressMode::Clamp, {0, 0, 255, 255, 255, 255, 255, 255}},
        // Linear: s - 0.5 = -0.25, 0.25, 0.75, ... between the neighbouring texels.
        {Filter::Linear, AddressMode::Mirror, {0, 64, 191, 255, 255, 191, 64, 0}},
        {Filter::Linear, AddressMode::Wrap, {64, 64, 191, 191, 64, 64, 191, 191}},
        {Filter::Linear, AddressMode::Clamp, {0, 64, 191, 255, 255, 255, 255, 255}},
    };
    const uint32_t texels[2] = {0xFF000000u, 0xFFFFFFFFu};
    for (const SamplingCase& c : cases) {
        for (int start = 0; start < 4; ++start) {
            SoftwareDevice device(8, 1);
            RenderStates& st = device.MutableStates();
            st.magFilter = st.minFilter = c.filter;
            st.addressU = c.address;
            st.addressV = AddressMode::Clamp;
            auto tex = device.CreateTexture(2, 1, texels);
            device.Clear(0xFF0000FFu);
            device.SetTexture(tex.get());
            Draw(device, StartAt(Rect(-0.5f, -0.5f, 7.5f, 0.5f, kInk, 0.0f, 0.0f, 2.0f, 1.0f), start));
            for (int x = 0; x < 8; ++x)
                EXPECT_NEAR(ChannelOf(device.BackBuffer()[x], 1), c.expected[x], 1)
                    << "filter " << int(c.filter) << " address " << int(c.address) << " start " << start
                    << " pixel " << x;
        }
    }
}

// Magnification and minification filters apply by the texel-to-pixel ratio.
TEST(SoftwareSampling, FilterFollowsMagnificationOrMinification) {
    const uint32_t texels[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
    struct Case {
        float width;        // the 4-texel row drawn this wide
        Filter mag, min;
        bool blended;       // whether some pixel mixes black and white
    } cases[] = {
        {8.0f, Filter::Linear, Filter::Point, true},
        {8.0f, Filter::Point, Filter::Linear, false},
        {3.0f, Filter::Linear, Filter::Point, false},
        {3.0f, Filter::Point, Filter::Linear, true},
    };
    for (const Case& c : cases) {
        SoftwareDevice device(8, 1);
        device.MutableStates().magFilter = c.mag;
        device.MutableStates().minFilter = c.min;
        auto tex = device.CreateTexture(4, 1, texels);
        device.Clear(0);
        device.SetTexture(tex.get());
        Draw(device, Rect(-0.5f, -0.5f, c.width - 0.5f, 0.5f));
        bool mixed = false;
        for (int x = 0; x < static_cast<int>(c.width); ++x) {
            const int g = ChannelOf(device.BackBuffer()[x], 1);
            mixed |= g != 0 && g != 255;
        }
        EXPECT_EQ(mixed, c.blended) << "width " << c.width << " mag " << int(c.mag) << " min " << int(c.min);
    }
}

// With the wrap flag texture coordinates take the short way round 0 / 1.
TEST(SoftwareSampling, WrapFlagInterpolatesAcrossTheSeam) {
    std::vector<uint32_t> texels(10);
    for (int i = 0; i < 10; ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 20);
    for (bool wrapFlag : {false, true}) {
        SoftwareDevice device(4, 1);
        device.MutableStates().textureWrap = wrapFlag;
        auto tex = device.CreateTexture(10, 1, texels.data());
        device.Clear(0);
        device.SetTexture(tex.get());
        Draw(device, Rect(-0.5f, -0.5f, 3.5f, 0.5f, kInk, 0.8f, 0.0f, 0.2f, 1.0f));
        // flag on: u runs 0.8 -> 1.2, texels 8 9 0 1; off: 0.8 -> 0.2, texels 7 5 4 2
        const int expected[2][4] = {{7, 5, 4, 2}, {8, 9, 0, 1}};
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ChannelOf(device.BackBuffer()[x], 0), expected[wrapFlag][x] * 20) << wrapFlag << " " << x;
    }
}

TEST(SoftwareViewport, ClipsQuadsAndClear) {
    for (int start = 0; start < 2; ++start) {
        SoftwareDevice device(8, 6);
        device.Clear(0xFF0000FFu);
        device.SetViewport(Viewport{2, 1, 4, 3});
        device.Clear(0xFF00FF00u);
        Blending(device, BlendFactor::One, BlendFactor::One);
        Draw(device, StartAt(Rotated(3.5f, 2.5f, 30.0f, 30.0f, start ? 10.0f : 0.0f, 0xFFFF0000u), start));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
                EXPECT_EQ(Rgb(device.BackBuffer()[y * 8 + x]), inside ? 0xFFFF00u : 0x0000FFu) << x << "," << y;
            }
        }
        // A viewport reaching past the frame is cut to it.
        device.SetViewport(Viewport{6, 4, 10, 10});
        device.Clear(0xFF000000u);
        EXPECT_EQ(Rgb(device.BackBuffer()[5 * 8 + 7]), 0u);
        EXPECT_EQ(Rgb(device.BackBuffer()[3 * 8 + 5]), 0xFFFF00u);
    }
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

using namespace test;

// Bad numbers from a script or a broken animation must not bring the
// rasteriser down or let it write outside the frame.
TEST(SoftwareRobustness, DegenerateAndHugeInputStaysInsideTheFrame) {
    const float nan = std::nanf("");
    const uint32_t texels[4] = {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu};
    SoftwareDevice device(16, 16);
    auto tex = device.CreateTexture(2, 2, texels);
    for (AddressMode mode : {AddressMode::Clamp, AddressMode::Wrap, AddressMode::Mirror}) {
        device.MutableStates().addressU = device.MutableStates().addressV = mode;
        for (Filter filter : {Filter::Point, Filter::Linear}) {
            device.MutableStates().magFilter = device.MutableStates().minFilter = filter;
            device.SetTexture(tex.get());
            device.Clear(0xFF000000u);
            Draw(device, Rect(nan, 0, 8, 8));                                  // not a number: nothing
            Draw(device, Rect(-1e30f, -1e30f, 1e30f, 1e30f));                  // far beyond: nothing
            Draw(device, Rect(0, 0, 8, 8, 0xFFFFFFFFu, nan, nan, nan, nan));   // no usable texture coordinates
            Draw(device, Rect(8, 8, 15, 15, 0xFFFFFFFFu, -3e9f, 1e12f, 5e11f, -7e10f));
            Quad sliver = {V(1, 1, 0, 0, 0xFFFF0000u), V(14.999f, 1.001f, 1e9f, 0, 0xFF00FF00u),
                           V(15, 1.002f, 0, 1e9f, 0xFF0000FFu), V(1, 1.0005f, 0, 0, 0xFFFFFFFFu)};
            Draw(device, sliver);
            Draw(device, StartAt(Rotated(8, 8, 40000.0f, 0.01f, 33.0f), 1));
            for (int i = 0; i < 16 * 16; ++i) {
                const uint32_t p = Rgb(device.BackBuffer()[i]);
                EXPECT_TRUE(p == 0 || p == 0x112233u || p == 0x445566u || p == 0x778899u || p == 0xAABBCCu ||
                            filter == Filter::Linear || i / 16 <= 2)
                    << std::hex << p << " at " << std::dec << i;
            }
        }
    }
}

} // namespace
} // namespace lumo
