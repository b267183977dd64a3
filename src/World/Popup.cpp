#include "World/Popup.h"

#include "Settings/Config.h"
#include "Game/Game.h"

Popup::Popup() : closeItem(nullptr), hasCloseItem(true)
{
    Game* game = Game::instancePointer();
    if (game && game->config) fader.fadeSpeed = game->config->popupFadeSpeed;
}
