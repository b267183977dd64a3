// The timeline, sprites and buttons of movies, read through the pictures
// the player draws on the software device and the states it reports.

#include "MovieFixtures.h"

#include "FlashPlayer/Player.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/RenderDeviceFactory.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

std::shared_ptr<flash::Root> load(const Bytes& bytes, flash::Player& player)
{
    auto root = player.loadMemory(bytes, "test movie");
    if (root) root->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
    return root;
}

// The pixel of the current frame drawn through the software device, cleared
// to transparent black: 0 where the movie draws nothing.
uint32_t pixel(flash::Root& root, int x, int y)
{
    auto device = lumo::CreateRenderDevice("soft", W, H, nullptr);
    auto handler = flash::createRenderHandler(device.get());
    flash::setRenderHandler(handler.get());
    device->Clear(0xFF000000u);
    device->BeginScene();
    root.setDisplayViewport(0, 0, W, H);
    root.display();
    device->EndScene();
    device->Present();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    device->ReadFrame(px, w, h);
    flash::setRenderHandler(nullptr);
    const uint32_t p = px[static_cast<size_t>(y) * w + x] | 0xFF000000u;
    return p == 0xFF000000u ? 0u : p;
}

constexpr uint32_t kOpaqueRed = 0xFFFF0000u, kOpaqueGreen = 0xFF00FF00u, kOpaqueBlue = 0xFF0000FFu;

} // namespace

TEST(SwfTimeline, FrameNAfterNAdvancesAtTheStageRateLooping)
{
    flash::Player player;
    auto root = load(twoFrameMove(), player);
    ASSERT_TRUE(root) << player.error();
    EXPECT_EQ(root->frameCount(), 2);
    EXPECT_DOUBLE_EQ(root->frameRate(), 12.0);
    const float step = 1.0f / 12.0f;
    const int expected[] = {0, 1, 0, 1, 0};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(root->currentFrame(), expected[n]);
        const bool first = expected[n] == 0;
        EXPECT_EQ(pixel(*root, 20, 20), first ? kOpaqueRed : 0u);
        EXPECT_EQ(pixel(*root, 70, 50), first ? 0u : kOpaqueRed);
        root->advance(step);
    }
    // Shorter steps add up: a game at 60 passes a second moves a 12-frame
    // movie on every fifth pass.
    root->gotoFrame(0);
    for (int pass = 1; pass <= 10; ++pass) {
        root->advance(1.0f / 60.0f);
        EXPECT_EQ(root->currentFrame(), (pass / 5) % 2) << "pass " << pass;
    }
}

TEST(SwfTimeline, GotoFrameGoesBackAndForthAndClamps)
{
    flash::Player player;
    auto root = load(twoFrameMove(), player);
    ASSERT_TRUE(root);
    root->gotoFrame(1);
    EXPECT_EQ(root->currentFrame(), 1);
    EXPECT_EQ(pixel(*root, 70, 50), kOpaqueRed);
    root->gotoFrame(0);
    EXPECT_EQ(root->currentFrame(), 0);
    EXPECT_EQ(pixel(*root, 20, 20), kOpaqueRed);
    root->gotoFrame(99);
    EXPECT_EQ(root->currentFrame(), 1);
    root->gotoFrame(-5);
    EXPECT_EQ(root->currentFrame(), 0);
}

TEST(SwfTimeline, NotAdvancedTheMovieStandsStill)
{
    flash::Player player;
    auto root = load(twoFrameMove(), player);
    ASSERT_TRUE(root);
    root->advance(1.0f / 12.0f);
    ASSERT_EQ(root->currentFrame(), 1);
    // Nothing but drawing happens while the movie's item is hidden: the
    // frame stays, and the next advance goes on from it.
    for (int i = 0; i < 50; ++i) pixel(*root, 0, 0);
    EXPECT_EQ(root->currentFrame(), 1);
    root->advance(1.0f / 12.0f);
    EXPECT_EQ(root->currentFrame(), 0);
    root->advance(0);
    root->advance(-1);
    EXPECT_EQ(root->currentFrame(), 0);
}

TEST(SwfTimeline, SpriteInsideASpritePlaysItsOwnTimelineWhereItsParentsPutIt)
{
    flash::Player player;
    auto root = load(nestedSprites(), player);
    ASSERT_TRUE(root) << player.error();
    EXPECT_EQ(root->frameCount(), 1);
    // The inner square sits at (10 + 20, 0 + 30).
    EXPECT_EQ(pixel(*root, 35, 35), kOpaqueRed);
    EXPECT_EQ(pixel(*root, 25, 35), 0u);
    root->advance(1.0f / 12.0f);
    EXPECT_EQ(root->currentFrame(), 0);  // one frame: the main timeline stays
    EXPECT_EQ(pixel(*root, 35, 35), kOpaqueBlue);
    root->advance(1.0f / 12.0f);
    EXPECT_EQ(pixel(*root, 35, 35), kOpaqueRed);
}

TEST(SwfTimeline, ButtonsShowOverAndDownFromTheMouseState)
{
    for (bool version2 : {true, false}) {
        SCOPED_TRACE(version2 ? "DefineButton2" : "DefineButton");
        flash::Player player;
        auto root = load(button(version2), player);
        ASSERT_TRUE(root) << player.error();
        ASSERT_EQ(root->buttonStates(), std::vector<std::string>{"up"});
        EXPECT_EQ(pixel(*root, 40, 30), kOpaqueRed);
        struct Step {
            int x, y, buttons;
            const char* state;
            uint32_t colour;
        };
        const Step steps[] = {
            {5, 5, 0, "up", kOpaqueRed},       // outside the hit area
            {30, 25, 0, "over", kOpaqueGreen}, // inside
            {30, 25, 1, "down", kOpaqueBlue},  // pressed
            {59, 49, 1, "down", kOpaqueBlue},  // still inside, at the far corner
            {61, 25, 1, "up", kOpaqueRed},     // dragged out
            {30, 25, 0, "over", kOpaqueGreen}, // released inside
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y) + " " + std::to_string(s.buttons));
            root->notifyMouseState(s.x, s.y, s.buttons);
            EXPECT_EQ(root->buttonStates(), std::vector<std::string>{s.state});
            EXPECT_EQ(pixel(*root, 40, 30), s.colour);
        }
    }
}

TEST(SwfTimeline, TheTagWalkListsEveryTagWithItsLength)
{
    flash::Player player;
    auto root = load(twoFrameMove(), player);
    ASSERT_TRUE(root);
    const auto& walk = root->movie().tagWalk;
    // DefineShape3, PlaceObject2, ShowFrame, PlaceObject2 (move), ShowFrame, End.
    std::vector<int> kinds;
    for (const auto& t : walk) kinds.push_back(t.first);
    EXPECT_EQ(kinds, (std::vector<int>{32, 26, 1, 26, 1, 0}));
    EXPECT_EQ(walk[2].second, 0u);
}

TEST(SwfTimeline, FirstVersionPlaceAndRemoveTagsAndFrameLabels)
{
    swfw::Tags t;
    t.shape(1, rectangleShape(1, 0, 0, 20, 20, kRed));
    swfw::Stream place;  // PlaceObject: character, depth, matrix
    place.u16(1);
    place.u16(3);
    swfw::matrix(place, swfw::Matrix::translate(40 * T, 30 * T));
    t.tag(4, place.bytes);
    t.label("lit");
    t.showFrame();
    swfw::Stream remove;  // RemoveObject: character, depth
    remove.u16(1);
    remove.u16(3);
    t.tag(5, remove.bytes);
    t.showFrame();
    flash::Player player;
    auto root = load(swfw::movie(t, W, H, 12, 2, false), player);
    ASSERT_TRUE(root) << player.error();
    EXPECT_EQ(root->movie().root.frames[0].label, "lit");
    EXPECT_EQ(pixel(*root, 50, 40), kOpaqueRed);
    root->advance(1.0f / 12.0f);
    EXPECT_EQ(pixel(*root, 50, 40), 0u);
}
