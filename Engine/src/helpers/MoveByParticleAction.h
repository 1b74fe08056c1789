#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

namespace TVZ::tarvel::helpers
{
// Moves an emitter's origin by an offset from where it is when the action starts.
class CMoveByParticleAction : public CBaseAction
{
public:
    CMoveByParticleAction(float duration, particles::CEmmiterWidget* emitter, const TVZ::Vector& offset, int easing,
                          float timeSlot);
    // The creation function Create<CMoveByParticleAction>: always eased with 18 (sine out).
    CMoveByParticleAction(particles::CEmmiterWidget* emitter, float duration, const TVZ::Vector& offset,
                          float timeSlot)
        : CMoveByParticleAction(duration, emitter, offset, EasingType_SineOut, timeSlot)
    {
    }

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    particles::CEmmiterWidget* m_Emitter = nullptr;
    TVZ::Vector m_Value;
    TVZ::Vector m_Start;
    TVZ::Vector m_StoredTarget;
};
} // namespace TVZ::tarvel::helpers
