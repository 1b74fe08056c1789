/*
 * Sends a tower's guard on timed raids while the tower is at level 0. Load creates the hidden
 * guard and registers him with the field, and OnAddedToParent gives him a home if the tower had no
 * point before. Update counts the time he spends at home and calls StartRaid, which takes the
 * first building that IsRaidable accepts and sets him walking. The targets are kept in one list
 * shared by all towers, so that two guards do not pick the same building.
 */
#include "objects/buildings/GuardTowerBuilding.h"

#include "level/EditorScene.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/Field.h"
#include "persons/Guard.h"
#include "persons/Worker.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>

using TVZ::tarvel::ui::ReturnCodes;

namespace
{
std::vector<CWidgetRef<CBasePathObject>>& RaidTargets()
{
    // Holds references instead of plain pointers, so a building deleted during a raid reads as
    // gone.
    static std::vector<CWidgetRef<CBasePathObject>> targets;
    return targets;
}
} // namespace

std::vector<CBasePathObject*> CGuardTowerBuilding::GetRaidTargets()
{
    std::vector<CBasePathObject*> live;
    for (const CWidgetRef<CBasePathObject>& ref : RaidTargets())
    {
        if (CBasePathObject* building = ref.Get())
            live.push_back(building);
    }
    return live;
}

bool CGuardTowerBuilding::IsRaidTarget(const CBasePathObject* building)
{
    const std::vector<CBasePathObject*> live = GetRaidTargets();
    return building && std::find(live.begin(), live.end(), building) != live.end();
}

// Does not look for duplicates: StartRaid adds only what IsRaidable accepted, and that refuses a
// listed building. A null building still clears out dead entries.
void CGuardTowerBuilding::AddRaidTarget(CBasePathObject* building)
{
    std::vector<CWidgetRef<CBasePathObject>>& targets = RaidTargets();
    // Entries of buildings that are gone are dropped on the way.
    targets.erase(std::remove_if(targets.begin(), targets.end(), [](const auto& ref) { return !ref; }), targets.end());
    if (building)
        targets.emplace_back(building);
}

void CGuardTowerBuilding::RemoveRaidTarget(const CBasePathObject* building)
{
    std::vector<CWidgetRef<CBasePathObject>>& targets = RaidTargets();
    const auto found =
        std::find_if(targets.begin(), targets.end(), [building](const auto& ref) { return ref == building; });
    if (building && found != targets.end())
        targets.erase(found);
}

void CGuardTowerBuilding::ClearRaidTargets()
{
    RaidTargets().clear();
}

void CGuardTowerBuilding::OnAddedToParent()
{
    if (g_SceneEditor)
        return;
    CBaseBuilding::OnAddedToParent();
    // A tower between two waypoints has its own point only now.
    CGuard* guard = m_Guard.Get();
    SGamePoint* point = GetPoint();
    // A home already set in Load is kept, and so is the guard's position.
    if (guard && point && !guard->GetHome())
    {
        guard->SetCurrentPoint(point->id);
        guard->SetPosition(point->position);
        guard->SetHome(point);
    }
}

void CGuardTowerBuilding::Load(const pugi::xml_node& node)
{
    LoadSingleLevel(node, E_BUILDING_GUARD_TOWER);
    m_RaidInterval = RAID_INTERVAL;
    m_RaidTimer = 0.0f;
    // A repeated load keeps the present guard instead of adding a second one to the field.
    if (!g_GameScene || m_Guard)
        return;
    CField& field = g_GameScene->GetField();
    auto* guard = TVZ::tarvel::Create<CGuard>();
    guard->SetVisible(false);
    if (SGamePoint* point = GetPoint())
    {
        guard->SetCurrentPoint(point->id);
        guard->SetPosition(point->position);
        guard->SetHome(point);
    }
    guard->SetTowerFlag(1);
    guard->SetTowerMode();
    m_Guard.Reset(guard);
    if (TVZ::tarvel::ui::CBaseWidget* layer = field.GetObjectsLayer())
        layer->AddChild(guard);
    field.GetPersons().AddGuard(guard);
}

bool CGuardTowerBuilding::OnClick()
{
    if (m_Level >= 1)
        return false;
    return AskForOrder(E_ACTION_COMPANION_TOWER, E_PERFORMER_COMPANION);
}

void CGuardTowerBuilding::SetLevel(int level, bool lowering)
{
    CBaseBuilding::SetLevel(level, lowering);
    PresentLevelChange(m_Level, nullptr);
}

bool CGuardTowerBuilding::IsGuardOut() const
{
    const CGuard* guard = m_Guard.Get();
    // A guard who is fading counts as out until his alpha reaches 0, so the timer does not run
    // yet.
    return guard && guard->IsVisible() && guard->GetColor().GetA() > 0;
}

ReturnCodes CGuardTowerBuilding::Update(float dt)
{
    const ReturnCodes result = CBaseBuilding::Update(dt);
    CGameServices::WriteLog("CGuardTowerBuilding::Update - Start");
    if (!g_GameScene || m_Level > 0 || !m_Guard)
        return result;
    if (m_RaidTimer < m_RaidInterval)
    {
        // Only the time the guard spends at home counts.
        if (!IsGuardOut())
            m_RaidTimer = std::min(m_RaidTimer + dt, m_RaidInterval);
        if (m_RaidTimer < m_RaidInterval)
            return result;
    }
    // Reset before the attempt, so when no building can be raided the tower waits a full interval
    // before it tries again.
    m_RaidTimer = 0.0f;
    // The raid itself starts inside this condition; taking it out along with the log call would
    // end the raids.
    if (IsGuardOut() || !StartRaid())
        CGameServices::WriteLog("CGuardTowerBuilding::Update - End");
    return result;
}

bool CGuardTowerBuilding::IsRaidable(CBaseBuilding* building)
{
    if (!g_GameScene || !building || building == this)
        return false;
    const int kind = building->GetBuildingKind();
    if (kind == E_BUILDING_MAIN || kind == E_BUILDING_WARRIOR || kind == E_BUILDING_GUARD_TOWER)
        return false;
    // A building with an order in the scene's queue, at level 0 or already awaiting a guard is
    // left alone.
    if (CGameActionManager::GetSceneQueue().HasAction(building) || building->GetLevel() <= 0 || IsRaidTarget(building))
        return false;
    CField& field = g_GameScene->GetField();
    for (const CWorker* worker : field.GetPersons().GetWorkers())
    {
        const std::shared_ptr<SGameAction>& action = worker->GetAction();
        // An order may have left the queue and be in a worker's hands, so the visible workers are
        // checked as well.
        if (worker->IsVisible() && action && action->object == building)
            return false;
    }
    const CGuard* guard = m_Guard.Get();
    const SGamePoint* home = guard ? guard->GetHome() : nullptr;
    const SGamePoint* target = building->GetPoint();
    // Both ids must lead back to the very same points in this field, because the route search
    // below goes by id.
    if (!home || !target || field.FindPoint(home->id) != home || field.FindPoint(target->id) != target)
        return false;
    // A route of two points is refused and one of three passes; an empty route fails too.
    return field.FindRoute(home->id, target->id).size() > 2;
}

// Needs a game scene and a guard, both of which Update has checked before the call.
bool CGuardTowerBuilding::StartRaid()
{
    CField& field = g_GameScene->GetField();
    CBaseBuilding* target = nullptr;
    for (CBasePathObject* object : field.GetBuildings())
    {
        auto* building = dynamic_cast<CBaseBuilding*>(object);
        if (building && IsRaidable(building))
        {
            target = building;
            // The first match in the field's order is taken, not the nearest.
            break;
        }
    }
    CGuard* guard = m_Guard.Get();
    SGamePoint* home = guard->GetHome();
    if (!target || !home)
        return false;
    guard->SetVisible(true);
    // Full alpha together with the visible flag makes IsGuardOut true, which holds the timer
    // during the raid.
    guard->SetColor(TVZ::Color::FromPacked(0xFFFFFFFF), true);
    guard->PlaceAtPoint(home->id);
    // The target's point is not null here, since IsRaidable refuses a building without one. The
    // guard is placed at home first, so the walk starts from there.
    guard->GoTo(target->GetPoint()->id);
    guard->SetTask(1);
    guard->SetTargetObject(target);
    guard->PlayVoice();
    AddRaidTarget(target);
    return true;
}
