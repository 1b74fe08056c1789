#pragma once

#include "core/Vector.h"
#include "helpers/VectorTweenAction.h"

namespace TVZ::tarvel::helpers
{
// Moves a widget to a position.
class CMoveToAction : public CVectorTweenAction
{
public:
    CMoveToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing, float timeSlot);
};
} // namespace TVZ::tarvel::helpers
