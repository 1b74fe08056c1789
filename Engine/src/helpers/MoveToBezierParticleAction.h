#pragma once

#include "core/Vector.h"
#include "helpers/MoveToParticleAction.h"

namespace TVZ::tarvel::helpers
{
// Moves an emitter's origin to a point along a quadratic Bezier curve through a control point.
class CMoveToBezierParticleAction : public CMoveToParticleAction
{
public:
    CMoveToBezierParticleAction(float duration, particles::CEmmiterWidget* emitter, const TVZ::Vector& target,
                                const TVZ::Vector& control, int easing, float timeSlot);

    void Update(float dt) override;

private:
    TVZ::Vector m_Control;
};
} // namespace TVZ::tarvel::helpers
