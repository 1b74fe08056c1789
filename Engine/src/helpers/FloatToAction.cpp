/*
 * Tweens a float that belongs to someone else, through a pointer. A timed Start turns m_Value from
 * the target into the change, so Reset must restore it before another run.
 */
#include "helpers/FloatToAction.h"

namespace TVZ::tarvel::helpers
{
CFloatToAction::CFloatToAction(float duration, float* variable, float target, int easing, float timeSlot)
    : m_Variable(variable), m_StoredTarget(target)
{
    if (!m_Variable)
        return;
    SetTiming(duration, timeSlot);
    m_Value = target;
    SetEasingId(easing);
}

void CFloatToAction::Start()
{
    CBaseAction::Start();
    if (!m_Variable)
        return;
    if (m_Duration == 0.0f)
    {
        *m_Variable = m_Value;
        return;
    }
    m_Start = *m_Variable;
    // A variable at 2 with target 5 leaves a change of 3. Starting again without Reset would take
    // 3 as the target.
    m_Value = m_Value - m_Start;
}

void CFloatToAction::Update(float dt)
{
    if (!m_Variable || !Advance(dt))
        return;
    *m_Variable = Ease(m_Start, m_Value);
}

void CFloatToAction::Finish()
{
    if (m_Variable)
        *m_Variable = m_StoredTarget;
}

void CFloatToAction::Reset()
{
    CBaseAction::Reset();
    m_Value = m_StoredTarget;
}

bool CFloatToAction::IsEnded()
{
    return IsTweenEnded();
}
} // namespace TVZ::tarvel::helpers
