// The game's particle effects and the carried item, in the "effects" fixture
// started by the real game: each highlight's picture and preset, the glows
// that follow the first hintable and the super-glow item, what a scene change
// ends, the trails' end, and hooking.
#include "World/WorldHarness.h"

#include "Lumo/Device/SoftwareDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"

#include "Game/Game.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "Resources/ResourceRegistry.h"
#include "World/Item.h"
#include "World/SelectableItem.h"
#include "World/ParticleSystem.h"
#include "World/Scene.h"
#include "support/ScenesFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gloamery;

namespace {

class Effects : public ::testing::Test {
protected:
    LoadedWorld w{"effects", [](const TempDir& dir) { completeScenesWorld(dir.file("world")); }};
    Game& g() { return *w.game; }
    const DefaultResources& d() { return *g().defaultResources; }

    // A whole game pass as far as effects go: the glows, the scene, the systems.
    void gamePasses(int n)
    {
        for (int i = 0; i < n; ++i) {
            g().trackGlows();
            w.pass();
            g().updateParticleSystems();
        }
    }
    void enter(const char* scene)
    {
        g().switchScene(dynamic_cast<Scene*>(w.frame(scene)));
        ASSERT_EQ(g().session.activeScene, w.frame(scene));
    }
    // Entered and faded in, so that its items take clicks.
    void enterAndSettle(const char* scene)
    {
        enter(scene);
        w.passes(60);
        g().deleteParticleSystems();
    }
    std::vector<ParticleSystem*> systems()
    {
        std::vector<ParticleSystem*> all;
        for (const auto& s : g().particleSystems) all.push_back(s.get());
        return all;
    }
    std::vector<std::string> presets()
    {
        std::vector<std::string> names;
        for (const auto& s : g().particleSystems) names.push_back(s->preset);
        return names;
    }
};

} // namespace

TEST_F(Effects, EveryHighlightTakesItsPictureAndPreset)
{
    ASSERT_NE(d().particle, nullptr);
    ASSERT_NE(d().particleGlow, nullptr);
    struct Case {
        const char* what;
        std::function<void()> start;
        std::vector<std::string> presets;
        std::vector<Image*> pictures;
    };
    Image* particle2 = g().resourceManager->getImage("particle2");
    ASSERT_NE(particle2, nullptr);
    const lumo::Point2d at(300, 200);
    const Case cases[] = {
        {"highlight", [&] { g().highlight(at); }, {"default"}, {d().particle}},
        {"constant 0", [&] { g().constantHighlight(at, 0); }, {"constant"}, {d().particle}},
        {"constant 1", [&] { g().constantHighlight(at, 1); }, {"dust"}, {d().particleAnti}},
        {"constant 2", [&] { g().constantHighlight(at, 2); }, {"constant"}, {d().particleAnti}},
        {"hint", [&] { g().highlightHint(at, {}, {}); }, {"movable"}, {d().particleGlow}},
        {"explode", [&] { g().highlightExplode(at, 0.3f, 20, 50, 25); }, {"explosion"}, {d().particleGlow}},
        {"magic", [&] { g().highlightMagic(at); }, {"magic"}, {d().particleMagic}},
        {"follow", [&] { g().highlightFollow(w.item("key"), 2); }, {"following"}, {d().particleGlow}},
        {"hint full", [&] { g().highlightHintFull(); }, {"hintFull", "hintFull"}, {d().particleDarken, d().particleGlow}},
        {"super glow", [&] { g().highlightSuperGlow(at, 3000, 0); }, {"superGlow"}, {particle2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g().deleteParticleSystems();
        c.start();
        EXPECT_EQ(presets(), c.presets);
        std::vector<Image*> pictures;
        for (ParticleSystem* s : systems()) pictures.push_back(s->image);
        EXPECT_EQ(pictures, c.pictures);
        // A glow for nobody is kept by nobody.
        EXPECT_EQ(g().firstHintableItemSystem, nullptr);
        EXPECT_EQ(g().superGlowItemSystem, nullptr);
    }
}

TEST_F(Effects, AScriptsLastingHighlightIsItsTypeThenDust)
{
    enterAndSettle("room");
    const struct {
        int x;
        std::vector<std::string> presets;
        Image* first;
    } cases[] = {{225, {"constant", "dust"}, d().particle},
                 {325, {"dust", "dust"}, d().particleAnti},
                 {425, {"constant", "dust"}, d().particleAnti}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        g().deleteParticleSystems();
        w.clickAt(c.x, 125);
        ASSERT_EQ(presets(), c.presets);
        EXPECT_EQ(systems()[0]->image, c.first);
        EXPECT_EQ(systems()[1]->image, d().particleAnti);
        EXPECT_EQ(systems()[0]->position.X, c.x);
        EXPECT_EQ(systems()[0]->position.Y, 125);
    }
}

// An action whose condition stays true runs every pass: its highlight
// starts once, and however many effects a world starts, at most 500 live.
TEST(LastingHighlights, StartOnceWhileTheyRunAndEffectsHaveACap)
{
    LoadedWorld w{"effects", [](const TempDir& dir) {
                      completeScenesWorld(dir.file("world"));
                      std::string game = dir.read("world/SETTINGS/game.xml");
                      game.replace(game.find("</game>"), 7,
                                   "<scene name=\"glowing\" background=\"white\" hasInventory=\"false\" chapter=\"0\">"
                                   "<item name=\"always\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
                                   "<actConstantHighlight x=\"600\" y=\"300\" type=\"2\" /></item></scene></game>");
                      dir.write("world/SETTINGS/game.xml", game);
                  }};
    Game& g = *w.game;
    g.switchScene(dynamic_cast<Scene*>(w.frame("glowing")));
    for (int i = 0; i < 1000; ++i) {
        w.pass();
        g.updateParticleSystems();
    }
    std::vector<std::string> presets;
    for (const auto& s : g.particleSystems) presets.push_back(s->preset);
    EXPECT_EQ(presets, (std::vector<std::string>{"constant", "dust"}));
    // Once they end (a scene change ends them), the action starts them again.
    g.dumpParticleSystems();
    for (int i = 0; i < 300 && g.particleSystems.size() > 0 && g.particleSystems.front()->count != -1; ++i) {
        w.pass();
        g.updateParticleSystems();
    }
    EXPECT_EQ(g.particleSystems.back()->count, -1);

    g.deleteParticleSystems();
    for (int i = 0; i < 700; ++i) g.highlight(lumo::Point2d(100, 100));
    EXPECT_EQ(g.particleSystems.size(), Game::MaxParticleSystems);
    EXPECT_EQ(w.logCount("500 particle effects are running; no new one starts until some end"), 1);
    EXPECT_EQ(w.logCount("Game::highlight() : no room for another particle effect"), 200);
}

// The preview glow follows the first hintable item and the super glow its
// item; a scene change ends both systems, and the pointers are cleared
// when the update deletes them, never left naming a deleted system.
TEST_F(Effects, ASceneChangeEndsSceneEffectsAndClearsTheGlowPointers)
{
    g().session.showFirstHintableItem = true;
    g().session.showSuperGlow = true;
    enter("room");
    g().highlight(lumo::Point2d(210, 710));
    Item* key = w.item("key");
    key->bezierT = 0.5f;
    g().highlightFollow(key, 1);
    gamePasses(3);
    ASSERT_EQ(g().firstHintableItem, w.item("clue"));
    ASSERT_EQ(g().superGlowItem, w.item("treasure"));
    ParticleSystem* preview = g().firstHintableItemSystem;
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(g().superGlowItemSystem, nullptr);
    EXPECT_EQ(preview->position.X, 120);
    EXPECT_EQ(preview->position.Y, 430);
    EXPECT_EQ(g().superGlowItemSystem->position.X, 540);
    EXPECT_EQ(g().superGlowItemSystem->delay, 3000);
    EXPECT_EQ(preview->delay, 500);

    enter("hall");
    // The update after the switch deletes the dead glows before the next
    // tracking runs; the highlight and the trail live on.
    g().updateParticleSystems();
    EXPECT_EQ(g().superGlowItemSystem, nullptr);
    EXPECT_EQ(presets(), (std::vector<std::string>{"default", "following"}));
    gamePasses(1);
    EXPECT_EQ(g().firstHintableItem, w.item("hallClue"));
    ASSERT_NE(g().firstHintableItemSystem, nullptr);
    EXPECT_EQ(g().firstHintableItemSystem->position.X, 310);
    EXPECT_EQ(g().superGlowItem, nullptr);

    // Back in the room the same items glow again.
    enter("room");
    gamePasses(2);
    EXPECT_EQ(g().firstHintableItem, w.item("clue"));
    ASSERT_NE(g().firstHintableItemSystem, nullptr);
    ASSERT_NE(g().superGlowItemSystem, nullptr);
    for (ParticleSystem* s : {g().firstHintableItemSystem, g().superGlowItemSystem}) {
        bool listed = false;
        for (ParticleSystem* t : systems()) listed = listed || t == s;
        EXPECT_TRUE(listed);
    }
    // A glow whose item stops being hintable ends at once.
    w.item("clue")->hintable = false;
    gamePasses(1);
    EXPECT_EQ(g().firstHintableItem, nullptr);
    EXPECT_EQ(g().firstHintableItemSystem, nullptr);
}

TEST_F(Effects, AnArrivingItemEndsEachOfItsTrails)
{
    Item* key = w.item("key");
    g().highlightFollow(key, 1);
    g().highlightFollow(key, 2);
    g().highlightFollow(w.item("coin"), 1);
    testing::internal::CaptureStdout();
    g().stopFollowingHighlight(key);
    g().stopFollowingHighlight(w.item("drop"));
    std::string out = testing::internal::GetCapturedStdout();
    size_t found = 0;
    for (size_t at = out.find("Found one!"); at != std::string::npos; at = out.find("Found one!", at + 1)) ++found;
    EXPECT_EQ(found, 2u);
    std::vector<int> counts;
    for (ParticleSystem* s : systems()) counts.push_back(s->count);
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 999}));
}

TEST_F(Effects, AHintGlowBurstsWhereItArrives)
{
    g().highlightHint(lumo::Point2d(200, 300), lumo::Color(0.25f, 1, 0.25f, 1), lumo::Color(0.5f, 1, 0.5f, 1));
    gamePasses(105);
    std::vector<std::string> names = presets();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "explosion");
    ParticleSystem* burst = systems()[1];
    EXPECT_EQ(burst->position.X, 200);
    EXPECT_EQ(burst->position.Y, 300);
    EXPECT_GT(burst->count, 150);
    EXPECT_TRUE(burst->radial);
}

TEST_F(Effects, AnItemIsCarriedByTheMouseAndPutBack)
{
    enterAndSettle("room");
    Item* key = w.item("key");
    w.clickAt(525, 125);
    EXPECT_EQ(static_cast<Item*>(g().session.mouseHooked), key);
    EXPECT_TRUE(key->hidden);
    EXPECT_TRUE(key->hooked);
    w.clickAt(625, 125);
    EXPECT_EQ(g().session.mouseHooked, nullptr);
    EXPECT_FALSE(key->hidden);
    // Unhooking with nothing hooked changes nothing.
    w.clickAt(625, 125);
    EXPECT_EQ(g().session.mouseHooked, nullptr);
    // A plain item is never carried, even by its own hooking action.
    Item* plain = w.item("plainKey");
    w.clickAt(825, 125);
    EXPECT_EQ(g().session.mouseHooked, nullptr);
    EXPECT_FALSE(plain->hidden);
    EXPECT_FALSE(plain->hooked);
    EXPECT_EQ(w.logCount("Item 'plainKey' is not a selectable item; it is not hooked."), 1);
}

TEST_F(Effects, ASpecialCollectibleCountsSwellsAndBursts)
{
    enterAndSettle("room");
    Item* coin = w.item("coin");
    int before = g().progress.eyesFound;
    w.clickAt(725, 125);
    EXPECT_EQ(g().progress.eyesFound, before + 1);
    EXPECT_TRUE(coin->specialAppearance);
    EXPECT_EQ(coin->imageResourceName(), "greenShown");
    ASSERT_EQ(presets(), std::vector<std::string>{"explosion"});
    EXPECT_EQ(systems()[0]->position.X, 725);
    EXPECT_EQ(systems()[0]->position.Y, 125);
    EXPECT_EQ(systems()[0]->radius, 20);
}

namespace {

// Lit pixels of the frame being drawn in the box around (x, y).
int litAround(int x, int y, int half)
{
    lumo::Graphics* video = lumo::Engine::Instance()->VideoDevice;
    auto* device = dynamic_cast<lumo::SoftwareDevice*>(video->Device());
    if (!device) return -1;
    int lit = 0;
    for (int j = y - half; j < y + half; ++j)
        for (int i = x - half; i < x + half; ++i)
            if ((device->BackBuffer()[static_cast<size_t>(j) * device->Width() + i] & 0xFFFFFFu) != 0) ++lit;
    return lit;
}

} // namespace

// A popup (depth 1) hides the lasting highlights of the scene, a book
// (depth 10) every effect; the hidden ones keep running.
TEST_F(Effects, TheBlockingDepthHidesTheEffectsAtOrBelowIt)
{
    g().constantHighlight(lumo::Point2d(200, 200), 0);
    g().highlight(lumo::Point2d(600, 400));
    g().highlightSuperGlow(lumo::Point2d(800, 300), 100, 0);
    gamePasses(20);
    lumo::Graphics* video = lumo::Engine::Instance()->VideoDevice;
    const struct {
        int block;
        bool constant, sparkle, glow;
    } cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, false, true}, {10, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        g().session.particleSystemBlockZ = c.block;
        video->ClearScreen();
        g().drawParticleSystems();
        EXPECT_EQ(litAround(200, 200, 60) > 0, c.constant);
        EXPECT_EQ(litAround(600, 400, 60) > 0, c.sparkle);
        EXPECT_EQ(litAround(800, 300, 30) > 0, c.glow);
    }
    EXPECT_EQ(g().particleSystems.size(), 3u);
}
