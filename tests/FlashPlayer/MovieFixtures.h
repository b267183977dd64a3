#ifndef GLOAMERY_TESTS_MOVIEFIXTURES_H
#define GLOAMERY_TESTS_MOVIEFIXTURES_H

// One small movie per feature the player draws, written with the project's
// SWF writer. Stages are 100 x 80 pixels unless said otherwise.

#include "SwfWriter.h"

#include <FreeImage.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

namespace fixtures {

using swfw::Bytes;
using swfw::Color;

constexpr int W = 100, H = 80;
constexpr int T = 20;  // twips a pixel

inline const Color kRed{255, 0, 0, 255};
inline const Color kGreen{0, 255, 0, 255};
inline const Color kBlue{0, 0, 255, 255};
inline const Color kWhite{255, 255, 255, 255};

// A movie of one frame holding one shape at depth 1.
inline Bytes oneShape(const swfw::Shape& shape, bool compressed = false)
{
    swfw::Tags t;
    t.shape(1, shape);
    swfw::Place p;
    p.character = 1;
    t.place(p);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, compressed);
}

// A rectangle in pixels, filled on the side given (fill1: right of the edges).
inline swfw::Shape rectangleShape(int version, int x0, int y0, int x1, int y1, Color c, bool useFill0 = false)
{
    swfw::Shape s(version);
    s.fills.push_back(swfw::Fill::solid(c));
    s.style(useFill0 ? 1 : 0, useFill0 ? 0 : 1, 0);
    s.rectangle(x0 * T, y0 * T, x1 * T, y1 * T);
    return s;
}

// A circle of eight quadratic curves.
inline swfw::Shape circleShape(double cx, double cy, double r, Color c)
{
    swfw::Shape s(3);
    s.fills.push_back(swfw::Fill::solid(c));
    s.style(0, 1, 0);
    const double pi = 3.14159265358979323846;
    auto at = [&](double a, double radius, int32_t& x, int32_t& y) {
        x = static_cast<int32_t>(std::lround((cx + radius * std::cos(a)) * T));
        y = static_cast<int32_t>(std::lround((cy + radius * std::sin(a)) * T));
    };
    int32_t x, y;
    at(0, r, x, y);
    s.moveTo(x, y);
    const double control = r / std::cos(pi / 8);
    for (int i = 0; i < 8; ++i) {
        int32_t qx, qy, ex, ey;
        at((i + 0.5) * pi / 4, control, qx, qy);
        at((i + 1) * pi / 4, r, ex, ey);
        s.curveTo(qx, qy, ex, ey);
    }
    return s;
}

// Gradients over the rectangle (x0, y0)-(x1, y1) in pixels: linear from
// left to right, radial from the centre to the half width.
inline swfw::Shape gradientShape(int type, int x0, int y0, int x1, int y1, Color from, Color to)
{
    swfw::Shape s(3);
    const double w = (x1 - x0) * T;
    const int32_t cx = (x0 + x1) * T / 2, cy = (y0 + y1) * T / 2;
    swfw::Matrix m = swfw::Matrix::scale(w / 32768.0, w / 32768.0, cx, cy);
    s.fills.push_back(swfw::Fill::gradient(type, m, {{0, from}, {255, to}}));
    s.style(0, 1, 0);
    s.rectangle(x0 * T, y0 * T, x1 * T, y1 * T);
    return s;
}

// A 4 x 4 checker of red and blue, the top-left texel red.
inline std::vector<Color> checker()
{
    std::vector<Color> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px.push_back(((x + y) % 2) ? kBlue : kRed);
    return px;
}

inline Color checkerAt(int x, int y) { return ((x + y) % 2) ? kBlue : kRed; }

// A picture encoded by FreeImage (JPEG or PNG) from RGBA pixels.
inline Bytes encodePicture(FREE_IMAGE_FORMAT format, int w, int h, const std::vector<Color>& px, int flags = 0)
{
    FIBITMAP* b = FreeImage_Allocate(w, h, format == FIF_JPEG ? 24 : 32);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, h - 1 - y);
        const int step = format == FIF_JPEG ? 3 : 4;
        for (int x = 0; x < w; ++x) {
            const Color& c = px[static_cast<size_t>(y) * w + x];
            row[x * step + FI_RGBA_RED] = c[0];
            row[x * step + FI_RGBA_GREEN] = c[1];
            row[x * step + FI_RGBA_BLUE] = c[2];
            if (step == 4) row[x * step + FI_RGBA_ALPHA] = c[3];
        }
    }
    FIMEMORY* mem = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(format, b, mem, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(mem, &data, &size);
    Bytes out(data, data + size);
    FreeImage_CloseMemory(mem);
    FreeImage_Unload(b);
    return out;
}

// A bitmap tag (code, body) and a movie drawing it as a fill of a
// 40 x 40 pixel square at (10, 10), each texel 10 pixels wide.
inline Bytes bitmapMovie(int code, const Bytes& bitmapBody, int fillType = 0x43, const Bytes& tables = {},
                         double texel = 10)
{
    swfw::Tags t;
    if (!tables.empty()) t.tag(8, tables);
    t.tag(code, bitmapBody, true);
    swfw::Shape s(3);
    s.fills.push_back(swfw::Fill::bitmapFill(fillType, 7, swfw::Matrix::scale(texel * T, texel * T, 10 * T, 10 * T)));
    s.style(0, 1, 0);
    s.rectangle(10 * T, 10 * T, 50 * T, 50 * T);
    t.shape(1, s);
    swfw::Place p;
    p.character = 1;
    t.place(p);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, false);
}

inline Bytes withId(uint16_t id, const Bytes& rest)
{
    Bytes b = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// Splits a JPEG into its tables (DQT, DHT) and the rest, as DefineBits keeps them.
inline void splitJpeg(const Bytes& jpeg, Bytes& tables, Bytes& image)
{
    tables = {0xFF, 0xD8};
    image = {0xFF, 0xD8};
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        const int marker = jpeg[pos + 1];
        const size_t length = (jpeg[pos + 2] << 8) | jpeg[pos + 3];
        if (marker == 0xDA) break;
        Bytes& into = (marker == 0xDB || marker == 0xC4) ? tables : image;
        into.insert(into.end(), jpeg.begin() + pos, jpeg.begin() + pos + 2 + length);
        pos += 2 + length;
    }
    image.insert(image.end(), jpeg.begin() + pos, jpeg.end());
    tables.push_back(0xFF);
    tables.push_back(0xD9);
}

// Two frames: a 20 x 20 red square at (10, 10), then moved to (60, 40).
inline Bytes twoFrameMove()
{
    swfw::Tags t;
    t.shape(1, rectangleShape(3, 0, 0, 20, 20, kRed));
    swfw::Place p;
    p.character = 1;
    p.hasMatrix = true;
    p.matrix = swfw::Matrix::translate(10 * T, 10 * T);
    t.place(p);
    t.showFrame();
    swfw::Place move;
    move.move = true;
    move.hasMatrix = true;
    move.matrix = swfw::Matrix::translate(60 * T, 40 * T);
    t.place(move);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 2, false);
}

// A sprite (3) holding a sprite (2) that shows a red square, then a blue
// one; the outer sprite sits at (10, 0) and the inner one at (20, 30) in it.
inline Bytes nestedSprites()
{
    swfw::Tags t;
    t.shape(1, rectangleShape(3, 0, 0, 10, 10, kRed));
    t.shape(4, rectangleShape(3, 0, 0, 10, 10, kBlue));
    swfw::Tags inner;
    swfw::Place a;
    a.character = 1;
    inner.place(a);
    inner.showFrame();
    inner.remove(1);
    swfw::Place b;
    b.character = 4;
    inner.place(b);
    inner.showFrame();
    t.tag(39, swfw::spriteBody(2, 2, inner));
    swfw::Tags outer;
    swfw::Place pi;
    pi.character = 2;
    pi.hasMatrix = true;
    pi.matrix = swfw::Matrix::translate(20 * T, 30 * T);
    outer.place(pi);
    outer.showFrame();
    t.tag(39, swfw::spriteBody(3, 1, outer));
    swfw::Place po;
    po.character = 3;
    po.hasMatrix = true;
    po.matrix = swfw::Matrix::translate(10 * T, 0);
    t.place(po);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, false);
}

// A button at (20, 20): red up, green over, blue down, hit on the 40 x 30 rectangle.
inline Bytes button(bool version2 = true)
{
    swfw::Tags t;
    t.shape(1, rectangleShape(3, 0, 0, 40, 30, kRed));
    t.shape(2, rectangleShape(3, 0, 0, 40, 30, kGreen));
    t.shape(3, rectangleShape(3, 0, 0, 40, 30, kBlue));
    std::vector<swfw::ButtonPart> parts = {{1, 1, 1, {}}, {2, 2, 2, {}}, {4, 3, 3, {}}, {8, 1, 4, {}}};
    t.tag(version2 ? 34 : 7, version2 ? swfw::button2Body(5, parts) : swfw::button1Body(5, parts));
    swfw::Place p;
    p.character = 5;
    p.hasMatrix = true;
    p.matrix = swfw::Matrix::translate(20 * T, 20 * T);
    t.place(p);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, false);
}

// A clip layer: a 30 x 30 square at (0, 0) clips depths 2 and 3; a red
// rectangle over the whole stage at depth 2 shows only inside it; a blue one
// at depth 4 is not clipped and covers (60, 0)-(100, 20).
inline Bytes clipMask()
{
    swfw::Tags t;
    t.shape(1, rectangleShape(3, 0, 0, 30, 30, kGreen));
    t.shape(2, rectangleShape(3, 0, 0, W, H, kRed));
    t.shape(3, rectangleShape(3, 60, 0, 100, 20, kBlue));
    swfw::Place clip;
    clip.character = 1;
    clip.depth = 1;
    clip.clipDepth = 3;
    t.place(clip);
    swfw::Place red;
    red.character = 2;
    red.depth = 2;
    t.place(red);
    swfw::Place blue;
    blue.character = 3;
    blue.depth = 4;
    t.place3(blue);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, false);
}

// A white square at (10, 10)-(50, 50) placed with a colour transform that
// halves red, zeroes green, adds 40 to blue... and halves alpha.
inline Bytes colorTransformed()
{
    swfw::Tags t;
    t.shape(1, rectangleShape(3, 10, 10, 50, 50, kWhite));
    swfw::Place p;
    p.character = 1;
    p.hasCxform = true;
    p.cx.mul[0] = 128;
    p.cx.mul[1] = 0;
    p.cx.mul[2] = 0;
    p.cx.add[2] = 40;
    p.cx.mul[3] = 128;
    t.place(p);
    t.showFrame();
    return swfw::movie(t, W, H, 12, 1, false);
}

// A shape with two style groups and a line: a red square below, then
// (new styles) a blue square over its right half, framed by a 4-pixel green line.
inline Bytes styleGroupsAndLine()
{
    swfw::Shape s(3);
    s.fills.push_back(swfw::Fill::solid(kRed));
    s.style(0, 1, 0);
    s.rectangle(10 * T, 10 * T, 50 * T, 50 * T);
    swfw::Line line;
    line.width = 4 * T;
    line.color = kGreen;
    s.newStyles({swfw::Fill::solid(kBlue)}, {line});
    s.style(0, 1, 1);
    s.rectangle(30 * T, 10 * T, 70 * T, 50 * T);
    return oneShape(s);
}

} // namespace fixtures

#endif
