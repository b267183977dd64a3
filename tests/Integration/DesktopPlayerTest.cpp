#include "support/XDesktop.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#ifdef HAVE_XFIXES
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#endif

// What a player meets in a real window under a window manager: the logos
// give way to a click or a key, the pointer is free again after full screen,
// and a world without a pointer picture shows the system's.

namespace {

#ifdef HAVE_XFIXES
// The pixels of the pointer the X server shows now that are not transparent
// (-1 when the server cannot be asked).
int visiblePointerPixels(const std::string& display)
{
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return -1;
    int events = 0, errors = 0, n = -1;
    if (XFixesQueryExtension(d, &events, &errors)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(d)) {
            n = 0;
            for (int i = 0; i < image->width * image->height; ++i)
                if ((image->pixels[i] >> 24) & 0xFF) ++n;
            XFree(image);
        }
    }
    XCloseDisplay(d);
    return n;
}
#endif

// Each test plays on an X server of its own with openbox.
class DesktopPlayer : public testing::Test, protected DesktopGame {
protected:
    void SetUp() override
    {
        const std::string missing = missingTool();
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/install-deps installs it)";
    }
    void startServer() { ASSERT_TRUE(x.start(true, dir)) << "no X server could be started"; }
    bool said(const std::string& text) { return dir.read("out.txt").find(text) != std::string::npos; }
};

} // namespace

// The publisher logo ends at a click, the studio logo at Escape; the loading
// screen follows at once.
TEST_F(DesktopPlayer, TheLogosEndAtAClickOrAKey)
{
    startServer();
    copyDemo("s/skipLogo=\"true\"/skipLogo=\"false\"/");
    launch("--renderer soft", "Render device:");
    ASSERT_TRUE(waitFor([&] {
        clickAt(512, 384);
        return said("The publisher logo is skipped by the player");
    }, 30)) << dir.read("out.txt");
    EXPECT_TRUE(waitFor([&] {
        x.run("xdotool windowfocus --sync " + window + " key Escape");
        return said("The studio logo is skipped by the player");
    }, 30)) << dir.read("out.txt");
    EXPECT_TRUE(waitFor([&] { return said("clicks and keys count from pass"); }, 60));
    quit();
}

// Over the window the system's pointer is hidden while the game draws its
// own, and shows when the world has no pointer picture.
TEST_F(DesktopPlayer, AWorldWithoutAPointerPictureShowsTheSystemPointer)
{
#ifndef HAVE_XFIXES
    GTEST_SKIP() << "built without XFixes (libxfixes-dev), which tells what the pointer looks like";
#else
    struct Case {
        const char* name;
        bool withPicture;
    };
    for (const Case& c : {Case{"the demo's pointer", true}, Case{"no pointer picture", false}}) {
        SCOPED_TRACE(c.name);
        DesktopGame g;
        ASSERT_TRUE(g.x.start(true, g.dir)) << "no X server could be started";
        g.copyDemo("s/skipLogo=\"false\"/skipLogo=\"true\"/");
        if (!c.withPicture) {
            std::string drop = "sed -i '/name=\"cursorDefault\"/d' '" + g.dir.file("world/SETTINGS/resources.xml") + "'";
            ASSERT_EQ(std::system(drop.c_str()), 0);
        }
        g.launch("--renderer soft");
        g.moveTo(100, 100);
        g.x.run("xdotool windowactivate --sync " + g.window);
        g.moveTo(120, 110);
        if (c.withPicture)
            EXPECT_TRUE(waitFor([&] { return visiblePointerPixels(g.x.display) == 0; }, 20))
                << visiblePointerPixels(g.x.display) << " pixels of the system pointer show over the game's own";
        else
            EXPECT_TRUE(waitFor([&] { return visiblePointerPixels(g.x.display) > 0; }, 20)) << "no pointer at all";
        g.quit();
    }
#endif
}

// A window never holds the pointer: after full screen and back the pointer
// reaches the desktop's corners, the title bar and the close button again.
TEST_F(DesktopPlayer, ThePointerIsFreeAfterFullScreen)
{
    for (const char* renderer : {"soft", "gl"}) {
        SCOPED_TRACE(renderer);
        DesktopGame g;
        ASSERT_TRUE(g.x.start(true, g.dir)) << "no X server could be started";
        g.copyDemo("s/skipLogo=\"false\"/skipLogo=\"true\"/");
        g.launch(std::string("--renderer ") + renderer + " --window 800x600");
        const Geometry windowed = g.geometry();
        auto reaches = [&](int sx, int sy) {
            g.x.run("xdotool mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy));
            int px = -1, py = -1;
            g.x.pointer(px, py);
            return px == sx && py == sy;
        };
        EXPECT_TRUE(reaches(1270, 1015) && reaches(3, 3)) << "held before any switch";
        g.chord("Return", [&] { return g.settled() == Geometry{0, 0, 1280, 1024}; });
        g.chord("Return", [&] {
            Geometry now = g.settled();
            return now.width == windowed.width && now.height == windowed.height;
        });
        EXPECT_TRUE(reaches(1270, 1015)) << "the pointer is held in the window after full screen";
        EXPECT_TRUE(reaches(3, 3)) << "the pointer is held in the window after full screen";
        // The title bar above the window, where the close button is.
        const Geometry back = g.geometry();
        EXPECT_TRUE(reaches(back.x + back.width - 10, std::max(back.y - 8, 0)));
        g.quit();
    }
}

// F5 in a window while the files change under the game: an edit is read
// (a variable added shows), a file broken afterwards leaves the world running
// as it was, said on the terminal.
TEST_F(DesktopPlayer, ReloadingReadsWhatTheAuthorChanged)
{
    startServer();
    copyDemo("s/skipLogo=\"false\"/skipLogo=\"true\"/");
    launch("--renderer soft --author");
    auto press = [&](const char* key, const std::string& said) {
        x.run("xdotool windowactivate --sync " + window + " key " + key);
        return waitFor([&] { return dir.read("err.txt").find(said) != std::string::npos; }, 30);
    };
    std::string game = dir.read("world/SETTINGS/game.xml");
    game.insert(game.rfind("</game>"), "  <variable name=\"addedLater\" value=\"7\" />\n");
    dir.write("world/SETTINGS/game.xml", game);
    EXPECT_TRUE(press("F5", "gloamery: F5: the world is read again: 0 errors, 0 warnings\n")) << dir.read("err.txt");
    dir.write("world/SETTINGS/study.xml", "<game>\n  <scene name=\"study\">\n");
    EXPECT_TRUE(press("F5", "the world running stays as it was\n")) << dir.read("err.txt");
    quit();
    nlohmann::json end = nlohmann::json::parse(dir.read("end.json"), nullptr, false);
    ASSERT_FALSE(end.is_discarded()) << dir.read("err.txt");
    int added = -1;
    for (const auto& v : end.at("variables"))
        if (v.at("name") == "addedLater") added = v.at("value").get<int>();
    EXPECT_EQ(added, 7);
    EXPECT_EQ(end.at("author").at("reload").at("done"), 1);
    EXPECT_EQ(end.at("author").at("reload").at("refused"), 1);
    EXPECT_EQ(end.at("activeScene"), "mainMenu");
    bool studyThere = false;
    for (const auto& f : end.at("frames")) studyThere = studyThere || f.at("name") == "study";
    EXPECT_TRUE(studyThere);
}
