/*
 * Adds a curved path to the straight emitter tween and leaves starting, finishing and resetting to
 * the base class. Update depends on the inherited Start having saved the origin and turned m_Value
 * into a change.
 */
#include "helpers/MoveToBezierParticleAction.h"

#include "core/Geometry.h"
#include "helpers/TweenMath.h"
#include "particles/EmmiterWidget.h"

namespace TVZ::tarvel::helpers
{
CMoveToBezierParticleAction::CMoveToBezierParticleAction(float duration, particles::CEmmiterWidget* emitter,
                                                         const TVZ::Vector& target, const TVZ::Vector& control,
                                                         int easing, float timeSlot)
    : CMoveToParticleAction(duration, emitter, target, easing, timeSlot), m_Control(control)
{
}

void CMoveToBezierParticleAction::Update(float dt)
{
    if (!m_Emitter || !Advance(dt))
        return;
    const float p = Ease(0.0f, 1.0f);
    // The sum of m_Start and m_Value gives the target back, since m_Value is the distance by now.
    TVZ::Vector point = TVZ::GetBezierPoint(m_Start, m_Control, m_Start + m_Value, p);
    point.z = 0.0f;
    m_Emitter->SetOrigin(DivideByScale(point, m_Emitter->GetScale()));
}
} // namespace TVZ::tarvel::helpers
