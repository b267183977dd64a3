#include "Lumo/Music.h"

#include "Lumo/FilePath.h"

#include <SDL/SDL_mixer.h>
#include <cstdio>

namespace lumo {

Music::~Music()
{
    if (m_Music) Mix_FreeMusic(m_Music);
}

bool Music::Load(std::string file)
{
    if (TryLoad(file)) return true;
    std::printf("Failed to load music: %s\n", Mix_GetError());
    return false;
}

bool Music::TryLoad(const std::string& file)
{
    if (m_Music) {
        Mix_FreeMusic(m_Music);
        m_Music = nullptr;
    }
    m_Music = Mix_LoadMUS(FilePath::Resolve(file).c_str());
    return m_Music != nullptr;
}

void Music::Play(int loops) { if (m_Music) Mix_PlayMusic(m_Music, loops); }
void Music::Stop() { Mix_HaltMusic(); }
void Music::FadeOut() { Mix_FadeOutMusic(4000); }
void Music::Pause() { if (m_Music) Mix_PauseMusic(); }
void Music::Resume() { if (m_Music) Mix_ResumeMusic(); }

} // namespace lumo
