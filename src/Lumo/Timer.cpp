/*
 * Elapsed time is not stored anywhere: it is the clock minus a start mark, and Resume and
 * SetTimeLeft work by moving that mark.
 */
#include "Lumo/Timer.h"

#include "Lumo/Clock.h"

namespace lumo {

void Timer::SetInterval(uint32_t interval)
{
    m_Interval = interval;
    Reset();
}

void Timer::Reset() { m_LastTime = Clock::Ticks(); }

void Timer::Pause()
{
    if (m_Paused) return;
    m_Paused = true;
    m_PausedTime = Clock::Ticks();
}

void Timer::Resume()
{
    if (!m_Paused) return;
    m_Paused = false;
    m_LastTime = Clock::Ticks() + (m_LastTime - m_PausedTime);
}

uint32_t Timer::Time() const
{
    if (m_Paused) return m_PausedTime - m_LastTime;
    return Clock::Ticks() - m_LastTime;
}

bool Timer::IsTimeUp() const
{
    if (m_Paused || m_Interval == 0) return false;
    return Clock::Ticks() - m_LastTime >= m_Interval;
}

void Timer::Stop() { m_LastTime = 0; }

void Timer::SetTimeLeft(uint32_t timeLeft)
{
    // At tick 5000 with an interval of 1000 and 300 left, the mark becomes 4300, so 700 count as
    // elapsed.
    m_LastTime = Clock::Ticks() + timeLeft - m_Interval;
}

uint32_t Timer::GetGameClock() { return Clock::Ticks(); }

} // namespace lumo
