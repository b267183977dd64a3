// Scenes of the "scenes" fixture, driven pass by pass: read onto a context,
// the title banner's curve, the standing banner and its lines; started by
// the real start-up, the hold-back of scene changes, a change to no scene,
// a popup without a close item beside a missing song, and the click
// penalty's count.
#include "World/WorldHarness.h"

#include "Game/Game.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Settings/Config.h"
#include "World/HoScene.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Scene.h"
#include "support/ScenesFixture.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

template <class World>
class ScenesOf : public ::testing::Test {
protected:
    World w{"scenes", [](const TempDir& d) { completeScenesWorld(d.file("world")); }};
    Scene* scene(const char* name)
    {
        auto* s = dynamic_cast<Scene*>(w.frame(name));
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    static uint32_t now() { return lumo::Clock::Ticks(); }
    static void at(uint32_t t) { lumo::Clock::SetVirtualTime(t); }
};

// The banners are the scenes' own; changing scenes, music and the click
// penalty are the game's.
using Scenes = ScenesOf<SceneWorld>;
using ScenesOfTheGame = ScenesOf<LoadedWorld>;

} // namespace

TEST_F(Scenes, TheTitleFadesInOverASecondStandsAndFadesOutOverItsLastHalfSecond)
{
    Scene* hall = scene("hall");
    const uint32_t t0 = now();
    hall->showTitle("The hall", false);
    const struct {
        uint32_t at;
        float alpha;
    } curve[] = {{0, 0.0f}, {250, 0.5f}, {640, 0.8f}, {1000, 1.0f}, {2000, 1.0f}, {2500, 1.0f}, {2750, 0.5f},
                 {2900, 0.2f}, {3000, 0.0f}, {5000, 0.0f}};
    for (const auto& c : curve) {
        at(t0 + c.at);
        EXPECT_NEAR(hall->titleAlpha(), c.alpha, 0.002f) << c.at << " ms";
    }
    // Drawing after the time is up takes the banner down.
    hall->draw();
    EXPECT_FALSE(hall->titleVisible);
}

TEST_F(Scenes, AStandingTitleStaysUntilHiddenThenFadesOverHalfASecond)
{
    ASSERT_TRUE(w.enter("hall"));
    Scene* hall = scene("hall");
    hall->update();  // its start actions show a title of their own
    const uint32_t t0 = now();
    hall->showTitle("Standing", true);
    at(t0 + 1800);
    hall->update();  // more than 1099 ms left: still running
    EXPECT_FALSE(hall->titleTimer.IsPaused());
    at(t0 + 1901);
    hall->update();  // 1099 ms left: it stops there
    EXPECT_TRUE(hall->titleTimer.IsPaused());
    at(t0 + 60000);
    hall->update();
    EXPECT_TRUE(hall->titleVisible);
    EXPECT_FLOAT_EQ(hall->titleAlpha(), 1.0f);
    hall->hideTitle();
    EXPECT_FALSE(hall->titleStandable);
    EXPECT_FLOAT_EQ(hall->titleAlpha(), 1.0f);
    at(t0 + 60250);
    EXPECT_NEAR(hall->titleAlpha(), 0.5f, 0.002f);
    at(t0 + 60500);
    EXPECT_FLOAT_EQ(hall->titleAlpha(), 0.0f);
    // Shown again while standing, a banner starts over.
    hall->showTitle("Again", true);
    at(t0 + 60750);
    EXPECT_NEAR(hall->titleAlpha(), 0.5f, 0.002f);
}

TEST_F(Scenes, ATwoLineTitleIsDrawnTenPixelsHigher)
{
    // The search has no background: the banner's text is the brightest thing on screen.
    ASSERT_TRUE(w.enter("search"));
    Scene* search = scene("search");
    lumo::Graphics* video = w.context.video;
    auto topOfText = [&](const char* title) {
        search->showTitle(title, false);
        at(now() + 1500);
        video->ClearScreen();
        search->draw();
        video->SwapBuffers();
        std::string shot = w.dir.file("title.png");
        EXPECT_TRUE(video->MakeScreenshot(shot.c_str()));
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, shot.c_str(), 0);
        int top = -1;
        const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
        for (int y = 0; y < 80 && top < 0; ++y)
            for (int x = 300; x < 724 && top < 0; ++x) {
                RGBQUAD c;
                FreeImage_GetPixelColor(bitmap, x, height - 1 - y, &c);
                if (c.rgbRed > 200 && c.rgbGreen > 200 && c.rgbBlue > 200) top = y;
            }
        FreeImage_Unload(bitmap);
        return top;
    };
    int one = topOfText("Hall");
    int two = topOfText("Hall\\nHall");
    ASSERT_GT(one, 0);
    EXPECT_EQ(one - two, 10);
}

TEST_F(ScenesOfTheGame, SceneChangesWaitForItemsInFlightWhenTheConfigurationSaysSo)
{
    ASSERT_TRUE(w.game->activateScene("hall"));
    Session& session = w.game->session;
    Item* flying = w.item("twoLines");
    flying->moving = true;
    w.clickAt(125, 125);  // to the study
    EXPECT_EQ(session.nextScene, nullptr);
    flying->moving = false;
    session.hoItemIsGoingDown = true;
    w.clickAt(125, 125);
    EXPECT_EQ(session.nextScene, nullptr);
    // Not asked to wait: the change starts at once.
    w.game->config->pauseUntilItemReachesInventory = false;
    flying->moving = true;
    w.clickAt(125, 125);
    EXPECT_EQ(session.nextScene, scene("study"));
    EXPECT_TRUE(scene("hall")->fader.fadingOut);
}

TEST_F(ScenesOfTheGame, AChangeToNoSceneIsRefusedAndTheGameGoesOn)
{
    Session& session = w.game->session;
    Scene* menu = session.activeScene;
    ASSERT_NE(menu, nullptr);
    w.game->translateScene(nullptr);
    EXPECT_EQ(session.nextScene, nullptr);
    EXPECT_FALSE(menu->fader.inProgress());
    EXPECT_FALSE(session.stopMovingItems);
    EXPECT_EQ(w.logCount("Game::translateScene() : Invalid scene! [WARNING]"), 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(w.game->update());
        w.game->draw();
    }
    EXPECT_EQ(session.activeScene, menu);
}

TEST_F(ScenesOfTheGame, APopupWithoutACloseItemStaysOpenAndAMissingSongIsReported)
{
    ASSERT_TRUE(w.game->activateScene("study"));
    auto* popup = dynamic_cast<Popup*>(w.frame("studyPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->minigameAttached, -1);
    EXPECT_EQ(w.logCount("Frame 'studyPopup' has minigameAttached 12, not a mini-game from 0 to 11"), 1);
    popup->open();
    EXPECT_FALSE(w.game->progress.showMinigameTimeLeft);
    w.passes(30);
    w.clickAt(20, 20);
    w.passes(30);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FALSE(popup->hasCloseItem);
    w.game->playSongForChapter(3);
    EXPECT_EQ(w.logCount("Game::playSongForChapter() : The world has no music named 'song3'. [WARNING]"), 1);
}

TEST_F(ScenesOfTheGame, OnlyFiveRealClicksOnNothingCountTowardsAPenalty)
{
    // Early in a run the clock is below three seconds: the first click is no penalty.
    ASSERT_TRUE(w.game->activateScene("search"));
    at(1000);
    Session& session = w.game->session;
    for (int i = 0; i < 4; ++i) {
        w.clickAt(100 + 20 * i, 700);
        EXPECT_FALSE(session.clickPenaltyActive) << "click " << i + 1;
        at(now() + 100);
    }
    w.clickAt(200, 700);
    EXPECT_TRUE(session.clickPenaltyActive);
    EXPECT_TRUE(scene("search")->clicked);
}
