// The demo's player scripts played headless, one after the other in one save
// folder: a new player plays into the study and quits there; the next start
// resumes there with the bar and the found objects as they were, and a
// second player starts a new game beside the first. Then the program is
// killed at random moments while it saves, and started again.
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Both runs finish before the first test, so the tests only read what the runs left in the shared
// folder and can run in any order. The members are static because a suite-wide setup has no
// fixture object to keep them in.
class PlayerScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir->file("world") + "'").c_str()), 0);
        first = new RunResult(
            runGame(*dir, "--headless --data world --save-dir save --script world/scripts/profile-new.txt"));
        // This must come after the first run and use the same save folder: it resumes the player
        // and the save that run left there.
        second = new RunResult(
            runGame(*dir, "--headless --data world --save-dir save --script world/scripts/profile-resume.txt"));
    }
    static void TearDownTestSuite()
    {
        delete first;
        delete second;
        delete dir;
    }
    // A fatal failure here skips the test body, so a failed run is reported with its error output
    // and not as a dump that cannot be read.
    void SetUp() override
    {
        ASSERT_EQ(first->status, 0) << first->err;
        ASSERT_EQ(second->status, 0) << second->err;
    }
    // A missing or malformed dump makes the parser throw, which GoogleTest reports as a failure of
    // the calling test.
    static nlohmann::json dump(const std::string& name) { return nlohmann::json::parse(dir->read(name + ".json")); }
    static nlohmann::json item(const nlohmann::json& d, const std::string& name)
    {
        for (const auto& i : d.at("items"))
            if (i.at("name") == name) return i;
        // The failure is recorded without stopping the test; a later at() on the empty object then
        // throws.
        ADD_FAILURE() << "no item " << name;
        return nlohmann::json::object();
    }
    static int variable(const nlohmann::json& d, const std::string& name)
    {
        for (const auto& v : d.at("variables"))
            if (v.at("name") == name) return v.at("value").get<int>();
        // Two dumps that both lack the variable compare equal at -1, but the test has already
        // failed here.
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }

    static TempDir* dir;
    static RunResult* first;
    static RunResult* second;
};

TempDir* PlayerScripts::dir = nullptr;
RunResult* PlayerScripts::first = nullptr;
RunResult* PlayerScripts::second = nullptr;

TEST_F(PlayerScripts, ANewPlayerIsMadeByTypingAndStartsInTheHall)
{
    nlohmann::json menu = dump("profile-menu");
    EXPECT_TRUE(menu.at("profiles").at("list").empty());
    EXPECT_TRUE(menu.at("profiles").at("current").is_null());
    EXPECT_EQ(menu.at("saves").at("lastSave").at("file"), "restart.s");
    nlohmann::json quit = dump("profile-quit");
    EXPECT_EQ(quit.at("activeScene"), "study");
    EXPECT_EQ(quit.at("profiles").at("current"), "Ann");
    // Difficulty 1 goes with the hint length of 60 below; the second player's difficulty 2 goes
    // with 180.
    EXPECT_EQ(quit.at("profiles").at("list").at(0).at("difficulty"), 1);
    EXPECT_EQ(quit.at("profiles").at("hintLength"), 60.0);
    EXPECT_EQ(quit.at("saves").at("lastRestore").at("from"), "restart.s");
    // The new game was restored from restart.s, but the player's progress goes to a save of its
    // own; Ann has id 1 in users.xml.
    EXPECT_EQ(quit.at("saves").at("lastSave").at("file"), "1.s");
}

TEST_F(PlayerScripts, TheNextStartResumesWhereThePlayerQuit)
{
    nlohmann::json quit = dump("profile-quit"), menu = dump("resume-menu"), study = dump("resume-study");
    EXPECT_EQ(menu.at("activeScene"), "mainMenu");
    EXPECT_EQ(menu.at("profiles").at("current"), "Ann");
    EXPECT_EQ(study.at("saves").at("lastRestore").at("from"), "1.s");
    EXPECT_EQ(study.at("activeScene"), "study");
    EXPECT_EQ(study.at("inventory").at("items"), quit.at("inventory").at("items"));
    // Comparing the two runs alone would also pass if both bars were empty, so the content is
    // pinned too.
    EXPECT_EQ(study.at("inventory").at("items"), nlohmann::json::array({"libKey"}));
    for (const char* found : {"libKey", "libLens", "libWatch", "libCandle", "curtain", "lampGlow"}) {
        SCOPED_TRACE(found);
        nlohmann::json before = item(quit, found), after = item(study, found);
        for (const char* field : {"frame", "hidden", "inInventory", "image"}) EXPECT_EQ(after.at(field), before.at(field)) << field;
    }
    for (const char* v : {"curtainOpen", "lampOn", "libFound"}) EXPECT_EQ(variable(study, v), variable(quit, v)) << v;
    EXPECT_EQ(study.at("profiles").at("hintLength"), 60.0);
    EXPECT_EQ(study.at("profiles").at("showSuperGlow"), true);
}

TEST_F(PlayerScripts, ASecondPlayerStartsFreshBesideTheFirst)
{
    nlohmann::json second = dump("resume-second");
    EXPECT_EQ(second.at("activeScene"), "hall");
    EXPECT_EQ(second.at("profiles").at("current"), "bob");
    ASSERT_EQ(second.at("profiles").at("list").size(), 2u);
    // Ids count from 1 while the list counts from 0, so the second player is entry 1 with id 2.
    EXPECT_EQ(second.at("profiles").at("list").at(1).at("id"), 2);
    EXPECT_EQ(second.at("profiles").at("list").at(1).at("difficulty"), 2);
    EXPECT_EQ(second.at("profiles").at("hintLength"), 180.0);
    EXPECT_EQ(second.at("saves").at("lastRestore").at("from"), "restart.s");
    EXPECT_TRUE(second.at("inventory").at("items").empty());
    EXPECT_EQ(variable(second, "libFound"), 0);
    // The first player's game stays as it was left.
    EXPECT_FALSE(dir->read("save/1.s").empty());
    const std::string users = dir->read("save/users.xml");
    EXPECT_NE(users.find("lastActive=\"bob\""), std::string::npos) << users;
    EXPECT_NE(users.find("name=\"Ann\" id=\"1\" difficulty=\"1\""), std::string::npos) << users;
}

TEST(PlayerKill, AProgramKilledWhileItSavesResumesFromAWholeSave)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    // Ann and her save 1.s must exist before the first kill, as each check below expects to
    // restore them.
    ASSERT_EQ(runGame(dir, "--headless --data world --save-dir save --script world/scripts/profile-new.txt").status, 0);
    // Back and forth between the hall and the study: a save at every door.
    std::string walk = "frames 90\nclick 512 548\nframes 40\nclick 500 500\nframes 60\n";
    // Long enough that every kill lands while it walks.
    for (int i = 0; i < 2000; ++i) walk += "click 954 606\nframes 40\nclick 175 405\nframes 40\n";
    // One round trip is two doors and 80 frames, so the 2000 trips ask for 160000 frames.
    dir.write("walk.txt", walk);
    // The fixed seed gives the same six delays each time, from 1 s to just under 3 s; what the
    // program is doing at that moment still depends on the machine.
    std::mt19937 random(5);
    for (int kill = 0; kill < 6; ++kill) {
        // With exec the shell becomes the game and keeps its pid, so the SIGKILL below hits the
        // game itself and not a shell waiting for it.
        const std::string cmd = "cd '" + dir.path + "' && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                GLOAMERY_EXE + "' --headless --data world --save-dir save --script walk.txt";
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit ends the child without running the exit
            // handlers and buffered output it inherited from the test program.
            _exit(127);
        }
        ::usleep(1000000 + random() % 2000000);
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure it is gone before the next start uses the same
        // save folder.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A game that had ended by itself, or never started, would show a normal exit here, and
        // the kill would have tested nothing.
        EXPECT_TRUE(WIFSIGNALED(status)) << "kill " << kill;
        // Whatever the kill left, the next start restores the player's own save.
        dir.write("check.txt", "frames 90\nclick 512 548\nframes 40\ndump check.json\n");
        // The check script asks for 130 frames, within the 200 given here. It plays in the same
        // folder, so the kills build on each other's saves.
        RunResult r = runGame(dir, "--headless --data world --save-dir save --script check.txt --frames 200");
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json d = nlohmann::json::parse(dir.read("check.json"));
        EXPECT_EQ(d.at("saves").at("lastRestore").at("from"), "1.s") << "kill " << kill;
        EXPECT_TRUE(d.at("saves").at("lastRestore").at("why").is_null()) << d.at("saves").dump();
        EXPECT_EQ(d.at("profiles").at("current"), "Ann");
    }
}

} // namespace
