#pragma once

#include "core/Vector.h"
#include "helpers/VectorTweenAction.h"

namespace TVZ::tarvel::helpers
{
// Moves a widget by an offset from where it is when the action starts.
class CMoveByAction : public CVectorTweenAction
{
public:
    CMoveByAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& offset, int easing, float timeSlot);
};
} // namespace TVZ::tarvel::helpers
