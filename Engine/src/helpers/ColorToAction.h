/*
 * Declares a colour tween whose start, change and target are kept as float colours, apart from the
 * widget's own colour.
 */
#pragma once

#include "core/Color.h"
#include "core/FloatColor.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Changes a widget's colour to a colour, channel by channel.
class CColorToAction : public CBaseAction
{
public:
    CColorToAction(float duration, ui::CBaseWidget* widget, const TVZ::Color& target, int easing, float timeSlot);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    void Apply(const TVZ::FloatColor& color);

    ui::CBaseWidget* m_Widget = nullptr;
    // The target before Start and after Reset, but the change per channel during a timed run.
    TVZ::FloatColor m_Value;
    TVZ::FloatColor m_Start;
    // Not altered after construction; Finish and Reset rely on it.
    TVZ::FloatColor m_StoredTarget;
};
} // namespace TVZ::tarvel::helpers
