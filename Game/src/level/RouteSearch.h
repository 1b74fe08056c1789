#pragma once

#include "level/RouteResult.h"

#include <vector>

struct SGamePoint;
class CBasePathObject;

// The route search over a waypoint graph. Among the routes that visit no point twice it finds
// the one with the fewest points whose inner points no object bars (start and target are never
// barred); of routes with equally few points, the one that leaves each point through its
// earliest neighbour wins. When every route is barred it gives the route with the fewest points
// regardless of blockers, under the same tie rule, and the barring object nearest to its start.
//
// A breadth-first walk that visits neighbours in their listed order reaches every point first
// along the earliest of its shortest routes, so one walk per question answers it: the cost grows
// with the points plus the edges.
class CRouteSearch
{
public:
    // points[id] is the point of that id (a null entry is no point); blockers is empty (nothing
    // bars) or holds per point id the object barring it, or null. start and target must be ids
    // of points in the list.
    SRouteResult Find(const std::vector<SGamePoint*>& points, int start, int target,
                      const std::vector<CBasePathObject*>& blockers);

    // The summed length of the edges along a route, each taken from the point it leaves.
    static float MeasureRoute(const std::vector<SGamePoint*>& points, const std::vector<int>& route);

private:
    // The earliest shortest route from start to target (both included) into route; with
    // blockers, barred points are not walked through. False when the target is not reached.
    bool FindShortest(const std::vector<SGamePoint*>& points, int start, int target,
                      const std::vector<CBasePathObject*>* blockers, std::vector<int>& route);

    // Per point id: the point it was first reached from, -1 while unreached (kept between searches).
    std::vector<int> m_From;
    std::vector<int> m_Queue;
};
