/*
 * Plays click scripts in a small fixture world with the real program and checks the variables,
 * items and log that result. play() writes the script into the temporary folder and runs it to the
 * end; the dumps named in that script exist only afterwards, so the readers must come second. One
 * test enters the right code, the other a wrong one, and the door's state tells them apart.
 */
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace {

// tests/fixtures/script-room played by the real program, headless.
class ScriptRoomRun : public ::testing::Test {
protected:
    void SetUp() override { copyFixture(dir, "script-room"); }
    void play(const std::string& script)
    {
        // The script is passed as text, so a test can use the fixture's own file or write its
        // clicks inline.
        dir.write("script.txt", script);
        RunResult r = runGame(dir, "--headless --data world --save-dir save --script script.txt");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::map<std::string, int> variables(const std::string& dumpFile)
    {
        nlohmann::json d = nlohmann::json::parse(dir.read(dumpFile));
        std::map<std::string, int> out;
        for (const auto& v : d.at("variables")) out[v.at("name").get<std::string>()] = v.at("value").get<int>();
        return out;
    }
    nlohmann::json item(const std::string& dumpFile, const std::string& name)
    {
        nlohmann::json d = nlohmann::json::parse(dir.read(dumpFile));
        for (const auto& i : d.at("items"))
            if (i.at("name") == name) return i;
        // A missing item is reported here; the null value returned then has no fields for the
        // caller to find.
        ADD_FAILURE() << "no item " << name;
        return nlohmann::json();
    }
    std::string log() { return dir.read("world/SETTINGS/halvane.log"); }
    TempDir dir;
};

} // namespace

TEST_F(ScriptRoomRun, ClicksDriveVariablesAndTheConditionsOnThem)
{
    ASSERT_NO_FATAL_FAILURE(play(TempDir::readFile(dir.file("world/play.txt"))));

    // Declaration order, values as declared before any click.
    nlohmann::json start = nlohmann::json::parse(dir.read("start.json"));
    ASSERT_EQ(start.at("variables").size(), 5u);
    EXPECT_EQ(start["variables"][0], (nlohmann::json{{"name", "code"}, {"value", 0}}));
    EXPECT_EQ(start["variables"][4], (nlohmann::json{{"name", "lastCode"}, {"value", 0}}));

    // 2, 1, then the bell pressed 2 for the player: the code is 212.
    std::map<std::string, int> end = variables("end.json");
    // Each press adds a digit at the right: 2, then 21, then 212.
    EXPECT_EQ(end["code"], 212);
    EXPECT_EQ(end["presses"], 3);
    EXPECT_EQ(end["lampOn"], 1);
    EXPECT_EQ(end["opened"], 1);
    EXPECT_EQ(end["lastCode"], 212);
    EXPECT_EQ(item("end.json", "lampGlow").at("hidden"), false);
    // The door starts at x 500, as the wrong-code test shows, and has moved 200 to the right.
    EXPECT_EQ(item("end.json", "door").at("position"), nlohmann::json::array({700.0, 100.0}));
    EXPECT_EQ(item("end.json", "door").at("hintable"), true);
    // The bell's click on itself was refused, once.
    std::string l = log();
    std::string refusal = "SimulateClick::execute() : The actions of item 'bell' are already running; not entered "
                          "again. [WARNING]";
    // Must come before the next check: with no match at all, find and rfind would return the same
    // npos and look like a single hit.
    ASSERT_NE(l.find(refusal), std::string::npos) << l;
    EXPECT_EQ(l.find(refusal), l.rfind(refusal));
}

TEST_F(ScriptRoomRun, AWrongCodeLeavesTheDoorShut)
{
    ASSERT_NO_FATAL_FAILURE(play("frames 60\nclick 125 125\nclick 125 125\nclick 325 125\nclick 325 125\n"
                                 "frames 2\ndump end.json\n"));
    std::map<std::string, int> end = variables("end.json");
    // Two ones make 11, which is not 212, so nothing that depends on the code may change.
    EXPECT_EQ(end["code"], 11);
    EXPECT_EQ(end["lampOn"], 0);
    EXPECT_EQ(end["opened"], 0);
    // Still the declared value, because the door never opened.
    EXPECT_EQ(end["lastCode"], 0);
    EXPECT_EQ(item("end.json", "lampGlow").at("hidden"), true);
    EXPECT_EQ(item("end.json", "door").at("position"), nlohmann::json::array({500.0, 100.0}));
    EXPECT_EQ(item("end.json", "door").at("hintable"), false);
}
