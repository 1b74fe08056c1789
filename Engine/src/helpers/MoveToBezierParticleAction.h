#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

namespace TVZ::tarvel::helpers
{
// Moves an emitter's origin to a point along a quadratic Bezier curve through a control point.
class CMoveToBezierParticleAction : public CBaseAction
{
public:
    CMoveToBezierParticleAction(float duration, particles::CEmmiterWidget* emitter, const TVZ::Vector& target,
                                const TVZ::Vector& control, int easing, float timeSlot);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    particles::CEmmiterWidget* m_Emitter = nullptr;
    TVZ::Vector m_Control;
    TVZ::Vector m_Value;
    TVZ::Vector m_Start;
    TVZ::Vector m_StoredTarget;
};
} // namespace TVZ::tarvel::helpers
