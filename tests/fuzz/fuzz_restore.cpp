// A saved game's restore on any bytes, into a small world: decoded, checked
// against the world, applied when it fits, and played for a few passes.
#include "FuzzSupport.h"

#include "Game/Game.h"

#include <cstdio>

using namespace gloamery;

namespace {

// One variable, two frames and an item, as the seed saves were written for.
const char* const kWorld = R"(<game>
  <variable name="door" value="0" />
  <scene name="mainMenu" hasInventory="false" chapter="0" />
  <scene name="room" chapter="1">
    <item name="key" x="10" y="20" width="50" height="50" hintable="true" />
    <hoscene name="search" chapter="1"><hoitem name="cup" x="1" y="2" width="5" height="5" /></hoscene>
  </scene>
</game>)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game& game = fuzz::game();
    static const bool loaded = [&game] {
        fuzz::writeWorldFile("SETTINGS/fuzzworld.xml", reinterpret_cast<const uint8_t*>(kWorld),
                             std::char_traits<char>::length(kWorld));
        game.destroyWorld();
        game.createParkingFrames();
        game.loadXML("SETTINGS/fuzzworld.xml");
        game.noteHomeFrames();
        game.activateScene("mainMenu");
        return true;
    }();
    (void)loaded;
    const std::string save = fuzz::worldFolder() + "/save/fuzz.s";
    fuzz::writeWorldFile("save/fuzz.s", data, size);
    game.loadGame(save);
    fuzz::play(game, 3);
    for (const char* left : {"fuzz.s.damaged", "fuzz.s.bak", "fuzz.s"})
        std::remove((fuzz::worldFolder() + "/save/" + left).c_str());
    return 0;
}
