#include "Lumo/Engine.h"

#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/Music.h"
#include "Lumo/PicturePrefetch.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Sound.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdlib>
#include <string>
#include <vector>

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
    // With the device closed the audio driver runs no thread of ours; taking
    // it down would wait for its device watcher (up to a tenth of a second
    // on ALSA) for nothing: the process's end ends it.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
        return;
    }
    SDL_Quit();
}
} // namespace

void Engine::UseHeadlessDrivers()
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    UseSilentAudio();
}

void Engine::UseSilentAudio() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

void Engine::RegisterExitHook()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit(shutDownSdlAtExit);
}

namespace {
Engine* g_Instance = nullptr;
}

Engine* Engine::Instance()
{
    if (!g_Instance) {
        g_Instance = new Engine();
        g_Instance->Initialize();
    }
    return g_Instance;
}

Engine* Engine::Made() { return g_Instance; }

// The owner calls Shutdown when it wants the devices released.
Engine::~Engine() = default;

bool Engine::Initialize()
{
    // The store comes first and goes first: what it holds lives on the
    // devices created after it.
    Resources = new ResourceManager();
    VideoDevice = new Graphics();
    SoundDevice = new Sound();
    InputDevice = new Input();
    SoundDevice->Initialize();
    skipLogo = false;
    return true;
}

void Engine::SetStartupMedia(const StartupMedia& media)
{
    m_Media = media;
    StartSong.reset();
    if (!SoundDevice || SoundDevice->noSound || media.openingSong.empty()) return;
    std::unique_ptr<Music> song(new Music());
    // The song is optional: a world without it starts in silence.
    if (song->TryLoad(media.openingSong)) StartSong = std::move(song);
}

void Engine::StartStartupDecodes()
{
    std::vector<std::string> shown;
    if (!skipLogo)
        for (const std::string* logo : {&m_Media.publisherLogo, &m_Media.studioLogo})
            if (!logo->empty()) shown.push_back(*logo);
    if (!m_Media.loadingPicture.empty()) shown.push_back(m_Media.loadingPicture);
    m_StartupDecodes.reset();
    if (!shown.empty()) m_StartupDecodes.reset(new PicturePrefetch(shown));
}

void Engine::EndStartupDecodes() { m_StartupDecodes.reset(); }

void Engine::Shutdown()
{
    m_StartupDecodes.reset();
    delete Resources;
    Resources = nullptr;
    if (StartSong) {
        StartSong->Stop();
        StartSong.reset();
    }
    delete VideoDevice;
    VideoDevice = nullptr;
    delete SoundDevice;
    SoundDevice = nullptr;
    delete InputDevice;
    InputDevice = nullptr;
}

} // namespace lumo
