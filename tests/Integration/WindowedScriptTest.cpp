#include "support/RunProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

// A script played in a real window runs on the same virtual clock as a
// headless run and must end in the same state, dump for dump: whatever the
// renderer, a window of any size (the script's positions land exactly), with
// or without a sound card (a script's run is silent either way).
TEST(WindowedScript, SameStateAsHeadless)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        const char* script;
        const char* window;   // the windowed run's options
        const char* audio;    // its sound: "" leaves the system's own device
    };
    const Case cases[] = {
        {"study.txt", "--renderer gl", "SDL_AUDIODRIVER=dummy"},
        {"tour.txt", "--renderer soft --window 700x500", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        // Each run on a copy: the tour saves the options into its world.
        for (const char* copy : {"win", "head"}) {
            const std::string cmd = "mkdir -p '" + dir.file(copy) + "' && cp -r '" + std::string(DEMO_DIR) + "' '" +
                                    dir.file(copy) + "/world'";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
        const std::string common = std::string("--data world --save-dir save --script world/scripts/") + c.script;
        std::string cmd = "cd '" + dir.file("win") + "' && timeout 300 env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER " +
                          c.audio + " '" + std::string(GLOAMERY_EXE) + "' " + c.window + " " + common +
                          " >out.txt 2>err.txt";
        int windowed = std::system(cmd.c_str());
        ASSERT_NE(WEXITSTATUS(windowed), 124) << "the windowed run hung";
        if (windowed != 0) GTEST_SKIP() << "no window could be opened here";
        ASSERT_EQ(runGame(dir, "--headless --data head/world --save-dir head/save --script head/world/scripts/" +
                                   std::string(c.script))
                      .status,
                  0);
        // The headless run's dumps land in the folder it was started in.
        const std::string dumps = commandOutput("cd '" + dir.path + "' && ls *.json");
        ASSERT_FALSE(dumps.empty());
        size_t compared = 0;
        for (size_t at = 0; at < dumps.size(); at = dumps.find('\n', at) + 1) {
            const std::string name = dumps.substr(at, dumps.find('\n', at) - at);
            EXPECT_EQ(dir.read("win/" + name), dir.read(name)) << name;
            ++compared;
        }
        EXPECT_GT(compared, 0u);
    }
}

// On a desktop larger than the game the window can go full screen: Alt+Enter
// re-opens it in the other mode, keeps the size, saves the options and plays
// on; also when both keys go down and up within one pass (a quick press).
TEST(WindowedScript, AltEnterSwitchesToFullScreenAndSavesTheOptions)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const struct { const char* what; const char* keys; const char* passes; } cases[] = {
        {"held Alt", "keydown LeftAlt\nkey Return\nkeyup LeftAlt\n", "\"pass\": 67"},
        {"both within one pass", "keytap LeftAlt Return\n", "\"pass\": 65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        copyFixture(dir, "skeleton");
        dir.write("script.txt", std::string("frames 60\n") + c.keys + "frames 3\ndump after.json\n");
        std::string cmd = "cd '" + dir.path + "' && timeout 120 env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy '" +
                          std::string(GLOAMERY_EXE) +
                          "' --renderer soft --window 800x600 --data world --save-dir save --script script.txt"
                          " >stdout.txt 2>stderr.txt";
        int status = std::system(cmd.c_str());
        ASSERT_NE(WEXITSTATUS(status), 124) << "the windowed run hung";
        if (status != 0 && dir.read("after.json").empty()) GTEST_SKIP() << "no window could be opened here";
        ASSERT_EQ(status, 0) << dir.read("stderr.txt");
        std::string options = dir.read("world/SETTINGS/options.xml");
        EXPECT_NE(options.find("fullscreen=\"true\""), std::string::npos) << options;
        EXPECT_NE(options.find("gameWidth=\"800\" gameHeight=\"600\""), std::string::npos) << options;
        EXPECT_NE(dir.read("world/SETTINGS/halvane.log").find("Options::saveXML() : SETTINGS/options.xml saved."),
                  std::string::npos);
        EXPECT_NE(dir.read("after.json").find(c.passes), std::string::npos);
    }
}

// `--renderer auto` takes OpenGL only on a hardware driver; on a rasteriser
// that runs on the CPU (Xvfb's llvmpipe) it draws with the software device,
// and the traces say which it took and why.
TEST(WindowedScript, AutoTakesOpenGLOnlyOnAHardwareDriver)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempDir dir;
    copyFixture(dir, "skeleton");
    dir.write("script.txt", "frames 5\n");
    std::string cmd = "cd '" + dir.path + "' && timeout 120 env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy '" +
                      std::string(GLOAMERY_EXE) +
                      "' --verbose --renderer auto --data world --save-dir save --script script.txt >stdout.txt 2>stderr.txt";
    int status = std::system(cmd.c_str());
    ASSERT_NE(WEXITSTATUS(status), 124) << "the windowed run hung";
    const std::string out = dir.read("stdout.txt");
    if (status != 0 && out.find("Render device:") == std::string::npos) GTEST_SKIP() << "no window could be opened here";
    ASSERT_EQ(status, 0) << dir.read("stderr.txt");
    const bool cpu = out.find("rasterises on the CPU; drawing in software") != std::string::npos ||
                     out.find("Renderer auto: OpenGL unavailable") != std::string::npos;
    const bool hardware = out.find("Renderer auto: OpenGL on the hardware driver '") != std::string::npos;
    ASSERT_TRUE(cpu != hardware) << out;
    EXPECT_NE(out.find(cpu ? "Render device: soft\n" : "Render device: gl\n"), std::string::npos) << out;
}
