/*
 * Moves a widget along a curve by easing the curve parameter instead of the coordinates. A timed
 * Start saves the start point and turns m_Value into the distance to the target.
 */
#include "helpers/MoveToBezierAction.h"

#include "core/Geometry.h"
#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CMoveToBezierAction::CMoveToBezierAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target,
                                         const TVZ::Vector& control, int easing, float timeSlot)
    : m_Widget(widget), m_StoredTarget(target)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Control = control;
    m_Value = target;
    SetEasingId(easing);
}

void CMoveToBezierAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    if (m_Duration == 0.0f)
    {
        m_Widget->SetPosition(m_Value);
        return;
    }
    m_Start = m_Widget->GetPosition();
    m_Value = m_Value - m_Start;
}

void CMoveToBezierAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    // Eased from 0 by a change of 1, p is the place on the curve. With start x 0, control x 100
    // and target x 100, p = 0.5 gives x = 75.
    const float p = Ease(0.0f, 1.0f);
    TVZ::Vector point = TVZ::GetBezierPoint(m_Start, m_Control, m_Start + m_Value, p);
    point.z = 0.0f;
    m_Widget->SetPosition(point);
}

void CMoveToBezierAction::Finish()
{
    // Sets the target as it was given, including its z, which Update sets to 0 on the way.
    if (m_Widget)
        m_Widget->SetPosition(m_StoredTarget);
}

void CMoveToBezierAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CMoveToBezierAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
