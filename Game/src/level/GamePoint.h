#pragma once

#include "core/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace TVZ::script
{
class CLuaBinder;
}

// What a person does on passing a waypoint; the level scripts set the types.
enum EPointType
{
    E_POINT_NORMAL = 0,
    E_POINT_LADDER = 2,
    E_POINT_LADDER_OTHER = 3,
    E_POINT_JUMP = 4,
    E_POINT_FINISH = 5
};

// Expires with the object that holds it; a copy of the holder gets a token of its own.
struct SPointLife
{
    SPointLife() = default;
    SPointLife(const SPointLife&) {}
    SPointLife& operator=(const SPointLife&) { return *this; }

    std::shared_ptr<const int> token = std::make_shared<const int>(0);
};

// One waypoint of the level field. Edges are directed: a point lists the points reachable from
// it in one step, and the length of each edge beside it. The field owns its points.
struct SGamePoint
{
    // The point's index in the field's point list.
    int id = 0;
    // Position in the objects layer; z is 0.
    TVZ::Vector position;
    // Reachable in one step, in the level file's order (points inserted later are appended).
    std::vector<SGamePoint*> neighbours;
    // Parallel to the neighbours: the distance to each.
    std::vector<float> lengths;
    // EPointType; 0 after loading.
    int type = E_POINT_NORMAL;
    // Lua text a person runs on reaching the point.
    std::string stepS;
    // Scripts that kept a point of a finished level are refused it.
    SPointLife life;

    std::weak_ptr<const void> GetLifeToken() const { return life.token; }

    // Appends an edge to the point with the distance between the two positions as its length.
    void AddNeighbour(SGamePoint* point);
    // Removes the first edge to the point (and its length); false when there is none.
    bool RemoveNeighbour(const SGamePoint* point);
    // The index of the first edge to the point, or -1.
    int FindNeighbour(const SGamePoint* point) const;
    // The length of the first edge to the point; 0 when there is none.
    float GetLengthTo(const SGamePoint* point) const;
};

// Makes SGamePoint known to scripts (no fields exposed); done once per script state.
void RegisterGamePointClass(TVZ::script::CLuaBinder& binder);

// Runs a point's script with the point bound to "this": an empty text does nothing, errors are
// reported by the Lua host and the game goes on.
void RunPointScript(SGamePoint* point, const std::string& text);
