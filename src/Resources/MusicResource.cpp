/*
 * Forwards play, stop and fade requests to a track from the engine store, and ignores them when
 * the track is null or sound is unavailable.
 */
#include "Resources/MusicResource.h"

#include "Base/Logger.h"
#include "Lumo/Music.h"
#include "Resources/StoreMedium.h"

namespace gloamery {

MusicResource::MusicResource() : music(nullptr)
{
    type = ResMusic;
}

bool MusicResource::load(const char* n, const char* path)
{
    setIdentity(n, path, ResMusic);
    // Must come before the early return, which reports success with no track loaded.
    music = nullptr;
    // A silent game registers its music without reading it.
    if (!soundAvailable()) return true;
    return loadMedium(music, "Music::load() : ");
}

void MusicResource::play(int loops)
{
    if (music && soundAvailable()) music->Play(loops);
}

void MusicResource::stop()
{
    if (music && soundAvailable()) music->Stop();
}

void MusicResource::fadeOut()
{
    if (music && soundAvailable()) music->FadeOut();
}

} // namespace gloamery
