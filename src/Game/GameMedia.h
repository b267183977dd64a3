#ifndef GLOAMERY_GAMEMEDIA_H
#define GLOAMERY_GAMEMEDIA_H

#include "Game/LoadingScreen.h"
#include "Lumo/StartupMedia.h"

namespace gloamery {

// The world files of the game's start-up sequence, handed to the engine when
// the window opens, and of its loading screens and mini-game skip meter.
lumo::StartupMedia gameStartupMedia();
LoadingScreen::Media gameLoadingScreenMedia();

} // namespace gloamery

#endif
