/*
 * Sets up the shared vector tween to add an offset to a widget's scale; all the running logic is
 * in the base class.
 */
#include "helpers/ScaleByAction.h"

namespace TVZ::tarvel::helpers
{
CScaleByAction::CScaleByAction(float duration, ui::CBaseWidget* widget, const TVZ::Vector& offset, int easing, float timeSlot)
    : CVectorTweenAction(EProperty::Scale, EMode::By, duration, widget, offset, easing, timeSlot)
{
}
} // namespace TVZ::tarvel::helpers
