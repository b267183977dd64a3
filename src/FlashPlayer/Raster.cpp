/*
 * Turns polygon edges into anti-aliased pixels or clip masks. Edges given to Coverage::line() are
 * clipped to the grid and leave signed amounts in its cells. A sweep turns the touched rows into
 * coverage, which Canvas::fill() blends through a Paint and fillMask() stores as bytes. Both drain
 * the accumulator, so one Coverage can serve shape after shape, but reset() must first size it to
 * a grid no larger than the target. Paint::make() must succeed before sample() is called, since it
 * resolves the colours and the inverse map.
 */
#include "FlashPlayer/Raster.h"

#include <algorithm>
#include <cmath>

namespace flash {

void Coverage::reset(int width, int height)
{
    m_W = std::max(0, width);
    m_H = std::max(0, height);
    // Two spare cells per row: an edge lying on x = W writes to cells W and W + 1, and neither may
    // spill into the next row.
    m_Acc.assign(static_cast<size_t>(m_W + 2) * m_H, 0.0f);
    m_Row.assign(static_cast<size_t>(m_W + 2), 0.0f);
    // The bounds start inside out, so the first edge's min and max set them and empty() holds
    // until then.
    m_MinX = m_W;
    m_MaxX = -1;
    m_MinY = m_H;
    m_MaxY = -1;
}

// Unchecked: callers must keep x in 0..W + 1 and y in 0..H - 1.
void Coverage::cell(int x, int y, float v)
{
    m_Acc[static_cast<size_t>(y) * (m_W + 2) + x] += v;
}

size_t Coverage::sweepWork(size_t perPixel) const
{
    // The columns can still be inside out when the rows are not: clippedLine() widens the rows
    // before the meter may refuse its first cells.
    if (empty() || m_MaxX < m_MinX) return 0;
    const size_t rows = static_cast<size_t>(m_MaxY - m_MinY + 1);
    const int from = std::max(0, m_MinX);
    // Spare cells are walked but never painted. With W = 10, columns 8..11, 3 rows and perPixel 5,
    // that is 4 cells and 2 pixels a row: 3 * (4 + 10) = 42.
    const size_t cells = static_cast<size_t>(std::max(0, std::min(m_MaxX, m_W + 1) - from + 1));
    const size_t pixels = static_cast<size_t>(std::max(0, std::min(m_MaxX, m_W - 1) - from + 1));
    return rows * (cells + pixels * perPixel);
}

void Coverage::clear()
{
    sweep([](int, int, int, const float*) {});
}

void Coverage::line(double x0, double y0, double x1, double y1)
{
    // Charged before any rejection, so horizontal and off-grid edges also cost work.
    if (m_Meter && !m_Meter->take(kEdgeWork)) return;
    if (m_W == 0 || m_H == 0 || y0 == y1) return;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // Rows outside the grid do not matter: cut the edge to 0 <= y <= H.
    const double lo = std::min(y0, y1), hi = std::max(y0, y1);
    if (hi <= 0 || lo >= m_H) return;
    // Captures the ends by reference, so x must be cut before y below; a second cut then works on
    // the already shortened edge, which lies on the same line.
    auto xAt = [&](double y) { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); };
    if (lo < 0) {
        if (y0 < 0) { x0 = xAt(0); y0 = 0; } else { x1 = xAt(0); y1 = 0; }
    }
    if (hi > m_H) {
        if (y0 > m_H) { x0 = xAt(m_H); y0 = m_H; } else { x1 = xAt(m_H); y1 = m_H; }
    }
    // Columns left of the grid still count for the pixels right of them:
    // their part of the edge is laid on x = 0 (and past the right side on x = W).
    double ts[4] = {0, 1, 0, 0};
    int n = 2;
    if (x0 != x1) {
        // Finds where the edge crosses x = 0 and x = W. With W = 10, the edge (-5, 0) to (15, 10)
        // is cut at t = 0.25 and 0.75, giving three pieces, the outer two lying wholly off the
        // grid.
        for (double bound : {0.0, static_cast<double>(m_W)}) {
            const double t = (bound - x0) / (x1 - x0);
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    // Moves the cuts in front of the end value 1, and puts them in order for an edge running right
    // to left, which meets x = W first.
    for (int i = 2; i < n; ++i)  // at most two cuts: a plain insertion
        for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
    // The ends are the ends themselves: for an edge spanning more than a
    // double holds, x1 - x0 is infinite and infinity times 0 is NaN.
    auto at = [](double from, double to, double t) { return t <= 0 ? from : t >= 1 ? to : from + (to - from) * t; };
    for (int i = 0; i + 1 < n; ++i) {
        const double ta = ts[i], tb = ts[i + 1];
        double ax = at(x0, x1, ta), ay = at(y0, y1, ta);
        double bx = at(x0, x1, tb), by = at(y0, y1, tb);
        // Clamping x but not y turns an outside piece into a vertical one of the same height, so
        // the row sums to its right stay correct.
        ax = std::min(std::max(ax, 0.0), static_cast<double>(m_W));
        bx = std::min(std::max(bx, 0.0), static_cast<double>(m_W));
        clippedLine(ax, ay, bx, by);
    }
}

void Coverage::clippedLine(double x0, double y0, double x1, double y1)
{
    // What is not a number would index the cells as INT_MIN: nothing is added.
    if (y0 == y1 || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // Rows are cut to the grid below; the columns are kept on it here.
    x0 = std::min(std::max(x0, 0.0), static_cast<double>(m_W));
    x1 = std::min(std::max(x1, 0.0), static_cast<double>(m_W));
    // Edges are walked downwards; dir keeps the original direction as the sign, so opposite sides
    // of a shape cancel in the row sum.
    float dir = 1.0f;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1.0f;
    }
    const double dxdy = (x1 - x0) / (y1 - y0);
    double x = x0;
    const int yStart = std::max(0, static_cast<int>(std::floor(y0)));
    const int yEnd = std::min(m_H, static_cast<int>(std::ceil(y1)));
    m_MinY = std::min(m_MinY, yStart);
    m_MaxY = std::max(m_MaxY, yEnd - 1);
    // In each row the cells written add up to d, the signed height of the edge there, so pixels
    // right of the edge see its full contribution.
    for (int y = yStart; y < yEnd; ++y) {
        const double dy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        // Rounding may step a hair outside the grid; the cells stay inside.
        const double xnext = std::min(std::max(x + dxdy * dy, 0.0), static_cast<double>(m_W));
        const float d = static_cast<float>(dy) * dir;
        double xa = std::min(x, xnext), xb = std::max(x, xnext);
        const double xaFloor = std::floor(xa);
        const int xai = static_cast<int>(xaFloor);
        const double xbCeil = std::ceil(xb);
        const int xbi = static_cast<int>(xbCeil);
        // A refusal here keeps the rows already added and drops the rest of the edge; the meter
        // then refuses later edges too.
        if (m_Meter && !m_Meter->take(static_cast<size_t>(xbi - xai) + 2)) return;
        m_MinX = std::min(m_MinX, xai);
        m_MaxX = std::max(m_MaxX, std::max(xbi, xai + 1));
        // Within one column the mean x splits d over two cells. From x = 2 to 2.5 over a full row,
        // xmf is 0.25: cell 2 gets 0.75 and cell 3 gets 0.25.
        if (xbi <= xai + 1) {
            const float xmf = static_cast<float>(0.5 * (x + xnext) - xaFloor);
            cell(xai, y, d - d * xmf);
            cell(xai + 1, y, d * xmf);
        } else {
            // Across several columns, a0 and am are the corner triangles in the first and last,
            // and s is the height gained per column. From x = 0.5 to 2.5 the cells get 0.0625,
            // 0.4375, 0.4375 and 0.0625, which sum to 1.
            const float s = static_cast<float>(1.0 / (xb - xa));
            const float xaf = static_cast<float>(xa - xaFloor);
            const float a0 = 0.5f * s * (1.0f - xaf) * (1.0f - xaf);
            const float xbf = static_cast<float>(xb - xbCeil + 1.0);
            const float am = 0.5f * s * xbf * xbf;
            cell(xai, y, d * a0);
            if (xbi == xai + 2) {
                cell(xai + 1, y, d * (1.0f - a0 - am));
            } else {
                const float a1 = s * (1.5f - xaf);
                cell(xai + 1, y, d * (a1 - a0));
                for (int xi = xai + 2; xi < xbi - 1; ++xi) cell(xi, y, d * s);
                const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
                cell(xbi - 1, y, d * (1.0f - a2 - am));
            }
            cell(xbi, y, d * am);
        }
        x = xnext;
    }
}

namespace {

uint8_t clamp8(double v)
{
    // Written as a negated test so that NaN also gives 0 instead of reaching the cast.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5);
}

uint32_t premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Mixing premultiplied colours keeps each channel at or below alpha if both inputs do; t = 256
// gives exactly b.
uint32_t lerpColor(uint32_t a, uint32_t b, int t)  // t 0..256
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>((ca * (256 - t) + cb * t) >> 8) << shift;
    }
    return out;
}

// Brings t into 0..1. For t = 1.25, spread 2 repeats to 0.25, spread 1 mirrors to 0.75, and other
// values clamp to 1.
double spreadT(double t, int spread)
{
    if (spread == 2) return t - std::floor(t);
    if (spread == 1) {
        double m = std::fmod(std::fabs(t), 2.0);
        return m > 1 ? 2 - m : m;
    }
    return std::min(1.0, std::max(0.0, t));
}

int wrap(int v, int n)
{
    // The remainder takes the sign of v, so -1 with n = 4 gives -1 and is moved up to 3.
    int m = v % n;
    return m < 0 ? m + n : m;
}

uint32_t transformPixel(uint32_t p, const ColorTransform& cx)
{
    const uint32_t a = p >> 24;
    if (a == 0 && cx.add[3] <= 0) return 0;
    Rgba c;
    // The transform applies to plain colours, so alpha is divided out first: 64 at alpha 128
    // becomes 128. Zero alpha gives 0 rather than a division by zero.
    auto un = [a](uint32_t v) { return a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0; };
    c.r = static_cast<uint8_t>(un((p >> 16) & 0xFF));
    c.g = static_cast<uint8_t>(un((p >> 8) & 0xFF));
    c.b = static_cast<uint8_t>(un(p & 0xFF));
    c.a = static_cast<uint8_t>(a);
    return applyCxform(cx, c);
}

} // namespace

uint32_t applyCxform(const ColorTransform& cx, Rgba c)
{
    const uint8_t r = clamp8(c.r * cx.mul[0] + cx.add[0]);
    const uint8_t g = clamp8(c.g * cx.mul[1] + cx.add[1]);
    const uint8_t b = clamp8(c.b * cx.mul[2] + cx.add[2]);
    const uint8_t a = clamp8(c.a * cx.mul[3] + cx.add[3]);
    return premultiplied(r, g, b, a);
}

// False means there is nothing to paint. A bitmap paint only points at the movie's bitmap, so the
// movie must outlive it; gradients need at least one stop, in rising ratio order.
bool Paint::make(const FillStyle& style, const Movie& movie, const Matrix& toBuffer, const ColorTransform& cx,
                 Paint& out)
{
    out = Paint();
    out.cxform = cx;
    switch (style.kind) {
    case FillStyle::Solid:
        out.kind = Solid;
        out.color = applyCxform(cx, style.color);
        return (out.color >> 24) != 0;
    case FillStyle::Linear:
    case FillStyle::Radial: {
        out.kind = Gradient;
        out.radial = style.kind == FillStyle::Radial;
        out.focal = style.focal;
        out.spread = style.spread;
        if (!style.matrix.then(toBuffer).invert(out.inverse)) return false;
        const auto& stops = style.stops;
        std::vector<uint32_t> colors;
        // Stops are transformed before the table is built, so sampling a gradient costs no colour
        // transform per pixel.
        for (const auto& s : stops) colors.push_back(applyCxform(cx, s.color));
        for (int i = 0; i < 256; ++i) {
            // Finds the first stop at or past i. With stops at 0 and 200, i = 50 gives t = 64, a
            // quarter of the way. Two stops at ratio 100 make a hard step between entries 100 and
            // 101.
            size_t k = 0;
            while (k < stops.size() && stops[k].ratio < i) ++k;
            if (k == 0) out.lut[i] = colors.front();
            else if (k == stops.size()) out.lut[i] = colors.back();
            else {
                const int r0 = stops[k - 1].ratio, r1 = stops[k].ratio;
                const int t = r1 > r0 ? (i - r0) * 256 / (r1 - r0) : 256;
                out.lut[i] = lerpColor(colors[k - 1], colors[k], t);
            }
        }
        return true;
    }
    case FillStyle::Bitmap:
        out.kind = Bitmap;
        out.bitmap = movie.bitmap(style.bitmapId);
        out.repeat = style.repeat;
        out.smooth = style.smooth;
        out.transformed = !cx.identity();
        if (!out.bitmap || out.bitmap->pixels.empty()) return false;
        return style.matrix.then(toBuffer).invert(out.inverse);
    }
    return false;
}

uint32_t Paint::sample(double x, double y) const
{
    if (kind == Solid) return color;
    double u, v;
    inverse.apply(x, y, u, v);
    if (kind == Gradient) {
        double t;
        if (!radial) {
            // Gradient space runs from -16384 to 16384, so u = 0 is the middle of the table and u
            // = 8192 gives 0.75.
            t = (u + 16384.0) / 32768.0;
        } else if (focal == 0) {
            t = std::sqrt(u * u + v * v) / 16384.0;
        } else {
            // The circle's point on the ray from the focus through (u, v).
            const double px = u / 16384.0, py = v / 16384.0, fx = focal;
            const double dx = px - fx, dy = py;
            const double dd = dx * dx + dy * dy;
            if (dd < 1e-12) {
                t = 0;
            } else {
                const double fd = fx * dx;
                const double disc = fd * fd - dd * (fx * fx - 1);
                // Solves for s, how many times the focus-to-point step fits before the unit
                // circle; t is its inverse. With the focus at 0.5 and the point at 0.75, s = 2 and
                // t = 0.5.
                const double s = (-fd + std::sqrt(std::max(0.0, disc))) / dd;
                t = s > 1e-12 ? 1.0 / s : 1.0;
            }
        }
        if (!std::isfinite(t)) t = 0;
        return lut[static_cast<int>(spreadT(t, spread) * 255.0 + 0.5)];
    }
    const int w = bitmap->width, h = bitmap->height;
    auto texel = [&](int ix, int iy) -> uint32_t {
        if (repeat) {
            ix = wrap(ix, w);
            iy = wrap(iy, h);
        } else {
            ix = std::min(std::max(ix, 0), w - 1);
            iy = std::min(std::max(iy, 0), h - 1);
        }
        return bitmap->pixels[static_cast<size_t>(iy) * w + ix];
    };
    // Keeps the casts to int below, and the ix + 1 neighbour, within range; such points come out
    // transparent.
    if (!std::isfinite(u) || !std::isfinite(v) || std::fabs(u) > 1e9 || std::fabs(v) > 1e9) return 0;
    uint32_t p;
    if (!smooth) {
        p = texel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    } else {
        // Texel centres lie at halves: u = 2.5 reads texel 2 alone, while u = 3 mixes texels 2 and
        // 3 equally.
        const double fu = u - 0.5, fv = v - 0.5;
        const int ix = static_cast<int>(std::floor(fu)), iy = static_cast<int>(std::floor(fv));
        const int tx = static_cast<int>((fu - ix) * 256), ty = static_cast<int>((fv - iy) * 256);
        p = lerpColor(lerpColor(texel(ix, iy), texel(ix + 1, iy), tx),
                      lerpColor(texel(ix, iy + 1), texel(ix + 1, iy + 1), tx), ty);
    }
    return transformed ? transformPixel(p, cxform) : p;
}

void Canvas::fill(Coverage& coverage, const Paint& paint)
{
    const int w = width;
    coverage.sweep([&](int y, int x0, int x1, const float* cov) {
        uint32_t* row = &pixels[static_cast<size_t>(y) * w];
        const uint8_t* m = mask ? &(*mask)[static_cast<size_t>(y) * w] : nullptr;
        for (int x = x0; x < x1; ++x) {
            float c = cov[x - x0];
            if (m) c *= m[x] * (1.0f / 255.0f);
            // Below this the weight k would round to 0, so the paint is not sampled for nothing.
            if (c < 1.0f / 512.0f) continue;
            const uint32_t src = paint.sample(x + 0.5, y + 0.5);
            const uint32_t k = static_cast<uint32_t>(c * 255.0f + 0.5f);
            uint32_t s = src;
            if (k < 255) {
                s = 0;
                // Colour and alpha are scaled together, which keeps the source premultiplied:
                // opaque white at half coverage gives k = 128 and 128 in every channel.
                for (int shift = 0; shift < 32; shift += 8)
                    s |= ((((src >> shift) & 0xFF) * k + 127) / 255) << shift;
            }
            const uint32_t inv = 255 - (s >> 24);
            if (inv == 0) {
                row[x] = s;
                continue;
            }
            const uint32_t d = row[x];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Source over destination. That half-covered white over opaque black gives 128 in
                // colour and 128 + 127 = 255 in alpha. The limit of 255 stops a channel carrying
                // into its neighbour.
                const uint32_t v = ((s >> shift) & 0xFF) + ((((d >> shift) & 0xFF) * inv + 127) / 255);
                out |= std::min<uint32_t>(v, 255) << shift;
            }
            row[x] = out;
        }
    });
}

void fillMask(Coverage& coverage, std::vector<uint8_t>& mask, const std::vector<uint8_t>* outer, int width)
{
    coverage.sweep([&](int y, int x0, int x1, const float* cov) {
        uint8_t* row = &mask[static_cast<size_t>(y) * width];
        const uint8_t* o = outer ? &(*outer)[static_cast<size_t>(y) * width] : nullptr;
        for (int x = x0; x < x1; ++x) {
            float c = cov[x - x0];
            if (o) c *= o[x] * (1.0f / 255.0f);
            const uint8_t v = static_cast<uint8_t>(c * 255.0f + 0.5f);
            // Keeps the larger value instead of adding: two shapes covering a pixel by half leave
            // 128, not 255.
            if (v > row[x]) row[x] = v;
        }
    });
}

} // namespace flash
