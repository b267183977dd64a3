// The effects fixture played by the real program, headless: a script's
// lasting highlights and the hint preview's glow in the dump, the carried
// item, and what a scene change ends.
#include "support/InventoryFixture.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>


namespace {

using nlohmann::json;

std::vector<std::string> presets(const json& d)
{
    std::vector<std::string> names;
    for (const auto& s : d.at("particleSystems").at("systems")) names.push_back(s.at("preset").get<std::string>());
    return names;
}

} // namespace

TEST(EffectsRun, HighlightsGlowsAndTheCarriedItemInTheFrameLoop)
{
    TempDir dir;
    copyFixture(dir, "effects");
    ASSERT_TRUE(completeInventoryWorld(dir.file("world")));
    RunResult r = playScript(dir,
                             "frames 60\nclick 125 125\nframes 60\ndump room.json\nclick 325 125\nframes 30\n"
                             "dump dust.json\nclick 525 125\nmove 700 500\nframes 2\ndump hooked.json\n"
                             "screenshot hooked.png\nclick 625 125\nclick 125 125\nframes 60\ndump hall.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    json room = json::parse(dir.read("room.json"));
    // The preview glow of the room's first hintable item (hint preview on).
    EXPECT_EQ(room.at("glows").at("firstHintableItem"), "clue");
    EXPECT_EQ(room.at("glows").at("firstHintableSystem"), 0);
    EXPECT_EQ(presets(room), std::vector<std::string>{"superGlow"});

    json dust = json::parse(dir.read("dust.json"));
    EXPECT_EQ(presets(dust), (std::vector<std::string>{"superGlow", "dust", "dust"}));
    for (const auto& s : dust.at("particleSystems").at("systems")) EXPECT_GT(s.at("particles").get<int>(), 0);

    json hooked = json::parse(dir.read("hooked.json"));
    EXPECT_EQ(hooked.at("hookedItem"), "key");

    // The change ended the room's effects; the hall's clue glows instead.
    json hall = json::parse(dir.read("hall.json"));
    EXPECT_EQ(hall.at("activeScene"), "hall");
    EXPECT_TRUE(hall.at("hookedItem").is_null());
    EXPECT_EQ(presets(hall), std::vector<std::string>{"superGlow"});
    EXPECT_EQ(hall.at("glows").at("firstHintableItem"), "hallClue");
    EXPECT_EQ(hall.at("particleSystems").at("systems").at(0).at("position"), json::array({310, 310}));
}
