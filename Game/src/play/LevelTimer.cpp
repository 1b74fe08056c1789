/*
 * Turns the time played into stars, a bar fill and a clock text, and counts two stretches for
 * trophies. The owner sets the limits and widgets, then calls Update each frame; the stretches
 * advance on every call, the level time only while running.
 */
#include "play/LevelTimer.h"

#include "profiles/RunnerPlayer.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"

#include <algorithm>
#include <cstdio>

CLevelTimer::SStarLimits CLevelTimer::GetStarLimits(float balanceTime)
{
    SStarLimits limits;
    limits.t1 = balanceTime;
    // A balance time of 70 gives t1 = 70, t3 = 100 and t2 = 85, so a time of 80 earns two stars.
    limits.t3 = balanceTime / 70.0f * 100.0f;
    limits.t2 = limits.t1 + (limits.t3 - limits.t1) * 0.5f;
    return limits;
}

int CLevelTimer::GetStars(float levelTime, const SStarLimits& limits)
{
    // Each limit is inclusive and they are tested in rising order: exactly t1 still earns three
    // stars.
    if (levelTime <= limits.t1)
        return 3;
    if (levelTime <= limits.t2)
        return 2;
    if (levelTime <= limits.t3)
        return 1;
    return 0;
}

float CLevelTimer::GetTimeBarValue(float levelTime, float t3)
{
    // A level without a time has nothing to drain.
    if (!(t3 > 0.0f))
        return 0.0f;
    // At 25 of 100 the bar stands at 0.75; past t3 the cap keeps it at 0 instead of going
    // negative.
    return 1.0f - std::min(levelTime / t3, 1.0f);
}

std::wstring CLevelTimer::FormatClock(float levelTime)
{
    // Both casts cut off fractions: 125.9 gives 2 minutes and 5 seconds, "02:05".
    const int minutes = static_cast<int>(levelTime / 60.0f);
    const int seconds = static_cast<int>(levelTime - 60.0f * static_cast<float>(minutes));
    wchar_t text[32] = {};
    std::swprintf(text, 32, L"%02d:%02d", minutes, seconds);
    return text;
}

void CLevelTimer::SetBar(TVZ::tarvel::ui::CSliderWidget* bar)
{
    m_Bar.Reset(bar);
    if (bar)
        bar->SetPercent(1.0f, false);
}

void CLevelTimer::SetClock(TVZ::tarvel::ui::CTextWidget* clock)
{
    m_Clock.Reset(clock);
}

void CLevelTimer::CountStretches(float dt)
{
    if (m_IdleTime < IDLE_LIMIT)
    {
        m_IdleTime += dt;
        if (m_IdleTime >= IDLE_LIMIT)
        {
            // Resting at the limit closes the outer check, so the trophy moves once until
            // ResetIdle.
            m_IdleTime = IDLE_LIMIT;
            if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
                player->ProgressTrophy("trophy_16", 1);
        }
    }
    m_MinuteTime += dt;
    if (m_MinuteTime >= MINUTE)
    {
        m_MinuteTime = 0.0f;
        if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
            player->ResetTrophyProgress("trophy_17");
    }
}

void CLevelTimer::Update(float dt, bool running)
{
    CountStretches(dt);
    if (running)
        m_Time += dt;
    if (TVZ::tarvel::ui::CSliderWidget* bar = m_Bar.Get())
        bar->SetPercent(GetTimeBarValue(m_Time, m_Limits.t3), false);
    if (TVZ::tarvel::ui::CTextWidget* clock = m_Clock.Get())
    {
        m_ClockRefresh += dt;
        if (m_ClockRefresh > 1.0f)
        {
            clock->SetText(FormatClock(m_Time));
            // The excess over a second is dropped, not carried over.
            m_ClockRefresh = 0.0f;
        }
    }
}
