#ifndef TESTS_INVENTORYFIXTURE_H
#define TESTS_INVENTORYFIXTURE_H

#include "support/ScenesFixture.h"

#include <FreeImage.h>
#include <string>


// Completes a copied fixture world that uses the interface of the demo (the
// scenes fixture's completion) and the solid item pictures: red, green and
// blue 100 x 100, their bar pictures "tinyRed", "tinyGreen" and "tinyBlue"
// 48 x 48, the guidebook pages "page0" (yellow) and "page1" (cyan) 100 x
// 100, and "holey" 64 x 64, clear left of x = 32 and above y = 32.
inline bool completeInventoryWorld(const std::string& world)
{
    if (!completeScenesWorld(world)) return false;
    auto write = [&world](const char* name, int size, unsigned r, unsigned g, unsigned b, bool holey) {
        FIBITMAP* bitmap = FreeImage_Allocate(size, size, 32);
        if (!bitmap) return false;
        for (int y = 0; y < size; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, size - 1 - y);
            for (int x = 0; x < size; ++x) {
                row[x * 4 + FI_RGBA_RED] = static_cast<BYTE>(r);
                row[x * 4 + FI_RGBA_GREEN] = static_cast<BYTE>(g);
                row[x * 4 + FI_RGBA_BLUE] = static_cast<BYTE>(b);
                row[x * 4 + FI_RGBA_ALPHA] = !holey || (x >= size / 2 && y >= size / 2) ? 255 : 0;
            }
        }
        bool ok = FreeImage_Save(FIF_PNG, bitmap, (world + "/GRAPH/" + name + ".png").c_str(), 0) != FALSE;
        FreeImage_Unload(bitmap);
        return ok;
    };
    return write("red", 100, 255, 0, 0, false) && write("green", 100, 0, 255, 0, false) &&
           write("blue", 100, 0, 0, 255, false) && write("holey", 64, 255, 255, 255, true) &&
           write("tinyRed", 48, 255, 0, 0, false) && write("tinyGreen", 48, 0, 255, 0, false) &&
           write("tinyBlue", 48, 0, 0, 255, false) && write("page0", 100, 255, 255, 0, false) &&
           write("page1", 100, 0, 255, 255, false);
}

#endif
