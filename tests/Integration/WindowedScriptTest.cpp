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
