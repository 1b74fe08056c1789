/*
 * Carries out the calls with which level scripts set up and steer a level. The classes are bound
 * once per script state; ResetForLevel then publishes the current scene's objects as globals and
 * drops the names of the level before. After that the calls reach the field, persons and boosters
 * through the current scene, and the trophy and collection calls reach the current player.
 * Waypoints from scripts pass through LevelPoint before they are used. Without a level the calls
 * that need one do nothing, some of them with an error line.
 */
#include "play/api/GameLuaHelper.h"

#include "core/Console.h"
#include "level/ComicsRunner.h"
#include "level/GamePoint.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "objects/buildings/FunicularPoints.h"
#include "persons/Guard.h"
#include "persons/Mummy.h"
#include "persons/WalkingNPC.h"
#include "persons/Zarvokh.h"
#include "persons/orders/GameActionManager.h"
#include "play/GameCraftManager.h"
#include "play/GameTasks.h"
#include "play/SceneDuskhollow.h"
#include "play/api/GameApi.h"
#include "play/windows/BoosterWindow.h"
#include "play/windows/DialogWindow.h"
#include "profiles/RunnerPlayer.h"
#include "script/LuaManager.h"
#include "ui/WidgetRegistry.h"
#include "windows/KeptWindow.h"

#include <algorithm>

using TVZ::tarvel::ui::CBaseWidget;

CGameLuaHelper& CGameLuaHelper::GetInstance()
{
    // Never deleted, so the pointer that the bound functions hold stays valid up to the end of the
    // run. The constructor already registers the API, so nothing called from there may call
    // GetInstance: entering this initialisation again is undefined behaviour.
    static CGameLuaHelper* helper = new CGameLuaHelper();
    return *helper;
}

CGameLuaHelper::CGameLuaHelper()
{
    // Does nothing when the scripts are not started yet; m_Registered then stays false and
    // EnsureRegistered makes up for it later.
    RegisterLuaApi();
}

void CGameLuaHelper::RegisterLuaApi()
{
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    if (!lua.IsStarted())
        return;
    m_Registered = lua.Register([this](TVZ::script::CLuaBinder& binder) { game_api::BindAll(binder, *this); });
    // Remembers which script state holds the classes, so that EnsureRegistered can notice a
    // replacement.
    m_Generation = lua.GetGeneration();
}

void CGameLuaHelper::EnsureRegistered()
{
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    // With the classes bound at generation 1, a call at generation 1 does nothing, while a state
    // of generation 2 gets them again. A Register that returned false is also tried again.
    if (lua.IsStarted() && (!m_Registered || m_Generation != lua.GetGeneration()))
        RegisterLuaApi();
}

void CGameLuaHelper::ResetForLevel()
{
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    if (lua.IsStarted())
    {
        // Comes before the globals, so that a new script state already has the classes when
        // objects are put into it.
        EnsureRegistered();
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        // Without a scene the globals are set to null rather than left alone, so scripts do not
        // keep the objects of an earlier level. The action manager does not depend on the scene
        // and is set in both cases.
        lua.Register([scene](TVZ::script::CLuaBinder& binder) {
            binder.SetGlobalObject("g_ActionManager", &CGameActionManager::GetSceneQueue());
            binder.SetGlobalObject("g_Tasks", scene ? scene->GetTasks() : nullptr);
            binder.SetGlobalObject("g_DialogWindow", scene ? scene->GetDialogWindow() : nullptr);
            binder.SetGlobalObject("g_UpdateContainer",
                                   scene ? scene->GetLayout().GetUpdateContainer() : nullptr);
            binder.SetGlobalObject("g_BlockedUpdateContainer",
                                   scene ? scene->GetLayout().GetBlockedUpdateContainer() : nullptr);
            binder.SetGlobalObject("g_Inventory", scene ? &scene->GetInventory() : nullptr);
            binder.SetGlobalObject("g_SceneContainer", scene ? scene->GetSceneContainer() : nullptr);
        });
        lua.RunWithThis(nullptr, "g_Array = {}");
    }
    // The names are dropped even when no script state runs. Only the references go here; the
    // widgets are not deleted by this.
    m_Guards.clear();
    m_Mummies.clear();
    m_Townsfolk.clear();
    // The funicular records hold plain pointers to a building and to waypoints, so they must not
    // outlive their level.
    CFunicularPoints::GetInstance().Clear();
    m_Objects.clear();
}

void CGameLuaHelper::RegisterObject(const std::string& name, CBasePathObject* object)
{
    m_Objects[name].Reset(object);
}

CBasePathObject* CGameLuaHelper::FindByName(const std::string& name) const
{
    // Uses find rather than the index operator, which would add an empty entry for each unknown
    // name. A stored name whose object is gone also gives null.
    const auto found = m_Objects.find(name);
    return found == m_Objects.end() ? nullptr : found->second.Get();
}

// A result other than null also proves that g_GameScene is set, which is why the callers use the
// scene without a test of their own.
SGamePoint* CGameLuaHelper::LevelPoint(SGamePoint* point, const char* call)
{
    if (!g_GameScene || !point)
    {
        TVZ::PrintError("%s: no waypoint given", call);
        return nullptr;
    }
    // Compared by address only: a point kept from an earlier level is never read.
    const std::vector<SGamePoint*>& points = g_GameScene->GetField().GetPoints();
    if (std::find(points.begin(), points.end(), point) == points.end())
    {
        TVZ::PrintError("%s: the point is not a waypoint of this level", call);
        return nullptr;
    }
    return point;
}

void CGameLuaHelper::SetSkin(const std::string& skin)
{
    if (g_GameScene)
        g_GameScene->GetField().SetSkin(skin);
}

void CGameLuaHelper::SetHousePoint(SGamePoint* point)
{
    if (SGamePoint* checked = LevelPoint(point, "SetHousePoint"))
        g_GameScene->GetField().SetHousePoint(checked);
}

void CGameLuaHelper::SetZarvokhPoint(SGamePoint* point)
{
    if (SGamePoint* checked = LevelPoint(point, "SetZarvokhPoint"))
        g_GameScene->GetField().SetZarvokhPoint(checked);
}

void CGameLuaHelper::SetFinishPoint(SGamePoint* point)
{
    if (SGamePoint* checked = LevelPoint(point, "SetFinishPoint"))
    {
        // The finish is kept in two places, as the field's finish point and as the type of the
        // point, and both have to be set together.
        g_GameScene->GetField().SetFinishPoint(checked);
        checked->type = E_POINT_FINISH;
    }
}

void CGameLuaHelper::SetLadderPoint(SGamePoint* point, bool other)
{
    if (SGamePoint* checked = LevelPoint(point, "SetLadderPoint"))
        checked->type = other ? E_POINT_LADDER_OTHER : E_POINT_LADDER;
}

void CGameLuaHelper::SetJumpPoint(SGamePoint* point)
{
    if (SGamePoint* checked = LevelPoint(point, "SetJumpPoint"))
        checked->type = E_POINT_JUMP;
}

void CGameLuaHelper::InitResources(int food, int wood, int stone, int iron, int gold)
{
    if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent())
        scene->GetResources().Init(food, wood, stone, iron, gold);
}

CZarvokh* CGameLuaHelper::ToZarvokh(CBaseWidget* object)
{
    // The cast gives null for a null object as well as for a widget that is no person, so one test
    // covers both.
    auto* person = dynamic_cast<CPerson*>(object);
    if (!person || person->GetPersonType() != CPerson::PERSON_HERO)
        return nullptr;
    return dynamic_cast<CZarvokh*>(person);
}

template <class T>
T* CGameLuaHelper::CreatePerson(std::map<std::string, CWidgetRef<T>>& map, const std::string& name)
{
    T* person = TVZ::tarvel::Create<T>();
    // Without a field layer the person is still made, stored and returned, so the script gets an
    // object to call, but it is shown nowhere.
    CBaseWidget* layer = g_GameScene ? g_GameScene->GetField().GetObjectsLayer() : nullptr;
    if (layer)
        layer->AddChild(person);
    else
        TVZ::PrintError("No level field to put \"%s\" on", name.c_str());
    // Under a name already in use, only the reference is replaced; the former person keeps its
    // place in the layer but can no longer be found by name.
    map[name].Reset(person);
    return person;
}

template <class T>
T* CGameLuaHelper::GetPerson(std::map<std::string, CWidgetRef<T>>& map, const std::string& name)
{
    // The first GetGuardian("a") makes a guard and the second returns the same one. If that guard
    // was deleted in between, its reference gives null and a new one is made under "a". A misspelt
    // name therefore makes another person instead of giving null.
    const auto found = map.find(name);
    if (found != map.end())
    {
        if (T* person = found->second.Get())
            return person;
    }
    return CreatePerson(map, name);
}

void CGameLuaHelper::CreateGuardian(const std::string& name)
{
    // The new person is not returned; a script fetches it with the matching Get call. Unlike that
    // call, this one makes a new person even when the name is taken.
    CreatePerson(m_Guards, name);
}

void CGameLuaHelper::CreateMummy(const std::string& name)
{
    CreatePerson(m_Mummies, name);
}

void CGameLuaHelper::CreateWalkingNPC(const std::string& name)
{
    CreatePerson(m_Townsfolk, name);
}

CGuard* CGameLuaHelper::GetGuardian(const std::string& name)
{
    return GetPerson(m_Guards, name);
}

CMummy* CGameLuaHelper::GetMummy(const std::string& name)
{
    return GetPerson(m_Mummies, name);
}

CWalkingNPC* CGameLuaHelper::GetWalkingNPC(const std::string& name)
{
    return GetPerson(m_Townsfolk, name);
}

CZarvokh* CGameLuaHelper::GetZarvokh() const
{
    return g_GameScene ? g_GameScene->GetField().GetPersons().GetZarvokh() : nullptr;
}

void CGameLuaHelper::ChangeZarvokhSkin(const std::string& path)
{
    if (CZarvokh* hero = GetZarvokh())
        hero->ChangeSkin(path);
}

void CGameLuaHelper::SetWorkersSkin(const std::string& path)
{
    if (g_GameScene)
        g_GameScene->GetField().GetPersons().SetWorkersSkin(path);
}

void CGameLuaHelper::SetManualFinish()
{
    if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent())
        scene->SetManualFinish(true);
}

void CGameLuaHelper::Finish()
{
    if (g_GameScene)
        g_GameScene->FinishLevel(true);
}

void CGameLuaHelper::UnlockCraft(int profession, int recipe)
{
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // Covers both a missing scene and a scene without a craft manager; the recipe is then left as
    // it is, without an error line.
    if (CGameCraftManager* crafting = scene ? scene->GetCraftManager() : nullptr)
        crafting->UnlockRecipe(profession, recipe);
}

CBaseWidget* CGameLuaHelper::GetSceneContainer() const
{
    return g_GameScene ? g_GameScene->GetSceneContainer() : nullptr;
}

void CGameLuaHelper::ProgressTrophy(const std::string& id, int count)
{
    // Goes to the player and not to the scene, so it does not depend on a level being played.
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->ProgressTrophy(id, count);
}

void CGameLuaHelper::AddFoundCat(const std::string& id)
{
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->FoundCat(id);
}

void CGameLuaHelper::AddFoundPrincessPicture(const std::string& id)
{
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->FoundPrincess(id);
}

void CGameLuaHelper::ActivateCompanion(SGamePoint* point)
{
    if (SGamePoint* checked = LevelPoint(point, "ActivateCompanion"))
        g_GameScene->GetField().GetPersons().ActivateCompanion(checked);
}

void CGameLuaHelper::ActivateCompanionFast(SGamePoint* point)
{
    if (SGamePoint* checked = LevelPoint(point, "ActivateCompanionFast"))
        g_GameScene->GetField().GetPersons().ActivateCompanionFast(checked);
}

void CGameLuaHelper::RunComics(const std::string& path)
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    IComicsRunner* runner = CGameServices::GetComicsRunner();
    // The comics runner is a service that a program may lack, so the error line tells that case
    // from a missing level.
    if (!scene || !runner)
    {
        TVZ::PrintError("RunComics(\"%s\"): %s", path.c_str(), scene ? "no comics in this program" : "no level is played");
        return;
    }
    CBaseWidget* comics = runner->MakeComics(path);
    // The layer is set before the strip joins the scene, so it is never there with another one.
    comics->SetLayer(COMICS_LAYER);
    scene->AddChild(comics);
}

// --- boosters ---

void CGameLuaHelper::ActivateBooster(const std::string& id)
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    CGameBoosterManager* boosters = LevelBoosters("ActivateBooster", id);
    // Also covers the scene: LevelBoosters gives a manager only when there is a current scene, so
    // scene can be used below without a test.
    if (!boosters)
        return;
    // An unknown id must not open a window, as there would be no booster to describe.
    if (!boosters->FindBooster(id))
    {
        // Nothing to tell of: the manager reports the id.
        boosters->ActivateBooster(id);
        return;
    }
    CBoosterWindow* window = CKeptWindow<CBoosterWindow>::GetOrCreate();
    // The kept window is reused from call to call, so it is filled for this booster before it is
    // shown.
    window->ShowBooster(id);
    boosters->ActivateBooster(id);
    // The booster is active by now, so a layout without the window layer costs only the window.
    if (CBaseWidget* layer = scene->GetLayout().GetWindowLayer())
    {
        // The window has to be a child of the layer before the layer can bring it to the front.
        CGameWindow::MoveUnder(window, layer);
        window->Show();
        layer->BringChildToFront(window);
    }
    else
    {
        TVZ::PrintError("ActivateBooster(\"%s\"): the scene has no window layer (tag %d)", id.c_str(),
                        CSceneDuskhollow::TAG_WINDOW_LAYER);
    }
}

void CGameLuaHelper::WearBooster(const std::string& id)
{
    if (CGameBoosterManager* boosters = LevelBoosters("WearBooster", id))
        boosters->WearBooster(id);
}

void CGameLuaHelper::UnwearBooster(const std::string& id)
{
    if (CGameBoosterManager* boosters = LevelBoosters("UnwearBooster", id))
        boosters->UnwearBooster(id);
}

CGameBoosterManager* CGameLuaHelper::LevelBoosters(const char* call, const std::string& id)
{
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // A scene that has no booster manager is treated, and reported, like a missing level.
    CGameBoosterManager* boosters = scene ? scene->GetBoosterManager() : nullptr;
    if (!boosters)
        TVZ::PrintError("%s(\"%s\"): no level is played", call, id.c_str());
    return boosters;
}
