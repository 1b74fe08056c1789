#include "helpers/ScaleToAction.h"

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CScaleToAction::CScaleToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing,
                               float timeSlot)
    : m_Widget(widget), m_StoredTarget(target)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = target;
    SetEasingId(easing);
}

void CScaleToAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    if (m_Duration == 0.0f)
    {
        m_Widget->SetScale(m_Value);
        return;
    }
    m_Start = m_Widget->GetScale();
    m_Value = m_Value - m_Start;
}

void CScaleToAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    const float x = Ease(m_Start.x, m_Value.x);
    const float y = Ease(m_Start.y, m_Value.y);
    m_Widget->SetScale(TVZ::Vector(x, y, 0.0f));
}

void CScaleToAction::Finish()
{
    if (m_Widget)
        m_Widget->SetScale(m_StoredTarget);
}

void CScaleToAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CScaleToAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
