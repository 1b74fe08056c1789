/*
 * Registers the special path objects with Lua, along with the helper casts that let a script treat
 * a plain path object as one of them. A cast checks nothing and only changes which class the
 * script sees. The check comes later, when a method hands the object to RealClass and acts only if
 * a pointer of the wanted class comes back. The mummy spot is the exception, as its methods take
 * their own class directly.
 */
#include "play/api/GameApi.h"

#include "objects/IfritPathObject.h"
#include "objects/MummyPathObject.h"
#include "objects/ScriptedObject.h"
#include "objects/SearchPlaceObject.h"
#include "persons/Person.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaBinder.h"
#include "ui/WidgetRegistry.h"

#include <string>

namespace game_api
{
// CBasePathObject is named as the base of the four object classes, so the methods bound for it in
// BindPathObjects are meant to be reachable through them too.
void BindObjectClasses(TVZ::script::CLuaBinder& binder)
{
    using TVZ::tarvel::Create;
    // Their methods take any path object: the helper's casts hand on objects of other classes
    // unchanged.
    binder.Class<CScriptedObject>("CScriptedObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CScriptedObject>(); })
        .Method("SetObstacle", [](CBasePathObject& object, bool obstacle) {
            // The method and class names go along as text, so they must be kept in step with the
            // binding when either is renamed. On an object of another class the call does nothing.
            if (auto* scripted = RealClass<CScriptedObject>(object, "SetObstacle", "CScriptedObject"))
                scripted->SetObstacle(obstacle);
        })
        .Method("IsObstacle", [](CBasePathObject& object) {
            // The null test comes first, so an object that is not a scripted one answers false
            // instead of being dereferenced.
            auto* scripted = RealClass<CScriptedObject>(object, "IsObstacle", "CScriptedObject");
            return scripted && scripted->IsObstacle();
        })
        .Method("SetHitSound", [](CBasePathObject& object, const std::string& name) {
            if (auto* scripted = RealClass<CScriptedObject>(object, "SetHitSound", "CScriptedObject"))
                scripted->SetHitSound(name);
        });
    // Show and Hide follow the same pattern as the scripted object: the parameter is the base
    // class, and the real class is looked up at the call.
    binder.Class<CSearchPlaceObject>("CSearchPlaceObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CSearchPlaceObject>(); })
        .Method("Show", [](CBasePathObject& object, bool instant) {
            if (auto* place = RealClass<CSearchPlaceObject>(object, "Show", "CSearchPlaceObject"))
                place->Show(instant);
        })
        .Method("Hide", [](CBasePathObject& object) {
            if (auto* place = RealClass<CSearchPlaceObject>(object, "Hide", "CSearchPlaceObject"))
                place->Hide();
        });
    binder.Class<CIfritPathObject>("CIfritPathObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CIfritPathObject>(); })
        .Method("Crash", [](CBasePathObject& object) {
            if (auto* ifrit = RealClass<CIfritPathObject>(object, "Crash", "CIfritPathObject"))
                ifrit->Crash();
        });
    binder.Class<CMummyPathObject>("CMummyPathObject")
        .Base<CBasePathObject>()
        .Constructor([]() { return Create<CMummyPathObject>(); })
        // Declared by the spots' shared base, which scripts do not know.
        .Method("GetPerson", [](CMummyPathObject& spot) { return spot.GetPerson(); })
        .Method("SetPerson", [](CMummyPathObject& spot, CPerson* person) { spot.SetPerson(person); });
    // Unchecked casts: the object itself, its methods checking its class at each call.
    binder.Class<CGameLuaHelper>("CGameLuaHelper")
        .Method("ToIfrit",
                [](CGameLuaHelper&, CBasePathObject* object) {
                    // The pointer keeps its base type in C++ and only the script side is told the
                    // derived class. A static_cast to CIfritPathObject would be undefined
                    // behaviour for an object of another class, while this form leaves such an
                    // object usable through its base methods.
                    return TVZ::script::SShownAs<CIfritPathObject, CBasePathObject>{object};
                })
        .Method("ToScripted",
                [](CGameLuaHelper&, CBasePathObject* object) {
                    return TVZ::script::SShownAs<CScriptedObject, CBasePathObject>{object};
                })
        .Method("ToSearchPlace", [](CGameLuaHelper&, CBasePathObject* object) {
            return TVZ::script::SShownAs<CSearchPlaceObject, CBasePathObject>{object};
        });
}
} // namespace game_api
