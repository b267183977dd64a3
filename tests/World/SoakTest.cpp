// Many thousand passes of seeded random clicks, drags and keys over the demo
// game, as the program's loop plays them (input, update, draw), with the live
// heap sampled: it may step up when a scene first loads its pictures, but
// must not grow with the passes. A few thousand
// passes run with every test run; GLOAMERY_SOAK_PASSES (and _SEED) ask for
// more: `make soak PASSES=50000` plays them under the sanitizer build.
#include "World/WorldHarness.h"

#include "Game/Game.h"
#include "Lumo/Clock.h"
#include "Lumo/Input.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <random>
#include <vector>

using namespace gloamery;

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count (its allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program has allocated and not freed.
size_t liveHeap()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

long long fromEnvironment(const char* name, long long otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : otherwise;
}

} // namespace

TEST(Soak, RandomPlayOverTheDemoKeepsTheHeapFlat)
{
    const long long passes = std::max(400LL, fromEnvironment("GLOAMERY_SOAK_PASSES", 3000));
    std::mt19937 random(static_cast<unsigned>(fromEnvironment("GLOAMERY_SOAK_SEED", 1)));
    // The demo is copied like a fixture (its own folder, so its log stays
    // there), with its quit buttons disarmed so that every pass is played.
    LoadedWorld w("../../demo", [](const TempDir& d) {
        std::string menu = d.read("world/SETTINGS/menu.xml");
        for (size_t at = menu.find("actQuit"); at != std::string::npos; at = menu.find("actQuit", at))
            menu.replace(at, 7, "actDisarmedQuit");
        d.write("world/SETTINGS/menu.xml", menu);
    });
    ASSERT_NE(w.game, nullptr);
    ASSERT_NE(w.input, nullptr);
    w.input->IgnoreWindowSystem();
    using lumo::InputEvent;
    const lumo::Keys::Key keys[] = {lumo::Keys::Escape, lumo::Keys::Return, lumo::Keys::Space,
                                    lumo::Keys::A,      lumo::Keys::F4,     lumo::Keys::LeftAlt};
    int x = 512, y = 384;
    bool held = false;
    std::vector<size_t> samples;
    for (long long pass = 0; pass < passes; ++pass) {
        std::vector<InputEvent> events;
        switch (random() % 8) {
        case 0: case 1:  // the pointer wanders, dragging when a button is held
            x = std::clamp(x + static_cast<int>(random() % 201) - 100, 0, 1023);
            y = std::clamp(y + static_cast<int>(random() % 201) - 100, 0, 767);
            events.push_back(InputEvent::Motion(x, y));
            break;
        case 2:  // a click or the start or end of a drag
            x = static_cast<int>(random() % 1024);
            y = static_cast<int>(random() % 768);
            events.push_back(InputEvent::Motion(x, y));
            held = !held;
            events.push_back(InputEvent::Button(1, held, x, y));
            break;
        case 3: {  // a key, never Alt+F4 (which would end the game)
            lumo::Keys::Key key = keys[random() % 6];
            if (key == lumo::Keys::F4) key = lumo::Keys::A;
            events.push_back(InputEvent::Key(key, true));
            events.push_back(InputEvent::Key(key, false));
            break;
        }
        case 4:
            if (random() % 50 == 0) events.push_back(InputEvent::Button(3, random() % 2 == 0, x, y));
            break;
        default:
            break;
        }
        for (const InputEvent& e : events) ASSERT_TRUE(w.input->Inject(e));
        lumo::Clock::Step();
        if (!w.game->update()) {
            // A click on the world's own quit button: a normal end, and the
            // heap is judged on the passes played.
            std::printf("the game quit at pass %lld\n", pass);
            break;
        }
        w.game->draw();
        if ((pass + 1) % (passes / 16) == 0) samples.push_back(liveHeap());
    }
    for (size_t s : samples) std::printf("live heap: %zu bytes\n", s);
    ASSERT_GE(samples.size(), 4u) << "the game quit too early to judge";
    // Entering a scene or a chapter for the first time loads its pictures: a
    // step, once. A leak grows the heap between most samples.
    int growing = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i] > samples[i - 1] + (size_t(256) << 10)) ++growing;
    EXPECT_LE(growing, 4) << "the live heap grew by more than 256 kB in " << growing << " of "
                          << samples.size() - 1 << " stretches of " << passes / 16 << " passes";
}
