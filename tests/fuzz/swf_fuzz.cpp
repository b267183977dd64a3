// libFuzzer target for the movie parser and player: any byte string is
// loaded, played for a few frames with the mouse on its buttons and drawn
// small. A frame that spends more work than the budget allows is a finding,
// and so is one that takes a second of processor time, far beyond what its
// budget buys even instrumented: work the player does without counting it. Built with clang and run by tests/fuzz/run-swf-fuzz (a ctest); a
// deterministic mutation test in the FlashPlayer tests runs where clang
// is missing.

#include "FlashPlayer/Player.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    flash::Player player;
    player.limits.maxFileBytes = 4u << 20;
    player.limits.maxInstances = 2000;
    player.limits.maxBitmapPixels = 1u << 20;
    player.limits.maxWorkPerFrame = 2000000;
    auto root = player.loadMemory(std::vector<uint8_t>(data, data + size), "fuzz");
    if (!root) return 0;
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 3; ++i) {
        const std::clock_t start = std::clock();
        root->notifyMouseState(10 * i, 10 * i, i & 1);
        root->advance(0.1f);
        root->render(pixels, 32, 24);
        if (root->lastFrameWork() > player.limits.maxWorkPerFrame) {
            std::fprintf(stderr, "a frame spent %zu units of work, beyond the budget of %zu\n", root->lastFrameWork(),
                         player.limits.maxWorkPerFrame);
            std::abort();
        }
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        if (seconds > 1.0) {
            std::fprintf(stderr, "a frame took %.1f s of processor time for %zu units of work\n", seconds,
                         root->lastFrameWork());
            std::abort();
        }
    }
    root->gotoFrame(0);
    return 0;
}
