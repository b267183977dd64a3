#ifndef LUMO_SFX_H
#define LUMO_SFX_H

#include "Lumo/NonCopyable.h"

#include <memory>
#include <string>

namespace lumo {

class ResourceManager;

// One sound effect decoded into memory, played on a free mixing channel.
class Sfx : private lumo::NonCopyable {
public:
    Sfx();
    ~Sfx();

    bool Load(std::string file);
    bool Load(std::string file, ResourceManager*) { return Load(file); }
    void Play(int loops);
    void Stop();
    void ChangeVolume(float v);
    // Pause and resume the channel of the last play, as long as it still
    // carries this effect.
    void Pause();
    void Resume();
    bool IsLoaded() const { return m_Sample != nullptr; }

    int channel = -1;
    int volume = 128;
    bool playing = false;

private:
    struct Sample;   // the mixer's decoded chunk
    std::unique_ptr<Sample> m_Sample;

    // The channel still carries this effect: a finished sound's channel may
    // since have been given to another one, which must not be touched.
    bool OwnsChannel() const;
};

} // namespace lumo

#endif
