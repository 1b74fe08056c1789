#pragma once

#include <vector>

class CBasePathObject;

// What one route search leaves for its callers.
struct SRouteResult
{
    // The bound on route sizes: a route of this many points before its target, or more, is
    // never chosen, and this count also means "no barred route".
    static constexpr int NO_ROUTE_COUNT = 9999;

    // The clean route with the fewest points, start and target included; empty when none.
    std::vector<int> route;
    // The summed edge length of the route (meaningful only with a route).
    float length = 0.0f;
    // Without a clean route: the object barring the shortest barred route, nearest to the start.
    CBasePathObject* firstBlocker = nullptr;
    // That barred route, target included; empty when there is none.
    std::vector<int> blockedRoute;
    // Its number of points before the target; NO_ROUTE_COUNT when there is none.
    int blockedCount = NO_ROUTE_COUNT;
};
