// The script parser on any text.
#include "Authoring/ScriptPlayer.h"

#include <string>

using namespace gloamery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptPlayer player;
    if (player.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt")) player.passes();
    return 0;
}
