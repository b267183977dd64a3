// The world loader on any text: read, bound, and played for a few passes.
#include "FuzzSupport.h"

#include "Game/Game.h"
#include "World/Scene.h"

using namespace gloamery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game& game = fuzz::game();
    fuzz::writeWorldFile("SETTINGS/game.xml", data, size);
    game.destroyWorld();
    game.loadXML("SETTINGS/game.xml");
    game.activateScene("mainMenu");
    fuzz::play(game, 3);
    return 0;
}
