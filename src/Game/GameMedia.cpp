/*
 * Fills two plain structures with fixed file paths, one for the engine's start-up and one for the
 * loading screens with their skip meter; nothing is opened or checked here.
 */
#include "Game/GameMedia.h"

#include <string>

namespace gloamery {

lumo::StartupMedia gameStartupMedia()
{
    lumo::StartupMedia media;
    media.windowIcon = "GRAPH/GAME/icon.bmp";
    media.openingSong = "SFX/MUSIC/00.ogg";
    media.publisherLogo = "GRAPH/GAME/splash.jpg";
    media.studioLogo = "GRAPH/GAME/halvane.jpg";
    media.loadingPicture = "GRAPH/SCENES/loading.jpg";
    return media;
}

LoadingScreen::Media gameLoadingScreenMedia()
{
    LoadingScreen::Media media;
    // Files count from 1: entry 0 gets loading_chapter_1.jpg.
    for (int i = 0; i < LoadingScreen::ChapterCount; ++i)
        media.chapterPictures[i] = "GRAPH/SCENES/loading_chapter_" + std::to_string(i + 1) + ".jpg";
    media.loadingBar = "GRAPH/SCENES/loading_bar.png";
    media.skipMeterFull = "GRAPH/GAME/skip_minigame_full.png";
    media.skipMeterEmpty = "GRAPH/GAME/skip_minigame_empty.png";
    return media;
}

} // namespace gloamery
