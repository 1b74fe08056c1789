#pragma once

#include "core/Vector.h"
#include "helpers/VectorTweenAction.h"

namespace TVZ::tarvel::helpers
{
// Scales a widget by an offset added to its scale when the action starts.
class CScaleByAction : public CVectorTweenAction
{
public:
    CScaleByAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& offset, int easing, float timeSlot);
    // The argument order of the creation function Create<CScaleByAction>.
    CScaleByAction(ui::CBaseWidget* widget, float duration, const TVZ::Vector& offset, int easing, float timeSlot)
        : CScaleByAction(duration, widget, offset, easing, timeSlot)
    {
    }
};
} // namespace TVZ::tarvel::helpers
