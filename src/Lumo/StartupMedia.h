#ifndef LUMO_STARTUPMEDIA_H
#define LUMO_STARTUPMEDIA_H

#include <string>

namespace lumo {

// The files of the start-up sequence, as the program running the engine
// names them (world paths). An empty path is one the program does not have:
// nothing is loaded for it and nothing is drawn in its place.
struct StartupMedia {
    std::string windowIcon;     // white (255, 255, 255) is transparent
    std::string openingSong;    // played once under the loading picture
    std::string publisherLogo;  // the first logo
    std::string studioLogo;     // the second
    std::string loadingPicture; // faded in after the logos
};

} // namespace lumo

#endif
