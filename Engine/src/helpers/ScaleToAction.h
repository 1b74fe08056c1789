#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Scales a widget to a scale.
class CScaleToAction : public CBaseAction
{
public:
    CScaleToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing, float timeSlot);
    // The argument order of the creation function Create<CScaleToAction>.
    CScaleToAction(ui::CBaseWidget* widget, float duration, const TVZ::Vector& target, int easing, float timeSlot)
        : CScaleToAction(duration, widget, target, easing, timeSlot)
    {
    }

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    ui::CBaseWidget* m_Widget = nullptr;
    TVZ::Vector m_Value;
    TVZ::Vector m_Start;
    TVZ::Vector m_StoredTarget;
};
} // namespace TVZ::tarvel::helpers
