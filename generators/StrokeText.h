/*
 * Turns text into straight segments and measures how far a point lies from them, so a painter can
 * ink letters at whatever size and pen thickness it likes. Each character maps to polylines in a
 * unit box; layout() scales and shifts them into one list of segments, centred with the help of
 * width(). The caller then measures each pixel against that list with distanceTo(). No state is
 * kept between calls, so one layout can serve a whole picture.
 */
#ifndef TOOLS_STROKETEXT_H
#define TOOLS_STROKETEXT_H

// Capital letters drawn as strokes, shared by the demo media generators, so
// that titles and labels need no font file.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace stroketext {

// Stroke letters in a box one unit tall (y down); each is polylines and an
// advance width.
struct Glyph {
    // The advance before the letter gap, in cap heights. Strokes may pass it slightly: the tail of
    // Q reaches 0.74 with an advance of 0.7.
    double width;
    std::vector<std::vector<std::pair<double, double>>> lines;
};

// Samples an elliptical arc at 25 points. Angles are in degrees, 0 at the right and 90 at the top,
// because y grows downward and the sine is subtracted; with a1 below a0 the arc runs clockwise.
inline std::vector<std::pair<double, double>> arc(double cx, double cy, double rx, double ry, double a0, double a1)
{
    std::vector<std::pair<double, double>> pts;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        double a = (a0 + (a1 - a0) * i / n) * 3.14159265358979 / 180;
        pts.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return pts;
}

// Since layout() links neighbouring points, a straight stroke ties the end of a to the start of b.
// In 'S' both arcs meet at (0.27, 0.5), so that stroke has practically no length.
inline std::vector<std::pair<double, double>> join(std::vector<std::pair<double, double>> a,
                                            const std::vector<std::pair<double, double>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Glyph glyph(char c)
{
    using L = std::vector<std::pair<double, double>>;
    switch (c) {
    case 'A': return {0.62, {L{{0, 1}, {0.31, 0}, {0.62, 1}}, L{{0.12, 0.62}, {0.5, 0.62}}}};
    case 'C': return {0.6, {arc(0.33, 0.5, 0.33, 0.5, 40, 320)}};
    case 'D': return {0.6, {join(L{{0.22, 1}, {0, 1}, {0, 0}, {0.22, 0}}, arc(0.22, 0.5, 0.36, 0.5, 90, -90))}};
    case 'E': return {0.5, {L{{0.5, 0}, {0, 0}, {0, 1}, {0.5, 1}}, L{{0, 0.5}, {0.4, 0.5}}}};
    case 'F': return {0.5, {L{{0.5, 0}, {0, 0}, {0, 1}}, L{{0, 0.5}, {0.4, 0.5}}}};
    case 'G': return {0.62, {join(arc(0.33, 0.5, 0.33, 0.5, 40, 340), L{{0.64, 0.56}, {0.38, 0.56}})}};
    case 'H': return {0.56, {L{{0, 0}, {0, 1}}, L{{0.56, 0}, {0.56, 1}}, L{{0, 0.5}, {0.56, 0.5}}}};
    case 'I': return {0.0, {L{{0, 0}, {0, 1}}}};
    case 'L': return {0.48, {L{{0, 0}, {0, 1}, {0.48, 1}}}};
    case 'M': return {0.72, {L{{0, 1}, {0, 0}, {0.36, 0.62}, {0.72, 0}, {0.72, 1}}}};
    case 'N': return {0.58, {L{{0, 1}, {0, 0}, {0.58, 1}, {0.58, 0}}}};
    case 'O': return {0.7, {arc(0.35, 0.5, 0.35, 0.5, 0, 360)}};
    case 'P': return {0.52, {join(L{{0, 1}, {0, 0}, {0.26, 0}}, join(arc(0.26, 0.27, 0.26, 0.27, 90, -90), L{{0, 0.54}}))}};
    case 'Q': return {0.7, {arc(0.35, 0.5, 0.35, 0.5, 0, 360), L{{0.42, 0.7}, {0.74, 1.06}}}};
    case 'R': return {0.56, {join(L{{0, 1}, {0, 0}, {0.26, 0}}, join(arc(0.26, 0.27, 0.26, 0.27, 90, -90), L{{0, 0.54}})),
                             L{{0.24, 0.54}, {0.56, 1}}}};
    case 'S': return {0.54, {join(arc(0.27, 0.25, 0.27, 0.25, 25, 270), arc(0.27, 0.75, 0.27, 0.25, 90, -155))}};
    case 'T': return {0.6, {L{{0, 0}, {0.6, 0}}, L{{0.3, 0}, {0.3, 1}}}};
    case 'U': return {0.58, {join(L{{0, 0}, {0, 0.7}}, join(arc(0.29, 0.7, 0.29, 0.3, 180, 360), L{{0.58, 0}}))}};
    case 'V': return {0.62, {L{{0, 0}, {0.31, 1}, {0.62, 0}}}};
    case 'Y': return {0.6, {L{{0, 0}, {0.3, 0.5}, {0.6, 0}}, L{{0.3, 0.5}, {0.3, 1}}}};
    // The dot is a stroke only 0.04 long; the pen's thickness gives it its body.
    case '.': return {0.0, {L{{0, 0.96}, {0, 1}}}};
    case 'B': return {0.54, {join(L{{0.24, 0.5}, {0, 0.5}, {0, 0}, {0.22, 0}}, arc(0.22, 0.25, 0.26, 0.25, 90, -90)),
                             join(L{{0, 0.5}, {0, 1}, {0.26, 1}}, arc(0.26, 0.75, 0.28, 0.25, -90, 90))}};
    case 'J': return {0.42, {join(L{{0.42, 0}, {0.42, 0.72}}, arc(0.21, 0.72, 0.21, 0.28, 0, -170))}};
    case 'K': return {0.54, {L{{0, 0}, {0, 1}}, L{{0.54, 0}, {0, 0.58}}, L{{0.16, 0.44}, {0.56, 1}}}};
    case 'W': return {0.9, {L{{0, 0}, {0.22, 1}, {0.45, 0.3}, {0.68, 1}, {0.9, 0}}}};
    case 'X': return {0.58, {L{{0, 0}, {0.58, 1}}, L{{0.58, 0}, {0, 1}}}};
    case 'Z': return {0.54, {L{{0, 0}, {0.54, 0}, {0, 1}, {0.54, 1}}}};
    case '!': return {0.0, {L{{0, 0}, {0, 0.7}}, L{{0, 0.96}, {0, 1}}}};
    case '\'': return {0.0, {L{{0, 0}, {0, 0.25}}}};
    case ',': return {0.06, {L{{0.06, 0.9}, {0, 1.1}}}};
    // Digits, for dials, counters and dates.
    case '0': return {0.5, {arc(0.25, 0.5, 0.25, 0.5, 0, 360)}};
    case '1': return {0.26, {L{{0, 0.22}, {0.26, 0}, {0.26, 1}}}};
    case '2': return {0.52, {join(arc(0.26, 0.27, 0.26, 0.27, 160, -30), L{{0, 1}, {0.52, 1}})}};
    case '3': return {0.5, {join(arc(0.24, 0.25, 0.24, 0.25, 150, -90), arc(0.24, 0.74, 0.26, 0.26, 90, -150))}};
    case '4': return {0.54, {L{{0.42, 1}, {0.42, 0}, {0, 0.7}, {0.54, 0.7}}}};
    case '5': return {0.5, {join(L{{0.48, 0}, {0.06, 0}, {0.02, 0.44}}, arc(0.24, 0.69, 0.26, 0.31, 120, -150))}};
    // The tall arc stops at (0, 0.5) and the loop starts at (0, 0.72), so the joining stroke forms
    // the straight left side.
    case '6': return {0.5, {join(arc(0.25, 0.5, 0.25, 0.5, 60, 180), arc(0.25, 0.72, 0.25, 0.28, 180, 540))}};
    case '7': return {0.5, {L{{0, 0}, {0.5, 0}, {0.14, 1}}}};
    case '8': return {0.5, {arc(0.25, 0.25, 0.21, 0.25, 0, 360), arc(0.25, 0.74, 0.25, 0.26, 0, 360)}};
    case '9': return {0.5, {join(arc(0.25, 0.28, 0.25, 0.28, 0, 360), arc(0.25, 0.5, 0.25, 0.5, 0, -120))}};
    // Space, lower case and other characters without a case advance by 0.35 and draw nothing.
    default: return {0.35, {}};
    }
}

struct Segment {
    double x0, y0, x1, y1;
};

// Finds the nearest point by projection, clamped to the segment. For (0,0)-(10,0) and the point
// (13,4), t is 1.3, clamped to 1, and the result is 5, the distance to the end.
inline double distanceTo(const Segment& s, double x, double y)
{
    double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    double len = dx * dx + dy * dy;
    // len is the squared length. When both ends coincide t is 0, which avoids a division by zero
    // and measures to that point.
    double t = len > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / len : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

const double kLetterGap = 0.3;

// The width of a line of text whose capitals are `size` tall.
inline double width(const std::string& text, double size)
{
    double w = 0;
    // The gap goes between letters, not after the last: "HI" at size 100 is (0.56 + 0.3 + 0) * 100
    // = 86 wide.
    for (size_t i = 0; i < text.size(); ++i) w += glyph(text[i]).width + (i + 1 < text.size() ? kLetterGap : 0);
    return w * size;
}

// The strokes of a line of text centred on cx, with its cap top at y.
inline std::vector<Segment> layout(const std::string& text, double cx, double y, double size)
{
    double x = cx - width(text, size) / 2;
    std::vector<Segment> segs;
    for (char ch : text) {
        Glyph g = glyph(ch);
        for (const auto& line : g.lines)
            for (size_t i = 1; i < line.size(); ++i)
                segs.push_back({x + line[i - 1].first * size, y + line[i - 1].second * size, x + line[i].first * size,
                                y + line[i].second * size});
        // This advance must agree with width(), or the line is no longer centred. The gap added
        // after the last letter places nothing.
        x += (g.width + kLetterGap) * size;
    }
    return segs;
}

// The distance from (x, y) to the nearest stroke.
inline double distanceTo(const std::vector<Segment>& segs, double x, double y)
{
    // Also the answer for text without strokes, which then counts as far from every pixel.
    double d = 1e9;
    for (const Segment& s : segs) d = std::min(d, distanceTo(s, x, y));
    return d;
}

} // namespace stroketext

#endif
