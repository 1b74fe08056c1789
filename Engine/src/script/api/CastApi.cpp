#include "script/api/EngineApi.h"

#include "helpers/CastHelper.h"
#include "particles/EmmiterWidget.h"
#include "script/LuaBinder.h"
#include "ui/ImageWidget.h"
#include "ui/VideoWidget.h"

namespace TVZ::script::api
{
void RegisterCasts(CLuaBinder& binder)
{
    using TVZ::tarvel::helpers::CCastHelper;
    binder.Class<CCastHelper>("CCastHelper")
        .Constructor([]() { return new CCastHelper(); }, EOwnership::Script)
        .Method("ToVideo", &CCastHelper::ToVideo)
        .Method("ToImage", &CCastHelper::ToImage)
        .Method("ToEmmiter", &CCastHelper::ToEmmiter);
    binder.SetGlobalObject("g_Cast", new CCastHelper(), EOwnership::Script);
}
} // namespace TVZ::script::api
