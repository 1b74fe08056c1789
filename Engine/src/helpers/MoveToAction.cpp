/*
 * Selects the position property and the absolute mode of the shared vector tween, which does the
 * work.
 */
#include "helpers/MoveToAction.h"

namespace TVZ::tarvel::helpers
{
CMoveToAction::CMoveToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing, float timeSlot)
    : CVectorTweenAction(EProperty::Position, EMode::To, duration, widget, target, easing, timeSlot)
{
}
} // namespace TVZ::tarvel::helpers
