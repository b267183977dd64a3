#ifndef GLOAMERY_GAMEMEDIA_H
#define GLOAMERY_GAMEMEDIA_H

#include "Lumo/StartupMedia.h"

// The world files of the game's start-up sequence, loading screens and
// mini-game skip meter, handed to the engine when the window opens.
lumo::StartupMedia gameStartupMedia();

#endif
