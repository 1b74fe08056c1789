/*
 * Declares the straight emitter tween, whose protected state a derived class can reuse to follow
 * another path.
 */
#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

namespace TVZ::tarvel::helpers
{
// Moves an emitter's origin (where its particles start) to a point.
class CMoveToParticleAction : public CBaseAction
{
public:
    CMoveToParticleAction(float duration, particles::CEmmiterWidget* emitter, const TVZ::Vector& target, int easing,
                          float timeSlot);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

protected:
    particles::CEmmiterWidget* m_Emitter = nullptr;
    // The target until a timed Start, then the distance from m_Start; Reset makes it the target
    // again. A derived Update must allow for this.
    TVZ::Vector m_Value;
    TVZ::Vector m_Start;
    TVZ::Vector m_StoredTarget;
};
} // namespace TVZ::tarvel::helpers
