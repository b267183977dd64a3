#ifndef LUMO_ENGINE_H
#define LUMO_ENGINE_H

#include "Lumo/StartupMedia.h"

#include <memory>

namespace lumo {

class Graphics;
class Sound;
class Input;
class Music;
class PicturePrefetch;
class ResourceManager;

// The engine root: owns the resource store, the graphics, sound and input
// devices. Created on first use.
class Engine {
public:
    static Engine* Instance();
    // The engine if it has been made, else null: for who only gives back
    // what was taken and must not start the devices to do so.
    static Engine* Made();
    ~Engine();
    bool Initialize();
    void Shutdown();
    Graphics* GetVideoDevice() { return VideoDevice; }

    // The files the start-up sequence and the loading screen draw from (the
    // graphics device loads them in Setup2dRendering, the window icon when
    // the window first opens). The opening song is loaded now, when sound is
    // available; a song that does not load leaves StartSong null.
    void SetStartupMedia(const StartupMedia& media);
    const StartupMedia& GetStartupMedia() const { return m_Media; }
    // The pictures the start-up sequence shows (the logos unless skipped,
    // then the loading picture) decoded on other threads while the window
    // opens; EndStartupDecodes drops what was not taken, so that the world's
    // loading can decode ahead in its turn.
    void StartStartupDecodes();
    void EndStartupDecodes();

    // No screen and no sound card: SDL's dummy video and audio drivers. Call
    // before the engine opens either.
    static void UseHeadlessDrivers();
    // Sound through SDL's dummy audio driver: the mixer runs and plays
    // nothing, the same on every machine, with or without a sound card.
    static void UseSilentAudio();

    // Registers, once, SDL's shutdown at process exit, preceded by closing
    // the mixer: SDL_Quit racing a still-running audio thread can crash. The
    // audio driver itself, its device closed, is left to the process's end.
    static void RegisterExitHook();

    ResourceManager* Resources = nullptr;
    Graphics* VideoDevice = nullptr;
    Sound* SoundDevice = nullptr;
    Input* InputDevice = nullptr;
    std::unique_ptr<Music> StartSong;
    bool skipLogo = false;

private:
    Engine() = default;

    StartupMedia m_Media;
    std::unique_ptr<PicturePrefetch> m_StartupDecodes;
};

} // namespace lumo

#endif
