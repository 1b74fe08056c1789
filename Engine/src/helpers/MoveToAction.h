#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Moves a widget to a position.
class CMoveToAction : public CBaseAction
{
public:
    CMoveToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing, float timeSlot);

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
