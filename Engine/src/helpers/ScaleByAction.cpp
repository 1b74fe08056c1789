#include "helpers/ScaleByAction.h"

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CScaleByAction::CScaleByAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& offset, int easing,
                               float timeSlot)
    : m_Widget(widget), m_StoredTarget(offset)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = offset;
    SetEasingId(easing);
}

void CScaleByAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    m_Start = m_Widget->GetScale();
    if (m_Duration == 0.0f)
        m_Widget->SetScale(m_Start + m_Value);
}

void CScaleByAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    const float x = Ease(m_Start.x, m_Value.x);
    const float y = Ease(m_Start.y, m_Value.y);
    m_Widget->SetScale(TVZ::Vector(x, y, 0.0f));
}

void CScaleByAction::Finish()
{
    if (!m_Widget)
        return;
    if (!m_Started)
        m_Start = m_Widget->GetScale();
    m_Widget->SetScale(m_Start + m_Value);
}

void CScaleByAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CScaleByAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
