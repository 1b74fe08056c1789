/*
 * Fixes the target of the inherited alpha tween at 0.
 */
#include "helpers/HideAction.h"

namespace TVZ::tarvel::helpers
{
CHideAction::CHideAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot)
    : CAlphaToAction(duration, widget, 0.0f, easing, timeSlot)
{
}
} // namespace TVZ::tarvel::helpers
