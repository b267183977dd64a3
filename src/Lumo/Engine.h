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
