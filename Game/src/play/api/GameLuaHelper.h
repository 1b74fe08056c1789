#pragma once

#include "level/WidgetRef.h"

#include <map>
#include <string>

struct SGamePoint;
class CBasePathObject;
class CZarvokh;
namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// The game's script API ("g_GameHelper"): it registers the game's script classes once per
// script state, publishes each level's objects to the scripts, empties g_Array at every level
// start and offers the calls with which level scripts set a level up. One for the run.
class CGameLuaHelper
{
public:
    // The one helper; the first call creates it, which registers the game's script classes.
    static CGameLuaHelper& GetInstance();

    // The game's script classes, methods, numbers and "g_GameHelper", after the engine's.
    void RegisterLuaApi();
    // Registers again when the script state is a new one (nothing without a state).
    void EnsureRegistered();
    // At each level start: the level's globals ("g_ActionManager", "g_Tasks", "g_DialogWindow",
    // "g_UpdateContainer", "g_BlockedUpdateContainer", "g_Inventory", "g_SceneContainer"),
    // "g_Array = {}" and the named objects forgotten.
    void ResetForLevel();

    // Stores an object under a name (replacing any former one).
    void RegisterObject(const std::string& name, CBasePathObject* object);
    // The object stored under a name, or null (also once it was deleted).
    CBasePathObject* FindByName(const std::string& name) const;

    // --- calls of the level scripts (a point that is not one of the level's is refused) ---

    void SetSkin(const std::string& skin);
    void SetHousePoint(SGamePoint* point);
    void SetZarvokhPoint(SGamePoint* point);
    // The field's finish point; the point's type becomes 5.
    void SetFinishPoint(SGamePoint* point);
    // Point type 3 with the flag, 2 without.
    void SetLadderPoint(SGamePoint* point, bool other);
    // Point type 4.
    void SetJumpPoint(SGamePoint* point);
    // The scene's five counters.
    void InitResources(int food, int wood, int stone, int iron, int gold);
    CZarvokh* GetZarvokh() const;
    void ChangeZarvokhSkin(const std::string& path);
    void SetWorkersSkin(const std::string& path);
    void SetManualFinish();
    TVZ::tarvel::ui::CBaseWidget* GetSceneContainer() const;
    // The current player's trophy advances.
    void ProgressTrophy(const std::string& id, int count);

private:
    CGameLuaHelper();

    // The point when it is one of the current level's waypoints, else null with an error line.
    static SGamePoint* LevelPoint(SGamePoint* point, const char* call);

    std::map<std::string, CWidgetRef<CBasePathObject>> m_Objects;
    unsigned m_Generation = 0;
    bool m_Registered = false;
};
