#pragma once

#include "level/WidgetRef.h"
#include "persons/Person.h"

#include <vector>

class CBasePathObject;

// A hostile person walking a closed loop of road points without stopping.
class CMummy : public CPerson
{
public:
    CMummy() = default;

    // A mummy (person type 3), speed 70, no speed modifiers.
    void Init() override;

    // Fades the mummy out in 0.2 s; then the companion's order on its spot, while still queued, is
    // cancelled and the spot takes no more clicks.
    void Vanish();
    // The mummy's road spot, which stands for it on the road.
    virtual CBasePathObject* GetPathObject() const { return m_PathObject.Get(); }
    void SetPathObject(CBasePathObject* spot);
    // The point ids of its loop, in the order given.
    const std::vector<int>& GetPatrol() const { return m_Patrol; }
    bool IsActive() const { return m_Active; }

private:
    CWidgetRef<CBasePathObject> m_PathObject;
    std::vector<int> m_Patrol;
    bool m_Active = false;
};
