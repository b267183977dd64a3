/*
 * Loads a music stream and drives the mixer's single music channel with it. Playback state belongs
 * to the mixer, while one flag shared by all Music objects records whether music is wanted.
 */
#include "Lumo/Music.h"

#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"

#include <SDL/SDL_mixer.h>
#include <cstdio>

namespace lumo {

struct Music::Track {
    std::unique_ptr<Mix_Music, void (*)(Mix_Music*)> music;
};

Music::Music() = default;
Music::~Music() = default;

bool Music::Load(std::string file)
{
    if (TryLoad(file)) return true;
    std::printf("Failed to load music: %s\n", Mix_GetError());
    return false;
}

bool Music::TryLoad(const std::string& file)
{
    // The old track is released first, so a failed load leaves this object empty.
    m_Track.reset();
    const std::string path = FilePath::Resolve(file);
    if (!IsRegularFile(path)) {
        // Stored as the mixer's error so that Load can print the reason through Mix_GetError.
        Mix_SetError("'%s' is not a regular file", file.c_str());
        return false;
    }
    if (Mix_Music* music = Mix_LoadMUS(path.c_str()))
        m_Track.reset(new Track{{music, Mix_FreeMusic}});
    return m_Track != nullptr;
}

namespace {
bool requested = false;
}

bool Music::Requested() { return requested; }

void Music::Play(int loops)
{
    if (!m_Track) return;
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
