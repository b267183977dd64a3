#include "support/XDesktop.h"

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
    EXPECT_TRUE(build.exists("demo-run/world/SETTINGS/halvane.log"));
    // The tour's world is its own: the player's copy is not made or touched.
    EXPECT_FALSE(build.exists("demo-world"));
    EXPECT_NE(build.read("demo-run/save/stdout.txt").find("Loaded Texture: '"), std::string::npos);
    EXPECT_EQ(commandOutput(status), before);
}

// In a window `make run` keeps the options the player saved from one run to
// the next, and says only its own two lines (one of them naming --author);
// the game itself says nothing when all is well.
TEST(MakeRun, KeepsThePlayersOptionsAndSaysOnlyItsOwnLines)
{
    const std::string missing = DesktopGame::missingTool();
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/install-deps installs it)";
    const std::string root = std::string(DEMO_DIR) + "/..";
    DesktopGame g;
    ASSERT_TRUE(g.x.start(true, g.dir)) << "no X server could be started";
    ASSERT_EQ(std::system(("ln -s '" + std::string(GLOAMERY_EXE) + "' '" + g.dir.file("gloamery") + "'").c_str()), 0);
    const std::string playersOptions =
        "<?xml version=\"1.0\" ?>\n<options musicVolume=\"0.250\" soundVolume=\"0.125\" fullscreen=\"false\" "
        "gameWidth=\"1024\" gameHeight=\"768\" />\n";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string out = g.dir.file("make-run-" + std::to_string(run) + ".txt");
        const std::string traces = g.dir.file("xdg/Halvane/TheGloameryOfDrQuillon_survey/stdout.txt");
        std::remove(traces.c_str());
        const std::string cmd = "cd '" + g.dir.path + "' && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" +
                                g.x.display + " SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + g.dir.file("xdg") + "' '" + root +
                                "/scripts/run-demo' '" + g.dir.path + "' >'" + out + "' 2>&1 & echo $!";
        g.game = static_cast<pid_t>(std::atoi(commandOutput(cmd).c_str()));
        ASSERT_TRUE(waitFor([&] { return TempDir::readFile(traces).find("clicks and keys count") != std::string::npos; }, 120))
            << TempDir::readFile(out);
        g.window = g.x.run("xdotool search --name 'The Gloamery of Dr. Quillon'");
        g.window = g.window.substr(0, g.window.find('\n'));
        ASSERT_FALSE(g.window.empty());
        if (run == 2) {
            EXPECT_EQ(g.dir.read("demo-world/SETTINGS/options.xml"), playersOptions);
        }
        g.quit();
        const std::string said = TempDir::readFile(out);
        EXPECT_EQ(said, "Playing the demo world (a copy in " + g.dir.path + "/demo-world that keeps your options from run to "
                        "run).\nFor the authoring tools (F1 hotspots, F2 scenes, F3 state, F5 reload): " + g.dir.path +
                        "/gloamery --author --data " + g.dir.path + "/demo-world\n");
        // What the player saved in the first run.
        if (run == 1) g.dir.write("demo-world/SETTINGS/options.xml", playersOptions);
    }
}
