/*
 * Decodes SWF values from a bounded byte range and does the matrix and colour arithmetic on them.
 * Byte reads and bit reads share one position: ubits() loads a byte into m_Bits and moves m_Pos
 * past it at once, while m_BitCount tells how many of its bits are still unread. Rectangles,
 * matrices and colour transforms align before and after their bit fields. The check in need()
 * relies on m_Pos staying at or below m_Size.
 */
#include "FlashPlayer/SwfReader.h"

#include <cmath>

namespace flash {

Matrix Matrix::then(const Matrix& o) const
{
    Matrix r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

// out must be a different object from this one, because its fields are written while a to d are
// still being read. It stays untouched when the determinant is too close to zero.
bool Matrix::invert(Matrix& out) const
{
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

ColorTransform ColorTransform::then(const ColorTransform& o) const
{
    ColorTransform r;
    for (int i = 0; i < 4; ++i) {
        r.mul[i] = mul[i] * o.mul[i];
        // The first offset passes through the second multiplier: add 10, followed by mul 0.5 and
        // add 3, gives 10 * 0.5 + 3 = 8.
        r.add[i] = add[i] * o.mul[i] + o.add[i];
    }
    return r;
}

bool ColorTransform::identity() const
{
    for (int i = 0; i < 4; ++i)
        if (mul[i] != 1 || add[i] != 0) return false;
    return true;
}

void SwfReader::need(size_t n) const
{
    // Comparing with the difference, not adding n to m_Pos, keeps a huge n from wrapping round.
    if (n > m_Size - m_Pos)
        throw SwfError("needs " + std::to_string(n) + " bytes at offset " + std::to_string(m_Pos) + ", has " +
                       std::to_string(m_Size - m_Pos));
}

void SwfReader::seek(size_t pos)
{
    if (pos > m_Size) throw SwfError("offset " + std::to_string(pos) + " lies past the end");
    m_Pos = pos;
    m_BitCount = 0;
}

void SwfReader::skip(size_t n)
{
    need(n);
    m_Pos += n;
    m_BitCount = 0;
}

uint8_t SwfReader::u8()
{
    align();
    need(1);
    return m_Data[m_Pos++];
}

uint16_t SwfReader::u16()
{
    align();
    need(2);
    uint16_t v = static_cast<uint16_t>(m_Data[m_Pos] | (m_Data[m_Pos + 1] << 8));
    m_Pos += 2;
    return v;
}

uint32_t SwfReader::u32()
{
    align();
    need(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_Data[m_Pos + i];
    m_Pos += 4;
    return v;
}

std::string SwfReader::string()
{
    align();
    size_t end = m_Pos;
    while (end < m_Size && m_Data[end] != 0) ++end;
    if (end >= m_Size) throw SwfError("a text runs past the end of its record");
    std::string s(reinterpret_cast<const char*>(m_Data + m_Pos), end - m_Pos);
    m_Pos = end + 1;
    return s;
}

uint32_t SwfReader::ubits(int n)
{
    if (n < 0 || n > 32) throw SwfError("a bit field of " + std::to_string(n) + " bits");
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        if (m_BitCount == 0) {
            need(1);
            m_Bits = m_Data[m_Pos++];
            m_BitCount = 8;
        }
        --m_BitCount;
        // The highest bit comes first: from 0xB4 (10110100), ubits(3) gives 5 and a following
        // ubits(5) gives 20.
        v = (v << 1) | ((m_Bits >> m_BitCount) & 1u);
    }
    return static_cast<uint32_t>(v);
}

int32_t SwfReader::sbits(int n)
{
    if (n == 0) return 0;
    uint32_t v = ubits(n);
    // Copies the sign bit upward: 11101 read as 5 bits is 29 and becomes -3. A 32-bit value has
    // nothing to fill, and shifting by 32 would be undefined.
    if (n < 32 && (v & (1u << (n - 1)))) v |= ~0u << n;
    return static_cast<int32_t>(v);
}

Rect SwfReader::rect()
{
    align();
    const int n = static_cast<int>(ubits(5));
    Rect r;
    r.xmin = sbits(n);
    r.xmax = sbits(n);
    r.ymin = sbits(n);
    r.ymax = sbits(n);
    align();
    return r;
}

Matrix SwfReader::matrix()
{
    align();
    Matrix m;
    if (ubits(1)) {
        const int n = static_cast<int>(ubits(5));
        m.a = fbits(n);
        m.d = fbits(n);
    }
    if (ubits(1)) {
        const int n = static_cast<int>(ubits(5));
        m.b = fbits(n);
        m.c = fbits(n);
    }
    const int n = static_cast<int>(ubits(5));
    m.tx = sbits(n);
    m.ty = sbits(n);
    align();
    return m;
}

ColorTransform SwfReader::cxform(bool withAlpha)
{
    align();
    ColorTransform t;
    const bool hasAdd = ubits(1), hasMul = ubits(1);
    const int n = static_cast<int>(ubits(4));
    const int channels = withAlpha ? 4 : 3;
    // Multipliers precede offsets in the data, although the offset flag is read first. A raw 128
    // becomes 0.5; without alpha that channel keeps its neutral defaults.
    if (hasMul)
        for (int i = 0; i < channels; ++i) t.mul[i] = sbits(n) / 256.0;
    if (hasAdd)
        for (int i = 0; i < channels; ++i) t.add[i] = sbits(n);
    align();
    return t;
}

Rgba SwfReader::rgb()
{
    Rgba c;
    c.r = u8();
    c.g = u8();
    c.b = u8();
    return c;
}

Rgba SwfReader::rgba()
{
    Rgba c = rgb();
    c.a = u8();
    return c;
}

// The new reader borrows the same bytes, so they must outlive it, and its own offsets start at 0.
SwfReader SwfReader::sub(size_t n)
{
    align();
    need(n);
    SwfReader r(m_Data + m_Pos, n);
    m_Pos += n;
    return r;
}

} // namespace flash
