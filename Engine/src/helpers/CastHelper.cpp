#include "helpers/CastHelper.h"

#include "particles/EmmiterWidget.h"

namespace TVZ::tarvel::helpers
{
particles::CEmmiterWidget* CCastHelper::ToEmmiter(ui::CBaseWidget* widget)
{
    return dynamic_cast<particles::CEmmiterWidget*>(widget);
}
} // namespace TVZ::tarvel::helpers
