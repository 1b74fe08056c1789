/*
 * Tweens the four colour channels of a widget as floats and writes them back together as one
 * colour. m_Value holds the target until a timed Start turns it into the distance from the
 * widget's current colour. Reset puts the target back, so it must run before the action is started
 * again.
 */
#include "helpers/ColorToAction.h"

#include "helpers/TweenMath.h"
#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
namespace
{
TVZ::FloatColor White()
{
    TVZ::FloatColor color;
    color.r = color.g = color.b = color.a = 255.0f;
    return color;
}
} // namespace

CColorToAction::CColorToAction(float duration, ui::CBaseWidget* widget, const TVZ::Color& target, int easing,
                               float timeSlot)
    : m_Widget(widget), m_Value(White()), m_Start(White()), m_StoredTarget(White())
{
    if (!m_Widget)
        return;
    SetTiming(duration, timeSlot);
    m_Value = ToFloatColor(target);
    m_StoredTarget = m_Value;
    SetEasingId(easing);
}

void CColorToAction::Start()
{
    CBaseAction::Start();
    if (!m_Widget)
        return;
    if (m_Duration == 0.0f)
    {
        Apply(m_Value);
        return;
    }
    m_Start = ToFloatColor(m_Widget->GetColor());
    // From here m_Value is the change that Ease expects: red going from 100 to 255 leaves 155, and
    // a darker target gives a negative change.
    m_Value.r -= m_Start.r;
    m_Value.g -= m_Start.g;
    m_Value.b -= m_Start.b;
    m_Value.a -= m_Start.a;
}

void CColorToAction::Update(float dt)
{
    if (!m_Widget || !Advance(dt))
        return;
    TVZ::FloatColor color;
    color.a = Ease(m_Start.a, m_Value.a);
    color.r = Ease(m_Start.r, m_Value.r);
    color.g = Ease(m_Start.g, m_Value.g);
    color.b = Ease(m_Start.b, m_Value.b);
    Apply(color);
}

void CColorToAction::Finish()
{
    // Writes the kept target, since m_Value may already be a difference.
    if (m_Widget)
        Apply(m_StoredTarget);
}

void CColorToAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CColorToAction::IsEnded()
{
    return IsTweenEnded();
}

void CColorToAction::Apply(const TVZ::FloatColor& color)
{
    m_Widget->SetColor(ToColor(color.a, color.r, color.g, color.b), true);
}
} // namespace TVZ::tarvel::helpers
