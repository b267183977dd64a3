#ifndef TESTS_XDESKTOP_H
#define TESTS_XDESKTOP_H

#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>

// An X server of its own for the tests that play the game in a real window,
// driven by synthetic X input as a player's mouse and keyboard would.

inline bool haveTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Polls until the condition holds; false after a generous deadline, so that
// a broken run fails instead of hanging (this is a wait, not a measurement).
inline bool waitFor(const std::function<bool()>& condition, int seconds = 60)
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
    // Where the pointer is on the screen.
    void pointer(int& x, int& y) const
    {
        std::istringstream in(run("xdotool getmouselocation --shell"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("X=", 0) == 0) x = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0) y = std::atoi(line.c_str() + 2);
        }
    }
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

// The absolute place of a window's inside, as xwininfo gives it: xdotool's
// own geometry is off by the frame under some window managers.
inline Geometry windowGeometry(const XServer& x, const std::string& window)
{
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

// The game in a window on an X server of its own: a copy of the demo to play,
// the game's process, its window and the player's mouse and keys on it.
struct DesktopGame {
    TempDir dir;
    XServer x;
    pid_t game = 0;
    std::string window;

    ~DesktopGame()
    {
        if (game > 0) ::kill(game, SIGKILL);
    }
    // The first tool these tests need that is not installed, or "".
    static std::string missingTool()
    {
        for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo", "openbox"})
            if (!haveTool(tool)) return tool;
        return "";
    }
    // The demo as "world", its config.xml edited by the sed expression.
    void copyDemo(const std::string& sedExpression)
    {
        std::string copy = "cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "' && sed -i '" +
                           sedExpression + "' '" + dir.file("world/SETTINGS/config.xml") + "'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }
    // Starts the game on the world and waits until it takes clicks (or until
    // its standard output holds `ready`).
    void launch(const std::string& extra, const std::string& ready = "clicks and keys count from pass")
    {
        // The shell that runs in the background becomes the game (exec), so
        // that its process id is the game's.
        std::string cmd = "cd '" + dir.path + "' && exec env -u SDL_VIDEODRIVER DISPLAY=" + x.display +
                          " SDL_AUDIODRIVER=dummy '" + GLOAMERY_EXE +
                          "' --verbose --data world --save-dir save --dump-at-exit end.json " + extra +
                          " >out.txt 2>err.txt & echo $!";
        game = static_cast<pid_t>(std::atoi(commandOutput(cmd).c_str()));
        ASSERT_TRUE(waitFor([&] { return dir.read("out.txt").find(ready) != std::string::npos; }))
            << dir.read("err.txt");
        window = x.run("xdotool search --name 'The Gloamery of Dr. Quillon'");
        window = window.substr(0, window.find('\n'));
        ASSERT_FALSE(window.empty());
    }
    bool running() const { return game > 0 && ::kill(game, 0) == 0 && commandOutput("ps -o stat= -p " + std::to_string(game)).find('Z') == std::string::npos; }
    Geometry geometry() const { return windowGeometry(x, window); }
    // The geometry once the window has stopped changing (a switch moves and
    // resizes it in steps).
    Geometry settled() const
    {
        Geometry before = geometry();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Geometry after = geometry();
        return before == after ? after : Geometry{};
    }
    // The screen point of a logical point, through the picture's place in the window now.
    void screenPoint(int lx, int ly, int& sx, int& sy) const
    {
        Geometry g = geometry();
        double scale = std::min(g.width / 1024.0, g.height / 768.0);
        int ox = (g.width - static_cast<int>(std::lround(1024 * scale))) / 2;
        int oy = (g.height - static_cast<int>(std::lround(768 * scale))) / 2;
        sx = g.x + ox + static_cast<int>(std::lround((lx + 0.5) * scale));
        sy = g.y + oy + static_cast<int>(std::lround((ly + 0.5) * scale));
    }
    void moveTo(int lx, int ly)
    {
        int sx = 0, sy = 0;
        screenPoint(lx, ly, sx, sy);
        x.run("xdotool mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy));
    }
    // A left click on a logical point.
    void clickAt(int lx, int ly)
    {
        moveTo(lx, ly);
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
    // Ends the game as Alt+F4 does and waits until it has.
    void quit()
    {
        chord("F4", [&] { return !running(); });
        ASSERT_TRUE(waitFor([&] { return !running(); }, 60)) << "the game did not end";
        game = 0;
    }
};

#endif
