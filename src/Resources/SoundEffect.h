#ifndef GLOAMERY_SOUNDEFFECT_H
#define GLOAMERY_SOUNDEFFECT_H

#include "Resources/Resource.h"

namespace lumo { class Sfx; }

namespace gloamery {

// A sound effect held in memory. Without an audio device it loads nothing
// and every operation does nothing.
class SoundEffect : public Resource {
public:
    static constexpr const char* Tag = "sound";
    static constexpr ResourceType Type = ResSound;

    SoundEffect();

    bool load(const char* name, const char* path) override;
    // loops: extra repetitions, -1 for ever (until stop), 0 once.
    void play(int loops);
    void stop();
    // volume 0 to 1.
    void changeVolume(float volume);
    // The mixing channel of the last play, paused and resumed with the
    // window focus; nothing for a sound that never played or whose channel
    // has since gone to another sound.
    void pause();
    void resume();

    // Owned by the engine store; null without sound or when the file failed.
    lumo::Sfx* sfx;
    int numberOfLoops;
};

} // namespace gloamery

#endif
