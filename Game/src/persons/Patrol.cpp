/*
 * Holds a list of waypoint copies and an index that Start sets to the first record and Advance
 * moves, either back and forth or round a loop.
 */
#include "persons/Patrol.h"

#include "level/GamePoint.h"

#include <algorithm>

void CPatrol::Add(const SGamePoint& point, float wait, int order)
{
    SPatrolPoint record;
    record.point = point.id;
    record.wait = wait;
    record.x = point.position.x;
    record.y = point.position.y;
    record.z = point.position.z;
    record.order = order;
    m_Points.push_back(record);
}

const SPatrolPoint* CPatrol::GetCurrent() const
{
    if (m_Index < 0 || static_cast<size_t>(m_Index) >= m_Points.size())
        return nullptr;
    // Points into the list, so adding or emptying records invalidates it.
    return &m_Points[static_cast<size_t>(m_Index)];
}

const SPatrolPoint* CPatrol::Start()
{
    std::stable_sort(m_Points.begin(), m_Points.end(),
                     [](const SPatrolPoint& a, const SPatrolPoint& b) { return a.order < b.order; });
    m_Index = 0;
    m_Forward = true;
    m_Active = true;
    return GetCurrent();
}

const SPatrolPoint* CPatrol::Advance(bool loop)
{
    const int count = static_cast<int>(m_Points.size());
    if (count < 2)
        return nullptr;
    if (loop)
    {
        m_Forward = true;
        m_Index = m_Index + 1 >= count ? 0 : m_Index + 1;
    }
    else if (m_Forward)
    {
        ++m_Index;
        // With three records, going on from 2 gives 3, which turns the walk round to 1, so the end
        // is not visited twice in a row.
        if (m_Index >= count)
        {
            m_Forward = false;
            m_Index = count - 2;
        }
    }
    else
    {
        // An index of 4 left from a longer list drops to 3, and with two records the clamp below
        // brings it to 1.
        --m_Index;
        if (m_Index < 0)
        {
            m_Forward = true;
            m_Index = 1;
        }
    }
    // Records emptied and refilled meanwhile may leave the index beyond the list.
    m_Index = std::clamp(m_Index, 0, count - 1);
    return GetCurrent();
}
