#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Scales a widget by an offset added to its scale when the action starts.
class CScaleByAction : public CBaseAction
{
public:
    CScaleByAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& offset, int easing, float timeSlot);
    // The argument order of the creation function Create<CScaleByAction>.
    CScaleByAction(ui::CBaseWidget* widget, float duration, const TVZ::Vector& offset, int easing, float timeSlot)
        : CScaleByAction(duration, widget, offset, easing, timeSlot)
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
