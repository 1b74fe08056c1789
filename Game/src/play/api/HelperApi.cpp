/*
 * Publishes the game helper to Lua: its class with the methods that scripts may call, a set of
 * numeric constants, and one global object to call them on. A script call goes through the binder
 * straight to a CGameLuaHelper member, with no logic added here. The class is opened again under
 * the same name by BindObjectClasses and BindDialogAndTutorial, which add the casts and the
 * tutorial calls to it.
 */
#include "play/api/GameApi.h"

#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/WalkingNPC.h"
#include "persons/Zarvokh.h"
#include "play/GameResources.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaBinder.h"

namespace game_api
{
void BindHelper(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper)
{
    // Constructing the class from a script makes nothing new: it yields the address of the shared
    // instance, so state set through one handle is seen through the others. ToZarvokh is wrapped
    // in a lambda because it is called without an object, while a bound method receives the helper
    // first.
    binder.Class<CGameLuaHelper>("CGameLuaHelper")
        .Constructor([]() { return &CGameLuaHelper::GetInstance(); })
        .Method("SetSkin", &CGameLuaHelper::SetSkin)
        .Method("SetHousePoint", &CGameLuaHelper::SetHousePoint)
        .Method("SetZarvokhPoint", &CGameLuaHelper::SetZarvokhPoint)
        .Method("SetFinishPoint", &CGameLuaHelper::SetFinishPoint)
        .Method("SetLadderPoint", &CGameLuaHelper::SetLadderPoint)
        .Method("SetJumpPoint", &CGameLuaHelper::SetJumpPoint)
        .Method("InitResources", &CGameLuaHelper::InitResources)
        .Method("ToZarvokh", [](CGameLuaHelper&, TVZ::tarvel::ui::CBaseWidget* object) { return CGameLuaHelper::ToZarvokh(object); })
        .Method("GetZarvokh", &CGameLuaHelper::GetZarvokh)
        .Method("ChangeZarvokhSkin", &CGameLuaHelper::ChangeZarvokhSkin)
        .Method("SetWorkersSkin", &CGameLuaHelper::SetWorkersSkin)
        .Method("CreateGuardian", &CGameLuaHelper::CreateGuardian)
        .Method("GetGuardian", &CGameLuaHelper::GetGuardian)
        .Method("CreateMummy", &CGameLuaHelper::CreateMummy)
        .Method("GetMummy", &CGameLuaHelper::GetMummy)
        .Method("CreateWalkingNPC", &CGameLuaHelper::CreateWalkingNPC)
        .Method("GetWalkingNPC", &CGameLuaHelper::GetWalkingNPC)
        .Method("RegisterObject", &CGameLuaHelper::RegisterObject)
        .Method("SetManualFinish", &CGameLuaHelper::SetManualFinish)
        .Method("Finish", &CGameLuaHelper::Finish)
        .Method("GetSceneContainer", &CGameLuaHelper::GetSceneContainer)
        .Method("UnlockCraft", &CGameLuaHelper::UnlockCraft)
        .Method("ProgressTrophy", &CGameLuaHelper::ProgressTrophy)
        .Method("AddFoundCat", &CGameLuaHelper::AddFoundCat)
        .Method("AddFoundPrincessPicture", &CGameLuaHelper::AddFoundPrincessPicture)
        .Method("ActivateCompanion", &CGameLuaHelper::ActivateCompanion)
        .Method("ActivateCompanionFast", &CGameLuaHelper::ActivateCompanionFast)
        .Method("RunComics", &CGameLuaHelper::RunComics)
        .Method("ActivateBooster", &CGameLuaHelper::ActivateBooster)
        .Method("WearBooster", &CGameLuaHelper::WearBooster)
        .Method("UnwearBooster", &CGameLuaHelper::UnwearBooster);
    // The task kinds of the resources, then the counters' indices.
    binder.SetGlobalNumber("E_TASK_FOOD", 1);
    // These values are written out as literals and do not follow the order of the lines: gold is
    // 3, stone 4 and iron 5. Scripts see only the numbers, so changing one here changes what a
    // script passes on.
    binder.SetGlobalNumber("E_TASK_WOOD", 2);
    binder.SetGlobalNumber("E_TASK_STONE", 4);
    binder.SetGlobalNumber("E_TASK_IRON", 5);
    binder.SetGlobalNumber("E_TASK_GOLD", 3);
    // Taken from the C++ enumerators, so these follow the enum if it is renumbered.
    binder.SetGlobalNumber("E_RESOURCE_FOOD", E_RESOURCE_FOOD);
    binder.SetGlobalNumber("E_RESOURCE_WOOD", E_RESOURCE_WOOD);
    binder.SetGlobalNumber("E_RESOURCE_STONE", E_RESOURCE_STONE);
    binder.SetGlobalNumber("E_RESOURCE_IRON", E_RESOURCE_IRON);
    binder.SetGlobalNumber("E_RESOURCE_GOLD", E_RESOURCE_GOLD);
    // Scripts get the address of the caller's object, not a copy, so the helper has to outlive
    // their use of it.
    binder.SetGlobalObject("g_GameHelper", &helper);
}
} // namespace game_api
