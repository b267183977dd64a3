#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace {

// From the main menu to the study: Play, the click that ends chapter 1's
// loading screen, and the hall's study door, each with time for its fades.
const char* const kWalkToStudy = "frames 90\nclick 512 548\nframes 30\ntype ann\nkey Return\nframes 30\nclick 392 389\nframes 40\nclick 500 500\nframes 60\n"
                                 "click 175 405\nframes 60\n";

// Plays a script on a copy of the demo world, so that its log and saves
// stay out of the tree.
class DemoStudy : public ::testing::Test {
protected:
    RunResult play(const std::string& script)
    {
        copied = copied || std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()) == 0;
        dir.write("script.txt", script);
        return runGame(dir, "--headless --data world --save-dir save --script script.txt");
    }
    nlohmann::json dump(const std::string& name) const { return nlohmann::json::parse(dir.read(name)); }
    static std::map<std::string, nlohmann::json> items(const nlohmann::json& d)
    {
        std::map<std::string, nlohmann::json> byName;
        for (const auto& i : d["items"]) byName[i["name"].get<std::string>()] = i;
        return byName;
    }
    static int variable(const nlohmann::json& d, const std::string& name)
    {
        for (const auto& v : d["variables"])
            if (v["name"] == name) return v["value"];
        return -1;
    }
    TempDir dir;
    bool copied = false;
};

} // namespace

TEST_F(DemoStudy, TheStudyScriptPlaysThrough)
{
    std::string script = TempDir::readFile(std::string(DEMO_DIR) + "/scripts/study.txt");
    ASSERT_FALSE(script.empty());
    RunResult r = play(script);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = dir.read("world/SETTINGS/halvane.log");
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;

    nlohmann::json start = dump("study-start.json");
    EXPECT_EQ(start["activeScene"], "study");
    EXPECT_EQ(start["activeChapter"], 1);
    auto before = items(start);
    EXPECT_FALSE(before["curtain"]["hidden"]);
    EXPECT_TRUE(before["lampGlow"]["hidden"]);
    EXPECT_TRUE(before["secretNote"]["hidden"]);
    // Nested frames: the shelves are frames inside the bookcase frame.
    bool nested = false;
    for (const auto& f : start["frames"])
        if (f["name"] == "upperShelf") nested = f["parent"] == "shelf";
    EXPECT_TRUE(nested);

    nlohmann::json end = dump("study-end.json");
    auto after = items(end);
    EXPECT_TRUE(after["curtain"]["hidden"]);  // faded away, then hidden
    EXPECT_EQ(variable(end, "curtainOpen"), 1);
    EXPECT_EQ(variable(end, "lampOn"), 1);
    EXPECT_FALSE(after["lampGlow"]["hidden"]);
    EXPECT_EQ(variable(end, "booksTaken"), 3);
    for (const char* b : {"bookRed", "bookGreen", "bookBlue"}) EXPECT_TRUE(after[b]["hidden"]) << b;
    EXPECT_FALSE(after["secretNote"]["hidden"]);
    EXPECT_EQ(variable(end, "catSpot"), 1);
    EXPECT_EQ(after["cat"]["position"], nlohmann::json::array({440.0, 46.0}));
    // Dragged to the mouse (its centre at x 800), kept on the desk, lifted above
    // the other desk items.
    EXPECT_EQ(after["globe"]["position"], nlohmann::json::array({762.0, 56.0}));
    EXPECT_GT(after["globe"]["z"].get<int>(), 5);
    EXPECT_TRUE(dir.exists("study.png"));
}

TEST_F(DemoStudy, ClicksTogglePartsOfTheRoomBack)
{
    RunResult r = play(std::string(kWalkToStudy) +
                       "click 200 250\nframes 40\n"   // curtain away
                       "click 200 250\nframes 5\n"    // the pane behind brings it back
                       "click 713 400\nframes 2\nclick 713 400\nframes 2\n"  // lamp on and off
                       "click 300 605\nframes 45\nclick 500 605\nframes 45\n"  // the cat hops and back
                       "click 435 230\nframes 10\ndump early.json\nframes 30\ndump late.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json early = dump("early.json");
    ASSERT_EQ(early["activeScene"], "study");
    auto e = items(early);
    EXPECT_FALSE(e["curtain"]["hidden"]);
    EXPECT_EQ(variable(early, "curtainOpen"), 0);
    EXPECT_EQ(variable(early, "lampOn"), 0);
    EXPECT_TRUE(e["lampGlow"]["hidden"]);
    EXPECT_EQ(variable(early, "catSpot"), 0);
    EXPECT_EQ(e["cat"]["position"], nlohmann::json::array({230.0, 50.0}));
    // A book vanishes half a second after its click, not at once.
    EXPECT_FALSE(e["bookRed"]["hidden"]);
    EXPECT_TRUE(items(dump("late.json"))["bookRed"]["hidden"]);
    EXPECT_EQ(variable(dump("late.json"), "booksTaken"), 1);
}
