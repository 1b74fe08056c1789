/*
 * Eases a widget's position or scale, with one code path for both properties and two modes. Start
 * stores the current value and, in To mode, turns the target into a change, so Update can ease
 * both modes as a start plus a change. Without a widget nothing is read or written.
 */
#include "helpers/VectorTweenAction.h"

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CVectorTweenAction::CVectorTweenAction(EProperty property, EMode mode, float duration, ui::CBaseWidget* widget,
                                       const TVZ::Vector& value, int easing, float timeSlot)
    : m_Property(property), m_Mode(mode), m_Widget(widget), m_StoredTarget(value)
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = value;
    SetEasingId(easing);
}

TVZ::Vector CVectorTweenAction::Get() const
{
    return m_Property == EProperty::Position ? m_Widget->GetPosition() : m_Widget->GetScale();
}

void CVectorTweenAction::Set(const TVZ::Vector& value) const
{
    if (m_Property == EProperty::Position)
        m_Widget->SetPosition(value);
    else
        m_Widget->SetScale(value);
}

void CVectorTweenAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    if (m_Mode == EMode::By)
    {
        m_Start = Get();
        if (m_Duration == 0.0f)
            Set(m_Start + m_Value);
        return;
    }
    if (m_Duration == 0.0f)
    {
        Set(m_Value);
        return;
    }
    m_Start = Get();
    // From 1 to a target of 3 the change is 2. Since m_Value no longer holds the target, Reset
    // must restore it before another Start, or 2 would be taken as the target.
    m_Value = m_Value - m_Start;
}

void CVectorTweenAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    const float x = Ease(m_Start.x, m_Value.x);
    const float y = Ease(m_Start.y, m_Value.y);
    Set(TVZ::Vector(x, y, 0.0f));
}

void CVectorTweenAction::Finish()
{
    if (!m_Widget)
        return;
    if (m_Mode == EMode::To)
    {
        // Uses the stored target because m_Value may already hold the change.
        Set(m_StoredTarget);
        return;
    }
    // If the action never started, the offset is added to the current value.
    if (!m_Started)
        m_Start = Get();
    Set(m_Start + m_Value);
}

void CVectorTweenAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CVectorTweenAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
