#include "support/RunProgram.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

// The game in a real window on an X server of its own, driven by synthetic X
// input as a player's mouse and keyboard would: after each switch between a
// window and full screen, a click on a known item of the demo's study must
// reach that item, with or without a window manager.

namespace {


bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Polls until the condition holds; false after a generous deadline, so that
// a broken run fails instead of hanging (this is a wait, not a measurement).
bool waitFor(const std::function<bool()>& condition, int seconds = 60)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// An Xvfb server of 1280 x 1024 on a display of its own, with openbox on it
// when asked; both stopped by their process ids.
struct XServer {
    std::string display;
    pid_t server = 0, wm = 0;

    static pid_t spawn(const std::string& command)
    {
        std::string pid = commandOutput("{ " + command + "; } </dev/null >/dev/null 2>&1 & echo $!");
        return static_cast<pid_t>(std::atoi(pid.c_str()));
    }
    bool start(bool withWindowManager, const TempDir& dir)
    {
        // The server picks a free display number itself and writes it to the
        // file, so that tests running side by side never share one.
        const std::string number = dir.file("display.txt");
        server = spawn("exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >'" + number + "'");
        if (!waitFor([&] { return TempDir::readFile(number).find('\n') != std::string::npos; }, 30)) return false;
        display = ":" + std::to_string(std::atoi(TempDir::readFile(number).c_str()));
        if (!withWindowManager) return true;
        wm = spawn("DISPLAY=" + display + " exec openbox");
        return waitFor([&] { return run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; }, 30);
    }
    std::string run(const std::string& command) const { return commandOutput("DISPLAY=" + display + " " + command + " 2>/dev/null"); }
    void stop()
    {
        if (wm > 0) ::kill(wm, SIGTERM);
        if (server > 0) ::kill(server, SIGTERM);
        wm = server = 0;
    }
    ~XServer() { stop(); }
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class DesktopMouse : public testing::TestWithParam<std::tuple<bool, std::string, std::string>> {
protected:
    TempDir dir;
    XServer x;
    pid_t game = 0;
    std::string window;

    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo", "openbox"})
            if (!have(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(x.start(std::get<0>(GetParam()), dir)) << "no X server could be started";
        // The demo, started in its study and without the logos, so that it is
        // ready in a few passes.
        std::string copy = "cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "' && sed -i " +
                           "'s/skipLogo=\"false\"/skipLogo=\"true\"/; s/mainMenuScene=\"mainMenu\"/mainMenuScene=\"study\"/' '" +
                           dir.file("world/SETTINGS/config.xml") + "'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }
    void TearDown() override
    {
        if (game > 0) ::kill(game, SIGKILL);
    }

    void launch(const std::string& extra)
    {
        // The shell that runs in the background becomes the game (exec), so
        // that its process id is the game's.
        std::string cmd = "cd '" + dir.path + "' && exec env -u SDL_VIDEODRIVER DISPLAY=" + x.display +
                          " SDL_AUDIODRIVER=dummy '" + GLOAMERY_EXE +
                          "' --renderer " + std::get<2>(GetParam()) + " --verbose --data world --save-dir save --dump-at-exit end.json " + extra +
                          " >out.txt 2>err.txt & echo $!";
        game = static_cast<pid_t>(std::atoi(commandOutput(cmd).c_str()));
        ASSERT_TRUE(waitFor([&] { return dir.read("out.txt").find("clicks and keys count from pass") != std::string::npos; }))
            << dir.read("err.txt");
        window = x.run("xdotool search --name 'The Gloamery of Dr. Quillon'");
        window = window.substr(0, window.find('\n'));
        ASSERT_FALSE(window.empty());
    }
    bool running() const { return game > 0 && ::kill(game, 0) == 0 && commandOutput("ps -o stat= -p " + std::to_string(game)).find('Z') == std::string::npos; }
    Geometry geometry() const
    {
        // xwininfo's absolute place of the window's inside: xdotool's own
        // geometry is off by the frame under some window managers.
        Geometry g;
        std::istringstream in(x.run("xwininfo -id " + window));
        std::string line;
        auto value = [&line]() { return std::atoi(line.substr(line.find(':') + 1).c_str()); };
        while (std::getline(in, line)) {
            if (line.find("Absolute upper-left X:") != std::string::npos) g.x = value();
            if (line.find("Absolute upper-left Y:") != std::string::npos) g.y = value();
            if (line.find("  Width:") != std::string::npos) g.width = value();
            if (line.find("  Height:") != std::string::npos) g.height = value();
        }
        return g;
    }
    // The geometry once the window has stopped changing (a switch moves and
    // resizes it in steps).
    Geometry settled() const
    {
        Geometry before = geometry();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Geometry after = geometry();
        return before == after ? after : Geometry{};
    }
    // A left click on a logical point, through the picture's place in the window now.
    void clickAt(int lx, int ly)
    {
        Geometry g = geometry();
        double scale = std::min(g.width / 1024.0, g.height / 768.0);
        int ox = (g.width - static_cast<int>(std::lround(1024 * scale))) / 2;
        int oy = (g.height - static_cast<int>(std::lround(768 * scale))) / 2;
        int sx = g.x + ox + static_cast<int>(std::lround((lx + 0.5) * scale));
        int sy = g.y + oy + static_cast<int>(std::lround((ly + 0.5) * scale));
        x.run("xdotool mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy));
        x.run("xdotool click 1");
    }
    // Alt held until the window has changed: a chord pressed and let go
    // between two of the game's passes would not be seen.
    void chord(const char* key, const std::function<bool()>& done)
    {
        x.run("xdotool windowactivate --sync " + window);
        x.run("xdotool keydown alt");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        x.run(std::string("xdotool key ") + key);
        EXPECT_TRUE(waitFor(done, 30)) << "Alt+" << key << " had no effect";
        x.run("xdotool keyup alt");
    }
    int variable(const nlohmann::json& dump, const std::string& name)
    {
        for (const auto& v : dump["variables"])
            if (v["name"] == name) return v["value"].get<int>();
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }
};

} // namespace

// Window: the curtain; full screen: the lamp; window again: the cat. Each
// click must reach its item, which sets its variable.
TEST_P(DesktopMouse, ClicksReachTheirItemsAfterEverySwitch)
{
    launch(std::get<1>(GetParam()));
    const Geometry windowed = geometry();
    clickAt(200, 250);
    // Full screen covers the whole desktop (the picture letterboxed in it).
    const Geometry full{0, 0, 1280, 1024};
    chord("Return", [&] { return settled() == full; });
    clickAt(713, 400);
    chord("Return", [&] {
        Geometry g = settled();
        return g.width == windowed.width && g.height == windowed.height;
    });
    clickAt(300, 605);
    chord("F4", [&] { return !running(); });
    ASSERT_TRUE(waitFor([&] { return !running(); }, 60)) << "the game did not end";
    game = 0;
    nlohmann::json dump = nlohmann::json::parse(dir.read("end.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << dir.read("err.txt");
    EXPECT_EQ(variable(dump, "curtainOpen"), 1) << "the click in the window missed the curtain";
    EXPECT_EQ(variable(dump, "lampOn"), 1) << "the click in full screen missed the lamp";
    EXPECT_EQ(variable(dump, "catSpot"), 1) << "the click back in the window missed the cat";
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopMouse,
                         testing::Combine(testing::Values(false, true),
                                          testing::Values(std::string(), std::string("--window 800x450")),
                                          testing::Values(std::string("soft"), std::string("gl"))),
                         [](const testing::TestParamInfo<DesktopMouse::ParamType>& info) {
                             return std::string(std::get<0>(info.param) ? "WindowManager" : "Bare") +
                                    (std::get<1>(info.param).empty() ? "" : "WideWindow") +
                                    (std::get<2>(info.param) == "gl" ? "OpenGL" : "Software");
                         });
