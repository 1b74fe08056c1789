#include "helpers/MoveToAction.h"

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CMoveToAction::CMoveToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing,
                             float timeSlot)
    : m_Widget(widget), m_StoredTarget(target)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = target;
    SetEasingId(easing);
}

void CMoveToAction::Start()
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

void CMoveToAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    const float y = Ease(m_Start.y, m_Value.y);
    const float x = Ease(m_Start.x, m_Value.x);
    m_Widget->SetPosition(TVZ::Vector(x, y, 0.0f));
}

void CMoveToAction::Finish()
{
    if (m_Widget)
        m_Widget->SetPosition(m_StoredTarget);
}

void CMoveToAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CMoveToAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
