/*
 * Keeps a level's waypoints, the lists of objects on them and the outcome of the latest route
 * search. A point's index in the table equals its id, and both point lookup and blocker collection
 * depend on that. Objects are held through references that turn null when the widget goes, so the
 * list getters return just the live ones. FindRoute checks the two ids, maps blockers to points,
 * runs the search and stores its result through ApplyRoute for the getters to read.
 */
#include "objects/Field.h"

#include "core/Console.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "level/GameServices.h"
#include "objects/BasePathObject.h"
#include "objects/LevelLoader.h"
#include "objects/QuestMark.h"
#include "objects/buildings/BaseBuilding.h"
#include "platform/KeyMap.h"
#include "ui/WidgetRegistry.h"

#include <algorithm>

namespace
{
constexpr size_t QUEST_MARKED_ROOM = 64;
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
    m_Persons.SetWorkers({});
    m_SelectedObject.Reset(nullptr);
    m_QuestMarked.clear();
    // Room for 64 entries up front, so adding marked objects does not reallocate the list until
    // that number is passed.
    m_QuestMarked.reserve(QUEST_MARKED_ROOM);
}

void CField::LoadLevel(int level, bool gv)
{
    // The loader is a temporary that works on this field and is gone when the call returns.
    CLevelLoader(*this).Load(level, gv);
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
        // CheckNeeds wants a list to work with, but just its returned yes or no is used here. Each
        // object gets a fresh list, so nothing carries over from the one before.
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

SGamePoint* CField::FindPoint(int id) const
{
    // With 10 points, ids 0 to 9 pass, while -1 and 10 give null.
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
    // The size is taken before the point is appended, so the third point gets id 2 and lands at
    // index 2. Points are deleted all together and not singly, which keeps ids and indexes equal.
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
    // Null is refused even if the search matched something, because a reference whose widget is
    // gone reads as null too. Just the first match is erased, so an object added twice stays
    // listed once.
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

bool CField::IsBypassOn()
{
    // S held with "cheats" on holds the blockers off.
    return CGameServices::GetConfigBool("cheats", false) && CGameServices::IsKeyDown(TVZ::LetterKey('S'));
}

std::vector<CBasePathObject*> CField::CollectBlockers() const
{
    std::vector<CBasePathObject*> blockers;
    for (const CWidgetRef<CBasePathObject>& ref : m_Objects)
    {
        CBasePathObject* object = ref.Get();
        const SGamePoint* point = object ? object->GetPoint() : nullptr;
        // An object counts only if this field holds that very point under its id, which also keeps
        // the index into the blocker table in range.
        if (point == nullptr || FindPoint(point->id) != point || !object->IsBlocking())
            continue;
        // The table gets its size at the first blocker. Without one it stays empty, the same value
        // FindRoute passes when the bypass is on, so a reader must check for emptiness before
        // indexing by point id.
        if (blockers.empty())
            blockers.assign(m_Points.size(), nullptr);
        CBasePathObject*& slot = blockers[static_cast<size_t>(point->id)];
        // The earliest object in the list keeps the slot when several block one point.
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
        // An empty result replaces the former one, so the getters do not report the blocker or
        // blocked route of an earlier search.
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
    // The blocker and the blocked route are stored before the empty-route exit, because they
    // matter precisely when no clean route was found.
    m_FirstBlocker.Reset(result.firstBlocker);
    m_BlockedRoute = result.blockedRoute;
    m_BlockedRoutePointCount = result.blockedCount;
    // Leaving here keeps the last route length, and the range below needs at least one element:
    // end() - 1 is invalid on an empty route.
    if (result.route.empty())
        return;
    // Drops the target: a route 4, 7, 9 is stored as 4, 7.
    m_FoundRoutes.emplace_back(result.route.begin(), result.route.end() - 1);
    m_RouteLength = result.length;
}

