#include "support/RunProgram.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// Dumps onto what is not a plain file: a device and a link are written
// through, a FIFO no one reads stops the run; none of them is replaced.
TEST_F(WrittenFilesRun, DumpsGoThroughLinksAndDevicesAndNeverReplaceThem)
{
    ASSERT_EQ(::symlink("/dev/null", dir.file("null").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("dumps").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("dumps/latest.json", dir.file("latest.json").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    RunResult r = playScript(dir, "frames 2\ndump /dev/null\ndump null\ndump latest.json\nframes 1\ndump fifo\n",
                             "--dump-at-exit /dev/stdout");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script.txt:6: '" + dir.file("fifo") + "' is not written: it is a FIFO that no program reads"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.read("dumps/latest.json").rfind("{\n  \"pass\": 2,", 0), 0u);
    struct stat st;
    ASSERT_EQ(::lstat(dir.file("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(dir.file("latest.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(dir.file("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(dir.entries("dumps"), std::set<std::string>{"latest.json"});
    // The exit dump went to the run's standard output, after what it printed before.
    const size_t at = r.out.find("{\n  \"pass\": 3,");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_GT(at, 0u);

    // A regular file given as /dev/stdout is written through the descriptor, not replaced.
    RunResult plain = runGame(dir, "--headless --data world --save-dir save --frames 2 --dump-at-exit /dev/stdout");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("{\n  \"pass\": "), std::string::npos) << plain.out;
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
