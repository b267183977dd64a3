#ifndef TOOLS_PAINTING_H
#define TOOLS_PAINTING_H

// Painting with signed distances, shared by the demo's room generators.
// Every shape is a signed distance (negative inside, in pixels) filled with
// a paint; the distance gives one pixel of anti-aliasing at the edges.
#include "PictureFile.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace painting {

struct Colour {
    float r, g, b, a;
};

inline Colour rgb(int hex, float a = 1.0f)
{
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}

inline Colour lerp(Colour p, Colour q, float t)
{
    t = std::min(std::max(t, 0.0f), 1.0f);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

inline Colour shade(Colour c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

using Distance = std::function<float(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

// Deterministic value noise in 0..1, for grain and cloth.
inline float hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

inline float noise(float x, float y)
{
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float top = hash(xi, yi) + (hash(xi + 1, yi) - hash(xi, yi)) * fx;
    float bottom = hash(xi, yi + 1) + (hash(xi + 1, yi + 1) - hash(xi, yi + 1)) * fx;
    return top + (bottom - top) * fy;
}

inline float fbm(float x, float y)
{
    return 0.5f * noise(x, y) + 0.3f * noise(x * 2.1f, y * 2.1f) + 0.2f * noise(x * 4.3f, y * 4.3f);
}

// Shapes.
inline Distance box(float x0, float y0, float x1, float y1, float round = 0)
{
    return [=](float x, float y) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
        float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
        float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f) - round;
    };
}

inline Distance ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) {
        float k = std::hypot((x - cx) / rx, (y - cy) / ry);
        return (k - 1) * std::min(rx, ry);
    };
}

inline Distance cut(Distance a, Distance b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

inline Distance within(Distance a, Distance b)
{
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

inline Distance join(Distance a, Distance b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

inline Paint solid(Colour c)
{
    return [=](float, float) { return c; };
}

inline Paint vertical(Colour top, Colour bottom, float y0, float y1)
{
    return [=](float, float y) { return lerp(top, bottom, (y - y0) / (y1 - y0)); };
}

// Wood along x with grain streaks.
inline Paint wood(Colour base, float scale)
{
    return [=](float x, float y) {
        float grain = fbm(x * 0.02f * scale, y * 0.35f * scale);
        float streak = 0.5f + 0.5f * std::sin(y * 0.9f * scale + grain * 9.0f);
        return shade(base, 0.78f + 0.22f * grain + 0.1f * streak);
    };
}

class Picture {
public:
    Picture(int w, int h, Colour fill = {0, 0, 0, 0}) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    // Paints over what is there, with the shape's anti-aliased coverage.
    void fill(const Distance& shape, const Paint& paint, float opacity = 1.0f)
    {
        fillWithin(0, 0, width, height, shape, paint, opacity);
    }

    // The same, looking only at the pixels of the rectangle x0..x1, y0..y1
    // (for small shapes on large pictures: a shape is costly to evaluate).
    void fillWithin(int x0, int y0, int x1, int y1, const Distance& shape, const Paint& paint, float opacity = 1.0f)
    {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width), y1 = std::min(y1, height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float coverage = std::min(std::max(0.5f - shape(px, py), 0.0f), 1.0f) * opacity;
                if (coverage <= 0) continue;
                over(pixels[size_t(y) * width + x], paint(px, py), coverage);
            }
    }

    // Adds light: the colour weighted by its alpha, brightening what is there.
    void glow(float cx, float cy, float radius, Colour light)
    {
        for (int y = std::max(0, int(cy - radius)); y < std::min(height, int(cy + radius) + 1); ++y)
            for (int x = std::max(0, int(cx - radius)); x < std::min(width, int(cx + radius) + 1); ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
                if (d >= 1) continue;
                float k = light.a * (1 - d) * (1 - d);
                Colour& c = pixels[size_t(y) * width + x];
                c = {std::min(c.r + light.r * k, c.a), std::min(c.g + light.g * k, c.a), std::min(c.b + light.b * k, c.a), c.a};
            }
    }

    // Darkens toward the edges, the way lamplight falls off in a room.
    void vignette(float strength)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float dx = (x - width / 2.0f) / (width / 2.0f), dy = (y - height / 2.0f) / (height / 2.0f);
                float f = 1.0f - strength * std::min(1.0f, (dx * dx + dy * dy) * 0.6f);
                Colour& c = pixels[size_t(y) * width + x];
                c = {c.r * f, c.g * f, c.b * f, c.a};
            }
    }

    bool save(const std::string& path, const char* tool = "demo_world_media") const
    {
        bool jpeg = path.size() > 4 && path.substr(path.size() - 4) == ".jpg";
        auto byte = [](float v) { return static_cast<BYTE>(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255)); };
        return picturefile::write(path, width, height, jpeg ? FIF_JPEG : FIF_PNG, jpeg ? JPEG_QUALITYGOOD : 0,
                                  tool, [&](int x, int y) {
                                      const Colour& c = pixels[size_t(y) * width + x];
                                      // Stored straight (not premultiplied): divide the colour back out.
                                      float a = c.a > 0 ? c.a : 1;
                                      if (jpeg) return picturefile::Bytes{byte(c.r), byte(c.g), byte(c.b), 255};
                                      return picturefile::Bytes{byte(c.r / a), byte(c.g / a), byte(c.b / a), byte(c.a)};
                                  });
    }

    // Premultiplied colour of a pixel.
    const Colour& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    Colour& at(int x, int y) { return pixels[size_t(y) * width + x]; }

    int width, height;

private:
    // Premultiplied "over".
    static void over(Colour& d, Colour s, float coverage)
    {
        float a = s.a * coverage;
        d = {s.r * a + d.r * (1 - a), s.g * a + d.g * (1 - a), s.b * a + d.b * (1 - a), a + d.a * (1 - a)};
    }

    std::vector<Colour> pixels;
};

// The picture made to fit a w x h box, centred, its shape kept: shrunk by
// averaging the pixels each new pixel covers, never enlarged.
inline Picture fitted(const Picture& source, int w, int h)
{
    Picture p(w, h);
    float k = std::min({1.0f, float(w) / source.width, float(h) / source.height});
    float ox = (w - source.width * k) / 2, oy = (h - source.height * k) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The source rectangle under this pixel, in source pixels.
            float x0 = (x - ox) / k, x1 = (x + 1 - ox) / k, y0 = (y - oy) / k, y1 = (y + 1 - oy) / k;
            Colour sum{0, 0, 0, 0};
            float area = 0;
            for (int sy = std::max(0, int(std::floor(y0))); sy < std::min(source.height, int(std::ceil(y1))); ++sy)
                for (int sx = std::max(0, int(std::floor(x0))); sx < std::min(source.width, int(std::ceil(x1))); ++sx) {
                    float a = (std::min(x1, sx + 1.0f) - std::max(x0, float(sx))) *
                              (std::min(y1, sy + 1.0f) - std::max(y0, float(sy)));
                    if (a <= 0) continue;
                    const Colour& c = source.at(sx, sy);
                    sum = {sum.r + c.r * a, sum.g + c.g * a, sum.b + c.b * a, sum.a + c.a * a};
                    area += a;
                }
            float whole = (x1 - x0) * (y1 - y0);
            if (area > 0) p.at(x, y) = {sum.r / whole, sum.g / whole, sum.b / whole, sum.a / whole};
        }
    return p;
}

// A pool of light of the given colour, `size` square, whose opacity falls off
// from the centre; the world adds it to what lies below (blend type 3).
inline Picture lightPool(int size, Colour light, float strength)
{
    Picture p(size, size);
    float r = size / 2.0f;
    p.fill(box(0, 0, float(size), float(size)), [=](float x, float y) {
        float a = std::max(0.0f, 1 - std::hypot(x - r, y - r) / r);
        return Colour{light.r, light.g, light.b, strength * a * a};
    });
    return p;
}

} // namespace painting

#endif
