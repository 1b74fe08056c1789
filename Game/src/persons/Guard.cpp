#include "persons/Guard.h"

#include "objects/BasePathObject.h"

void CGuard::Init()
{
    CPerson::Init();
    SetPersonType(PERSON_WALKER);
    m_Speed = 20.0f;
    m_SpeedModifiers = false;
}

void CGuard::SetTowerMode()
{
    m_VisionCone = false;
    m_Speed = 80.0f;
    m_AnimationSpeed = 4.0f;
}

void CGuard::SetTargetObject(CBasePathObject* building)
{
    m_TargetObject.Reset(building);
}

void CGuard::SetPathObject(CBasePathObject* spot)
{
    m_PathObject.Reset(spot);
}
