#include "persons/Performer.h"

#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "persons/orders/GameAction.h"

#include <cmath>

CBasePathObject* CPerformer::GetActionObject() const
{
    return m_Action ? m_Action->object.Get() : nullptr;
}

int CPerformer::GetFacing(const CBasePathObject& object) const
{
    return GetFacing(object.GetPosition());
}

bool CPerformer::IsInBoxOf(const CBasePathObject& object) const
{
    const TVZ::Vector size = object.GetSize();
    const TVZ::Vector at = object.GetPosition();
    const TVZ::Vector here = GetPosition();
    return std::fabs(at.x - here.x) < size.x / 2.0f && std::fabs(at.y - here.y) < size.y / 2.0f;
}

CPerformer::Items CPerformer::GetGives(const CBasePathObject& object)
{
    if (const Items* override = object.GetGivesOverride())
        return *override;
    const SObjectConfig* record = object.GetConfig();
    return record ? record->gives : Items();
}

void CPerformer::GoHome()
{
    if (SGamePoint* home = GetHome())
        GoTo(home->id);
}
