/*
 * Measures game time from a replaceable millisecond clock. Init sets the starting point for the
 * first GetDeltaTime; without it that delta counts from 0.
 */
#include "platform/TimeManager.h"

#include "core/Random.h"

#include <ctime>

namespace TVZ
{
namespace
{
bool IsMonotonic(const CTimeManager::Clock& clock)
{
    // target finds a plain function pointer only: a lambda that calls MonotonicMilliseconds gives
    // null and does not count as real time.
    auto* const* function = clock.target<int64_t (*)()>();
    return function != nullptr && *function == &CTimeManager::MonotonicMilliseconds;
}
} // namespace

CTimeManager::CTimeManager(Clock clock)
    : m_Clock(std::move(clock))
    , m_RealTime(IsMonotonic(m_Clock))
{
}

CTimeManager::CTimeManager(Clock clock, bool realTime)
    : m_Clock(std::move(clock))
    , m_RealTime(realTime)
{
}

void CTimeManager::Init()
{
    m_LastTime = GetCurrentTime();
    // Going through int64_t makes large times wrap to the seed's width; a direct conversion from
    // double would be undefined.
    SRand(static_cast<unsigned int>(static_cast<int64_t>(m_LastTime)));
}

double CTimeManager::GetDeltaTime()
{
    const double now = GetCurrentTime();
    const double delta = (now - m_LastTime) * static_cast<double>(0.001f);
    m_LastTime = now;
    return delta;
}

double CTimeManager::GetCurrentTime()
{
    return static_cast<double>(m_Clock());
}

double CTimeManager::GetElapsedTime()
{
    return GetCurrentTime() - m_LastTime;
}

bool CTimeManager::IsRealTime()
{
    return m_RealTime;
}

int64_t CTimeManager::MonotonicMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace TVZ
