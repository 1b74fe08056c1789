#pragma once

#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Fades a widget's alpha down to 0; the widget stays visible.
class CHideAction : public CBaseAction
{
public:
    CHideAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot);
    // The argument order of the creation function Create<CHideAction>.
    CHideAction(ui::CBaseWidget* widget, float duration, int easing, float timeSlot)
        : CHideAction(duration, widget, easing, timeSlot)
    {
    }

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    ui::CBaseWidget* m_Widget = nullptr;
    float m_Value = 0.0f;
    float m_Start = 0.0f;
    float m_StoredTarget = 0.0f;
};
} // namespace TVZ::tarvel::helpers
