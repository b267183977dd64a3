/*
 * Decodes a sound file into one mixer chunk and plays it on whichever channel is free. Play
 * records the channel it was given, and later operations on that channel first ask OwnsChannel
 * whether it still carries this chunk. Until a Load succeeds, the playback calls do nothing.
 */
#include "Lumo/Sfx.h"

#include "Lumo/Trace.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"
#include "Lumo/Math.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>

namespace lumo {

struct Sfx::Sample {
    std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk;
};

Sfx::Sfx() = default;

Sfx::~Sfx()
{
    if (OwnsChannel()) Mix_HaltChannel(channel);
}

bool Sfx::Load(std::string file)
{
    if (m_Sample) {
        if (OwnsChannel()) Mix_HaltChannel(channel);
        m_Sample.reset();
        playing = false;
        channel = -1;
    }
    const std::string path = FilePath::Resolve(file);
    if (!IsRegularFile(path)) {
        lumo::Trace::out("Failed to sound effect %s: not a regular file\n", file.c_str());
        return false;
    }
    // The 1 makes the mixer close the stream itself, whether or not decoding works.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        lumo::Trace::out("Failed to sound effect %s: %s\n", file.c_str(), Mix_GetError());
        return false;
    }
    m_Sample.reset(new Sample{{chunk, Mix_FreeChunk}});
    return true;
}

bool Sfx::OwnsChannel() const
{
    // The channel >= 0 test matters because Mix_Playing(-1) counts all busy channels instead of
    // asking about one.
    return m_Sample && channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == m_Sample->chunk.get();
}

void Sfx::Play(int loops)
{
    if (!m_Sample) return;
    int c = Mix_PlayChannelTimed(-1, m_Sample->chunk.get(), loops, -1);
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
    if (!m_Sample || !playing) return;
    playing = false;
    if (OwnsChannel()) Mix_HaltChannel(channel);
}

void Sfx::ChangeVolume(float v)
{
    if (!m_Sample) return;
    // 0.5 gives 64. The value is kept even when nothing plays, since Play applies it to its new
    // channel.
    volume = SaturatedInt(v * 128.0);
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
