/*
 * Moves an emitter's origin to a point in a straight line, easing x and y separately. Origins are
 * divided by the emitter's scale when set, while the saved start and change stay undivided. Start
 * must run before Update, and Reset before a second Start.
 */
#include "helpers/MoveToParticleAction.h"

#include "helpers/TweenMath.h"
#include "particles/EmmiterWidget.h"

namespace TVZ::tarvel::helpers
{
CMoveToParticleAction::CMoveToParticleAction(float duration, particles::CEmmiterWidget* emitter,
                                             const TVZ::Vector& target, int easing, float timeSlot)
    : m_Emitter(emitter), m_StoredTarget(target)
{
    if (!m_Emitter)
        return;
    SetTiming(duration, timeSlot);
    m_Value = target;
    SetEasingId(easing);
}

void CMoveToParticleAction::Start()
{
    CBaseAction::Start();
    if (!m_Emitter)
        return;
    if (m_Duration == 0.0f)
    {
        m_Emitter->SetOrigin(DivideByScale(m_Value, m_Emitter->GetScale()));
        return;
    }
    // The origin is read only for a timed run. From an origin x of 40, a target of 100 leaves a
    // change of 60.
    m_Start = m_Emitter->GetOrigin();
    m_Value = m_Value - m_Start;
}

void CMoveToParticleAction::Update(float dt)
{
    if (!m_Emitter || !Advance(dt))
        return;
    const float x = Ease(m_Start.x, m_Value.x);
    const float y = Ease(m_Start.y, m_Value.y);
    m_Emitter->SetOrigin(DivideByScale(TVZ::Vector(x, y, 0.0f), m_Emitter->GetScale()));
}

void CMoveToParticleAction::Finish()
{
    // Uses the kept target, so the end point is the same whether or not the action was started.
    if (m_Emitter)
        m_Emitter->SetOrigin(DivideByScale(m_StoredTarget, m_Emitter->GetScale()));
}

void CMoveToParticleAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CMoveToParticleAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
