#ifndef LUMO_MUSIC_H
#define LUMO_MUSIC_H

#include <string>

struct _Mix_Music;

namespace lumo {

class ResourceManager;

// One streamed music track; at most one plays at a time, on the music channel.
class Music {
public:
    Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    ~Music();

    bool Load(std::string file);
    // The same without the console line on failure, for music that may be
    // missing.
    bool TryLoad(const std::string& file);
    bool Load(std::string file, ResourceManager*) { return Load(file); }
    void Play(int loops);
    void Stop();
    void FadeOut();
    void Pause();
    void Resume();
    bool IsLoaded() const { return m_Music != nullptr; }

    _Mix_Music* m_Music = nullptr;
};

} // namespace lumo

#endif
