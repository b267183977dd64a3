/*
 * Ties a named music track to an object of the engine store and makes playing, stopping and fading
 * do nothing while that pointer is null or sound is unavailable.
 */
#include "Resources/Music.h"

#include "Base/Logger.h"
#include "Lumo/Music.h"
#include "Resources/StoreMedium.h"

#include <stdexcept>

Music::Music() : music(nullptr)
{
    type = ResMusic;
}

bool Music::load(const char* n, const char* path)
{
    try {
        // Set even in a silent game, because the registry indexes the resource by this name and
        // path.
        setIdentity(n, path, ResMusic);
        music = nullptr;
        // A silent game registers its music without reading it.
        if (!soundAvailable()) return true;
        return loadMedium(music, "Music::load() : ");
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Music::load() : ", e.what());
    }
    return false;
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
