/*
 * Plays demo scripts headless at several render thread counts and compares the files they write.
 * The single-threaded run comes first and supplies the reference for the others.
 */
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The demo's scripts played with the software renderer on one thread and on
// several: every screenshot and dump comes out byte for byte the same.
TEST(RenderThreadsRun, ScreenshotsAndDumpsAreTheSameOnEveryThreadCount)
{
    struct Script {
        std::string name;
        std::vector<std::string> files;
    };
    const Script scripts[] = {
        {"study", {"study.png", "study-start.json", "study-end.json"}},
        {"lantern", {"lantern-unlit.png", "lantern-lit.png", "lantern-start.json", "lantern-end.json"}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        std::vector<std::string> reference;
        // The order matters: "1" has to stay first, since whichever count runs first becomes the
        // reference.
        for (const char* threads : {"1", "4", "3"}) {
            // A fresh world and save folder for each count keeps one run's saves from changing the
            // next.
            TempDir dir;
            ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
            const RunResult r = runGame(dir, std::string("--headless --data world --save-dir save --render-threads ") +
                                                 threads + " --script world/scripts/" + script.name + ".txt");
            ASSERT_EQ(r.status, 0) << r.err;
            for (size_t i = 0; i < script.files.size(); ++i) {
                const std::string bytes = dir.read(script.files[i]);
                ASSERT_FALSE(bytes.empty()) << script.files[i];
                // True only during the first count: for study the list grows to 3 entries, and
                // later counts compare against them.
                if (reference.size() <= i)
                    reference.push_back(bytes);
                else
                    EXPECT_TRUE(bytes == reference[i]) << script.files[i] << " on " << threads << " threads";
            }
        }
    }
}

} // namespace
