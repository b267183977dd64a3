#include "support/XDesktop.h"

#include <gtest/gtest.h>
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
