/*
 * Gives out the time in milliseconds from one of two sources, chosen by g_Virtual: SDL's counter,
 * or a number that moves only when Delay, Step, Advance or SetVirtualTime changes it.
 */
#include "Lumo/Clock.h"

#include <SDL/SDL.h>
#include <cmath>

namespace lumo {

namespace {
bool g_Virtual = false;
double g_VirtualMs = 0.0;
double g_StepMs = 1000.0 / 60.0;
}

uint32_t Clock::Ticks()
{
    // Going through 64 bits makes the virtual time wrap at 2^32 ms, where a direct cast from
    // double would be undefined.
    if (g_Virtual)
        return static_cast<uint32_t>(static_cast<uint64_t>(std::floor(g_VirtualMs)));
    return SDL_GetTicks();
}

void Clock::Delay(uint32_t ms)
{
    if (g_Virtual)
        g_VirtualMs += ms;
    else
        SDL_Delay(ms);
}

void Clock::UseVirtual(double stepMs)
{
    g_Virtual = true;
    g_StepMs = stepMs;
}

void Clock::UseReal() { g_Virtual = false; }
bool Clock::IsVirtual() { return g_Virtual; }
double Clock::StepMs() { return g_StepMs; }
void Clock::Step() { if (g_Virtual) g_VirtualMs += g_StepMs; }
void Clock::Advance(double ms) { if (g_Virtual) g_VirtualMs += ms; }
void Clock::SetVirtualTime(double ms) { g_VirtualMs = ms; }

} // namespace lumo
