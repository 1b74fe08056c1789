#include "play/api/GameApi.h"

#include "objects/IfritPathObject.h"
#include "objects/MummyPathObject.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "persons/Person.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

namespace game_api
{
void BindObjectClasses(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    binder.Class<CScriptedObject>("CScriptedObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CScriptedObject>(); })
        .Method("SetObstacle", &CScriptedObject::SetObstacle)
        .Method("IsObstacle", &CScriptedObject::IsObstacle)
        .Method("SetHitSound", &CScriptedObject::SetHitSound);
    binder.Class<CSearchPlaceObject>("CSearchPlaceObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CSearchPlaceObject>(); })
        .Method("Show", &CSearchPlaceObject::Show)
        .Method("Hide", &CSearchPlaceObject::Hide);
    binder.Class<CIfritPathObject>("CIfritPathObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CIfritPathObject>(); })
        .Method("Crash", &CIfritPathObject::Crash);
    binder.Class<CMummyPathObject>("CMummyPathObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CMummyPathObject>(); })
        // Declared by the spots' shared base, which scripts do not know.
        .Method("GetPerson", [](CMummyPathObject& spot) { return spot.GetPerson(); })
        .Method("SetPerson", [](CMummyPathObject& spot, CPerson* person) { spot.SetPerson(person); });
}
} // namespace game_api
