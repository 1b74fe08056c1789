/*
 * Gives scripts the CCastHelper class, whose methods lead to the specific widget types, together
 * with one ready instance in the global g_Cast.
 */
#include "script/api/EngineApi.h"

#include "helpers/CastHelper.h"
#include "particles/EmmiterWidget.h"
#include "script/LuaBinder.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/VideoWidget.h"

namespace TVZ::script::api
{
void RegisterCasts(CLuaBinder& binder)
{
    using TVZ::tarvel::helpers::CCastHelper;
    binder.Class<CCastHelper>("CCastHelper")
        .Constructor([]() { return new CCastHelper(); }, EOwnership::Script)
        .Method("ToVideo", &CCastHelper::ToVideo)
        .Method("ToClip", &CCastHelper::ToClip)
        .Method("ToSpriteAnimation", &CCastHelper::ToSpriteAnimation)
        .Method("ToImage", &CCastHelper::ToImage)
        .Method("ToEmmiter", &CCastHelper::ToEmmiter);
    // The script side owns this instance, so no pointer to it is kept here and C++ must not delete
    // it.
    binder.SetGlobalObject("g_Cast", new CCastHelper(), EOwnership::Script);
}
} // namespace TVZ::script::api
