#ifndef LUMO_TIMER_H
#define LUMO_TIMER_H

#include <cstdint>

namespace lumo {

// Millisecond stopwatch and countdown on the engine clock; arithmetic is
// unsigned and wraps modulo 2^32.
class Timer {
public:
    void SetInterval(uint32_t interval);
    uint32_t GetInterval() const { return m_Interval; }
    void Reset();
    void Pause();
    void Resume();
    uint32_t Time() const;
    bool IsTimeUp() const;
    void Stop();
    bool IsPaused() const { return m_Paused; }
    void SetTimeLeft(uint32_t timeLeft);
    static uint32_t GetGameClock();

    bool m_Paused = false;
    uint32_t m_PausedTime = 0;
    uint32_t m_LastTime = 0;
    uint32_t m_Interval = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & m_Paused; ar & m_PausedTime; ar & m_LastTime; ar & m_Interval;
    }
};

} // namespace lumo

#endif
