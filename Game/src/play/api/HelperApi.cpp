#include "play/api/GameApi.h"

#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/Zarvokh.h"
#include "play/GameResources.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaBinder.h"

namespace game_api
{
void RegisterHelper(TVZ::script::CLuaBinder& binder, CGameLuaHelper& helper)
{
    binder.Class<CGameLuaHelper>("CGameLuaHelper")
        .Constructor([]() { return &CGameLuaHelper::GetInstance(); })
        .Method("SetSkin", &CGameLuaHelper::SetSkin)
        .Method("SetHousePoint", &CGameLuaHelper::SetHousePoint)
        .Method("SetZarvokhPoint", &CGameLuaHelper::SetZarvokhPoint)
        .Method("SetFinishPoint", &CGameLuaHelper::SetFinishPoint)
        .Method("SetLadderPoint", &CGameLuaHelper::SetLadderPoint)
        .Method("SetJumpPoint", &CGameLuaHelper::SetJumpPoint)
        .Method("InitResources", &CGameLuaHelper::InitResources)
        .Method("GetZarvokh", &CGameLuaHelper::GetZarvokh)
        .Method("ChangeZarvokhSkin", &CGameLuaHelper::ChangeZarvokhSkin)
        .Method("SetWorkersSkin", &CGameLuaHelper::SetWorkersSkin)
        .Method("RegisterObject", &CGameLuaHelper::RegisterObject)
        .Method("SetManualFinish", &CGameLuaHelper::SetManualFinish)
        .Method("GetSceneContainer", &CGameLuaHelper::GetSceneContainer)
        .Method("ProgressTrophy", &CGameLuaHelper::ProgressTrophy);
    // The task kinds of the resources, then the counters' indices.
    binder.SetGlobalNumber("E_TASK_FOOD", 1);
    binder.SetGlobalNumber("E_TASK_WOOD", 2);
    binder.SetGlobalNumber("E_TASK_STONE", 4);
    binder.SetGlobalNumber("E_TASK_IRON", 5);
    binder.SetGlobalNumber("E_TASK_GOLD", 3);
    binder.SetGlobalNumber("E_RESOURCE_FOOD", E_RESOURCE_FOOD);
    binder.SetGlobalNumber("E_RESOURCE_WOOD", E_RESOURCE_WOOD);
    binder.SetGlobalNumber("E_RESOURCE_STONE", E_RESOURCE_STONE);
    binder.SetGlobalNumber("E_RESOURCE_IRON", E_RESOURCE_IRON);
    binder.SetGlobalNumber("E_RESOURCE_GOLD", E_RESOURCE_GOLD);
    binder.SetGlobalObject("g_GameHelper", &helper);
}
} // namespace game_api
