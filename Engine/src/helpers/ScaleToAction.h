#pragma once

#include "core/Vector.h"
#include "helpers/VectorTweenAction.h"

namespace TVZ::tarvel::helpers
{
// Scales a widget to a scale.
class CScaleToAction : public CVectorTweenAction
{
public:
    CScaleToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing, float timeSlot);
    // The argument order of the creation function Create<CScaleToAction>.
    CScaleToAction(ui::CBaseWidget* widget, float duration, const TVZ::Vector& target, int easing, float timeSlot)
        : CScaleToAction(duration, widget, target, easing, timeSlot)
    {
    }
};
} // namespace TVZ::tarvel::helpers
