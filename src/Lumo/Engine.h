#ifndef LUMO_ENGINE_H
#define LUMO_ENGINE_H

struct _Mix_Music;

namespace lumo {

class Graphics;
class Sound;
class Input;
class ResourceManager;

// The engine root: owns the resource store, the graphics, sound and input
// devices. Created on first use.
class Engine {
public:
    static Engine* Instance();
    bool Initialize();
    void Shutdown();
    Graphics* GetVideoDevice() { return VideoDevice; }

    // No screen and no sound card: SDL's dummy video and audio drivers. Call
    // before the engine opens either.
    static void UseHeadlessDrivers();

    // Registers, once, SDL's shutdown at process exit, preceded by closing
    // the mixer: SDL_Quit racing a still-running audio thread can crash.
    static void RegisterExitHook();

    ResourceManager* Resources = nullptr;
    Graphics* VideoDevice = nullptr;
    Sound* SoundDevice = nullptr;
    Input* InputDevice = nullptr;
    _Mix_Music* StartSong = nullptr;
    bool skipLogo = false;

private:
    Engine() = default;
};

} // namespace lumo

#endif
