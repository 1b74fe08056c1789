/*
 * Selects the position property and the relative mode of the shared vector tween, which does the
 * work.
 */
#include "helpers/MoveByAction.h"

namespace TVZ::tarvel::helpers
{
CMoveByAction::CMoveByAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& offset, int easing, float timeSlot)
    : CVectorTweenAction(EProperty::Position, EMode::By, duration, widget, offset, easing, timeSlot)
{
}
} // namespace TVZ::tarvel::helpers
