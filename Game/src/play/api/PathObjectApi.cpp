/*
 * Registers the common path object class with Lua on top of the base widget. Its methods are bound
 * straight to the C++ members, so their signatures are the script signatures, and changing a
 * parameter there changes what scripts must pass. The classes in BindObjectClasses name this one
 * as their base.
 */
#include "play/api/GameApi.h"

#include "objects/BasePathObject.h"
#include "objects/QuestMark.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

namespace game_api
{
void BindPathObjects(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    using TVZ::tarvel::ui::CBaseWidget;
    // GetQuestMark hands scripts an object whose own methods are bound separately, in
    // BindPlayClasses.
    binder.Class<CBasePathObject>("CBasePathObject")
        .Base<CBaseWidget>()
        .Constructor([]() { return Create<CBasePathObject>(); })
        .Method("Take", &CBasePathObject::Take)
        .Method("SetAfterTakeScript", &CBasePathObject::SetAfterTakeScript)
        .Method("ActivateQuestMark", &CBasePathObject::ActivateQuestMark)
        .Method("GetQuestMark", &CBasePathObject::GetQuestMark)
        .Method("HideResource", &CBasePathObject::HideResource)
        .Method("GetObjectContainer", &CBasePathObject::GetObjectContainer)
        .Method("SetTaked", &CBasePathObject::SetTaked)
        .Method("UpdateRequirements", &CBasePathObject::UpdateRequirements)
        .Method("GetResourceId", &CBasePathObject::GetResourceId)
        .Method("SetResourceId", &CBasePathObject::SetResourceId);
}
} // namespace game_api
