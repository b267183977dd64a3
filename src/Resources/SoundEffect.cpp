/*
 * Wraps one engine sound: load() fetches the object from the engine store, and each playback call
 * goes through only while that object and an audio device are there.
 */
#include "Resources/SoundEffect.h"

#include "Base/Logger.h"
#include "Lumo/Sfx.h"
#include "Resources/StoreMedium.h"

namespace gloamery {

SoundEffect::SoundEffect() : sfx(nullptr), numberOfLoops(0)
{
    type = ResSound;
}

bool SoundEffect::load(const char* n, const char* path)
{
    setIdentity(n, path, ResSound);
    // Cleared before the device check, so that the silent path leaves null even after an earlier
    // load.
    sfx = nullptr;
    // A silent game registers its sounds without reading them.
    if (!soundAvailable()) return true;
    return loadMedium(sfx, "SoundEffect::load() : ");
}

void SoundEffect::play(int loops)
{
    if (!sfx || !soundAvailable()) return;
    // Kept only when the sound is really started.
    numberOfLoops = loops;
    sfx->Play(loops);
}

void SoundEffect::stop()
{
    if (sfx && soundAvailable()) sfx->Stop();
}

void SoundEffect::changeVolume(float volume)
{
    if (sfx && soundAvailable()) sfx->ChangeVolume(volume);
}

void SoundEffect::pause()
{
    if (sfx && soundAvailable()) sfx->Pause();
}

void SoundEffect::resume()
{
    if (sfx && soundAvailable()) sfx->Resume();
}

} // namespace gloamery
