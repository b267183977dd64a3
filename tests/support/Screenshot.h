#ifndef TESTS_SCREENSHOT_H
#define TESTS_SCREENSHOT_H

#include <FreeImage.h>
#include <string>

// Reading a run's screenshots (PNG), y counted from the top.
namespace screenshot {

// The pixel at (x, y); all zero when the file cannot be read.
inline RGBQUAD pixel(const std::string& file, int x, int y)
{
    RGBQUAD c{};
    if (FIBITMAP* b = FreeImage_Load(FIF_PNG, file.c_str(), 0)) {
        FreeImage_GetPixelColor(b, x, FreeImage_GetHeight(b) - 1 - y, &c);
        FreeImage_Unload(b);
    }
    return c;
}

// How many pixels of the box [x0, x1) x [y0, y1) are nearly white; -1 when
// the file cannot be read.
inline int whitePixels(const std::string& file, int x0, int y0, int x1, int y1, int above = 200)
{
    FIBITMAP* b = FreeImage_Load(FIF_PNG, file.c_str(), 0);
    if (!b) return -1;
    int n = 0;
    const int h = static_cast<int>(FreeImage_GetHeight(b));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            RGBQUAD c;
            FreeImage_GetPixelColor(b, x, h - 1 - y, &c);
            n += c.rgbRed > above && c.rgbGreen > above && c.rgbBlue > above;
        }
    FreeImage_Unload(b);
    return n;
}

} // namespace screenshot

#endif
