#pragma once

#include "helpers/AlphaToAction.h"

namespace TVZ::tarvel::helpers
{
// Fades a widget's alpha down to 0; the widget stays visible.
class CHideAction : public CAlphaToAction
{
public:
    CHideAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot);
    // The argument order of the creation function Create<CHideAction>.
    CHideAction(ui::CBaseWidget* widget, float duration, int easing, float timeSlot)
        : CHideAction(duration, widget, easing, timeSlot)
    {
    }
};
} // namespace TVZ::tarvel::helpers
