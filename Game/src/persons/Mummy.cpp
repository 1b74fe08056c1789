#include "persons/Mummy.h"

#include "objects/BasePathObject.h"
#include "objects/PersonSpotObject.h"

void CMummy::Init()
{
    CPerson::Init();
    SetPersonType(PERSON_WALKER);
    m_Speed = 70.0f;
    m_SpeedModifiers = false;
}

void CMummy::SetPathObject(CBasePathObject* spot)
{
    m_PathObject.Reset(spot);
}

void CMummy::Vanish()
{
    CPersonSpotObject::Vanish(*this, GetPathObject());
}
