#ifndef TESTS_VIDEODRIVER_H
#define TESTS_VIDEODRIVER_H

#include "Lumo/Device/RenderDeviceFactory.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace lumo {
namespace test {

// SDL's video on the driver named, for a scope: shut down again and the
// driver asked for before set back (or left unset) when it goes, also when a
// test stops early, so that the next test of the program starts as this one
// did. An X server started without -noreset refuses connections for a
// moment after its previous client left: `attempts` tries 100 ms apart.
class VideoOnDriver {
public:
    explicit VideoOnDriver(const char* driver, int attempts = 1)
    {
        const char* saved = std::getenv("SDL_VIDEODRIVER");
        hadDriver = saved != nullptr;
        if (saved) savedDriver = saved;
        setenv("SDL_VIDEODRIVER", driver, 1);
        for (int attempt = 0; attempt < attempts && !ok; ++attempt) {
            ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!ok && attempt + 1 < attempts) SDL_Delay(100);
        }
        if (!ok) error = SDL_GetError();
    }
    ~VideoOnDriver()
    {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (hadDriver)
            setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    VideoOnDriver(const VideoOnDriver&) = delete;
    VideoOnDriver& operator=(const VideoOnDriver&) = delete;

    bool ok = false;
    std::string error;

private:
    bool hadDriver = false;
    std::string savedDriver;
};

// An OpenGL window on the X display (the test programs start on the dummy
// driver, which has none), closed with its video when it goes.
class GLTestWindow {
public:
    // Opens it; "" when it is open, otherwise why the test cannot run.
    std::string open(int width, int height)
    {
        if (!std::getenv("DISPLAY")) return "no X display for an OpenGL window";
        video.reset(new VideoOnDriver("x11", 20));
        if (!video->ok) return "no video: " + video->error;
        window = OpenRenderWindow("gl", width, height, 32, 0);
        if (!window.device) return std::string("no OpenGL context: ") + SDL_GetError();
        return "";
    }
    ~GLTestWindow() { window.device.reset(); }

    RenderDevice& device() { return *window.device; }

private:
    // Declared first: it goes after the window.
    std::unique_ptr<VideoOnDriver> video;
    RenderWindow window;
};

} // namespace test
} // namespace lumo

#endif
