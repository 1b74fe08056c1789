#pragma once

#include "core/Vector.h"
#include "helpers/BaseAction.h"

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

namespace TVZ::tarvel::helpers
{
// Eases a widget's position or scale to a target, or by an offset from where it starts.
class CVectorTweenAction : public CBaseAction
{
public:
    enum class EProperty
    {
        Position,
        Scale
    };
    enum class EMode
    {
        To,
        By
    };

    void Start() override;
    void Finish() override;
    void Reset() override;
    bool IsEnded() override;
    void Update(float dt) override;

protected:
    CVectorTweenAction(EProperty property, EMode mode, float duration, ui::CBaseWidget* widget,
                       const TVZ::Vector& value, int easing, float timeSlot);

private:
    TVZ::Vector Get() const;
    void Set(const TVZ::Vector& value) const;

    EProperty m_Property;
    EMode m_Mode;
    ui::CBaseWidget* m_Widget = nullptr;
    // To: the target, turned into the change at start; By: the offset.
    TVZ::Vector m_Value;
    TVZ::Vector m_Start;
    TVZ::Vector m_StoredTarget;
};
} // namespace TVZ::tarvel::helpers
