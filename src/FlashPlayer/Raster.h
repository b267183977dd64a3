#ifndef GLOAMERY_RASTER_H
#define GLOAMERY_RASTER_H

#include "FlashPlayer/SwfMovie.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flash {

// Work against a per-frame limit, in units of roughly a nanosecond: a cell
// or pixel touched, a path, edge or object visited. take() refuses work
// before it is done, so what is spent never passes the limit; once refused,
// the meter stays exhausted for the rest of the frame.
class WorkMeter {
public:
    explicit WorkMeter(size_t limit = SIZE_MAX) : m_Limit(limit) {}
    bool take(size_t units)
    {
        if (m_Exhausted || units > m_Limit - m_Spent) {
            m_Exhausted = true;
            return false;
        }
        m_Spent += units;
        return true;
    }
    bool exhausted() const { return m_Exhausted; }
    size_t spent() const { return m_Spent; }
    size_t limit() const { return m_Limit; }

private:
    size_t m_Limit;
    size_t m_Spent = 0;
    bool m_Exhausted = false;
};

// An edge's clipping and set-up, beyond the cells it touches.
constexpr size_t kEdgeWork = 8;

// Exact-area coverage of polygons over a w x h pixel grid: each edge adds its
// signed area to the cells it crosses, and a sweep along each row sums them.
// Regions bounded by consistently directed edges come out with coverage 1
// inside, 0 outside and the covered fraction on edge pixels (anti-aliased).
class Coverage {
public:
    void reset(int width, int height);
    // Every edge and every row of cells it touches is taken from the meter;
    // an edge the meter refuses is left out and the meter is exhausted.
    void setMeter(WorkMeter* meter) { m_Meter = meter; }
    void line(double x0, double y0, double x1, double y1);
    bool empty() const { return m_MinY > m_MaxY; }
    // The work of sweeping what is accumulated now: one unit a cell walked,
    // and perPixel more for each pixel handed on to be painted.
    size_t sweepWork(size_t perPixel) const;
    // Forgets what was accumulated without drawing it.
    void clear();
    // For each touched row: fn(y, xBegin, xEnd, coverage) with coverage[i]
    // for pixel xBegin + i, in 0..1. The accumulators are cleared.
    template <class Fn>
    void sweep(Fn fn);

    int width() const { return m_W; }
    int height() const { return m_H; }

private:
    void cell(int x, int y, float v);
    void clippedLine(double x0, double y0, double x1, double y1);

    int m_W = 0, m_H = 0;
    std::vector<float> m_Acc;  // (m_W + 2) per row
    std::vector<float> m_Row;
    int m_MinX = 0, m_MaxX = -1, m_MinY = 0, m_MaxY = -1;
    WorkMeter* m_Meter = nullptr;
};

template <class Fn>
void Coverage::sweep(Fn fn)
{
    const int stride = m_W + 2;
    // Cells up to m_MaxX were written; those past the last pixel only need clearing.
    const int lastCell = std::min(m_MaxX, stride - 1);
    if (m_MaxX >= m_W) m_MaxX = m_W - 1;
    if (m_MinX < 0) m_MinX = 0;
    for (int y = m_MinY; y <= m_MaxY; ++y) {
        float* acc = &m_Acc[static_cast<size_t>(y) * stride];
        float sum = 0;
        for (int x = m_MinX; x <= m_MaxX; ++x) {
            sum += acc[x];
            acc[x] = 0;
            const float a = sum < 0 ? -sum : sum;
            m_Row[x - m_MinX] = a > 1 ? 1 : a;
        }
        for (int x = std::max(m_MaxX + 1, m_MinX); x <= lastCell; ++x) acc[x] = 0;
        if (m_MaxX >= m_MinX) fn(y, m_MinX, m_MaxX + 1, m_Row.data());
    }
    m_MinX = m_W;
    m_MaxX = -1;
    m_MinY = m_H;
    m_MaxY = -1;
}

// What a fill paints with, resolved for one placement: premultiplied colours,
// and for gradients and bitmaps the map from buffer pixels to their space.
struct Paint {
    enum Kind { Solid, Gradient, Bitmap };
    Kind kind = Solid;
    uint32_t color = 0;
    Matrix inverse;
    uint32_t lut[256] = {};
    bool radial = false;
    double focal = 0;
    int spread = 0;
    const flash::Bitmap* bitmap = nullptr;
    bool repeat = false, smooth = false;
    ColorTransform cxform;
    bool transformed = false;  // bitmap pixels go through cxform

    // toBuffer maps the style's shape twips to buffer pixels.
    static bool make(const FillStyle& style, const Movie& movie, const Matrix& toBuffer, const ColorTransform& cx,
                     Paint& out);
    uint32_t sample(double x, double y) const;
    bool opaqueSolid() const { return kind == Solid && (color >> 24) == 255; }
};

uint32_t applyCxform(const ColorTransform& cx, Rgba c);  // premultiplied ARGB

// A premultiplied A8R8G8B8 picture with an optional coverage mask that limits
// every paint (clip layers).
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    const std::vector<uint8_t>* mask = nullptr;

    void fill(Coverage& coverage, const Paint& paint);
};

// Accumulates coverage into a mask (the union of what is drawn), limited by
// an outer mask when there is one.
void fillMask(Coverage& coverage, std::vector<uint8_t>& mask, const std::vector<uint8_t>* outer, int width);

} // namespace flash

#endif
