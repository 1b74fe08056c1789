#pragma once

#include "persons/PatrolPoint.h"

#include <cstddef>
#include <vector>

struct SGamePoint;

// The points a person patrols and where it is on them: the records in the order given until the
// patrol starts, sorted by their order keys then; the index of the record walked to last and
// the direction of travel.
class CPatrol
{
public:
    // Appends a record of the point (its id and present position).
    void Add(const SGamePoint& point, float wait, int order);
    // Empties the records (the person stops at its next arrival).
    void Clear() { m_Points.clear(); }

    const std::vector<SPatrolPoint>& GetPoints() const { return m_Points; }
    size_t GetCount() const { return m_Points.size(); }
    bool IsActive() const { return m_Active; }
    int GetIndex() const { return m_Index; }
    bool IsForward() const { return m_Forward; }
    // The record at the index, or null when there is none (the records were emptied).
    const SPatrolPoint* GetCurrent() const;

    // The first start: the records are sorted by ascending order key (equal keys keep the order
    // they were given in), the index is 0, the direction forward, the patrol active. Returns the
    // first record; null without records.
    const SPatrolPoint* Start();
    // The next record to walk to: up the list and back down again (0, 1, ..., n-1, n-2, ..., 0,
    // 1, ...), or round the loop (0, 1, ..., n-1, 0, ...) with loop. Null with fewer than two
    // records.
    const SPatrolPoint* Advance(bool loop);

private:
    std::vector<SPatrolPoint> m_Points;
    int m_Index = 0;
    bool m_Forward = true;
    bool m_Active = false;
};
