/*
 * Builds a SWF movie in memory, from single bits up to the finished file. Stream packs bits and
 * bytes; the record writers for rectangles, matrices and colour transforms sit on top of it, and
 * Shape, Place and the body functions use those to make tag bodies. Tags puts a header before each
 * body and strings them together, and movie() or spriteBody() wraps the sequence and ends it. Tags
 * are read in the order they were added, so a character must be defined before it is placed.
 */
#ifndef GLOAMERY_TOOLS_SWFWRITER_H
#define GLOAMERY_TOOLS_SWFWRITER_H

// A small SWF writer for the demo's movie generator and the player's tests:
// shapes (solid, gradient and bitmap fills, lines, curves), bitmaps,
// sprites, buttons and placements, written tag by tag. Units are twips.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace swfw {

using Bytes = std::vector<uint8_t>;
using Color = std::array<uint8_t, 4>;  // r g b a

// Bytes and bit fields; bytes always start on a whole byte.
class Stream {
public:
    // Appends the low n bits of v, highest bit first, and drops the rest: ub(5, 3) adds 1, 0, 1.
    // With n = 0 nothing is written, which the variable-width fields below rely on.
    void ub(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            m_Acc = static_cast<uint8_t>((m_Acc << 1) | ((v >> i) & 1u));
            if (++m_Count == 8) {
                bytes.push_back(m_Acc);
                m_Acc = 0;
                m_Count = 0;
            }
        }
    }
    // Keeps the low n bits of the two's complement form, so n must be at least sbitsFor(v) or the
    // sign is lost: -3 in 3 bits is 101.
    void sb(int32_t v, int n) { ub(static_cast<uint32_t>(v), n); }
    void align()
    {
        // Fills the started byte with zero bits; on a byte boundary it does nothing.
        if (m_Count) ub(0, 8 - m_Count);
    }
    void u8(uint32_t v)
    {
        align();
        bytes.push_back(static_cast<uint8_t>(v));
    }
    void u16(uint32_t v)
    {
        // Low byte first, unlike the bit fields: 0x1234 is stored as 34 12.
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void raw(const Bytes& b)
    {
        align();
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    void rgb(const Color& c)
    {
        u8(c[0]);
        u8(c[1]);
        u8(c[2]);
    }
    void rgba(const Color& c)
    {
        rgb(c);
        u8(c[3]);
    }

    // Holds whole bytes only. Up to 7 bits may still wait in m_Acc, so call align() before reading
    // this after a bit field.
    Bytes bytes;

private:
    uint8_t m_Acc = 0;
    int m_Count = 0;
};

// Bits a signed value needs.
inline int sbitsFor(int32_t v)
{
    // One bit is the sign, so 0 and -1 fit in 1 bit, while 20 needs 6 (-32..31) because 5 bits end
    // at 15.
    int n = 1;
    while (n < 32 && (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))) ++n;
    return n;
}

// Bits for an unsigned value; 0 needs none and 3 needs 2. The limit of 32 keeps the shift defined.
inline int ubitsFor(uint32_t v)
{
    int n = 0;
    while (n < 32 && (v >> n)) ++n;
    return n;
}

// The four values share one width, that of the widest. A 550 x 400 pixel stage has xmax 11000,
// which needs 15 bits, so the record is 5 + 4 * 15 = 65 bits, padded to 9 bytes. Note the argument
// order: both x values come before the y values.
inline void rect(Stream& s, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    int n = 1;
    for (int32_t v : {xmin, xmax, ymin, ymax}) n = std::max(n, sbitsFor(v));
    s.align();
    s.ub(static_cast<uint32_t>(n), 5);
    for (int32_t v : {xmin, xmax, ymin, ymax}) s.sb(v, n);
    s.align();
}

// Maps x to a*x + c*y + tx and y to b*x + d*y + ty; the defaults leave points where they are.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;
    int32_t tx = 0, ty = 0;
    static Matrix translate(int32_t x, int32_t y)
    {
        Matrix m;
        m.tx = x;
        m.ty = y;
        return m;
    }
    static Matrix scale(double sx, double sy, int32_t x = 0, int32_t y = 0)
    {
        Matrix m;
        m.a = sx;
        m.d = sy;
        m.tx = x;
        m.ty = y;
        return m;
    }
};

inline void matrix(Stream& s, const Matrix& m)
{
    s.align();
    // 16.16 fixed point. The cast cuts toward zero, so half a unit is added away from zero first
    // to round: 0.5 becomes 32768 and 1.0 becomes 65536.
    auto fixed = [](double v) { return static_cast<int32_t>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
    // Each pair is left out when it has its identity values, and a reader then assumes them. If
    // one of the two differs, both are written.
    const bool hasScale = m.a != 1 || m.d != 1, hasRotate = m.b != 0 || m.c != 0;
    s.ub(hasScale, 1);
    if (hasScale) {
        const int n = std::max(sbitsFor(fixed(m.a)), sbitsFor(fixed(m.d)));
        s.ub(static_cast<uint32_t>(n), 5);
        s.sb(fixed(m.a), n);
        s.sb(fixed(m.d), n);
    }
    s.ub(hasRotate, 1);
    if (hasRotate) {
        const int n = std::max(sbitsFor(fixed(m.b)), sbitsFor(fixed(m.c)));
        s.ub(static_cast<uint32_t>(n), 5);
        s.sb(fixed(m.b), n);
        s.sb(fixed(m.c), n);
    }
    // Translation has no flag of its own; a width of 0 stands for none. An identity matrix is
    // therefore 7 zero bits, padded to a single zero byte.
    const int n = (m.tx || m.ty) ? std::max(sbitsFor(m.tx), sbitsFor(m.ty)) : 0;
    s.ub(static_cast<uint32_t>(n), 5);
    s.sb(m.tx, n);
    s.sb(m.ty, n);
    s.align();
}

// Multipliers in 1/256 (256 = unchanged), additions in 0..255 units.
struct Cxform {
    int mul[4] = {256, 256, 256, 256};
    int add[4] = {0, 0, 0, 0};
};

inline void cxform(Stream& s, const Cxform& c, bool alpha)
{
    s.align();
    const int channels = alpha ? 4 : 3;
    bool hasMul = false, hasAdd = false;
    int n = 1;
    for (int i = 0; i < channels; ++i) {
        hasMul |= c.mul[i] != 256;
        hasAdd |= c.add[i] != 0;
        // The width goes into 4 bits, so values must fit in 15 bits, signed. The neutral 256
        // already takes 10.
        n = std::max({n, sbitsFor(c.mul[i]), sbitsFor(c.add[i])});
    }
    // The flag for additions comes before the one for multipliers, yet the multipliers themselves
    // are written first. The format fixes both orders.
    s.ub(hasAdd, 1);
    s.ub(hasMul, 1);
    s.ub(static_cast<uint32_t>(n), 4);
    if (hasMul)
        for (int i = 0; i < channels; ++i) s.sb(c.mul[i], n);
    if (hasAdd)
        for (int i = 0; i < channels; ++i) s.sb(c.add[i], n);
    s.align();
}

// The type decides which of the other fields writeFill() uses; the rest are ignored.
struct Fill {
    int type = 0x00;  // 0x00 solid, 0x10 linear, 0x12 radial, 0x13 focal, 0x40..0x43 bitmap
    Color color{0, 0, 0, 255};
    Matrix matrix;
    // Position along the gradient, 0..255, with its colour. The count is stored in 4 bits, so at
    // most 15 stops fit.
    std::vector<std::pair<uint8_t, Color>> stops;
    int spread = 0;
    double focal = 0;
    uint16_t bitmap = 0;

    static Fill solid(Color c)
    {
        Fill f;
        f.color = c;
        return f;
    }
    // The matrix maps the format's gradient square, -16384..16384 on both axes, onto the shape.
    static Fill gradient(int type, const Matrix& m, std::vector<std::pair<uint8_t, Color>> stops)
    {
        Fill f;
        f.type = type;
        f.matrix = m;
        f.stops = std::move(stops);
        return f;
    }
    // The matrix maps bitmap pixels to twips, so a scale of 20 shows the bitmap at its natural
    // size.
    static Fill bitmapFill(int type, uint16_t id, const Matrix& m)
    {
        Fill f;
        f.type = type;
        f.bitmap = id;
        f.matrix = m;
        return f;
    }
};

struct Line {
    uint16_t width = 20;
    Color color{0, 0, 0, 255};
};

// A shape's edges and styles, encoded as DefineShape (version 1 to 4).
class Shape {
public:
    explicit Shape(int version = 3) : m_Version(version) {}

    // The first set of styles. body() reads it when called, so it may be filled before or after
    // the edges are recorded.
    std::vector<Fill> fills;
    std::vector<Line> lines;

    // Style changes: indexes from 1, 0 = none, -1 = unchanged.
    void style(int fill0, int fill1, int line)
    {
        // By the format's convention fill0 lies left of the edge, seen along its direction, and
        // fill1 right. At least one argument should be 0 or more, because a record without flags
        // reads as the end of the shape.
        Op op;
        op.kind = Op::StyleOp;
        op.a = fill0;
        op.b = fill1;
        op.c = line;
        m_Ops.push_back(op);
    }
    void moveTo(int32_t x, int32_t y)
    {
        // Moves are kept as absolute positions, while edges are kept as steps from the pen. Begin
        // each path here, so that its starting point counts in the bounds.
        Op op;
        op.kind = Op::MoveOp;
        op.a = x;
        op.b = y;
        m_Ops.push_back(op);
        m_X = x;
        m_Y = y;
        grow(x, y);
    }
    void lineTo(int32_t x, int32_t y)
    {
        Op op;
        op.kind = Op::LineOp;
        op.a = x - m_X;
        op.b = y - m_Y;
        m_Ops.push_back(op);
        m_X = x;
        m_Y = y;
        grow(x, y);
    }
    void curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y)
    {
        // A quadratic curve: the control point is stored relative to the pen, the end relative to
        // the control point. From (0,0), curveTo(100, 0, 100, 100) stores (100, 0) and (0, 100).
        Op op;
        op.kind = Op::CurveOp;
        op.a = cx - m_X;
        op.b = cy - m_Y;
        op.c = x - cx;
        op.d = y - cy;
        m_Ops.push_back(op);
        m_X = x;
        m_Y = y;
        // The curve stays inside the triangle of its three points, so counting the control point
        // keeps the bounds large enough, if sometimes too large.
        grow(cx, cy);
        grow(x, y);
    }
    // A new set of styles for the edges that follow (drawn above the earlier ones).
    void newStyles(std::vector<Fill> f, std::vector<Line> l)
    {
        // The pen stays where it is, but later style() indexes refer to these lists, again from 1.
        Op op;
        op.kind = Op::NewStylesOp;
        op.fills = std::move(f);
        op.lines = std::move(l);
        m_Ops.push_back(op);
    }
    void rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        // Clockwise on screen when x0 < x1 and y0 < y1, which puts the inside on the fill1 side.
        // Choose the styles before calling.
        moveTo(x0, y0);
        lineTo(x1, y0);
        lineTo(x1, y1);
        lineTo(x0, y1);
        lineTo(x0, y0);
    }

    // The DefineShape tag's code and body for character id.
    int code() const { return m_Version == 1 ? 2 : m_Version == 2 ? 22 : m_Version == 3 ? 32 : 83; }
    Bytes body(uint16_t id) const
    {
        Stream s;
        s.u16(id);
        // 20 pixels on each side, because the bounds follow the path's points and half of a line's
        // width lies outside them.
        const int32_t pad = 20 * 20;
        rect(s, m_MinX - pad, m_MaxX + pad, m_MinY - pad, m_MaxY + pad);
        // Version 4 also stores the bounds of the edges without line widths, then a byte of flags.
        if (m_Version == 4) {
            rect(s, m_MinX, m_MaxX, m_MinY, m_MaxY);
            s.u8(0);
        }
        writeStyles(s, fills, lines);
        // Index 0 means none, so the largest index equals the count: 3 fills need 2 bits. style()
        // indexes must not exceed the count, or their high bits are cut off.
        int fillBits = ubitsFor(static_cast<uint32_t>(fills.size()));
        int lineBits = ubitsFor(static_cast<uint32_t>(lines.size()));
        s.ub(static_cast<uint32_t>(fillBits), 4);
        s.ub(static_cast<uint32_t>(lineBits), 4);
        for (size_t i = 0; i < m_Ops.size(); ++i) {
            const Op& op = m_Ops[i];
            switch (op.kind) {
            // A 0 bit marks a record that is not an edge; five flags follow, of which 0x01
            // announces a move.
            case Op::MoveOp: {
                s.ub(0, 1);
                s.ub(0x01, 5);
                const int n = std::max(sbitsFor(op.a), sbitsFor(op.b));
                s.ub(static_cast<uint32_t>(n), 5);
                s.sb(op.a, n);
                s.sb(op.b, n);
                break;
            }
            case Op::StyleOp: {
                uint32_t flags = 0;
                // An index of 0 is written and switches the style off; -1 leaves its flag clear,
                // and the current style stays.
                if (op.a >= 0) flags |= 0x02;
                if (op.b >= 0) flags |= 0x04;
                if (op.c >= 0) flags |= 0x08;
                s.ub(0, 1);
                s.ub(flags, 5);
                if (op.a >= 0) s.ub(static_cast<uint32_t>(op.a), fillBits);
                if (op.b >= 0) s.ub(static_cast<uint32_t>(op.b), fillBits);
                if (op.c >= 0) s.ub(static_cast<uint32_t>(op.c), lineBits);
                break;
            }
            case Op::NewStylesOp:
                s.ub(0, 1);
                s.ub(0x10, 5);
                // The style lists start on a whole byte, since their first u8() pads the flag
                // bits. The index widths must then be worked out anew and written, because later
                // records point into the new lists.
                writeStyles(s, op.fills, op.lines);
                fillBits = ubitsFor(static_cast<uint32_t>(op.fills.size()));
                lineBits = ubitsFor(static_cast<uint32_t>(op.lines.size()));
                s.ub(static_cast<uint32_t>(fillBits), 4);
                s.ub(static_cast<uint32_t>(lineBits), 4);
                break;
            case Op::LineOp: {
                // The width is stored less 2 in 4 bits, hence the minimum of 2. The largest is 17,
                // so one step must stay within -65536..65535 twips.
                const int n = std::max({2, sbitsFor(op.a), sbitsFor(op.b)});
                s.ub(1, 1);
                s.ub(1, 1);
                s.ub(static_cast<uint32_t>(n - 2), 4);
                if (op.a != 0 && op.b != 0) {
                    s.ub(1, 1);
                    s.sb(op.a, n);
                    s.sb(op.b, n);
                } else {
                    // Horizontal and vertical lines store one step instead of two. For (200, 0), n
                    // is 9 and the record takes 17 bits rather than 25.
                    s.ub(0, 1);
                    s.ub(op.a == 0 ? 1 : 0, 1);
                    s.sb(op.a == 0 ? op.b : op.a, n);
                }
                break;
            }
            case Op::CurveOp: {
                const int n = std::max({2, sbitsFor(op.a), sbitsFor(op.b), sbitsFor(op.c), sbitsFor(op.d)});
                s.ub(1, 1);
                s.ub(0, 1);
                s.ub(static_cast<uint32_t>(n - 2), 4);
                s.sb(op.a, n);
                s.sb(op.b, n);
                s.sb(op.c, n);
                s.sb(op.d, n);
                break;
            }
            }
        }
        // Six zero bits, a non-edge record without flags, end the shape.
        s.ub(0, 6);
        s.align();
        return s.bytes;
    }

private:
    struct Op {
        enum Kind { MoveOp, StyleOp, LineOp, CurveOp, NewStylesOp } kind;
        // Move: a, b are the position. Style: a, b, c are fill0, fill1 and line. Line: a, b are
        // the step. Curve: a, b lead to the control point and c, d on to the end.
        int32_t a = 0, b = 0, c = 0, d = 0;
        std::vector<Fill> fills;
        std::vector<Line> lines;
    };

    void grow(int32_t x, int32_t y)
    {
        // The first point replaces the zeros, so a shape far from the origin does not get bounds
        // that reach back to it.
        if (m_Empty) {
            m_MinX = m_MaxX = x;
            m_MinY = m_MaxY = y;
            m_Empty = false;
        }
        m_MinX = std::min(m_MinX, x);
        m_MaxX = std::max(m_MaxX, x);
        m_MinY = std::min(m_MinY, y);
        m_MaxY = std::max(m_MaxY, y);
    }

    void writeFill(Stream& s, const Fill& f) const
    {
        // Versions 1 and 2 have no alpha in their colours, so it is dropped there.
        const bool alpha = m_Version >= 3;
        s.u8(static_cast<uint32_t>(f.type));
        if (f.type == 0x00) {
            if (alpha) s.rgba(f.color);
            else s.rgb(f.color);
        } else if (f.type == 0x10 || f.type == 0x12 || f.type == 0x13) {
            matrix(s, f.matrix);
            // Spread, interpolation (0, normal) and the number of stops share one byte.
            s.ub(static_cast<uint32_t>(f.spread), 2);
            s.ub(0, 2);
            s.ub(static_cast<uint32_t>(f.stops.size()), 4);
            for (const auto& stop : f.stops) {
                s.u8(stop.first);
                if (alpha) s.rgba(stop.second);
                else s.rgb(stop.second);
            }
            // Signed 8.8 fixed point: 0.5 becomes 128, and -0.5 becomes -128, stored as 0xFF80.
            if (f.type == 0x13) s.u16(static_cast<uint16_t>(static_cast<int16_t>(f.focal * 256)));
        } else {
            s.u16(f.bitmap);
            matrix(s, f.matrix);
        }
    }

    // Counts of 255 and more take the escape 0xFF and 16 bits (shapes 2 and later).
    static void styleCount(Stream& s, size_t n)
    {
        if (n < 255) {
            s.u8(static_cast<uint32_t>(n));
        } else {
            // 255 itself needs the long form because 0xFF is the mark; 300 becomes FF 2C 01.
            s.u8(0xFF);
            s.u16(static_cast<uint32_t>(n));
        }
    }

    void writeStyles(Stream& s, const std::vector<Fill>& f, const std::vector<Line>& l) const
    {
        styleCount(s, f.size());
        for (const Fill& fill : f) writeFill(s, fill);
        styleCount(s, l.size());
        for (const Line& line : l) {
            s.u16(line.width);
            if (m_Version == 4) {
                s.u16(0);  // round caps and joins, no fill
                s.rgba(line.color);
            } else if (m_Version == 3) {
                s.rgba(line.color);
            } else {
                s.rgb(line.color);
            }
        }
    }

    int m_Version;
    std::vector<Op> m_Ops;
    // The pen, from which the next edge's step is measured.
    int32_t m_X = 0, m_Y = 0;
    int32_t m_MinX = 0, m_MaxX = 0, m_MinY = 0, m_MaxY = 0;
    bool m_Empty = true;
};

// A placement (PlaceObject2, or 3 when asked).
struct Place {
    int depth = 1;
    int character = -1;  // -1: none (a move)
    // Without a character this changes what already stands at the depth; with one it replaces that
    // object's character.
    bool move = false;
    bool hasMatrix = false;
    Matrix matrix;
    bool hasCxform = false;
    Cxform cx;
    // Above 0, the placed character is not drawn but masks the depths above its own up to this
    // one.
    int clipDepth = 0;
    int ratio = -1;

    Bytes body(bool version3 = false) const
    {
        Stream s;
        // Each flag announces an optional field. The fields carry no marks of their own, so the
        // writes below must match the flags and keep this order.
        uint32_t flags = 0;
        if (move) flags |= 0x01;
        if (character >= 0) flags |= 0x02;
        if (hasMatrix) flags |= 0x04;
        if (hasCxform) flags |= 0x08;
        if (ratio >= 0) flags |= 0x10;
        if (clipDepth > 0) flags |= 0x40;
        s.u8(flags);
        // The second flag byte of PlaceObject3; zero announces none of its extras.
        if (version3) s.u8(0);
        s.u16(static_cast<uint32_t>(depth));
        if (character >= 0) s.u16(static_cast<uint32_t>(character));
        // The qualifier is needed because the member named matrix hides the function.
        if (hasMatrix) swfw::matrix(s, this->matrix);
        if (hasCxform) swfw::cxform(s, cx, true);
        if (ratio >= 0) s.u16(static_cast<uint32_t>(ratio));
        if (clipDepth > 0) s.u16(static_cast<uint32_t>(clipDepth));
        return s.bytes;
    }
};

// A sequence of tags: the main timeline of a movie or the body of a sprite.
class Tags {
public:
    void tag(int code, const Bytes& body, bool longForm = false)
    {
        // The tag code sits above 6 bits of length. 63 in those bits means that a 32-bit length
        // follows, so 62 bytes is the longest short body. A background tag of 3 bytes gets (9 <<
        // 6) | 3 = 0x243.
        if (body.size() < 63 && !longForm) {
            m_S.u16(static_cast<uint32_t>((code << 6) | body.size()));
        } else {
            m_S.u16(static_cast<uint32_t>((code << 6) | 0x3F));
            m_S.u32(static_cast<uint32_t>(body.size()));
        }
        m_S.raw(body);
    }
    void showFrame() { tag(1, {}); }
    void place(const Place& p) { tag(p.clipDepth || p.ratio >= 0 ? 26 : 26, p.body()); }
    void place3(const Place& p) { tag(70, p.body(true)); }
    void remove(int depth)
    {
        Stream s;
        s.u16(static_cast<uint32_t>(depth));
        tag(28, s.bytes);
    }
    void shape(uint16_t id, const Shape& sh) { tag(sh.code(), sh.body(id)); }
    void background(Color c)
    {
        Stream s;
        s.rgb(c);
        tag(9, s.bytes);
    }
    void label(const std::string& name)
    {
        // The name ends with a zero byte and belongs to the frame that the next showFrame()
        // closes.
        Bytes b(name.begin(), name.end());
        b.push_back(0);
        tag(43, b);
    }
    // Not for sequences handed to movie() or spriteBody(), which add their own End.
    void end() { tag(0, {}); }
    int frames = 0;
    const Bytes& bytes() const { return m_S.bytes; }

private:
    Stream m_S;
};

inline Bytes zlibCompress(const Bytes& in)
{
    // An upper limit at first; compress2 replaces it with the real length, to which the buffer is
    // then cut.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    Bytes out(size);
    compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 9);
    out.resize(size);
    return out;
}

// DefineSprite: its own timeline, ended here.
inline Bytes spriteBody(uint16_t id, int frameCount, const Tags& inner)
{
    Stream s;
    s.u16(id);
    // Should equal the number of showFrame() calls made on inner; nothing here counts them.
    s.u16(static_cast<uint32_t>(frameCount));
    s.raw(inner.bytes());
    s.u16(0);  // End
    return s.bytes;
}

struct ButtonPart {
    // Bits that may be added: 7 shows the part in the three visible states, while 8 alone marks
    // the clickable area without drawing it.
    uint8_t states;  // 1 up, 2 over, 4 down, 8 hit
    uint16_t character;
    uint16_t depth;
    Matrix matrix;
};

// DefineButton2 without actions.
inline Bytes button2Body(uint16_t id, const std::vector<ButtonPart>& parts)
{
    Stream s;
    s.u16(id);
    s.u8(0);
    // An action offset of 0 says that no actions follow the parts.
    s.u16(0);
    for (const ButtonPart& p : parts) {
        s.u8(p.states);
        s.u16(p.character);
        s.u16(p.depth);
        swfw::matrix(s, p.matrix);
        // Each part carries a colour transform in this version, here the neutral one;
        // button1Body() has no such field.
        swfw::cxform(s, Cxform(), true);
    }
    // A zero where the next part's states would stand ends the list, so a part's states must not
    // be 0.
    s.u8(0);
    return s.bytes;
}

// DefineButton (version 1) without actions.
inline Bytes button1Body(uint16_t id, const std::vector<ButtonPart>& parts)
{
    Stream s;
    s.u16(id);
    for (const ButtonPart& p : parts) {
        s.u8(p.states);
        s.u16(p.character);
        s.u16(p.depth);
        swfw::matrix(s, p.matrix);
    }
    s.u8(0);
    s.u8(0);  // the empty action list
    return s.bytes;
}

// DefineBitsLossless2 (format 5, ARGB premultiplied) from straight RGBA pixels.
inline Bytes lossless2Body(uint16_t id, int w, int h, const std::vector<Color>& rgba)
{
    // The pixels go row by row from the top and must number w * h. At 4 bytes each, rows need no
    // padding.
    Bytes raw;
    for (const Color& c : rgba) {
        const uint32_t a = c[3];
        raw.push_back(static_cast<uint8_t>(a));
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100.
        for (int i = 0; i < 3; ++i) raw.push_back(static_cast<uint8_t>((c[i] * a + 127) / 255));
    }
    Stream s;
    s.u16(id);
    s.u8(5);
    s.u16(static_cast<uint32_t>(w));
    s.u16(static_cast<uint32_t>(h));
    s.raw(zlibCompress(raw));
    return s.bytes;
}

// The whole file: header, then the tags (End added).
inline Bytes movie(const Tags& tags, int widthPx, int heightPx, double fps, int frameCount, bool compressed,
                   int version = 8)
{
    Stream body;
    rect(body, 0, widthPx * 20, 0, heightPx * 20);
    // 8.8 fixed point: 12.5 frames a second becomes 3200.
    body.u16(static_cast<uint32_t>(fps * 256));
    body.u16(static_cast<uint32_t>(frameCount));
    body.raw(tags.bytes());
    body.u16(0);
    Bytes out = {static_cast<uint8_t>(compressed ? 'C' : 'F'), 'W', 'S', static_cast<uint8_t>(version)};
    // The full length before compression, including the 8 bytes of signature, version and length.
    // It stays the same for a compressed file.
    const uint32_t length = static_cast<uint32_t>(body.bytes.size() + 8);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    // Compression starts after those 8 bytes, which remain plain so that a reader can recognise
    // the file and size its buffer.
    const Bytes payload = compressed ? zlibCompress(body.bytes) : body.bytes;
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

} // namespace swfw

#endif
