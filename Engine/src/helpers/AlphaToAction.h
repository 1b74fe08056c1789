/*
 * Declares the alpha fade, which starts from whatever alpha the widget has when the queue reaches
 * it.
 */
#pragma once

#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Fades a widget's alpha (0-255) to a value.
class CAlphaToAction : public CBaseAction
{
public:
    CAlphaToAction(float duration, ui::CBaseWidget* widget, float alpha, int easing, float timeSlot);

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

protected:
    ui::CBaseWidget* GetWidget() const { return m_Widget; }

private:
    // Not deleted by the action; when null, no alpha is set.
    ui::CBaseWidget* m_Widget = nullptr;
    // The target until Start, then the change from m_Start if the duration is not 0.
    float m_Value = 0.0f;
    float m_Start = 0.0f;
    float m_StoredTarget = 0.0f;
};
} // namespace TVZ::tarvel::helpers
