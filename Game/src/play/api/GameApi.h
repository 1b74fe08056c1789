#pragma once

namespace TVZ::script
{
class CLuaBinder;
}
class CGameLuaHelper;

// The game's script classes, one registration per class family (after the engine's).
namespace game_api
{
// Every family below, in order: a class after its base, "g_GameHelper" last. Each area of the
// game adds its own Register...() here and one call to it in RegisterAll (GameApi.cpp).
void RegisterAll(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper);

// SGamePoint.
void RegisterLevelClasses(TVZ::script::CLuaBinder& binder);
// The persons: CPerson and the hero.
void RegisterPersons(TVZ::script::CLuaBinder& binder);
// The guards, mummies and townsfolk that level scripts make by name, with their patrols.
void RegisterCharacters(TVZ::script::CLuaBinder& binder);
// CBasePathObject.
void RegisterPathObjects(TVZ::script::CLuaBinder& binder);
// CMarket, CMainBuilding, CFunicularPoint and the helper's casts and funicular calls.
void RegisterBuildings(TVZ::script::CLuaBinder& binder);
// The scripted object, the search place, the ifrit and the mummy's spot.
void RegisterObjectClasses(TVZ::script::CLuaBinder& binder);
// CQuestMark, CFunicularPoint, CGameTasks, CDialogWindow, CInventory, CGameActionManager.
void RegisterPlayClasses(TVZ::script::CLuaBinder& binder);
// CGameLuaHelper, the game's numbers and "g_GameHelper".
void RegisterHelper(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper);
} // namespace game_api
