// FontResource and animation descriptions on any text; the first byte picks which.
#include "FuzzSupport.h"

#include "Lumo/Engine.h"
#include "Lumo/Font.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/SpriteAnimation.h"

using namespace gloamery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    fuzz::game();
    // Declared before the font and the animation, which are given its address, so it outlives
    // both.
    lumo::ResourceManager store;
    // An even byte picks the font: 'F' is 70, while 'A' is 65 and gives an animation. The rest
    // becomes the file, empty for a one-byte input.
    const bool font = data[0] % 2 == 0;
    const char* name = font ? "FONTS/f.txt" : "GRAPH/a.txt";
    fuzz::writeWorldFile(name, data + 1, size - 1);
    if (font) {
        lumo::Font f;
        if (f.Load(name, &store)) f.DrawTextA("Fuzz", lumo::Point2d(10, 10), lumo::DrawingAlignment::TopLeft);
    } else {
        lumo::SpriteAnimation a;
        if (a.Load(name, &store)) a.Draw(lumo::Point2d(10, 10), 100, lumo::DrawingAlignment::TopLeft);
    }
    return 0;
}
