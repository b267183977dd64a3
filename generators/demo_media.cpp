// Draws the demo world's pictures procedurally, so that anyone can change and
// rebuild them: demo_media OUTPUT_FOLDER
#include "PictureFile.h"
#include "StrokeText.h"

#include <FreeImage.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Computes each picture pixel by pixel from formulas and writes it to disk. Simple pictures hand a
// shader straight to save, which asks it for the colour at each pixel centre; painted ones first
// fill a Canvas, lay titles and shapes over it, and then go through saveCanvas into the same save.
// The layers depend on order, since a background pass overwrites the whole canvas and must run
// before anything is blended on top. Colours are doubles nominally from 0 to 1 that may stray
// outside that range while painting; they are clamped when converted to bytes. Randomness comes
// from a seeded hash, so the same seeds give the same pattern.
struct Rgba {
    double r, g, b, a;
};

using Shader = std::function<Rgba(double x, double y, int w, int h)>;

uint8_t channel(double v)
{
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return static_cast<uint8_t>(std::lround(v * 255));
}

// Writes a picture; the format follows the extension (.png keeps alpha).
bool save(const std::string& path, int w, int h, const Shader& shade)
{
    // The comparison is case-sensitive and anything but png or bmp is written as JPEG. A path
    // without a dot also ends there, because npos + 1 wraps to 0 and the whole path is taken as
    // the extension.
    std::string ext = path.substr(path.rfind('.') + 1);
    FREE_IMAGE_FORMAT fif = ext == "png" ? FIF_PNG : ext == "bmp" ? FIF_BMP : FIF_JPEG;
    return picturefile::write(path, w, h, fif, fif == FIF_JPEG ? JPEG_QUALITYSUPERB : 0, "demo_media",
                              [&](int x, int y) {
                                  // Shaders receive pixel centres, so x runs from 0.5 to w - 0.5.
                                  Rgba c = shade(x + 0.5, y + 0.5, w, h);
                                  return picturefile::Bytes{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
                              });
}

// The window icon: a pale crescent moon on white (white is the icon's
// transparent colour).
Rgba icon(double x, double y, int w, int h)
{
    // At 32 x 32 the disc has a radius of 13.44. A second circle of radius 10.75, shifted by 6.05
    // in x and 2.69 in y, cuts the crescent out of it, and the part it covers is painted dark
    // indigo.
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.42;
    double d1 = std::hypot(x - cx, y - cy);
    double d2 = std::hypot(x - cx - r * 0.45, y - cy - r * 0.2);
    if (d1 < r && d2 > r * 0.8) return {0.93, 0.83, 0.45, 1};
    if (d1 < r) return {0.17, 0.12, 0.30, 1};
    return {1, 1, 1, 1};
}

// ---------------------------------------------------------------------------
// Painted pictures: a float canvas, value noise for brush texture, and a
// small stroke alphabet for titles (no font files needed).

struct Canvas {
    int w, h;
    std::vector<Rgba> px;
    // The cast comes before the multiplication so that the pixel count is worked out in size_t,
    // not int. The canvas starts opaque black.
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, {0, 0, 0, 1}) {}
    // There is no range check here; the caller must keep x in 0..w-1 and y in 0..h-1.
    Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    // Paints colour c over pixel (x, y) with coverage a.
    void blend(int x, int y, Rgba c, double a)
    {
        // Pixels off the canvas are dropped, so callers such as title may loop over a box that
        // hangs over the edge.
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        if (a > 1) a = 1;
        Rgba& d = at(x, y);
        d.r += (c.r - d.r) * a;
        d.g += (c.g - d.g) * a;
        d.b += (c.b - d.b) * a;
        // Alpha moves toward opaque by the coverage and ignores c.a: 0.5 painted with coverage 0.5
        // becomes 0.75.
        d.a += (1 - d.a) * a;
    }
    void add(int x, int y, Rgba c, double a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        Rgba& d = at(x, y);
        d.r += c.r * a;
        d.g += c.g * a;
        d.b += c.b * a;
    }
    // Passes each pixel by reference, row by row, so f paints by assigning to its third argument.
    template <class F>
    void each(F f)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f(x, y, at(x, y));
    }
};

bool saveCanvas(const std::string& path, Canvas& c)
{
    // Truncation undoes the half-pixel offset that save adds: 3.5 reads column 3.
    return save(path, c.w, c.h, [&c](double x, double y, int, int) { return c.at(int(x), int(y)); });
}

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// An S-shaped ramp from 0 at e0 to 1 at e1, flat at both ends. The edges may be given in falling
// order to get a falling ramp: smooth(44, 42, x) is 1 up to 42, 0.5 at 43 and 0 from 44. They must
// differ, as their difference is the divisor.
double smooth(double e0, double e1, double x)
{
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// t is not clamped, so a value outside 0..1 extrapolates beyond a or b.
Rgba mix(Rgba a, Rgba b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }
Rgba scaled(Rgba a, double k) { return {a.r * k, a.g * k, a.b * k, a.a}; }

// Maps a lattice point and seed to a repeatable value from 0 to 1 inclusive. The arithmetic is
// unsigned because it relies on wrapping round, which would be undefined for int.
double hash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / double(0xFFFFFF);
}

double valueNoise(double x, double y, int seed)
{
    // floor, unlike a cast, rounds negative coordinates down too, which keeps fx and fy within
    // 0..1 on both sides of zero.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed);
    double c = hash(xi, yi + 1, seed), d = hash(xi + 1, yi + 1, seed);
    // Bilinear blend of the four corner values; with fx = fy = 1 the terms cancel to d, so
    // neighbouring cells meet without a seam.
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Sums octaves of noise, each half as strong and about twice as fine as the one before. Dividing
// by the summed weights (0.96875 for five octaves) keeps the result within 0..1, so thresholds
// mean the same for any octave count. octaves must be at least 1, or the division is 0 by 0.
double fbm(double x, double y, int seed, int octaves = 5)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 17);
        norm += amp;
        x *= 2.03;
        y *= 2.07;
        amp *= 0.5;
    }
    return sum / norm;
}

// Paints a title centred on cx with its cap top at y: a soft dark halo, then
// the letters in colour with a lighter core.
void title(Canvas& c, const std::string& text, double cx, double y, double size, Rgba colour, double weight = 0.11)
{
    const double width = stroketext::width(text, size) / size;
    const std::vector<stroketext::Segment> segs = stroketext::layout(text, cx, y, size);
    // At size 72 and the default weight, half a stroke is 3.96 pixels and the halo reaches 25.2.
    const double half = weight * size / 2, halo = size * 0.35;
    int x0 = static_cast<int>(cx - width * size / 2 - halo - 2), x1 = static_cast<int>(cx + width * size / 2 + halo + 2);
    int y0 = static_cast<int>(y - halo - 2), y1 = static_cast<int>(y + size * 1.1 + halo + 2);
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            double d = stroketext::distanceTo(segs, px + 0.5, py + 0.5);
            // At a distance of one halo this has dropped to exp(-4), about 0.018, so the edge of
            // the painted box does not show.
            double shadow = std::exp(-(d * d) / (halo * halo * 0.25));
            c.blend(px, py, {0.02, 0.01, 0.04, 1}, shadow * 0.55);
            // d is the distance to a stroke's centre line, so this gives a one-pixel soft edge:
            // with half at 3.96 the ink is solid up to 3.46 and gone at 4.46. It must follow the
            // shadow, which would otherwise darken the letters.
            double ink = clamp01(half + 0.5 - d);
            double core = clamp01(half * 0.45 + 0.5 - d);
            c.blend(px, py, colour, ink);
            c.blend(px, py, mix(colour, {1, 1, 0.92, 1}, 0.55), core * 0.6);
        }
}

// A twilight sky, hills, a manor on the hill and mist: the loading pictures.
struct Palette {
    Rgba top, middle, horizon, hills, ground, glow;
    // Moon centre in canvas pixels.
    double moonX, moonY;
    // landscape adds a different offset to this for each seeded layer, so clouds, ridges, stars
    // and mist do not repeat one another's pattern.
    int seed;
};

// x positions are fixed canvas pixels; only the height follows baseY, the line the walls stand on.
bool insideManor(double x, double y, double baseY)
{
    auto box = [&](double l, double t, double r, double b) { return x >= l && x <= r && y >= t && y <= b; };
    auto roof = [&](double l, double r, double b, double peak) {
        if (y > b || y < peak) return false;
        double half = (r - l) / 2, mid = (l + r) / 2;
        // The half-width grows linearly from nothing at the peak to the full eaves. For the hall's
        // roof, halfway down at baseY - 120, it is 60, covering x 350 to 470.
        return std::fabs(x - mid) <= half * (y - peak) / (b - peak);
    };
    const double b = baseY;
    return box(300, b - 90, 520, b) || roof(290, 530, b - 90, b - 150) ||    // hall
           box(360, b - 170, 384, b - 120) ||                                // chimney
           box(520, b - 160, 572, b) || roof(510, 582, b - 160, b - 250) ||  // tower
           box(240, b - 60, 300, b) || roof(232, 308, b - 60, b - 100);      // wing
}

bool insideWindow(double x, double y, double baseY)
{
    auto box = [&](double l, double t, double r, double bb) { return x >= l && x <= r && y >= t && y <= bb; };
    const double b = baseY;
    // Columns start at 318, 358, 398, 438 and 478. The upper row leaves out the middle one; the
    // lower row has just the first and the fourth.
    for (int i = 0; i < 5; ++i) {
        double l = 318 + i * 40;
        if (box(l, b - 70, l + 14, b - 44) && i != 2) return true;
        if (box(l, b - 34, l + 14, b - 12) && (i == 0 || i == 3)) return true;
    }
    return box(539, b - 136, 553, b - 108) || box(258, b - 42, 270, b - 24) || box(404, b - 40, 428, b);
}

// Works out each pixel from back to front in one pass: sky, clouds, moon, stars, hills, manor,
// windows, mist, glow, then grain and vignette. It overwrites the whole canvas, so titles and the
// trough have to come afterwards.
void landscape(Canvas& c, const Palette& p)
{
    const double W = c.w, H = c.h;
    const double horizon = H * 0.64;
    c.each([&](int x, int y, Rgba& out) {
        double fx = x + 0.5, fy = y + 0.5;
        double t = fy / horizon;
        // t is 0 at the top and 1 at the horizon. Both ramps give the middle colour at t = 0.55,
        // so they join smoothly.
        Rgba sky = t < 0.55 ? mix(p.top, p.middle, smooth(0, 0.55, t)) : mix(p.middle, p.horizon, smooth(0.55, 1.0, t));
        // Brushed clouds: noise stretched along the horizon.
        double cloud = fbm(fx * 0.0045, fy * 0.018, p.seed);
        double band = smooth(0.5, 0.75, cloud) * (1 - smooth(0.7, 1.0, t)) * 0.55;
        sky = mix(sky, mix(p.middle, p.glow, 0.35 + 0.4 * t), band);
        // Moon and its glow.
        double dm = std::hypot(fx - p.moonX, fy - p.moonY);
        sky = mix(sky, p.glow, 0.5 * std::exp(-dm / 140.0));
        // A disc of radius 44 whose last two pixels fade out. The noise seed is constant, so the
        // mottling does not depend on the palette's seed.
        if (dm < 44) sky = mix(sky, {0.98, 0.95, 0.84, 1}, smooth(44, 42, dm) * (0.9 - 0.25 * fbm(fx * 0.08, fy * 0.08, 7)));
        // Stars, thinning toward the horizon.
        if (hash(x, y, p.seed + 99) > 0.9985 && t < 0.7) {
            // Brightness needs its own seed, because the hash that picked this pixel is above
            // 0.9985 for any star and would make them all equally bright.
            double twinkle = hash(x, y, p.seed + 7);
            sky = mix(sky, {1, 0.97, 0.88, 1}, (0.5 + 0.5 * twinkle) * (1 - t / 0.7));
        }
        // Far hills with haze, near hill, ground.
        double farRidge = horizon - 40 - 55 * fbm(fx * 0.004, 3.0, p.seed + 3, 4);
        // The bell-shaped term raises the ground by up to 70 pixels around x = 430, which is the
        // hill under the manor.
        double nearRidge = horizon + 10 - 70 * std::exp(-std::pow((fx - 430) / 260.0, 2)) - 20 * fbm(fx * 0.01, 5.0, p.seed + 4, 3);
        Rgba col = sky;
        if (fy > farRidge) col = mix(p.hills, p.horizon, 0.35 * (1 - smooth(farRidge, horizon + 60, fy)));
        if (fy > nearRidge) col = mix(p.ground, p.hills, 0.25 * fbm(fx * 0.02, fy * 0.05, p.seed + 5));
        if (insideManor(fx, fy, nearRidge < horizon - 40 ? horizon - 62 : horizon - 62)) col = scaled(p.ground, 0.8);
        // The base line has to match the one given to insideManor, or the windows shift against
        // the walls.
        if (insideWindow(fx, fy, horizon - 62)) col = mix({1.0, 0.78, 0.38, 1}, {1, 0.95, 0.7, 1}, fbm(fx * 0.3, fy * 0.3, 9));
        // Mist in the valley and a glow around lit windows.
        double mist = smooth(0.45, 0.8, fbm(fx * 0.006, fy * 0.03, p.seed + 11)) * std::exp(-std::pow((fy - horizon - 30) / 70.0, 2));
        col = mix(col, mix(p.horizon, {0.85, 0.85, 0.95, 1}, 0.3), mist * 0.45);
        // Dividing the x distance by 1.6 stretches the glow sideways into an ellipse about the
        // width of the house.
        double dw = std::hypot((fx - 420) / 1.6, fy - (horizon - 95));
        col.r += 0.10 * std::exp(-dw / 90.0);
        col.g += 0.06 * std::exp(-dw / 90.0);
        // Canvas grain and a vignette.
        double grain = (fbm(fx * 0.6, fy * 0.6, 31, 2) - 0.5) * 0.05;
        double v = std::hypot((fx - W / 2) / W, (fy - H / 2) / H);
        // The middle keeps its full brightness up to v = 0.3; a corner has v of about 0.71 and is
        // dimmed to about 0.46.
        double vignette = 1 - 0.55 * smooth(0.3, 0.75, v);
        out = {(col.r + grain) * vignette, (col.g + grain) * vignette, (col.b + grain) * vignette, 1};
    });
}

// The trough the loading bar fills: logical x 239..779, y 696..714.
void barTrough(Canvas& c)
{
    // Scales from the logical 1024 x 768 screen to the canvas; at that size both factors are 1.
    const double sx = c.w / 1024.0, sy = c.h / 768.0;
    // The loop reaches 10 logical pixels past the trough on each side to leave room for the rim.
    for (int y = static_cast<int>(686 * sy); y < static_cast<int>(724 * sy); ++y)
        for (int x = static_cast<int>(229 * sx); x < static_cast<int>(789 * sx); ++x) {
            double lx = (x + 0.5) / sx, ly = (y + 0.5) / sy;
            // Rounded rectangle distance.
            double qx = std::fabs(lx - 509) - 270, qy = std::fabs(ly - 705) - 9;
            // Signed distance, negative inside. The rectangle is the bar's own 540 x 18 area and
            // subtracting 9 grows it with round corners, so the shape spans x 230 to 788 and y 687
            // to 723.
            double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - 9;
            // A line centred 2 pixels inside the edge that fades out 1.6 pixels to either side.
            double border = clamp01(1 - std::fabs(outside + 2) / 1.6);
            double fill = clamp01(0.5 - outside);
            c.blend(x, y, {0.03, 0.02, 0.05, 1}, fill * 0.8);
            c.blend(x, y, {0.78, 0.6, 0.32, 1}, border * 0.9);
        }
}

// n must be from 1 to 5, as the index is not checked; loadingPicture calls it just for chapters
// other than 0.
const char* roman(int n)
{
    static const char* numerals[] = {"I", "II", "III", "IV", "V"};
    return numerals[n - 1];
}

bool loadingPicture(const std::string& path, const Palette& p, int chapter)
{
    Canvas c(1024, 768);
    landscape(c, p);
    const Rgba gold = {0.95, 0.78, 0.42, 1};
    if (chapter == 0) {
        title(c, "THE GLOAMERY", 512, 70, 72, gold);
        title(c, "OF DR. QUILLON", 512, 170, 34, {0.88, 0.82, 0.7, 1});
    } else {
        title(c, "THE GLOAMERY", 512, 60, 40, gold);
        title(c, std::string("CHAPTER ") + roman(chapter), 512, 130, 56, {0.9, 0.86, 0.76, 1});
    }
    // A chapter's screen ends on "Click anywhere to continue...", drawn where
    // this label would stand: only the start-up screen has it.
    if (chapter == 0) title(c, "LOADING", 512, 660, 18, {0.85, 0.78, 0.62, 1}, 0.14);
    barTrough(c);
    return saveCanvas(path, c);
}

// The main menu: the house under an evening sky with the game's title; the
// menu's buttons are items drawn over the lawn below the house.
bool menuPicture(const std::string& path, const Palette& p)
{
    Canvas c(1024, 768);
    landscape(c, p);
    title(c, "THE GLOAMERY", 512, 46, 64, {0.95, 0.78, 0.42, 1});
    title(c, "OF DR. QUILLON", 512, 134, 30, {0.88, 0.82, 0.7, 1});
    return saveCanvas(path, c);
}

// Publisher: a lantern glowing on dark green-black.
bool publisherLogo(const std::string& path)
{
    Canvas c(1024, 768);
    c.each([&](int x, int y, Rgba& out) {
        double fx = x + 0.5, fy = y + 0.5;
        double d = std::hypot(fx - 512, fy - 330);
        Rgba base = mix({0.07, 0.16, 0.15, 1}, {0.01, 0.03, 0.03, 1}, smooth(0, 520, d));
        double brush = (fbm(fx * 0.01, fy * 0.004, 41) - 0.5) * 0.06;
        double glow = std::exp(-d / 110.0);
        out = {base.r + brush + 0.9 * glow, base.g + brush + 0.62 * glow, base.b + brush + 0.25 * glow, 1};
    });
    // The lantern: a cap, a glass body with four panes and a ring.
    for (int y = 200; y < 470; ++y)
        for (int x = 420; x < 604; ++x) {
            double fx = x + 0.5, fy = y + 0.5;
            // The glass bulges: its half-width is 58 at y = 340 and narrows to about 49 at the top
            // and bottom.
            double half = 58 - 12 * std::pow((fy - 340) / 90.0, 2);
            bool body = fy > 262 && fy < 420 && std::fabs(fx - 512) < half;
            // The cap flares from a half-width of 24 at its top to 65.6 where it meets the glass.
            bool cap = fy > 236 && fy <= 262 && std::fabs(fx - 512) < 24 + (fy - 236) * 1.6;
            bool base = fy >= 420 && fy < 440 && std::fabs(fx - 512) < 54;
            double ring = std::fabs(std::hypot(fx - 512, fy - 222) - 14);
            if (cap || base) c.blend(x, y, {0.16, 0.12, 0.08, 1}, 1);
            if (ring < 3.2) c.blend(x, y, {0.2, 0.15, 0.1, 1}, clamp01(3.2 - ring));
            if (body) {
                // Two crossing bars, 3 pixels to each side of the centre lines, divide the glass
                // into the four panes.
                bool bar = std::fabs(fx - 512) < 3 || std::fabs(fy - 340) < 3;
                double flame = std::exp(-std::pow((fx - 512) / 14.0, 2) - std::pow((fy - 350) / 30.0, 2));
                Rgba glass = mix({0.98, 0.7, 0.3, 1}, {1, 0.96, 0.78, 1}, flame);
                c.blend(x, y, bar ? Rgba{0.16, 0.12, 0.08, 1} : glass, 1);
            }
        }
    title(c, "LANTERN PRESS", 512, 540, 46, {0.93, 0.85, 0.66, 1});
    return saveCanvas(path, c);
}

// Studio: a crescent moon over indigo.
bool studioLogo(const std::string& path)
{
    Canvas c(1024, 768);
    c.each([&](int x, int y, Rgba& out) {
        double fx = x + 0.5, fy = y + 0.5;
        double t = fy / 768.0;
        Rgba base = mix({0.05, 0.04, 0.14, 1}, {0.2, 0.1, 0.26, 1}, t);
        double brush = (fbm(fx * 0.004, fy * 0.012, 53) - 0.5) * 0.08;
        double dm = std::hypot(fx - 512, fy - 300);
        double glow = std::exp(-dm / 160.0) * 0.35;
        Rgba col = {base.r + brush + glow * 0.8, base.g + brush + glow * 0.7, base.b + brush + glow, 1};
        // The product keeps what is inside the large disc and outside a smaller one of radius
        // about 100, offset by 44 in x and -34 in y. Both ramps are narrow, which softens the
        // crescent's edges.
        double moon = smooth(120.5, 118.5, dm) * smooth(98, 101, std::hypot(fx - 556, fy - 266));
        col = mix(col, mix({0.95, 0.86, 0.55, 1}, {1, 0.97, 0.85, 1}, fbm(fx * 0.03, fy * 0.03, 5)), moon);
        if (hash(x, y, 77) > 0.9988) col = mix(col, {1, 1, 0.9, 1}, 0.8);
        out = col;
    });
    title(c, "HALVANE", 512, 480, 64, {0.95, 0.88, 0.62, 1});
    return saveCanvas(path, c);
}

// The loading bar: glowing amber, brighter along its top, with soft ends.
bool loadingBar(const std::string& path)
{
    // The size matches the 540 x 18 logical area that barTrough leaves for the bar.
    return save(path, 540, 18, [](double x, double y, int w, int h) {
        double t = y / h;
        double shine = std::exp(-std::pow((t - 0.3) / 0.18, 2));
        Rgba col = mix({0.75, 0.36, 0.08, 1}, {1.0, 0.78, 0.35, 1}, 0.5 + 0.5 * shine - 0.3 * t);
        double ripple = 0.06 * std::sin(x * 0.25) * (1 - t);
        // Opacity rises over 6 pixels at either end and, in the next line, over 2.5 pixels at top
        // and bottom; their product rounds off the corners.
        double ends = smooth(0, 6, x) * smooth(0, 6, w - x);
        double edge = smooth(0, 2.5, y) * smooth(0, 2.5, h - y);
        return Rgba{col.r + ripple, col.g + ripple, col.b, 0.95 * ends * edge};
    });
}

// The skip meter: a frame 247 x 49 with a window 233 x 36 at (7, 7), and
// the fill that shows through it.
bool skipMeterFull(const std::string& path)
{
    return save(path, 233, 36, [](double x, double y, int w, int h) {
        double t = y / h;
        Rgba col = mix({0.45, 0.95, 0.85, 1}, {0.05, 0.45, 0.45, 1}, t);
        // Noise below 0.7 adds nothing, so the lighter spots stay scattered.
        double bubbles = 0.12 * smooth(0.7, 0.8, fbm(x * 0.12, y * 0.12, 61));
        return Rgba{col.r + bubbles, col.g + bubbles, col.b + bubbles, 1};
    });
}

bool skipMeterEmpty(const std::string& path)
{
    return save(path, 247, 49, [](double x, double y, int w, int h) {
        double qx = std::fabs(x - w / 2.0) - (w / 2.0 - 3), qy = std::fabs(y - h / 2.0) - (h / 2.0 - 3);
        // Signed distance to the outer edge: a rectangle shrunk by 3 pixels and grown back by 3,
        // which rounds its corners.
        double outer = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - 3;
        // Centre (123.5, 25) with half-sizes 116.5 and 18 gives x 7 to 240 and y 7 to 43, the 233
        // x 36 that skipMeterFull fills. Change the two together.
        double wx = std::fabs(x - 123.5) - 116.5, wy = std::fabs(y - 25) - 18;
        double inner = std::max(wx, wy);  // < 0 inside the window
        // Covered by the frame means inside the outer edge and outside the window; multiplying the
        // two coverages softens both borders.
        double frame = clamp01(0.5 - outer) * clamp01(inner + 0.5);
        double bevel = 0.5 + 0.5 * std::cos((y / h) * 3.14159);
        Rgba bronze = mix({0.45, 0.3, 0.14, 1}, {0.95, 0.78, 0.45, 1}, bevel);
        double glass = clamp01(0.5 - inner) * 0.18;  // a faint sheen over the window
        if (frame > 0) return Rgba{bronze.r, bronze.g, bronze.b, frame};
        // Pixels beyond the rounded corners come here too, but inner is well above 0.5 there, so
        // glass is 0 and they stay transparent.
        return Rgba{0.8, 0.9, 1.0, glass * (1 - y / h)};
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_media OUTPUT_FOLDER\n");
        return 2;
    }
    std::string out = std::string(argv[1]) + "/";
    bool ok = true;
    // &= does not short-circuit, so a picture that fails does not stop the later ones; the failure
    // shows in the exit code, 1, while wrong usage gives 2.
    ok &= save(out + "GRAPH/GAME/icon.bmp", 32, 32, icon);
    ok &= publisherLogo(out + "GRAPH/GAME/splash.jpg");
    ok &= studioLogo(out + "GRAPH/GAME/halvane.jpg");
    // Entry 0 serves the start-up screen and entries 1 to 5 the chapter of the same number. The
    // values follow Palette's field order: six colours, the moon's x and y, the seed.
    const Palette palettes[6] = {
        {{0.06, 0.05, 0.17, 1}, {0.3, 0.17, 0.38, 1}, {0.96, 0.6, 0.34, 1}, {0.2, 0.12, 0.26, 1}, {0.06, 0.04, 0.09, 1}, {1, 0.8, 0.55, 1}, 860, 270, 1},
        {{0.08, 0.07, 0.2, 1}, {0.36, 0.2, 0.4, 1}, {0.98, 0.66, 0.4, 1}, {0.22, 0.13, 0.27, 1}, {0.07, 0.05, 0.1, 1}, {1, 0.84, 0.6, 1}, 160, 260, 2},
        {{0.03, 0.08, 0.12, 1}, {0.12, 0.3, 0.34, 1}, {0.62, 0.78, 0.7, 1}, {0.08, 0.18, 0.2, 1}, {0.03, 0.06, 0.07, 1}, {0.8, 0.95, 0.9, 1}, 850, 250, 3},
        {{0.05, 0.03, 0.1, 1}, {0.25, 0.12, 0.3, 1}, {0.6, 0.35, 0.55, 1}, {0.15, 0.07, 0.2, 1}, {0.05, 0.02, 0.07, 1}, {0.9, 0.7, 0.95, 1}, 880, 290, 4},
        {{0.02, 0.04, 0.12, 1}, {0.1, 0.18, 0.38, 1}, {0.5, 0.62, 0.85, 1}, {0.07, 0.1, 0.22, 1}, {0.02, 0.03, 0.08, 1}, {0.85, 0.9, 1, 1}, 150, 280, 5},
        {{0.2, 0.12, 0.3, 1}, {0.7, 0.4, 0.5, 1}, {1.0, 0.82, 0.6, 1}, {0.35, 0.22, 0.35, 1}, {0.12, 0.07, 0.12, 1}, {1, 0.9, 0.75, 1}, 880, 420, 6},
    };
    ok &= loadingPicture(out + "GRAPH/SCENES/loading.jpg", palettes[0], 0);
    for (int k = 1; k <= 5; ++k)
        ok &= loadingPicture(out + "GRAPH/SCENES/loading_chapter_" + std::to_string(k) + ".jpg", palettes[k], k);
    ok &= loadingBar(out + "GRAPH/SCENES/loading_bar.png");
    // The menu's sky is the opening's at a later hour; the moon stands east,
    // clear of the player's name that the game writes at the left.
    Palette menu = palettes[0];
    menu.moonX = 880;
    menu.moonY = 360;
    // A seed that no entry of palettes uses, so the menu gets its own clouds, ridges and stars.
    menu.seed = 8;
    ok &= menuPicture(out + "GRAPH/MENU/menu.jpg", menu);
    ok &= skipMeterFull(out + "GRAPH/GAME/skip_minigame_full.png");
    ok &= skipMeterEmpty(out + "GRAPH/GAME/skip_minigame_empty.png");
    return ok ? 0 : 1;
}
