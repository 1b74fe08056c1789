/*
 * Keeps a waypoint's outgoing edges in two parallel lists, the neighbours and their lengths, and
 * runs the point's Lua text. Adding and removing an edge change both lists at the same index, and
 * the lookups rely on that.
 */
#include "level/GamePoint.h"

#include "level/GameServices.h"
#include "script/LuaManager.h"

void SGamePoint::AddNeighbour(SGamePoint* point)
{
    if (point == nullptr)
        return;
    neighbours.push_back(point);
    // Measured once, when the edge is added; moving either point later does not update it.
    lengths.push_back((point->position - position).GetLength());
}

bool SGamePoint::RemoveNeighbour(const SGamePoint* point)
{
    const int index = FindNeighbour(point);
    if (index < 0)
        return false;
    neighbours.erase(neighbours.begin() + index);
    // Both lists are public, so the lengths may be the shorter one; the check avoids erasing past
    // their end.
    if (static_cast<size_t>(index) < lengths.size())
        lengths.erase(lengths.begin() + index);
    return true;
}

int SGamePoint::FindNeighbour(const SGamePoint* point) const
{
    for (size_t i = 0; i < neighbours.size(); ++i)
    {
        if (neighbours[i] == point)
            return static_cast<int>(i);
    }
    return -1;
}

float SGamePoint::GetLengthTo(const SGamePoint* point) const
{
    const int index = FindNeighbour(point);
    if (index < 0 || static_cast<size_t>(index) >= lengths.size())
        return 0.0f;
    return lengths[static_cast<size_t>(index)];
}

void RegisterGamePointClass(TVZ::script::CLuaBinder& binder)
{
    if (binder.Find<SGamePoint>() == nullptr)
        binder.Class<SGamePoint>("SGamePoint").Constructor([]() { return new SGamePoint(); }, TVZ::script::EOwnership::Script);
}

void RunPointScript(SGamePoint* point, const std::string& text)
{
    if (text.empty())
        return;
    TVZ::CLuaManager& lua = CGameServices::GetScripts();
    if (!lua.IsStarted())
        return;
    // The script state must know the class before a point can be bound to "this", so it is
    // registered on first need.
    if (lua.GetBinder()->Find<SGamePoint>() == nullptr)
        lua.Register(&RegisterGamePointClass);
    lua.RunWithThisAs(point, text);
}
