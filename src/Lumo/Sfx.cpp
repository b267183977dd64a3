#include "Lumo/Sfx.h"

#include "Lumo/FilePath.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>

namespace lumo {

Sfx::~Sfx()
{
    if (m_Sfx) {
        if (OwnsChannel()) Mix_HaltChannel(channel);
        Mix_FreeChunk(m_Sfx);
    }
}

bool Sfx::Load(std::string file)
{
    if (m_Sfx) {
        if (OwnsChannel()) Mix_HaltChannel(channel);
        Mix_FreeChunk(m_Sfx);
        m_Sfx = nullptr;
        playing = false;
        channel = -1;
    }
    m_Sfx = Mix_LoadWAV_RW(SDL_RWFromFile(FilePath::Resolve(file).c_str(), "rb"), 1);
    if (!m_Sfx) {
        std::printf("Failed to sound effect %s: %s\n", file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

bool Sfx::OwnsChannel() const
{
    return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == m_Sfx;
}

void Sfx::Play(int loops)
{
    if (!m_Sfx) return;
    int c = Mix_PlayChannelTimed(-1, m_Sfx, loops, -1);
    if (c < 0) {
        // Every channel is busy: nothing plays, so nothing may later be stopped.
        playing = false;
        channel = -1;
        return;
    }
    playing = true;
    channel = c;
    Mix_Volume(channel, volume);
}

void Sfx::Stop()
{
    if (!m_Sfx || !playing) return;
    playing = false;
    if (OwnsChannel()) Mix_HaltChannel(channel);
}

void Sfx::ChangeVolume(float v)
{
    if (!m_Sfx) return;
    volume = static_cast<int>(v * 128);
    if (playing && OwnsChannel()) Mix_Volume(channel, volume);
}

void Sfx::Pause()
{
    if (OwnsChannel()) Mix_Pause(channel);
}

void Sfx::Resume()
{
    if (OwnsChannel()) Mix_Resume(channel);
}

} // namespace lumo
