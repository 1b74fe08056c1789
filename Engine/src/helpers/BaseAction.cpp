/*
 * Holds the timing shared by the actions. Two clocks run: Step advances the slot timer, which lets
 * the queue move on, while Advance moves the elapsed time, which ends a tween. SetTiming comes
 * before Start, and Reset rewinds both clocks for a repeat.
 */
#include "helpers/BaseAction.h"

#include <algorithm>
#include <cmath>

namespace TVZ::tarvel::helpers
{
CBaseAction* CBaseAction::Create()
{
    return new CBaseAction();
}

void CBaseAction::Start()
{
    m_SlotTimer = 0.0f;
    m_Started = true;
}

void CBaseAction::Finish()
{
}

void CBaseAction::Reset()
{
    m_Started = false;
    m_SlotPassed = false;
    m_SlotTimer = 0.0f;
    m_Elapsed = 0.0f;
    m_TimeSlot = m_TimeSlotGiven >= 0.0f ? m_TimeSlotGiven : m_Duration;
}

bool CBaseAction::IsEnded()
{
    return true;
}

void CBaseAction::Update(float)
{
}

void CBaseAction::Step(float dt)
{
    m_SlotTimer += dt;
    if (m_SlotTimer >= m_TimeSlot)
        m_SlotPassed = true;
    Update(dt);
}

void CBaseAction::SetEasing()
{
    if (EasingFunction function = helpers::GetEasingFunction(m_EasingId))
        m_Easing = function;
}

void CBaseAction::SetTiming(float duration, float timeSlot)
{
    // A negative or non-finite duration from data would never end or never start the next
    // action; it counts as an instant change.
    m_Duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    if (!std::isfinite(timeSlot))
        timeSlot = -1.0f;
    // Duration 2 with slot -1 gives slot 2, so the next action waits for the whole tween.
    m_TimeSlot = timeSlot < 0.0f ? m_Duration : timeSlot;
    m_TimeSlotGiven = m_TimeSlot;
}

void CBaseAction::SetEasingId(int id)
{
    m_EasingId = id;
    SetEasing();
}

float CBaseAction::Ease(float start, float change) const
{
    EasingFunction function = m_Easing ? m_Easing : EaseLinear;
    return function(m_Elapsed, start, change, m_Duration);
}

bool CBaseAction::Advance(float dt)
{
    // False lets a tween return before it calls Ease with a zero duration.
    if (m_Duration == 0.0f)
        return false;
    // Capped so that the last step eases at exactly the duration and does not overshoot.
    m_Elapsed = std::min(m_Elapsed + dt, m_Duration);
    return true;
}
} // namespace TVZ::tarvel::helpers
