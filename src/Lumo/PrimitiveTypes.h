#ifndef LUMO_PRIMITIVETYPES_H
#define LUMO_PRIMITIVETYPES_H

#include "Lumo/Math.h"

#include <cstdint>

namespace lumo {

struct Point2d {
    float X = 0.0f;
    float Y = 0.0f;
    Point2d() = default;
    Point2d(float x, float y) : X(x), Y(y) {}
    bool operator==(const Point2d& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const Point2d& o) const { return !(*this == o); }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) { ar & X; ar & Y; }
};

struct Rect {
    float X = 0.0f, Y = 0.0f, Width = 0.0f, Height = 0.0f;
    Rect() = default;
    Rect(float x, float y, float w, float h) : X(x), Y(y), Width(w), Height(h) {}
};

struct Color {
    float R = 0.0f, G = 0.0f, B = 0.0f, A = 0.0f;
    Color() = default;
    Color(float r, float g, float b, float a) : R(r), G(g), B(b), A(a) {}

    // Each component x255, truncated, low 8 bits, packed A R G B from the top.
    uint32_t ToARGB() const {
        auto c = [](float v) { return static_cast<uint32_t>(SaturatedInt(v * 255.0)) & 0xFFu; };
        return (c(A) << 24) | (c(R) << 16) | (c(G) << 8) | c(B);
    }
};

class DisplayResolution {
public:
    DisplayResolution(int width, int height) : m_Width(width), m_Height(height) {}
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    int m_Width;
    int m_Height;
};

namespace DrawingAlignment {
// A fixed underlying type: any int is a valid Alignment (unknown ones draw as
// TopLeft), so a value from outside the list is no undefined conversion.
enum Alignment : int {
    Center = 0,
    TopLeft = 1,
    TopRight = 2,
    BotLeft = 3,
    BotRight = 4,
    BottomMiddle = 5,
    TopMiddle = 6,
    LeftMiddle = 7,
    RightMiddle = 8
};

// Offset to subtract from a position to get the top-left corner of a W x H
// rectangle drawn with this alignment; unknown values behave as TopLeft.
inline Point2d Offset(int alignment, float w, float h) {
    switch (alignment) {
    case Center: return Point2d(w / 2, h / 2);
    case TopRight: return Point2d(w, 0);
    case BotLeft: return Point2d(0, h);
    case BotRight: return Point2d(w, h);
    case BottomMiddle: return Point2d(w / 2, h);
    case TopMiddle: return Point2d(w / 2, 0);
    case LeftMiddle: return Point2d(0, h / 2);
    case RightMiddle: return Point2d(w, h / 2);
    default: return Point2d(0, 0);
    }
}
} // namespace DrawingAlignment

} // namespace lumo

#endif
