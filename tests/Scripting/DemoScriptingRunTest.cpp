/*
 * Runs the game as a separate process on scripts that ship with the demo, then judges it by the
 * JSON dumps and the log it leaves behind. SetUp() copies the world, playDemoScript() must finish
 * before a dump is read, and variables() and hidden() parse the named dump anew on each call.
 */
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace {

// The demo's study played by the real program, headless, on a copy of the
// demo world so that its log and saves stay out of the tree.
class DemoScripting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running without a world.
        ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    }
    void playDemoScript(const std::string& name)
    {
        RunResult r = runGame(dir, "--headless --data world --save-dir save --script world/scripts/" + name);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string log = dir.read("world/SETTINGS/halvane.log");
        // A single warning in the log fails the run, even if the program exits with 0.
        EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;
    }
    std::map<std::string, int> variables(const std::string& dumpFile)
    {
        std::map<std::string, int> out;
        nlohmann::json d = nlohmann::json::parse(dir.read(dumpFile));
        for (const auto& v : d.at("variables"))
            out[v.at("name").get<std::string>()] = v.at("value").get<int>();
        return out;
    }
    bool hidden(const std::string& dumpFile, const std::string& item)
    {
        nlohmann::json d = nlohmann::json::parse(dir.read(dumpFile));
        for (const auto& i : d.at("items"))
            if (i.at("name") == item) return i.at("hidden").get<bool>();
        // An unknown item fails the test by itself, so the false returned after it cannot pass for
        // a visible item.
        ADD_FAILURE() << "no item " << item;
        return false;
    }
    TempDir dir;
};

} // namespace

TEST_F(DemoScripting, BooksTakenOutOfOrderAndTheQuillFlicksTheLamp)
{
    // An ASSERT inside the helper only leaves the helper; this wrapper stops the test too.
    ASSERT_NO_FATAL_FAILURE(playDemoScript("study-order.txt"));
    std::map<std::string, int> start = variables("order-start.json");
    EXPECT_EQ(start["bookOrder"], 0);
    EXPECT_EQ(start["lampOn"], 0);

    std::map<std::string, int> lit = variables("order-lit.json");
    EXPECT_EQ(lit["booksTaken"], 3);
    // The digits follow the order of taking: 3, then 32, then 321. Left to right gives 123.
    EXPECT_EQ(lit["bookOrder"], 321);
    EXPECT_EQ(lit["orderKept"], 0);
    EXPECT_FALSE(hidden("order-lit.json", "secretNote"));
    // The inkwell's click ran the lamp's own click actions.
    EXPECT_EQ(lit["inkDips"], 1);
    EXPECT_EQ(lit["lampOn"], 1);
    EXPECT_FALSE(hidden("order-lit.json", "lampGlow"));

    std::map<std::string, int> end = variables("order-end.json");
    EXPECT_EQ(end["inkDips"], 2);
    // The second dip switches the lamp off again.
    EXPECT_EQ(end["lampOn"], 0);
    EXPECT_TRUE(hidden("order-end.json", "lampGlow"));
}

TEST_F(DemoScripting, BooksTakenLeftToRightKeepTheOrder)
{
    ASSERT_NO_FATAL_FAILURE(playDemoScript("study.txt"));
    std::map<std::string, int> end = variables("study-end.json");
    EXPECT_EQ(end["bookOrder"], 123);
    EXPECT_EQ(end["orderKept"], 1);
    // Dragging the globe over the inkwell is no dip of the quill.
    EXPECT_EQ(end["inkDips"], 0);
    EXPECT_EQ(end["lampOn"], 1);
}
