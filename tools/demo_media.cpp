// Draws the demo world's pictures procedurally, so that anyone can change and
// rebuild them: demo_media OUTPUT_FOLDER
#include <FreeImage.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Rgba {
    double r, g, b, a;
};

using Shader = std::function<Rgba(double x, double y, int w, int h)>;

// Makes each parent folder in turn: out/GRAPH/GAME/icon.bmp gives out, out/GRAPH and
// out/GRAPH/GAME, the last part being left for the file. Results of mkdir are ignored because the
// folder may exist already; a real failure shows when the picture is saved.
void makeFolders(const std::string& path)
{
    for (size_t p = 1; p < path.size(); ++p)
        if (path[p] == '/') ::mkdir(path.substr(0, p).c_str(), 0755);
}

// Clamps before scaling, since 1.2 would give 306 and wrap to 50 in a byte.
uint8_t channel(double v)
{
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return static_cast<uint8_t>(std::lround(v * 255));
}

// Writes a picture; the format follows the extension (.png keeps alpha).
bool save(const std::string& path, int w, int h, const Shader& shade)
{
    std::string ext = path.substr(path.rfind('.') + 1);
    bool alpha = ext == "png";
    FIBITMAP* bmp = FreeImage_Allocate(w, h, alpha ? 32 : 24);
    if (!bmp) return false;
    int bpp = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y) {
        // FreeImage keeps the bottom row first, so y = 0, the top, goes to scan line h - 1.
        BYTE* row = FreeImage_GetScanLine(bmp, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres: 32 pixels run from 0.5 to 31.5, evenly around the middle at
            // 16.
            Rgba c = shade(x + 0.5, y + 0.5, w, h);
            row[x * bpp + FI_RGBA_RED] = channel(c.r);
            row[x * bpp + FI_RGBA_GREEN] = channel(c.g);
            row[x * bpp + FI_RGBA_BLUE] = channel(c.b);
            if (alpha) row[x * bpp + FI_RGBA_ALPHA] = channel(c.a);
        }
    }
    makeFolders(path);
    // Extensions other than png and bmp are written as JPEG.
    FREE_IMAGE_FORMAT fif = ext == "png" ? FIF_PNG : ext == "bmp" ? FIF_BMP : FIF_JPEG;
    bool ok = FreeImage_Save(fif, bmp, path.c_str(), fif == FIF_JPEG ? JPEG_QUALITYSUPERB : 0);
    FreeImage_Unload(bmp);
    if (!ok) std::fprintf(stderr, "demo_media: cannot write %s\n", path.c_str());
    return ok;
}

// The window icon: a pale crescent moon on white (white is the icon's
// transparent colour).
Rgba icon(double x, double y, int w, int h)
{
    // At 32 x 32 the disc has radius 13.44. A circle of 0.8 times that, shifted right and down,
    // cuts the crescent out of it; the overlap is painted dark.
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.42;
    double d1 = std::hypot(x - cx, y - cy);
    double d2 = std::hypot(x - cx - r * 0.45, y - cy - r * 0.2);
    if (d1 < r && d2 > r * 0.8) return {0.93, 0.83, 0.45, 1};
    if (d1 < r) return {0.17, 0.12, 0.30, 1};
    return {1, 1, 1, 1};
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
    ok &= save(out + "GRAPH/GAME/icon.bmp", 32, 32, icon);
    return ok ? 0 : 1;
}
