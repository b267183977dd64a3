/*
 * Checks the rules that the game applies around its main loop: which display mode it picks, how
 * the time between passes becomes a frame length, how the music volume eases, and how launch
 * options are parsed. The loop itself never runs. Each test sets the session fields or arguments
 * by hand, calls the one step under test and reads back what it left.
 */
#include "Game/CommandLine.h"
#include "Game/Game.h"

#include <gtest/gtest.h>
#include <vector>

using namespace gloamery;

// The 1024 mode is preferred and 800 x 600 is the fallback. A desktop of 1280 x 720 is wide enough
// but too low, so the height shrinks to 720 and the game goes fullscreen.
TEST(GameMode, ChoiceFromTheDisplay)
{
    const struct {
        bool has1024, has800;
        int screenW, screenH;
        bool ok;
        int w, h;
        bool oldPC, hideButtons, fullscreen;
    } cases[] = {
        {true, true, 1920, 1080, true, 1024, 768, false, false, false},
        {true, true, 1024, 768, true, 1024, 768, false, true, true},     // desktop no larger
        {true, true, 1280, 720, true, 1024, 720, false, true, true},     // height too small
        {false, true, 1920, 1080, true, 800, 600, true, true, false},
        {false, true, 800, 600, true, 800, 600, true, true, true},
        {false, false, 1920, 1080, false, 0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        Game::ModeChoice m = Game::chooseMode(c.has1024, c.has800, c.screenW, c.screenH, false);
        SCOPED_TRACE(::testing::Message() << c.screenW << "x" << c.screenH << " " << c.has1024 << c.has800);
        EXPECT_EQ(m.ok, c.ok);
        // With neither mode present there is no choice to compare, so only ok is checked.
        if (!c.ok) continue;
        EXPECT_EQ(m.width, c.w);
        EXPECT_EQ(m.height, c.h);
        EXPECT_EQ(m.oldPC, c.oldPC);
        EXPECT_EQ(m.hideFullscreenButtons, c.hideButtons);
        EXPECT_EQ(m.fullscreen, c.fullscreen);
    }
}

TEST(GameLoop, FrameLengthIsCappedAtOneSecondAndUsedOnePassLater)
{
    Game g;
    g.session.lastTime = 1000;
    // Measuring only stores the raw difference, 1016 - 1000 = 16 ms; applyFrameTime() then turns
    // it into the frame length and the animation scale, so the two must run in this order.
    g.measureFrameTime(1016);
    EXPECT_EQ(g.session.frameTime, 16u);
    g.applyFrameTime();
    EXPECT_EQ(g.session.frameLength, 16u);
    EXPECT_NEAR(g.session.animScale, 16 / 16.666, 1e-9);
    g.session.lastTime = 1016;
    // The 5000 ms measured are cut to 1000 when applied, which holds the scale at about 60.
    g.measureFrameTime(6016);  // a five-second stall
    g.applyFrameTime();
    EXPECT_EQ(g.session.frameLength, 1000u);
    EXPECT_NEAR(g.session.animScale, 1000 / 16.666, 1e-9);
}

TEST(CommandLine, AcceptsEveryOption)
{
    // Values come both as a separate argument and joined with an equals sign, as in --save-dir.
    // The first entry stands for the program name.
    std::vector<const char*> args = {"gloamery", "--data", "demo", "--save-dir=/tmp/s", "--renderer", "soft",
                                     "--window", "800x600", "--headless", "--step", "20", "--seed", "7",
                                     "--script", "a.txt", "--frames", "10", "--render-threads", "3"};
    CommandLine cli;
    ASSERT_TRUE(cli.parse(static_cast<int>(args.size()), const_cast<char**>(args.data()))) << cli.error;
    const LaunchOptions& o = cli.options;
    EXPECT_EQ(o.dataDir, "demo");
    EXPECT_EQ(o.saveDir, "/tmp/s");
    EXPECT_EQ(o.renderer, "soft");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.stepMs, 20.0);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.scriptFile, "a.txt");
    EXPECT_EQ(o.maxFrames, 10);
    EXPECT_EQ(o.renderThreads, 3);
}

TEST(CommandLine, RejectsBadOptionsWithAReason)
{
    const std::vector<std::vector<const char*>> bad = {
        {"--renderer", "vulkan"}, {"--window", "800"}, {"--window", "0x0"}, {"--window", "axb"},
        {"--step", "0"},          {"--step", "-5"},    {"--step", "abc"},   {"--seed", "-1"},
        {"--seed", "x"},          {"--frames", "1.5"}, {"--frames"},        {"--bogus"},
        {"--headless=yes"},       {"--data", ""},      {"--render-threads", "0"}, {"--render-threads", "65"},
        {"--render-threads", "two"},
    };
    for (const auto& tail : bad) {
        std::vector<const char*> args = {"gloamery"};
        args.insert(args.end(), tail.begin(), tail.end());
        // A fresh parser for each row keeps an error left by one row from passing for the next.
        CommandLine cli;
        EXPECT_FALSE(cli.parse(static_cast<int>(args.size()), const_cast<char**>(args.data()))) << tail[0];
        EXPECT_FALSE(cli.error.empty());
    }
}

#include "World/Scene.h"

TEST(GameLoop, MusicVolumeEasesTowardTheScenesAndSettles)
{
    Game g;
    Scene scene;
    scene.musicVolume = 0.5f;
    g.session.activeScene = &scene;
    g.session.frameLength = 20;
    g.easeMusicVolume();
    // The volume starts at 1.0, so a tenth of the distance to 0.5 takes off 0.05.
    EXPECT_FLOAT_EQ(g.session.musicVolume, 0.95f);  // a tenth of the way at 20 ms
    for (int i = 0; i < 200; ++i) g.easeMusicVolume();
    EXPECT_NEAR(g.session.musicVolume, 0.5f, 0.1f);
    float settled = g.session.musicVolume;
    g.easeMusicVolume();
    EXPECT_EQ(g.session.musicVolume, settled);  // within 0.01 of the target: left alone

    g.session.gameHasFocus = false;
    // The target moves far from the settled volume, so only the lost focus can explain that
    // nothing changes.
    scene.musicVolume = 1.0f;
    g.easeMusicVolume();
    EXPECT_EQ(g.session.musicVolume, settled);  // no easing without the focus
    // The scene is destroyed before the game, being declared after it, so the session must not
    // keep pointing at it.
    g.session.activeScene = nullptr;
}
