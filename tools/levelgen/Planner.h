#pragma once

// The level as the game will load it, played in thought: the road graph with the points that
// objects on road segments get, the objects that bar their point, and a ledger of what the
// orders of a plan cost and give. The generator builds a level's plan with it and then checks the
// finished level with it: every order reachable when its turn comes, every cost paid, every task
// reached.
#include "Model.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CPlanner
{
public:
    CPlanner(const SLevel& level, const std::map<std::string, SObjectRecord>& records);

    // The point an object stands on once loaded (an inserted one for an object on a segment);
    // -1 when its segment is no road.
    int PointOf(int object) const { return m_ObjectPoint[static_cast<size_t>(object)]; }
    int PointCount() const { return static_cast<int>(m_Edges.size()); }
    // Whether a walk leads from a start to a target while the objects marked in `standing` bar
    // their points (as the game's route search: neither the start nor the target is barred).
    bool Reaches(int start, int target, const std::vector<bool>& standing) const;
    // The objects that bar their point when the level starts.
    std::vector<bool> Standing() const;
    // Whether an object of this type bars its point until it is taken or built.
    static bool IsBarrier(const SLevelObject& object);

    struct SResult
    {
        bool done = false;          // every step of the plan was taken
        std::string failure;        // what stopped it: the step and why
        Items shortfall;            // what the stopping step lacked, when it was its cost
        Items stock;                // what the level holds at the end
        Items gained;               // what the plan brought in (start resources not counted)
        std::vector<SStep> order;   // the paid orders in the order they were taken
        std::vector<int> freeOrder; // the free ones, likewise
    };
    // Plays the level: free orders whenever their object can be reached, paid ones one after
    // the other, each when it can be reached (with `sequence` empty: the first reachable one of
    // the level's objects that can be paid; otherwise exactly in the sequence given).
    SResult Run(const int start[5], const std::vector<SStep>& sequence, int products) const;

    // The cost and the gives of an order (a building's next level: the record of the level below).
    const SObjectRecord& Record(int object, int level) const;
    static std::string ConfigKey(const SLevelObject& object, int level);
    // Whether an order on the object costs something (it joins the paid sequence).
    bool IsPaid(int object) const;

    // The points reachable in one step from a point of the loaded graph, in the loader's order.
    const std::vector<int>& Neighbours(int point) const { return m_Edges[static_cast<size_t>(point)]; }

private:
    int StartOf(const std::string& performer, const std::vector<int>& buildingLevels) const;

    const SLevel& m_Level;
    const std::map<std::string, SObjectRecord>& m_Records;
    std::vector<std::vector<int>> m_Edges; // the loaded graph: neighbours of each point
    std::vector<int> m_ObjectPoint;
};
