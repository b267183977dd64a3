#ifndef TOOLS_PICTUREFILE_H
#define TOOLS_PICTUREFILE_H

// Writing the generated pictures, shared by the demo media generators. Each
// generator keeps its own way of turning colours into bytes.
#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace picturefile {

struct Bytes {
    uint8_t r, g, b, a;
};

inline void makeFolders(const std::string& path)
{
    for (size_t p = 1; p < path.size(); ++p)
        if (path[p] == '/') ::mkdir(path.substr(0, p).c_str(), 0755);
}

// Writes a w x h picture in the given format (PNG keeps alpha), creating its
// folders; pixel(x, y) gives the bytes of the pixel x, y counted from the top.
template <class Pixel>
bool write(const std::string& path, int w, int h, FREE_IMAGE_FORMAT format, int flags, const char* tool,
           Pixel pixel)
{
    bool alpha = format == FIF_PNG;
    FIBITMAP* bmp = FreeImage_Allocate(w, h, alpha ? 32 : 24);
    if (!bmp) return false;
    int bytes = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(bmp, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            Bytes c = pixel(x, y);
            row[x * bytes + FI_RGBA_RED] = c.r;
            row[x * bytes + FI_RGBA_GREEN] = c.g;
            row[x * bytes + FI_RGBA_BLUE] = c.b;
            if (alpha) row[x * bytes + FI_RGBA_ALPHA] = c.a;
        }
    }
    makeFolders(path);
    bool ok = FreeImage_Save(format, bmp, path.c_str(), flags);
    FreeImage_Unload(bmp);
    if (!ok) std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
    return ok;
}

} // namespace picturefile

#endif
