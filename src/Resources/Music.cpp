/*
 * Plays a music track held by the engine store, checking on each call that there is a track and
 * that sound is available.
 */
#include "Resources/Music.h"

#include "Base/Logger.h"
#include "Lumo/Music.h"
#include "Resources/StoreMedium.h"


Music::Music() : music(nullptr)
{
    type = ResMusic;
}

bool Music::load(const char* n, const char* path)
{
    setIdentity(n, path, ResMusic);
    // Cleared first, so a silent game leaves it null although load() succeeds.
    music = nullptr;
    // A silent game registers its music without reading it.
    if (!soundAvailable()) return true;
    return loadMedium(music, "Music::load() : ");
}

void Music::play(int loops)
{
    if (music && soundAvailable()) music->Play(loops);
}

void Music::stop()
{
    if (music && soundAvailable()) music->Stop();
}

void Music::fadeOut()
{
    if (music && soundAvailable()) music->FadeOut();
}
