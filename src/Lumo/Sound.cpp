#include "Lumo/Sound.h"

#include "Lumo/Trace.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/Music.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <cstring>

namespace lumo {

namespace {

// Samples a buffer of the silent driver.
constexpr int kSilentChunk = 256;

// Taking SDL's audio driver down waits for its device watcher (ALSA's sleeps
// 100 ms at a time, then looks at the devices once more). Only a later Sound
// needs the driver gone, to start the one it is asked for; at the end of the
// process nobody does (the exit hook leaves it). So a Sound that goes leaves
// the driver to whoever comes next.
bool g_DriverLeft = false;

void TakeDownLeftDriver()
{
    if (g_DriverLeft && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_DriverLeft = false;
}

} // namespace

Sound::~Sound()
{
    if (m_Opened) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
    // The device is closed: nothing plays, and the mixer's thread has ended.
    if (m_SubsystemStarted) g_DriverLeft = true;
}

bool Sound::Initialize()
{
    TakeDownLeftDriver();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        lumo::Trace::out("Unable to initialize sound Sub System: %s\n", SDL_GetError());
        // Without the subsystem nothing can play; run silent rather than call into a dead mixer.
        noSound = true;
        return false;
    }
    m_SubsystemStarted = true;
    // On the silent driver the mixer's thread sleeps a buffer's length at a
    // time, and closing the device waits for it: nobody hears that buffer,
    // so it is kept short.
    char driver[32] = "";
    const bool silent = SDL_AudioDriverName(driver, sizeof driver) && std::strcmp(driver, "dummy") == 0;
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, silent ? kSilentChunk : 1024) < 0) {
        lumo::Trace::out("Failed to open audio device: %s\n", Mix_GetError());
        noSound = true;
        return false;
    }
    m_Opened = true;
    Engine::RegisterExitHook();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    lumo::Trace::out("Sound opened with: %dhz,  16-bit Stereo, %d Channels \n", frequency, channels);
    return true;
}

void Sound::PauseMusic() { if (!noSound) Mix_PauseMusic(); }
void Sound::ResumeMusic() { if (!noSound) Mix_ResumeMusic(); }

int Sound::TestPlayingMusic()
{
    // A silent run reports music as playing, so a caller waiting for its end never sees one.
    if (noSound) return 1;
    if (Clock::IsVirtual()) return Music::Requested() ? 1 : 0;
    return Mix_PlayingMusic();
}

int Sound::TestMusicFadingOut()
{
    if (noSound) return 0;
    // A fade runs in real time; on the virtual clock it is over at once.
    if (Clock::IsVirtual()) return 0;
    // The values are SDL_mixer's: 0 for no fade, 1 for fading out, 2 for fading in.
    return static_cast<int>(Mix_FadingMusic());
}

void Sound::SetMusicVolume(int volume) { if (!noSound) Mix_VolumeMusic(volume); }
void Sound::PauseAllEffects() { if (!noSound) Mix_Pause(-1); }
void Sound::ResumeAllEffects() { if (!noSound) Mix_Resume(-1); }

} // namespace lumo
