/*
 * Drives the registry's sounds, music and fonts and checks the outcome on SDL_mixer channels, in
 * the log and in the pixels drawn on the headless window. Two fixtures split the audio cases:
 * Sounds needs a working device and loads two tones, while Silent forces the engine's noSound flag
 * before anything is registered. The font cases compare the boxes of drawn pixels, and follow
 * fonts through release and reload, including the game's own device reset. Counting lines needs
 * neither registry nor window.
 */
#include "Resources/ResourceTestSupport.h"

#include "Settings/Options.h"
#include "Lumo/Font.h"
#include "Lumo/Sfx.h"
#include "Resources/FontResource.h"
#include "Resources/MusicResource.h"
#include "Resources/SoundEffect.h"

#include <SDL/SDL_mixer.h>
#include <vector>

using namespace gloamery;

using namespace restest;

namespace {

class Sounds : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // A skip leaves SetUp here and the test body does not run, but TearDown still does, with
        // both sound pointers null.
        if (!soundWorks()) GTEST_SKIP() << "no audio device, even the dummy one";
        // Three seconds of tone keep a sound played once still running when the checks look at its
        // channel.
        writeWav(dir, "long.wav", 3.0);
        writeWav(dir, "other.wav", 3.0);
        ASSERT_TRUE(readList(R"(
            <sound name="loop" filePath="long.wav" />
            <sound name="once" filePath="other.wav" />
        )"));
        loop = registry().getSound("loop");
        once = registry().getSound("once");
    }
    void TearDown() override
    {
        // Channel -1 stands for all channels. Playback ends before the base class destroys the
        // game and the registry it owns.
        Mix_HaltChannel(-1);
        RegistryTest::TearDown();
    }
    SoundEffect* loop = nullptr;
    SoundEffect* once = nullptr;
};

class Silent : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        device = lumo::Engine::Instance()->SoundDevice;
        // The device belongs to the engine singleton and outlives this test, so its flag is kept
        // for TearDown to put back.
        wasSilent = device->noSound;
        device->noSound = true;
    }
    void TearDown() override
    {
        device->noSound = wasSilent;
        RegistryTest::TearDown();
    }
    lumo::Sound* device = nullptr;
    bool wasSilent = false;
};

} // namespace

TEST_F(Sounds, OptionsVolumeReachesEverySoundEffect)
{
    // These options did not exist when SetUp connected the context, hence the second
    // connectContext().
    game->options = std::make_unique<Options>(game->config.get());  // the game owns and destroys it
    game->connectContext();
    game->options->soundVolume = 0.5f;
    game->options->changeSoundVolume();
    // The mixer's full volume is 128, so 0.5 gives 64, and 0.25 below gives 32.
    EXPECT_EQ(loop->sfx->volume, 64);
    EXPECT_EQ(once->sfx->volume, 64);
    registry().changeSoundsVolume(0.25f);
    EXPECT_EQ(loop->sfx->volume, 32);
    // A playing effect takes the new volume at once.
    loop->play(-1);
    // A real channel is required first, because -1 would turn the volume query below into one
    // about all channels.
    ASSERT_GE(loop->sfx->channel, 0);
    registry().changeSoundsVolume(1.0f);
    // A volume of -1 asks for the current value without changing it.
    EXPECT_EQ(Mix_Volume(loop->sfx->channel, -1), 128);
}

TEST_F(Sounds, FocusPauseAndResumeOnlyTheChannelsSoundsPlayedOn)
{
    // The loop count follows SDL_mixer: -1 repeats without end, 0 plays once.
    loop->play(-1);
    once->play(0);
    const int a = loop->sfx->channel, b = once->sfx->channel;
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_NE(a, b);
    EXPECT_EQ(loop->numberOfLoops, -1);
    EXPECT_EQ(once->numberOfLoops, 0);

    registry().pauseSounds();
    EXPECT_EQ(Mix_Paused(a), 1);
    EXPECT_EQ(Mix_Paused(b), 1);
    // For -1 Mix_Paused returns how many channels are paused, so 2 means just these two.
    EXPECT_EQ(Mix_Paused(-1), 2) << "no other channel is touched";
    registry().resumeSounds();
    EXPECT_EQ(Mix_Paused(a), 0);
    EXPECT_EQ(Mix_Paused(b), 0);

    // Leaving a chapter stops the endless loops only.
    registry().stopLoopingSounds();
    EXPECT_EQ(Mix_Playing(a), 0);
    EXPECT_EQ(Mix_Playing(b), 1);
}

TEST_F(Silent, SoundsAndMusicRegisterWithoutMediaAndPlayNothing)
{
    // Without an audio device the files are not even read: a missing one
    // registers as well as a good one.
    writeWav(dir, "good.wav", 0.2);
    ASSERT_TRUE(readList(R"(
        <sound name="good" filePath="good.wav" />
        <sound name="missing" filePath="missing.wav" />
        <music name="song0" filePath="missing.ogg" />
    )"));
    ASSERT_EQ(registry().resourceCount, 3);
    SoundEffect* good = registry().getSound("good");
    SoundEffect* missing = registry().getSound("missing");
    MusicResource* song = registry().getMusic("song0");
    ASSERT_TRUE(good && missing && song);
    // The pointers stay null although the resource counts as loaded, so later calls have to cope
    // with a loaded sound that has no media.
    EXPECT_EQ(good->sfx, nullptr);
    EXPECT_EQ(song->music, nullptr);
    EXPECT_TRUE(good->loaded);
    EXPECT_FALSE(logged("Failed loading"));

    good->play(-1);
    missing->play(3);
    song->play(1);
    EXPECT_EQ(good->numberOfLoops, 0) << "a silent play records nothing";
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The calls from here on must pass over the null media without crashing or starting anything.
    registry().changeSoundsVolume(0.5f);
    registry().pauseSounds();
    registry().resumeSounds();
    registry().stopLoopingSounds();
    good->stop();
    song->fadeOut();
    song->stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(FontLines, BackslashNCountsLinesButALineFeedDoesNot)
{
    // In these C++ literals a doubled backslash followed by n is two characters in the text, and
    // that pair breaks the line. Two pairs in a row make three lines; a backslash before another
    // letter breaks nothing.
    const struct {
        const char* text;
        int lines;
    } cases[] = {
        {"", 1}, {"one", 1}, {"one\\ntwo", 2}, {"one\\n\\nthree", 3}, {"\\n", 2}, {"one\ntwo", 1}, {"a\\b", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FontResource::numberOfLines(c.text), c.lines) << c.text;
}

TEST_F(RegistryTest, TextLinesAreTwentyUnitsApartAndEmptyLinesStillCount)
{
    writeFontDescription(dir, "font.txt");
    ASSERT_TRUE(registry().loadFont("text", "font.txt"));
    FontResource* font = registry().getFont("text");
    ASSERT_NE(font, nullptr);
    video()->SetColor(1, 1, 1, 1);

    // Clearing first makes the returned box cover this text alone.
    auto boxOf = [&](const char* text) {
        video()->ClearScreen();
        font->drawText(text, lumo::Point2d(100, 100), lumo::DrawingAlignment::TopLeft);
        return drawnBox();
    };
    drawtest::Box one = boxOf("H");
    ASSERT_FALSE(one.empty());
    drawtest::Box two = boxOf("H\\nH");
    EXPECT_EQ(two.y0, one.y0);
    // The top stays with the first line while the bottom moves down by one line step of 20; with
    // three lines it moves by 2 * 20 = 40.
    EXPECT_EQ(two.y1, one.y1 + 20);
    drawtest::Box three = boxOf("H\\n\\nH");
    EXPECT_EQ(three.y1, one.y1 + 40);
    // Nothing drawn between the two lines: the empty line is skipped.
    int inkBetween = 0;
    // These rows run from just under the first H to just above the third, so they take in the
    // place of the empty middle line.
    for (int y = one.y1 + 1; y < one.y0 + 40; ++y)
        for (int x = 90; x < 140; ++x) inkBetween += pixelAt(x, y) != 0;
    EXPECT_EQ(inkBetween, 0);

    // A shadow: black at the offset, then the text in the colour, opaque.
    video()->ClearScreen();
    font->drawTextWithShadow("H", lumo::Point2d(100, 100), lumo::DrawingAlignment::TopLeft, lumo::Point2d(2, 2),
                             lumo::Color(1, 0, 0, 0.1f));
    EXPECT_EQ(video()->activeColor.A, 1.0f);
    EXPECT_EQ(video()->activeColor.R, 1.0f);
    video()->SetColor(1, 1, 1, 1);
}

TEST_F(RegistryTest, FontsAreReleasedAndMadeAgainAroundADeviceReset)
{
    // Two fonts of different sizes show that release and reload reach more than one entry.
    writeFontDescription(dir, "a.txt");
    writeFontDescription(dir, "b.txt", 24);
    ASSERT_TRUE(registry().loadFont("a", "a.txt"));
    ASSERT_TRUE(registry().loadFont("b", "b.txt"));
    FontResource* a = registry().getFont("a");
    FontResource* b = registry().getFont("b");
    ASSERT_TRUE(a->font->IsCreated() && b->font->IsCreated());

    registry().releaseFonts();
    EXPECT_FALSE(a->font->IsCreated());
    EXPECT_FALSE(b->font->IsCreated());
    a->drawText("Hello", lumo::Point2d(50, 50), lumo::DrawingAlignment::TopLeft);
    EXPECT_TRUE(drawnBox().empty()) << "a released font draws nothing";
    registry().releaseFonts();  // twice is harmless
    // The pointers fetched earlier stay valid: loadFonts() makes the fonts again inside the same
    // FontResource objects.
    registry().loadFonts();
    EXPECT_TRUE(a->font->IsCreated());
    EXPECT_TRUE(b->font->IsCreated());

    // The game's own reset path: fonts go, the device is reset, fonts come back.
    game->lumoEngineInstance = lumo::Engine::Instance();
    game->connectContext();
    game->options = std::make_unique<Options>(game->config.get());
    game->connectContext();
    game->resetRenderingDevice();
    game->lumoEngineInstance = nullptr;  // this test game must not shut the engine down
    EXPECT_TRUE(a->font->IsCreated());
    video()->ClearScreen();
    a->drawText("Hello", lumo::Point2d(50, 50), lumo::DrawingAlignment::TopLeft);
    drawtest::Box box = drawnBox();
    EXPECT_FALSE(box.empty());
    EXPECT_GE(box.x0, 50);
}
