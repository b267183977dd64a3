#ifndef GLOAMERY_SWFREADER_H
#define GLOAMERY_SWFREADER_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace flash {

// What a movie file did wrong; the parser stops the record (or the file) it
// was reading and says why.
class SwfError : public std::runtime_error {
public:
    explicit SwfError(const std::string& what) : std::runtime_error(what) {}
};

struct Matrix {
    // x' = a x + c y + tx, y' = b x + d y + ty (SWF's ScaleX, RotateSkew0,
    // RotateSkew1, ScaleY), translation in twips.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Matrix then(const Matrix& outer) const;  // outer applied after this
    void apply(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    bool invert(Matrix& out) const;
};

struct ColorTransform {
    double mul[4] = {1, 1, 1, 1};  // r g b a
    double add[4] = {0, 0, 0, 0};  // in 0..255 units
    ColorTransform then(const ColorTransform& outer) const;
    bool identity() const;
};

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Rect {
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// Reads a byte range, little-endian and bit by bit as SWF stores it; every
// read checks that the bytes are there and throws SwfError when they are not.
class SwfReader {
public:
    SwfReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    size_t position() const { return m_Pos; }
    size_t size() const { return m_Size; }
    size_t remaining() const { return m_Size - m_Pos; }
    const uint8_t* here() const { return m_Data + m_Pos; }
    void seek(size_t pos);
    void skip(size_t n);

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t s16() { return static_cast<int16_t>(u16()); }
    double fixed8() { return s16() / 256.0; }  // 8.8
    std::string string();                        // NUL-terminated

    // Bit fields start at the next whole byte after any byte read.
    void align() { m_BitCount = 0; }
    uint32_t ubits(int n);
    int32_t sbits(int n);
    double fbits(int n) { return sbits(n) / 65536.0; }  // 16.16

    Rect rect();
    Matrix matrix();
    ColorTransform cxform(bool withAlpha);
    Rgba rgb();
    Rgba rgba();

    // A reader over the next n bytes; this one moves past them.
    SwfReader sub(size_t n);

private:
    void need(size_t n) const;

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
    uint32_t m_Bits = 0;
    int m_BitCount = 0;
};

} // namespace flash

#endif
