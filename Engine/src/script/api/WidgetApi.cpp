/*
 * Exposes the widget classes to Lua. Each derived class names CBaseWidget as its base, so
 * position, colour, parent and child methods are bound once and shared, and the derived
 * registrations add just what is their own. Widgets are made with Create and no script ownership
 * is requested, unlike the actions, which scripts own until something takes them. Callbacks travel
 * the other way: a script builds a CCallbackLUAAction and hands it over to the widget.
 */
#include "script/api/EngineApi.h"

#include "core/Color.h"
#include "core/Vector.h"
#include "particles/EmmiterWidget.h"
#include "script/LuaBinder.h"
#include "helpers/CallbackLUAAction.h"
#include "ui/BaseWidget.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/VideoWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WindowWidget.h"

namespace TVZ::script::api
{
namespace
{
using TVZ::tarvel::Create;
using TVZ::tarvel::particles::CEmmiterWidget;
using TVZ::tarvel::helpers::CCallbackLUAAction;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CClipWidget;
using TVZ::tarvel::ui::CImageWidget;
using TVZ::tarvel::ui::CSpriteAnimationWidget;
using TVZ::tarvel::ui::CVideoWidget;
using TVZ::tarvel::ui::CWindowWidget;

void RegisterBaseWidget(CLuaBinder& binder)
{
    // Most entries bind the C++ method directly, so changing a signature there changes what
    // scripts must pass. GetColor is wrapped to return a separate Color: changing that object does
    // not recolour the widget until the script passes it to SetColor.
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

void RegisterImage(CLuaBinder& binder)
{
    // The constructor takes no texture, so a script creates the image first and then calls
    // SetTexture.
    binder.Class<CImageWidget>("CImageWidget")
        .Constructor([]() { return Create<CImageWidget>(); })
        .Method("SetTexture", &CImageWidget::SetTexture)
        .Base<CBaseWidget>();
}

void RegisterSpriteAnimation(CLuaBinder& binder)
{
    binder.Class<CSpriteAnimationWidget>("CSpriteAnimationWidget")
        .Constructor([](const std::string& texture, int frames, float interval, int type, int start) {
            CSpriteAnimationWidget* animation = Create<CSpriteAnimationWidget>();
            // Initialised before it is returned, so a script never holds an animation whose
            // InitAnimation has not run. The arguments keep the script's order: texture, frame
            // count, interval, type, start frame.
            animation->InitAnimation(texture, frames, interval, type, start);
            return animation;
        })
        .Method("Play", &CSpriteAnimationWidget::Play)
        .Method("RandomFrame", &CSpriteAnimationWidget::RandomFrame)
        .Method("Stop", &CSpriteAnimationWidget::Stop)
        .Method("SetCallback",
                [](CSpriteAnimationWidget& animation, int frame, Taken<CCallbackLUAAction> action) {
                    // Taken has moved the action out of the script's ownership, so from here it is
                    // the widget's to deal with. The video and clip callbacks are handed over in
                    // the same way.
                    animation.SetCallback(frame, action.ptr);
                })
        .Method("SetFramesMap", &CSpriteAnimationWidget::SetFramesMap)
        .Method("SetTexture", &CSpriteAnimationWidget::SetTexture)
        .Base<CBaseWidget>();
}

// Known to scripts as CVideoObject, with the widget methods only.
void RegisterVideo(CLuaBinder& binder)
{
    // Shared by the constructor and the Init method, so both take the same arguments in the same
    // order. The four flags are easy to swap: (path, true, false, true, false) means play from
    // start, no loop, destroy at end, not opaque.
    auto init = [](CVideoWidget& video, const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd,
                   bool opaque) { video.Init(path, playFromStart, loop, destroyAtEnd, opaque); };
    binder.Class<CVideoWidget>("CVideoObject")
        .Constructor([init](const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque) {
            // A new video goes through the same init as a later call to Init, which lets a script
            // point an existing object at another file.
            CVideoWidget* video = Create<CVideoWidget>();
            init(*video, path, playFromStart, loop, destroyAtEnd, opaque);
            return video;
        })
        .Method("Init", init)
        .Method("Play", &CVideoWidget::Play)
        .Method("Stop", &CVideoWidget::Stop)
        .Method("SetCallback", [](CVideoWidget& video, Taken<CCallbackLUAAction> action) { video.SetCallback(action.ptr); })
        .Base<CBaseWidget>();
}

void RegisterWindow(CLuaBinder& binder)
{
    // Windows add just Show and Hide; content is attached through the inherited AddChild.
    binder.Class<CWindowWidget>("CWindowWidget")
        .Constructor([]() { return Create<CWindowWidget>(); })
        .Method("Show", &CWindowWidget::Show)
        .Method("Hide", &CWindowWidget::Hide)
        .Base<CBaseWidget>();
}

void RegisterEmitter(CLuaBinder& binder)
{
    binder.Class<CEmmiterWidget>("CEmmiterWidget")
        .Constructor([](const std::string& path) {
            CEmmiterWidget* emitter = Create<CEmmiterWidget>();
            // Loading happens inside the constructor, so the path is required. The emitter is
            // returned whatever the outcome of the load.
            emitter->LoadFromFile(path);
            return emitter;
        })
        .Method("Play", &CEmmiterWidget::Play)
        .Method("Stop", &CEmmiterWidget::Stop)
        .Method("Shoot", &CEmmiterWidget::Shoot)
        .Base<CBaseWidget>();
}
void RegisterClip(CLuaBinder& binder)
{
    // Unlike the emitter, a new clip is empty: the script has to call LoadFromXML itself.
    // SetAnimationType takes the type and the callback together, and the callback passes into the
    // clip's hands.
    binder.Class<CClipWidget>("CClipWidget")
        .Constructor([]() { return Create<CClipWidget>(); })
        .Method("LoadFromXML", &CClipWidget::LoadFromXML)
        .Method("Play", &CClipWidget::Play)
        .Method("SetAnimationType",
                [](CClipWidget& clip, int type, Taken<CCallbackLUAAction> action) { clip.SetAnimationType(type, action.ptr); })
        .Method("Stop", &CClipWidget::Stop)
        .Base<CBaseWidget>();
}
} // namespace

void RegisterWidgets(CLuaBinder& binder)
{
    // CBaseWidget comes first because every class registered after it names it as its base.
    RegisterBaseWidget(binder);
    RegisterImage(binder);
    RegisterSpriteAnimation(binder);
    RegisterVideo(binder);
    RegisterWindow(binder);
    RegisterEmitter(binder);
    RegisterClip(binder);
}
} // namespace TVZ::script::api
