#pragma once

#include "level/GameScriptApi.h"
#include "level/WidgetRef.h"

#include <map>
#include <string>

struct SGamePoint;
class CBasePathObject;
class CGameBoosterManager;
class CGuard;
class CMummy;
class CWalkingNPC;
class CZarvokh;
namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// The game's script API ("g_GameHelper"): it registers the game's script classes once per
// script state, publishes each level's objects to the scripts, empties g_Array at every level
// start and offers the calls with which level scripts set a level up. One for the run.
class CGameLuaHelper : public IGameScriptApi
{
public:
    // The one helper; the first call creates it, which registers the game's script classes.
    static CGameLuaHelper& GetInstance();

    // The game's script classes, methods, numbers and "g_GameHelper", after the engine's.
    void RegisterLuaApi();
    // Registers again when the script state is a new one (nothing without a state).
    void EnsureRegistered() override;
    // At each level start: the level's globals ("g_ActionManager", "g_Tasks", "g_DialogWindow",
    // "g_UpdateContainer", "g_BlockedUpdateContainer", "g_Inventory", "g_SceneContainer"),
    // "g_Array = {}", and the named guards, mummies, townsfolk, funiculars and objects forgotten.
    void ResetForLevel() override;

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
    // The object when it is the hero (a person of person type 1), else nil.
    static CZarvokh* ToZarvokh(TVZ::tarvel::ui::CBaseWidget* object);
    CZarvokh* GetZarvokh() const;
    void ChangeZarvokhSkin(const std::string& path);
    void SetWorkersSkin(const std::string& path);
    // A new guard (mummy, walking townsman) in the field's layer, stored under the name (the one
    // stored before stays on the field).
    void CreateGuardian(const std::string& name);
    void CreateMummy(const std::string& name);
    void CreateWalkingNPC(const std::string& name);
    // The one stored under the name, made first when there is none.
    CGuard* GetGuardian(const std::string& name);
    CMummy* GetMummy(const std::string& name);
    CWalkingNPC* GetWalkingNPC(const std::string& name);
    void SetManualFinish();
    // The scene's FinishLevel with force: the win window at once.
    void Finish();
    TVZ::tarvel::ui::CBaseWidget* GetSceneContainer() const;
    // The craft manager offers a recipe (profession and row, from 0).
    void UnlockCraft(int profession, int recipe);
    // The current player's trophy advances.
    void ProgressTrophy(const std::string& id, int count);
    // The current player found a cat or a princess picture.
    void AddFoundCat(const std::string& id);
    void AddFoundPrincessPicture(const std::string& id);
    // The companion comes in on a point of the level, standing in his idle pose: he fades in
    // (at once in the fast form).
    void ActivateCompanion(SGamePoint* point);
    void ActivateCompanionFast(SGamePoint* point);

    // A comics strip over the level, above everything of the scene.
    void RunComics(const std::string& path);

    // --- boosters ---

    // The booster window tells of the booster, which the booster manager makes available on
    // the level; the window shows in the scene's window layer with its sound.
    void ActivateBooster(const std::string& id);
    // The booster manager puts the booster on or takes it off.
    void WearBooster(const std::string& id);
    void UnwearBooster(const std::string& id);


private:
    CGameLuaHelper();

    // The current level's booster manager; null with an error line naming the call without a level.
    static CGameBoosterManager* LevelBoosters(const char* call, const std::string& id);
    // The layer of the comics strips that level scripts start: above every part of the scene.
    static constexpr int COMICS_LAYER = 1410065407;

    // The point when it is one of the current level's waypoints, else null with an error line.
    static SGamePoint* LevelPoint(SGamePoint* point, const char* call);

    // Adds a new person of the class to the field's layer and stores it under the name.
    template <class T>
    T* CreatePerson(std::map<std::string, CWidgetRef<T>>& map, const std::string& name);
    template <class T>
    T* GetPerson(std::map<std::string, CWidgetRef<T>>& map, const std::string& name);

    std::map<std::string, CWidgetRef<CGuard>> m_Guards;
    std::map<std::string, CWidgetRef<CMummy>> m_Mummies;
    std::map<std::string, CWidgetRef<CWalkingNPC>> m_Townsfolk;
    std::map<std::string, CWidgetRef<CBasePathObject>> m_Objects;
    unsigned m_Generation = 0;
    bool m_Registered = false;
};
