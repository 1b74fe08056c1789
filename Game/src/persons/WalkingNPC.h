#pragma once

#include "persons/Person.h"

#include <vector>

// A decorative townsperson that walks back and forth along the points a level script gives it.
class CWalkingNPC : public CPerson
{
public:
    CWalkingNPC() = default;

    // A walker (person type 3) without speed modifiers; layer offset -100.
    void Init() override;

    // Added to the y position to give the walker's draw layer.
    virtual int GetLayerOffset() const { return m_LayerOffset; }
    virtual void SetLayerOffset(int offset) { m_LayerOffset = offset; }
    // The point ids of its patrol, in the order given.
    const std::vector<int>& GetPatrol() const { return m_Patrol; }
    bool IsActive() const { return m_Active; }

private:
    int m_LayerOffset = -100;
    std::vector<int> m_Patrol;
    bool m_Active = false;
};
