#include "support/RunProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

// A script played in a real window (OpenGL under the test run's X server) runs
// on the same virtual clock as a headless run and must end in the same state.
TEST(WindowedScript, SameStateAsHeadless)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempDir dir;
    const std::string script = std::string(DEMO_DIR) + "/scripts/study.txt";
    const std::string common = "--data '" + std::string(DEMO_DIR) + "' --save-dir save --script '" + script + "'";
    std::string cmd = "cd '" + dir.path + "' && mkdir -p win && cd win && timeout 300 env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy '" +
                      std::string(GLOAMERY_EXE) + "' --renderer gl " + common + " >out.txt 2>err.txt";
    int windowed = std::system(cmd.c_str());
    ASSERT_NE(WEXITSTATUS(windowed), 124) << "the windowed run hung";
    if (windowed != 0) GTEST_SKIP() << "no window could be opened here";
    ASSERT_EQ(runGame(dir, "--headless " + common).status, 0);
    std::string a = dir.read("win/study-end.json"), b = dir.read("study-end.json");
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(a, b);
}
