#ifndef LUMO_STARTUPMEDIA_H
#define LUMO_STARTUPMEDIA_H

#include <string>

namespace lumo {

// The files of the start-up sequence, the loading screen and the mini-game
// skip meter, as the program running the engine names them (world paths).
// An empty path is one the program does not have: nothing is loaded for it
// and nothing is drawn in its place.
struct StartupMedia {
    static const int ChapterCount = 5;

    std::string windowIcon;                    // white (255, 255, 255) is transparent
    std::string openingSong;                   // played once under the loading picture
    std::string publisherLogo;                 // the first logo; loading screen chapter 100
    std::string studioLogo;                    // the second; chapter 101
    std::string loadingPicture;                // loading screen chapter 0
    std::string chapterPictures[ChapterCount]; // chapters 1 to 5
    std::string loadingBar;                    // its left part grows with the progress
    std::string skipMeterFull;                 // the skip meter's fill
    std::string skipMeterEmpty;                // and the frame drawn over it
};

} // namespace lumo

#endif
