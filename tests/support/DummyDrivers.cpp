// Every test program starts on SDL's dummy video and audio drivers, so that no
// test needs a display or a sound card; tests that want a real display (the
// OpenGL comparisons) choose their driver themselves.
#include <cstdlib>

namespace {
struct DummyDrivers {
    DummyDrivers()
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
} dummyDrivers;
} // namespace
