#pragma once

#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Makes a widget visible and fades its alpha up to 255.
class CShowAction : public CBaseAction
{
public:
    CShowAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot);
    // The argument order of the creation function Create<CShowAction>.
    CShowAction(ui::CBaseWidget* widget, float duration, int easing, float timeSlot)
        : CShowAction(duration, widget, easing, timeSlot)
    {
    }

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

private:
    ui::CBaseWidget* m_Widget = nullptr;
    float m_Value = 255.0f;
    float m_Start = 0.0f;
    float m_StoredTarget = 255.0f;
};
} // namespace TVZ::tarvel::helpers
