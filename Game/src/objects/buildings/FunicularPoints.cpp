/*
 * Keeps the named funicular records that scripts fill and turns a person standing at one end into
 * a ride to the other. Create and Get hand out records from a map, while Create and Clear empty
 * the replaced ones and move them to a retired list, so that pointers held by scripts stay valid.
 * StartRide checks the stored addresses against the current field before it uses them, then passes
 * the positions and the far point to the funicular's Start.
 */
#include "objects/buildings/FunicularPoints.h"

#include "core/Console.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "objects/Field.h"
#include "objects/buildings/FunicularBuilding.h"
#include "persons/Person.h"

#include <algorithm>

namespace
{
// The level's waypoint at an address (compared by address only), or null.
SGamePoint* LevelPoint(const CField& field, const SGamePoint* point)
{
    // The given pointer is only compared, so an address left from another level yields null
    // without being read.
    const std::vector<SGamePoint*>& points = field.GetPoints();
    const auto found = std::find(points.begin(), points.end(), point);
    return point && found != points.end() ? *found : nullptr;
}

// The level's funicular at an address, or null.
CFunicularBuilding* LevelFunicular(const CField& field, const CBasePathObject* building)
{
    for (CBasePathObject* candidate : field.GetBuildings())
    {
        // The cast is made on the field's own object, so the stored address is never dereferenced.
        if (candidate == building)
            return dynamic_cast<CFunicularBuilding*>(candidate);
    }
    return nullptr;
}
} // namespace

CFunicularPoints& CFunicularPoints::GetInstance()
{
    // Created on first use and never deleted, so the records outlive the destruction of other
    // statics at exit.
    static CFunicularPoints* points = new CFunicularPoints();
    return *points;
}

void CFunicularPoints::Retire(std::unique_ptr<CFunicularPoint> record)
{
    if (!record)
        return;
    *record = CFunicularPoint();
    // Moving the owner leaves the record at its address, even when the vector grows.
    m_Retired.push_back(std::move(record));
}

void CFunicularPoints::Create(const std::string& name)
{
    std::unique_ptr<CFunicularPoint>& slot = m_Points[name];
    Retire(std::move(slot));
    slot = std::make_unique<CFunicularPoint>();
}

CFunicularPoint* CFunicularPoints::Get(const std::string& name)
{
    std::unique_ptr<CFunicularPoint>& slot = m_Points[name];
    if (!slot)
        slot = std::make_unique<CFunicularPoint>();
    return slot.get();
}

void CFunicularPoints::Clear()
{
    // The records must be moved out before the map is cleared, which would otherwise delete them.
    for (auto& entry : m_Points)
        Retire(std::move(entry.second));
    m_Points.clear();
}

bool CFunicularPoints::StartRide(CPerson* person)
{
    if (!g_GameScene || !person)
        return false;
    const CField& field = g_GameScene->GetField();
    const SGamePoint* here = field.FindPoint(person->GetCurrentPoint());
    if (!here)
        return false;
    for (const auto& [name, record] : m_Points)
    {
        const bool fromFirst = record->p1 == here;
        // The point found is not null, so an empty record matches at neither end.
        if (!fromFirst && record->p2 != here)
            continue;
        CFunicularBuilding* funicular = LevelFunicular(field, record->building);
        const SGamePoint* other = LevelPoint(field, fromFirst ? record->p2 : record->p1);
        if (!funicular || !other)
        {
            TVZ::PrintError("The funicular point \"%s\" names no funicular or no other end on this level",
                            name.c_str());
            // The first record that matches decides; later ones are not tried when it is unusable.
            return false;
        }
        const TVZ::Vector& start = fromFirst ? record->p1Pos : record->p2Pos;
        const TVZ::Vector& end = fromFirst ? record->p2Pos : record->p1Pos;
        funicular->Start(start, end, other->id, person);
        return true;
    }
    return false;
}
