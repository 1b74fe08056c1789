/*
 * Sets up the shared vector tween to bring a widget's scale to a given target; the base class does
 * the easing.
 */
#include "helpers/ScaleToAction.h"

namespace TVZ::tarvel::helpers
{
CScaleToAction::CScaleToAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& target, int easing, float timeSlot)
    : CVectorTweenAction(EProperty::Scale, EMode::To, duration, widget, target, easing, timeSlot)
{
}
} // namespace TVZ::tarvel::helpers
