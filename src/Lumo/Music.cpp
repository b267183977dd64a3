#include "Lumo/Music.h"

#include "Lumo/Trace.h"
#include "Lumo/Clock.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"

#include <SDL/SDL_mixer.h>
#include <cstdio>

namespace lumo {

namespace {

// On the virtual clock a fade-out is over as soon as it starts (that is what
// the game sees), but the mixer fades in real time, and it waits for its fade
// to end before it starts a track or frees the one fading: the fade the
// virtual clock has ended is stopped at once instead.
void EndFadeOnTheVirtualClock()
{
    if (Clock::IsVirtual() && Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
}

void FreeTrack(Mix_Music* music)
{
    EndFadeOnTheVirtualClock();
    Mix_FreeMusic(music);
}

} // namespace

struct Music::Track {
    std::unique_ptr<Mix_Music, void (*)(Mix_Music*)> music;
};

Music::Music() = default;
Music::~Music() = default;

bool Music::Load(std::string file)
{
    if (TryLoad(file)) return true;
    lumo::Trace::out("Failed to load music: %s\n", Mix_GetError());
    return false;
}

bool Music::TryLoad(const std::string& file)
{
    m_Track.reset();
    const std::string path = FilePath::Resolve(file);
    if (!IsRegularFile(path)) {
        Mix_SetError("'%s' is not a regular file", file.c_str());
        return false;
    }
    if (Mix_Music* music = Mix_LoadMUS(path.c_str()))
        m_Track.reset(new Track{{music, FreeTrack}});
    return m_Track != nullptr;
}

namespace {
bool requested = false;
}

bool Music::Requested() { return requested; }

void Music::Play(int loops)
{
    if (!m_Track) return;
    EndFadeOnTheVirtualClock();
    Mix_PlayMusic(m_Track->music.get(), loops);
    requested = true;
}

void Music::Stop()
{
    Mix_HaltMusic();
    requested = false;
}

void Music::FadeOut()
{
    Mix_FadeOutMusic(4000);
    // Cleared as the fade begins, although the music stays audible for up to 4000 ms.
    requested = false;
}
void Music::Pause() { if (m_Track) Mix_PauseMusic(); }
void Music::Resume() { if (m_Track) Mix_ResumeMusic(); }

} // namespace lumo
