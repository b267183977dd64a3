#ifndef LUMO_CLOCK_H
#define LUMO_CLOCK_H

#include <cstdint>

namespace lumo {

// Every time in the program comes from here: SDL's tick counter normally, a
// virtual clock in scripted playback, so that runs are repeatable and waits
// cost no real time.
class Clock {
public:
    static uint32_t Ticks();
    static void Delay(uint32_t ms);   // sleeps, or advances the virtual clock

    static void UseVirtual(double stepMs);
    static void UseReal();
    static bool IsVirtual();
    static double StepMs();
    static void Step();               // advances the virtual clock by one step
    static void Advance(double ms);
    static void SetVirtualTime(double ms);
};

} // namespace lumo

#endif
