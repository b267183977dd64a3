#include "support/RunProgram.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

// What `make run` does, with a display that is named but does not answer: it
// says so and plays the headless demo tour, on a copy of demo/ in the build
// folder, leaving the sources as they were.
TEST(MakeRun, PlaysACopyAndLeavesTheSourcesAlone)
{
    const std::string root = std::string(DEMO_DIR) + "/..";
    // Other tests play demo/ in place and may write its (ignored) log while
    // this one runs; the log of this run is checked in the copy below.
    const std::string status = "git -C '" + root +
                               "' status --porcelain --ignored --untracked-files=all -- demo 2>&1 | "
                               "grep -v '^!! demo/SETTINGS/halvane.log$'";
    if (std::system(("git -C '" + root + "' rev-parse >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "the sources are not a git checkout";
    const std::string before = commandOutput(status);
    TempDir build;
    ASSERT_EQ(std::system(("ln -s '" + std::string(GLOAMERY_EXE) + "' '" + build.file("gloamery") + "'").c_str()), 0);
    std::string out = commandOutput("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4999 SDL_AUDIODRIVER=dummy '" + root +
                              "/scripts/run-demo' '" + build.path + "' 2>&1; echo \"status $?\"");
    EXPECT_NE(out.find("The display ':4999' cannot be opened: running the headless demo tour instead."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("status 0"), std::string::npos) << out;
    EXPECT_TRUE(build.exists("demo-run/tour-end.json")) << out;
    EXPECT_TRUE(build.exists("demo-world/SETTINGS/halvane.log"));
    EXPECT_NE(build.read("demo-run/save/stdout.txt").find("Loaded Texture: '"), std::string::npos);
    EXPECT_EQ(commandOutput(status), before);
}
