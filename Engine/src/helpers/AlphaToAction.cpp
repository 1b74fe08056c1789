/*
 * Tweens a widget's alpha from its value at Start to a target. Start turns m_Value from the target
 * into a change, Update eases by it, and Reset restores the target for the next run.
 */
#include "helpers/AlphaToAction.h"

#include "helpers/TweenMath.h"
#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CAlphaToAction::CAlphaToAction(float duration, ui::CBaseWidget* widget, float alpha, int easing, float timeSlot)
    : m_Widget(widget), m_StoredTarget(alpha)
{
    // Duration and slot stay 0 here, so an action without a widget ends at once.
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = alpha;
    SetEasingId(easing);
}

void CAlphaToAction::Start()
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
    // Fading from 255 to 55 stores a change of -200.
    m_Value = m_Value - m_Start;
}

void CAlphaToAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    SetAlpha(m_Widget, Ease(m_Start, m_Value));
}

void CAlphaToAction::Finish()
{
    // m_Value may already be a change, so the stored target is used.
    if (m_Widget)
        SetAlpha(m_Widget, m_StoredTarget);
}

void CAlphaToAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CAlphaToAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
