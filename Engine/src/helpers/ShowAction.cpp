#include "helpers/ShowAction.h"

#include "ui/BaseWidget.h"

namespace TVZ::tarvel::helpers
{
CShowAction::CShowAction(float duration, ui::CBaseWidget* widget, int easing, float timeSlot)
    : CAlphaToAction(duration, widget, 255.0f, easing, timeSlot)
{
}

void CShowAction::Start()
{
    CAlphaToAction::Start();
    if (ui::CBaseWidget* widget = GetWidget())
        widget->SetVisible(true);
}

void CShowAction::Finish()
{
    CAlphaToAction::Finish();
    // The end state of a show is a visible widget, also when the action never started.
    if (ui::CBaseWidget* widget = GetWidget())
        widget->SetVisible(true);
}
} // namespace TVZ::tarvel::helpers
