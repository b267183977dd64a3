#ifndef LUMO_MUSIC_H
#define LUMO_MUSIC_H

#include "Lumo/NonCopyable.h"

#include <memory>
#include <string>

namespace lumo {

class ResourceManager;

// One streamed music track; at most one plays at a time, on the music channel.
class Music : private lumo::NonCopyable {
public:
    Music();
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
    bool IsLoaded() const { return m_Track != nullptr; }

    // Whether music was started and not stopped or faded since: what the
    // game sees on the virtual clock, where the mixer's progress (real time)
    // must not decide what a scripted run does.
    static bool Requested();

private:
    struct Track;   // the mixer's handle of the stream
    std::unique_ptr<Track> m_Track;
};

} // namespace lumo

#endif
