/*
 * Moves an emitter's origin by an offset, adding the eased part of it to the origin read at Start.
 * Each new origin is divided by the emitter's scale before it is set. Unlike in a tween to a
 * target, m_Value stays the offset throughout the run.
 */
#include "helpers/MoveByParticleAction.h"

#include "helpers/TweenMath.h"
#include "particles/EmmiterWidget.h"

namespace TVZ::tarvel::helpers
{
CMoveByParticleAction::CMoveByParticleAction(float duration, particles::CEmmiterWidget* emitter,
                                             const TVZ::Vector& offset, int easing, float timeSlot)
    : m_Emitter(emitter), m_StoredTarget(offset)
{
    if (!m_Emitter)
        return;
    SetTiming(duration, timeSlot);
    m_Value = offset;
    SetEasingId(easing);
}

void CMoveByParticleAction::Start()
{
    CBaseAction::Start();
    if (!m_Emitter)
        return;
    m_Start = m_Emitter->GetOrigin();
    if (m_Duration == 0.0f)
        m_Emitter->SetOrigin(DivideByScale(m_Start + m_Value, m_Emitter->GetScale()));
}

void CMoveByParticleAction::Update(float dt)
{
    if (!m_Emitter || !Advance(dt))
        return;
    const float x = Ease(m_Start.x, m_Value.x);
    const float y = Ease(m_Start.y, m_Value.y);
    m_Emitter->SetOrigin(DivideByScale(TVZ::Vector(x, y, 0.0f), m_Emitter->GetScale()));
}

void CMoveByParticleAction::Finish()
{
    if (!m_Emitter)
        return;
    // Finishing an action that never started still applies the whole offset, from the present
    // origin. After a start the saved origin is used, as reading it again would add the offset on
    // top of the distance already moved.
    if (!m_Started)
        m_Start = m_Emitter->GetOrigin();
    m_Emitter->SetOrigin(DivideByScale(m_Start + m_Value, m_Emitter->GetScale()));
}

void CMoveByParticleAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CMoveByParticleAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
