/*
 * Narrows a base widget pointer to the class a caller asks for by dynamic_cast, so a null pointer
 * comes back null and an object of a class derived from the asked one also passes. The includes
 * are needed because dynamic_cast wants complete classes, which the header only forward declares.
 */
#include "helpers/CastHelper.h"

#include "particles/EmmiterWidget.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/VideoWidget.h"

namespace TVZ::tarvel::helpers
{
ui::CVideoWidget* CCastHelper::ToVideo(ui::CBaseWidget* widget)
{
    return dynamic_cast<ui::CVideoWidget*>(widget);
}

ui::CClipWidget* CCastHelper::ToClip(ui::CBaseWidget* widget)
{
    return dynamic_cast<ui::CClipWidget*>(widget);
}

ui::CSpriteAnimationWidget* CCastHelper::ToSpriteAnimation(ui::CBaseWidget* widget)
{
    return dynamic_cast<ui::CSpriteAnimationWidget*>(widget);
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
