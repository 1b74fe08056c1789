#include "helpers/HideAction.h"

#include "helpers/TweenMath.h"
#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CHideAction::CHideAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot)
    : m_Widget(widget)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    SetEasingId(easing);
}

void CHideAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    if (m_Duration == 0.0f)
    {
        SetAlpha(m_Widget, m_Value);
        return;
    }
    m_Start = static_cast<float>(m_Widget->GetColor().GetA());
    m_Value = m_Value - m_Start;
}

void CHideAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    SetAlpha(m_Widget, Ease(m_Start, m_Value));
}

void CHideAction::Finish()
{
    if (m_Widget)
        SetAlpha(m_Widget, m_StoredTarget);
}

void CHideAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CHideAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
