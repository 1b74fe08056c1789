#include "persons/WalkingNPC.h"

void CWalkingNPC::Init()
{
    CPerson::Init();
    SetPersonType(PERSON_WALKER);
    m_SpeedModifiers = false;
    m_LayerOffset = -100;
}
