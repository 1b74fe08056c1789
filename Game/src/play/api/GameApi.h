#pragma once

#include "core/Console.h"
#include "objects/BasePathObject.h"

#include <string>

namespace TVZ::script
{
class CLuaBinder;
}
class CGameLuaHelper;

// The game's script classes bound into the script state, one function per class family (after
// the engine's). (The path-object types of the level files are registered elsewhere, in
// CPathObjectFactory, by RegisterPathObjectTypes.)
namespace game_api
{
// The object as a T for a method of a class that scripts reach through the helper's unchecked
// casts ("ToMarket"): null, with an error line naming the call, when it is of another class.
template <class T>
T* RealClass(CBasePathObject& object, const char* call, const char* className)
{
    T* real = dynamic_cast<T*>(&object);
    if (!real)
        TVZ::PrintError("%s: the object \"%s\" is not a %s; nothing done", call, object.GetResourceId().c_str(),
                        className);
    return real;
}

// Every family below, in order: a class after its base, "g_GameHelper" last. Each area of the
// game adds its own Bind...() here and one call to it in BindAll (GameApi.cpp).
void BindAll(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper);

// SGamePoint.
void BindLevelClasses(TVZ::script::CLuaBinder& binder);
// The persons: CPerson and the hero.
void BindPersons(TVZ::script::CLuaBinder& binder);
// The guards, mummies and townsfolk that level scripts make by name, with their patrols.
void BindCharacters(TVZ::script::CLuaBinder& binder);
// CBasePathObject.
void BindPathObjects(TVZ::script::CLuaBinder& binder);
// CMarket, CMainBuilding, CFunicularPoint and the helper's casts and funicular calls.
void BindBuildings(TVZ::script::CLuaBinder& binder);
// The scripted object, the search place, the ifrit and the mummy's spot.
void BindObjectClasses(TVZ::script::CLuaBinder& binder);
// CQuestMark, CGameTasks, CInventory, CGameActionManager.
void BindPlayClasses(TVZ::script::CLuaBinder& binder);
// CDialogWindow with its conversation calls, and the helper's tutorial calls.
void BindDialogAndTutorial(TVZ::script::CLuaBinder& binder);
// CGameLuaHelper, the game's numbers and "g_GameHelper".
void BindHelper(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper);
} // namespace game_api
