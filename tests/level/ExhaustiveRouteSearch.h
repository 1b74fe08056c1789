#pragma once

// The route search as the level design first had it: every route that visits no point twice is
// walked, the clean one with the fewest points is kept (the first found on a tie), and with no
// clean route the barred one with the fewest points and its first blocker. Exponential in the
// size of the graph; kept to check the field's search against.

#include "level/GamePoint.h"
#include "level/RouteResult.h"
#include "level/RouteSearch.h"
#include "objects/BasePathObject.h"

#include <algorithm>
#include <vector>

namespace fixtures
{
class CExhaustiveRouteSearch
{
public:
    // objects in the field's list order; with bypass nothing bars.
    CExhaustiveRouteSearch(const std::vector<SGamePoint*>& points, const std::vector<CBasePathObject*>& objects,
                           bool bypass)
        : m_Points(points), m_Objects(objects), m_Bypass(bypass)
    {
    }

    SRouteResult Find(int start, int target)
    {
        m_Found.clear();
        m_Count = SRouteResult::NO_ROUTE_COUNT;
        m_Blocker = nullptr;
        m_BlockedRoute.clear();
        for (const SGamePoint* neighbour : m_Points[static_cast<size_t>(start)]->neighbours)
        {
            std::vector<int> path{start};
            path.reserve(m_Points.size() * 2);
            Step(neighbour->id, target, path, nullptr);
        }
        const std::vector<int>* chosen = nullptr;
        size_t bound = SRouteResult::NO_ROUTE_COUNT;
        for (const std::vector<int>& route : m_Found)
        {
            if (route.size() < bound)
            {
                bound = route.size();
                chosen = &route;
            }
        }
        SRouteResult result;
        if (chosen)
        {
            result.route = *chosen;
            result.route.push_back(target);
            result.length = CRouteSearch::MeasureRoute(m_Points, result.route);
            return result;
        }
        result.firstBlocker = m_Blocker;
        result.blockedRoute = m_BlockedRoute;
        result.blockedCount = m_Count;
        return result;
    }

    // Every clean route of the last search, in the order found.
    const std::vector<std::vector<int>>& Found() const { return m_Found; }

private:
    bool Step(int current, int target, const std::vector<int>& path, CBasePathObject* blocker)
    {
        if (current == target)
        {
            if (blocker)
            {
                if (static_cast<int>(path.size()) < m_Count)
                {
                    m_Count = static_cast<int>(path.size());
                    m_Blocker = blocker;
                    m_BlockedRoute = path;
                    m_BlockedRoute.push_back(target);
                }
            }
            else
            {
                m_Found.push_back(path);
            }
            return true;
        }
        const SGamePoint* point = m_Points[static_cast<size_t>(current)];
        if (!blocker && !m_Bypass)
        {
            for (CBasePathObject* object : m_Objects)
            {
                if (object->IsBlocking() && object->GetPoint() == point)
                {
                    blocker = object;
                    break;
                }
            }
        }
        bool reached = false;
        for (const SGamePoint* neighbour : point->neighbours)
        {
            if (std::find(path.begin(), path.end(), neighbour->id) != path.end())
                continue;
            std::vector<int> longer = path;
            longer.push_back(current);
            reached = Step(neighbour->id, target, longer, blocker) || reached;
        }
        return reached;
    }

    const std::vector<SGamePoint*>& m_Points;
    const std::vector<CBasePathObject*>& m_Objects;
    bool m_Bypass;
    std::vector<std::vector<int>> m_Found;
    int m_Count = SRouteResult::NO_ROUTE_COUNT;
    CBasePathObject* m_Blocker = nullptr;
    std::vector<int> m_BlockedRoute;
};
} // namespace fixtures
