#pragma once

namespace TVZ::tarvel::ui
{
class CBaseWidget;
class CClipWidget;
class CImageWidget;
class CSpriteAnimationWidget;
class CVideoWidget;
} // namespace TVZ::tarvel::ui

namespace TVZ::tarvel::particles
{
class CEmmiterWidget;
}

namespace TVZ::tarvel::helpers
{
// Gives a widget that scripts hold as a CBaseWidget as its own class. The cast is checked:
// a widget of another class gives null (nil in a script).
class CCastHelper
{
public:
    ui::CVideoWidget* ToVideo(ui::CBaseWidget* widget);
    ui::CClipWidget* ToClip(ui::CBaseWidget* widget);
    ui::CSpriteAnimationWidget* ToSpriteAnimation(ui::CBaseWidget* widget);
    ui::CImageWidget* ToImage(ui::CBaseWidget* widget);
    particles::CEmmiterWidget* ToEmmiter(ui::CBaseWidget* widget);
};
} // namespace TVZ::tarvel::helpers
