// Crash safety: a process writing its options over and over is killed with
// SIGKILL at random moments, many times; the file is every time either the
// old or the new one, whole, and reads back.
#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/StopSignal.h"
#include "Settings/Options.h"
#include "support/EngineGivenBack.h"
#include "support/TempDir.h"

#include <csignal>
#include <tinyxml.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the options file back without an Options object: that would start
// the mixer's thread in this process, and a child forked while the thread
// holds its lock would wait for it for ever.
// Its gameWidth, or -1 when it is not a whole options file.
int optionsWidth(const char* path)
{
    TiXmlDocument doc;
    int width = -1;
    if (!doc.LoadFile(path) || !doc.RootElement() || std::string(doc.RootElement()->Value()) != "options") return -1;
    return doc.RootElement()->QueryIntAttribute("gameWidth", &width) == TIXML_SUCCESS ? width : -1;
}

// The writers are forked children that make options, which ask the engine
// for its sound device: a mixer thread of this process would hold a lock the
// children wait for for ever. So the engine here has no devices while they
// run, whatever an earlier test left.
class KillWhileWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (lumo::Engine* engine = lumo::Engine::Made()) engine->Shutdown();
    }
};

} // namespace

using namespace gloamery;

TEST_F(KillWhileWriting, OptionsAreAlwaysTheOldOrTheNewFile)
{
    TempDir dir;
    dir.write("SETTINGS/keep.txt", "");
    InDir in(dir.path);
    logger.usingLog = false;
    // The two documents the writer alternates between.
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        EngineGivenBack beforeTheWriters;
        Options options(nullptr);
        options.musicVolume = v ? 0.25f : 0.75f;
        options.gameWidth = v ? 800 : 1024;
        ASSERT_TRUE(options.saveXML("SETTINGS/options.xml"));
        versions[v] = dir.read("SETTINGS/options.xml");
    }
    ASSERT_NE(versions[0], versions[1]);
    std::mt19937 random(7);
    int sawOld = 0, sawNew = 0;
    for (int kill = 0; kill < 200; ++kill) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Options options(nullptr);
            for (int i = 0;; ++i) {
                options.musicVolume = i % 2 ? 0.25f : 0.75f;
                options.gameWidth = i % 2 ? 800 : 1024;
                if (!options.saveXML("SETTINGS/options.xml")) _exit(3);
            }
        }
        ::usleep(200 + random() % 4000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;
        const std::string now = dir.read("SETTINGS/options.xml");
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "after kill " << kill << ":\n" << now;
        (now == versions[0] ? sawOld : sawNew)++;
        EXPECT_EQ(optionsWidth("SETTINGS/options.xml"), now == versions[0] ? 1024 : 800);
        // A kill may leave the writer's temporary file, never another name.
        for (const std::string& name : dir.entries("SETTINGS"))
            EXPECT_TRUE(name == "options.xml" || name == "keep.txt" ||
                        (name.rfind("options.xml.", 0) == 0 && name.size() > 4 &&
                         name.compare(name.size() - 4, 4, ".tmp") == 0))
                << name;
    }
    // The kills landed in the middle of the writing, not only before it.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// A hang-up (the terminal closed) in the middle of saving lets the save end:
// the writer stops the normal way, with 128 + SIGHUP, and leaves no temporary.
TEST_F(KillWhileWriting, AHangUpLetsTheSaveFinishAndLeavesNothingBehind)
{
    TempDir dir;
    dir.write("SETTINGS/keep.txt", "");
    InDir in(dir.path);
    logger.usingLog = false;
    std::mt19937 random(11);
    for (int hangUp = 0; hangUp < 20; ++hangUp) {
        // The writer says when it catches the signals and has saved once, so
        // that a loaded machine cannot deliver the hang-up before that.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            lumo::CatchStopSignals();
            Options options(nullptr);
            for (int i = 0; !lumo::StopSignal(); ++i) {
                options.gameWidth = i % 2 ? 800 : 1024;
                if (!options.saveXML("SETTINGS/options.xml")) _exit(3);
                if (i == 0 && (::write(ready[1], "r", 1) != 1 || ::close(ready[1]) != 0)) _exit(4);
            }
            _exit(128 + lumo::StopSignal());
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer did not start";
        ::close(ready[0]);
        ::usleep(random() % 4000);
        ::kill(pid, SIGHUP);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "the writer died of the hang-up";
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
        EXPECT_EQ(dir.entries("SETTINGS"), (std::set<std::string>{"keep.txt", "options.xml"}));
        EXPECT_GT(optionsWidth("SETTINGS/options.xml"), 0);
    }
}
