#include "helpers/MoveByAction.h"

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CMoveByAction::CMoveByAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& offset, int easing,
                             float timeSlot)
    : m_Widget(widget), m_StoredTarget(offset)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = offset;
    SetEasingId(easing);
}

void CMoveByAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    m_Start = m_Widget->GetPosition();
    if (m_Duration == 0.0f)
        m_Widget->SetPosition(m_Start + m_Value);
}

void CMoveByAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    const float y = Ease(m_Start.y, m_Value.y);
    const float x = Ease(m_Start.x, m_Value.x);
    m_Widget->SetPosition(TVZ::Vector(x, y, 0.0f));
}

void CMoveByAction::Finish()
{
    if (!m_Widget)
        return;
    if (!m_Started)
        m_Start = m_Widget->GetPosition();
    m_Widget->SetPosition(m_Start + m_Value);
}

void CMoveByAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CMoveByAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
