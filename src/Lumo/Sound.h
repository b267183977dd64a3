#ifndef LUMO_SOUND_H
#define LUMO_SOUND_H

namespace lumo {

// The audio device. When it cannot be opened the game runs silent: noSound
// makes every music and effect operation a no-op.
class Sound {
public:
    ~Sound();
    bool Initialize();
    void PauseMusic();
    void ResumeMusic();
    int TestPlayingMusic();
    int TestMusicFadingOut();
    void SetMusicVolume(int volume);   // mixer scale 0..128
    void PauseAllEffects();
    void ResumeAllEffects();

    bool noSound = false;

private:
    bool m_Opened = false;
    bool m_SubsystemStarted = false;
};

} // namespace lumo

#endif
