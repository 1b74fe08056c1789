#include "script/api/EngineApi.h"

#include "core/Color.h"
#include "core/Vector.h"
#include "particles/EmmiterWidget.h"
#include "script/LuaBinder.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetRegistry.h"

namespace TVZ::script::api
{
namespace
{
using TVZ::tarvel::Create;
using TVZ::tarvel::particles::CEmmiterWidget;
using TVZ::tarvel::ui::CBaseWidget;

void RegisterBaseWidget(CLuaBinder& binder)
{
    binder.Class<CBaseWidget>("CBaseWidget")
        .Constructor([]() { return Create<CBaseWidget>(); })
        .Method("SetBaseEventListener", &CBaseWidget::SetBaseEventListener)
        .Method("Destroy", &CBaseWidget::Destroy)
        .Method("AddChild", &CBaseWidget::AddChild)
        .Method("RemoveChild", &CBaseWidget::RemoveChild)
        .Method("MoveToParent", &CBaseWidget::MoveToParent)
        .Method("GetParent", &CBaseWidget::GetParent)
        .Method("GetChildByTag", &CBaseWidget::GetChildByTag)
        .Method("GetChildByName", &CBaseWidget::GetChildByName)
        .Method("SetDisabled", &CBaseWidget::SetDisabled)
        .Method("SetVisible", &CBaseWidget::SetVisible)
        .Method("SetCatchTouch", &CBaseWidget::SetCatchTouch)
        .Method("SetCascadeColorChange", &CBaseWidget::SetCascadeColorChange)
        .Method("SetTag", &CBaseWidget::SetTag)
        .Method("GetTag", &CBaseWidget::GetTag)
        .Method("SetLayer", &CBaseWidget::SetLayer)
        .Method("GetLayer", &CBaseWidget::GetLayer)
        .Method("SetColor", &CBaseWidget::SetColor)
        .Method("GetColor", [](CBaseWidget& widget) { return TVZ::Color(widget.GetColor()); })
        .Method("SetRotation", &CBaseWidget::SetRotation)
        .Method("GetRotation", &CBaseWidget::GetRotation)
        .Method("SetOpacity", &CBaseWidget::SetOpacity)
        .Method("SetScale", &CBaseWidget::SetScale)
        .Method("SetScaleOne", &CBaseWidget::SetScaleOne)
        .Method("SetScaleF", &CBaseWidget::SetScaleF)
        .Method("SetScaleX", &CBaseWidget::SetScaleX)
        .Method("SetScaleY", &CBaseWidget::SetScaleY)
        .Method("SetPositionX", &CBaseWidget::SetPositionX)
        .Method("SetPositionY", &CBaseWidget::SetPositionY)
        .Method("SetPositionF", &CBaseWidget::SetPositionF)
        .Method("SetPosition", &CBaseWidget::SetPosition)
        .Method("GetPosition", &CBaseWidget::GetPosition);
}

void RegisterEmitter(CLuaBinder& binder)
{
    binder.Class<CEmmiterWidget>("CEmmiterWidget")
        .Constructor([](const std::string& path) {
            CEmmiterWidget* emitter = Create<CEmmiterWidget>();
            emitter->LoadFromFile(path);
            return emitter;
        })
        .Method("Play", &CEmmiterWidget::Play)
        .Method("Stop", &CEmmiterWidget::Stop)
        .Method("Shoot", &CEmmiterWidget::Shoot)
        .Base<CBaseWidget>();
}
} // namespace

void RegisterWidgets(CLuaBinder& binder)
{
    RegisterBaseWidget(binder);
    // CImageWidget, CSpriteAnimationWidget, CVideoObject and CWindowWidget come here
    RegisterEmitter(binder);
    // CClipWidget comes here
}
} // namespace TVZ::script::api
