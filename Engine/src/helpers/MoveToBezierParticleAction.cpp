#include "helpers/MoveToBezierParticleAction.h"

#include "core/Geometry.h"
#include "helpers/TweenMath.h"
#include "particles/EmmiterWidget.h"

namespace TVZ::tarvel::helpers
{
CMoveToBezierParticleAction::CMoveToBezierParticleAction(float duration, particles::CEmmiterWidget* emitter,
                                                         const TVZ::Vector& target, const TVZ::Vector& control,
                                                         int easing, float timeSlot)
    : m_Emitter(emitter), m_StoredTarget(target)
{
    if (!m_Emitter)
        return;
    SetTiming(duration, timeSlot);
    m_Control = control;
    m_Value = target;
    SetEasingId(easing);
}

void CMoveToBezierParticleAction::Start()
{
    CBaseAction::Start();
    if (!m_Emitter)
        return;
    if (m_Duration == 0.0f)
    {
        m_Emitter->SetOrigin(DivideByScale(m_Value, m_Emitter->GetScale()));
        return;
    }
    m_Start = m_Emitter->GetOrigin();
    m_Value = m_Value - m_Start;
}

void CMoveToBezierParticleAction::Update(float dt)
{
    if (!m_Emitter || !Advance(dt))
        return;
    const float p = Ease(0.0f, 1.0f);
    TVZ::Vector point = TVZ::GetBezierPoint(m_Start, m_Control, m_Start + m_Value, p);
    point.z = 0.0f;
    m_Emitter->SetOrigin(DivideByScale(point, m_Emitter->GetScale()));
}

void CMoveToBezierParticleAction::Finish()
{
    if (m_Emitter)
        m_Emitter->SetOrigin(DivideByScale(m_StoredTarget, m_Emitter->GetScale()));
}

void CMoveToBezierParticleAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CMoveToBezierParticleAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
