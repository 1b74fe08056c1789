#include "helpers/ShowAction.h"

#include "helpers/TweenMath.h"
#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CShowAction::CShowAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot)
    : m_Widget(widget)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    SetEasingId(easing);
}

void CShowAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    if (m_Duration == 0.0f)
    {
        SetAlpha(m_Widget, m_Value);
        m_Widget->SetVisible(true);
        return;
    }
    m_Widget->SetVisible(true);
    m_Start = static_cast<float>(m_Widget->GetColor().GetA());
    m_Value = m_Value - m_Start;
}

void CShowAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    SetAlpha(m_Widget, Ease(m_Start, m_Value));
}

void CShowAction::Finish()
{
    if (!m_Widget)
        return;
    // The end state of a show is a visible widget, also when the action never started.
    SetAlpha(m_Widget, m_StoredTarget);
    m_Widget->SetVisible(true);
}

void CShowAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CShowAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
