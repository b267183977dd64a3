#include "support/RunProgram.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

// The files a scripted run writes: dumps, screenshots and the first users file.
namespace {

class WrittenFilesRun : public ::testing::Test {
protected:
    void SetUp() override { copyFixture(dir, "skeleton"); }
    TempDir dir;
};

} // namespace

TEST_F(WrittenFilesRun, AWriteThatFailsStopsTheRunWithItsReasonAndKeepsTheOldFile)
{
    struct Case {
        const char* command;   // the script's second line
        const char* target;    // relative to the run's folder
        const char* prefix;    // what the command puts before the writer's text
        int reason;
    };
    const Case cases[] = {
        {"dump taken.json", "taken.json", "", EISDIR},
        {"dump no-such-folder/x.json", "no-such-folder/x.json", "", ENOENT},
        {"screenshot taken.png", "taken.png", "screenshot: ", EISDIR},
        {"screenshot no-such-folder/x.jpg", "no-such-folder/x.jpg", "screenshot: ", ENOENT},
    };
    // Nothing but the run's own files and the two folders: no temporary left.
    const std::set<std::string> folder = {"save", "script.txt", "stderr.txt", "stdout.txt",
                                          "taken.json", "taken.png", "world"};
    for (const Case& c : cases) {
        // A folder where the file should go: the run gets as far as the rename.
        dir.write("taken.json/old.txt", "old dump");
        dir.write("taken.png/old.txt", "old shot");
        RunResult r = playScript(dir, std::string("frames 2\n") + c.command + "\nframes 1\n");
        EXPECT_EQ(r.status, 2) << c.command;
        std::string expected = "script.txt:2: " + std::string(c.prefix) + "cannot write '" + dir.file(c.target) +
                               "': " + std::strerror(c.reason);
        EXPECT_NE(r.err.find(expected), std::string::npos) << c.command << "\n" << r.err;
        EXPECT_EQ(dir.read("taken.json/old.txt"), "old dump") << c.command;
        EXPECT_EQ(dir.read("taken.png/old.txt"), "old shot") << c.command;
        EXPECT_EQ(dir.entries(), folder) << c.command;
        EXPECT_EQ(dir.entries("taken.json"), std::set<std::string>{"old.txt"}) << c.command;
    }
}

TEST_F(WrittenFilesRun, DumpsAndScreenshotsReplaceWhatWasThere)
{
    dir.write("d.json", "an old dump that is longer than nothing at all");
    dir.write("s.png", "old");
    dir.write("s.jpg", "old");
    RunResult r = playScript(dir, "frames 2\ndump d.json\nscreenshot s.png\nscreenshot s.jpg\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("d.json").rfind("{\n  \"pass\": 2,", 0), 0u) << dir.read("d.json");
    EXPECT_EQ(dir.read("s.png").rfind("\x89PNG\r\n", 0), 0u);
    EXPECT_EQ(dir.read("s.jpg").rfind("\xff\xd8\xff", 0), 0u);
    std::set<std::string> expected = {"d.json", "s.jpg", "s.png", "save", "script.txt", "stderr.txt",
                                      "stdout.txt", "world"};
    EXPECT_EQ(dir.entries(), expected);
}

TEST_F(WrittenFilesRun, UsersFileIsMadeOnlyWhereNothingIsAtItsName)
{
    ASSERT_EQ(playScript(dir, "frames 1\n").status, 0);
    // Beside it, the snapshot of a new game written at every start.
    EXPECT_EQ(dir.entries("save"), (std::set<std::string>{"restart.s", "users.xml"}));

    // Something that is not a readable users file is the player's: kept.
    TempDir other;
    copyFixture(other, "skeleton");
    other.write("save/users.xml/notes.txt", "mine");
    RunResult r = playScript(other, "frames 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("users.xml"), std::string::npos) << r.err;
    EXPECT_EQ(other.entries("save"), (std::set<std::string>{"restart.s", "users.xml"}));
    EXPECT_EQ(other.entries("save/users.xml"), std::set<std::string>{"notes.txt"});
}
