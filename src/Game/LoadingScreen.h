#ifndef GLOAMERY_LOADINGSCREEN_H
#define GLOAMERY_LOADINGSCREEN_H

#include "Lumo/Graphics.h"

#include <string>

namespace gloamery {

// The game's own screens over the scenes: the loading screen of a chapter
// (its picture, or a logo, with the progress bar) and the mini-game's skip
// meter. They are drawn through the engine's screen pictures; their
// pictures are read when first shown (most chapters' never show in a run).
class LoadingScreen {
public:
    static const int ChapterCount = 5;

    // The files of the screens.
    struct Media {
        std::string chapterPictures[ChapterCount]; // chapters 1 to 5
        std::string loadingBar;                    // its left part grows with the progress
        std::string skipMeterFull;                 // the skip meter's fill
        std::string skipMeterEmpty;                // and the frame drawn over it
    };
    void name(const Media& media);
    // Forgets every picture.
    void reset();

    // chapter: 0 the start-up's loading picture, 1..5 that chapter's, 100 the
    // publisher logo, 101 the studio logo, other values chapter 1. The
    // progress bar (progress 0 to 256) shows for chapters up to 50; the whole
    // screen at `opacity` (the fade after loading). Pictures that failed to
    // load are left out.
    void DisplayLoadingScreen(lumo::Graphics& video, float loadingProgress, int chapter, float opacity) const;
    // The skip meter; t is the used fraction (0..1) of the time budget.
    void DrawMinigameTimeLeft(lumo::Graphics& video, float t) const;

    lumo::Graphics::StartupPicture loadingTextureChapter[ChapterCount];
    lumo::Graphics::StartupPicture loadingBarTexture;
    lumo::Graphics::StartupPicture skipMinigameFull;
    lumo::Graphics::StartupPicture skipMinigameEmpty;
};

} // namespace gloamery

#endif
