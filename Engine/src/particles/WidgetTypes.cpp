/*
 * Registers a callback under "particle", so an emitter is made when the callback runs, not at
 * registration.
 */
#include "particles/WidgetTypes.h"

#include "particles/EmmiterWidget.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetRegistry.h"

namespace TVZ::tarvel::particles
{
void RegisterWidgetTypes()
{
    ui::CWidgetFactory::GetInstance().RegisterType("particle", [] { return Create<CEmmiterWidget>(); });
}
} // namespace TVZ::tarvel::particles
