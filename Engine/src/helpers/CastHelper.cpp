#include "helpers/CastHelper.h"

#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"
#include "ui/VideoWidget.h"

namespace TVZ::tarvel::helpers
{
ui::CVideoWidget* CCastHelper::ToVideo(ui::CBaseWidget* widget)
{
    return dynamic_cast<ui::CVideoWidget*>(widget);
}

ui::CImageWidget* CCastHelper::ToImage(ui::CBaseWidget* widget)
{
    return dynamic_cast<ui::CImageWidget*>(widget);
}

particles::CEmmiterWidget* CCastHelper::ToEmmiter(ui::CBaseWidget* widget)
{
    return dynamic_cast<particles::CEmmiterWidget*>(widget);
}
} // namespace TVZ::tarvel::helpers
