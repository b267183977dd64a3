// Picture decoding through the texture path on any bytes; the first byte
// picks the extension (for formats known by it alone).
#include "FuzzSupport.h"

#include "Lumo/Texture.h"

using namespace gloamery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static const char* const names[] = {"p.png", "p.jpg", "p.bmp", "p.tga", "p.dds", "p.gif"};
    fuzz::game();
    const char* name = names[data[0] % 6];
    fuzz::writeWorldFile(name, data + 1, size - 1);
    lumo::Texture texture;
    if (texture.Load(name)) texture.ReadAlpha(texture.Width() / 2, texture.Height() / 2);
    return 0;
}
