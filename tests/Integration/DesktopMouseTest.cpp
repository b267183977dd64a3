#include "support/XDesktop.h"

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

class DesktopMouse : public testing::TestWithParam<std::tuple<bool, std::string, std::string>>, protected DesktopGame {
protected:
    void SetUp() override
    {
        const std::string missing = missingTool();
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(x.start(std::get<0>(GetParam()), dir)) << "no X server could be started";
        // The demo, started in its study and without the logos, so that it is
        // ready in a few passes.
        copyDemo("s/skipLogo=\"false\"/skipLogo=\"true\"/; s/mainMenuScene=\"mainMenu\"/mainMenuScene=\"study\"/");
    }
    void launch(const std::string& extra) { DesktopGame::launch("--renderer " + std::get<2>(GetParam()) + " " + extra); }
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
