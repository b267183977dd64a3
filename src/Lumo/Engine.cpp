#include "Lumo/Engine.h"

#include "Lumo/FilePath.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Sound.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdlib>

namespace lumo {

namespace {
void shutDownSdlAtExit()
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels)) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        while (Mix_QuerySpec(&frequency, &format, &channels)) Mix_CloseAudio();
    }
    SDL_Quit();
}
} // namespace

void Engine::UseHeadlessDrivers()
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void Engine::RegisterExitHook()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit(shutDownSdlAtExit);
}

Engine* Engine::Instance()
{
    static Engine* instance = nullptr;
    if (!instance) {
        instance = new Engine();
        instance->Initialize();
    }
    return instance;
}

bool Engine::Initialize()
{
    // The store comes first and goes first: what it holds lives on the
    // devices created after it.
    Resources = new ResourceManager();
    VideoDevice = new Graphics();
    SoundDevice = new Sound();
    InputDevice = new Input();
    SoundDevice->Initialize();
    if (!SoundDevice->noSound) StartSong = Mix_LoadMUS(FilePath::Resolve("SFX/MUSIC/00.ogg").c_str());
    skipLogo = false;
    return true;
}

void Engine::Shutdown()
{
    delete Resources;
    Resources = nullptr;
    if (StartSong) {
        Mix_HaltMusic();
        Mix_FreeMusic(StartSong);
        StartSong = nullptr;
    }
    delete VideoDevice;
    VideoDevice = nullptr;
    delete SoundDevice;
    SoundDevice = nullptr;
    delete InputDevice;
    InputDevice = nullptr;
}

} // namespace lumo
