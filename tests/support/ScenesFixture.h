#ifndef TESTS_SCENESFIXTURE_H
#define TESTS_SCENESFIXTURE_H

#include <FreeImage.h>
#include <cstdlib>
#include <string>

// Completes the copied "scenes" fixture world: the demo's interface pictures
// and fonts, a white background picture and the fixture tune as its songs.
inline bool completeScenesWorld(const std::string& world)
{
    const std::string demo = DEMO_DIR, data = TEST_DATA_DIR;
    std::string cmd = "mkdir -p '" + world + "/GRAPH' '" + world + "/SFX' && cp -r '" + demo + "/GRAPH/INTERFACE' '" +
                      world + "/GRAPH/' && cp -r '" + demo + "/FONTS' '" + world + "/'";
    for (const char* song : {"song0", "song1", "song2"})
        cmd += " && cp '" + data + "/fixtures/sound/tune.ogg' '" + world + "/SFX/" + song + ".ogg'";
    if (std::system(cmd.c_str()) != 0) return false;
    FIBITMAP* white = FreeImage_Allocate(1024, 768, 24, 0xFF0000, 0x00FF00, 0x0000FF);
    if (!white) return false;
    RGBQUAD c{255, 255, 255, 0};
    FreeImage_FillBackground(white, &c, 0);
    bool ok = FreeImage_Save(FIF_PNG, white, (world + "/GRAPH/white.png").c_str(), 0);
    FreeImage_Unload(white);
    return ok;
}

#endif
