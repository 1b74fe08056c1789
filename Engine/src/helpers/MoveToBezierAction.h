#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Moves a widget to a position along a quadratic Bezier curve through a control point.
class CMoveToBezierAction : public CBaseAction
{
public:
    CMoveToBezierAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target,
                        const TVZ::Vector& control, int easing, float timeSlot);
    // The argument order of the creation function Create<CMoveToBezierAction>.
    CMoveToBezierAction(ui::CBaseWidget* widget, float duration, const TVZ::Vector& target,
                        const TVZ::Vector& control, int easing, float timeSlot)
        : CMoveToBezierAction(duration, widget, target, control, easing, timeSlot)
    {
    }

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    ui::CBaseWidget* m_Widget = nullptr;
    TVZ::Vector m_Control;
    TVZ::Vector m_Value;
    TVZ::Vector m_Start;
    TVZ::Vector m_StoredTarget;
};
} // namespace TVZ::tarvel::helpers
