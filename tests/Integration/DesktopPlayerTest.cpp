#include "support/XDesktop.h"

#include <gtest/gtest.h>
#include <string>

// What a player meets in a real window under a window manager: the logos
// give way to a click or a key, the pointer is free again after full screen,
// and a world without a pointer picture shows the system's.

namespace {

class DesktopPlayer : public testing::Test, protected DesktopGame {
protected:
    void SetUp() override
    {
        const std::string missing = missingTool();
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(x.start(true, dir)) << "no X server could be started";
    }
    bool said(const std::string& text) { return dir.read("out.txt").find(text) != std::string::npos; }
};

} // namespace

// The publisher logo ends at a click, the studio logo at Escape; the loading
// screen follows at once.
TEST_F(DesktopPlayer, TheLogosEndAtAClickOrAKey)
{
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
