#pragma once

#include "helpers/AlphaToAction.h"

namespace TVZ::tarvel::helpers
{
// Makes a widget visible and fades its alpha up to 255.
class CShowAction : public CAlphaToAction
{
public:
    CShowAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot);
    // The argument order of the creation function Create<CShowAction>.
    CShowAction(ui::CBaseWidget* widget, float duration, int easing, float timeSlot)
        : CShowAction(duration, widget, easing, timeSlot)
    {
    }

    void Start() override;
    void Finish() override;
};
} // namespace TVZ::tarvel::helpers
