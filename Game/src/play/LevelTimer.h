#pragma once

#include "level/WidgetRef.h"

#include <string>

namespace TVZ::tarvel::ui
{
class CSliderWidget;
class CTextWidget;
} // namespace TVZ::tarvel::ui

// The level's clock: the time played, its three star limits and the stars it earns, the time
// bar that drains towards the last limit, the developer's clock text, and the idle stretches and
// minutes of play that drive two trophies. The game scene keeps one and steps it while the
// level is played.
class CLevelTimer
{
public:
    // An idle stretch this long counts once ("trophy_16").
    static constexpr float IDLE_LIMIT = 15.0f;
    // Every minute of play "trophy_17" starts over.
    static constexpr float MINUTE = 60.0f;

    // The three time limits of the stars, in seconds.
    struct SStarLimits
    {
        float t1 = 0.0f;
        float t2 = 0.0f;
        float t3 = 0.0f;
    };

    // The limits of a balance time T: t1 = T, t3 = T / 70 * 100, t2 half-way between.
    static SStarLimits GetStarLimits(float balanceTime);
    // 3, 2, 1 or 0 stars for a level time.
    static int GetStars(float levelTime, const SStarLimits& limits);
    // The time bar's fill: 1 - min(time / t3, 1); empty when t3 is not above 0.
    static float GetTimeBarValue(float levelTime, float t3);
    // "MM:SS" of a level time.
    static std::wstring FormatClock(float levelTime);

    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    const SStarLimits& GetLimits() const { return m_Limits; }
    void SetLimits(const SStarLimits& limits) { m_Limits = limits; }
    // The stars of the time played.
    int GetStarCount() const { return GetStars(m_Time, m_Limits); }

    // The bar (full from now on) and the clock text the timer shows itself in; null shows nothing.
    void SetBar(TVZ::tarvel::ui::CSliderWidget* bar);
    void SetClock(TVZ::tarvel::ui::CTextWidget* clock);
    TVZ::tarvel::ui::CTextWidget* GetClock() const { return m_Clock.Get(); }

    float GetIdleTime() const { return m_IdleTime; }
    float GetMinuteTime() const { return m_MinuteTime; }
    // A press ends the idle stretch.
    void ResetIdle() { m_IdleTime = 0.0f; }
    // A new level: no idle stretch, no minute begun.
    void ResetStretches() { m_IdleTime = m_MinuteTime = 0.0f; }
    // The clock text waits a full second again before it changes.
    void ResetClockRefresh() { m_ClockRefresh = 0.0f; }

    // A frame of play: the idle stretch and the minute go on (with their trophies), the time
    // goes on while running, the bar follows it and the clock text changes once a second.
    void Update(float dt, bool running);

private:
    void CountStretches(float dt);

    float m_Time = 0.0f;
    SStarLimits m_Limits;
    CWidgetRef<TVZ::tarvel::ui::CSliderWidget> m_Bar;
    CWidgetRef<TVZ::tarvel::ui::CTextWidget> m_Clock;
    float m_ClockRefresh = 0.0f;
    float m_IdleTime = 0.0f;
    float m_MinuteTime = 0.0f;
};
