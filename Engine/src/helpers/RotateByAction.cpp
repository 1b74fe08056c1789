/*
 * Turns a widget by a number of degrees, counted from the rotation it has when the action starts.
 * Start stores that rotation, Update eases from it, and Finish jumps to the end; without a widget
 * these steps change nothing.
 */
#include "helpers/RotateByAction.h"

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CRotateByAction::CRotateByAction(float duration, ui::CBaseWidget* widget, float degrees, int easing, float timeSlot)
    : m_Widget(widget), m_StoredTarget(degrees)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = degrees;
    SetEasingId(easing);
}

void CRotateByAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    m_Start = m_Widget->GetRotation();
    // With no duration there is nothing to ease, so the full turn is made at once.
    if (m_Duration == 0.0f)
        m_Widget->SetRotation(m_Start + m_Value);
}

void CRotateByAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    m_Widget->SetRotation(Ease(m_Start, m_Value));
}

void CRotateByAction::Finish()
{
    if (!m_Widget)
        return;
    // An action finished before it started has no stored rotation yet, so the current one is used:
    // 30 degrees with a turn of 90 ends at 120.
    if (!m_Started)
        m_Start = m_Widget->GetRotation();
    m_Widget->SetRotation(m_Start + m_Value);
}

void CRotateByAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CRotateByAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
