// SIGTERM, SIGINT and SIGHUP end the program promptly at any stage, through
// the normal shut-down (the exit dump written), with the shell's status for
// a program ended by them.
#include "support/RunProgram.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Starts the game headless in the folder, waits until its log shows
// `marker`, sends `signal` and returns the exit status (-1 when it had to
// be killed, or died of the signal).
int stopWhenLogged(const TempDir& dir, const std::string& marker, int signal)
{
    const std::string log = dir.file("world/SETTINGS/halvane.log");
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.path.c_str()) != 0) _exit(120);
        int out = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(GLOAMERY_EXE, GLOAMERY_EXE, "--headless", "--data", "world", "--save-dir", "save", "--script",
                "script.txt", "--dump-at-exit", "exit.json", static_cast<char*>(nullptr));
        _exit(121);
    }
    // Bounded waits: a run that never gets there, or never ends, fails
    // instead of stalling the suite.
    for (int i = 0; i < 6000 && TempDir::readFile(log).find(marker) == std::string::npos; ++i) ::usleep(10000);
    ::kill(pid, signal);
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(StopSignalRun, TermDuringLoadingAndIntOrHupDuringPlayEndTheRunNormally)
{
    const struct {
        int signal;
        const char* marker;
    } cases[] = {
        {SIGTERM, "ResourceManager::load() : Loading resource: "},
        {SIGINT, "main() : Starting the game loop."},
        {SIGHUP, "main() : Starting the game loop."},
    };
    for (const auto& c : cases) {
        TempDir dir;
        copyFixture(dir, "skeleton");
        // Twenty thousand pictures to load (all missing): loading takes a while.
        std::string list = "<game><resources>";
        for (int i = 0; i < 20000; ++i)
            list += "<image name=\"p" + std::to_string(i) + "\" filePath=\"GRAPH/none/" + std::to_string(i) +
                    ".png\" default=\"true\"/>";
        dir.write("world/SETTINGS/resources.xml", list + "</resources></game>");
        dir.write("world/SETTINGS/game.xml",
                  "<game><include filePath=\"SETTINGS/resources.xml\"/><scene name=\"mainMenu\"/></game>");
        dir.write("script.txt", "frames 100000000\ndump never.json\n");
        int status = stopWhenLogged(dir, c.marker, c.signal);
        std::string log = dir.read("world/SETTINGS/halvane.log");
        EXPECT_EQ(status, 128 + c.signal) << c.marker << "\n" << dir.read("output.txt").substr(0, 2000);
        EXPECT_NE(log.find("main() : Stopping on signal " + std::to_string(c.signal) + "."), std::string::npos);
        EXPECT_NE(log.find("Game::~Game() : Deleting the game..."), std::string::npos);
        EXPECT_FALSE(dir.exists("never.json"));
        EXPECT_NE(dir.read("exit.json").find("\"pass\": "), std::string::npos) << c.signal;
        if (c.signal == SIGTERM) {
            EXPECT_LT(countOf(log, "Loading resource: "), 20000);
        }
    }
}

// Temporaries an earlier run left when it died mid-write go at start-up;
// those of a writer that still runs stay.
TEST(StopSignalRun, TemporariesOfADeadRunAreRemovedAtStartUp)
{
    TempDir dir;
    copyFixture(dir, "skeleton");
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(dead, &status, 0), dead);
    const std::string gone = std::to_string(dead), alive = std::to_string(::getpid());
    dir.write("world/SETTINGS/options.xml." + gone + "-3.tmp", "<options");
    dir.write("world/SETTINGS/options.xml." + alive + "-1.tmp", "<options");
    dir.write("save/users.xml." + gone + "-1.tmp", "<us");
    RunResult r = playScript(dir, "frames 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(dir.exists("world/SETTINGS/options.xml." + gone + "-3.tmp"));
    EXPECT_FALSE(dir.exists("save/users.xml." + gone + "-1.tmp"));
    EXPECT_TRUE(dir.exists("world/SETTINGS/options.xml." + alive + "-1.tmp"));
}
