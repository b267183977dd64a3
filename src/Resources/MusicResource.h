#ifndef GLOAMERY_MUSIC_H
#define GLOAMERY_MUSIC_H

#include "Resources/Resource.h"

namespace lumo { class Music; }

namespace gloamery {

// A streamed music track. Without an audio device it loads nothing and
// every operation does nothing.
class MusicResource : public Resource {
public:
    static constexpr const char* Tag = "music";
    static constexpr ResourceType Type = ResMusic;

    MusicResource();

    bool load(const char* name, const char* path) override;
    // loops: -1 for ever, 0 once.
    void play(int loops);
    void stop();
    void fadeOut();

    // Owned by the engine store; null without sound or when the file failed.
    lumo::Music* music;
};

} // namespace gloamery

#endif
