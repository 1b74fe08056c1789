#pragma once

#include <cstdint>
#include <functional>

namespace TVZ
{
// The game clock: milliseconds of a monotonic timer, and the time between two readings.
class ITimeManager
{
public:
    // Takes the current time as the last time and seeds the random generator with it.
    virtual void Init() = 0;
    // Seconds since the last call (or Init); the last time moves to now.
    virtual double GetDeltaTime() = 0;
    // The timer in milliseconds.
    virtual double GetCurrentTime() = 0;
    // Milliseconds since the last GetDeltaTime (or Init), without moving the last time.
    virtual double GetElapsedTime() = 0;
    // Whether the clock moves with the wall clock, so that waiting lets its time pass (a clock
    // that tests move by hand does not).
    virtual bool IsRealTime() = 0;

protected:
    ~ITimeManager() = default;
};

class CTimeManager : public ITimeManager
{
public:
    using Clock = std::function<int64_t()>;

    // The clock gives whole milliseconds; by default the system's monotonic clock. A clock of
    // the caller's is taken as one that waiting does not move, unless told it is real time.
    explicit CTimeManager(Clock clock = MonotonicMilliseconds);
    CTimeManager(Clock clock, bool realTime);

    void Init() override;
    double GetDeltaTime() override;
    double GetCurrentTime() override;
    double GetElapsedTime() override;
    bool IsRealTime() override;

    // Milliseconds of CLOCK_MONOTONIC (64-bit, never wraps, never steps back).
    static int64_t MonotonicMilliseconds();

private:
    Clock m_Clock;
    bool m_RealTime;
    double m_LastTime = 0.0;
};
} // namespace TVZ
