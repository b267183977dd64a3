#ifndef TESTS_ENGINEGIVENBACK_H
#define TESTS_ENGINEGIVENBACK_H

#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"

// The engine as a process of its own first finds it: made on first use, and
// started again where an earlier test gave its devices back.
inline lumo::Engine& startedEngine()
{
    lumo::Engine* engine = lumo::Engine::Instance();
    if (!engine->VideoDevice) engine->Initialize();
    return *engine;
}

// Gives back, when it goes, what a test took of the engine (made, often, by
// whatever asked it for a device): the devices, as the game's shut-down
// leaves them (startedEngine makes them again), the virtual clock and the
// headless window. The engine's sound keeps the mixer open, which a Sound
// of the next test would share, and the mixer's thread, whose lock a forked
// child would wait for for ever. A fixture's first member: it goes after
// everything drawn on the devices.
class EngineGivenBack {
public:
    EngineGivenBack() = default;
    ~EngineGivenBack()
    {
        if (lumo::Engine* engine = lumo::Engine::Made()) engine->Shutdown();
        lumo::Clock::UseReal();
        lumo::Graphics::headless = false;
    }
    EngineGivenBack(const EngineGivenBack&) = delete;
    EngineGivenBack& operator=(const EngineGivenBack&) = delete;
};

#endif
