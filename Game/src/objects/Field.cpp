#include "objects/Field.h"

#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/BalanceConfig.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "objects/LevelLoader.h"
#include "objects/QuestMark.h"
#include "objects/buildings/BaseBuilding.h"
#include "persons/Companion.h"
#include "persons/Master.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "script/LuaManager.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>

namespace
{
// The virtual-key number of S, which holds the blockers off while "cheats" is on.
constexpr int KEY_S = 0x53;
constexpr size_t QUEST_MARKED_ROOM = 64;
// The workers leave for the finish one after another, this many seconds apart.
constexpr float FINISH_STAGGER = 0.3f;
constexpr float COMPANION_FADE_IN = 0.35f;
constexpr int EASE_LINEAR = 0;

template <class T>
std::vector<T*> LiveWidgets(const std::vector<CWidgetRef<T>>& refs)
{
    std::vector<T*> widgets;
    widgets.reserve(refs.size());
    for (const CWidgetRef<T>& ref : refs)
    {
        if (T* widget = ref.Get())
            widgets.push_back(widget);
    }
    return widgets;
}
} // namespace

CField::CField() = default;

CField::~CField()
{
    DeletePoints();
}

void CField::SetSelectedObject(CBasePathObject* object)
{
    m_SelectedObject.Reset(object);
}

void CField::SetWarriorBuilding(CBasePathObject* building)
{
    m_WarriorBuilding.Reset(building);
}

void CField::SetZarvokh(CZarvokh* hero)
{
    m_Zarvokh.Reset(hero);
}

void CField::SetCompanion(CCompanion* companion)
{
    m_Companion.Reset(companion);
}

void CField::SetMaster(CMaster* master)
{
    m_Master.Reset(master);
}

void CField::DeletePoints()
{
    for (SGamePoint* point : m_Points)
        delete point;
    m_Points.clear();
}

void CField::Clear()
{
    DeletePoints();
    m_HousePoint = m_ZarvokhPoint = m_WarriorPoint = m_MasterPoint = m_FinishPoint = nullptr;
    m_Objects.clear();
    m_Workers.clear();
    m_SelectedObject.Reset(nullptr);
    m_QuestMarked.clear();
    m_QuestMarked.reserve(QUEST_MARKED_ROOM);
}

void CField::LoadLevel(int level, bool gv)
{
    CLevelLoader(*this).Load(level, gv);
}

void CField::SetWorkersSkin(const std::string& path)
{
    for (CWorker* worker : GetWorkers())
        worker->SetSkin(path);
}

void CField::RefreshReadyMarks(bool withEffects)
{
    for (CBasePathObject* object : GetObjects())
    {
        if (object->GetCategory() != E_OBJECT_BUILDING)
            continue;
        if (auto* building = dynamic_cast<CBaseBuilding*>(object))
            building->ShowReady(withEffects);
    }
    for (CBasePathObject* object : GetQuestMarkedObjects())
    {
        CBasePathObject::Items scratch;
        CQuestMark* mark = object->GetQuestMark();
        if (!mark)
            continue;
        if (object->CheckNeeds(scratch, true))
            mark->SetReady();
        else
            mark->SetUnready();
    }
}

// --- persons ---------------------------------------------------------------------------------------

void CField::PlacePerson(CPerson* person, SGamePoint* point)
{
    person->SetCurrentPoint(point->id);
    person->SetPosition(point->position);
    person->SetHome(point);
    person->SetLayer(LayerAtHeight(person->GetPosition().y)); // re-sorted in its parent
    person->SetColor(TVZ::Color(255, 255, 255, 255), true);
    if (TVZ::tarvel::ui::CBaseWidget* layer = GetObjectsLayer())
        layer->AddChild(person);
}

SGamePoint* CField::GetBuildingPoint(const CBasePathObject* building, const char* person) const
{
    SGamePoint* point = building ? building->GetPoint() : nullptr;
    if (point && FindPoint(point->id) == point)
        return point;
    TVZ::PrintError("The %s cannot come: the building stands on no waypoint of the level", person);
    return nullptr;
}

void CField::SpawnCompanion(CBasePathObject* building)
{
    SGamePoint* point = GetBuildingPoint(building, "companion");
    if (!point)
        return;
    SetWarriorPoint(point);
    if (GetCompanion())
        return; // the level's companion stays the one
    auto* companion = TVZ::tarvel::Create<CCompanion>();
    SetCompanion(companion);
    companion->SetAlwaysVisible(false);
    companion->SetVisible(false);
    PlacePerson(companion, point);
    companion->SetTask(CCompanion::TASK_AT_HOME);
}

void CField::SpawnMaster(CBasePathObject* building, bool shown)
{
    SGamePoint* point = GetBuildingPoint(building, "master");
    if (!point)
        return;
    SetMasterPoint(point);
    if (GetMaster())
        return; // the level's master stays the one
    auto* master = TVZ::tarvel::Create<CMaster>();
    SetMaster(master);
    master->SetAlwaysVisible(shown);
    if (shown)
    {
        if (TVZ::tarvel::ui::CBaseWidget* idle = master->GetIdleWidget())
            master->SetAnimation(idle);
    }
    else
    {
        master->SetVisible(false);
    }
    PlacePerson(master, point);
    master->SetTask(CMaster::TASK_AT_HOME);
}

CCompanion* CField::CreateCompanion(SGamePoint* point, bool fadeIn)
{
    if (!point || FindPoint(point->id) != point)
    {
        TVZ::PrintError("The companion cannot come: no waypoint of the level was given");
        return nullptr;
    }
    // A level has one companion: one already on the level comes to the point.
    CCompanion* companion = GetCompanion();
    if (!companion)
    {
        companion = TVZ::tarvel::Create<CCompanion>();
        SetCompanion(companion);
    }
    else if (TVZ::tarvel::ui::CBaseWidget* parent = companion->GetParent())
    {
        parent->RemoveChild(companion);
    }
    companion->SetVisible(true);
    PlacePerson(companion, point);
    companion->SetAlwaysVisible(true);
    companion->SetAnimation(companion->GetIdleWidget());
    m_WarriorPoint = point;
    companion->SetTask(CCompanion::TASK_AT_HOME);
    TVZ::Color color = companion->GetOwnColor();
    color.SetA(fadeIn ? 0 : 255);
    companion->SetColor(color, true);
    if (fadeIn)
    {
        auto* queue = TVZ::tarvel::Create<TVZ::tarvel::helpers::CActionQueue>();
        queue->AddAction(new TVZ::tarvel::helpers::CShowAction(COMPANION_FADE_IN, companion, EASE_LINEAR, -1.0f));
        companion->AddChild(queue);
    }
    return companion;
}

CCompanion* CField::ActivateCompanion(SGamePoint* point)
{
    return CreateCompanion(point, true);
}

CCompanion* CField::ActivateCompanionFast(SGamePoint* point)
{
    return CreateCompanion(point, false);
}

void CField::SendPersonsToFinish()
{
    const SGamePoint* finish = GetFinishPoint();
    const bool gv = g_GameScene && g_GameScene->IsGVMode();
    const SLevelBalance& record = CBalanceConfig::GetInstance().GetLevel(m_Level, gv);
    if (!finish)
        TVZ::PrintError("Level %d has no finish point: nobody walks to the finish, the level finishes at once", m_Level);
    if (finish && !record.only_hero_finish)
    {
        int k = 0;
        for (CWorker* worker : GetWorkers())
        {
            if (!worker->IsActive())
                continue;
            // No job waits at the finish: the worker arrives there and stands.
            worker->SetAction(nullptr, false);
            worker->SetTask(CWorker::TASK_NONE);
            auto* queue = TVZ::tarvel::Create<TVZ::tarvel::helpers::CActionQueue>();
            if (k > 0)
                queue->AddAction(new TVZ::tarvel::helpers::CSleepAction(FINISH_STAGGER * static_cast<float>(k)));
            auto* leave = new TVZ::tarvel::helpers::CCallbackAction(
                [worker, id = finish->id] { worker->GoTo(id, 0.0f); });
            leave->SetGuard(worker->GetLifeToken());
            queue->AddAction(leave);
            if (g_GameScene)
                g_GameScene->GetSceneWidget()->AddChild(queue);
            else
                queue->Destroy();
            ++k;
        }
    }
    if (CZarvokh* hero = GetZarvokh())
    {
        hero->SetCurrentAction(nullptr);
        hero->SetTask(0);
        if (finish)
            hero->GoTo(finish->id, 0.0f);
    }
    const bool manual = g_GameScene && g_GameScene->GetManualFinish();
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    if (!manual && !m_FinishScript.empty() && lua.IsStarted())
        lua.RunWithThis(nullptr, m_FinishScript);
    // Without a finish point nobody can walk on from it: the level finishes at once.
    if (!finish && g_GameScene)
        g_GameScene->FinishLevel(false);
}

SGamePoint* CField::FindPoint(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= m_Points.size())
        return nullptr;
    return m_Points[static_cast<size_t>(id)];
}

SGamePoint* CField::GetPoint(int id) const
{
    SGamePoint* point = FindPoint(id);
    if (point == nullptr)
        TVZ::PrintError("Waypoint %d does not exist (the level has %zu)", id, m_Points.size());
    return point;
}

SGamePoint* CField::AddPoint(const TVZ::Vector& position)
{
    auto* point = new SGamePoint();
    point->id = static_cast<int>(m_Points.size());
    point->position = TVZ::Vector(position.x, position.y, 0.0f);
    m_Points.push_back(point);
    return point;
}

std::vector<CBasePathObject*> CField::GetObjects() const
{
    return LiveWidgets(m_Objects);
}

void CField::AddObject(CBasePathObject* object)
{
    if (object)
        m_Objects.emplace_back(object);
}

bool CField::RemoveObject(CBasePathObject* object)
{
    const auto found = std::find_if(m_Objects.begin(), m_Objects.end(),
                                    [object](const CWidgetRef<CBasePathObject>& ref) { return ref == object; });
    if (object == nullptr || found == m_Objects.end())
        return false;
    m_Objects.erase(found);
    return true;
}

std::vector<CBasePathObject*> CField::GetBuildings() const
{
    return LiveWidgets(m_Buildings);
}

void CField::AddBuilding(CBasePathObject* building)
{
    if (building)
        m_Buildings.emplace_back(building);
}

std::vector<CBasePathObject*> CField::GetQuestMarkedObjects() const
{
    return LiveWidgets(m_QuestMarked);
}

void CField::AddQuestMarkedObject(CBasePathObject* object)
{
    if (object)
        m_QuestMarked.emplace_back(object);
}

std::vector<CWorker*> CField::GetWorkers() const
{
    return LiveWidgets(m_Workers);
}

void CField::SetWorkers(const std::vector<CWorker*>& workers)
{
    m_Workers.clear();
    for (CWorker* worker : workers)
    {
        if (worker)
            m_Workers.emplace_back(worker);
    }
}

std::vector<CPerson*> CField::GetGuards() const
{
    return LiveWidgets(m_Guards);
}

void CField::AddGuard(CPerson* guard)
{
    if (guard)
        m_Guards.emplace_back(guard);
}

bool CField::IsGuardOnRoad() const
{
    for (const CPerson* guard : GetGuards())
    {
        if (guard->IsVisible() && guard->GetColor().GetA() > 50)
            return true;
    }
    return false;
}

bool CField::IsBypassOn()
{
    return CGameServices::GetConfigBool("cheats", false) && CGameServices::IsKeyDown(KEY_S);
}

std::vector<CBasePathObject*> CField::CollectBlockers() const
{
    std::vector<CBasePathObject*> blockers;
    for (const CWidgetRef<CBasePathObject>& ref : m_Objects)
    {
        CBasePathObject* object = ref.Get();
        const SGamePoint* point = object ? object->GetPoint() : nullptr;
        if (point == nullptr || FindPoint(point->id) != point || !object->IsBlocking())
            continue;
        if (blockers.empty())
            blockers.assign(m_Points.size(), nullptr);
        CBasePathObject*& slot = blockers[static_cast<size_t>(point->id)];
        if (slot == nullptr)
            slot = object;
    }
    return blockers;
}

std::vector<int> CField::FindRoute(int start, int target)
{
    if (FindPoint(start) == nullptr || FindPoint(target) == nullptr)
    {
        TVZ::PrintError("A route was asked between points that do not exist: %d -> %d (the level has %zu)",
                        start, target, m_Points.size());
        ApplyRoute(SRouteResult());
        return {};
    }
    const std::vector<CBasePathObject*> blockers = IsBypassOn() ? std::vector<CBasePathObject*>() : CollectBlockers();
    const SRouteResult result = m_Search.Find(m_Points, start, target, blockers);
    ApplyRoute(result);
    return result.route;
}

void CField::ApplyRoute(const SRouteResult& result)
{
    m_FoundRoutes.clear();
    m_FirstBlocker.Reset(result.firstBlocker);
    m_BlockedRoute = result.blockedRoute;
    m_BlockedRoutePointCount = result.blockedCount;
    if (result.route.empty())
        return;
    m_FoundRoutes.emplace_back(result.route.begin(), result.route.end() - 1);
    m_RouteLength = result.length;
}

CWorker* CField::GetFreeWorker() const
{
    for (CWorker* worker : GetWorkers())
    {
        if (worker->IsActive() && worker->IsFree())
            return worker;
    }
    return nullptr;
}

CWorker* CField::FindNearestFreeWorker(CBasePathObject* object)
{
    if (object == nullptr)
        return GetFreeWorker();
    const SGamePoint* point = object->GetPoint();
    if (point == nullptr || FindPoint(point->id) != point)
    {
        TVZ::PrintError("No worker can be sent to \"%s\": it stands on no waypoint", object->GetResourceId().c_str());
        return nullptr;
    }
    float bound = 99999.0f;
    CWorker* choice = nullptr;
    for (CWorker* worker : GetWorkers())
    {
        if (!worker->IsActive() || !worker->IsFree())
            continue;
        const bool there = worker->GetCurrentPoint() == point->id;
        const std::vector<int> route = FindRoute(worker->GetCurrentPoint(), point->id);
        if (!there && route.empty())
            continue; // cut off from the object
        const float length = there ? 0.0f : m_RouteLength;
        if (length < bound)
        {
            bound = length;
            choice = worker;
        }
    }
    return choice;
}
