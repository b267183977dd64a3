// libFuzzer target for the movie parser and player: any byte string is
// loaded, played for a few frames with the mouse on its buttons and drawn
// small. Built with clang and run by tests/fuzz/run-swf-fuzz (a ctest); a
// deterministic mutation test in the FlashPlayer tests runs where clang
// is missing.

#include "FlashPlayer/Player.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    flash::Player player;
    player.limits.maxFileBytes = 4u << 20;
    player.limits.maxInstances = 2000;
    player.limits.maxBitmapPixels = 1u << 20;
    auto root = player.loadMemory(std::vector<uint8_t>(data, data + size), "fuzz");
    if (!root) return 0;
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 3; ++i) {
        root->notifyMouseState(10 * i, 10 * i, i & 1);
        root->advance(0.1f);
        root->render(pixels, 32, 24);
    }
    root->gotoFrame(0);
    return 0;
}
