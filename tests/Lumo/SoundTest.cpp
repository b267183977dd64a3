#include "Lumo/Clock.h"
#include "Lumo/Music.h"
#include "Lumo/Sfx.h"
#include "Lumo/Sound.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

using namespace lumo;

namespace {
const std::string kDir = std::string(TEST_DATA_DIR) + "/fixtures/sound/";

// Waits until a channel falls silent (the mixer runs on its own thread; a busy
// machine may take a while), at most a few seconds.
bool waitUntilSilent(int channel)
{
    for (int i = 0; i < 300 && Mix_Playing(channel); ++i) SDL_Delay(10);
    return !Mix_Playing(channel);
}
}

TEST(SoundDevice, MissingDeviceRunsSilent)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        Sound sound;
        EXPECT_FALSE(sound.Initialize());
        EXPECT_TRUE(sound.noSound);
        EXPECT_EQ(sound.TestPlayingMusic(), 1);
        EXPECT_EQ(sound.TestMusicFadingOut(), 0);
        sound.PauseMusic();  // no-ops, no crash
        sound.SetMusicVolume(64);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A Sound that goes leaves SDL's audio driver to whoever comes next (taking it
// down waits for the driver's device watcher); the next Sound still gets the
// driver it asks for.
TEST(SoundDevice, NextSoundStartsTheDriverItAsksFor)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        Sound first;
        ASSERT_TRUE(first.Initialize());
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        Sound missing;
        EXPECT_FALSE(missing.Initialize()) << "played on the driver a gone Sound left";
        EXPECT_TRUE(missing.noSound);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sound again;
    ASSERT_TRUE(again.Initialize());
    char driver[32] = "";
    ASSERT_NE(SDL_AudioDriverName(driver, sizeof driver), nullptr);
    EXPECT_STREQ(driver, "dummy");
    EXPECT_FALSE(again.noSound);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(sound.Initialize());
        ASSERT_FALSE(sound.noSound);
    }
    // A test that stopped early on the virtual clock leaves the real one.
    void TearDown() override { Clock::UseReal(); }
    Sound sound;
};

TEST_F(SoundTest, MusicPlaysFadesAndStops)
{
    Music music;
    ASSERT_TRUE(music.Load(kDir + "tune.ogg"));
    EXPECT_EQ(sound.TestPlayingMusic(), 0);
    music.Play(-1);
    EXPECT_NE(sound.TestPlayingMusic(), 0);
    music.FadeOut();
    EXPECT_EQ(sound.TestMusicFadingOut(), 1);
    music.Stop();
    EXPECT_EQ(sound.TestPlayingMusic(), 0);
}

// On the virtual clock a fade-out is over as soon as it starts, as the game
// sees it. The mixer's own fade runs four seconds of real time, and the mixer
// waits for it before it starts a track or frees the fading one: there the
// fade is stopped instead, so a scripted run never waits in real time.
TEST_F(SoundTest, OnTheVirtualClockNothingWaitsForTheMixersFade)
{
    Clock::UseVirtual(1000.0 / 60.0);
    Music first, second;
    ASSERT_TRUE(first.Load(kDir + "tune.ogg"));
    ASSERT_TRUE(second.Load(kDir + "tune.ogg"));
    first.Play(-1);
    first.FadeOut();
    ASSERT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    EXPECT_EQ(sound.TestMusicFadingOut(), 0) << "over, on the virtual clock";
    Uint32 fadeStarted = SDL_GetTicks();
    second.Play(-1);
    EXPECT_LT(SDL_GetTicks() - fadeStarted, 4000u) << "started before the fade could have ended";
    EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    {
        Music third;
        ASSERT_TRUE(third.Load(kDir + "tune.ogg"));
        third.Play(-1);
        third.FadeOut();
        fadeStarted = SDL_GetTicks();
    }
    EXPECT_LT(SDL_GetTicks() - fadeStarted, 4000u) << "freed before the fade could have ended";
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    Clock::UseReal();
}

TEST_F(SoundTest, MissingFilesFailCleanly)
{
    Music music;
    EXPECT_FALSE(music.Load(kDir + "absent.ogg"));
    music.Play(0);  // nothing loaded: nothing happens
    EXPECT_EQ(sound.TestPlayingMusic(), 0);
    Sfx sfx;
    EXPECT_FALSE(sfx.Load(kDir + "absent.wav"));
    sfx.Play(0);
    EXPECT_FALSE(sfx.playing);
}

TEST_F(SoundTest, EffectPlaysWithVolumeAndStops)
{
    Sfx sfx;
    ASSERT_TRUE(sfx.Load(kDir + "beep.wav"));
    sfx.ChangeVolume(0.5f);
    EXPECT_EQ(sfx.volume, 64);
    sfx.Play(-1);
    ASSERT_TRUE(sfx.playing);
    ASSERT_GE(sfx.channel, 0);
    EXPECT_TRUE(Mix_Playing(sfx.channel));
    EXPECT_EQ(Mix_Volume(sfx.channel, -1), 64);
    sfx.ChangeVolume(0.25f);  // a playing effect changes at once
    EXPECT_EQ(Mix_Volume(sfx.channel, -1), 32);
    sfx.Stop();
    EXPECT_FALSE(sfx.playing);
    EXPECT_FALSE(Mix_Playing(sfx.channel));
}

TEST_F(SoundTest, LoopingEffectOutlivesItsLengthAndSingleDoesNot)
{
    Sfx looped, once;
    ASSERT_TRUE(looped.Load(kDir + "beep.wav"));
    ASSERT_TRUE(once.Load(kDir + "beep.wav"));
    looped.Play(-1);
    once.Play(0);
    ASSERT_TRUE(waitUntilSilent(once.channel));  // the sound lasts 50 ms
    SDL_Delay(100);
    EXPECT_TRUE(Mix_Playing(looped.channel));
    looped.Stop();
}

TEST_F(SoundTest, NoFreeChannelStoresNothingAndTouchesNoOtherSound)
{
    Mix_AllocateChannels(1);
    Sfx first, second;
    ASSERT_TRUE(first.Load(kDir + "beep.wav"));
    ASSERT_TRUE(second.Load(kDir + "beep.wav"));
    first.Play(-1);
    ASSERT_TRUE(first.playing);
    second.Play(0);
    EXPECT_FALSE(second.playing);
    EXPECT_EQ(second.channel, -1);
    second.Stop();
    second.ChangeVolume(0.1f);
    EXPECT_TRUE(Mix_Playing(first.channel));
    EXPECT_EQ(Mix_Volume(first.channel, -1), 128);
    first.Stop();
    Mix_AllocateChannels(8);
}

TEST_F(SoundTest, StaleChannelOfAFinishedEffectIsLeftAlone)
{
    Mix_AllocateChannels(1);
    Sfx shortOne, other;
    ASSERT_TRUE(shortOne.Load(kDir + "beep.wav"));
    ASSERT_TRUE(other.Load(kDir + "beep.wav"));
    shortOne.Play(0);
    ASSERT_TRUE(shortOne.playing);
    ASSERT_TRUE(waitUntilSilent(shortOne.channel));  // it ends by itself; `playing` stays set
    ASSERT_TRUE(shortOne.playing);
    other.Play(-1);  // takes the same channel
    ASSERT_EQ(other.channel, shortOne.channel);
    shortOne.ChangeVolume(0.0f);
    shortOne.Stop();
    EXPECT_TRUE(Mix_Playing(other.channel));
    EXPECT_EQ(Mix_Volume(other.channel, -1), 128);
    other.Stop();
    Mix_AllocateChannels(8);
}

TEST_F(SoundTest, PauseAndResumeActOnlyWhileTheChannelCarriesTheEffect)
{
    Mix_AllocateChannels(1);
    Sfx shortOne, other, never;
    ASSERT_TRUE(shortOne.Load(kDir + "beep.wav"));
    ASSERT_TRUE(other.Load(kDir + "beep.wav"));
    ASSERT_TRUE(never.Load(kDir + "beep.wav"));
    // The mixer stores a pause as the tick count of that moment, and a count
    // of 0 reads as not paused: let SDL's clock start first.
    SDL_GetTicks();
    SDL_Delay(5);

    // Its own channel: paused and resumed.
    other.Play(-1);
    ASSERT_GE(other.channel, 0);
    other.Pause();
    EXPECT_EQ(Mix_Paused(other.channel), 1);
    other.Resume();
    EXPECT_EQ(Mix_Paused(other.channel), 0);
    never.Pause();  // never played: no channel to touch
    EXPECT_EQ(Mix_Paused(-1), 0);
    other.Stop();

    // A finished effect whose channel went to another sound leaves that sound alone.
    shortOne.Play(0);
    ASSERT_TRUE(waitUntilSilent(shortOne.channel));
    other.Play(-1);
    ASSERT_EQ(other.channel, shortOne.channel);
    shortOne.Pause();
    EXPECT_EQ(Mix_Paused(other.channel), 0) << "the stale pause stopped another sound";
    other.Pause();
    shortOne.Resume();
    EXPECT_EQ(Mix_Paused(other.channel), 1) << "the stale resume woke another sound";
    other.Resume();
    EXPECT_TRUE(Mix_Playing(other.channel));
    other.Stop();
    Mix_AllocateChannels(8);
}
