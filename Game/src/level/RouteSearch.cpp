/*
 * Finds the route with the fewest points by a breadth-first walk. Find walks once around the
 * blockers; if that fails it walks again without them, only to name the barring object and the
 * barred route. Both walks share m_From and m_Queue, which FindShortest refills at its start, so
 * one instance must not run two searches at the same time.
 */
#include "level/RouteSearch.h"

#include "level/GamePoint.h"

#include <algorithm>

namespace
{
// The id of a neighbour when it is a point of this list, else -1.
int IdInList(const std::vector<SGamePoint*>& points, const SGamePoint* point)
{
    // The id is used as an index, so it is bounded first; the address is compared too, because a
    // point of another list may carry the same id.
    if (point == nullptr || point->id < 0 || static_cast<size_t>(point->id) >= points.size())
        return -1;
    return points[static_cast<size_t>(point->id)] == point ? point->id : -1;
}
} // namespace

SRouteResult CRouteSearch::Find(const std::vector<SGamePoint*>& points, int start, int target,
                                const std::vector<CBasePathObject*>& blockers)
{
    SRouteResult result;
    const SGamePoint* from = points[static_cast<size_t>(start)];
    if (start == target)
    {
        // The start is in every route, so only an edge from the point to itself reaches it.
        if (from->FindNeighbour(from) >= 0)
        {
            result.route = {start, start};
            result.length = from->GetLengthTo(from);
        }
        return result;
    }

    std::vector<int> route;
    // The size less one is the count of points before the target: a route 4, 7, 9 counts 2.
    if (FindShortest(points, start, target, blockers.empty() ? nullptr : &blockers, route) &&
        static_cast<int>(route.size()) - 1 < SRouteResult::NO_ROUTE_COUNT)
    {
        result.length = MeasureRoute(points, route);
        result.route = std::move(route);
        return result;
    }
    // With no blockers the first walk was already the unbarred one, so a second would find nothing
    // new.
    if (blockers.empty() || !FindShortest(points, start, target, nullptr, route) ||
        static_cast<int>(route.size()) - 1 >= SRouteResult::NO_ROUTE_COUNT)
        return result;
    // Without a clean route every route is barred: the earliest shortest one is the barred route.
    for (size_t i = 1; i + 1 < route.size(); ++i)
    {
        // The loop leaves out both ends, since start and target never bar a route.
        if (CBasePathObject* blocker = blockers[static_cast<size_t>(route[i])])
        {
            result.firstBlocker = blocker;
            break;
        }
    }
    if (result.firstBlocker == nullptr)
        return result;
    result.blockedCount = static_cast<int>(route.size()) - 1;
    result.blockedRoute = std::move(route);
    return result;
}

bool CRouteSearch::FindShortest(const std::vector<SGamePoint*>& points, int start, int target,
                                const std::vector<CBasePathObject*>* blockers, std::vector<int>& route)
{
    m_From.assign(points.size(), -1);
    m_Queue.clear();
    m_Queue.push_back(start);
    // The start is its own predecessor: it counts as reached, so no edge leads back into it.
    m_From[static_cast<size_t>(start)] = start;
    bool reached = false;
    for (size_t head = 0; head < m_Queue.size() && !reached; ++head)
    {
        const int current = m_Queue[head];
        for (const SGamePoint* next : points[static_cast<size_t>(current)]->neighbours)
        {
            const int id = IdInList(points, next);
            if (id < 0 || m_From[static_cast<size_t>(id)] >= 0)
                continue;
            // Tested before the blockers, so a barred target can still be reached.
            if (id == target)
            {
                m_From[static_cast<size_t>(id)] = current;
                reached = true;
                break;
            }
            if (blockers && (*blockers)[static_cast<size_t>(id)] != nullptr)
                continue; // reached, but never walked through
            m_From[static_cast<size_t>(id)] = current;
            m_Queue.push_back(id);
        }
    }
    route.clear();
    if (!reached)
        return false;
    // Follows the predecessors back from the target. With m_From[9] = 7 and m_From[7] = 4, a
    // search from 4 collects 9, 7, then 4, and the reversal gives 4, 7, 9.
    for (int id = target; id != start; id = m_From[static_cast<size_t>(id)])
        route.push_back(id);
    route.push_back(start);
    std::reverse(route.begin(), route.end());
    return true;
}

float CRouteSearch::MeasureRoute(const std::vector<SGamePoint*>& points, const std::vector<int>& route)
{
    float length = 0.0f;
    for (size_t i = 0; i + 1 < route.size(); ++i)
    {
        const int a = route[i];
        const int b = route[i + 1];
        // An id outside the list adds no length.
        if (a < 0 || b < 0 || static_cast<size_t>(a) >= points.size() || static_cast<size_t>(b) >= points.size())
            continue;
        if (const SGamePoint* point = points[static_cast<size_t>(a)])
            length += point->GetLengthTo(points[static_cast<size_t>(b)]);
    }
    return length;
}
