#pragma once

#include "helpers/BaseAction.h"

namespace TVZ::tarvel::helpers
{
// Changes a float variable to a value; the variable must outlive the action's run.
class CFloatToAction : public CBaseAction
{
public:
    CFloatToAction(float duration, float* variable, float target, int easing, float timeSlot);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    float* m_Variable = nullptr;
    float m_Value = 0.0f;
    float m_Start = 0.0f;
    float m_StoredTarget = 0.0f;
};
} // namespace TVZ::tarvel::helpers
